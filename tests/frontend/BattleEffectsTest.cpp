/*
 * Drives the battle visuals and the volley sound from hand-written events. Each test puts shots or
 * a fall into the static engine::Effects record with a chosen timestamp, then asks BattleEffects
 * which instances exist at a given moment, or VolleyCue how loud the volley is. Time is passed in
 * as a number, so a test can jump to any point of an effect's life, and even ask about an earlier
 * one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/look/Effects.h"
#include "frontend/BattleEffects.h"
#include "support/TestWorld.h"

namespace {

using engine::Vec3;
using frontend::BattleEffects;
using frontend::EffectInstance;
using frontend::VolleyCue;

// glm matrices are stored by column, so column 3 of the model matrix is its translation, the place
// where the instance's own origin lands.
Vec3 Centre(const EffectInstance& e) {
    return Vec3{e.model[3]};
}

struct BattleEffectsTest : ::testing::Test {
    testing_support::TestWorld t;
    BattleEffects effects;
    const Vec3 from{0, 1, 0}, to{4, 1, 0};
    void SetUp() override { engine::Effects::SetRecording(true); }
    std::vector<EffectInstance> At(double now) { return effects.Build(now); }
};

TEST_F(BattleEffectsTest, AShotFlashesAtTheMuzzleRunsToItsTargetAndBurstsThere) {
    engine::Effects::Shot({from, to, 10.0});
    const std::vector<EffectInstance> fired = At(10.0);
    ASSERT_EQ(fired.size(), 2u) << "the muzzle flash and the tracer";
    EXPECT_TRUE(std::all_of(fired.begin(), fired.end(), [](auto& e) { return e.glow; }));
    EXPECT_EQ(fired[0].mesh, engine::MeshKind::Sphere);
    EXPECT_LT(glm::length(Centre(fired[0]) - from), 1e-4f);

    // Just after the tracer's travel time the flash and the tracer are still listed, and the hit
    // is appended behind them at index 2.
    const std::vector<EffectInstance> landed = At(10.0 + BattleEffects::kTravelSeconds + 0.02);
    ASSERT_EQ(landed.size(), 3u);
    EXPECT_LT(glm::length(Centre(landed[2]) - to), 1e-4f) << "the hit, on the target";
    EXPECT_LT(landed[0].color.a, fired[0].color.a) << "the muzzle flash fades";

    EXPECT_TRUE(At(10.0 + BattleEffects::kShotSeconds + 1e-3).empty());
    EXPECT_TRUE(At(9.99).empty()) << "a shot from a later moment: a clock that started again";
}

TEST_F(BattleEffectsTest, AFallenSoldierTopplesLiesAndFadesAway) {
    engine::FallEffect fall;
    fall.body = glm::translate(engine::Mat4{1.0f}, Vec3{3, 1, 0});
    fall.head = glm::translate(engine::Mat4{1.0f}, Vec3{3, 1.5f, 0});
    fall.pivot = Vec3{3, 0.5f, 0};
    fall.axis = Vec3{0, 0, 1};
    fall.skin = engine::Color{0.5f, 0.2f, 0.1f, 1.0f};
    fall.at = 4.0;
    engine::Effects::Fall(fall);

    const std::vector<EffectInstance> standing = At(4.0);
    ASSERT_EQ(standing.size(), 2u);
    EXPECT_EQ(standing[0].mesh, engine::MeshKind::Figure);
    EXPECT_FALSE(standing[0].glow);
    EXPECT_LT(glm::length(Centre(standing[1]) - Vec3{3, 1.5f, 0}), 1e-4f);

    const std::vector<EffectInstance> lying = At(4.5);
    ASSERT_EQ(lying.size(), 2u);
    // Its up now lies along the deck, its head beside its feet, at their height.
    EXPECT_NEAR(Vec3{lying[0].model[1]}.y, 0.0f, 1e-4f);
    // The head starts at height 1.5, one unit above the pivot at 0.5. A quarter turn about z
    // swings that unit sideways, leaving y at 0.5 and x at 2 or 4; the absolute value below
    // accepts either side.
    EXPECT_NEAR(Centre(lying[1]).y, 0.5f, 1e-4f);
    EXPECT_NEAR(std::abs(Centre(lying[1]).x - 3.0f), 1.0f, 1e-4f);
    EXPECT_EQ(lying[0].color.a, 1.0f);

    // Half a second after the fall the body was still opaque at deck height; after one second it
    // has begun to sink and fade.
    const std::vector<EffectInstance> sinking = At(4.0 + 1.0);
    ASSERT_EQ(sinking.size(), 2u);
    EXPECT_LT(Centre(sinking[1]).y, 0.5f);
    EXPECT_LT(sinking[0].color.a, 1.0f);
    EXPECT_TRUE(At(4.0 + BattleEffects::kFallSeconds + 1e-3).empty());
}

TEST_F(BattleEffectsTest, AVolleySoundsOnceHoweverManyFireAndNotAgainAtOnce) {
    VolleyCue cue;
    EXPECT_EQ(cue.Take(1.0), 0.0f) << "no shots, no sound";
    for (int i = 0; i < 200; ++i) engine::Effects::Shot({from, to, 1.01});
    const float many = cue.Take(1.02);
    EXPECT_GT(many, 0.0f);
    EXPECT_LE(many, 0.4f) << "however many fired";
    EXPECT_EQ(cue.Take(1.03), 0.0f) << "those shots were counted";

    engine::Effects::Shot({from, to, 1.04});
    // This shot comes 0.03 s after the volley that sounded at 1.02, so it stays silent. At 1.2 the
    // gap is 0.18 s, which is long enough.
    EXPECT_EQ(cue.Take(1.05), 0.0f) << "too soon after the last volley";
    engine::Effects::Shot({from, to, 1.2});
    const float one = cue.Take(1.2);
    EXPECT_GT(one, 0.0f);
    EXPECT_LT(one, many) << "one shooter is quieter than many";
}

}  // namespace
