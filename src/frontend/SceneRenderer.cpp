/*
 * Draws the world with two shader programs, one for instanced meshes and one for a water grid that
 * follows the camera. Create must succeed before the first Draw, since it makes the programs,
 * buffers and uniform locations. Each frame, Draw sets the billboard rotation, Gather sorts the
 * mesh renderers into one batch per mesh kind and a list of water planes, and AddEffects appends
 * to those batches. Then water, solid instances and glowing ones are drawn in that order, with
 * depth writes on for the solid ones alone.
 */
#include "frontend/SceneRenderer.h"

#include <cstddef>
#include <string>

#include "engine/world/World.h"
#include "frontend/MeshBuilder.h"
#include "frontend/Shaders.h"

namespace frontend {

namespace {
// Towards the sun: high and a little behind the camera's usual side, so decks are bright.
const engine::Vec3 kLightDir = engine::Normalized(engine::Vec3{0.35f, 0.85f, -0.4f});
// The weights in the shader's Wave add up to 1, so this is the highest the surface can rise or
// sink from rest, in units.
constexpr float kWaveAmp = 0.12f;
// With cells of 1.5 units the grid is 180 units on a side.
constexpr int kWaterCells = 120;    // per side
constexpr float kWaterCell = 1.5f;  // units

// The wave functions go in front because GLSL needs a function declared before the body that calls
// it.
std::string WithWaves(const char* body) {
    return std::string{shaders::kWaves} + body;
}

glm::vec4 Vec4Of(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Water is named by its material: the rich, moving surface or a plain one.
bool IsWater(const engine::Material* m) {
    return m && (m->Texture() == "water" || m->Texture() == "water_plain");
}
}  // namespace

// Both programs are built before any buffer is made, so a failed build returns with no mesh or
// water buffers to delete. The mesh fragment stage calls no wave function and is built without
// them.
bool SceneRenderer::Create(const char* version) {
    if (!meshProgram_.Build(version, WithWaves(shaders::kMeshVertex).c_str(),
                            shaders::kMeshFragment))
        return false;
    if (!waterProgram_.Build(version, WithWaves(shaders::kWaterVertex).c_str(),
                             WithWaves(shaders::kWaterFragment).c_str()))
        return false;
    // These lists fill the structs by position, so the names must stay in the order of the fields
    // in MeshUniforms and WaterUniforms.
    meshUniforms_ = {meshProgram_.Uniform("uViewProj"), meshProgram_.Uniform("uLightDir"),
                     meshProgram_.Uniform("uTime"), meshProgram_.Uniform("uWaveAmp")};
    waterUniforms_ = {waterProgram_.Uniform("uViewProj"), waterProgram_.Uniform("uOrigin"),
                      waterProgram_.Uniform("uLightDir"), waterProgram_.Uniform("uEye"),
                      waterProgram_.Uniform("uDeep"),     waterProgram_.Uniform("uShallow"),
                      waterProgram_.Uniform("uRich"),     waterProgram_.Uniform("uWaterY"),
                      waterProgram_.Uniform("uTime"),     waterProgram_.Uniform("uWaveAmp")};

    // The index is the MeshKind's value; Gather and AddEffects pick their batch by the same
    // number.
    for (int k = 0; k < kKinds; ++k) {
        Mesh& mesh = meshes_[k];
        const std::vector<Vertex> vertices = MeshBuilder::Build(static_cast<engine::MeshKind>(k));
        mesh.count = static_cast<GLsizei>(vertices.size());
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              GlOffset(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              GlOffset(offsetof(Vertex, normal)));
        glGenBuffers(1, &mesh.instances);
        // An attribute pointer remembers the buffer bound when it is set. Binding the instance
        // buffer here makes attributes 2 to 7 read from it, while 0 and 1 stay with the vertices.
        glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
        // An Instance is read as six vec4s: four matrix columns at locations 2 to 5, the colour at
        // 6 and params at 7. Changing its fields means changing this loop and the mesh vertex
        // shader too.
        for (GLuint i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(2 + i);
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  GlOffset(i * sizeof(glm::vec4)));
            // A divisor of 1 moves on once per instance instead of once per vertex.
            glVertexAttribDivisor(2 + i, 1);
        }
    }

