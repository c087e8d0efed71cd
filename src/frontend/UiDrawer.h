#pragma once

#include <vector>

#include <imgui.h>

#include "engine/base/Handle.h"
#include "engine/ui/Selectable.h"
#include "frontend/LabelPlacement.h"
#include "frontend/RichText.h"
#include "frontend/TextFit.h"
#include "frontend/UiTree.h"

namespace engine {
class Camera;
class Transform;
class World;
}  // namespace engine

namespace frontend {

class UiFonts;

// What the pointer and the navigator are doing, for the looks of the elements.
struct UiHighlight {
    engine::Ref<engine::Selectable> hovered;
    engine::Ref<engine::Selectable> pressed;
    engine::Ref<engine::Selectable> focused;  // keyboard or gamepad focus
    engine::Ref<engine::Selectable> editing;  // the input field taking text
    double seconds = 0.0;                     // for the caret's blink
};

// Draws the UI model in the game's look: rounded panels, large rounded buttons with a drop
// edge, pill switches for toggles, text with its colour runs, the on-screen stick while it is
// held, and the 3D labels over the world.
class UiDrawer {
  public:
    explicit UiDrawer(UiFonts& fonts) : fonts_(fonts) {}

    // Texts are fitted into their boxes once and drawn from the store while nothing changes;
    // off, every text is fitted every frame (for measuring what the store saves).
    void KeepFittedTexts(bool on) { keepFitted_ = on; }
    const FittedTexts& Fitted() const { return fitted_; }

    // Labels stand over their world points as `viewProj` (the drawn camera) sees them; where
    // groups crowd, the labels make way for each other (LabelPlacement).
    void DrawLabels(ImDrawList& list, engine::World& world, const engine::Mat4& viewProj);
    void DrawTree(ImDrawList& list, const UiTree& tree, const UiHighlight& highlight);

  private:
    void DrawImage(ImDrawList& list, const UiTree::Item& item, const UiHighlight& h);
    void DrawText(ImDrawList& list, const UiTree::Item& item, const UiHighlight& h);
    void DrawToggle(ImDrawList& list, const UiTree::Item& item, const UiHighlight& h);
    void DrawSlider(ImDrawList& list, const UiTree::Item& item);
    void DrawInput(ImDrawList& list, const UiTree::Item& item, const UiHighlight& h);
    void DrawJoystick(ImDrawList& list, const UiTree::Item& item);
    void DrawFocus(ImDrawList& list, const UiTree::Item& item);

    UiFonts& fonts_;  // told of the letters its texts lack
    RichText text_;
    FittedTexts fitted_;
    bool keepFitted_ = true;
    // The labels of the frame being drawn, kept from frame to frame for their storage.
    struct Label {
        PixelRect rect;
        size_t block;
    };
    std::vector<RichText> labelTexts_;
    std::vector<Label> labels_;
    std::vector<LabelPlacement::Block> blocks_;
    std::vector<const engine::Transform*> blockParents_;
};

}  // namespace frontend
