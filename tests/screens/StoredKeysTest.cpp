/*
 * Checks how stored numbers are read and changed when they are missing, out of range or at the
 * limits of int. Values are written straight to Prefs by their key text, which also pins the key
 * names, and read back through StoredKeys and ScoreMenu. Reading corrects only the result and
 * leaves the stored value alone.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/world/Prefs.h"
#include "levels/ScoreMenu.h"
#include "screens/StoredKeys.h"
#include "support/IslandScene.h"
#include "support/TestWorld.h"

using engine::Prefs;
using testing_support::TestWorld;

namespace {

TEST(StoredKeys, ValuesOutOfRangeReadAsTheNearestValidOneAndStayStored) {
    TestWorld t;
    EXPECT_EQ(StoredKeys::LevelsWon(), 0);
    EXPECT_EQ(ScoreMenu::MoneyStage(), 0);
    EXPECT_EQ(StoredKeys::ChosenSkin(8), 0);

    Prefs::SetInt("Level", -3);
    Prefs::SetInt("XRewardMoneyStage", 9);
    Prefs::SetInt("ActiveSkin", 8);
    EXPECT_EQ(StoredKeys::LevelsWon(), 0);
    // Money stages run from 0 to 4, so 9 reads as 4 and, further down, -1 as 0.
    EXPECT_EQ(ScoreMenu::MoneyStage(), 4);
    // With 8 skins the indices are 0 to 7. An index outside them reads as the first skin, not the
    // nearest, so 8 gives 0.
    EXPECT_EQ(StoredKeys::ChosenSkin(8), 0);
    EXPECT_EQ(Prefs::GetInt("Level"), -3);
    EXPECT_EQ(Prefs::GetInt("XRewardMoneyStage"), 9);

    Prefs::SetInt("Level", 7);
    Prefs::SetInt("XRewardMoneyStage", -1);
    Prefs::SetInt("ActiveSkin", 7);
    EXPECT_EQ(StoredKeys::LevelsWon(), 7);
    EXPECT_EQ(ScoreMenu::MoneyStage(), 0);
    EXPECT_EQ(StoredKeys::ChosenSkin(8), 7);
    Prefs::SetInt("ActiveSkin", -1);
    EXPECT_EQ(StoredKeys::ChosenSkin(8), 0);
}

TEST(StoredKeys, CountersStartAtOneAndStopAtTheIntMaximum) {
    TestWorld t;
    // Count adds one, stores the sum and returns it, so a key that was never stored gives 1. At
    // INT_MAX it stays there.
    EXPECT_EQ(StoredKeys::Count(StoredKeys::StageStartCountAllTime), 1);
    EXPECT_EQ(StoredKeys::Count(StoredKeys::StageStartCountAllTime), 2);
    EXPECT_EQ(Prefs::GetInt("StageStartCountAllTime"), 2);

    Prefs::SetInt("LevelStartCountAllTime", 0);  // present: counted on, not restarted
    EXPECT_EQ(StoredKeys::Count(StoredKeys::LevelStartCountAllTime), 1);
    Prefs::SetInt("LevelStartCountAllTime", INT_MAX);
    EXPECT_EQ(StoredKeys::Count(StoredKeys::LevelStartCountAllTime), INT_MAX);
}

TEST(StoredKeys, MoneySaturatesInsteadOfWrapping) {
    TestWorld t;
    EXPECT_EQ(StoredKeys::Add(StoredKeys::ExtraMoney, 40), 40);
    Prefs::SetInt("Money", INT_MAX - 5);
    // INT_MAX - 5 + 40 would overflow an int, so the sum stops at INT_MAX, and taking 10 away then
    // starts from that limit.
    EXPECT_EQ(StoredKeys::Add(StoredKeys::Money, 40), INT_MAX);
    EXPECT_EQ(StoredKeys::Add(StoredKeys::Money, -10), INT_MAX - 10);
    EXPECT_EQ(engine::SaturatingAdd(INT_MIN, -1), INT_MIN);
}

TEST(StoredKeys, TheUnlockedSkinKeyCarriesTheIndex) {
    EXPECT_EQ(StoredKeys::UnlockedSkin(0), "UnlockedSkin0");
    EXPECT_EQ(StoredKeys::UnlockedSkin(12), "UnlockedSkin12");
}

}  // namespace

namespace {

TEST(StoredKeys, AChosenSkinOutsideTheSkinsColoursTheGroupsAsTheFirst) {
    TestWorld t;
    testing_support::IslandScene scene{t};
    Prefs::SetInt("ActiveSkin", -3);
    // The stored -3 reads as skin 0, which makes colour 0 the player's and leaves 1 to 7 for the
    // enemies.
    EXPECT_EQ(Varn::IslandsNamespace::LevelManager::LockedColor(), 0);
    std::vector<Varn::IslandsNamespace::ControlSystem*> enemies;
    // Sixteen groups for seven colours give a wrong pick many chances to show.
    for (int i = 0; i < 16; ++i)
        enemies.push_back(
            engine::Copy(scenes::Templates::EnemyGroup(), nullptr, engine::Vec3{6.0f * i, 0, 0})
                .GetBehaviour<Varn::IslandsNamespace::ControlSystem>());
    t.RunFrames(1);
    for (auto* enemy : enemies) {
        EXPECT_GE(enemy->IslandSkinID(), 1) << "never the player's colour";
        EXPECT_LE(enemy->IslandSkinID(), 7);
        EXPECT_NE(enemy->IslandSkin(), nullptr);
    }
    EXPECT_EQ(Prefs::GetInt("ActiveSkin"), -3) << "the stored value stays";
}

}  // namespace
