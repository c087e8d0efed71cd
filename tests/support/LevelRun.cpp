/*
 * Plays levels of randomly laid out stages, built from templates instead of by the game's own
 * generator. Loading scene 1 calls BuildLevel, which makes a fresh island scene, stick and player;
 * FollowFlow then moves between frames through stage start, boss, result screen, loss and reload.
 * StartStage lays out a grid under one stage root, so that ClearStage can remove it in one go.
 * References that empty when their object is gone drive the flow: no player means a reload is
 * under way, no boss after it was sent means the stage is won.
 */
#include "support/LevelRun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/ui/Canvas.h"
#include "islands/CameraLook.h"
#include "islands/FreeInputIslandSystem.h"
#include "world/Unit.h"

namespace testing_support {

using engine::Vec2;
using engine::Vec3;
using Varn::IslandsNamespace::ControlSystem;
using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::IslandSystem;
using Varn::IslandsNamespace::PlayerIslands;

namespace {
constexpr int kStagesPerLevel = 5;
constexpr double kBossCountdown = 6.0;
constexpr double kStageTimeLimit = 25.0;  // the run moves on from a stage it cannot finish
constexpr double kLoseScreen = 1.5;
// Counted in frames because the result screen stops game time, so a wait in seconds would not end.
constexpr int kResultScreenFrames = 20;
constexpr double kPi = 3.14159265358979;
}  // namespace

// Steering gets its own seed, one higher, so its random draws and those of the layout come from
// separate sequences.
LevelRun::LevelRun(TestWorld& t, uint32_t seed, LevelRunStyle style)
    : t_(t), style_(style), rng_(seed), steering_(seed + 1, style.steering) {}

double LevelRun::Now() const {
    return t_.world.Seconds();
}

std::string LevelRun::Where() const {
    std::ostringstream out;
    out << "level " << tally_.levels << ", stage " << stage_ << ", frame " << tally_.frames
        << ", t = " << Now() << " s";
    return out.str();
}

std::vector<std::string> LevelRun::Play(double seconds, size_t maxFaults) {
    std::vector<std::string> faults;
    t_.world.RegisterScene(1, [this](engine::World&) { BuildLevel(); });
    t_.world.LoadScene(1);
    const double end = Now() + seconds;
    // Result screens stop game time for a few frames; a run whose time stands still for
    // longer is a fault, not a hang.
    const int frameBudget = tally_.frames + t_.FramesFor(seconds) + 600;
    while (Now() < end && faults.size() < maxFaults) {
        if (tally_.frames >= frameBudget) {
            faults.push_back("game time stood still: " + Where());
            break;
        }
        // The flow goes first: it may start a reload and empty player_, which the steering check
        // on the next line must see.
        FollowFlow();
        if (player_ && stick_) steering_.Steer(*stick_, *player_, boss_, Now());
        steering_.UpsetEnemies();
        t_.world.Step(steering_.FrameLength(t_.world.FrameLength()));
        ++tally_.frames;
        AfterFrame(faults);
    }
    return faults;
}

void LevelRun::AfterFrame(std::vector<std::string>& faults) {
    invariants_.AfterFrame(
        Now(), t_.log, [this] { return Where(); }, faults);
    tally_.battles = invariants_.Battles();
    tally_.losses = invariants_.Losses();
    if (player_) tally_.mostTiles = std::max(tally_.mostTiles, player_->Islands.size());
    // Adds one per moving tile per frame, so a single tile gliding for ten frames counts ten.
    for (GenericIsland* tile : engine::FindAll<GenericIsland>()) tally_.glides += tile->isMoving();
}

// ------------------------------------------------------------------ the level and its stages

void LevelRun::BuildLevel() {
    ++tally_.levels;
    invariants_.StartLevel();
    // The old island scene refers to a manager from the previous load, so each load needs a new
    // one.
    scene_ = std::make_unique<IslandScene>(t_, style_.firstAreaSize);

    engine::SceneObject& canvas = t_.Create("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    auto& stick =
        t_.world.CreateObject("Stick", &canvas.GetTransform()).AddBehaviour<engine::Joystick>();
    // The stick covers the full width of the canvas and the lower half of its height; zero offsets
    // keep it exactly on those anchors.
    stick.GetRect().anchorMin = {0, 0};
    stick.GetRect().anchorMax = {1, 0.5f};
    stick.GetRect().offsetMin = stick.GetRect().offsetMax = Vec2{0};
    stick_ = &stick;

    auto& player = scene_->PlayerFollowedByCamera(stick);
    scene_->manager.player = &player;
    player_ = &player;

    stage_ = 0;
    // The first stage is left to the next FollowFlow, which runs between frames, instead of being
    // laid out inside the scene's builder.
    stagePending_ = true;
    loseAt_ = -1.0;
    resultFrames_ = 0;
    t_.world.SetTimeScale(1.0f);
}

void LevelRun::FollowFlow() {
    if (!player_) return;  // the scene is being reloaded
    if (stagePending_) {
        stagePending_ = false;
        StartStage();
        return;
    }
    if (resultFrames_ > 0) {
        // Set to 20, the counter reaches zero on the twentieth call after the win; time must run
        // again before the next stage begins.
        if (--resultFrames_ > 0) return;
        t_.world.SetTimeScale(1.0f);
        NextStage();
        return;
    }
    if (invariants_.LoseCalls() > 0) {
        // Remembers when the loss was first seen; a negative value means none yet. Returning below
        // keeps the boss and the time limit from acting on a lost stage.
        if (loseAt_ < 0.0) loseAt_ = Now();
        // Long enough for a second lose call to show.
        if (Now() - loseAt_ > kLoseScreen) Reload();
        return;
    }
    if (!bossSent_ && Now() - stageStart_ > kBossCountdown) SendBoss();
    // SendBoss fills boss_ in the line above, so an empty reference here means that a boss did
    // arrive and is gone.
    if (bossSent_ && !boss_) {
        ++tally_.bosses;
        t_.world.SetTimeScale(0.0f);  // the result screen of a won stage
        resultFrames_ = kResultScreenFrames;
    } else if (Now() - stageStart_ > kStageTimeLimit) {
        NextStage();
    }
}

void LevelRun::NextStage() {
    // Stages count from 1, so 5 is the last one and the level is loaded afresh after it.
    if (stage_ == kStagesPerLevel)
        Reload();  // the level is over
    else
        StartStage();
}

void LevelRun::Reload() {
    loseAt_ = -1.0;
    t_.world.LoadScene(1);
    // Emptying the reference stops both steering and FollowFlow until BuildLevel sets a new
    // player.
    player_.Reset();  // until the new scene is built
}

void LevelRun::ClearStage() {
    // Takes everything still parented to the root with it: groups, free tiles and drowning units.
    if (stageRoot_) engine::Destroy(*stageRoot_);
    // The tiles that beaten groups left on the water go with the stage.
    for (GenericIsland* tile : engine::FindAll<GenericIsland>(true))
        if (!tile->islandSystem && !tile->isMoving() && !tile->GetTransform().Parent())
            engine::Destroy(tile->GetObject());
}

void LevelRun::StartStage() {
    ClearStage();
    ++stage_;
    ++tally_.stages;
    const int k = stage_ - 1;
    // Each stage is 4 larger than the one before: a first size of 20 gives 28 in the third stage.
    const float size = style_.firstAreaSize + 4.0f * static_cast<float>(k);
    scene_->AnnounceAreaSize(size);
    stageRoot_ = &t_.Create("Stage");
    stageStart_ = Now();
    // Cleared together with boss_, or FollowFlow would take the empty reference for a beaten boss.
    bossSent_ = false;
    boss_.Reset();

    // The grid: the cells of the area, 2 apart from -S to S - 2. Groups take a block of cells
    // away from the player; free tiles lie in clumps, often side by side.
    const int cellsPerSide = static_cast<int>(size);
    const Vec3 home = player_->GetTransform().Position();
    std::set<std::pair<int, int>> taken;
    auto at = [&](int i, int j) {
        return Vec3{-size + 2.0f * static_cast<float>(i), 0.0f,
                    -size + 2.0f * static_cast<float>(j)};
    };
    // True when the whole block of 2r + 1 cells a side lies inside the grid, is untaken and keeps
    // at least 7 from the player; r = 2 checks 25 cells.
    auto open = [&](int i, int j, int r) {
        for (int di = -r; di <= r; ++di)
            for (int dj = -r; dj <= r; ++dj) {
                const int a = i + di, b = j + dj;
                if (a < 0 || b < 0 || a >= cellsPerSide || b >= cellsPerSide) return false;
                if (taken.count({a, b}) || glm::length(at(a, b) - home) < 7.0f) return false;
            }
        return true;
    };
    auto place = [&](int r) -> std::optional<std::pair<int, int>> {
        // Gives up after 60 random tries, so a crowded grid yields fewer objects instead of an
        // endless loop. A block that fits is marked as taken at once, which keeps later placements
        // off it.
        for (int tries = 0; tries < 60; ++tries) {
            const int i = Below(cellsPerSide), j = Below(cellsPerSide);
            if (!open(i, j, r)) continue;
            for (int di = -r; di <= r; ++di)
                for (int dj = -r; dj <= r; ++dj) taken.insert({i + di, j + dj});
            return std::pair{i, j};
        }
        return std::nullopt;
    };
    // One more enemy every second stage: a style with 3 gets 3, 3, 4, 4 and 5 over the five
    // stages, if there is room.
    for (int e = 0; e < style_.enemies + k / 2; ++e)
        if (auto c = place(2)) MakeEnemy(at(c->first, c->second), Below(2), Below(3));
    for (int d = 0; d < 1 + k / 2; ++d)
        if (auto c = place(1)) MakeDebris(at(c->first, c->second));
    const int cells = cellsPerSide * cellsPerSide;
    // A clump has one to five tiles, three on average if no step is blocked, hence the division:
    // 400 cells at a share of 0.25 give 33 clumps.
    for (int clumps = static_cast<int>(cells * style_.freeTiles / 3.0f); clumps > 0; --clumps) {
        auto c = place(0);
        if (!c) break;
        auto [i, j] = *c;
        CopyTile(RandomTileKind(), at(i, j));
        for (int more = Below(5); more > 0; --more) {
            const int step = Below(4);
            // Steps 0 and 1 move one cell along i, forwards and back; 2 and 3 do the same along j.
            // A blocked step is used up and the walk stays where it is.
            const int a = i + (step == 0) - (step == 1), b = j + (step == 2) - (step == 3);
            if (!open(a, b, 0)) continue;
            taken.insert({a, b});
            i = a;
            j = b;
            CopyTile(RandomTileKind(), at(i, j));
        }
    }
    // About one spot per fifty cells, rounded down: 576 cells give 11, each with one to three
    // drowning units.
    for (int u = static_cast<int>(cells * 0.02f); u > 0; --u) {
        auto c = place(0);
        if (!c) break;
        for (int n = 1 + Below(3); n > 0; --n)
            engine::Copy(scenes::Templates::DrowningUnit(), &stageRoot_->GetTransform(),
                         RandomCellNear(at(c->first, c->second), 0.8f));
    }
}

void LevelRun::SendBoss() {
    bossSent_ = true;
    // Outside the camera's view: the corner farthest from the player.
    const float s = Varn::IslandsNamespace::LevelManager::Size() - 6.0f;
    const Vec3 p = player_->GetTransform().Position();
    const Vec3 corner{p.x > 0 ? -s : s, 0.0f, p.z > 0 ? -s : s};
    // Three extra tiles, and one more soldier asked for with each stage: none in the first, four
    // in the fifth.
    ControlSystem& boss = MakeEnemy(corner, 3, stage_ - 1);
    boss.GetObject().SetName("Boss");
    boss_ = &boss;
}

// ------------------------------------------------------------------ what the stage holds

Vec3 LevelRun::RandomCellNear(const Vec3& centre, float spread) {
    const float a = static_cast<float>(Uniform() * 2.0 * kPi);
    // The radius is drawn evenly, not by area, so points gather towards the centre. The height
    // stays that of the centre.
    const float r = static_cast<float>(Uniform()) * spread;
    return centre + Vec3{std::cos(a) * r, 0.0f, std::sin(a) * r};
}

const engine::Template& LevelRun::RandomTileKind() {
    // One draw decides: 40% plain, 25% units, 15% turret and 20% sail tiles.
    const double r = Uniform();
    if (r < 0.4) return scenes::Templates::PlainTile();
    if (r < 0.65) return scenes::Templates::UnitsTile();
    if (r < 0.8) return scenes::Templates::TurretTile();
    return scenes::Templates::SailTile();
}

GenericIsland& LevelRun::CopyTile(const engine::Template& tmpl, const Vec3& position) {
    engine::SceneObject& o = engine::Copy(tmpl, &stageRoot_->GetTransform(), position);
    return *o.GetBehaviour<GenericIsland>();
}

ControlSystem& LevelRun::MakeEnemy(const Vec3& position, int extraTiles, int extraUnits) {
    auto& group =
        *engine::Copy(scenes::Templates::EnemyGroup(), &stageRoot_->GetTransform(), position)
             .GetBehaviour<ControlSystem>();
    const Vec3 around[] = {{-2, 0, 0}, {2, 0, 0}, {0, 0, 2}, {0, 0, -2}};
    Varn::IslandsNamespace::UnitsIsland* seats = nullptr;
    for (int i = 0; i < extraTiles && i < 4; ++i) {
        // The third extra tile is a sail and the others carry units. seats ends up as the last
        // unit tile added, the one on the right for a boss with three extras.
        if (i == 2) {
            GenericIsland& sail = CopyTile(scenes::Templates::SailTile(),
                                           group.GetTransform().TransformPoint(around[i]));
            sail.GetObject().SetTag("EnemyIsland");
            group.AddIslandTile(&sail);
        } else {
            seats = &scene_->AddUnitsTile(group, around[i]);
        }
    }
    // Without extra tiles there are no seats and extraUnits has no effect; a full tile ends the
    // loop early.
    for (int i = 0; i < extraUnits && seats; ++i) {
        if (seats->GetEmptyUnitContainerCount() == 0) break;
        scene_->AddUnit(group, *seats, 3.0f);
    }
    return group;
}

void LevelRun::MakeDebris(const Vec3& position) {
    auto& debris = scene_->MakeGroup<IslandSystem>(position, "EnemyIsland", 7);
    // MakeGroup creates the group outside the stage, so it is moved under the root here for
    // ClearStage to find.
    debris.GetTransform().SetParent(&stageRoot_->GetTransform(), true);
    for (const Vec3 local : {Vec3{2, 0, 0}, Vec3{0, 0, 2}}) {
        // Each further tile appears half the time, so debris has one to three tiles.
        if (Uniform() < 0.5) continue;
        GenericIsland& tile =
            CopyTile(scenes::Templates::PlainTile(), debris.GetTransform().TransformPoint(local));
        tile.GetObject().SetTag("EnemyIsland");
        debris.AddIslandTile(&tile);
    }
}

}  // namespace testing_support
