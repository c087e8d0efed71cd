// Contact finding for the same tiles: our grid, the peer's dynamic tree, sort and sweep, and
// all pairs.
// Before the first timing of a count, a verification pass checks that every contender gives
// the same sorted pair list step by step; during timing, each step's pairs are summarised and
// checked against the first contender that reached that step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Benchmarks.h"
#include "SweepBroadphase.h"
#include "TileScene.h"
#include "TreeBroadphase.h"
#include "engine/step/Broadphase.h"

namespace bench {

namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

constexpr uint64_t kSeed = 0x15a4d5;
constexpr int kWarmupSteps = 30;  // the tree settles into its reinsertion rhythm
constexpr int kVerifySteps = 150;
constexpr double kVerifyAllPairsTests = 3e9;  // budget of box tests for all pairs per count
constexpr uint32_t kCounts[] = {1000, 4000, 16000, 64000};
constexpr int kTimedSteps = 300;  // the same for every contender and count
// All pairs is timed up to this count; beyond, its 300 steps would take many minutes. It
// still checks the others there, on as many steps as its verification budget allows.
constexpr uint32_t kAllPairsTimedUpTo = 4000;

enum class Kind { Grid, Tree, Sweep, AllPairs };

const char* NameOf(Kind kind) {
    switch (kind) {
        case Kind::Grid:
            return "grid";
        case Kind::Tree:
            return "tree";
        case Kind::Sweep:
            return "sweep";
        case Kind::AllPairs:
            return "all_pairs";
    }
    return "?";
}

std::unique_ptr<engine::Broadphase> Make(Kind kind) {
    switch (kind) {
        case Kind::Grid:
            return std::make_unique<engine::GridBroadphase>();
        case Kind::Tree:
            return std::make_unique<TreeBroadphase>();
        case Kind::Sweep:
            return std::make_unique<SweepBroadphase>();
        case Kind::AllPairs:
            return std::make_unique<engine::AllPairsBroadphase>();
    }
    return nullptr;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "contact benchmark: %s\n", what.c_str());
    std::fflush(stderr);
    std::exit(EXIT_FAILURE);
}

// Sorts the pairs and checks that each is (i, j) with i < j and appears once.
void Normalise(Pairs& pairs, Kind kind, uint32_t n) {
    std::sort(pairs.begin(), pairs.end());
    for (size_t k = 0; k < pairs.size(); ++k) {
        const auto [i, j] = pairs[k];
        if (i >= j || j >= n || (k > 0 && pairs[k - 1] == pairs[k]))
            Fail(std::string(NameOf(kind)) + " gave a malformed or repeated pair (" +
                 std::to_string(i) + ", " + std::to_string(j) + ")");
    }
}

void Compare(const Pairs& want, Kind wantKind, const Pairs& got, Kind gotKind, uint32_t n,
             int step) {
    if (want == got) return;
    std::vector<std::pair<uint32_t, uint32_t>> missing, extra;
    std::set_difference(want.begin(), want.end(), got.begin(), got.end(),
                        std::back_inserter(missing));
    std::set_difference(got.begin(), got.end(), want.begin(), want.end(),
                        std::back_inserter(extra));
    std::string what = std::string(NameOf(gotKind)) + " differs from " + NameOf(wantKind) + " at " +
                       std::to_string(n) + " boxes, step " + std::to_string(step) + ": " +
                       std::to_string(got.size()) + " pairs against " +
                       std::to_string(want.size()) + ", " + std::to_string(missing.size()) +
                       " missing, " + std::to_string(extra.size()) + " extra";
    if (!missing.empty())
        what += "; first missing (" + std::to_string(missing[0].first) + ", " +
                std::to_string(missing[0].second) + ")";
    if (!extra.empty())
        what += "; first extra (" + std::to_string(extra[0].first) + ", " +
                std::to_string(extra[0].second) + ")";
    Fail(what);
}

// Every contender against the grid on each step, and all pairs on as many steps, spread
// out, as its test budget allows.
void Verify(uint32_t n) {
    static std::set<uint32_t> done;
    if (!done.insert(n).second) return;
    const double testsPerStep = 0.5 * static_cast<double>(n) * (n - 1);
    const int allPairsSteps =
        std::clamp(static_cast<int>(kVerifyAllPairsTests / testsPerStep), 2, kVerifySteps);
    const int allPairsEvery = kVerifySteps / allPairsSteps;

    TileScene scene(n, kSeed);
    engine::GridBroadphase grid;
    TreeBroadphase tree;
    SweepBroadphase sweep;
    engine::AllPairsBroadphase all;
    Pairs want, got;
    size_t total = 0;
    int allPairsChecked = 0;
    for (int step = 0; step < kVerifySteps; ++step) {
        scene.Advance();
        want.clear();
        grid.FindPairs(scene.Boxes(), want);
        Normalise(want, Kind::Grid, n);
        total += want.size();
        got.clear();
        tree.FindPairs(scene.Boxes(), got);
        Normalise(got, Kind::Tree, n);
        Compare(want, Kind::Grid, got, Kind::Tree, n, step);
        got.clear();
        sweep.FindPairs(scene.Boxes(), got);
        Normalise(got, Kind::Sweep, n);
        Compare(want, Kind::Grid, got, Kind::Sweep, n, step);
        if (step % allPairsEvery == 0 && allPairsChecked < allPairsSteps) {
            got.clear();
            all.FindPairs(scene.Boxes(), got);
            Normalise(got, Kind::AllPairs, n);
            Compare(got, Kind::AllPairs, want, Kind::Grid, n, step);
            ++allPairsChecked;
        }
    }
    std::fprintf(stderr,
                 "verified %u boxes (%.0f%% at rest): grid = tree = sweep on %d steps, grid = all "
                 "pairs on %d of them, %.1f pairs per step\n",
                 n, 100.0 * scene.RestingShare(), kVerifySteps, allPairsChecked,
                 static_cast<double>(total) / kVerifySteps);
}

