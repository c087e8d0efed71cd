// The frame loop's own costs: a fixed step over many behaviours, and resuming routines.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Allocations.h"
#include "Benchmarks.h"
#include "engine/objects/Behaviour.h"
#include "engine/world/World.h"

namespace bench {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "world benchmark: %s\n", what.c_str());
    std::fflush(stderr);
    std::exit(EXIT_FAILURE);
}

// Steady frames allocate nothing: a frame that starts no routine and makes no object reuses
// what earlier frames made room for.
void NoAllocations(uint64_t made, const char* frames) {
    if (made > 0) CheckFailed(std::to_string(made) + " allocations in " + frames);
}

class Counting final : public engine::Behaviour {
  public:
    uint64_t fixedSteps = 0;
    void OnFixedStep() override { ++fixedSteps; }
};

class Looping final : public engine::Behaviour {
  public:
    uint64_t resumes = 0;
    engine::Routine EachFixedStep() {
        for (;;) {
            ++resumes;
            co_await engine::WaitFixedStep();
        }
    }
    engine::Routine EachFrame() {
        for (;;) {
            ++resumes;
            co_await engine::WaitNextFrame();
        }
    }
};

// Frames of exactly one fixed step, over `behaviours` behaviours with a trivial OnFixedStep.
// With `fixedSteps` false the time scale is 0, so the same frame runs without its fixed step.
void Frame(benchmark::State& state, bool fixedSteps) {
    const auto count = static_cast<size_t>(state.range(0));
    engine::World world;
    std::vector<Counting*> all;
    all.reserve(count);
    for (size_t i = 0; i < count; ++i)
        all.push_back(&world.CreateObject("b").AddBehaviour<Counting>());
    if (!fixedSteps) world.SetTimeScale(0.0f);
    const double frame = world.FixedDeltaTime();
    world.Step(frame);  // first-frame hooks
    const uint64_t before = world.FixedStepCount();
    const uint64_t allocations = AllocationCount();

    for (auto _ : state) world.Step(frame);

    NoAllocations(AllocationCount() - allocations, "frames of trivial hooks");

    const uint64_t want = fixedSteps ? state.iterations() : 0;
    if (world.FixedStepCount() - before != want)
        Fail(std::to_string(world.FixedStepCount() - before) + " fixed steps in " +
             std::to_string(state.iterations()) + " frames");
    for (const Counting* b : all)
        if (b->fixedSteps != want + (fixedSteps ? 1 : 0)) Fail("a behaviour missed a fixed step");
    using benchmark::Counter;
    state.counters["per_behaviour"] =
        Counter(static_cast<double>(count), Counter::kIsIterationInvariantRate | Counter::kInvert);
}

// `routines` routines, ten to a behaviour, each resumed once per frame of one fixed step.
void Resume(benchmark::State& state, bool fixedStep) {
    constexpr size_t kPerBehaviour = 10;
    const auto routines = static_cast<size_t>(state.range(0));
    engine::World world;
    std::vector<Looping*> all;
    for (size_t i = 0; i < routines / kPerBehaviour; ++i) {
        Looping& b = world.CreateObject("r").AddBehaviour<Looping>();
        for (size_t k = 0; k < kPerBehaviour; ++k)
            b.StartRoutine(fixedStep ? b.EachFixedStep() : b.EachFrame());
        all.push_back(&b);
    }
    if (world.RoutineCount() != routines) Fail("routines did not start");
    const double frame = world.FixedDeltaTime();
    world.Step(frame);
    const uint64_t allocations = AllocationCount();

    for (auto _ : state) world.Step(frame);

    NoAllocations(AllocationCount() - allocations, "frames that resume routines");

    // One step on start, one in the warm-up frame, then one per frame.
    const uint64_t want = kPerBehaviour * (state.iterations() + 2);
    for (const Looping* b : all)
        if (b->resumes != want)
            Fail(std::to_string(b->resumes) + " resumes, expected " + std::to_string(want));
    using benchmark::Counter;
    state.counters["per_resume"] = Counter(static_cast<double>(routines),
                                           Counter::kIsIterationInvariantRate | Counter::kInvert);
}

}  // namespace

void RegisterWorldBenchmarks() {
    for (const bool fixed : {true, false}) {
        benchmark::RegisterBenchmark(fixed ? "frame/one_fixed_step" : "frame/no_fixed_step",
                                     [fixed](benchmark::State& s) { Frame(s, fixed); })
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(100000)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const bool fixed : {true, false}) {
        benchmark::RegisterBenchmark(
            fixed ? "routines/wait_fixed_step" : "routines/wait_next_frame",
            [fixed](benchmark::State& s) { Resume(s, fixed); })
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(100000)
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace bench
