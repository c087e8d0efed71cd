#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/look/MeshRenderer.h"

namespace frontend {

struct Vertex {
    engine::Vec3 position;
    engine::Vec3 normal;
};

// The geometry of each mesh kind, in the object's own frame. Sizes fit the templates: a tile is
// 2 units across with its deck at 0.3, a figure's feet reach 1.0 below its centre so that a
// soldier stands on the deck, a plane is 10 units across like an editor plane.
class MeshBuilder {
  public:
    static std::vector<Vertex> Build(engine::MeshKind kind);

    void Box(engine::Vec3 min, engine::Vec3 max);
    // A prism of `sides` around the y axis; `sides` large enough reads as a cylinder.
    void Prism(float radiusBottom, float radiusTop, float y0, float y1, int sides);
    void Sphere(engine::Vec3 centre, float radius, int rings, int segments);
    // A flat ring facing up.
    void Annulus(float inner, float outer, float y, int sides);
    void Quad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d);
    void Triangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c);

    std::vector<Vertex> vertices;
};

}  // namespace frontend
