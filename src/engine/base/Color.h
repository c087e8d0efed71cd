#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A linear RGBA colour, each channel 0 to 1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    // "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); nothing for anything else.
    static std::optional<Color> FromHex(std::string_view hex);
    // "#RRGGBB", or "#RRGGBBAA" when not opaque.
    std::string ToHex() const;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
