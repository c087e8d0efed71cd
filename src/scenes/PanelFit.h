#pragma once

#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/objects/Behaviour.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/UiRect.h"

namespace scenes {

// Keeps a panel inside a window too short or too narrow for it as authored: the panel and
// everything on it shrink together, about the panel's anchor, until it fits with a margin; in a
// window big enough it keeps its authored size. It sits on an object that stays active (the
// canvas), so a panel opened after a resize is already fitted when it is first drawn.
class PanelFit : public engine::Behaviour {
  public:
    static constexpr float kMargin = 24.0f;  // canvas units kept free on each side

    // The panel's and its descendants' authored places and text sizes are taken at the first
    // frame, once the scene has built everything on it.
    void Fit(engine::SceneObject& panel) { panel_ = &panel; }
    float Factor() const { return factor_; }

    void OnFirstFrame() override { Apply(); }
    void OnFrame() override { Apply(); }

  private:
    struct Place {
        engine::Ref<engine::UiRect> rect;
        engine::Vec2 offsetMin, offsetMax;
    };
    struct Size {
        engine::Ref<engine::TextElement> text;
        float fontSize;
    };
    void Take(engine::SceneObject& object);
    void Apply();

    engine::Ref<engine::SceneObject> panel_;
    bool taken_ = false;
    engine::Vec2 authored_{0.0f};
    std::vector<Place> places_;
    std::vector<Size> sizes_;
    engine::Vec2 applied_{-1.0f};
    float factor_ = 1.0f;
};

}  // namespace scenes
