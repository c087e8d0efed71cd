#include "scenes/Templates.h"

#include "engine/Collider.h"
#include "engine/MeshRenderer.h"
#include "world/GenericIsland.h"

namespace scenes {

using engine::Vec3;

namespace {

engine::Color Hex(const char* hex) {
    return engine::Color::FromHex(hex).value_or(engine::Color{});
}

const engine::Material* MakeMaterial(const std::string& name, const char* hex) {
    if (const engine::Material* existing = engine::Materials::Find(name)) return existing;
    return engine::Materials::Create(name, Hex(hex));
}

// Builds the parts every tile kind shares: the look, the trigger volume a little larger than
// the tile so that neighbours overlap, the body, the four sides with their boards.
Varn::IslandsNamespace::GenericIsland& BuildTile(engine::SceneObject& root,
                                                 Varn::IslandsNamespace::GenericIsland& tile) {
    const Palette& palette = GamePalette();
    root.SetTag("NeutralIsland");
    auto& look = root.AddBehaviour<engine::MeshRenderer>();
    look.mesh = engine::MeshKind::Tile;
    look.material = palette.defaultTile;
    auto& collider = root.AddBehaviour<engine::Collider>();
    collider.size = Vec3{2.2f, 1.0f, 2.2f};
    root.AddBehaviour<engine::Body>();

    tile.IslandTransform = &root.GetTransform();
    tile.islandCollider = &collider;
    tile.Materials.emplace_back(&look);
    // Shrinks a little as it lifts off and settles back to full size as it arrives.
    tile.curve =
        engine::Curve{{0.0f, 0.8f, 0.0f, 0.0f}, {0.6f, 1.1f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};

    const Vec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    const engine::Material* boardLook = MakeMaterial("Board", "#8B5A2B");
    for (const Vec3& side : sides) {
        engine::SceneObject& board = root.GetWorld().CreateObject("Board", &root.GetTransform());
        board.GetTransform().SetLocalPosition(side * 0.95f + Vec3{0, 0.3f, 0});
        board.GetTransform().SetLocalScale(side.x != 0 ? Vec3{0.1f, 0.3f, 2.0f}
                                                       : Vec3{2.0f, 0.3f, 0.1f});
        auto& boardRenderer = board.AddBehaviour<engine::MeshRenderer>();
        boardRenderer.mesh = engine::MeshKind::Box;
        boardRenderer.material = boardLook;
        Varn::Utility::ConnectingSides connecting;
        connecting.board = &board;
        connecting.Side = side;
        tile.SideTiles.push_back(connecting);
    }
    return tile;
}

}  // namespace

const Palette& GamePalette() {
    // Colour-blind-distinguishable hues; units wear a darker shade of their group's colour.
    static const Palette palette = [] {
        struct Skin {
            const char* tile;
            const char* unit;
        };
        const Skin skins[] = {{"#E69F00", "#A87400"}, {"#56B4E9", "#2F7FAF"},
                              {"#009E73", "#006B4E"}, {"#F0E442", "#B3A81F"},
                              {"#0072B2", "#004C78"}, {"#D55E00", "#953F00"},
                              {"#CC79A7", "#8F4E73"}, {"#F2F2F2", "#9A9A9A"}};
        Palette p;
        for (size_t i = 0; i < std::size(skins); ++i) {
            p.tiles.push_back(MakeMaterial("Skin" + std::to_string(i), skins[i].tile));
            p.units.push_back(MakeMaterial("SkinUnit" + std::to_string(i), skins[i].unit));
        }
        p.defaultTile = MakeMaterial("DefaultSkin", "#C8B88A");
        p.defaultUnit = MakeMaterial("DefaultSkinUnit", "#6E6E6E");
        return p;
    }();
    return palette;
}

const engine::Template& Templates::PlainTile() {
    static const engine::Template tmpl{
        "PlainTile", [](engine::SceneObject& root) {
            BuildTile(root, root.AddBehaviour<Varn::IslandsNamespace::GenericIsland>());
        }};
    return tmpl;
}

void Templates::RegisterAll() {
    engine::Templates::Register(PlainTile());
}

}  // namespace scenes
