/*
 * Tests that RunInvariants reports broken scenes and bad log sequences, and stays quiet on sound
 * ones. The first test builds a sound scene, checks that it gives no findings, plants one fault
 * and looks for its message in the joined findings. The second feeds one checker hand-picked times
 * and log lines, so its results depend on what the checker remembers between calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "islands/FreeInputIslandSystem.h"
#include "support/IslandScene.h"
#include "support/RunInvariants.h"
#include "world/Unit.h"
#include "world/UnitsIsland.h"

using testing_support::IslandScene;
using testing_support::RunInvariants;
using testing_support::TestWorld;

namespace {

// The checks find what they are there for: each case plants one fault in a sound scene.
TEST(RunInvariants, CatchPlantedFaults) {
    using Varn::IslandsNamespace::ControlSystem;
    using Varn::IslandsNamespace::GenericIsland;
    using Varn::Utility::FreeInputIslandSystem;
    // `finds` is matched as a substring of all findings together, so it has to be wording that
    // tells this fault from the others.
    const struct {
        const char* name;
        std::function<void(IslandScene&, FreeInputIslandSystem&, FreeInputIslandSystem&)> plant;
        const char* finds;
    } cases[] = {
        {"a hidden board on an open side",
         [](IslandScene&, auto& a, auto&) { a.Islands[0]->SideTiles[2].board->SetActive(false); },
         "open without its board"},
        {"a tile held by two groups",
         [](IslandScene&, auto& a, auto& b) { b.Islands.push_back(a.Islands[0]); },
         "is held twice"},
        {"a tile off its group's grid",
         [](IslandScene&, auto& a, auto&) {
             // The scene puts this tile at x = 2, so a shift of 0.01 must already be reported; a
             // check with a looser tolerance fails here.
             a.Islands[1]->GetTransform().SetLocalPosition(engine::Vec3{2.01f, 0, 0});
         },
         "off the grid"},
        {"a side linking a tile not beside it",
         [](IslandScene&, auto& a, auto&) {
             // Islands[1] stands at +x from the first tile, while side 2 is the open side from the
             // first case, so the new link names a tile that side 2 does not face.
             a.Islands[0]->SideTiles[2].ConnectIsland(a.Islands[1].Get());
         },
         "not beside it"},
        {"a position that is not finite",
         [](IslandScene&, auto&, auto& b) {
             b.GetTransform().SetPosition(engine::Vec3{std::nanf(""), 0, 0});
         },
         "not finite"},
        {"a soldier in two slots",
         [](IslandScene& scene, auto& a, auto&) {
             auto& tile = static_cast<Varn::IslandsNamespace::UnitsIsland&>(*a.Islands[1]);
             Varn::UnitNamespace::Unit& unit = scene.AddUnit(a, tile);
             // Both slots are written by hand, so the unit is in two of them whichever seat
             // AddUnit chose.
             tile.Units[3].StoredUnit = &unit;
             tile.Units[2].StoredUnit = &unit;
         },
         "sits in two slots"},
    };
    for (const auto& c : cases) {
        // World, scene and checker are new for each case, so neither a planted fault nor an
        // already reported finding carries over to the next one.
        TestWorld t;
        IslandScene scene{t};
        auto& a = scene.MakeGroup<FreeInputIslandSystem>(engine::Vec3{0.0f});
        scene.AddUnitsTile(a, engine::Vec3{2, 0, 0});
        auto& b = scene.MakeGroup<FreeInputIslandSystem>(engine::Vec3{-10, 0, 0});
        t.RunFrames(1);
        RunInvariants checks;
        ASSERT_TRUE(checks.CheckScene(t.world.Seconds()).empty()) << c.name;
        // No frame runs between the fault and the second check, so the game gets no chance to
        // react to the fault or repair it.
        c.plant(scene, a, b);
        std::string found;
        for (const std::string& f : checks.CheckScene(t.world.Seconds())) found += f + "\n";
        EXPECT_NE(found.find(c.finds), std::string::npos) << c.name << ":\n" << found;
    }
}

TEST(RunInvariants, CatchAStuckClaimAndASecondLoseCall) {
    TestWorld t;
    IslandScene scene{t};
    auto& a = scene.MakeGroup<Varn::Utility::FreeInputIslandSystem>(engine::Vec3{0.0f});
    RunInvariants checks;
    a.Islands[0]->SetisConnectig(true);
    // The check at 0.0 is the first to see the claim, so the time counts from there. Exactly at
    // the limit is still allowed; 0.1 s past it gives the one finding.
    EXPECT_TRUE(checks.CheckScene(0.0).empty());
    EXPECT_TRUE(checks.CheckScene(RunInvariants::ClaimLimitSeconds).empty());
    EXPECT_EQ(checks.CheckScene(RunInvariants::ClaimLimitSeconds + 0.1).size(), 1u);
    EXPECT_TRUE(checks.CheckScene(RunInvariants::ClaimLimitSeconds + 0.2).empty())
        << "reported once";

    engine::Log::Write("CallLoseState");
    EXPECT_TRUE(checks.CheckLog(t.log).empty());
    engine::Log::Write("CallLoseState");
    EXPECT_EQ(checks.CheckLog(t.log).size(), 1u);
    // The test does not clear the log, which still got two lose lines before this point, so
    // StartLevel itself must make the checker forget them.
    checks.StartLevel();
    engine::Log::Write("CallLoseState");
    EXPECT_TRUE(checks.CheckLog(t.log).empty()) << "a new level counts afresh";
}

}  // namespace
