#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/look/Material.h"
#include "engine/objects/Behaviour.h"

namespace engine {

// The shapes the front end knows how to draw.
// Ring, Flag and Crown tell the sides apart by more than colour: the player's group floats in a
// ring, enemies fly a flag, the boss wears a crown. Border is the play area's edge: a line of
// buoys round the plane's square.
enum class MeshKind {
    Box,
    Tile,
    Figure,
    Chest,
    Mine,
    Sail,
    Plane,
    Bar,
    Sphere,
    Cylinder,
    Marker,
    Ring,
    Flag,
    Crown,
    Border  // the last: kMeshKinds counts up to it
};
inline constexpr int kMeshKinds = static_cast<int>(MeshKind::Border) + 1;

std::string_view ToString(MeshKind kind);

// Draws its object's transform as one of the known meshes with a shared material. The property
// block holds per-renderer values (a health bar's "_Fill") without touching the material that
// other renderers share.
class MeshRenderer : public Behaviour {
  public:
    static inline const uint8_t kListKind = Behaviour::NewListKind();
    MeshKind mesh = MeshKind::Box;
    const Material* material = nullptr;

    void SetFloat(const std::string& name, float value) { properties_[name] = value; }
    // `fallback` when the block has no such value.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const {
        return properties_.find(name) != properties_.end();
    }
    void ClearProperties() { properties_.clear(); }
    const std::map<std::string, float, std::less<>>& Properties() const { return properties_; }

  private:
    std::map<std::string, float, std::less<>> properties_;
};

}  // namespace engine
