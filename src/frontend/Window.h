#pragma once

#include <string>

#include <SDL.h>

#include "engine/base/Math.h"

namespace frontend {

// The game's window and its OpenGL context: desktop GL 3.3 core, or GLES 3.0 where that is all
// the platform has. The renderer keeps to what both share.
class Window {
  public:
    struct Options {
        int width = 540;  // window points, portrait like a phone
        int height = 960;
        bool fullscreen = false;
        std::string title = "Islands";
    };

    explicit Window(const Options& options);
    // After SDL's video has started: why it has no display to show a window on, or empty.
    // SDL falls back on drivers that draw into memory; those only count when asked for.
    static std::string NoDisplay();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False when no window or context could be made; Error() says why.
    bool Ok() const { return context_ != nullptr; }
    const std::string& Error() const { return error_; }
    bool IsGles() const { return gles_; }
    // "#version ..." line that the shaders start with.
    const char* ShaderVersion() const {
        return gles_ ? "#version 300 es\n" : "#version 330 core\n";
    }

    SDL_Window* Handle() const { return window_; }
    SDL_GLContext Context() const { return context_; }
    // The drawable in pixels (larger than the window on high-DPI screens).
    engine::Vec2 DrawableSize() const;
    // Window points to drawable pixels.
    engine::Vec2 PixelsPerPoint() const;
    void ToggleFullscreen();
    // A new context in place of the current one (after a context loss); false if none came.
    bool RecreateContext();
    bool HasVsync() const { return vsync_; }
    void Swap() { SDL_GL_SwapWindow(window_); }

  private:
    bool MakeContext(bool gles);
    // The game's icon on the window (its title bar, the task bar).
    void SetIcon();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
    bool vsync_ = false;
    std::string error_;
};

}  // namespace frontend
