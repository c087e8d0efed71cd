/*
 * Plays rewarded ads from a list of house ads, timed by the current world's real seconds. The
 * public calls change one shared State and queue Pump as a notification on that world; Pump
 * settles the loads that have fallen due, moves the running ad along as the script says and queues
 * itself again while work is left. A unit goes from Empty through Loading to Ready and is emptied
 * by a show, so Initialize, load, the loaded notification and show have to come in that order.
 */
#include "platform/LocalAdService.h"

#include <spdlog/fmt/fmt.h>

#include "engine/base/Log.h"
#include "engine/world/World.h"
#include "platform/BuildSettings.h"
#include "platform/Device.h"

namespace platform {

namespace {
// Without a world the time reads 0.0, so a load requested then with a latency of 0.5 falls due
// when a later world's clock reads 0.5.
double Now() {
    return engine::World::HasCurrent() ? engine::World::Current().RealSeconds() : 0.0;
}
}  // namespace

// Held by shared_ptr so that queued pumps can refer to it weakly and find out whether the service
// still exists.
struct LocalAdService::State {
    enum class Slot { Empty, Loading, Ready };
    struct Unit {
        Slot slot = Slot::Empty;
        double loadDue = 0.0;
    };
    struct Showing {
        std::string adUnitId;
        HouseAd ad;
        double start = 0.0;
        bool acted = false;  // the scripted viewer has closed or clicked
        bool rewarded = false;
    };

    AdScript script;
    // Seeded once in the constructor; a seed changed later through Script() has no effect on it.
    std::mt19937 fill;
    std::string sdkKey;
    bool initialized = false;
    std::optional<bool> consent;
    std::vector<HouseAd> houseAds;
    size_t nextHouseAd = 0;
    std::map<std::string, Unit> units;
    std::optional<Showing> showing;
    std::map<std::string, AdInfo> lastShown;
    // The pump queued on the engine's notification queue (0: none). A ticket that is dropped
    // unrun, with the engine that held it, clears it so that the next request queues anew.
    uint64_t queuedPump = 0;
    uint64_t pumpCount = 0;
    // Empty once the service is destroyed; Send then drops its notification.
    std::function<void(std::function<void(AdNotifications&)>)> post;

    void Send(std::function<void(AdNotifications&)> deliver) {
        if (post) post(std::move(deliver));
    }

