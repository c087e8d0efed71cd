/*
 * Holds the game's palette, its sound clips and the templates its scenes are copied from. Each
 * accessor keeps its object in a function-local static, built on the first call and shared from
 * then on, so pointers to it can be stored. A template is a name plus a builder that fills the
 * root object it is handed. The tile builders go through NewTile; the group builders dress the
 * root first, then copy tiles under it, link neighbours, fill the group's list and seat soldiers.
 * Links are chosen by position, so tiles have to be in place before they are linked.
 */
#include "scenes/Templates.h"

#include "engine/look/AudioSource.h"
#include "engine/look/MeshRenderer.h"
#include "engine/look/TextLabel3D.h"
#include "engine/world/World.h"
#include "islands/FreeInputIslandSystem.h"
#include "islands/GenericAI.h"
#include "islands/PlayerIslands.h"
#include "levels/LevelManager.h"
#include "scenes/TemplateParts.h"
#include "world/SailIsland.h"
#include "world/Tags.h"
#include "world/TurrelIsland.h"
#include "world/Unit.h"

namespace scenes {

using engine::Vec3;
using Varn::IslandsNamespace::ControlSystem;
using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::IslandSystem;
using Varn::IslandsNamespace::UnitsIsland;
using Varn::UnitNamespace::Unit;

// The lambda runs once, on the first call, and later calls return the same palette without making
// the materials again.
const Palette& GamePalette() {
    // Eight colours chosen so that every pair stays apart on the water for normal vision and for
    // the three common colour-vision deficiencies, and apart from the water and the neutral
    // tiles too (the palette test measures it); units wear a darker shade of their group's.
    static const Palette palette = [] {
        // Keeps a skin's tile colour and its darker unit shade on one row, so that the two cannot
        // drift apart when a row is added or moved.
        struct Skin {
            const char* tile;
            const char* unit;
        };
        const Skin skins[] = {{"#EE5511", "#A63B0C"}, {"#CCEE00", "#8FA700"},
                              {"#AA99FF", "#6F5FC4"}, {"#77BBBB", "#4A8484"},
                              {"#993355", "#66203A"}, {"#CCFFFF", "#8CB8B8"},
                              {"#AA7777", "#764F4F"}, {"#554400", "#2E2500"}};
        Palette p;
        // Both lists grow in the same pass, so one index picks a matching pair: i = 2 makes
        // "Skin2" from #AA99FF and "SkinUnit2" from #6F5FC4. The loop takes its length from the
        // table, so a ninth row would need no change here.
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

// Replaces all four colour fields together, so that tile and unit skins keep matching indices. The
// first use also builds the palette.
void UseGamePalette(Varn::IslandsNamespace::LevelManager& manager) {
    const Palette& palette = GamePalette();
    manager.Skins = palette.tiles;
    manager.SkinsUnit = palette.units;
    manager.DefaultSkins = palette.defaultTile;
    manager.DefaultSkinUnit = palette.defaultUnit;
}

// The clip is static because DressGroup keeps its address in a group's moveSounds; a local one
// would leave that pointer dangling.
const engine::SoundClip& Sounds::Row1() {
    static const engine::SoundClip clip{"row1", 0.6f};
    return clip;
}
const engine::SoundClip& Sounds::Row2() {
    static const engine::SoundClip clip{"row2", 0.7f};
    return clip;
}
const engine::SoundClip& Sounds::TakeTile() {
    static const engine::SoundClip clip{"take_tile", 0.3f};
    return clip;
}
const engine::SoundClip& Sounds::TakeUnit() {
    static const engine::SoundClip clip{"take_unit", 0.25f};
    return clip;
}
const engine::SoundClip& Sounds::Battle() {
    static const engine::SoundClip clip{"battle", 4.0f};
    return clip;
}

namespace {

// Works for tile kinds that derive from GenericIsland, since BuildTile takes that base. Returning
// the concrete type lets the templates go on to AddSlots or to a kind's own fields without a cast.
template <class Tile>
Tile& NewTile(engine::SceneObject& root) {
    Tile& tile = root.AddBehaviour<Tile>();
    BuildTile(root, tile);
    return tile;
}

// `local` is a place in the group's own space, turned into a world point for the copy, so the
// layout holds wherever the group stands. The template has to carry a GenericIsland, because the
// lookup's result is dereferenced at once. Callers that need slots cast the result to UnitsIsland,
// which holds only because they pass UnitsTile.
GenericIsland& CopyTile(const engine::Template& tmpl, engine::SceneObject& group, const Vec3& local,
                        const std::string& tag) {
    engine::SceneObject& o =
        engine::Copy(tmpl, &group.GetTransform(), group.GetTransform().TransformPoint(local));
    o.SetTag(tag);
    auto* tile = o.GetBehaviour<GenericIsland>();
    return *tile;
}

// Seats a soldier on a slot of a preset tile, as if it had been collected there.
void SeatUnit(ControlSystem& group, UnitsIsland& tile) {
    // The soldier becomes a child of the group, not of the tile, so its local position and the
    // tile's are measured in the same space.
    engine::SceneObject& o = engine::Copy(Templates::DrowningUnit(), &group.GetTransform(),
                                          tile.GetTransform().Position());
    Unit& unit = *o.GetBehaviour<Unit>();
    o.SetTag(Tags::Unit);
    unit.DisableCollider();
    unit.meshRenderer->GetObject().SetActive(true);
    // Takes one random free slot, so the tile must still have one: UnitsTile has four, and the
    // presets seat three at most. The returned offset is relative to the tile and is added to the
    // tile's place below: a tile at (2, 0, 0) and an offset of (0.5, 0, 0) put the soldier at
    // (2.5, 0, 0).
    const Vec3 offset = tile.GetRandomEmptyUnitContainer()->ConnectUnit(&unit);
    o.GetTransform().SetLocalPosition(tile.GetTransform().LocalPosition() + offset);
    // Membership is recorded at both ends, the tile on the unit and the unit in the group's list,
    // so code that moves a soldier has to keep the two in step.
    unit.CurrentIsland = &tile;
    group.Units.emplace_back(&unit);
}

// Joins two tiles in both directions, each through its side closest to the other's position. A
// direction for which no side is found is skipped, and the other one is still made.
void Link(GenericIsland& a, GenericIsland& b) {
    if (auto* side = a.GetClosestSide(b.IslandPosition())) side->ConnectIsland(&b);
    if (auto* side = b.GetClosestSide(a.IslandPosition())) side->ConnectIsland(&a);
}

// Where labels crowd, the player's keep their place, then the boss's, then the enemies'.
constexpr int kPlayerLabels = 0, kBossLabels = 1, kEnemyLabels = 2;

// Movement sounds, labels: what every steered group carries.
void DressGroup(IslandSystem& group, engine::SceneObject& root, int labelRank) {
    auto& rowing = root.AddBehaviour<engine::AudioSource>();
    group.moveSounder = &rowing;
    group.moveSounds = {&Sounds::Row1(), &Sounds::Row2()};
    // Both labels hang from this one node, which the group gets as TextTransf, so moving it moves
    // name and score together.
    engine::SceneObject& labels = root.GetWorld().CreateObject("Labels", &root.GetTransform());
    group.TextTransf = &labels.GetTransform();
    // A label targets its own object and gets its height from the offset, which sets Name at 2.6
    // above Score at 1.8 although both objects share a parent.
    auto makeLabel = [&](const char* name, float height, float size) -> engine::TextLabel3D& {
        engine::SceneObject& o = root.GetWorld().CreateObject(name, &labels.GetTransform());
        auto& label = o.AddBehaviour<engine::TextLabel3D>();
        label.target = &o.GetTransform();
        label.offset = Vec3{0, height, 0};
        label.fontSize = size;
        label.rank = labelRank;
        return label;
    };
    group.NameText = &makeLabel("Name", 2.6f, 36.0f);
    group.ScoreText = &makeLabel("Score", 1.8f, 48.0f);
}

// A shape over the group's centre that says whose it is whatever its colour: the player's ring,
// an enemy's flag, the boss's crown. It rides the group, not a tile, so that a tile taken over
// does not carry it off.
void Mark(engine::SceneObject& root, const char* name, engine::MeshKind kind, const char* hex,
          Vec3 position, float scale) {
    // The name goes to the object and to its material alike. The two "EnemyFlag" marks therefore
    // pass the same colour and differ only in scale, 1.0 and 1.2.
    engine::SceneObject& o = root.GetWorld().CreateObject(name, &root.GetTransform());
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalScale(Vec3{scale});
    auto& look = o.AddBehaviour<engine::MeshRenderer>();
    look.mesh = kind;
    look.material = MakeMaterial(name, hex);
}

// A dressed group steered by its own AI, as enemies and the boss are.
Varn::Utility::FreeInputIslandSystem& AiGroup(engine::SceneObject& root, int labelRank) {
    // The group is added first because the AI is given a pointer to it. The caller still has to
    // fill in the tiles and soldiers.
    auto& group = root.AddBehaviour<Varn::Utility::FreeInputIslandSystem>();
    DressGroup(group, root, labelRank);
    root.AddBehaviour<Varn::AI::GenericAI>().islandSystem = &group;
    return group;
}

}  // namespace

// The builder captures nothing and works on the root alone, so one template can serve many copies.
const engine::Template& Templates::PlainTile() {
    static const engine::Template tmpl{
        "PlainTile", [](engine::SceneObject& root) { NewTile<GenericIsland>(root); }};
    return tmpl;
}

const engine::Template& Templates::UnitsTile() {
    static const engine::Template tmpl{
        "UnitsTile", [](engine::SceneObject& root) { AddSlots(NewTile<UnitsIsland>(root), 4); }};
    return tmpl;
}

const engine::Template& Templates::TurretTile() {
    static const engine::Template tmpl{
        "TurretTile", [](engine::SceneObject& root) {
            // AddSlots takes a UnitsIsland, so this kind has to derive from it. The same goes for
            // the sail tile.
            auto& tile = NewTile<Varn::IslandsNamespace::TurrelIsland>(root);
            AddSlots(tile, 2);
            engine::SceneObject& turret =
                root.GetWorld().CreateObject("Turret", &root.GetTransform());
            turret.GetTransform().SetLocalPosition(Vec3{0, 0.6f, 0});
            turret.GetTransform().SetLocalScale(Vec3{0.7f, 0.5f, 0.7f});
            turret.AddBehaviour<engine::MeshRenderer>().mesh = engine::MeshKind::Cylinder;
            turret.GetBehaviour<engine::MeshRenderer>()->material =
                MakeMaterial("Turret", "#4A4A4A");
            // The gunner rides the free turret and joins whoever takes it.
            engine::SceneObject& gunner =
                root.GetWorld().CreateObject("Gunner", &root.GetTransform());
            // The gunner hangs from the tile's root rather than from the turret, whose uneven
            // scale of (0.7, 0.5, 0.7) would otherwise squash the figure. Its height of 0.9 is 0.3
            // above the turret's origin.
            gunner.GetTransform().SetLocalPosition(Vec3{0, 0.9f, 0});
            auto& unit = gunner.AddBehaviour<Varn::UnitNamespace::StaticUnit>();
            BuildUnit(gunner, unit);
            gunner.SetTag(Tags::Unit);
            unit.unitCollider->enabled = false;
            // The gunner is handed over here and not through ConnectUnit, so both slots stay free
            // for collected soldiers.
            tile.SelfUnit = &unit;
        }};
    return tmpl;
}

const engine::Template& Templates::SailTile() {
    static const engine::Template tmpl{
        "SailTile", [](engine::SceneObject& root) {
            auto& tile = NewTile<Varn::IslandsNamespace::SailIsland>(root);
            AddSlots(tile, 2);
            engine::SceneObject& sail = root.GetWorld().CreateObject("Sail", &root.GetTransform());
            sail.GetTransform().SetLocalPosition(Vec3{0, 1.5f, 0});
            // Stood up as a group's sail is (its mesh is made lying down), facing +z.
            sail.GetTransform().SetLocalEulerAngles(Vec3{-90.0f, 0.0f, 0.0f});
            auto& look = sail.AddBehaviour<engine::MeshRenderer>();
            look.mesh = engine::MeshKind::Sail;
            look.material = MakeMaterial("Sail", "#FAF3E0");
            // The tile gets the sail's own transform, so turning it leaves the deck and its slots
            // as they are.
            tile.RotatorTF = &sail.GetTransform();
        }};
    return tmpl;
}

// SeatUnit copies this template and then changes the copy's tag, collider and place, so the
// template itself stays a plain, unseated soldier.
const engine::Template& Templates::DrowningUnit() {
    static const engine::Template tmpl{"DrowningUnit", [](engine::SceneObject& root) {
                                           BuildUnit(root, root.AddBehaviour<Unit>());
                                       }};
    return tmpl;
}

const engine::Template& Templates::PlayerGroup() {
    static const engine::Template tmpl{
        "PlayerGroup", [](engine::SceneObject& root) {
            auto& group = root.AddBehaviour<Varn::IslandsNamespace::PlayerIslands>();
            DressGroup(group, root, kPlayerLabels);
            // With the rowing source from DressGroup the root now carries three audio sources. A
            // lookup by type could not tell them apart, so the group holds a pointer to each.
            auto& take = root.AddBehaviour<engine::AudioSource>();
            auto& battle = root.AddBehaviour<engine::AudioSource>();
            battle.clip = &Sounds::Battle();
            battle.loop = true;
            // Clip and loop are set in advance while the source stays off, so the looping battle
            // sound waits until the source is enabled.
            battle.enabled = false;
            group.takeSounder = &take;
            group.battleSounder = &battle;
            group.takeUnitSound = &Sounds::TakeTile();  // the crossed names are the game's own
            group.takeIslandSound = &Sounds::TakeUnit();
            // The four points lie one tile step of 2 from the centre along x and z. The left and
            // right tiles below start on two of them, (-2, 0, 0) and (2, 0, 0).
            group.OuterSides = {Vec3{-2, 0, 0}, Vec3{0, 0, -2}, Vec3{0, 0, 2}, Vec3{2, 0, 0}};

            auto& centre = static_cast<UnitsIsland&>(
                CopyTile(UnitsTile(), root, Vec3{0.0f}, Tags::FriendIsland));
            GenericIsland& left = CopyTile(PlainTile(), root, Vec3{-2, 0, 0}, Tags::FriendIsland);
            GenericIsland& right = CopyTile(PlainTile(), root, Vec3{2, 0, 0}, Tags::FriendIsland);
            // Only the centre has neighbours at one step. Left and right are 4 apart, so they get
            // no link to each other and hold together through the centre.
            Link(centre, left);
            Link(centre, right);
            group.Islands = {&centre, &left, &right};
            SeatUnit(group, centre);
            SeatUnit(group, centre);
            Mark(root, "PlayerRing", engine::MeshKind::Ring, "#FFFFFF", Vec3{0, 0.05f, 0}, 3.4f);
        }};
    return tmpl;
}

const engine::Template& Templates::EnemyGroup() {
    static const engine::Template tmpl{"EnemyGroup", [](engine::SceneObject& root) {
                                           auto& group = AiGroup(root, kEnemyLabels);
                                           auto& tile = static_cast<UnitsIsland&>(CopyTile(
                                               UnitsTile(), root, Vec3{0.0f}, Tags::EnemyIsland));
                                           group.Islands = {&tile};
                                           // Two of the tile's four slots are filled and two stay
                                           // free.
                                           SeatUnit(group, tile);
                                           SeatUnit(group, tile);
                                           Mark(root, "EnemyFlag", engine::MeshKind::Flag,
                                                "#1C1C1C", Vec3{-0.75f, 0.3f, -0.75f}, 1.0f);
                                       }};
    return tmpl;
}

const engine::Template& Templates::BossGroup() {
    static const engine::Template tmpl{
        "BossGroup", [](engine::SceneObject& root) {
            auto& group = AiGroup(root, kBossLabels);
            auto& centre = static_cast<UnitsIsland&>(
                CopyTile(UnitsTile(), root, Vec3{0.0f}, Tags::EnemyIsland));
            auto& side = static_cast<UnitsIsland&>(
                CopyTile(UnitsTile(), root, Vec3{2, 0, 0}, Tags::EnemyIsland));
            Link(centre, side);
            group.Islands = {&centre, &side};
            // Three and two soldiers fill five of the eight slots. Neither count may go above
            // four, the number of slots on one tile.
            for (int i = 0; i < 3; ++i) SeatUnit(group, centre);
            for (int i = 0; i < 2; ++i) SeatUnit(group, side);
            engine::SceneObject& icon =
                root.GetWorld().CreateObject("IconPlacer", &root.GetTransform());
            // At height 3 the point clears the crown at 1.5 and the name label at 2.6, and as a
            // child of the root it travels with the group.
            icon.GetTransform().SetLocalPosition(Vec3{0, 3, 0});
            group.IconPlacer = &icon.GetTransform();
            Mark(root, "EnemyFlag", engine::MeshKind::Flag, "#1C1C1C", Vec3{-0.75f, 0.3f, -0.75f},
                 1.2f);
            Mark(root, "BossCrown", engine::MeshKind::Crown, "#FFC400", Vec3{0, 1.5f, 0}, 1.3f);
        }};
    return tmpl;
}

// Taking the addresses calls the accessors, which builds the templates not yet used. They are
// statics, so the registered objects outlive this list. A new template has to be added here before
// settings can name it.
void Templates::RegisterAll() {
    for (const engine::Template* t :
         {&PlainTile(), &UnitsTile(), &TurretTile(), &SailTile(), &DrowningUnit(), &PlayerGroup(),
          &EnemyGroup(), &BossGroup(), &Chest(), &Mine()})
        engine::Templates::Register(*t);
}

}  // namespace scenes