    // The water grid, centred on the origin; the shader moves it under the camera.
    std::vector<engine::Vec2> grid;
    const float half = kWaterCells * kWaterCell * 0.5f;
    for (int z = 0; z < kWaterCells; ++z)
        for (int x = 0; x < kWaterCells; ++x) {
            const engine::Vec2 a{x * kWaterCell - half, z * kWaterCell - half};
            const engine::Vec2 b = a + engine::Vec2{kWaterCell, 0},
                               c = a + engine::Vec2{kWaterCell},
                               d = a + engine::Vec2{0, kWaterCell};
            // Two triangles per cell, without an index buffer: 120 x 120 x 6 gives 86400 vertices.
            for (const engine::Vec2& p : {a, b, c, a, c, d}) grid.push_back(p);
        }
    waterCount_ = static_cast<GLsizei>(grid.size());
    glGenVertexArrays(1, &waterVao_);
    glBindVertexArray(waterVao_);
    glGenBuffers(1, &waterVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, waterVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(engine::Vec2)),
                 grid.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vec2), nullptr);
    glBindVertexArray(0);
    return true;
}

// Ends with Abandon, which zeroes the handles, so a second call finds no buffers or vertex arrays
// left to delete.
void SceneRenderer::Release() {
    for (Mesh& mesh : meshes_) {
        if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
        if (mesh.vertices) glDeleteBuffers(1, &mesh.vertices);
        if (mesh.instances) glDeleteBuffers(1, &mesh.instances);
    }
    if (waterVao_) glDeleteVertexArrays(1, &waterVao_);
    if (waterVbo_) glDeleteBuffers(1, &waterVbo_);
    meshProgram_.Release();
    waterProgram_.Release();
    Abandon();
}

void SceneRenderer::Abandon() {
    for (Mesh& mesh : meshes_) mesh = Mesh{};
    waterVao_ = waterVbo_ = 0;
    meshProgram_.Abandon();
    waterProgram_.Abandon();
}

void SceneRenderer::Gather(engine::World& world) {
    for (Mesh& mesh : meshes_) {
        mesh.batch.clear();
        mesh.glow.clear();
    }
    water_.clear();
    for (engine::MeshRenderer* r : world.FindAll<engine::MeshRenderer>()) {
        if (!r->enabled) continue;
        const engine::Transform& t = r->GetTransform();
        // Only planes can be water, and they leave the loop here so as not to be drawn again as
        // meshes. A plane of another material goes on into its batch.
        if (r->mesh == engine::MeshKind::Plane && IsWater(r->material)) {
            water_.push_back(
                {t.Position().y, r->material->GetColor(), r->material->Texture() == "water"});
            continue;
        }
        Instance instance;
        instance.model = t.LocalToWorld();
        // The rotation is left out of the matrix and the camera's put in its place, keeping only
        // position and scale. billboard_ must therefore be set before Gather runs.
        if (r->mesh == engine::MeshKind::Bar) {
            // Health bars face the camera whichever way their soldier turns.
            instance.model = glm::translate(engine::Mat4{1.0f}, t.Position()) * billboard_ *
                             glm::scale(engine::Mat4{1.0f}, t.LossyScale());
        }
        instance.color = Vec4Of(r->material ? r->material->GetColor() : engine::Color{});
        // The default of 2 means no fill: the shader darkens only where the value is below 1.5, so
        // meshes without the property keep their full colour.
        const float fill = r->GetFloat("_Fill", 2.0f);
        const bool floats = r->mesh != engine::MeshKind::Plane &&
                            r->mesh != engine::MeshKind::Marker &&
                            r->mesh != engine::MeshKind::Border;
        const bool sheet = r->mesh == engine::MeshKind::Sail;
        instance.params = {std::clamp(fill, 0.0f, 2.0f), floats ? 1.0f : 0.0f, 0,
                           sheet ? 1.0f : 0.0f};
        meshes_[static_cast<size_t>(r->mesh)].batch.push_back(instance);
    }
}

// Must follow Gather, which empties the batches. A fill of 2 keeps the bar shading off for
// effects.
void SceneRenderer::AddEffects(double now) {
    for (const EffectInstance& e : effects_.Build(now)) {
        // A fallen soldier bobs with the water as it did standing; flashes hang in the air.
        const Instance instance{e.model, Vec4Of(e.color),
                                glm::vec4{2.0f, e.glow ? 0.0f : 1.0f, e.glow ? 1.0f : 0.0f, 0.0f}};
        Mesh& mesh = meshes_[static_cast<size_t>(e.mesh)];
        (e.glow ? mesh.glow : mesh.batch).push_back(instance);
    }
}

