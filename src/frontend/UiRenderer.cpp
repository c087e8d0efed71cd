/*
 * Turns ImGui's draw lists into GL calls through one program, one vertex array and two buffers
 * that are refilled for each list. Create sets these up and ends by uploading the font atlas,
 * whose GL name travels through ImGui as a texture id and comes back in the draw commands that use
 * it. Release or Abandon must come before another Create, which would otherwise overwrite the
 * handles.
 */
#include "frontend/UiRenderer.h"

#include <cstddef>

namespace frontend {

namespace {
// The #version line is not here: Create hands it to Build beside the sources. Locations 0, 1 and 2
// must match the attribute indices that Create sets.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";
}  // namespace

bool UiRenderer::Create(const char* shaderVersion) {
    if (!program_.Build(shaderVersion, kVertex, kFragment)) return false;
    projection_ = program_.Uniform("uProjection");
    texture_ = program_.Uniform("uTexture");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    // The vertex array records the index buffer binding, and each glVertexAttribPointer captures
    // the array buffer bound at that moment, so both binds come before the layout.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    const GLsizei stride = sizeof(ImDrawVert);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, GlOffset(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, GlOffset(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Normalized bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          GlOffset(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    UploadFont();
    return true;
}

void UiRenderer::UploadFont() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    // A repeat upload keeps the GL name and only replaces the image, whose size may have changed.
    if (!font_) glGenTextures(1, &font_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_);
    // GL's default minifying filter wants mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // ImGui keeps a texture as a pointer-sized id.
    atlas.SetTexID(reinterpret_cast<ImTextureID>(  // NOLINT(performance-no-int-to-ptr)
        static_cast<intptr_t>(font_)));
}

void UiRenderer::Release() {
    program_.Release();
    if (font_) glDeleteTextures(1, &font_);
    if (vertices_) glDeleteBuffers(1, &vertices_);
    if (indices_) glDeleteBuffers(1, &indices_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    // Zeroed handles make a second Release skip these objects and a later UploadFont generate a
    // new texture.
    font_ = vertices_ = indices_ = vao_ = 0;
    ImGui::GetIO().Fonts->SetTexID(nullptr);
}

// The names belonged to the lost context; deleting them in a new one could hit unrelated objects
// that were given the same numbers.
void UiRenderer::Abandon() {
    program_.Abandon();
    font_ = vertices_ = indices_ = vao_ = 0;
    ImGui::GetIO().Fonts->SetTexID(nullptr);
}

void UiRenderer::Draw(const ImDrawData& data, engine::Vec2 pixels) {
    // A zero size would also divide by zero in the projection.
    if (data.CmdListsCount == 0 || pixels.x <= 0.0f || pixels.y <= 0.0f) return;
    // The UI is laid out in drawable pixels from the top left.
    const float l = data.DisplayPos.x, t = data.DisplayPos.y;
    const float r = l + pixels.x, b = t + pixels.y;
    // Column-major, with the translation in the last four values. For 540 x 960 pixels from (0,
    // 0), x 0..540 maps to -1..1 and y 0..960 to 1..-1, which puts y = 0 at the top.
    const float projection[16] = {
        2.0f / (r - l), 0.0f, 0.0f, 0.0f,  0.0f, 2.0f / (t - b),    0.0f,
        0.0f,           0.0f, 0.0f, -1.0f, 0.0f, (r + l) / (l - r), (t + b) / (b - t),
        0.0f,           1.0f,
    };
    const GLsizei fbHeight = static_cast<GLsizei>(pixels.y);

    glViewport(0, 0, static_cast<GLsizei>(pixels.x), fbHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha takes a source factor of ONE so that an opaque target stays opaque: 0.5 over 1.0 gives
    // 0.5 + 0.5 = 1.0, where SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    program_.Use();
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);

    constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    GLuint bound = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) continue;  // the game adds none
            const float x0 = cmd.ClipRect.x - l, y0 = cmd.ClipRect.y - t;
            const float x1 = cmd.ClipRect.z - l, y1 = cmd.ClipRect.w - t;
            // glScissor rejects a negative size and would keep the previous box.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL counts the scissor box from the bottom: a clip from y 100 to 300 in a height of
            // 960 starts at 660 and is 200 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(fbHeight - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            const GLuint texture = static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID()));
            if (texture != bound) {
                glBindTexture(GL_TEXTURE_2D, texture);
                bound = texture;
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), kIndexType,
                           GlOffset(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    // What the scene renderer expects at the start of the next frame.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace frontend
