#pragma once

#include <imgui.h>

#include "engine/base/Math.h"
#include "frontend/Gl.h"
#include "frontend/GlProgram.h"

namespace frontend {

// Draws ImGui's lists (the UI, the labels, the ad and debug overlays) with GL state that it
// sets itself and leaves as the scene renderer expects: it never reads GL state back, so a
// frame never waits on the GPU for it (in a browser each such read is a round trip to the GPU
// process). Only the font atlas is a texture.
class UiRenderer {
  public:
    // Builds the program, the buffers and the font texture from ImGui's atlas; false when the
    // shaders do not compile.
    bool Create(const char* shaderVersion);
    // The font atlas's texture anew, after letters were added to it.
    void UploadFont();
    // Deletes the GL objects (while the context lives).
    void Release();
    // The context is gone with everything in it: forget the handles, delete nothing.
    void Abandon();
    // After the frame's scene: every list of `data`, over `pixels` of drawable.
    void Draw(const ImDrawData& data, engine::Vec2 pixels);

  private:
    GlProgram program_;
    GLint projection_ = -1, texture_ = -1;
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0, font_ = 0;
};

}  // namespace frontend
