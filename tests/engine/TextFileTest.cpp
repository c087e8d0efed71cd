/*
 * Checks that TextFile loads files by a path relative to its root, byte for byte, and refuses
 * other paths with an error that names the path and the reason. The fixture builds an assets
 * folder with one file in it and one beside it.
 */
#include <gtest/gtest.h>

#include "engine/base/TextFile.h"
#include "support/TempDir.h"

namespace {

using engine::TextFile;

class TextFiles : public testing::Test {
  protected:
    void SetUp() override {
        dir.Write("assets/levels/one.json", "{\"a\": 1}\r\nsecond line");
        dir.Write("outside.txt", "not an asset");
        TextFile::SetRoot(dir / "assets");
    }
    // The root is set through a static call and would outlive the test, pointing into a temporary
    // folder.
    void TearDown() override { TextFile::SetRoot({}); }

    testing_support::TempDir dir;
};

TEST_F(TextFiles, LoadsByPathInsideTheAssetsFolder) {
    auto file = TextFile::Load("levels/one.json");
    ASSERT_TRUE(file) << file.Error();
    EXPECT_EQ(file->name, "levels/one.json");
    EXPECT_EQ(file->text, "{\"a\": 1}\r\nsecond line");
}

TEST_F(TextFiles, RefusesWhatIsNotAnAssetAndNamesIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"../outside.txt", "leaves the assets folder"},
        {"levels/../../outside.txt", "leaves the assets folder"},
        {(dir / "outside.txt").string(), "absolute"},
        {"levels/missing.json", "not found in " + (dir / "assets").string()},
        {"levels", "is not a file"},
        {"", "not a file name"},
    };
    for (const auto& [path, why] : cases) {
        auto file = TextFile::Load(path);
        ASSERT_FALSE(file) << path;
        // Finding the prefix at position 0 means the message starts with the path exactly as the
        // caller gave it.
        EXPECT_EQ(file.Error().rfind("asset " + path + ": ", 0), 0u) << file.Error();
        EXPECT_NE(file.Error().find(why), std::string::npos) << file.Error();
    }
}

}  // namespace
