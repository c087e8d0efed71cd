/*
 * Plays one simulated game from start-up to the last level asked for and gathers its figures, or
 * sums up the figures of many such games. Run installs its own ad service, device and clock,
 * builds a world and steps it frame by frame, with the tracker reading the scene and the pilot
 * working the screens, until enough levels have ended or the time budget is spent. The services
 * must be in place before the world is built and must outlast it. RunAll leaves the playing to
 * SimJobs and hands the results to Combine.
 */
#include "sim/SimRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "ads/AdBonus.h"
#include "engine/base/ClassState.h"
#include "engine/base/Log.h"
#include "engine/base/TextFile.h"
#include "engine/world/Prefs.h"
#include "engine/world/World.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/LocalAdService.h"
#include "scenes/StartupScene.h"
#include "screens/StoredKeys.h"
#include "screens/Wallet.h"
#include "sim/Bot.h"
#include "sim/ScreenPilot.h"
#include "sim/SimDevice.h"
#include "sim/SimJobs.h"
#include "sim/StageTracker.h"

namespace sim {

namespace {

// Takes the run's own seed, so that the viewer's script belongs to the seed as the game does. Fail
// leaves the viewer at its default.
platform::AdScript ScriptFor(const SimOptions& options) {
    platform::AdScript script;
    script.seed = options.seed;
    switch (options.ads) {
        case AdsMode::Watch:
        case AdsMode::Offline:  // the bonuses refuse before any ad is asked for
            script.viewer = platform::AdViewer::Watch;
            break;
        case AdsMode::Cancel:
            script.viewer = platform::AdViewer::CloseEarly;
            break;
        case AdsMode::Click:
            script.viewer = platform::AdViewer::Click;
            break;
        case AdsMode::Fail:
            script.failToDisplay = true;
            break;
    }
    return script;
}

// The services of a run, put back to the process's own when the run ends.
class RunServices {
  public:
    // The old asset root is saved in the initialiser, before the body can change it; an empty
    // option keeps the current root.
    explicit RunServices(const SimOptions& options) : assets_(engine::TextFile::Root()) {
        if (!options.assets.empty()) engine::TextFile::SetRoot(options.assets);
        engine::ClassState::ResetAll();
        auto ads = std::make_unique<platform::LocalAdService>(ScriptFor(options));
        // Taken before the move, which leaves `ads` null; Run still needs the concrete type to ask
        // whether an ad is showing.
        ads_ = ads.get();
        platform::AdService::Install(std::move(ads));
        platform::Services::SetDevice(std::make_unique<SimDevice>(options.ads != AdsMode::Offline));
        // One fixed day, so that the rate-us offer's day count repeats.
        using namespace std::chrono;
        platform::Services::SetClock(
            std::make_unique<platform::SettableClock>(local_days{year{2026} / 6 / 1} + hours{12}));
        events_ = &platform::Analytics::RecordEvents();
        platform::Analytics::RecordCustom();
    }
    // Being a destructor, this also runs when Run is left by an exception.
    ~RunServices() {
        platform::AdService::Install(nullptr);
        platform::Services::SetDevice(nullptr);
        platform::Services::SetClock(nullptr);
        engine::ClassState::ResetAll();
        engine::TextFile::SetRoot(assets_);
    }
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;

    platform::LocalAdService& Ads() { return *ads_; }
    int Count(const std::string& event) const {
        const auto names = events_->Names();
        return static_cast<int>(std::count(names.begin(), names.end(), event));
    }

