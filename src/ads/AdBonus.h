#pragma once

#include <string>

#include "engine/base/Handle.h"
#include "platform/AdService.h"

namespace Varn::GeneratorNameSpace {
class Generator;
}
class ScoreMenu;

// The bonuses a watched rewarded ad pays for, each tied to its placement. Each request checks
// the network, reports that an ad was asked for, registers the reward and asks the front end
// for the ad; the reward runs only when the ad was watched to it.
class AdBonus {
  public:
    static constexpr const char* kReinforcementOnStart = "reinforcement_on_start";
    static constexpr const char* kReinforcementOnEndStage = "reinforcement_on_end_stage";
    static constexpr const char* kMoreMoneyOnEndStage = "more_money_on_end_stage";

    // False when no ad can be shown (no connection): nothing is offered and nothing is owed.
    static bool StartUnitBonus(engine::Ref<Varn::GeneratorNameSpace::Generator> generator);
    static void UnitsReward(engine::Ref<Varn::GeneratorNameSpace::Generator> generator);
    static void MoneyReward(engine::Ref<ScoreMenu> scoreMenu);
    static void MoreMoney(engine::Ref<ScoreMenu> scoreMenu);

    // Bonuses paid since the process started (or the class state was last reset).
    static int Paid() { return paid_; }
    static void ResetPaid() { paid_ = 0; }

  private:
    static int paid_;
    // Returns whether the ad was asked for; `reward` is owned by `owner`.
    template <class Owner, class F>
    static bool Request(const char* placement, const engine::Ref<Owner>& owner, F reward);
};
