/*
 * Converts colours to and from hex text with one byte per channel, so writing clamps to 0 to 1 and
 * rounds to steps of 1/255.
 */
#include "engine/base/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int ToByte(float channel) {
    // Infinity counts as 0 here, not as 1, and so does NaN.
    if (!std::isfinite(channel)) return 0;
    // Rounds to the nearest byte: 0.5 gives 127.5, then 128, written as 80.
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
    if (hex[0] != '#') return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters give three rounds and leave alpha at 1; nine give four.
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        const int hi = HexDigit(hex[1 + i * 2]);
        const int lo = HexDigit(hex[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "#";
    auto put = [&](float channel) {
        const int v = ToByte(channel);
        out += digits[v / 16];
        out += digits[v % 16];
    };
    put(r);
    put(g);
    put(b);
    // Compared as a byte, so an alpha of 0.999 rounds to 255 and counts as opaque.
    if (ToByte(a) != 255) put(a);
    return out;
}

}  // namespace engine
