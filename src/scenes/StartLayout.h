#pragma once

#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/objects/Behaviour.h"
#include "engine/ui/UiRect.h"

namespace scenes {

// The start screen laid out for the window's shape: on a tall screen one column, as authored;
// on a wide one the level, the name and the play buttons in a column on the left and the skins
// on the right, with the player's raft between them.
class StartLayout : public engine::Behaviour {
  public:
    // Takes an element's authored place; `right` puts it in the skins' column when wide.
    void Add(engine::SceneObject& object, bool right);
    bool Wide() const { return wide_; }

    void OnFirstFrame() override { Apply(); }
    void OnFrame() override { Apply(); }

  private:
    struct Entry {
        engine::Ref<engine::UiRect> rect;
        engine::Vec2 offsetMin, offsetMax;
        bool right;
    };
    void Apply();
    std::vector<Entry> entries_;
    bool wide_ = false;
    engine::Vec2 applied_{-1.0f};
};

}  // namespace scenes