    bool Busy() const {
        if (showing) return true;
        for (const auto& [id, unit] : units)
            if (unit.slot == Slot::Loading) return true;
        return false;
    }
};

namespace {

struct PumpTicket {
    std::weak_ptr<LocalAdService::State> state;
    uint64_t id;
    ~PumpTicket() {
        if (auto s = state.lock(); s && s->queuedPump == id) s->queuedPump = 0;
    }
};

void Schedule(const std::shared_ptr<LocalAdService::State>& state);

// An ad must be showing. What the notifications need is copied first because the reset destroys
// it, and the reward is read from the script at the close, not at the start.
void Finish(LocalAdService::State& s) {
    const std::string id = s.showing->adUnitId;
    const bool rewarded = s.showing->rewarded;
    const AdReward reward = s.script.reward;
    s.showing.reset();
    // The reward always comes before the hidden notification.
    if (rewarded)
        s.Send(
            [id, reward](AdNotifications& n) { n.OnRewardedAdReceivedReward.Invoke(id, reward); });
    s.Send([id](AdNotifications& n) { n.OnRewardedAdHidden.Invoke(id); });
}

void Click(LocalAdService::State& s) {
    const std::string id = s.showing->adUnitId;
    s.Send([id](AdNotifications& n) { n.OnRewardedAdClicked.Invoke(id); });
    if (!s.showing->ad.address.empty()) Services::GetDevice().OpenUrl(s.showing->ad.address);
}

void Pump(const std::shared_ptr<LocalAdService::State>& state) {
    LocalAdService::State& s = *state;
    const double now = Now();
    for (auto& [id, unit] : s.units) {
        if (unit.slot != LocalAdService::State::Slot::Loading || now < unit.loadDue) continue;
        std::uniform_real_distribution<double> draw{0.0, 1.0};
        // At a fill rate of 0.25 a draw of 0.2 brings an ad and one of 0.3 does not; at 0 none
        // does. From 1.0 up no number is drawn, so the random sequence does not advance.
        const bool filled = s.script.fillRate >= 1.0 || draw(s.fill) < s.script.fillRate;
        unit.slot =
            filled ? LocalAdService::State::Slot::Ready : LocalAdService::State::Slot::Empty;
        const std::string unitId = id;
        if (filled) {
            s.Send([unitId](AdNotifications& n) { n.OnRewardedAdLoaded.Invoke(unitId); });
        } else {
            s.Send([unitId](AdNotifications& n) {
                n.OnRewardedAdLoadFailed.Invoke(unitId, LocalAdService::kNoFill);
            });
        }
    }
    if (s.showing) {
        const double elapsed = now - s.showing->start;
        if (elapsed >= s.script.adLength) s.showing->rewarded = true;
        switch (s.script.viewer) {
            case AdViewer::Watch:
                if (s.showing->rewarded) Finish(s);
                break;
            case AdViewer::CloseEarly:
                // A late pump can pass both times at once: with actAfter 1 and adLength 5, one at
                // 6 seconds finds rewarded already true, and without the reset below Finish would
                // grant the reward.
                if (elapsed >= s.script.actAfter || s.showing->rewarded) {
                    s.showing->rewarded = false;
                    Finish(s);
                }
                break;
            case AdViewer::Click:
                // acted limits this to one click per ad; a pump later than both times clicks and
                // then finishes in the same pass.
                if (!s.showing->acted && elapsed >= s.script.actAfter) {
                    s.showing->acted = true;
                    Click(s);
                }
                if (s.showing->rewarded) Finish(s);
                break;
            case AdViewer::Window:
                break;  // the player closes it
        }
    }
    Schedule(state);
}

void Schedule(const std::shared_ptr<LocalAdService::State>& state) {
    if (state->queuedPump != 0 || !state->Busy() || !engine::World::HasCurrent()) return;
    const uint64_t id = ++state->pumpCount;
    state->queuedPump = id;
    auto ticket = std::make_shared<PumpTicket>(PumpTicket{state, id});
    std::weak_ptr<LocalAdService::State> weak = state;
    engine::World::Current().PostNotification([weak, ticket] {
        auto s = weak.lock();
        if (!s) return;
        if (s->queuedPump == ticket->id) s->queuedPump = 0;
        Pump(s);
    });
}

}  // namespace

LocalAdService::LocalAdService(const AdScript& script) : state_(std::make_shared<State>()) {
    state_->script = script;
    state_->fill.seed(script.seed);
    // Captures the bare this, which is valid only as long as the service lives, hence the reset in
    // the destructor.
    state_->post = [this](std::function<void(AdNotifications&)> deliver) {
        Post(std::move(deliver));
    };
}

LocalAdService::~LocalAdService() {
    state_->post = nullptr;
}

AdScript& LocalAdService::Script() {
    return state_->script;
}

void LocalAdService::SetHouseAds(std::vector<HouseAd> ads) {
    state_->houseAds = std::move(ads);
}

bool LocalAdService::Initialized() const {
    return state_->initialized;
}

std::optional<bool> LocalAdService::Consent() const {
    return state_->consent;
}

void LocalAdService::SetSdkKey(const std::string& key) {
    state_->sdkKey = key;  // never logged
}

void LocalAdService::Initialize() {
    if (state_->sdkKey.empty()) {
        engine::Log::Error("ad service: no SDK key set; not initialised");
        return;
    }
    // ShowRewardedAd divides by the list size, so an empty list gets one entry before any load is
    // accepted.
    if (state_->houseAds.empty()) {
        state_->houseAds.push_back({"Islands", "Grow your fleet: new skins every level",
                                    BuildSettings::Get().storeAddress});
    }
    const bool first = !state_->initialized;
    state_->initialized = true;
    if (first) engine::Log::Write("ad service: serving house ads");
    Post([](AdNotifications& n) { n.OnSdkInitialized.Invoke(AdSdkConfiguration{"local"}); });
}

// A request for a unit already loading or ready leaves the unit as it is and posts no notification
// of its own.
void LocalAdService::LoadRewardedAd(const std::string& adUnitId) {
    if (!state_->initialized) {
        Post([adUnitId](AdNotifications& n) {
            n.OnRewardedAdLoadFailed.Invoke(adUnitId, kNotInitialized);
        });
        return;
    }
    State::Unit& unit = state_->units[adUnitId];
    if (unit.slot == State::Slot::Empty) {  // one ad per unit, loading or loaded
        unit.slot = State::Slot::Loading;
        unit.loadDue = Now() + state_->script.loadLatency;
    }
    Schedule(state_);
}

bool LocalAdService::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = state_->units.find(adUnitId);
    return it != state_->units.end() && it->second.slot == State::Slot::Ready && !state_->showing;
}

