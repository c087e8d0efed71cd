#pragma once

#include <string>
#include <vector>

#include "engine/objects/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/Toggle.h"

namespace scenes {

// The anchors the screens are laid out from: the middle of the parent's top, centre, bottom.
inline constexpr engine::Vec2 kTop{0.5f, 1.0f};
inline constexpr engine::Vec2 kMiddle{0.5f, 0.5f};
inline constexpr engine::Vec2 kBottom{0.5f, 0.0f};

// The pieces the game's screens are laid out with. Positions are canvas units from the
// parent's `anchor` point ((0, 0) bottom left, (1, 1) top right).
struct UiParts {
    static engine::SceneObject& Group(engine::SceneObject& parent, const std::string& name,
                                      engine::Vec2 anchor, engine::Vec2 position,
                                      engine::Vec2 size);
    // A group that covers its parent.
    static engine::SceneObject& Cover(engine::SceneObject& parent, const std::string& name);
    static engine::Image& Panel(engine::SceneObject& parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                const char* hex);
    static engine::TextElement& Label(engine::SceneObject& parent, const std::string& name,
                                      engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                      const std::string& text, float fontSize = 48.0f);
    // A button with its face and its label (a child named "Text").
    static engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name,
                                      engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                      const std::string& text, const char* hex = "#2E86C1");
    // A toggle that starts ticked, with its label.
    static engine::Toggle& MakeToggle(engine::SceneObject& parent, const std::string& name,
                                      engine::Vec2 anchor, engine::Vec2 position,
                                      const std::string& text);
    // The level row of the start and the result screen: the current and the next level's
    // number either side of a progress bar with a dot per stage, `y` below the parent's top.
    struct LevelRow {
        engine::TextElement* current = nullptr;
        engine::TextElement* next = nullptr;
        engine::Slider* progress = nullptr;
        std::vector<engine::Ref<engine::SceneObject>> stages;  // hidden until shown
    };
    static LevelRow MakeLevelRow(engine::SceneObject& parent, float y);
    static engine::Slider& MakeSlider(engine::SceneObject& parent, const std::string& name,
                                      engine::Vec2 anchor, engine::Vec2 position,
                                      engine::Vec2 size);
    static engine::Color Hex(const char* hex);
};

}  // namespace scenes
