/*
 * Reads the framebuffer back, turns it upright, makes it opaque and writes it as a PNG, reporting
 * an empty size or a failed write as a Failure. It needs the current GL context.
 */
#include "frontend/Screenshot.h"

#include <algorithm>
#include <vector>

#include <stb_image_write.h>
#include "frontend/Gl.h"

#include "engine/base/Log.h"

namespace frontend {

engine::Result<void> Screenshot::Save(const std::string& path, engine::Vec2 pixels) {
    const int w = static_cast<int>(pixels.x), h = static_cast<int>(pixels.y);
    if (w <= 0 || h <= 0)
        return engine::Result<void>::Failure("screenshot: the window has no pixels to save");
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows start at the bottom.
    std::vector<unsigned char> flipped(rgba.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // With three rows, output row 0 comes from row 2, row 1 from itself and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba.data() + static_cast<size_t>(h - 1 - y) * row, row,
                    flipped.data() + static_cast<size_t>(y) * row);
    // Blending can leave alpha below 1 in the framebuffer, which would make parts of the picture
    // see-through.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), static_cast<int>(row)))
        return engine::Result<void>::Failure("screenshot: could not write " + path);
    engine::Log::Write("screenshot: " + path);
    return engine::Result<void>::Success();
}

}  // namespace frontend