void LocalAdService::ShowRewardedAd(const std::string& adUnitId) {
    if (!IsRewardedAdReady(adUnitId)) {
        Post([adUnitId](AdNotifications& n) {
            n.OnRewardedAdDisplayFailed.Invoke(adUnitId, kNotReady);
        });
        return;
    }
    // Emptied before the display can fail, so after a failed display the unit has to be loaded
    // again.
    state_->units[adUnitId].slot = State::Slot::Empty;  // a shown ad is used up
    if (state_->script.failToDisplay) {
        Post([adUnitId](AdNotifications& n) {
            n.OnRewardedAdDisplayFailed.Invoke(adUnitId, kDisplayFailed);
        });
        return;
    }
    // With three ads, successive shows take entries 0, 1, 2 and 0. The ad is copied, so
    // SetHouseAds does not change the one on screen.
    const HouseAd ad = state_->houseAds[state_->nextHouseAd++ % state_->houseAds.size()];
    state_->showing = State::Showing{adUnitId, ad, Now(), false, false};
    // Stored before the notification is posted, so a handler of it can already ask GetAdInfo.
    state_->lastShown[adUnitId] = AdInfo{adUnitId, "house", state_->script.revenue};
    Post([adUnitId](AdNotifications& n) { n.OnRewardedAdDisplayed.Invoke(adUnitId); });
    Schedule(state_);
}

void LocalAdService::SetHasUserConsent(bool consent) {
    state_->consent = consent;
}

void LocalAdService::ShowMediationDebugger() {
    size_t ready = 0;
    for (const auto& [id, unit] : state_->units)
        if (unit.slot == State::Slot::Ready) ++ready;
    engine::Log::Write(fmt::format(
        "ad service: house ads only; initialised {}, consent {}, {} ad unit(s), {} ready",
        state_->initialized, state_->consent ? (*state_->consent ? "yes" : "no") : "not asked",
        state_->units.size(), ready));
}

std::optional<AdInfo> LocalAdService::GetAdInfo(const std::string& adUnitId) const {
    auto it = state_->lastShown.find(adUnitId);
    if (it == state_->lastShown.end()) return std::nullopt;
    return it->second;
}

HouseAdView LocalAdService::View() const {
    HouseAdView view;
    if (!state_->showing) return view;
    const State::Showing& s = *state_->showing;
    view.showing = true;
    view.adUnitId = s.adUnitId;
    view.ad = s.ad;
    // For an ad of length 5 started at 10, 3 seconds are left at 12 and 0 at 16, where max holds
    // the value. The next line tests the time too because rewarded waits for the next pump.
    view.secondsLeft = std::max(0.0, state_->script.adLength - (Now() - s.start));
    view.rewardEarned = s.rewarded || view.secondsLeft <= 0.0;
    return view;
}

void LocalAdService::CloseAd() {
    if (!state_->showing) return;
    // Repeats Pump's test because the player may close before the next pump runs. Closed 3 seconds
    // into a 5 second ad, only the hidden notification is sent.
    if (Now() - state_->showing->start >= state_->script.adLength) state_->showing->rewarded = true;
    Finish(*state_);
}

void LocalAdService::ClickAd() {
    if (!state_->showing) return;
    Click(*state_);
}

}  // namespace platform
