/*
 * Holds the building blocks that templates use for tiles and units. A caller passes a root object
 * and the behaviour already created for it; the functions add renderers, colliders and child
 * objects and store references to them in that behaviour. Colours come from the game palette or
 * from materials shared by name, so the palette must be in place before a tile or unit is built.
 */
#include "scenes/TemplateParts.h"

#include "engine/look/Animator.h"
#include "engine/look/MeshRenderer.h"
#include "engine/step/Collider.h"
#include "engine/world/World.h"
#include "scenes/Templates.h"
#include "world/GenericIsland.h"
#include "world/Tags.h"
#include "world/Unit.h"
#include "world/UnitsIsland.h"

namespace scenes {

using engine::Vec3;

// The name alone decides: a second call with the same name returns the first material, whatever
// colour it asks for. A colour that cannot be parsed falls back to the default one.
const engine::Material* MakeMaterial(const std::string& name, const char* hex) {
    if (const engine::Material* existing = engine::Materials::Find(name)) return existing;
    return engine::Materials::Create(name, engine::Color::FromHex(hex).value_or(engine::Color{}));
}

namespace {
engine::MeshRenderer& AddLook(engine::SceneObject& o, engine::MeshKind mesh,
                              const engine::Material* m) {
    auto& look = o.AddBehaviour<engine::MeshRenderer>();
    look.mesh = mesh;
    look.material = m;
    return look;
}

// Position and scale are relative to the parent, so the parts follow the root wherever a copy is
// placed.
engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name, const Vec3& local,
                           const Vec3& scale) {
    engine::SceneObject& c = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    c.GetTransform().SetLocalPosition(local);
    c.GetTransform().SetLocalScale(scale);
    return c;
}
}  // namespace

Varn::IslandsNamespace::GenericIsland& BuildTile(engine::SceneObject& root,
                                                 Varn::IslandsNamespace::GenericIsland& tile) {
    const Palette& palette = GamePalette();
    root.SetTag(Tags::NeutralIsland);
    auto& look = AddLook(root, engine::MeshKind::Tile, palette.defaultTile);
    auto& collider = root.AddBehaviour<engine::Collider>();
    // Reaches 1.1 from the centre on each side, a little past the boards, which are centred at
    // 0.95.
    collider.size = Vec3{2.2f, 1.0f, 2.2f};
    root.AddBehaviour<engine::Body>();

    tile.IslandTransform = &root.GetTransform();
    tile.islandCollider = &collider;
    // The renderer goes into the tile's list, while the boards added below keep their own material
    // and stay out of it.
    tile.Materials.emplace_back(&look);
    // Shrinks a little as it lifts off and settles back to full size as it arrives.
    tile.curve =
        engine::Curve{{0.0f, 0.8f, 0.0f, 0.0f}, {0.6f, 1.1f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};

    const Vec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    const engine::Material* boardLook = MakeMaterial("Board", "#8B5A2B");
    // One board for each side, stored with its direction. For side (1, 0, 0) the board sits at
    // (0.95, 0.3, 0) and is 0.1 thick and 2 long along z; for the z sides the two lengths swap.
    for (const Vec3& side : sides) {
        engine::SceneObject& board =
            Child(root, "Board", side * 0.95f + Vec3{0, 0.3f, 0},
                  side.x != 0 ? Vec3{0.1f, 0.3f, 2.0f} : Vec3{2.0f, 0.3f, 0.1f});
        AddLook(board, engine::MeshKind::Box, boardLook);
        Varn::Utility::ConnectingSides connecting;
        connecting.board = &board;
        connecting.Side = side;
        tile.SideTiles.push_back(connecting);
    }
    return tile;
}

// Adds up to four unit slots: a larger count still gives four, and zero or less gives none. The
// first two corners are diagonal opposites, so a tile with two slots has its units spread across
// it.
void AddSlots(Varn::IslandsNamespace::UnitsIsland& tile, int count) {
    const Vec3 corners[] = {
        {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}};
    for (int i = 0; i < count && i < 4; ++i) {
        Varn::UnitNamespace::UnitContainer slot;
        slot.Position = corners[i];
        slot.Size = 0.8f;
        // Each slot points back to its tile through a handle.
        slot.owner = tile.GetHandle();
        tile.Units.push_back(slot);
    }
}

void BuildUnit(engine::SceneObject& root, Varn::UnitNamespace::Unit& unit) {
    const Palette& palette = GamePalette();
    root.SetTag(Tags::NeutralUnit);
    auto& collider = root.AddBehaviour<engine::Collider>();
    // Half the height up, so the box spans 0 to 1 and the unit's origin lies at its feet.
    collider.center = Vec3{0, 0.5f, 0};
    collider.size = Vec3{0.8f, 1.0f, 0.8f};
    auto& animator = root.AddBehaviour<engine::Animator>();

    engine::SceneObject& body = Child(root, "Body", Vec3{0, 0.45f, 0}, Vec3{0.35f, 0.6f, 0.35f});
    engine::SceneObject& head = Child(root, "Head", Vec3{0, 0.95f, 0}, Vec3{0.3f});
    engine::SceneObject& bar = Child(root, "HealthBar", Vec3{0, 1.4f, 0}, Vec3{0.6f, 0.08f, 0.08f});
    // Starts hidden; its renderer is still added below and handed to the unit.
    bar.SetActive(false);

    unit.UnitTransform = &root.GetTransform();
    unit.unitCollider = &collider;
    unit.UnitAnimator = &animator;
    unit.bodyRenderer = &AddLook(body, engine::MeshKind::Figure, palette.defaultUnit);
    unit.headRenderer = &AddLook(head, engine::MeshKind::Sphere, palette.defaultUnit);
    unit.meshRenderer = &AddLook(bar, engine::MeshKind::Bar, MakeMaterial("HealthBar", "#3CB043"));
    // Three health: an even battle of volleys lasts about three seconds.
    unit.maxHealth = 3.0f;
    unit.curve = engine::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace scenes