// An order-free summary of one step's pairs, to check timed steps across contenders.
struct Summary {
    uint64_t count = 0, hash = 0;
    bool operator==(const Summary&) const = default;
};

Summary Summarise(const Pairs& pairs) {
    Summary s;
    s.count = pairs.size();
    for (const auto& [i, j] : pairs) {
        uint64_t z = (uint64_t{i} << 32 | j) + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        s.hash += z ^ (z >> 31);
    }
    return s;
}

// Per count, the summary of each timed step, from the first contender to reach it.
std::map<uint32_t, std::vector<Summary>>& TimedSteps() {
    static std::map<uint32_t, std::vector<Summary>> steps;
    return steps;
}

void FindContacts(benchmark::State& state, Kind kind, uint32_t n) {
    Verify(n);
    TileScene scene(n, kSeed);
    std::unique_ptr<engine::Broadphase> broadphase = Make(kind);
    auto* tree = dynamic_cast<TreeBroadphase*>(broadphase.get());
    Pairs pairs;
    pairs.reserve(size_t{n} * 8);
    // The tree and the sweep keep state, so they see every warm-up step; the grid only grows
    // its buffers.
    const int fed = kind == Kind::Tree || kind == Kind::Sweep ? kWarmupSteps
                    : kind == Kind::Grid                      ? 1
                                                              : 0;
    for (int step = 0; step < kWarmupSteps; ++step) {
        scene.Advance();
        if (step < kWarmupSteps - fed) continue;
        pairs.clear();
        broadphase->FindPairs(scene.Boxes(), pairs);
    }

    std::vector<Summary>& reference = TimedSteps()[n];
    size_t step = 0;
    double totalPairs = 0, totalKept = 0, totalMoved = 0;
    std::vector<double> times;
    times.reserve(kTimedSteps);
    for (auto _ : state) {
        scene.Advance();
        pairs.clear();
        const auto start = std::chrono::steady_clock::now();
        broadphase->FindPairs(scene.Boxes(), pairs);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);

        const Summary summary = Summarise(pairs);
        if (step < reference.size()) {
            if (!(reference[step] == summary))
                Fail(std::string(NameOf(kind)) + " differs from an earlier contender at " +
                     std::to_string(n) + " boxes, timed step " + std::to_string(step) + ": " +
                     std::to_string(summary.count) + " pairs against " +
                     std::to_string(reference[step].count));
        } else {
            reference.push_back(summary);
        }
        ++step;
        totalPairs += static_cast<double>(pairs.size());
        if (tree) {
            totalKept += static_cast<double>(tree->KeptPairs());
            totalMoved += static_cast<double>(tree->MovedLastStep());
        }
    }
    using benchmark::Counter;
    std::sort(times.begin(), times.end());
    auto percentile = [&](double share) {
        return times[static_cast<size_t>(
            std::lround(share * static_cast<double>(times.size() - 1)))];
    };
    state.counters["p50_us"] = percentile(0.50) * 1e6;
    state.counters["p99_us"] = percentile(0.99) * 1e6;
    state.counters["boxes"] = n;
    state.counters["pairs"] = Counter(totalPairs, Counter::kAvgIterations);
    if (tree) {
        state.counters["kept"] = Counter(totalKept, Counter::kAvgIterations);
        state.counters["moved"] = Counter(totalMoved, Counter::kAvgIterations);
    }
}

}  // namespace

void RegisterContactBenchmarks() {
    for (const uint32_t n : kCounts) {
        for (const Kind kind : {Kind::Grid, Kind::Tree, Kind::Sweep, Kind::AllPairs}) {
            if (kind == Kind::AllPairs && n > kAllPairsTimedUpTo) continue;
            const std::string name =
                std::string("contacts/") + NameOf(kind) + "/" + std::to_string(n);
            benchmark::RegisterBenchmark(
                name.c_str(), [kind, n](benchmark::State& s) { FindContacts(s, kind, n); })
                ->Iterations(kTimedSteps)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

}  // namespace bench
