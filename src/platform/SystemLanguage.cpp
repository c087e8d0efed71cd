/*
 * Maps locale strings to a fixed set of English language names. SystemLanguageFromEnvironment
 * takes the first usable locale variable and hands its first entry to LanguageNameOfLocale. That
 * one lets a string that already is a name through, then splits the locale into language and
 * region and looks the language up in the table. The region matters only for Chinese.
 */
#include "platform/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// Several codes may share a name, as "he" and "iw" both give "Hebrew". Codes must be lowercase,
// because the lookup compares them with a lowered string.
struct Language {
    std::string_view code;
    std::string_view name;
};

// ISO 639-1 codes (with the old ones some systems still report) of the languages the phone
// platforms name.
constexpr Language kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
    {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
    {"zh", "Chinese"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
    {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},
    {"de", "German"},        {"el", "Greek"},         {"he", "Hebrew"},
    {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},
    {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},
    {"lt", "Lithuanian"},    {"no", "Norwegian"},     {"nb", "Norwegian"},
    {"nn", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"},
    {"sk", "Slovak"},        {"sl", "Slovenian"},     {"es", "Spanish"},
    {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

// Results that have no row in the table; listing them lets a name returned earlier pass through
// unchanged.
constexpr std::string_view kOtherNames[] = {"ChineseSimplified", "ChineseTraditional", "Unknown"};

std::string Lower(std::string_view s) {
    std::string out{s};
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::string LanguageNameOfLocale(std::string_view locale) {
    for (const Language& l : kLanguages)
        if (locale == l.name) return std::string{l.name};
    for (std::string_view name : kOtherNames)
        if (locale == name) return std::string{name};

    // "de_DE.UTF-8@euro" -> language "de", region "de"
    const std::string_view bare = locale.substr(0, locale.find_first_of(".@"));
    // Without a separator split is npos and all of bare is the code: "pt-BR" gives "pt" and "br",
    // while "ru" gives "ru" and an empty region.
    const size_t split = bare.find_first_of("_-");
    const std::string code = Lower(bare.substr(0, split));
    const std::string region = split == std::string_view::npos ? "" : Lower(bare.substr(split + 1));
    // Must come before the table lookup, whose "zh" row would give plain "Chinese" for every
    // region.
    if (code == "zh") {
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant")
            return "ChineseTraditional";
        if (region == "cn" || region == "sg" || region == "hans") return "ChineseSimplified";
        return "Chinese";
    }
    for (const Language& l : kLanguages)
        if (code == l.code) return std::string{l.name};
    // "C.UTF-8" ends here: its code is "c", which no row has.
    return "Unknown";
}

std::string SystemLanguageFromEnvironment() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string_view first{value};
        first = first.substr(0, first.find(':'));  // LANGUAGE lists several
        if (first.empty()) continue;
        // The first non-empty entry decides, even when it has no name: with LANGUAGE unset and
        // LC_ALL set to "C", LANG is not consulted.
        return LanguageNameOfLocale(first);
    }
    return "Unknown";
}

}  // namespace platform
