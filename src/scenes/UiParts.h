#pragma once

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/TextElement.h"
#include "engine/Toggle.h"

namespace scenes {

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
    static engine::Slider& MakeSlider(engine::SceneObject& parent, const std::string& name,
                                      engine::Vec2 anchor, engine::Vec2 position,
                                      engine::Vec2 size);
    static engine::Color Hex(const char* hex);
};

}  // namespace scenes
