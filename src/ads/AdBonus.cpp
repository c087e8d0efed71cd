/*
 * Turns a watched rewarded ad into a bonus in the game: units at the start, units and new score
 * figures at a stage's end, or multiplied money. Request leaves the reward as a callback with
 * AdvertManager, which runs it once the ad closes with its reward earned. The callbacks capture
 * handles and test them again, since their target may be gone by then, and a bonus counts as paid
 * only past that test.
 */
#include "ads/AdBonus.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ads/AdvertManager.h"
#include "engine/base/ClassState.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/world/Prefs.h"
#include "islands/PlayerIslands.h"
#include "levels/Generator.h"
#include "levels/LevelManager.h"
#include "levels/ScoreMenu.h"
#include "platform/Analytics.h"
#include "platform/Device.h"
#include "screens/StoredKeys.h"
#include "screens/Wallet.h"

using Varn::GeneratorNameSpace::Generator;
using Varn::IslandsNamespace::LevelManager;

int AdBonus::paid_ = 0;

namespace {
const bool registered = [] {
    engine::ClassState::Register("AdBonus", [] { AdBonus::ResetPaid(); });
    return true;
}();
}  // namespace

// True means that the ad was asked for: it may still be loading, be closed early or fail, and then
// the reward does not run.
template <class Owner, class F>
bool AdBonus::Request(const char* placement, const engine::Ref<Owner>& owner, F reward) {
    if (!platform::Services::GetDevice().Connected()) {
        // Nothing is shown, so nothing the caller prepared for the ad may run later.
        AdvertManager::ForgetRequest();
        return false;
    }
    platform::Analytics::Events().ReportEvent(
        "video_ads_available",
        platform::EventParams{}
            .Add("ad_type", "rewarded")
            .Add("placement", placement)
            .Add("result", AdvertManager::AdStatus(AdvertManager::RewardedAdID))
            .Add("connection", true));
    // Set before the ad is asked for, so that the reward is in place whenever the ad's events
    // arrive. It replaces the reward of an earlier request.
    AdvertManager::OnReward = engine::Callback<const platform::AdReward&>{owner, std::move(reward)};
    AdvertManager::ShowRewardAd(placement);
    return true;
}

bool AdBonus::StartUnitBonus(engine::Ref<Generator> generator) {
    return Request(kReinforcementOnStart, generator, [generator](const platform::AdReward&) {
        if (!generator) return;
        engine::Log::Write("Reward");
        ++paid_;
        generator->SpawnHelp();
    });
}

void AdBonus::UnitsReward(engine::Ref<Generator> generator) {
    Request(kReinforcementOnEndStage, generator, [generator](const platform::AdReward&) {
        if (!generator) return;
        engine::Ref<ScoreMenu> menu =
            LevelManager::Instance ? LevelManager::Instance->menu : nullptr;
        auto player = LevelManager::Player();
        // The figures come from the player before HelpOnEndStage runs: size 3, 10 units and
        // influence 50 are shown as 4, 14 and 70.
        if (menu && player) {
            // Influence may already sit at the int maximum.
            menu->SetStats(player->Size() + 1, static_cast<int>(player->Units.size()) + 4,
                           engine::SaturatingAdd(player->Influence(), 20));
        }
        generator->HelpOnEndStage();
        engine::Log::Write("GetMoreUnit");
        ++paid_;
    });
}

void AdBonus::MoneyReward(engine::Ref<ScoreMenu> scoreMenu) {
    Request(kMoreMoneyOnEndStage, scoreMenu,
            [scoreMenu](const platform::AdReward&) { MoreMoney(scoreMenu); });
}

// Pays at once, with no check that an ad was watched or that the money was multiplied before;
// switching the button off is what stops a second press.
void AdBonus::MoreMoney(engine::Ref<ScoreMenu> scoreMenu) {
    if (!scoreMenu) return;
    engine::Log::Write("GetMoreMoney");
    ++paid_;
    Wallet::Multiply(scoreMenu->MoneyMultiplier());
    if (scoreMenu->RewardMoney) scoreMenu->RewardMoney->interactable = false;
    engine::Prefs::SetInt(StoredKeys::MoneyRewarded, 1);
}
