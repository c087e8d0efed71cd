/*
 * Draws the icon by testing sample points against simple shapes and averaging them per pixel, and
 * can save the result as a PNG. Pixels works in coordinates from -1 to 1 across the image, so the
 * picture keeps its proportions at any size, and WritePng passes its buffer on to stb.
 */
#include "frontend/GameIcon.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {
struct Rgb {
    float r, g, b;
};
constexpr Rgb kWater{0.12f, 0.44f, 0.64f};
constexpr Rgb kRaft{0.93f, 0.33f, 0.07f};
constexpr Rgb kEdge{0.55f, 0.35f, 0.17f};
constexpr Rgb kRing{1.0f, 1.0f, 1.0f};
}  // namespace

std::vector<unsigned char> GameIcon::Pixels(int size) {
    std::vector<unsigned char> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    const float s = static_cast<float>(size);
    // Four samples a pixel smooth the edges.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 2; ++sy)
                for (int sx = 0; sx < 2; ++sx) {
                    // Samples sit at a quarter and three quarters of the pixel. For size 16, the
                    // first is 0.25 / 16 * 2 - 1, about -0.97.
                    const float u =
                        (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(sx)) / s * 2.0f -
                        1.0f;
                    const float v =
                        (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(sy)) / s * 2.0f -
                        1.0f;
                    const float d = std::hypot(u, v);
                    // A sample outside the disc adds neither colour nor coverage, which leaves the
                    // corners transparent.
                    if (d > 0.96f) continue;
                    Rgb c = kWater;
                    if (d > 0.62f && d < 0.74f) c = kRing;
                    // Three tiles side by side, each with a darker rim.
                    const float tile = 0.22f;
                    // Tested after the ring so that the tiles cover it: the outer centres lie at
                    // about 0.45, so those tiles reach 0.67, past the ring's inner edge at 0.62.
                    for (int i = -1; i <= 1; ++i) {
                        const float cx = static_cast<float>(i) * tile * 2.05f;
                        const float dx = std::abs(u - cx), dy = std::abs(v);
                        if (dx < tile && dy < tile)
                            c = (dx > tile * 0.82f || dy > tile * 0.82f) ? kEdge : kRaft;
                    }
                    r += c.r, g += c.g, b += c.b, a += 1.0f;
                }
            unsigned char* p =
                &out[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) *
                     4];
            // Colour is averaged over the covered samples alone, so the rim does not darken;
            // coverage goes into alpha. Two samples of four give full colour and an alpha of 127.
            // With none covered, the pixel keeps its zeros.
            if (a > 0.0f) {
                p[0] = static_cast<unsigned char>(std::clamp(r / a, 0.0f, 1.0f) * 255.0f);
                p[1] = static_cast<unsigned char>(std::clamp(g / a, 0.0f, 1.0f) * 255.0f);
                p[2] = static_cast<unsigned char>(std::clamp(b / a, 0.0f, 1.0f) * 255.0f);
            }
            p[3] = static_cast<unsigned char>(a / 4.0f * 255.0f);
        }
    return out;
}

engine::Result<void> GameIcon::WritePng(const std::string& path, int size) {
    if (size <= 0)
        return engine::Result<void>::Failure("an icon of " + std::to_string(size) + " pixels");
    const std::vector<unsigned char> pixels = Pixels(size);
    // The last argument is the bytes per row; Pixels packs its rows without padding.
    if (!stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4))
        return engine::Result<void>::Failure("could not write " + path);
    return engine::Result<void>::Success();
}

}  // namespace frontend
