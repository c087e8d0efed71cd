/*
 * Lays out a crowded stage on a square grid of cells and then plays it frame by frame. The
 * constructor places the player's group, the enemy groups, the free tiles and the drowning
 * soldiers in that order, and one CellMap carries what is already occupied from each step to the
 * next. The whole layout draws from a single SplitMix stream, so an added or reordered draw
 * changes everything placed after it. Afterwards Frame steers and steps the world, while the two
 * reports allow for a player's group that no longer exists.
 */
#include "support/BusyStage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/ClassState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "islands/CameraLook.h"
#include "islands/FreeInputIslandSystem.h"
#include "islands/PlayerIslands.h"
#include "levels/LevelManager.h"
#include "scenes/Templates.h"
#include "support/Blob.h"
#include "support/SplitMix.h"
#include "world/GenericIsland.h"
#include "world/Unit.h"
#include "world/UnitsIsland.h"

namespace testing_support {

namespace {

using engine::Vec3;
using Varn::IslandsNamespace::ControlSystem;
using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::LevelManager;
using Varn::IslandsNamespace::PlayerIslands;
using Varn::IslandsNamespace::UnitsIsland;

// Which cells of the area are taken, and which are kept clear around the groups so that a
// new group is not placed touching another one.
class CellMap {
  public:
    explicit CellMap(int side)
        : side_(side),
          taken_(static_cast<size_t>(side) * side, false),
          clear_(static_cast<size_t>(side) * side, false) {}
    bool Inside(Cell c) const { return c.x >= 0 && c.z >= 0 && c.x < side_ && c.z < side_; }
    // Inside must be tested first: with a side of 30, cell {-1, 1} would give index 29, a real
    // cell at the end of row 0.
    bool Free(Cell c) const { return Inside(c) && !taken_[Index(c)]; }
    bool FreeForGroup(Cell c) const { return Free(c) && !clear_[Index(c)]; }
    // The cell itself must lie inside the area, while its margin is clipped at the edge. A margin
    // of 1 marks a 3 x 3 square and 3 marks 7 x 7; the marks hold off groups only, so free tiles
    // may still land there.
    void Take(Cell c, int margin) {
        taken_[Index(c)] = true;
        for (int dz = -margin; dz <= margin; ++dz)
            for (int dx = -margin; dx <= margin; ++dx)
                if (Inside({c.x + dx, c.z + dz})) clear_[Index({c.x + dx, c.z + dz})] = true;
    }
    // The cell's centre on the water: the area runs from -side to side - 2 in both axes.
    Vec3 Position(Cell c) const {
        return Vec3{static_cast<float>(2 * c.x - side_), 0.0f, static_cast<float>(2 * c.z - side_)};
    }

