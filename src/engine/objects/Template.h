#pragma once

#include <functional>
#include <string>

#include "engine/base/Math.h"

namespace engine {

class SceneObject;
class Transform;

// A template builds an object tree into the root it is given.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

// Templates registered by name, so that settings assets can name them.
struct Templates {
    static void Register(Template tmpl);
    static const Template* Find(const std::string& name);
};

// Builds the template into the current world under `parent` at world `position`; its
// creation hooks run once the whole tree is built.
SceneObject& Copy(const Template& tmpl, Transform* parent, const Vec3& position);

}  // namespace engine
