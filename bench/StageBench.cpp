// The whole game's fixed step on a busy stage at three sizes: the frame's time per step with
// its spread, where it goes by phase, the heap allocations per frame and how many times faster
// than real time the headless game runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Allocations.h"
#include "Benchmarks.h"
#include "engine/base/StepProfile.h"
#include "engine/look/AudioSource.h"
#include "engine/look/MeshRenderer.h"
#include "engine/look/TextLabel3D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "support/BusyStage.h"

namespace bench {

using testing_support::BusyStage;

namespace {

constexpr uint32_t kSeed = 0x5747e;
constexpr int kWarmupFrames = 50;  // first-frame hooks, the groups read the area size at 0.5 s
constexpr int kTimedFrames = 500;  // 10 s of play, before the stages grow apart
constexpr int kScales[] = {1, 4, 16};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "stage benchmark: %s\n", what.c_str());
    std::fflush(stderr);
    std::exit(EXIT_FAILURE);
}

double Percentile(std::vector<double> sorted, double share) {
    std::sort(sorted.begin(), sorted.end());
    const auto at =
        static_cast<size_t>(std::lround(share * static_cast<double>(sorted.size() - 1)));
    return sorted[std::min(at, sorted.size() - 1)];
}

// The ×1 mean, so that the larger stages can be told against it.
std::map<int, double>& MeanByScale() {
    static std::map<int, double> means;
    return means;
}

void Stage(benchmark::State& state, int scale) {
    BusyStage scene(scale, kSeed);
    engine::World& world = scene.GetWorld();
    for (int i = 0; i < kWarmupFrames; ++i) scene.Frame();

    engine::StepProfile profile;
    world.SetProfile(&profile);
    std::vector<double> times;
    times.reserve(kTimedFrames);
    uint64_t allocations = 0, quietAllocations = 0, quietMax = 0, quietFrames = 0;
    const uint64_t stepsBefore = world.FixedStepCount();
    // STAGE_TRACE=<path>: every timed frame into <path>.x<scale>, one line each: its number,
    // its time and each phase's (in µs), and its allocations. A frame plays the same on every
    // run, so the least of several runs' times per frame tells a frame's own cost from noise.
    std::FILE* trace = nullptr;
    if (const char* path = std::getenv("STAGE_TRACE")) {
        const std::string name = std::string(path) + ".x" + std::to_string(scale);
        trace = std::fopen(name.c_str(), "w");
        if (!trace) Fail("cannot write " + name);
    }
    for (auto _ : state) {
        const auto phasesBefore = profile.seconds;
        const uint64_t objects = world.ObjectsCreated(), routines = world.RoutinesStarted();
        const uint64_t before = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        const auto end = std::chrono::steady_clock::now();
        const uint64_t made = AllocationCount() - before;
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        if (trace) {
            std::fprintf(trace, "%zu %.2f", times.size() - 1, seconds * 1e6);
            for (int p = 0; p < engine::StepProfile::kPhases; ++p)
                std::fprintf(trace, " %.2f", (profile.seconds[p] - phasesBefore[p]) * 1e6);
            std::fprintf(trace, " %llu\n", static_cast<unsigned long long>(made));
        }
        allocations += made;
        // A frame that started no routine and made no object should allocate nothing.
        if (world.ObjectsCreated() == objects && world.RoutinesStarted() == routines) {
            ++quietFrames;
            quietAllocations += made;
            quietMax = std::max(quietMax, made);
        }
    }
    world.SetProfile(nullptr);
    if (trace) std::fclose(trace);
    const auto steps = static_cast<double>(times.size());
    if (world.FixedStepCount() - stepsBefore != times.size())
        Fail("a frame did not run exactly one fixed step");

    double total = 0.0;
    for (const double t : times) total += t;
    const double mean = total / steps;
    if (scale == 1) MeanByScale()[1] = mean;
    const double x1 = MeanByScale().count(1) ? MeanByScale()[1] : 0.0;

    state.counters["mean_us"] = mean * 1e6;
    state.counters["p50_us"] = Percentile(times, 0.50) * 1e6;
    state.counters["p99_us"] = Percentile(times, 0.99) * 1e6;
    state.counters["max_us"] = *std::max_element(times.begin(), times.end()) * 1e6;
    for (int p = 0; p < engine::StepProfile::kPhases; ++p)
        state.counters[engine::StepProfile::Name(p)] = profile.seconds[p] / steps * 1e6;
    state.counters["pairs"] = static_cast<double>(profile.contacts) / steps;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / steps;
    state.counters["quiet_allocs_max"] = static_cast<double>(quietMax);
    state.counters["quiet_frames"] = static_cast<double>(quietFrames);
    state.counters["x_realtime"] = world.FixedDeltaTime() / mean;
    if (x1 > 0.0) state.counters["vs_x1"] = mean / x1;
    std::fprintf(stderr,
                 "stage x%d: %s; grid error of the player's tiles %.2g; allocations in quiet "
                 "frames %llu over %llu frames\n",
                 scale, scene.Summary().c_str(), static_cast<double>(scene.PlayerGridError()),
                 static_cast<unsigned long long>(quietAllocations),
                 static_cast<unsigned long long>(quietFrames));
    // The stage plays the same frames on every run, so this count never varies by chance.
    if (quietAllocations > 0)
        CheckFailed("stage x" + std::to_string(scale) + ": " + std::to_string(quietAllocations) +
                    " allocations in frames that started no routine and made no object");
}

