#pragma once

#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/ui/Selectable.h"
#include "frontend/UiTree.h"

namespace frontend {

// Keyboard and gamepad focus over the buttons, toggles, sliders and fields on screen: Tab
// walks them in reading order, arrows and the d-pad go to the nearest one in that direction.
class MenuNavigator {
  public:
    // The focus is dropped when its element went away or stopped taking input.
    void Refresh(const UiTree& tree);
    // +1 next, -1 previous, in reading order (top to bottom, left to right).
    void Step(const UiTree& tree, int delta);
    // Screen direction (x right, y down).
    void Move(const UiTree& tree, engine::Vec2 direction);
    void Clear() { focused_.Reset(); }

    engine::Ref<engine::Selectable> Focused() const { return focused_; }

  private:
    engine::Ref<engine::Selectable> focused_;
};

}  // namespace frontend
