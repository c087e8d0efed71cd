#include "frontend/MeshBuilder.h"

#include <cmath>
#include <numbers>

namespace frontend {

using engine::Vec3;

// The normal follows from the winding: corners must run counter-clockwise seen from the side that
// should be lit. Each corner is stored anew with the face's normal, which keeps the edges sharp.
void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = engine::Normalized(glm::cross(b - a, c - a));
    vertices.push_back({a, n});
    vertices.push_back({b, n});
    vertices.push_back({c, n});
}

// Corners go round the edge in order, and the split runs from a to c. The four should lie in one
// plane, or the halves get different normals.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void MeshBuilder::Box(Vec3 lo, Vec3 hi) {
    const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                       {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                       {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Counter-clockwise seen from outside.
    Quad(p[0], p[3], p[2], p[1]);  // -z
    Quad(p[4], p[5], p[6], p[7]);  // +z
    Quad(p[0], p[4], p[7], p[3]);  // -x
    Quad(p[1], p[2], p[6], p[5]);  // +x
    Quad(p[3], p[7], p[6], p[2]);  // +y
    Quad(p[0], p[1], p[5], p[4]);  // -y
}

void MeshBuilder::Prism(float r0, float r1, float y0, float y1, int sides) {
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(sides);
    for (int i = 0; i < sides; ++i) {
        // Angles start at +z and turn towards +x, and the radii reach to the corners, not to the
        // middle of the sides. With 4 sides the corners therefore lie on the axes.
        const float a = step * static_cast<float>(i), b = a + step;
        const Vec3 d0{std::sin(a), 0, std::cos(a)}, d1{std::sin(b), 0, std::cos(b)};
        const Vec3 b0 = d0 * r0 + Vec3{0, y0, 0}, b1 = d1 * r0 + Vec3{0, y0, 0};
        const Vec3 t0 = d0 * r1 + Vec3{0, y1, 0}, t1 = d1 * r1 + Vec3{0, y1, 0};
        Quad(b0, b1, t1, t0);
        Triangle(Vec3{0, y1, 0}, t0, t1);
        Triangle(Vec3{0, y0, 0}, b1, b0);
    }
}

void MeshBuilder::Annulus(float inner, float outer, float y, int sides) {
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(sides);
    for (int i = 0; i < sides; ++i) {
        const float a = step * static_cast<float>(i), b = a + step;
        const Vec3 d0{std::sin(a), 0, std::cos(a)}, d1{std::sin(b), 0, std::cos(b)};
        const Vec3 up{0, y, 0};
        Quad(d0 * inner + up, d0 * outer + up, d1 * outer + up, d1 * inner + up);
    }
}

void MeshBuilder::Sphere(Vec3 c, float radius, int rings, int segments) {
    const float pi = std::numbers::pi_v<float>;
    auto point = [&](int ring, int seg) {
        // Ring 0 is the pole at +y and ring `rings` the one at -y. In the rows that touch a pole,
        // one triangle of each cell has no area.
        const float theta = pi * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = 2.0f * pi * static_cast<float>(seg) / static_cast<float>(segments);
        return Vec3{std::sin(theta) * std::sin(phi), std::cos(theta),
                    std::sin(theta) * std::cos(phi)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3 n[4] = {point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s + 1)};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            // On a unit sphere a point is its own normal, so neighbouring cells share normals and
            // the surface shades smoothly.
            for (int i : order) vertices.push_back({c + n[i] * radius, n[i]});
        }
}

std::vector<Vertex> MeshBuilder::Build(engine::MeshKind kind) {
    using engine::MeshKind;
    MeshBuilder m;
    switch (kind) {
        case MeshKind::Box:
        case MeshKind::Bar:
            m.Box(Vec3{-0.5f}, Vec3{0.5f});
            break;
        case MeshKind::Tile:
            // A raft: deck at 0.3, most of it under water, edges bevelled so neighbours read
            // as separate tiles.
            m.Box(Vec3{-0.97f, -0.3f, -0.97f}, Vec3{0.97f, 0.24f, 0.97f});
            m.Box(Vec3{-0.9f, 0.2f, -0.9f}, Vec3{0.9f, 0.3f, 0.9f});
            break;
        case MeshKind::Figure:
            m.Prism(0.42f, 0.5f, -0.2f, 0.5f, 8);                         // torso
            m.Box(Vec3{-0.4f, -1.0f, -0.2f}, Vec3{-0.06f, -0.2f, 0.2f});  // legs
            m.Box(Vec3{0.06f, -1.0f, -0.2f}, Vec3{0.4f, -0.2f, 0.2f});
            break;
        case MeshKind::Chest:
            // A box with a rounded lid, two bands over it and a lock in front: a chest, not a
            // rock, from any side.
            m.Box(Vec3{-0.5f, -0.5f, -0.35f}, Vec3{0.5f, 0.1f, 0.35f});
            for (int i = 0; i < 8; ++i) {
                const float pi = std::numbers::pi_v<float>;
                const float a = pi * static_cast<float>(i) / 8.0f,
                            b = pi * static_cast<float>(i + 1) / 8.0f;
                const Vec3 p0{0, 0.1f + 0.35f * std::sin(a), 0.35f * std::cos(a)};
                const Vec3 p1{0, 0.1f + 0.35f * std::sin(b), 0.35f * std::cos(b)};
                m.Quad(p0 + Vec3{-0.5f, 0, 0}, p0 + Vec3{0.5f, 0, 0}, p1 + Vec3{0.5f, 0, 0},
                       p1 + Vec3{-0.5f, 0, 0});
                m.Triangle(Vec3{-0.5f, 0.1f, 0}, p1 + Vec3{-0.5f, 0, 0}, p0 + Vec3{-0.5f, 0, 0});
                m.Triangle(Vec3{0.5f, 0.1f, 0}, p0 + Vec3{0.5f, 0, 0}, p1 + Vec3{0.5f, 0, 0});
            }
            for (const float x : {-0.32f, 0.32f}) {
                m.Box(Vec3{x - 0.05f, -0.52f, -0.38f}, Vec3{x + 0.05f, 0.12f, 0.38f});
                m.Box(Vec3{x - 0.05f, 0.1f, -0.26f}, Vec3{x + 0.05f, 0.48f, 0.26f});
            }
            m.Box(Vec3{-0.08f, -0.15f, 0.35f}, Vec3{0.08f, 0.08f, 0.42f});
            break;
        case MeshKind::Mine:
            m.Sphere(Vec3{0.0f}, 0.4f, 8, 12);
            for (const Vec3 d : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1},
                                 Vec3{0, 0, -1}, Vec3{0.7f, 0.7f, 0}, Vec3{-0.7f, 0.7f, 0}})
                m.Box(d * 0.45f - Vec3{0.06f}, d * 0.45f + Vec3{0.06f});
            break;
        case MeshKind::Sail: {
            // Made with z up and the heading towards -y: the game stands a sail up by turning it
            // a quarter round x, and then turns it to the heading. A mast, a yard and a boom,
            // and between them a square sail bellied out by the wind, narrower at the top, so
            // that from above it reads as a curved sheet on a spar and not as a flat square.
            // It is one sheet thick: the renderer lights its back as its front.
            const float pi = std::numbers::pi_v<float>;
            m.Box(Vec3{-0.05f, -0.05f, -1.2f}, Vec3{0.05f, 0.05f, 1.05f});
            m.Box(Vec3{-0.82f, -0.05f, 0.66f}, Vec3{0.82f, 0.05f, 0.76f});
            m.Box(Vec3{-0.9f, -0.05f, -0.6f}, Vec3{0.9f, 0.05f, -0.5f});
            constexpr int kColumns = 8, kRows = 6;
            const auto at = [&](int column, int row) {
                const float u = static_cast<float>(column) / kColumns;
                const float v = static_cast<float>(row) / kRows;
                const float half = 0.86f - 0.1f * v;
                const float belly = 0.42f * std::sin(pi * u) * (0.45f + 0.55f * std::sin(pi * v));
                return Vec3{(2.0f * u - 1.0f) * half, -0.06f - belly, -0.52f + 1.2f * v};
            };
            for (int row = 0; row < kRows; ++row)
                for (int column = 0; column < kColumns; ++column)
                    m.Quad(at(column, row), at(column + 1, row), at(column + 1, row + 1),
                           at(column, row + 1));
            // A pennant at the masthead, streaming back.
            m.Triangle(Vec3{0, 0.05f, 1.05f}, Vec3{0, 0.05f, 0.85f}, Vec3{0, 0.5f, 0.95f});
            break;
        }
        case MeshKind::Plane:
            m.Quad(Vec3{-5, 0, -5}, Vec3{-5, 0, 5}, Vec3{5, 0, 5}, Vec3{5, 0, -5});
            break;
        case MeshKind::Sphere:
            m.Sphere(Vec3{0.0f}, 0.5f, 8, 12);
            break;
        case MeshKind::Cylinder:
            m.Prism(0.5f, 0.5f, -0.5f, 0.5f, 16);
            break;
        case MeshKind::Marker:
            m.Prism(0.5f, 0.0f, -0.5f, 0.5f, 12);
            break;
        case MeshKind::Border:
            // Buoys every unit round the plane's square, and the rope between them.
            for (int i = 0; i < 40; ++i) {
                const float t = static_cast<float>(i % 10) - 5.0f;
                const int side = i / 10;
                const Vec3 at = side == 0   ? Vec3{t, 0, -5}
                                : side == 1 ? Vec3{5, 0, t}
                                : side == 2 ? Vec3{-t, 0, 5}
                                            : Vec3{-5, 0, -t};
                m.Sphere(at + Vec3{0, 0.03f, 0}, 0.09f, 4, 8);
            }
            for (const float s : {-1.0f, 1.0f}) {
                m.Box(Vec3{-5.0f, -0.01f, 5.0f * s - 0.012f},
                      Vec3{5.0f, 0.012f, 5.0f * s + 0.012f});
                m.Box(Vec3{5.0f * s - 0.012f, -0.01f, -5.0f},
                      Vec3{5.0f * s + 0.012f, 0.012f, 5.0f});
            }
            break;
        case MeshKind::Ring:
            m.Annulus(0.86f, 1.0f, 0.0f, 40);
            break;
        case MeshKind::Flag:
            // A pole and a pennant that reads from above as well as from the side.
            m.Box(Vec3{-0.04f, 0.0f, -0.04f}, Vec3{0.04f, 1.6f, 0.04f});
            m.Quad(Vec3{0.04f, 1.6f, 0.0f}, Vec3{0.04f, 1.05f, 0.0f}, Vec3{0.8f, 1.2f, 0.25f},
                   Vec3{0.8f, 1.45f, 0.25f});
            m.Quad(Vec3{0.04f, 1.6f, 0.0f}, Vec3{0.8f, 1.45f, 0.25f}, Vec3{0.8f, 1.2f, 0.25f},
                   Vec3{0.04f, 1.05f, 0.0f});
            break;
        case MeshKind::Crown:
            // A band and five points.
            m.Prism(0.5f, 0.5f, 0.0f, 0.25f, 10);
            for (int i = 0; i < 5; ++i) {
                const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 5.0f;
                const Vec3 at{0.45f * std::sin(a), 0.25f, 0.45f * std::cos(a)};
                m.Box(at - Vec3{0.09f, 0.0f, 0.09f}, at + Vec3{0.09f, 0.35f, 0.09f});
            }
            break;
    }
    return m.vertices;
}

}  // namespace frontend
