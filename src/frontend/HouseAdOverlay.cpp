/*
 * Paints an ad from the local ad service over the whole screen and turns presses into closing it
 * or opening it. Layout, Draw, Press and Close first ask Showing for the service and do nothing
 * when it returns null. Layout works out the two press rectangles from the screen size; Draw runs
 * it and paints from them, and Press tests the same ones. A Layout for the current size must
 * therefore come before Press.
 */
#include "frontend/HouseAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/RichText.h"
#include "platform/AdService.h"
#include "platform/LocalAdService.h"

namespace frontend {

namespace {
ImVec2 V(engine::Vec2 v) {
    return {v.x, v.y};
}
void Centred(ImDrawList& list, ImFont* font, float size, engine::Vec2 at, ImU32 color,
             const std::string& text) {
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str());
    list.AddText(font, size, ImVec2{at.x - extent.x * 0.5f, at.y - extent.y * 0.5f}, color,
                 text.c_str());
}
}  // namespace

platform::LocalAdService* HouseAdOverlay::Showing() {
    // The pointer form of the cast gives null for another kind of service, where the reference
    // form would throw.
    auto* local = dynamic_cast<platform::LocalAdService*>(&platform::AdService::Get());
    return local && local->View().showing ? local : nullptr;
}

void HouseAdOverlay::Layout(engine::Vec2 screen) {
    if (!Showing()) return;
    // The tighter side sets the scale, so fixed lengths fit both ways: 540 by 1920 gives 0.5, and
    // 1080 by 2400 gives 1.
    const float u = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
    click_ = {{screen.x * 0.5f - 300 * u, screen.y * 0.78f},
              {screen.x * 0.5f + 300 * u, screen.y * 0.78f + 150 * u}};
    const engine::Vec2 corner{screen.x - 110 * u, 110 * u};
    const float r = 56 * u;
    // A square around the drawn circle, so its corners take presses too. At 1080 by 1920 it runs
    // from 914 to 1026 across and from 54 to 166 down.
    close_ = {corner - engine::Vec2{r}, corner + engine::Vec2{r}};
}

void HouseAdOverlay::Draw(ImDrawList& list, ImFont* font, engine::Vec2 screen) {
    platform::LocalAdService* service = Showing();
    if (!service) return;
    Layout(screen);
    const platform::HouseAdView view = service->View();
    const float u = std::min(screen.x / 1080.0f, screen.y / 1920.0f);  // reference units

    // The corner colours go clockwise from the top left, so the first two are the top edge and the
    // last two the darker bottom.
    list.AddRectFilledMultiColor(ImVec2{0, 0}, V(screen), IM_COL32(18, 60, 110, 255),
                                 IM_COL32(18, 60, 110, 255), IM_COL32(8, 24, 48, 255),
                                 IM_COL32(8, 24, 48, 255));
    // A raft of four tiles as the picture.
    const engine::Vec2 c{screen.x * 0.5f, screen.y * 0.36f};
    const float tile = 150.0f * u;
    const ImU32 colors[] = {IM_COL32(230, 159, 0, 255), IM_COL32(86, 180, 233, 255),
                            IM_COL32(0, 158, 115, 255), IM_COL32(204, 121, 167, 255)};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            // Gives the tile's top left corner. With u at 1 the step is 158, so the columns span
            // -158 to -8 and 0 to 150 around c, 8 apart.
            const engine::Vec2 at =
                c + engine::Vec2{static_cast<float>(col) - 1.0f, static_cast<float>(row) - 1.0f} *
                        (tile + 8 * u);
            list.AddRectFilled(V(at), V(at + engine::Vec2{tile}), colors[row * 2 + col], 18 * u);
        }
    RichText text;
    text.Layout({{view.ad.title, engine::Color{1, 1, 1, 1}}}, font, 96 * u, screen.x * 0.85f,
                engine::TextElement::Alignment::Center);
    text.Draw(list, {{0, screen.y * 0.55f}, {screen.x, screen.y * 0.62f}}, 1.0f, true);
    text.Layout({{view.ad.line, engine::Color{0.85f, 0.92f, 1, 1}}}, font, 52 * u, screen.x * 0.8f,
                engine::TextElement::Alignment::Center);
    text.Draw(list, {{0, screen.y * 0.63f}, {screen.x, screen.y * 0.72f}}, 1.0f, false);

    // Painted before the button, which then covers all but the lowest 12 units; that strip shows
    // as a darker edge and takes no presses, being outside click_.
    list.AddRectFilled(V(click_.min + engine::Vec2{0, 12 * u}),
                       V(click_.max + engine::Vec2{0, 12 * u}), IM_COL32(30, 110, 40, 255), 60 * u);
    list.AddRectFilled(V(click_.min), V(click_.max), IM_COL32(60, 176, 67, 255), 60 * u);
    Centred(list, font, 64 * u, click_.Center(), IM_COL32_WHITE,
            Label("AD_OPEN", "OPEN ›").c_str());

    // Top right: the countdown ring until the reward, then the close cross.
    const engine::Vec2 corner = close_.Center();
    const float r = (close_.max.x - close_.min.x) * 0.5f;
    list.AddCircleFilled(V(corner), r, IM_COL32(0, 0, 0, 140), 40);
    // Only the look depends on the reward: Press closes the ad through the same rectangle in both
    // states.
    if (view.rewardEarned) {
        const float d = r * 0.4f;
        list.AddLine(V(corner - engine::Vec2{d}), V(corner + engine::Vec2{d}), IM_COL32_WHITE,
                     8 * u);
        list.AddLine(V(corner + engine::Vec2{-d, d}), V(corner + engine::Vec2{d, -d}),
                     IM_COL32_WHITE, 8 * u);
    } else {
        const double length = std::max(view.secondsLeft, 0.0);
        // Rounded up, so 0.3 seconds left still reads 1, and 0 appears only once the time has run
        // out.
        Centred(list, font, 56 * u, corner, IM_COL32_WHITE,
                std::to_string(static_cast<int>(std::ceil(length))));
        Centred(list, font, 30 * u, corner + engine::Vec2{0, r + 26 * u},
                IM_COL32(255, 255, 255, 170), Label("AD_SKIP", "skip").c_str());
    }
    list.AddText(font, 30 * u, ImVec2{30 * u, 40 * u}, IM_COL32(255, 255, 255, 150),
                 Label("AD_LABEL", "AD").c_str());
}

std::string HouseAdOverlay::Label(const std::string& key, const char* fallback) const {
    // Calling an empty std::function throws, hence the test before the lookup.
    std::string text = texts_ ? texts_(key) : std::string{};
    return text.empty() ? fallback : text;
}

bool HouseAdOverlay::Press(engine::Vec2 pixel) {
    platform::LocalAdService* service = Showing();
    if (!service) return false;
    // Tested first, so the close button wins should the two rectangles ever overlap.
    if (close_.Contains(pixel))
        service->CloseAd();
    else if (click_.Contains(pixel))
        service->ClickAd();
    return true;
}

bool HouseAdOverlay::Close() {
    platform::LocalAdService* service = Showing();
    if (!service) return false;
    // The same call as the close button makes, but it needs no position and so no Layout
    // beforehand.
    service->CloseAd();
    return true;
}

}  // namespace frontend
