/*
 * Checks platform::BuildSettings in two ways: Load must deliver complete shipped settings, and
 * Read must refuse JSON text whose fields do not fit. A refusal is an engine::Result without a
 * value, whose error starts with the source name and then the path of the offending field.
 */
#include "platform/BuildSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BuildSettingsTest, TheShippedSettingsAreComplete) {
    engine::Result<platform::BuildSettings> s = platform::BuildSettings::Load();
    ASSERT_TRUE(s) << s.Error();
    EXPECT_EQ(s->sdkKey.size(), 86u);
    EXPECT_EQ(s->rewardedAdUnitId.size(), 16u);
    EXPECT_TRUE(s->privacyPolicyAddress.starts_with("https://"));
    EXPECT_TRUE(s->storeAddress.starts_with("https://"));
}

TEST(BuildSettingsTest, AFieldThatDoesNotFitIsNamed) {
    const std::string key(86, 'a');
    // Only the id and the store address vary. The key has 86 characters, the length the shipped
    // one must have, so a refusal can only come from the two arguments.
    auto text = [&](const std::string& id, const std::string& url) {
        return R"({"sdkKey":")" + key + R"(","rewardedAdUnitId":")" + id +
               R"(","privacyPolicyAddress":"https://a.test/p","storeAddress":")" + url + R"("})";
    };
    EXPECT_TRUE(
        platform::BuildSettings::Read(text("0123456789abcdef", "https://a.test/s"), "s.json"));
    struct Case {
        std::string text, error;
    };
    for (const Case& c : {
             // Differs from the accepted text above only in the case of its letters, so upper-case
             // digits are refused.
             Case{text("0123456789ABCDEF", "https://a.test/s"), "s.json: at /rewardedAdUnitId"},
             Case{text("0123456789abcdef", "javascript:alert(1)"), "s.json: at /storeAddress"},
             Case{R"({"sdkKey": 5})", "s.json: at /sdkKey"},
             Case{"{", "s.json: parse error"},
         }) {
        engine::Result<platform::BuildSettings> s = platform::BuildSettings::Read(c.text, "s.json");
        ASSERT_FALSE(s) << c.text;
        EXPECT_TRUE(s.Error().starts_with(c.error)) << s.Error();
    }
}

}  // namespace
