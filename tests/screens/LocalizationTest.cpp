/*
 * Checks how LocalizationManager picks a language file, swaps text keys for translations and copes
 * with bad input, and how LanguageFiles checks a set of files. The manager tests write small JSON
 * files in memory, place text elements in a test world and then create the manager with its fields
 * already filled. Results are read from the element texts, the lookup by key and the log. The last
 * two tests go through LanguageFiles instead, first on the shipped files and then on a broken copy
 * in a temporary directory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/TextElement.h"
#include "platform/Device.h"
#include "screens/LanguageFiles.h"
#include "screens/LocalizationManager.h"
#include "support/CaseName.h"
#include "support/Installed.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

// File("French", Item("NEXT", "Suivant")) is named lang/French.json and holds {"items": [{"key":
// "NEXT", "value": "Suivant"}]}. The pieces are pasted in unescaped, so a caller joins several
// items with commas itself and keeps quotes out of keys and values.
engine::TextFile File(const std::string& language, const std::string& items) {
    return {"lang/" + language + ".json", R"({"items": [)" + items + "]}"};
}
std::string Item(const std::string& key, const std::string& value) {
    return R"({"key": ")" + key + R"(", "value": ")" + value + R"("})";
}

class LocalizationTest : public ::testing::Test {
  protected:
    // Call this before Manager(): the tests expect the texts to be replaced by the time Manager()
    // returns. An inactive element is switched off before it gets its text, as a hidden screen
    // would be.
    engine::TextElement& Text(const std::string& text, bool active = true) {
        engine::SceneObject& o = t.Create("Text");
        o.SetActive(active);
        auto& e = o.AddBehaviour<engine::TextElement>();
        e.text = text;
        return e;
    }
    // Builds the manager the way a scene load does: fields first, then its creation.
    LocalizationManager& Manager(std::vector<engine::TextFile> files,
                                 std::optional<engine::TextFile> preset = std::nullopt) {
        // Both fields have to be set before EndBuild, because the tests read the finished load
        // right after it without running a frame.
        t.world.BeginBuild();
        auto& m = t.Create("Localization").AddBehaviour<LocalizationManager>();
        m._libLang = std::move(files);
        m._lang = std::move(preset);
        t.world.EndBuild();
        return m;
    }

    testing_support::TestWorld t;
    // A test sets the language here before it calls Manager(), which makes its choice during the
    // build.
    testing_support::Installed<platform::RecordingDevice> device;
};

// The order of files matters, since the first one is the last resort. The preset is a file of its
// own and need not be in the list.
struct ChoiceCase {
    const char* name;
    const char* deviceLanguage;
    std::vector<const char*> files;
    const char* preset;  // nullptr: none
    const char* chosen;
};

class LanguageChoiceTest : public LocalizationTest,
                           public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LanguageChoiceTest, PicksTheFileOfTheDeviceLanguageElseThePresetElseTheFirst) {
    const ChoiceCase& c = GetParam();
    device->language = c.deviceLanguage;
    std::vector<engine::TextFile> files;
    // Every file translates HELLO to "hello " plus its own language, so the value looked up tells
    // which file was chosen: Thai with English and Russian and no preset gives "hello English".
    for (const char* f : c.files)
        files.push_back(File(f, Item("HELLO", std::string{"hello "} + f)));
    std::optional<engine::TextFile> preset;
    if (c.preset) preset = File(c.preset, Item("HELLO", std::string{"hello "} + c.preset));
    LocalizationManager& m = Manager(files, preset);
    EXPECT_EQ(m.GetLocalizetedValue("HELLO"), std::string{"hello "} + c.chosen);
    EXPECT_TRUE(m.GetIsReady());
    // The device's language is logged even when no file matches it, as with Thai.
    EXPECT_TRUE(t.log.Contains(c.deviceLanguage));
}

// The last case differs from its file only in the capital letter, so "german" does not find German
// and ends at the first file, English.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageChoiceTest,
    ::testing::Values(
        ChoiceCase{"DeviceFile", "German", {"English", "German"}, nullptr, "German"},
        ChoiceCase{"DeviceFileBeatsPreset", "German", {"English", "German"}, "Russian", "German"},
        ChoiceCase{"FirstFileWithoutPreset", "Thai", {"English", "Russian"}, nullptr, "English"},
        ChoiceCase{"PresetWithoutDeviceFile", "Thai", {"English", "Russian"}, "Russian", "Russian"},
        ChoiceCase{"NamesMatchExactly", "german", {"English", "German"}, nullptr, "English"}),
    testing_support::CaseName{});

TEST_F(LocalizationTest, ReplacesTheTextsThatAreKeysAlsoOnHiddenObjects) {
    engine::TextElement& title = Text("DEFEAT", false);
    engine::TextElement& plain = Text("Captain");
    device->language = "French";
    LocalizationManager& m =
        Manager({File("French", Item("DEFEAT", "Défaite") + "," + Item("NEXT", "Suivant"))});
    // A text that equals a key is replaced, even on an inactive object, while "Captain" is no key
    // and stays. The static lookup works through SceneLocalization, and a key the file lacks reads
    // as "Error".
    EXPECT_EQ(title.text, "Défaite");
    EXPECT_EQ(plain.text, "Captain");
    EXPECT_EQ(LocalizationManager::SceneLocalization.Get(), &m);
    EXPECT_EQ(LocalizationManager::Localized("NEXT"), "Suivant");
    EXPECT_EQ(m.GetLocalizetedValue("STAGECLEAR"), "Error");
}

// Items are taken in order: DEFEAT is stored as "Defeat", its repeat ends the load, and NEXT
// behind it is never reached. As the manager is then not ready, no text in the scene is touched.
TEST_F(LocalizationTest, ARepeatedKeyStopsTheLoadAndLeavesTheSceneAsAuthored) {
    engine::TextElement& next = Text("NEXT");
    LocalizationManager& m =
        Manager({File("English", Item("DEFEAT", "Defeat") + "," + Item("DEFEAT", "Lost") + "," +
                                     Item("NEXT", "Next"))});
    EXPECT_FALSE(m.GetIsReady());
    EXPECT_EQ(m.GetLocalizetedValue("DEFEAT"), "Defeat") << "entries before the repeat stay";
    EXPECT_EQ(m.GetLocalizetedValue("NEXT"), "Error");
    EXPECT_EQ(next.text, "NEXT");
    EXPECT_EQ(t.log.Count("lang/English.json"), 1u);
}

TEST_F(LocalizationTest, ABrokenOrMissingFileGivesOneErrorLineAndTextsKeepTheirKeys) {
    // The three breakages are an item without a value, JSON that is cut off and an object without
    // the items list.
    for (const engine::TextFile& broken :
         {engine::TextFile{"lang/English.json", R"({"items": [{"key": "NEXT"}]})"},
          engine::TextFile{"lang/English.json", R"({"items": )"},
          engine::TextFile{"lang/English.json", R"({"texts": []})"}}) {
        // A new world for each file starts with an empty log, so the count of one error line
        // belongs to that file alone.
        testing_support::TestWorld w;
        auto& text = w.Create("Text").AddBehaviour<engine::TextElement>();
        text.text = "NEXT";
        w.world.BeginBuild();
        auto& m = w.Create("Localization").AddBehaviour<LocalizationManager>();
        m._libLang = {broken};
        w.world.EndBuild();
        EXPECT_FALSE(m.GetIsReady());
        EXPECT_EQ(text.text, "NEXT");
        EXPECT_EQ(LocalizationManager::Localized("NEXT"), "Error");
        ASSERT_EQ(w.log.Count("error: lang/English.json"), 1u) << broken.text;
    }
    // With neither files nor a preset there is no file name to report, so the error line names the
    // localization itself.
    LocalizationManager& none = Manager({});
    EXPECT_FALSE(none.GetIsReady());
    EXPECT_TRUE(t.log.Contains("error: localization: no language file"));
}

TEST(LanguageFilesTest, TheShippedFilesHaveTheSameKeysAndTheResultTitles) {
    EXPECT_EQ(LanguageFiles::Check(), std::vector<std::string>{});
    const std::vector<std::string> shipped = LanguageFiles::Shipped();
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(shipped.front(), "English");
    for (const char* language : {"German", "Russian", "Spanish", "French", "Portuguese"})
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), language), shipped.end()) << language;
    for (const engine::TextFile& file : LanguageFiles::Load(shipped)) {
        engine::Result<LocalizationData> data = LanguageFiles::Read(file);
        ASSERT_TRUE(data) << data.Error();
        std::vector<std::string> keys;
        for (const LocalizationItem& i : data->items) keys.push_back(i.key);
        // These titles are checked by name because a lookup of a missing key would give "Error".
        for (const char* key : {"STAGECLEAR", "DEFEAT"})
            EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << file.name;
    }
}

// English holds A and B. German repeats A, lacks B and adds C, which makes three problems, and the
// cut-off Russian file adds one, four in all. They come file by file, and within German as
// repeated, missing, then extra.
TEST(LanguageFilesTest, TheCheckNamesEveryProblemOfABrokenCopy) {
    testing_support::TempDir dir;
    dir.Write("assets/lang/English.json",
              R"({"items": [)" + Item("A", "a") + "," + Item("B", "b") + "]}");
    dir.Write("assets/lang/German.json", R"({"items": [)" + Item("A", "a") + "," + Item("A", "b") +
                                             "," + Item("C", "c") + "]}");
    dir.Write("assets/lang/Russian.json", R"({"items": [)");
    engine::TextFile::SetRoot(dir / "assets");
    const std::vector<std::string> problems = LanguageFiles::Check();
    // The root is shared by the whole process, so it is reset before the first ASSERT, which could
    // leave the test early with the root still on the temporary directory.
    engine::TextFile::SetRoot({});
    ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0], "lang/German.json: the key \"A\" is repeated");
    EXPECT_EQ(problems[1], "lang/German.json: the key \"B\" is missing");
    EXPECT_EQ(problems[2], "lang/German.json: the key \"C\" is not in English.json");
    EXPECT_TRUE(problems[3].starts_with("lang/Russian.json: parse error")) << problems[3];
}

}  // namespace