  private:
    std::filesystem::path assets_;
    platform::LocalAdService* ads_ = nullptr;
    platform::RecordingEventAnalytics* events_ = nullptr;
};

}  // namespace

SimResult SimRunner::Run(const Progress& progress) {
    SimResult result;
    result.options = options_;
    // Checked before any service is swapped, so an unknown name returns with the process
    // untouched.
    std::unique_ptr<Bot> bot = Bot::Make(options_.bot);
    if (!bot) {
        result.aborted = "no bot called " + options_.bot;
        return result;
    }
    const int levels = std::max(0, options_.levels);

    RunServices services{options_};
    engine::Log::Capture log;  // the game's diagnostics stay out of the report
    {
        // The inner block destroys the world while the services and the log capture still stand,
        // so error lines logged during its teardown are counted below.
        engine::World world;
        world.GetRandom().Seed(options_.seed);
        world.SetFrameLength(kFrame);
        // The stored level counts from 0 and the option from 1: a first level of 3 is stored as 2,
        // and 0 or less is treated as level 1. The reached level adds the 1 back.
        engine::Prefs::SetInt(StoredKeys::Level, std::max(0, options_.firstLevel - 1));
        scenes::StartupScene::Register(world);
        world.LoadScene(scenes::StartupScene::Index);

        StageTracker tracker{*bot, options_.stageLimit};
        ScreenPilot pilot{world, [&services] { return services.Ads().View().showing; }};
        // Room for every stage to run to its limit, with its screens and ads.
        const double budget = (options_.stageLimit + 120.0) * 5.0 * levels + 60.0;
        auto tell = [&](const std::string& what) {
            if (!progress) return;
            double done = tracker.LevelsEnded();
            if (tracker.Playing()) done += (tracker.Stage() - 1) / 5.0;
            // Stage 3 of the second of 4 levels gives (1 + 2/5) / 4 = 0.35. With no levels to play
            // the share is 1 at once.
            progress(levels > 0 ? std::min(1.0, done / levels) : 1.0, what);
        };
        tell("starting");
        while (tracker.LevelsEnded() < levels) {
            // With a stage limit of 180 seconds and 2 levels the budget is (180 + 120) * 5 * 2 +
            // 60 = 3060 seconds. It keeps a game stuck on some screen from looping forever.
            if (world.RealSeconds() > budget) {
                result.aborted = "the run took longer than its stages can";
                break;
            }
            world.StepFrame();
            // The tracker looks before the pilot acts, so it sees a result screen before a button
            // press can take it away.
            const StageTracker::Event e = tracker.Update(world);
            pilot.Update();
            if (e == StageTracker::Event::StageStarted)
                tell("level " + std::to_string(tracker.Level()) + " stage " +
                     std::to_string(tracker.Stage()));
            if (e == StageTracker::Event::LevelEnded) tell("level ended");
        }
        result.stages = tracker.Stages();
        // The tracker does not know the seed and leaves it at 0; Combine mixes stages of many
        // runs, which this tells apart.
        for (StageResult& s : result.stages) s.seed = options_.seed;
        result.levelsPlayed = tracker.LevelsEnded();
        result.levelsWon = tracker.LevelsWon();
        result.bankedMoney = Wallet::Banked();
        result.reachedLevel = engine::Prefs::GetInt(StoredKeys::Level) + 1;
        result.bonusPresses = pilot.BonusPresses();
        result.gameSeconds = world.Seconds();
    }
    result.adsWatched = services.Count("video_ads_watch");
    result.rewards = AdBonus::Paid();
    // Matches at the start of a line only; "error:" further in does not count.
    for (const std::string& line : log.Lines())
        if (line.rfind("error:", 0) == 0) ++result.logErrors;
    return result;
}

SimResult SimRunner::RunAll(const Progress& progress) {
    return Combine(options_, SimJobs::Play(options_, SimJobs::Jobs(options_), progress));
}

// Depends on the order of `runs`: the last one sets the reached level, the first stopped one gives
// the reason. No runs at all give zero totals and level 1.
SimResult SimRunner::Combine(const SimOptions& options, const std::vector<SimResult>& runs) {
    SimResult all;
    all.options = options;
    for (const SimResult& r : runs) {
        all.stages.insert(all.stages.end(), r.stages.begin(), r.stages.end());
        all.levelsPlayed += r.levelsPlayed;
        all.levelsWon += r.levelsWon;
        all.bankedMoney += r.bankedMoney;
        all.reachedLevel = r.reachedLevel;
        all.bonusPresses += r.bonusPresses;
        all.adsWatched += r.adsWatched;
        all.rewards += r.rewards;
        all.logErrors += r.logErrors;
        all.gameSeconds += r.gameSeconds;
        if (all.aborted.empty() && !r.aborted.empty())
            all.aborted = "seed " + std::to_string(r.options.seed) + ": " + r.aborted;
    }
    return all;
}

}  // namespace sim
