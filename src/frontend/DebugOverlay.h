#pragma once

#include <deque>
#include <string>

#include <imgui.h>

#include "engine/base/Math.h"
#include "engine/look/Gizmos.h"

namespace engine {
class World;
}

namespace frontend {

// F1: the behaviours' gizmos over the scene (grid cells, ring slots, unit slots, contact
// boxes) and the frame's timings.
class DebugOverlay {
  public:
    struct Timings {
        double frame = 0.0;   // seconds of work in the last frame
        double step = 0.0;    // of which the engine's step
        double render = 0.0;  // and the drawing
        int fixedSteps = 0;   // fixed steps the last frame ran
        size_t instances = 0;
    };

    bool visible = false;
    // A line under the timings (where F2 saved a replay), and whether F2 saves one here.
    std::string note;
    bool canSaveReplay = false;
    void Toggle() { visible = !visible; }

    void Draw(ImDrawList& list, ImFont* font, engine::World& world, const engine::Mat4& viewProj,
              engine::Vec2 screen, const Timings& timings);

  private:
    void Line(ImDrawList& list, engine::Vec3 a, engine::Vec3 b, ImU32 color);

    engine::Gizmos gizmos_;
    engine::Mat4 viewProj_{1.0f};
    engine::Vec2 screen_{1.0f};
    std::deque<double> history_;
};

}  // namespace frontend
