/*
 * Checks how locale strings become English language names, and how the fields of HeadlessDevice
 * decide the network state and language it reports. The name test runs once per table row; the
 * device test sets fields on one object and queries it.
 */
#include "platform/SystemLanguage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/Device.h"

namespace {

struct LocaleCase {
    const char* locale;
    const char* name;
};

class LanguageNameTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageNameTest, GivesTheEnglishNameOfTheLanguage) {
    EXPECT_EQ(platform::LanguageNameOfLocale(GetParam().locale), GetParam().name);
}

// Encoding and modifier do not change the name. The region matters for Chinese: TW, CN and no
// region give three different names. A language's full name is accepted as it is, and an unknown
// code gives "Unknown".
INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageNameTest,
    ::testing::Values(LocaleCase{"de_DE.UTF-8", "German"}, LocaleCase{"pt-BR", "Portuguese"},
                      LocaleCase{"ru", "Russian"}, LocaleCase{"fr_CA.UTF-8@euro", "French"},
                      LocaleCase{"nb_NO", "Norwegian"}, LocaleCase{"zh_TW", "ChineseTraditional"},
                      LocaleCase{"zh_CN.UTF-8", "ChineseSimplified"}, LocaleCase{"zh", "Chinese"},
                      LocaleCase{"C", "Unknown"}, LocaleCase{"", "Unknown"},
                      LocaleCase{"Spanish", "Spanish"},
                      LocaleCase{"SerboCroatian", "SerboCroatian"}, LocaleCase{"xx_YY", "Unknown"}),
    [](const auto& tc) {
        // Test names may hold only letters, digits and underscores, so "pt-BR" becomes
        // pt_BR_Portuguese.
        std::string name = std::string{tc.param.locale} + "_" + tc.param.name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace

namespace {

TEST(HeadlessDeviceTest, TheCommandLineOverridesNetworkAndLanguage) {
    platform::HeadlessDevice device;
    device.offline = true;
    EXPECT_EQ(device.Reachability(), platform::NetworkReachability::NotReachable);
    EXPECT_FALSE(device.Connected());
    for (const auto& [given, name] :
         {std::pair{"de_DE.UTF-8", "German"}, std::pair{"Spanish", "Spanish"},
          std::pair{"klingon", "Unknown"}}) {
        // The device is reused, so each new override must take effect at the next query.
        device.languageOverride = given;
        EXPECT_EQ(device.SystemLanguage(), name) << given;
    }
}

}  // namespace
