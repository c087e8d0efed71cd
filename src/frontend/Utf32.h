#pragma once

#include <string>
#include <string_view>

namespace frontend {

// UTF-8 text as code points and back, for the steps that look at letters rather than bytes
// (joining forms, drawing order). A byte that starts no valid sequence reads as U+FFFD.
struct Utf32 {
    static std::u32string From(std::string_view utf8);
    static std::string ToUtf8(std::u32string_view text);
    // Whether every byte is ASCII: such a text needs none of those steps.
    static bool Ascii(std::string_view utf8);
    // The Arabic marks drawn over or under a letter (vowel signs and the like): they join no
    // letter and move with the one before them.
    static bool ArabicMark(char32_t c) {
        return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
               (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 ||
               c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
    }
};

}  // namespace frontend
