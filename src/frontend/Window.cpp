/*
 * Opens an SDL window together with a GL context, trying one profile and then the other, and can
 * later replace the context while keeping the window. MakeContext serves both paths, so the
 * profile flag, the vsync state and the error text are set in one place. Error() is meaningful
 * only while Ok() is false, since a failed first try leaves its message behind after the second
 * succeeds.
 */
#include "frontend/Window.h"

#include <string>

#include "engine/base/Log.h"
#include "frontend/GameIcon.h"

namespace frontend {

std::string Window::NoDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // With no driver started the name is empty, and the result is empty too.
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") return {};
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && name == asked) return {};
    return "no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY reaches one)";
}

Window::Window(const Options& options) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Desktop core first; a phone-like platform gets GLES 3.0.
    for (const bool gles : {false, true}) {
        // The attributes must be set before SDL_CreateWindow, which picks the pixel format from
        // them; that is also why a failed try destroys its window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (!window_) {
            error_ = SDL_GetError();
            continue;
        }
        if (MakeContext(gles)) {
            SetIcon();
            break;
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

bool Window::MakeContext(bool gles) {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = SDL_GetError();
        return false;
    }
    gles_ = gles;
    // Adaptive vsync where offered, plain vsync otherwise; without either the loop paces itself.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    engine::Log::Write(std::string{"window: "} + (gles ? "GLES 3.0" : "OpenGL 3.3 core") +
                       " context" + (vsync_ ? ", vsync" : ", no vsync"));
    return true;
}

Window::~Window() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

engine::Vec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 Window::PixelsPerPoint() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const engine::Vec2 drawable = DrawableSize();
    // A window without size gets a factor of 1 instead of a division by zero. Otherwise 540 points
    // over 1080 pixels give 2.
    if (w <= 0 || h <= 0) return engine::Vec2{1.0f};
    return {drawable.x / static_cast<float>(w), drawable.y / static_cast<float>(h)};
}

// Objects of the old context are lost, so their owners must build them again. On failure context_
// stays null and Ok() turns false.
bool Window::RecreateContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    return MakeContext(gles_);
}

void Window::ToggleFullscreen() {
    // SDL's desktop flag includes the plain fullscreen bit, so either mode counts as full.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::SetIcon() {
    constexpr int kSize = 64;
    std::vector<unsigned char> pixels = GameIcon::Pixels(kSize);
    // The surface borrows the vector's memory, 256 bytes a row, so it must be freed before pixels
    // goes out of scope.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32,
                                                           kSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

}  // namespace frontend
