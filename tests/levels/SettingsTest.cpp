/*
 * Checks the level settings at three depths: the data types themselves, the reader that turns JSON
 * into levels, and the asset check that also judges whether a stage can be laid out. Reader and
 * check collect their findings as texts naming file, stage and field, and the tests compare those
 * texts, so rewording a message means changing it here too. Reader tests break one field of a
 * level built in memory, while the check works on a temporary copy of the shipped files. The
 * templates have to be registered before settings are read, since items are looked up by template
 * name.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Json.h"
#include "levels/AssetChecker.h"
#include "levels/SettingsReader.h"
#include "scenes/GameCamera.h"
#include "scenes/Templates.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using testing_support::TempDir;
using testing_support::TestWorld;
using Varn::GeneratorNameSpace::AssetChecker;
using Varn::GeneratorNameSpace::LevelSetting;
using Varn::GeneratorNameSpace::SettingsReader;
using Varn::GeneratorNameSpace::StageSetting;

namespace {

// Looks for a part of a message, so a test can leave out numbers that depend on the shipped
// settings.
bool HasProblem(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& p : problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

// Puts one problem on each line, so that a failed expectation shows the whole list.
std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) out += p + "\n";
    return out;
}

TEST(LevelSetting, GetStageGivesTheFirstStageForEveryIndexOutsideOneToFour) {
    LevelSetting level;
    const StageSetting* stages[] = {&level.Stage1, &level.Stage2, &level.Stage3, &level.Stage4,
                                    &level.Stage5};
    // GetStage counts from 0, so index 4 gives Stage5. An index of 5 or more falls back to Stage1
    // rather than staying at the last stage. Comparing addresses proves that the level's own
    // member comes back and not a copy.
    for (int id : {0, 7, -1, 5}) EXPECT_EQ(&level.GetStage(id), stages[0]) << id;
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(&level.GetStage(id), stages[id]) << id;
}

TEST(StageSetting, ReorederRecomputesBothPools) {
    StageSetting s;
    // Only the weights 2 and 3 are given, with the totals at 0. The running total after the second
    // entry is 2 + 3 = 5, which is also the total of the pool.
    s.Debris.list = {{0, 0, 2, nullptr}, {0, 0, 3, nullptr}};
    s.Drowers.list = {{0, 0, 1, nullptr}};
    s.Reoreder();
    EXPECT_EQ(s.Debris.list[1].AccumulatedWeight, 5.0f);
    EXPECT_EQ(s.Debris.accumulatedWeight, 5.0f);
    EXPECT_EQ(s.Drowers.list[0].BagWeight, 1.0f);
}

// The shipped settings, read as the game reads them.
struct ShippedSettings : ::testing::Test {
    TestWorld t;
    // Without the registration, item names such as PlainTile would be reported as unknown
    // templates.
    void SetUp() override { scenes::Templates::RegisterAll(); }
};

TEST_F(ShippedSettings, FiveLevelsOfFiveStagesReadWithoutAProblem) {
    const SettingsReader::Loaded loaded = SettingsReader::LoadAll();
    EXPECT_TRUE(loaded.problems.empty()) << Joined(loaded.problems);
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(loaded.levels.size(), 5u);
    EXPECT_EQ(loaded.files[0], "levels/level1.json");
    const StageSetting& first = loaded.levels[0].Stage1;
    const StageSetting& fifth = loaded.levels[0].Stage5;
    EXPECT_LT(first.EnemesCount, fifth.EnemesCount);
    EXPECT_LT(first.BossInfluence, fifth.BossInfluence);
    ASSERT_FALSE(first.Debris.list.empty());
    // The item is the registered template itself, found by name, so the pointers must be equal.
    EXPECT_EQ(first.Debris.list[0].Item, engine::Templates::Find("PlainTile"));
    EXPECT_GT(first.Debris.accumulatedWeight, 0.0f);
}

TEST_F(ShippedSettings, PassEveryCheck) {
    // The check takes the camera's start view because a stage needs enough cells outside it.
    const auto problems = AssetChecker::Check(scenes::GameCamera::StartView());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// One level whose stages all read well, to be broken one field at a time.
nlohmann::json GoodLevel() {
    // The stored totals must follow from the weights, or the reader reports them. With one entry
    // of weight 1 each total is 1.
    nlohmann::json bag = {
        {"list",
         {{{"AccumulatedWeight", 1}, {"BagWeight", 1}, {"Weight", 1}, {"Item", "PlainTile"}}}},
        {"accumulatedWeight", 1}};
    nlohmann::json units = bag;
    // Drowers accepts drowning units only, so the copied bag gets another item.
    units["list"][0]["Item"] = "DrowningUnit";
    nlohmann::json stage = {{"GameArea", 20},     {"DebrisCount", 5},    {"DebrisSize", 1},
                            {"Debris", bag},      {"DrowersCount", 4},   {"Drowers", units},
                            {"EnemesCount", 1},   {"EnemySize", 2},      {"EnemyInfluence", 2},
                            {"Chests", 1},        {"Mines", 1},          {"BossSize", 1},
                            {"BossInfluence", 1}, {"TimeBeforeBoss", 30}};
    nlohmann::json level;
    // The five stages are equal, so a case may break whichever it likes and the stage name in the
    // message shows that the right one was found.
    for (int i = 1; i <= 5; ++i) level["Stage" + std::to_string(i)] = stage;
    return level;
}

struct ReadCase {
    std::string name;
    // Changes a good level in place, before it is turned into text and read.
    std::function<void(nlohmann::json&)> breakIt;
    // Written without the file name, which the test puts in front.
    std::string problem;  // empty: none
};

class ReadLevel : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadLevel, NamesTheFileAndTheField) {
    const ReadCase& c = GetParam();
    TestWorld t;
    scenes::Templates::RegisterAll();
    nlohmann::json level = GoodLevel();
    c.breakIt(level);
    std::vector<std::string> problems;
    const LevelSetting read =
        SettingsReader::ReadLevel(engine::TextFile{"levels/test.json", level.dump()}, problems);
    if (c.problem.empty()) {
        EXPECT_TRUE(problems.empty()) << Joined(problems);
        return;
    }
    // One broken field must give one problem, with no follow-up messages. The assertion also
    // guards the access to problems[0].
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_EQ(problems[0], "levels/test.json: " + c.problem);
}

// The value decides, not the spelling: 12.0 is read as a whole number, 2.5 is refused. 1e20 and
// 3000000000 are whole but do not fit an int, and they are reported with the number as written,
// not a wrapped one. In StaleTotals the weight becomes 3 while the stored totals remain 1. A
// negative weight is named only as such, not as stale totals as well, and a missing stage gives
// one problem instead of one for each of its fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLevel,
    ::testing::Values(
        ReadCase{"Good", [](nlohmann::json&) {}, ""},
        ReadCase{"WholeNumberWrittenWithAPoint",
                 [](nlohmann::json& l) { l["Stage1"]["GameArea"] = 12.0; }, ""},
        ReadCase{"Fraction", [](nlohmann::json& l) { l["Stage2"]["Mines"] = 2.5; },
                 "Stage2.Mines: 2.5 is not a whole number"},
        ReadCase{"BeyondTheIntRange", [](nlohmann::json& l) { l["Stage1"]["Chests"] = 1e20; },
                 "Stage1.Chests: 1e+20 is beyond the range -2147483648 to 2147483647"},
        ReadCase{"AreaTooLargeToLay", [](nlohmann::json& l) { l["Stage1"]["GameArea"] = 5000; },
                 "Stage1.GameArea: 5000 is above the most the game can lay, 1000"},
        ReadCase{"LargeWholeNumber",
                 [](nlohmann::json& l) { l["Stage1"]["TimeBeforeBoss"] = 3000000000u; },
                 "Stage1.TimeBeforeBoss: 3000000000 is beyond the range -2147483648 to "
                 "2147483647"},
        ReadCase{"Text", [](nlohmann::json& l) { l["Stage3"]["Chests"] = "3"; },
                 "Stage3.Chests: must be a whole number, not a text"},
        ReadCase{"Negative", [](nlohmann::json& l) { l["Stage4"]["DebrisCount"] = -1; },
                 "Stage4.DebrisCount: -1 is negative"},
        ReadCase{"UnknownTemplate",
                 [](nlohmann::json& l) { l["Stage1"]["Debris"]["list"][0]["Item"] = "Raft"; },
                 "Stage1.Debris.list[0].Item: unknown template \"Raft\""},
        ReadCase{"NegativeWeight",
                 [](nlohmann::json& l) { l["Stage2"]["Drowers"]["list"][0]["Weight"] = -1; },
                 "Stage2.Drowers.list[0].Weight: -1 is not a weight (a number from 0 up)"},
        ReadCase{"StaleTotals",
                 [](nlohmann::json& l) { l["Stage1"]["Drowers"]["list"][0]["Weight"] = 3; },
                 "Stage1.Drowers: the stored running totals do not follow from the weights (run "
                 "Reoreder)"},
        ReadCase{"MissingStage", [](nlohmann::json& l) { l.erase("Stage5"); },
                 "Stage5: is missing"},
        ReadCase{"MissingField", [](nlohmann::json& l) { l["Stage2"].erase("BossSize"); },
                 "Stage2.BossSize: is missing"},
        ReadCase{"MisspeltField", [](nlohmann::json& l) { l["Stage1"]["Bosssize"] = 1; },
                 "Stage1.Bosssize: is not a known field"},
        ReadCase{"StageNotAnObject", [](nlohmann::json& l) { l["Stage3"] = 7; },
                 "Stage3: must be an object, not a number"}),
    testing_support::CaseName{});

// Every count and influence has an upper bound the game can afford (one object per tile,
// unit, chest and mine): the bound itself reads, one more is named with its bound.
struct Bound {
    // The key inside the stage object, which also serves as the name of the test case.
    const char* field;
    int most;
};

class CountBound : public ::testing::TestWithParam<Bound> {};

TEST_P(CountBound, IsReadUpToItAndNamedAboveIt) {
    TestWorld t;
    scenes::Templates::RegisterAll();
    const Bound& b = GetParam();
    nlohmann::json level = GoodLevel();
    level["Stage3"][b.field] = b.most;
    std::vector<std::string> problems;
    // The returned level is not needed here; the list of problems alone tells whether the value
    // was accepted.
    SettingsReader::ReadLevel(engine::TextFile{"levels/test.json", level.dump()}, problems);
    EXPECT_TRUE(problems.empty()) << Joined(problems);

    // A bound must stay below INT_MAX, or this sum would overflow.
    level["Stage3"][b.field] = b.most + 1;
    // Keeps problems of the first reading out of the count for the second, since a failed EXPECT
    // does not end the test.
    problems.clear();
    SettingsReader::ReadLevel(engine::TextFile{"levels/test.json", level.dump()}, problems);
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_EQ(problems[0], "levels/test.json: Stage3." + std::string{b.field} + ": " +
                               std::to_string(b.most + 1) +
                               " is above the most the game can lay, " + std::to_string(b.most));
}

// The limits come from StageSetting, so these cases follow a change of a constant. The
// AreaTooLargeToLay case above has the 1000 written into its text and must be changed along with
// MaxGameArea. The last argument names each case after its field; GoogleTest accepts only letters,
// digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(StageSetting, CountBound,
                         ::testing::Values(Bound{"GameArea", StageSetting::MaxGameArea},
                                           Bound{"DebrisCount", StageSetting::MaxDebrisCount},
                                           Bound{"DebrisSize", StageSetting::MaxDebrisSize},
                                           Bound{"DrowersCount", StageSetting::MaxDrowersCount},
                                           Bound{"EnemesCount", StageSetting::MaxEnemesCount},
                                           Bound{"EnemySize", StageSetting::MaxEnemySize},
                                           Bound{"EnemyInfluence", StageSetting::MaxEnemyInfluence},
                                           Bound{"Chests", StageSetting::MaxChests},
                                           Bound{"Mines", StageSetting::MaxMines},
                                           Bound{"BossSize", StageSetting::MaxBossSize},
                                           Bound{"BossInfluence", StageSetting::MaxBossInfluence},
                                           Bound{"TimeBeforeBoss",
                                                 StageSetting::MaxTimeBeforeBoss}),
                         [](const auto& p) { return std::string{p.param.field}; });

// May share the name ReadLevel with the class above, because GoogleTest registers the
// parameterised tests under Cases/ReadLevel.
TEST(ReadLevel, MalformedTextNamesTheFileAndThePlace) {
    TestWorld t;
    std::vector<std::string> problems;
    // The text stops where a value should follow. The parse error ends up in the list like any
    // other problem instead of leaving ReadLevel as an exception, and the stages that could not be
    // read add no messages of their own.
    SettingsReader::ReadLevel(engine::TextFile{"levels/test.json", "{\"Stage1\": "}, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(HasProblem(problems, "levels/test.json: parse error at line 1")) << problems[0];
}

// A copy of the shipped assets in a folder of its own, to be broken.
struct BrokenCopy : ::testing::Test {
    TestWorld t;
    TempDir dir;
    void SetUp() override {
        scenes::Templates::RegisterAll();
        // The copy has to come before SetRoot, while Root() still leads to the shipped assets.
        // Without options, std::filesystem::copy takes the files directly inside the folder but
        // not those of subfolders.
        std::filesystem::copy(engine::TextFile::Root() / "levels", dir / "levels");
        engine::TextFile::SetRoot(dir.Path());
    }
    // The root is static and outlives the fixture. TearDown runs before dir is destroyed, so later
    // tests do not read from a folder that is gone.
    void TearDown() override { engine::TextFile::SetRoot({}); }

    // Parses the copied file, lets the caller change it and writes it back under the same name.
    // The path starts at the asset root, so it includes the levels folder.
    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json j = nlohmann::json::parse(TempDir::Read(dir / file));
        edit(j);
        dir.Write(file, j.dump(2));
    }
    // Each call reads the files anew, so it sees the edits made up to then.
    std::vector<std::string> Check() {
        return AssetChecker::Check(scenes::GameCamera::StartView());
    }
};

TEST_F(BrokenCopy, AnInfluenceBeyondWhatTheGameAffordsIsNamedByTheCheck) {
    // One unit object each: this many once took 21 GB before the game gave up.
    Edit("levels/level4.json", [](nlohmann::json& l) { l["Stage2"]["BossInfluence"] = 100000000; });
    EXPECT_TRUE(HasProblem(Check(),
                           "levels/level4.json: Stage2.BossInfluence: 100000000 is above "
                           "the most the game can lay, " +
                               std::to_string(StageSetting::MaxBossInfluence)))
        << Joined(Check());
}

TEST_F(BrokenCopy, NamesEveryProblemOfEveryFile) {
    // The untouched copy must pass first; only then do the five problems counted below come from
    // the edits.
    ASSERT_TRUE(Check().empty()) << Joined(Check());
    Edit("levels/level2.json", [](nlohmann::json& l) {
        // An area of 3 means 3 x 3 = 9 cells, too few for what the stage places on them.
        l["Stage3"]["GameArea"] = 3;
        l["Stage1"]["Mines"] = -2;
        // PlainTile is a registered template, so the name is found, but it is no drowning unit and
        // does not belong in this pool.
        l["Stage4"]["Drowers"]["list"][0]["Item"] = "PlainTile";
        l.erase("Stage5");
    });
    // Relies on the shipped file having a second debris entry. With fewer, the JSON library would
    // add an incomplete one here, and the problem count would no longer fit.
    Edit("levels/level4.json",
         [](nlohmann::json& l) { l["Stage1"]["Debris"]["list"][1]["Item"] = "Raft"; });
    const auto problems = Check();
    EXPECT_TRUE(HasProblem(problems,
                           "levels/level2.json: Stage3.GameArea: 3 gives 9 cells, too "
                           "few for up to"))
        << Joined(problems);
    EXPECT_TRUE(HasProblem(problems, "levels/level2.json: Stage1.Mines: -2 is negative"));
    EXPECT_TRUE(HasProblem(problems,
                           "levels/level2.json: Stage4.Drowers.list[0].Item: PlainTile "
                           "is not a drowning unit"));
    EXPECT_TRUE(HasProblem(problems, "levels/level2.json: Stage5: is missing"));
    EXPECT_TRUE(HasProblem(problems,
                           "levels/level4.json: Stage1.Debris.list[1].Item: unknown "
                           "template \"Raft\""));
    // Four from level2.json and one from level4.json: neither a bad field nor a bad file ends the
    // check early.
    EXPECT_EQ(problems.size(), 5u) << Joined(problems);
}

TEST_F(BrokenCopy, AnAreaTheCameraAlmostCoversLeavesNoRoomForTheEnemies) {
    Edit("levels/level1.json", [](nlohmann::json& l) {
        // 6 x 6 gives 36 cells, of which 4 lie outside the view. The expected 4 depends on the
        // camera's start view and changes with it.
        l["Stage1"]["GameArea"] = 6;
        // The counts are lowered so that the small area does not also bring up the problem of too
        // few cells; exactly one problem is expected.
        l["Stage1"]["DebrisCount"] = 2;
        l["Stage1"]["DrowersCount"] = 2;
    });
    const auto problems = Check();
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_TRUE(HasProblem(problems, "levels/level1.json: Stage1.GameArea: 6 leaves 4 cells"));
    EXPECT_TRUE(HasProblem(problems, "cells outside the camera's extended view"));
}

TEST_F(BrokenCopy, FewerThanFiveLevelsAndAMissingFileAreProblems) {
    Edit("levels/levels.json", [](nlohmann::json& l) {
        // Dropping the fifth entry leaves four, and the fourth then names a file that does not
        // exist. Only levels actually found are counted, hence 3 in the message. Names in this
        // list are relative to the levels folder, while the problem gives the path from the asset
        // root.
        l["Levels"].erase(4);
        l["Levels"][3] = "level9.json";
    });
    const auto problems = Check();
    EXPECT_TRUE(HasProblem(problems, "asset levels/level9.json: not found")) << Joined(problems);
    EXPECT_TRUE(HasProblem(problems, "levels/levels.json: 3 levels; the game needs at least 5"));
    // The missing file and the short list are separate problems, and the three remaining levels
    // add none.
    EXPECT_EQ(problems.size(), 2u) << Joined(problems);
}

}  // namespace