// What the window's front end looks up every frame: the renderers, labels, sound sources,
// sticks (twice) and canvases. Timed as the world finds them (by kind) and as a walk of every
// behaviour with a type test finds them, side by side on the same scene.
template <class T>
size_t WalkFor(engine::World& world) {
    size_t found = 0;
    for (engine::Behaviour* b : world.FindAll<engine::Behaviour>())
        if (dynamic_cast<T*>(b)) ++found;
    return found;
}

void FrontEndLookups(benchmark::State& state, int scale) {
    BusyStage scene(scale, kSeed);
    engine::World& world = scene.GetWorld();
    for (int i = 0; i < kWarmupFrames; ++i) scene.Frame();
    auto byKind = [&world] {
        return world.FindAll<engine::MeshRenderer>().size() +
               world.FindAll<engine::TextLabel3D>().size() +
               world.FindAll<engine::AudioSource>().size() +
               2 * world.FindAll<engine::Joystick>().size() +
               world.FindAll<engine::Canvas>().size();
    };
    auto walk = [&world] {
        return WalkFor<engine::MeshRenderer>(world) + WalkFor<engine::TextLabel3D>(world) +
               WalkFor<engine::AudioSource>(world) + 2 * WalkFor<engine::Joystick>(world) +
               WalkFor<engine::Canvas>(world);
    };
    if (byKind() != walk()) Fail("the lists by kind and the walk find different behaviours");
    double kindSeconds = 0.0, walkSeconds = 0.0;
    size_t found = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        found = byKind();
        const auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(walk());
        const auto end = std::chrono::steady_clock::now();
        kindSeconds += std::chrono::duration<double>(middle - start).count();
        walkSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["found"] = static_cast<double>(found);
    state.counters["by_kind_us"] = kindSeconds / frames * 1e6;
    state.counters["walk_us"] = walkSeconds / frames * 1e6;
}

}  // namespace

void RegisterStageBenchmarks() {
    for (const int scale : {1, 16}) {
        const std::string name = "frontend-lookups/x" + std::to_string(scale);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [scale](benchmark::State& s) { FrontEndLookups(s, scale); })
            ->Iterations(200)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    for (const int scale : kScales) {
        const std::string name = "stage/x" + std::to_string(scale);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [scale](benchmark::State& s) { Stage(s, scale); })
            ->Iterations(kTimedFrames)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace bench