  private:
    size_t Index(Cell c) const { return static_cast<size_t>(c.z) * side_ + c.x; }
    int side_;
    std::vector<bool> taken_, clear_;
};

// The tile kinds a grown group is made of: mostly plain, every fourth one seats soldiers.
const engine::Template& GroupTileKind(int index, SplitMix& rng) {
    // The index counts the group's starting tiles too, so even the smallest enemy group, with
    // indices 0 to 4, gets one tile for soldiers at index 4.
    if (index % 4 == 0) return scenes::Templates::UnitsTile();
    return rng.Unit() < 0.15f ? scenes::Templates::SailTile() : scenes::Templates::PlainTile();
}

// Free tiles of every kind.
const engine::Template& FreeTileKind(SplitMix& rng) {
    const float r = rng.Unit();
    // The limits are cumulative: an even draw from 0 to 1 gives 55% plain, 25% soldier, 10% sail
    // and 10% turret tiles.
    if (r < 0.55f) return scenes::Templates::PlainTile();
    if (r < 0.80f) return scenes::Templates::UnitsTile();
    if (r < 0.90f) return scenes::Templates::SailTile();
    return scenes::Templates::TurretTile();
}

// Seats a soldier on a free slot of `tile`, as if the group had collected it there.
void Seat(ControlSystem& group, UnitsIsland& tile) {
    engine::SceneObject& o =
        engine::Copy(scenes::Templates::DrowningUnit(), nullptr, tile.IslandPosition());
    auto& unit = *o.GetBehaviour<Varn::UnitNamespace::Unit>();
    o.SetTag("Unit");
    group.AddUnit(unit);
    unit.meshRenderer->GetObject().SetActive(true);
    // The tile must still have an empty slot, as the result is used unchecked; Grow asks for the
    // count before each call.
    const Vec3 offset = tile.GetRandomEmptyUnitContainer()->ConnectUnit(&unit);
    unit.SetPosition(tile.GetTransform().LocalPosition() + offset);
    unit.CurrentIsland = &tile;
}

// Grows `group` (whose first tiles sit on `start`, relative to `origin`) to `count` tiles.
// Each unit-bearing tile seats `soldiers` soldiers.
void Grow(ControlSystem& group, Cell origin, const std::vector<Cell>& start,
          const std::vector<Cell>& blob, const CellMap& map, const std::string& tag, int soldiers,
          SplitMix& rng) {
    // The template already brings the tiles on `start`. GrowBlob only appends, so those cells come
    // first in `blob` and are skipped here: the player's 40 cells need 37 new tiles.
    for (size_t i = start.size(); i < blob.size(); ++i) {
        const Cell c{origin.x + blob[i].x, origin.z + blob[i].z};
        engine::SceneObject& o =
            engine::Copy(GroupTileKind(static_cast<int>(i), rng), nullptr, map.Position(c));
        o.SetTag(tag);
        auto* tile = o.GetBehaviour<GenericIsland>();
        group.AddIslandTile(tile);
        if (auto* seats = dynamic_cast<UnitsIsland*>(tile))
            for (int k = 0; k < soldiers && seats->GetEmptyUnitContainerCount() > 0; ++k)
                Seat(group, *seats);
    }
}

}  // namespace

BusyStage::BusyStage(int scale, uint32_t seed) {
    engine::ClassState::ResetAll();
    world_.GetRandom().Seed(seed);
    // The layout has its own generator, so numbers the game's code takes from the world's do not
    // shift it.
    SplitMix rng(seed);
    // The area in cells grows with the scale, which keeps the crowding about even: 30 cells a side
    // at scale 1, 42 at 2 and 60 at 4.
    const int side = static_cast<int>(std::lround(kCells * std::sqrt(static_cast<double>(scale))));
    CellMap map(side);
    LevelManager::SetSize(static_cast<float>(side));

    auto& manager = world_.CreateObject("LevelManager").AddBehaviour<LevelManager>();
    scenes::UseGamePalette(manager);

    engine::SceneObject& canvas = world_.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    stick_ =
        &world_.CreateObject("Joystick", &canvas.GetTransform()).AddBehaviour<engine::Joystick>();
    engine::SceneObject& cameraObject = world_.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition(Vec3{0, 12, -9});
    auto& camera = cameraObject.AddBehaviour<Varn::Utility::CameraLook>();

    // The player in the middle.
    const Cell centre{side / 2, side / 2};
    const std::vector<Cell> playerStart{{0, 0}, {-1, 0}, {1, 0}};  // the template's tiles
    player_ = engine::Copy(scenes::Templates::PlayerGroup(), nullptr, map.Position(centre))
                  .GetBehaviour<PlayerIslands>();
    player_->PlayerJoystick = stick_;
    player_->cameraView = &camera;
    manager.player = player_;
    camera.lookTarget = &player_->GetTransform();
    camera.cameraTransform = &cameraObject.GetTransform();
    camera.lookOffset = Vec3{0, 12, -9};
    camera.angle = Vec3{55, 0, 0};
    const std::vector<Cell> playerBlob = GrowBlob(playerStart, kPlayerTiles, rng);
    Grow(*player_, centre, playerStart, playerBlob, map, "FriendIsland", 4, rng);
    // A margin of 3 leaves at least three cells between the player's group and any enemy at the
    // start; enemy groups keep one between each other.
    for (const Cell& c : playerBlob) map.Take({centre.x + c.x, centre.z + c.z}, 3);

    // Enemy groups, each on free cells away from the player and from each other.
    for (int g = 0; g < kEnemyGroups * scale; ++g) {
        const std::vector<Cell> blob =
            GrowBlob({{0, 0}}, rng.Range(kMinEnemyTiles, kMaxEnemyTiles), rng);
        // The shape stays the same and only its place is drawn again. When no try fits, the group
        // is left out, so a stage can have fewer groups than asked for.
        for (int attempt = 0; attempt < 400; ++attempt) {
            const Cell origin{rng.Range(0, side - 1), rng.Range(0, side - 1)};
            const bool fits = std::all_of(blob.begin(), blob.end(), [&](Cell c) {
                return map.FreeForGroup({origin.x + c.x, origin.z + c.z});
            });
            if (!fits) continue;
            auto& group =
                *engine::Copy(scenes::Templates::EnemyGroup(), nullptr, map.Position(origin))
                     .GetBehaviour<ControlSystem>();
            Grow(group, origin, {{0, 0}}, blob, map, "EnemyIsland", 2, rng);
            for (const Cell& c : blob) map.Take({origin.x + c.x, origin.z + c.z}, 1);
            break;
        }
    }

    // Free tiles and drowning soldiers on the cells left.
    auto freeCell = [&]() -> Cell {
        // Blind draws are enough: at scale 1 the fullest stage takes 40 + 200 + 300 + 100 = 640 of
        // 900 cells, so over a quarter stay free.
        for (int attempt = 0; attempt < 100000; ++attempt) {
            const Cell c{rng.Range(0, side - 1), rng.Range(0, side - 1)};
            if (map.Free(c)) return c;
        }
        std::fprintf(stderr, "stage scene: the area is full\n");
        std::abort();
    };
    for (int i = 0; i < kFreeTiles * scale; ++i) {
        const Cell c = freeCell();
        engine::Copy(FreeTileKind(rng), nullptr, map.Position(c));
        map.Take(c, 0);
    }
    for (int i = 0; i < kDrowningUnits * scale; ++i) {
        const Cell c = freeCell();
        engine::Copy(scenes::Templates::DrowningUnit(), nullptr, map.Position(c));
        map.Take(c, 0);
    }
}

BusyStage::~BusyStage() {
    // This runs while world_ and its objects still exist, since members are destroyed after the
    // destructor's body.
    engine::ClassState::ResetAll();
}

void BusyStage::Frame() {
    // Slow circles that wander: the group sweeps the area and meets what lies in it.
    const float t = static_cast<float>(frames_++) * world_.FixedDeltaTime();
    // The angle is in radians: a circle takes about 18 seconds on average, and the sine varies the
    // turning rate between about 0.19 and 0.52 per second, so the turn never reverses.
    const float heading = 0.35f * t + 1.5f * std::sin(0.11f * t);
    stick_->SetDirection(engine::Vec2{std::cos(heading), std::sin(heading)});
    world_.Step(world_.FixedDeltaTime());
}

float BusyStage::PlayerGridError() const {
    float worst = 0.0f;
    // Zero also stands for a missing group, which Summary tells apart.
    if (!player_) return 0.0f;
    for (const auto& tile : player_->Islands) {
        if (!tile) continue;
        const Vec3 p = tile->GetTransform().LocalPosition();
        // Measures to the nearest multiple of 2: 3.9 rounds to 4 and is off by 0.1, and no value
        // can be off by more than 1.
        for (const float v : {p.x, p.z})
            worst = std::max(worst, std::abs(v - 2.0f * std::round(v / 2.0f)));
        worst = std::max(worst, std::abs(p.y));
    }
    return worst;
}

std::string BusyStage::Summary() const {
    if (!player_) return "the player's group is gone";
    const size_t enemies = engine::FindAll<Varn::Utility::FreeInputIslandSystem>().size();
    char text[160];
    std::snprintf(text, sizeof text, "player %zu tiles %zu units, %zu enemy groups, %zu objects",
                  player_->Islands.size(), player_->Units.size(), enemies, world_.ObjectCount());
    return text;
}

}  // namespace testing_support
