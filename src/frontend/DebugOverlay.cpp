/*
 * Draws the world's gizmos as projected 2D lines and a text box of timings into an ImGui draw
 * list. Draw stores the camera matrix and screen size, gathers the gizmos anew and breaks each
 * shape into segments, which Line clips and projects with those stored values. The text goes last,
 * so it lies over the gizmos.
 */
#include "frontend/DebugOverlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/world/World.h"

namespace frontend {

namespace {
ImU32 ColorOf(const engine::Gizmos::Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4{c.r, c.g, c.b, c.a});
}
}  // namespace

void DebugOverlay::Line(ImDrawList& list, engine::Vec3 a, engine::Vec3 b, ImU32 color) {
    glm::vec4 pa = viewProj_ * glm::vec4{a, 1.0f}, pb = viewProj_ * glm::vec4{b, 1.0f};
    // Clip against the near plane so that a line behind the eye does not flip across.
    const float near = 1e-3f;
    // Clip-space w grows with the distance in front of the eye; a segment wholly behind it has
    // nothing to show.
    if (pa.w < near && pb.w < near) return;
    // Moves the hidden end along the segment to where w equals near. With pa.w = -1 and pb.w = 3
    // the factor is about 0.75, and 3 - 4 * 0.75 lands at the plane. This also keeps the division
    // by w in toScreen away from zero.
    if (pa.w < near) pa = pb + (pa - pb) * ((pb.w - near) / (pb.w - pa.w));
    if (pb.w < near) pb = pa + (pb - pa) * ((pa.w - near) / (pa.w - pb.w));
    auto toScreen = [&](const glm::vec4& p) {
        // Maps -1..1 to pixels; y is flipped because the screen counts down from the top, so y = 1
        // becomes row 0.
        return ImVec2{(p.x / p.w * 0.5f + 0.5f) * screen_.x, (0.5f - p.y / p.w * 0.5f) * screen_.y};
    };
    list.AddLine(toScreen(pa), toScreen(pb), color, 1.5f);
}

void DebugOverlay::Draw(ImDrawList& list, ImFont* font, engine::World& world,
                        const engine::Mat4& viewProj, engine::Vec2 screen, const Timings& t) {
    // Recorded even while hidden, so the averages are ready when the overlay opens, and the
    // division by the history's size below is never by zero.
    history_.push_back(t.frame);
    if (history_.size() > 120) history_.pop_front();
    if (!visible) return;
    viewProj_ = viewProj;
    screen_ = screen;
    gizmos_.Clear();
    world.DrawGizmos(gizmos_);
    const float pi = std::numbers::pi_v<float>;
    for (const engine::Gizmos::Item& g : gizmos_.Items()) {
        const ImU32 color = ColorOf(g.color);
        switch (g.shape) {
            case engine::Gizmos::Shape::Line:
                Line(list, g.a, g.b, color);
                break;
            case engine::Gizmos::Shape::WireCube: {
                // For a cube, a is the centre and b the full size.
                const engine::Vec3 h = g.b * 0.5f;
                for (int axis = 0; axis < 3; ++axis)
                    for (int i = 0; i < 4; ++i) {
                        // The two bits of i pick the signs on the other two axes, giving four
                        // parallel edges per axis and twelve in all. For axis 1 and i = 1, the
                        // edge runs along y at z = +1, x = -1.
                        engine::Vec3 s{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, 1.0f};
                        engine::Vec3 from{0.0f}, to{0.0f};
                        from[axis] = -1.0f, to[axis] = 1.0f;
                        from[(axis + 1) % 3] = to[(axis + 1) % 3] = s.x;
                        from[(axis + 2) % 3] = to[(axis + 2) % 3] = s.y;
                        Line(list, g.a + from * h, g.a + to * h, color);
                    }
                break;
            }
            case engine::Gizmos::Shape::Sphere:
            case engine::Gizmos::Shape::WireSphere: {
                const float r = g.b.x;
                constexpr int kSegments = 16;
                // Filled spheres are outlined too: one circle in the xz plane and one in the xy
                // plane, 16 segments each.
                for (int i = 0; i < kSegments; ++i) {
                    const float a0 = 2 * pi * i / kSegments, a1 = 2 * pi * (i + 1) / kSegments;
                    const engine::Vec2 c0{std::cos(a0) * r, std::sin(a0) * r},
                        c1{std::cos(a1) * r, std::sin(a1) * r};
                    Line(list, g.a + engine::Vec3{c0.x, 0, c0.y}, g.a + engine::Vec3{c1.x, 0, c1.y},
                         color);
                    Line(list, g.a + engine::Vec3{c0.x, c0.y, 0}, g.a + engine::Vec3{c1.x, c1.y, 0},
                         color);
                }
                break;
            }
        }
    }

    double worst = 0.0, sum = 0.0;
    for (double f : history_) worst = std::max(worst, f), sum += f;
    char timings[256];
    std::snprintf(timings, sizeof timings,
                  "frame %.2f ms (avg %.2f, worst %.2f of last %zu)\nstep %.2f ms, render %.2f ms\n"
                  "fixed step %.0f ms x %d this frame, time scale %.2f\n%zu meshes, %zu gizmos",
                  t.frame * 1e3, sum / static_cast<double>(history_.size()) * 1e3, worst * 1e3,
                  history_.size(), t.step * 1e3, t.render * 1e3, world.FixedDeltaTime() * 1e3,
                  t.fixedSteps, world.TimeScale(), t.instances, gizmos_.Items().size());
    std::string lines = timings;
    if (canSaveReplay) lines += "\nF2: save a replay of this session";
    if (!note.empty()) lines += "\n" + note;
    const char* text = lines.c_str();
    // Wrapped to the window, so that a saved replay's long path shows whole.
    const float wrap = std::max(screen.x - 24.0f, 100.0f);
    // Measured with the same font size and wrap width as the drawing below, so the box fits the
    // wrapped text.
    const ImVec2 size = font->CalcTextSizeA(18.0f, 1e9f, wrap, text);
    list.AddRectFilled(ImVec2{4, 4}, ImVec2{size.x + 16, size.y + 14}, IM_COL32(0, 0, 0, 170), 6);
    list.AddText(font, 18.0f, ImVec2{10, 9}, IM_COL32(160, 255, 160, 255), text, nullptr, wrap);
}

}  // namespace frontend
