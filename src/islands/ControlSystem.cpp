#include "islands/ControlSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/look/Gizmos.h"
#include "engine/world/Random.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "levels/LevelManager.h"
#include "world/GenericIsland.h"
#include "world/IslandConsts.h"
#include "world/Node.h"
#include "world/Tags.h"
#include "world/Unit.h"

namespace Varn::IslandsNamespace {

using engine::Vec3;

void ControlSystem::OnCreate() {
    SystemTransform = &GetTransform();
    // The preset tiles are the group's from the start, not only from its first frame: a
    // group copied in mid-frame would otherwise show tiles that belong to nobody.
    for (auto& tile : Islands)
        if (tile) tile->islandSystem = this;
}

void ControlSystem::OnFirstFrame() {
    // A colour given before this set-up (an enemy's steering may run first) is kept.
    if (!IslandSkin()) SetIslandSkin(LevelManager::GetDefaultSkin());
    for (auto& tile : Islands)
        if (tile) tile->islandSystem = this;
    offsetSize = 3;
    StartRoutine(RandomUnitsMove());
}

void ControlSystem::OnFixedStep() {
    stepAxis_ = Axis();
    if (Lock) return;
    const Vec3 direction = engine::Normalized(stepAxis_);
    const Vec3 delta = direction * engine::Time::FixedDeltaTime() * MoveSpeed;
    SystemTransform->Translate(delta);

    // The oars sound while the group, where the step has taken it, is still steered: at the
    // area's edge that can differ from the step's own direction.
    if (moveSounder && !moveSounds.empty()) {
        if (engine::SqrMagnitude(Axis()) > 0.01f && !moveSounder->IsPlaying()) {
            const int pick = engine::Random::Range(0, static_cast<int>(moveSounds.size()));
            moveSounder->PlayOneShot(moveSounds[static_cast<size_t>(pick)]);
        }
    }
}

namespace {
bool Faces(const GenericIsland& tile, const Utility::ConnectingSides& side, const Vec3& cell) {
    return engine::SqrMagnitude(tile.IslandPosition() + side.Side * IslandConsts::TileDSize -
                                cell) < 0.25f;
}
}  // namespace

GenericIsland* ControlSystem::TileAt(const Vec3& position, const GenericIsland* except) const {
    for (const auto& tile : Islands)
        if (tile && tile.Get() != except &&
            engine::SqrMagnitude(tile->IslandPosition() - position) < 1.0f)
            return tile.Get();
    return nullptr;
}

void ControlSystem::AddIslandTile(GenericIsland* island) {
    if (!island) return;
    Islands.emplace_back(island);
    island->GetTransform().SetParent(SystemTransform.Get(), true);
    // A tile placed on a cell arrives at a world point that the group's frame can only give
    // back to within rounding: put it exactly on its cell, so that neighbours stay 2 apart
    // however far the group sails. A tile that is off the grid by more than that drift keeps
    // the place where it joined.
    const Vec3 local = island->GetTransform().LocalPosition();
    const Vec3 cell{std::round(local.x / IslandConsts::TileDSize) * IslandConsts::TileDSize,
                    local.y,
                    std::round(local.z / IslandConsts::TileDSize) * IslandConsts::TileDSize};
    if (std::abs(cell.x - local.x) <= kCellDrift && std::abs(cell.z - local.z) <= kCellDrift)
        island->GetTransform().SetLocalPosition(cell);
    island->islandSystem = this;
    const Vec3 position = island->IslandPosition();
    for (size_t i = 0; i < Islands.size(); ++i) {
        GenericIsland* t = Islands[i].Get();
        if (!t || t == island) continue;
        if (engine::SqrMagnitude(t->IslandPosition() - position) > 4.1f) continue;
        // A side takes only the tile on the cell it faces. When that side is taken already
        // (two tiles on one cell), the nearest open side faces open water and stays open.
        if (auto* side = t->GetClosestSide(position); side && Faces(*t, *side, position))
            side->ConnectIsland(island);
        if (auto* side = island->GetClosestSide(t->IslandPosition());
            side && Faces(*island, *side, t->IslandPosition()))
            side->ConnectIsland(t);
    }
    island->Paint(IslandSkin());
    OnIslandConnect(*island);
}

void ControlSystem::ReserveForClaims() {
    size_t claims = 0;
    for (const auto& tile : Islands)
        if (const GenericIsland* t = tile.Get(); t && t->isConnectig()) ++claims;
    const auto reserve = [](auto& list, size_t needed) {
        if (needed > list.capacity()) list.reserve(std::max(needed, 2 * list.capacity()));
    };
    reserve(Islands, Islands.size() + claims);
    // A turret tile brings its gunner along, who joins the units and the group's children.
    reserve(Units, Units.size() + claims);
    SystemTransform->ReserveChildren(2 * claims);
}

void ControlSystem::AddUnit(Unit& unit) {
    unit.GetTransform().SetParent(SystemTransform.Get(), true);
    unit.DisableCollider();
    Units.emplace_back(&unit);
    OnUnitConnect(unit);
}

void ControlSystem::PaintSystem() {
    for (auto& tile : Islands)
        if (tile) tile->Paint(IslandSkin());
    const engine::Material* unitSkin = LevelManager::GetColorUnit(IslandSkinID());
    for (auto& unit : Units)
        if (unit) unit->Paint(unitSkin);
}

void ControlSystem::OnIslandConnect(GenericIsland&) {}
void ControlSystem::OnUnitConnect(Unit&) {}

void ControlSystem::FreeTile(GenericIsland& tile) {
    tile.GetTransform().SetParent(nullptr, true);
    tile.GetObject().SetTag(Tags::NeutralIsland);
    tile.DisconnectAll();
    tile.Paint(LevelManager::GetDefaultSkin());
}

void ControlSystem::DestroyGroupObject() {
    if (Alive()) engine::Destroy(GetObject());
}

void ControlSystem::DisableIsland(Vec3) {
    IsConnecting = true;
    OnDisableIsland.Invoke();
    for (auto& tile : Islands)
        if (tile) FreeTile(*tile);
    Islands.clear();
    DestroyGroupObject();
}

// ------------------------------------------------------------ placement on the outer ring

void ControlSystem::CreateOffsetZone(int size) {
    if (size < 1) return;
    const float h = static_cast<float>(size) * 0.5f;
    const int f = static_cast<int>(std::floor(h));
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            if (j == i + f || j == i - f || i + j == f || i + j == size + f - 1) {
                OuterSides.push_back(Vec3{2.0f * std::ceil(static_cast<float>(i) - h), 0.0f,
                                          2.0f * std::ceil(static_cast<float>(j) - h)});
            }
        }
    }
}

