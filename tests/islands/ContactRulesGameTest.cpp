#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/step/Collider.h"
#include "support/CaseName.h"
#include "support/LevelRun.h"

// The tiles tell the world which contacts they do nothing with, so that the step need not find
// them. That must change nothing: crowded levels play exactly as when every pair is found and
// delivered.

using testing_support::LevelRun;
using testing_support::LevelRunStyle;
using testing_support::TestWorld;

namespace {

// Every collider's object as it stands: name, tag, whether active, where to the bit.
struct Fingerprint {
    uint64_t hash = 1469598103934665603ull;
    size_t objects = 0;
    LevelRun::Tally tally;

    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    void Add(const std::string& text) { Add(text.data(), text.size()); }
};

Fingerprint Play(uint32_t seed, bool filtering) {
    TestWorld t{seed};
    t.world.SetContactFiltering(filtering);
    LevelRun run{t, seed, LevelRunStyle{20.0f, 3, 0.12f, {0.6, 0.1}}};
    run.Play(20.0);
    Fingerprint f;
    f.tally = run.Counts();
    for (engine::Collider* c : t.world.FindAll<engine::Collider>(true)) {
        const engine::SceneObject& o = c->GetObject();
        f.Add(o.Name());
        f.Add(o.Tag());
        const bool active = o.ActiveInHierarchy();
        f.Add(&active, sizeof active);
        const engine::Vec3 p = o.GetTransform().Position();
        f.Add(&p, sizeof p);
        ++f.objects;
    }
    return f;
}

struct ContactRulesInPlay : ::testing::TestWithParam<uint32_t> {};

TEST_P(ContactRulesInPlay, ALevelPlaysTheSameAsWhenEveryPairIsDelivered) {
    const Fingerprint filtered = Play(GetParam(), true);
    const Fingerprint every = Play(GetParam(), false);
    // A run in which nothing was taken or fought over would show little.
    EXPECT_GT(filtered.tally.glides, 0);
    EXPECT_GT(filtered.tally.battles, 0);
    EXPECT_EQ(filtered.tally.battles, every.tally.battles);
    EXPECT_EQ(filtered.tally.glides, every.tally.glides);
    EXPECT_EQ(filtered.tally.mostTiles, every.tally.mostTiles);
    EXPECT_EQ(filtered.objects, every.objects);
    EXPECT_EQ(filtered.hash, every.hash);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ContactRulesInPlay, ::testing::Values(7u, 77u, 2025u),
                         [](const auto& tc) { return "Seed" + std::to_string(tc.param); });

}  // namespace
