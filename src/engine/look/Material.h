#pragma once

#include <string>

#include "engine/base/Color.h"

namespace engine {

// A named surface look shared by many renderers. Materials are assets that live for the whole
// process, so a renderer may keep a plain pointer to one.
class Material {
  public:
    Material(std::string name, Color color, std::string texture)
        : name_(std::move(name)), color_(color), texture_(std::move(texture)) {}
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    const std::string& Name() const { return name_; }
    Color GetColor() const { return color_; }
    // Empty when the surface is the plain colour.
    const std::string& Texture() const { return texture_; }

  private:
    std::string name_;
    Color color_;
    std::string texture_;
};

// The registry of materials by name.
struct Materials {
    // Creates the material, or returns the one already registered under `name`. Asking again
    // for a name with a different colour or texture keeps the first and logs an error, since
    // renderers already drawing with it must not change behind the caller's back.
    static const Material* Create(const std::string& name, Color color,
                                  const std::string& texture = "");
    // Nullptr when no material has that name.
    static const Material* Find(const std::string& name);
    static size_t Count();
};

}  // namespace engine
