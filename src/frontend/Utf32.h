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
};

}  // namespace frontend
