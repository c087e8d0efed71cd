/*
 * Converts by bit arithmetic, without state and without failing: malformed input becomes U+FFFD
 * and the conversion goes on. Well-formed text survives From followed by ToUtf8 unchanged, and
 * empty input gives empty output.
 */
#include "frontend/Utf32.h"

namespace frontend {

std::u32string Utf32::From(std::string_view s) {
    std::u32string out;
    // Each code point uses at least one byte, so this is enough.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        char32_t c = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0) {
            n = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            n = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            n = 3;
            c = b & 0x07;
        } else {
            // A continuation byte with no lead, or 0xF8 and above: one byte is replaced and
            // skipped.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // k ends as the number of bytes accepted, lead included. C3 A9 starts with c = 3 and
        // becomes (3 << 6) | 0x29 = 0xE9.
        size_t k = 1;
        for (; k <= n && i + k < s.size(); ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) break;
            c = (c << 6) | (t & 0x3F);
        }
        // Too short, overlong, a surrogate or past the last code point.
        const char32_t least = n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
        if (k <= n || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // The byte that broke the sequence is not skipped: E2 82 41 gives U+FFFD, then 'A'. A
            // complete but invalid sequence such as C0 80 gives a single U+FFFD.
            i += k;
            continue;
        }
        out.push_back(c);
        i += n + 1;
    }
    return out;
}

std::string Utf32::ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // The replacement then takes the three-byte branch below.
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c <= 0x10FFFF) {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

// True for empty text. The cast matters where char is signed: bytes from 0x80 up would be negative
// there and pass as ASCII.
bool Utf32::Ascii(std::string_view utf8) {
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace frontend
