#pragma once

#include <array>
#include <vector>

#include "frontend/Gl.h"

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/look/MeshRenderer.h"
#include "frontend/BattleEffects.h"
#include "frontend/GlProgram.h"

namespace engine {
class World;
}

namespace frontend {

// Where and how the scene is seen this frame.
struct View {
    engine::Mat4 viewProj{1.0f};
    engine::Vec3 eye{0.0f};
    engine::Quat cameraRotation{1, 0, 0, 0};
    engine::Color background{};
    engine::Vec2 pixels{1.0f};
};

// Draws every active mesh renderer of the world, one instanced draw per mesh kind, under one
// directional light. Planes whose material names the "water" texture are the rich, animated
// water; other planes are flat water in their material's colour. Both reach the horizon. Over
// it all go the battle's shots and flashes, and its fallen soldiers.
class SceneRenderer {
  public:
    // Builds the GL objects; false when the shaders do not compile.
    bool Create(const char* shaderVersion);
    // Deletes the GL objects (while the context lives).
    void Release();
    // The context is gone with everything in it: forget the handles, delete nothing.
    void Abandon();

    void Draw(engine::World& world, const View& view, float seconds);

    // How many instances the last frame drew, for the debug overlay.
    size_t InstanceCount() const { return instanceCount_; }

    static constexpr int kKinds = engine::kMeshKinds;

  private:
    struct Instance {
        engine::Mat4 model;
        glm::vec4 color;
        glm::vec4 params;
    };
    struct Mesh {
        GLuint vao = 0, vertices = 0, instances = 0;
        GLsizei count = 0;
        std::vector<Instance> batch;
        std::vector<Instance> glow;  // unlit, drawn after the rest without writing depth
    };
    struct Water {
        float height = 0.0f;
        engine::Color color{};
        bool rich = false;
    };

    // Fills the batches and the water list anew; both keep their storage between frames.
    void Gather(engine::World& world);
    void AddEffects(double now);
    void DrawWater(const Water& water, const View& view, float seconds, bool anyRich);

    GlProgram meshProgram_, waterProgram_;
    // Uniform locations, looked up once each time the programs are built.
    struct MeshUniforms {
        GLint viewProj, lightDir, time, waveAmp;
    } meshUniforms_{};
    struct WaterUniforms {
        GLint viewProj, origin, lightDir, eye, deep, shallow, rich, waterY, time, waveAmp;
    } waterUniforms_{};
    std::array<Mesh, kKinds> meshes_{};
    std::vector<Water> water_;
    GLuint waterVao_ = 0, waterVbo_ = 0;
    GLsizei waterCount_ = 0;
    size_t instanceCount_ = 0;
    engine::Mat4 billboard_{1.0f};
    BattleEffects effects_;
};

}  // namespace frontend
