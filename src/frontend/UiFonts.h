#pragma once

#include <imgui.h>

namespace frontend {

// The game's typefaces in ImGui's atlas: a bold face for everything the player reads and a
// plain one for the debug overlay, with Latin, Greek and Cyrillic glyphs. Glyphs are baked
// large and drawn scaled, so one atlas serves every canvas size.
class UiFonts {
  public:
    // Adds the fonts to the current ImGui context's atlas; false when no font file was found
    // (ImGui's own font stands in).
    bool Load();

    ImFont* Text() const { return text_; }
    ImFont* Debug() const { return debug_; }
    static constexpr float kBakedSize = 64.0f;

  private:
    ImFont* text_ = nullptr;
    ImFont* debug_ = nullptr;
};

}  // namespace frontend