void ControlSystem::PutIslandNearTo(GenericIsland* island) {
    if (IsConnecting || !island) return;
    if (Islands.empty() || !Islands[0] || OuterSides.empty()) {
        engine::Log::Write("PutIslandNearTo: " + GetObject().Name() +
                           " has no tile or no free offset to place a tile at");
        return;
    }
    IsConnecting = true;
    island->GetObject().SetTag(Islands[0]->GetObject().Tag());

    const Vec3 origin = SystemTransform->Position();
    const Vec3 tilePosition = island->IslandPosition();
    size_t best = 0;
    float bestDistance = engine::SqrMagnitude(origin + OuterSides[0] - tilePosition);
    for (size_t i = 1; i < OuterSides.size(); ++i) {
        const float d = engine::SqrMagnitude(origin + OuterSides[i] - tilePosition);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    auto* body = island->GetBehaviour<engine::Body>();
    if (body) body->SetVelocity(Vec3{0.0f});
    island->IslandTransform->SetPosition(origin + OuterSides[best]);
    OuterSides.erase(OuterSides.begin() + static_cast<std::ptrdiff_t>(best));
    if (OuterSides.empty()) {
        offsetSize += 2;
        CreateOffsetZone(offsetSize);
    }
    if (auto node = island->MyNode()) node->SetObject(nullptr);
    AddIslandTile(island);
    if (body) body->SetVelocity(Vec3{0.0f});
    IsConnecting = false;
}

void ControlSystem::OnDrawGizmos(engine::Gizmos& gizmos) {
    gizmos.color = engine::Gizmos::Color{1, 0, 0, 1};
    const Vec3 origin = SystemTransform ? SystemTransform->Position() : GetTransform().Position();
    for (const Vec3& offset : OuterSides) gizmos.DrawWireCube(origin + offset, Vec3{1.7f});
}

}  // namespace Varn::IslandsNamespace
