#pragma once

namespace engine {
class Material;
}

namespace Varn::Generic {

// Takes the owner's colour.
class IPaintable {
  public:
    virtual ~IPaintable() = default;
    virtual void Paint(const engine::Material* skin) = 0;
};

}  // namespace Varn::Generic