void SceneRenderer::Draw(engine::World& world, const View& view, float seconds) {
    billboard_ = engine::Mat4{glm::mat3{view.cameraRotation}};
    Gather(world);
    AddEffects(world.Seconds());
    // One rich water plane is enough to set everything that floats bobbing, wherever it stands.
    bool anyRich = false;
    for (const Water& w : water_) anyRich = anyRich || w.rich;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both faces are drawn; the mesh shader turns the normal round for the back of sheets.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
    // Clearing depth works only while depth writes are on, which is why each pass that turns them
    // off turns them on again.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The water is the ground: it writes no depth, so what lies on it or dips into it is
    // drawn whole, and its waves never cut through a plane laid over it.
    glDepthMask(GL_FALSE);
    for (const Water& w : water_) DrawWater(w, view, seconds, anyRich);
    glDepthMask(GL_TRUE);

    meshProgram_.Use();
    glUniformMatrix4fv(meshUniforms_.viewProj, 1, GL_FALSE, &view.viewProj[0][0]);
    glUniform3fv(meshUniforms_.lightDir, 1, &kLightDir[0]);
    glUniform1f(meshUniforms_.time, seconds);
    // Things bob only on the moving water.
    glUniform1f(meshUniforms_.waveAmp, anyRich ? kWaveAmp : 0.0f);
    instanceCount_ = 0;
    // Uploading replaces the buffer's whole content, so a kind's solid and glowing batches can
    // share one instance buffer. Instances are counted here, so the water is not part of the
    // count.
    const auto drawBatch = [this](Mesh& mesh, const std::vector<Instance>& batch) {
        if (batch.empty()) return;
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Instance)),
                     batch.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.count, static_cast<GLsizei>(batch.size()));
        instanceCount_ += batch.size();
    };
    for (Mesh& mesh : meshes_) drawBatch(mesh, mesh.batch);
    // Glowing instances are still hidden by solid ones in front, but do not hide one another.
    glDepthMask(GL_FALSE);
    for (Mesh& mesh : meshes_) drawBatch(mesh, mesh.glow);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws the shared grid once for one water plane. Snapping to cells puts an eye at x = 10 on 10.5,
// which is 7 cells of 1.5.
void SceneRenderer::DrawWater(const Water& water, const View& view, float seconds, bool anyRich) {
    waterProgram_.Use();
    // The grid follows the eye in whole cells so that the waves do not slide with it.
    const engine::Vec3 origin{std::round(view.eye.x / kWaterCell) * kWaterCell, water.height,
                              std::round(view.eye.z / kWaterCell) * kWaterCell};
    const engine::Color deep = water.color;
    // The crest colour is derived from the material's: red 0.2, green 0.4 and blue 0.6 become
    // 0.42, 0.66 and 0.82, each capped at 1.
    const engine::Color shallow{std::min(deep.r * 1.6f + 0.1f, 1.0f),
                                std::min(deep.g * 1.4f + 0.1f, 1.0f),
                                std::min(deep.b * 1.2f + 0.1f, 1.0f), 1.0f};
    glUniformMatrix4fv(waterUniforms_.viewProj, 1, GL_FALSE, &view.viewProj[0][0]);
    glUniform3fv(waterUniforms_.origin, 1, &origin[0]);
    glUniform3fv(waterUniforms_.lightDir, 1, &kLightDir[0]);
    glUniform3fv(waterUniforms_.eye, 1, &view.eye[0]);
    glUniform3f(waterUniforms_.deep, deep.r, deep.g, deep.b);
    glUniform3f(waterUniforms_.shallow, shallow.r, shallow.g, shallow.b);
    glUniform1f(waterUniforms_.rich, water.rich ? 1.0f : 0.0f);
    glUniform1f(waterUniforms_.waterY, water.height);
    glUniform1f(waterUniforms_.time, seconds);
    // Plain water gets no amplitude, so its grid stays flat at the plane's height.
    glUniform1f(waterUniforms_.waveAmp, water.rich && anyRich ? kWaveAmp : 0.0f);
    glBindVertexArray(waterVao_);
    glDrawArrays(GL_TRIANGLES, 0, waterCount_);
}

}  // namespace frontend
