#pragma once

#include <string>

#include "frontend/Gl.h"

namespace frontend {

// A linked vertex + fragment shader pair. The sources leave out their "#version" line, which
// the window's context decides.
class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram() { Release(); }
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (with the compiler's message in the log) when either stage fails.
    bool Build(const char* version, const char* vertex, const char* fragment);
    void Release();
    // Forgets the handle without deleting it: the context it lived in is gone.
    void Abandon() { id_ = 0; }
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint Id() const { return id_; }

  private:
    GLuint id_ = 0;
};

// Logs every pending GL error with `where`; returns how many there were.
int CheckGlErrors(const char* where);

}  // namespace frontend
