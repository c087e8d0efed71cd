#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace engine {

// Debug drawing collected from OnDrawGizmos; the front end draws it over the scene.
class Gizmos {
  public:
    struct Color {
        float r = 1, g = 1, b = 1, a = 1;
    };
    enum class Shape { Line, WireCube, Sphere, WireSphere };
    struct Item {
        Shape shape;
        Vec3 a;
        Vec3 b;  // line end, or cube size; sphere radius in b.x
        Color color;
    };

    Color color{};
    void DrawLine(const Vec3& from, const Vec3& to) {
        items_.push_back({Shape::Line, from, to, color});
    }
    void DrawWireCube(const Vec3& c, const Vec3& s) {
        items_.push_back({Shape::WireCube, c, s, color});
    }
    void DrawSphere(const Vec3& c, float r) {
        items_.push_back({Shape::Sphere, c, Vec3{r}, color});
    }
    void DrawWireSphere(const Vec3& c, float r) {
        items_.push_back({Shape::WireSphere, c, Vec3{r}, color});
    }
    const std::vector<Item>& Items() const { return items_; }
    void Clear() { items_.clear(); }

  private:
    std::vector<Item> items_;
};

}  // namespace engine
