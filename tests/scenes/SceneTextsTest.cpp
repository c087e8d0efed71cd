/*
 * Loads the game scene in several device languages and compares the texts on its elements with the
 * values in that language's files. A last test checks that a language without files of its own
 * falls back to English.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/TextElement.h"
#include "screens/LanguageFiles.h"
#include "screens/LocalizationManager.h"
#include "support/GameSceneWorld.h"

namespace {

class SceneTextsTest : public ::testing::TestWithParam<std::string> {};

// Every text the game scene authors is a key of the language files: once loaded in a language,
// each element shows a text of that language, or numbers.
TEST_P(SceneTextsTest, EveryAuthoredTextIsTranslated) {
    testing_support::GameSceneWorld g;
    g.device->language = GetParam();
    g.Load();
    ASSERT_TRUE(LocalizationManager::SceneLocalization);
    ASSERT_TRUE(LocalizationManager::SceneLocalization->GetIsReady());
    std::set<std::string> values;
    for (const engine::TextFile& file : LanguageFiles::Load({GetParam()})) {
        const engine::Result<LocalizationData> data = LanguageFiles::Read(file);
        ASSERT_TRUE(data) << data.Error();
        for (const LocalizationItem& item : data->items) values.insert(item.value);
    }
    ASSERT_FALSE(values.empty());
    size_t translated = 0;
    for (const engine::TextElement* e : engine::FindAll<engine::TextElement>(true)) {
        if (values.count(e->text)) {
            ++translated;
            continue;
        }
        // A text missing from the files may hold only digits, spaces and the letter x, as in "x2".
        // An empty text passes too, since nothing is found in it.
        EXPECT_EQ(e->text.find_first_not_of(" 0123456789x"), std::string::npos)
            << e->GetObject().Name() << " shows \"" << e->text << "\"";
    }
    // Guards against a scene whose texts are mostly blank or numeric, which would satisfy the loop
    // without showing any translation.
    EXPECT_GT(translated, 20u);
}

// The parameter is also the test's name suffix, which googletest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Languages, SceneTextsTest,
                         ::testing::Values("English", "German", "Russian", "Spanish", "French",
                                           "Portuguese"),
                         [](const auto& tc) { return tc.param; });

TEST(SceneTexts, AnUnknownLanguagePlaysInEnglish) {
    testing_support::GameSceneWorld g;
    g.device->language = "Thai";
    g.Load();
    EXPECT_EQ(LocalizationManager::Localized("STAGECLEAR"), "Stage clear!");
}

}  // namespace
