/*
 * Steers one enemy group along +x through four free tiles, then checks the row it has gathered. No
 * tile is added by hand: they join only through the contacts made while the group sails, and the
 * links, boards, tags and material are read afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "islands/FreeInputIslandSystem.h"
#include "support/IslandScene.h"

using engine::Vec3;
using testing_support::IslandScene;
using testing_support::TestWorld;
using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::LevelManager;
using Varn::Utility::FreeInputIslandSystem;

namespace {

// A steered enemy group drives along a line of free tiles and ends as one connected row.
TEST(CollectScenario, AnEnemyCollectsALineOfFreeTilesIntoAConnectedRow) {
    TestWorld t;
    IslandScene scene{t, 40.0f};
    auto& enemy = scene.MakeGroup<FreeInputIslandSystem>(Vec3{0.0f});
    std::vector<engine::Ref<GenericIsland>> free;
    for (int i = 1; i <= 4; ++i) free.emplace_back(&scene.FreeTile(Vec3{4.0f * i, 0, 0}));
    // Until a group has read the area size it counts as outside and is pushed home, so the scene
    // settles before any input is given.
    scene.Settle();
    enemy.SetIslandSkin(LevelManager::GetColor(3));
    enemy.SetInputAxis(Vec3{1, 0, 0});
    // At the five units per second measured in ControlSystemTest, 4 s cover 20 units, enough to
    // pass the last tile at x = 16.
    t.RunSeconds(4.0);

    ASSERT_EQ(enemy.Islands.size(), 5u);
    // Size leaves out the tile the group started with: five held, size 4.
    EXPECT_EQ(enemy.Size(), 4);
    std::vector<GenericIsland*> row;
    for (auto& tile : enemy.Islands) row.push_back(tile.Get());
    std::sort(row.begin(), row.end(), [](GenericIsland* a, GenericIsland* b) {
        return a->GetTransform().LocalPosition().x < b->GetTransform().LocalPosition().x;
    });
    for (size_t i = 0; i < row.size(); ++i) {
        GenericIsland& tile = *row[i];
        // The tiles lay 4 apart when free but sit on the 2-unit grid once joined, at 0, 2, 4, 6
        // and 8.
        EXPECT_NEAR(tile.GetTransform().LocalPosition().x, 2.0f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(tile.GetTransform().LocalPosition().z, 0.0f, 1e-3f);
        EXPECT_EQ(tile.GetObject().Tag(), "EnemyIsland");
        if (i > 0) {
            EXPECT_EQ(tile.Materials[0]->material, LevelManager::GetColor(3));
        }
        // +x is side 0, -x side 1: neighbours on both ends of the row, boards only where open.
        EXPECT_EQ(tile.SideTiles[0].connectedIsland.Get(),
                  i + 1 < row.size() ? row[i + 1] : nullptr);
        EXPECT_EQ(tile.SideTiles[1].connectedIsland.Get(), i > 0 ? row[i - 1] : nullptr);
        EXPECT_EQ(tile.SideTiles[0].board->ActiveSelf(), i + 1 == row.size());
        EXPECT_EQ(tile.SideTiles[1].board->ActiveSelf(), i == 0);
        EXPECT_TRUE(tile.SideTiles[2].board->ActiveSelf());
        EXPECT_FALSE(tile.isConnectig());
    }
}

}  // namespace
