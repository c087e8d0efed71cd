/*
 * Gives each mesh kind its text name and reads single values from a renderer's property block,
 * changing nothing in either case.
 */
#include "engine/look/MeshRenderer.h"

namespace engine {

std::string_view ToString(MeshKind kind) {
    // With no default case, a compiler that checks enum switches can warn when a new MeshKind has
    // no name here.
    switch (kind) {
        case MeshKind::Box:
            return "box";
        case MeshKind::Tile:
            return "tile";
        case MeshKind::Figure:
            return "figure";
        case MeshKind::Chest:
            return "chest";
        case MeshKind::Mine:
            return "mine";
        case MeshKind::Sail:
            return "sail";
        case MeshKind::Plane:
            return "plane";
        case MeshKind::Bar:
            return "bar";
        case MeshKind::Sphere:
            return "sphere";
        case MeshKind::Cylinder:
            return "cylinder";
        case MeshKind::Marker:
            return "marker";
        case MeshKind::Ring:
            return "ring";
        case MeshKind::Flag:
            return "flag";
        case MeshKind::Crown:
            return "crown";
        case MeshKind::Border:
            return "border";
    }
    // Reached only by a value outside the enumerators, such as kMeshKinds (15) cast to MeshKind.
    return "unknown";
}

float MeshRenderer::GetFloat(std::string_view name, float fallback) const {
    // The map's transparent comparator accepts a string_view directly, so no temporary string is
    // built.
    auto it = properties_.find(name);
    return it == properties_.end() ? fallback : it->second;
}

}  // namespace engine
