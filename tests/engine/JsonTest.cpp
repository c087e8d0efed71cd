/*
 * Reads JSON text into plain records through engine::ReadJson, which gives either the record or an
 * error text. The records and their macro-made converters share a namespace because the library
 * finds the converters by the type's namespace. One test covers filling and defaults, the others
 * the wording of errors.
 */
#include <gtest/gtest.h>

#include "engine/base/Json.h"

// Named, not anonymous: the library's macros also define to_json, which these tests never call.
namespace json_test {

struct Stage {
    std::string name;
    // The defaults are not zero, so a member left out of the text can be told from one that was
    // written as 0.
    float speed = 1.5f;
    int enemies = 3;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Stage, name, speed, enemies)

struct Level {
    int number = 0;
    bool boss = false;
    std::vector<Stage> stages;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Level, number, boss, stages)

TEST(Json, FillsARecordByMemberNameAndKeepsDefaultsForMissingOnes) {
    auto level = engine::ReadJson<Level>(R"({
        "stages": [{"name": "shallows", "enemies": 0}, {"speed": 4, "name": "reef"}],
        "unknown": "ignored",
        "number": 2
    })",
                                         "levels/two.json");
    ASSERT_TRUE(level) << level.Error();
    EXPECT_EQ(level->number, 2);
    EXPECT_FALSE(level->boss);
    ASSERT_EQ(level->stages.size(), 2u);
    // This stage gives enemies as 0 and no speed, so it reads 0 and the default 1.5; the next
    // gives speed only and keeps 3 enemies.
    EXPECT_EQ(level->stages[0].name, "shallows");
    EXPECT_EQ(level->stages[0].enemies, 0);
    EXPECT_EQ(level->stages[0].speed, 1.5f);
    EXPECT_EQ(level->stages[1].name, "reef");
    EXPECT_EQ(level->stages[1].speed, 4.0f);
    EXPECT_EQ(level->stages[1].enemies, 3);
}

TEST(Json, ABadFileGivesAnErrorNamingTheFileAndThePlace) {
    // Each expected text is only a beginning. Input that stops early is reported one column past
    // its end: 13 characters give column 14. Errors of type give the path to the value, with array
    // places counted from 0.
    const std::pair<const char*, const char*> cases[] = {
        {"{\n  \"number\": 2,\n  \"boss\" true\n}",
         "levels/two.json: parse error at line 3, column"},
        {"", "levels/two.json: parse error at line 1, column 1"},
        {"{\"number\": 1,", "levels/two.json: parse error at line 1, column 14"},
        {"{\"number\": \"two\"}",
         "levels/two.json: at /number: type must be number, but is string"},
        {R"({"stages": [{}, {"speed": "fast"}]})",
         "levels/two.json: at /stages/1/speed: type must be number"},
        {R"({"stages": {"name": "reef"}})", "levels/two.json: at /stages: type must be array"},
        {"[1, 2]", "levels/two.json: "},
    };
    for (const auto& [text, error] : cases) {
        auto level = engine::ReadJson<Level>(text, "levels/two.json");
        ASSERT_FALSE(level) << text;
        // rfind with position 0 matches only at the start, so the file name has to come first.
        EXPECT_EQ(level.Error().rfind(error, 0), 0u) << level.Error();
    }
}

TEST(Json, ReadsATextFileUnderItsName) {
    const engine::TextFile file{"levels/three.json", "{\"boss\": \"yes\"}"};
    EXPECT_EQ(engine::ReadJson<Level>(file).Error(),
              "levels/three.json: at /boss: type must be boolean, but is string");
}

}  // namespace json_test
