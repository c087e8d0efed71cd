#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Result.h"

namespace frontend {

// Writes what the default framebuffer shows now as a PNG (call before the swap).
struct Screenshot {
    static engine::Result<void> Save(const std::string& path, engine::Vec2 pixels);
};

}  // namespace frontend
