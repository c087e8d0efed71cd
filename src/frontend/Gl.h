#pragma once

// The GL functions the front end uses: desktop GL through epoxy, or the browser's WebGL 2
// (GLES 3.0) in the web build. The renderer keeps to what both share.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstddef>
#include <cstdint>

namespace frontend {

// GL takes offsets into the bound buffer as pointers.
inline const void* GlOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// Whether the context can say that the driver reset it (the browser tells through its canvas
// events instead).
inline bool GlCanReportReset() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_has_gl_extension("GL_KHR_robustness");
#endif
}

// Asked only now and then: every query waits for the GPU to catch up.
inline bool GlWasReset() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return glGetGraphicsResetStatus() != GL_NO_ERROR;
#endif
}

}  // namespace frontend
