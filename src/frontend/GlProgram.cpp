/*
 * Compiles and links a vertex and a fragment shader into one program, logging the driver's message
 * on failure, and collects pending GL errors. A GL context must be current for all of it,
 * including Release.
 */
#include "frontend/GlProgram.h"

#include <string>

#include "engine/base/Log.h"

namespace frontend {

namespace {
GLuint Compile(GLenum stage, const char* version, const char* source) {
    const GLuint shader = glCreateShader(stage);
    // The version string comes first because GLSL allows nothing but comments and white space
    // before its version directive.
    const char* parts[] = {version, "precision highp float;\n", source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        engine::Log::Error(std::string{"shader: "} + text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

bool GlProgram::Build(const char* version, const char* vertex, const char* fragment) {
    // Frees an earlier program, so Build can be called again; after a failure id_ is 0.
    Release();
    const GLuint vs = Compile(GL_VERTEX_SHADER, version, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, version, fragment);
    if (!vs || !fs) {
        // One stage may have compiled although the other failed; Compile has already deleted the
        // failed one.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // GL keeps an attached shader until its program is deleted, so these calls just give up our
    // hold on them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(id_, sizeof text, nullptr, text);
        engine::Log::Error(std::string{"shader link: "} + text);
        Release();
        return false;
    }
    return true;
}

void GlProgram::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
}

int CheckGlErrors(const char* where) {
    int count = 0;
    // GL can hold several errors, one returned per call. The limit of 16 ends the loop if the
    // context keeps reporting them.
    for (GLenum e = glGetError(); e != GL_NO_ERROR && count < 16; e = glGetError(), ++count)
        engine::Log::Error("GL error " + std::to_string(e) + " in " + where);
    return count;
}

}  // namespace frontend
