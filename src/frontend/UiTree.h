#pragma once

#include <vector>

#include "engine/base/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiElement.h"
#include "frontend/UiLayout.h"

namespace engine {
class Canvas;
class World;
}  // namespace engine

namespace frontend {

// The UI of one frame as the player sees it: every element of every active canvas, in drawing
// order (canvases by sort order, then the hierarchy depth first), with its rectangle in pixels.
// The drawing and the pointer both read it, so a click lands on what was drawn there.
class UiTree {
  public:
    struct Item {
        engine::UiElement* element;
        engine::Ref<engine::UiElement> ref;
        // The selectable the element belongs to: itself, or one on its object or above it.
        engine::Ref<engine::Selectable> owner;
        PixelRect rect;
        float scale;  // pixels per canvas unit
    };

    void Build(engine::World& world);
    const std::vector<Item>& Items() const { return items_; }

    // The selectable that a press at `pixel` reaches: the topmost element there that takes
    // pointer input. Nothing when a panel's opaque image lies over it, or nothing is there.
    engine::Ref<engine::Selectable> HitTest(engine::Vec2 pixel) const;
    // Whether the pointer and the keys may reach this item: with a modal panel up, only what
    // lies inside the topmost one. The pointer's hit test and the keys' navigation both ask.
    bool Reachable(size_t index) const {
        return !modal_ || (index >= modalBegin_ && index < modalEnd_);
    }
    bool ModalUp() const { return modal_; }
    // The first element whose object has this name (for scripted clicks).
    const Item* Find(const std::string& objectName) const;

  private:
    void Walk(engine::SceneObject& object, engine::Canvas& canvas, float scale, engine::Vec2 screen,
              engine::Selectable* owner);
    std::vector<Item> items_;
    bool modal_ = false;
    size_t modalBegin_ = 0, modalEnd_ = 0;  // the topmost modal panel's items
};

}  // namespace frontend
