#pragma once

#include <string>
#include <string_view>

namespace platform {

// The English name of the language of a locale ("de_DE.UTF-8", "pt-BR", "zh_TW" give "German",
// "Portuguese", "ChineseTraditional"); "Unknown" for what the game has no name for. A name
// that already is one of the names ("Russian") is kept.
std::string LanguageNameOfLocale(std::string_view locale);

// The system's preferred language from the locale environment (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG, in the order the C library honours them).
std::string SystemLanguageFromEnvironment();

}  // namespace platform
