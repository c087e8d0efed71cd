/*
 * Turns broken rules in a running scene into readable lines. AfterFrame is the per-frame entry: it
 * drains the log, runs the four scene checks and passes on just the kinds of fault it has not
 * reported yet. Transforms, groups and slots are judged from the moment alone. The tile check also
 * carries timers over from the previous call, so it has to run every frame with a game time that
 * does not go back. Faults are collected rather than thrown, so one frame can yield several.
 */
#include "support/RunInvariants.h"

#include <cctype>
#include <cmath>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/world/World.h"
#include "islands/ControlSystem.h"
#include "world/GenericIsland.h"
#include "world/Unit.h"
#include "world/UnitsIsland.h"

namespace testing_support {

using engine::Vec3;
using Varn::IslandsNamespace::ControlSystem;
using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::UnitsIsland;
using Varn::UnitNamespace::Unit;

namespace {

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const engine::Quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

std::string Text(const Vec3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// The world position tells apart objects that share a name.
std::string Name(const engine::Behaviour& b) {
    return b.GetObject().Name() + " at " + Text(b.GetTransform().Position());
}

// Off a multiple of the tile distance by more than float noise.
bool OffGrid(float v) {
    // Tiles sit 2 apart: 3.9995 rounds to 4 and passes with 0.0005 to spare, while 3 also rounds
    // to 4 and fails by 1. A NaN compares false and passes here; Walk is what reports it.
    return std::abs(v - 2.0f * std::round(v * 0.5f)) > 1e-3f;
}

// Local values on every level: a world value composed of finite ones is finite (and far
// cheaper to check than composing every world value).
void Walk(const engine::Transform& t, std::vector<std::string>& faults) {
    if (!Finite(t.LocalPosition()) || !Finite(t.LocalRotation()) || !Finite(t.LocalScale()))
        faults.push_back(t.GetObject().Name() +
                         " has a local position, rotation or scale that "
                         "is not finite: " +
                         Text(t.LocalPosition()));
    // Goes on below a faulty transform too, so a bad child gets a line of its own.
    for (const engine::Transform* child : t.Children()) Walk(*child, faults);
}

}  // namespace

std::vector<std::string> RunInvariants::CheckScene(double now) {
    std::vector<std::string> faults;
    CheckTransforms(faults);
    CheckGroups(faults);
    CheckTiles(now, faults);
    CheckSlots(faults);
    return faults;
}

void RunInvariants::AfterFrame(double now, engine::Log::Capture& log,
                               const std::function<std::string()>& where,
                               std::vector<std::string>& faults) {
    // The log comes first because a logged error often explains the scene faults listed after it.
    std::vector<std::string> found = CheckLog(log);
    for (std::string& f : CheckScene(now)) found.push_back(std::move(f));
    for (const std::string& f : found) {
        // The kind is the text without its digits, so a fault that moves about counts once: "at
        // (2, 0, 4)" and "at (6, 0, 8)" both become "at (, , )". Signs and decimal points stay, so
        // "at (-2, 0, 4)" is another kind.
        std::string kind;
        for (const char ch : f)
            if (!std::isdigit(static_cast<unsigned char>(ch))) kind += ch;
        // The prefix is left out of the kind, so a later stage does not bring back a known fault,
        // and where() is called for new kinds alone.
        if (reported_.insert(kind).second) faults.push_back(where() + ": " + f);
    }
}

std::vector<std::string> RunInvariants::CheckLog(engine::Log::Capture& log) {
    std::vector<std::string> faults;
    for (const std::string& line : log.Lines()) {
        // Each comparison adds 0 or 1, and the whole line must match.
        battles_ += line == "vibration";
        losses_ += line == "CallLoseState";
        wins_ += line == "CallWinState";
        // The counter moves only on a lose line, since && stops before it otherwise. The first
        // lose call of a level passes and the second is a fault; StartLevel sets the count back.
        if (line == "CallLoseState" && ++loseCalls_ > 1)
            faults.push_back("a lose call more in one level: " + std::to_string(loseCalls_));
        // Searching backwards from position 0 can match only at the start, so "error: " further
        // along a line does not count.
        if (line.rfind("error: ", 0) == 0) faults.push_back("log: " + line);
    }
    // Without this the next call would count the same battles, wins and losses again.
    log.Clear();
    return faults;
}

void RunInvariants::CheckTransforms(std::vector<std::string>& faults) const {
    // Many behaviours share one root; the set lets each tree be walked once.
    std::unordered_set<const engine::Transform*> roots;
    for (engine::Behaviour* b : engine::FindAll<engine::Behaviour>(true)) {
        const engine::Transform* root = &b->GetTransform();
        while (root->Parent()) root = root->Parent();
        if (roots.insert(root).second) Walk(*root, faults);
    }
}

void RunInvariants::CheckGroups(std::vector<std::string>& faults) const {
    // The owner maps span all groups, to catch a tile or unit held by two of them; the cells below
    // are per group, as two groups may use the same local cell.
    std::map<const GenericIsland*, const ControlSystem*> tileOwner;
    std::map<const Unit*, const ControlSystem*> unitOwner;
    for (ControlSystem* group : engine::FindAll<ControlSystem>()) {
        std::set<std::pair<long, long>> cells;
        for (const auto& tile : group->Islands) {
            if (!tile) continue;
            // emplace keeps the first holder, so on a repeat `it` still names that one. A tile
            // listed twice in the same group is caught as well, with that group named twice.
            auto [it, fresh] = tileOwner.emplace(tile.Get(), group);
            if (!fresh)
                faults.push_back(Name(*tile) + " is held twice: by " + Name(*it->second) + " and " +
                                 Name(*group));
            if (tile->islandSystem.Get() != group)
                faults.push_back(Name(*tile) + " is in the tiles of " + Name(*group) +
                                 " but names " +
                                 (tile->islandSystem ? Name(*tile->islandSystem) : "none"));
            if (tile->GetTransform().Parent() != &group->GetTransform())
                faults.push_back(Name(*tile) + " of " + Name(*group) + " is not its child");
            // Measured in the group's own space, so the grid holds wherever the group has
            // travelled.
            const Vec3 local = tile->GetTransform().LocalPosition();
            if (OffGrid(local.x) || OffGrid(local.z) || std::abs(local.y) > 1e-3f)
                faults.push_back(Name(*tile) + " stands off the grid of " + Name(*group) +
                                 " at local " + Text(local));
            // Halving gives whole cell numbers: local (4, 0, -2) is cell (2, -1). A tile slightly
            // off the grid still rounds to its nearest cell, so an overlap shows even then.
            if (!cells.emplace(std::lround(local.x * 0.5f), std::lround(local.z * 0.5f)).second)
                faults.push_back(Name(*tile) + " shares its cell with another tile of " +
                                 Name(*group));
        }
        for (const auto& unit : group->Units) {
            if (!unit) continue;
            auto [it, fresh] = unitOwner.emplace(unit.Get(), group);
            if (!fresh)
                faults.push_back(Name(*unit) + " is held twice: by " + Name(*it->second) + " and " +
                                 Name(*group));
            if (unit->GetTransform().Parent() != &group->GetTransform())
                faults.push_back(Name(*unit) + " of " + Name(*group) + " is not its child");
        }
    }
}

void RunInvariants::CheckTiles(double now, std::vector<std::string>& faults) {
    // Built anew on each call: a tile that has stopped pulling or gliding, or is gone, is not
    // carried over and so loses its timer.
    Timers pulling, gliding;
    const std::vector<GenericIsland*> tiles = engine::FindAll<GenericIsland>();
    std::unordered_map<const GenericIsland*, Vec3> positions;
    // Each position is worked out once, as the neighbours' link checks need it again.
    for (GenericIsland* tile : tiles) positions.emplace(tile, tile->IslandPosition());
    auto positionOf = [&](const GenericIsland& tile) {
        auto it = positions.find(&tile);
        // A linked neighbour may be absent from the list FindAll gave, so its position is then
        // asked for directly.
        return it != positions.end() ? it->second : tile.IslandPosition();
    };
    for (GenericIsland* tile : tiles) {
        const Vec3 centre = positions[tile];
        if (!Finite(centre)) faults.push_back(Name(*tile) + " is nowhere");
        for (const auto& side : tile->SideTiles) {
            auto where = [&] { return Name(*tile) + ", side " + Text(side.Side); };
            // A board must be active exactly while its side is open; a side without a board is not
            // judged.
            if (side.board && side.board->ActiveSelf() != side.isEmpty())
                faults.push_back(where() + (side.isEmpty() ? ": open without its board"
                                                           : ": shows its board though taken"));
            if (side.isEmpty()) continue;
            const GenericIsland& neighbour = *side.connectedIsland;
            // A tile at (4, 0, 0) with side (1, 0, 0) must find its neighbour at (6, 0, 0), within
            // 0.01.
            const Vec3 cell = centre + side.Side * 2.0f;
            if (glm::length(positionOf(neighbour) - cell) > 1e-2f)
                faults.push_back(where() + " links " + Name(neighbour) + ", not beside it");
            // A tile in no group may have no links at all, so two loose tiles linked to each other
            // are faults too.
            if (!tile->islandSystem || neighbour.islandSystem.Get() != tile->islandSystem.Get())
                faults.push_back(where() + " links " + Name(neighbour) + " outside its group");
        }
        Track(pulling_, pulling, *tile, tile->isConnectig(), now, "pulls a claimed tile", faults);
        Track(gliding_, gliding, *tile, tile->isMoving(), now, "glides to its claimer", faults);
    }
    // Replaced only after the loop, because Track reads the old timers for each tile.
    pulling_ = std::move(pulling);
    gliding_ = std::move(gliding);
}

void RunInvariants::Track(const Timers& before, Timers& after, GenericIsland& tile, bool state,
                          double now, const char* what, std::vector<std::string>& faults) {
    if (!state) return;
    // Assumes the state began this frame, unless an earlier timer is found below.
    Since since{engine::Ref<GenericIsland>{tile}, now};
    // The key is a bare address, which a new tile may get after an old one is gone; the stored
    // handle must still lead to this tile for the old start to count.
    if (auto it = before.find(&tile); it != before.end() && it->second.tile.Get() == &tile)
        since = it->second;
    // A state first seen at 12.0 s is still fine at 17.0 s and becomes a fault on the first check
    // after that.
    if (!since.reported && now - since.start > ClaimLimitSeconds) {
        since.reported = true;  // once, not on every later frame
        faults.push_back(Name(tile) + " " + what + " for more than " +
                         std::to_string(static_cast<int>(ClaimLimitSeconds)) + " s");
    }
    // Stored even after a report, so that the flag lasts as long as the state does.
    after.emplace(&tile, since);
}

void RunInvariants::CheckSlots(std::vector<std::string>& faults) const {
    std::map<const Unit*, const UnitsIsland*> seated;
    for (UnitsIsland* tile : engine::FindAll<UnitsIsland>()) {
        for (const auto& slot : tile->Units) {
            if (slot.isEmpty()) continue;
            // The map spans all tiles, and two slots of one tile holding the same unit are caught
            // as well.
            auto [it, fresh] = seated.emplace(slot.StoredUnit.Get(), tile);
            if (!fresh)
                faults.push_back(Name(*slot.StoredUnit) + " sits in two slots: on " +
                                 Name(*it->second) + " and " + Name(*tile));
        }
    }
}

}  // namespace testing_support
