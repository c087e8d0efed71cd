/*
 * Supplies the two pickups that the generator scatters, a chest and a mine. Both go through one
 * shared builder, which puts the behaviour, look, collider and animator on the template's root and
 * ties the end of the "Enter" animation to the pickup's own Deactivate. What differs is the
 * behaviour type, mesh, material and the chest's count.
 */
#include "engine/look/Animator.h"
#include "engine/look/MeshRenderer.h"
#include "engine/step/Collider.h"
#include "scenes/TemplateParts.h"
#include "scenes/Templates.h"
#include "world/Explosive.h"
#include "world/MoneyDebris.h"

namespace scenes {

namespace {
// How long the "Enter" animation runs before it hands over to Deactivate.
constexpr float kEnterSeconds = 0.4f;

// Returns the pickup by its concrete type, so that a caller can set fields only that type has, as
// Chest does with count.
template <class Pickup>
Pickup& BuildPickup(engine::SceneObject& root, engine::MeshKind mesh,
                    const engine::Material* material, const engine::Vec3& size) {
    auto& pickup = root.AddBehaviour<Pickup>();
    auto& look = root.AddBehaviour<engine::MeshRenderer>();
    look.mesh = mesh;
    look.material = material;
    // A little smaller than a cell, so only a tile that really reaches it touches it.
    root.AddBehaviour<engine::Collider>().size = size;
    auto& animator = root.AddBehaviour<engine::Animator>();
    engine::Ref<Pickup> self{pickup};
    // The callback holds a handle and tests it, because the pickup may be gone by the time the
    // event fires.
    animator.AddTimedEvent("Enter", kEnterSeconds, engine::Callback<>{self, [self] {
                                                                          if (self)
                                                                              self->Deactivate();
                                                                      }});
    return pickup;
}
}  // namespace

const engine::Template& Templates::Chest() {
    // Built once, on the first call, and kept until the program ends, so the address the generator
    // stores stays valid.
    static const engine::Template tmpl{"Chest", [](engine::SceneObject& root) {
                                           BuildPickup<MoneyDebris>(
                                               root, engine::MeshKind::Chest,
                                               MakeMaterial("Chest", "#B8860B"),
                                               engine::Vec3{1.2f, 1.0f, 1.2f})
                                               .count = 10;
                                       }};
    return tmpl;
}

const engine::Template& Templates::Mine() {
    static const engine::Template tmpl{"Mine", [](engine::SceneObject& root) {
                                           BuildPickup<Explosive>(root, engine::MeshKind::Mine,
                                                                  MakeMaterial("Mine", "#3A3A3A"),
                                                                  engine::Vec3{1.2f, 1.0f, 1.2f});
                                       }};
    return tmpl;
}

}  // namespace scenes
