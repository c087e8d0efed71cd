#include "world/GenericIsland.h"

#include <limits>

#include "engine/world/World.h"
#include "islands/ControlSystem.h"
#include "levels/LevelManager.h"
#include "levels/PlayArea.h"
#include "world/ExtendetCollectable.h"
#include "world/IslandConsts.h"
#include "world/Node.h"
#include "world/Tags.h"

namespace Varn::IslandsNamespace {

using engine::Vec3;

engine::Vec3 GenericIsland::CollectorPosition() const {
    if (closestSide) return IslandPosition() + closestSide->Side * IslandConsts::TileDSize;
    return IslandPosition();
}

Vec3 GenericIsland::CollectablePosition() const {
    return IslandTransform->LocalPosition();
}
void GenericIsland::SetPosition(const Vec3& p) {
    IslandTransform->SetLocalPosition(p);
}
Vec3 GenericIsland::Scale() const {
    return IslandTransform->LocalScale();
}
void GenericIsland::SetScale(const Vec3& s) {
    IslandTransform->SetLocalScale(s);
}

Vec3 GenericIsland::IslandPosition() const {
    return IslandTransform->Position();
}

Utility::ConnectingSides* GenericIsland::GetClosestSide(const Vec3& position) {
    Utility::ConnectingSides* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const Vec3 centre = IslandPosition();
    for (auto& side : SideTiles) {
        if (!side.isEmpty()) continue;
        const float d = engine::SqrMagnitude(centre + side.Side - position);
        if (d < bestDistance) {
            best = &side;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<GenericIsland*> GenericIsland::GetConnectedIslands() const {
    std::vector<GenericIsland*> out;
    for (const auto& side : SideTiles)
        if (side.connectedIsland) out.push_back(side.connectedIsland.Get());
    return out;
}

void GenericIsland::Disconnect(const GenericIsland* tile) {
    for (auto& side : SideTiles)
        if (side.connectedIsland.RawPointer() == tile && side.connectedIsland)
            side.ConnectIsland(nullptr);
}

void GenericIsland::DisconnectAll() {
    // A side whose neighbour was destroyed earlier is open too, and shows its board again.
    for (auto& side : SideTiles)
        if (side.connectedIsland.RawPointer() != nullptr) side.ConnectIsland(nullptr);
}

void GenericIsland::Paint(const engine::Material* mat) {
    for (auto& renderer : Materials)
        if (renderer) renderer->material = mat;
}

void GenericIsland::OnTakeBy(Generic::ICollector& collector,
                             Generic::ConnectCallback actionOnConnect) {
    engine::Ref<GenericIsland> self{this};
    Generic::ConnectCallback lost{self, [self](Generic::ICollectable&) {
                                      // The claiming tile is gone: this tile stays free.
                                      self->GetObject().SetTag(Tags::NeutralIsland);
                                  }};
    StartRoutine(Generic::ExtendetCollectable::ConnectToCollector(
        engine::Ref<Generic::ICollectable>{this}, engine::Ref<Generic::ICollector>{&collector},
        std::move(actionOnConnect), std::move(lost)));
}

void GenericIsland::OnUnitTake(engine::Collider&) {}
void GenericIsland::OnUnitConnectToThis(Unit&) {}
void GenericIsland::OnIslandConnectToThis(GenericIsland&) {}

void GenericIsland::OnIslandTake(engine::Collider& other) {
    engine::SceneObject& target = other.GetObject();
    target.SetTag(GetObject().Tag());
    isConnectig_ = true;
    claimingGroup_ = islandSystem;
    // The claim starts a routine, so this frame allocates anyway; the arrival need not.
    if (islandSystem) islandSystem->ReserveForClaims();
    auto* collectable = target.GetBehaviour<Generic::ICollectable>();
    if (!collectable) {
        EndClaim();
        return;
    }
    claimed_ = collectable;
    engine::Ref<GenericIsland> self{this};
    collectable->OnTakeBy(*this, Generic::ConnectCallback{self, [self](Generic::ICollectable& c) {
                                                              self->OnClaimedArrived(c);
                                                          }});
}

void GenericIsland::OnClaimedArrived(Generic::ICollectable& claimed) {
    auto* tile = dynamic_cast<GenericIsland*>(&claimed);
    if (!tile) {
        EndClaim();
        return;
    }
    if (auto node = tile->MyNode()) node->SetObject(nullptr);
    // The group we claimed for may have broken up while the tile was on its way (it stays
    // free, also when another group has taken this tile meanwhile), or another claim of the
    // group may have filled the cell first: claims reserve nothing.
    const bool joins = islandSystem && islandSystem == claimingGroup_ &&
                       !islandSystem->TileAt(tile->IslandPosition(), tile);
    if (joins) {
        islandSystem->AddIslandTile(tile);
    } else {
        tile->GetObject().SetTag(Tags::NeutralIsland);
        tile->Paint(LevelManager::GetDefaultSkin());
    }
    closestSide = nullptr;
    if (auto* body = tile->GetBehaviour<engine::Body>()) body->SetVelocity(Vec3{0.0f});
    if (joins) OnIslandConnectToThis(*tile);
    EndClaim();
}

void GenericIsland::EndClaim() {
    closestSide = nullptr;
    isConnectig_ = false;
    claimed_.Reset();
    claimingGroup_.Reset();
}

void GenericIsland::OnCreate() {
    // Two tiles of the same side pass each other by: every branch of HandleContact needs the
    // tags to differ.
    for (const char* side : {Tags::NeutralIsland, Tags::FriendIsland, Tags::EnemyIsland}) {
        const engine::Tag tag = engine::Tag::Of(side);
        GetWorld().IgnoreContacts(tag, tag);
    }
    // A tile that takes no soldiers does nothing with a drowning one it touches.
    if (!TakesUnits()) IgnoreContactsWith(engine::Tag::Of(Tags::NeutralUnit));
}

void GenericIsland::HandleContact(engine::Collider& other) {
    if (isMoving_ || isConnectig_) return;
    // Every touching pair of tiles comes here on every step: tags are compared as ids.
    static const engine::Tag neutralIsland = engine::Tag::Of(Tags::NeutralIsland);
    static const engine::Tag neutralUnit = engine::Tag::Of(Tags::NeutralUnit);
    static const engine::Tag enemyIsland = engine::Tag::Of(Tags::EnemyIsland);
    static const engine::Tag friendIsland = engine::Tag::Of(Tags::FriendIsland);
    engine::SceneObject& otherObject = other.GetObject();
    const engine::Tag otherTag = otherObject.GetTag();
    const engine::Tag ownTag = GetObject().GetTag();

    if (otherTag == neutralIsland) {
        if (ownTag == neutralIsland || !islandSystem || !islandSystem->TakesFreeTiles()) return;
        closestSide = GetClosestSide(otherObject.GetTransform().Position());
        if (!closestSide) return;
        otherObject.SetTag(ownTag);
        OnIslandTake(other);
    } else if (otherTag == neutralUnit) {
        OnUnitTake(other);
    } else if ((otherTag == enemyIsland && ownTag == friendIsland) ||
               (otherTag == friendIsland && ownTag == enemyIsland)) {
        if (!islandSystem) return;
        auto* otherTile = otherObject.GetBehaviour<GenericIsland>();
        engine::Ref<ControlSystem> target =
            otherTile ? otherTile->islandSystem : engine::Ref<ControlSystem>{};
        islandSystem->StartBattle(target, other.GetBounds().ClosestPoint(IslandPosition()));
    }
}

void GenericIsland::OnFixedStep() {
    // A claim that was made (connecting also by other means makes none) ends once what it
    // pulls in is gone or has stopped on the way.
    if (isConnectig_ && claimed_.RawPointer() != nullptr) {
        Generic::ICollectable* c = claimed_.Get();
        if (!c || !c->isMoving()) EndClaim();
    }
    // A claimed tile on its way is the collect motion's, also when its cell lies beyond the edge.
    if (!islandSystem && !isMoving_) PullBackIntoArea();
}

void GenericIsland::PullBackIntoArea() {
    engine::Transform& t = *IslandTransform;
    const Vec3 p = t.Position();
    if (PlayArea::Outside(p, gameAreaSize)) t.SetPosition(p - engine::Normalized(p) * 0.1f);
}

void GenericIsland::OnFirstFrame() {
    gameAreaSize = LevelManager::Size();
    engine::Ref<GenericIsland> self{this};
    LevelManager::OnGameAreaSizeChanged().Add(
        self, [self](int size) { self->gameAreaSize = static_cast<float>(size); });
}

void GenericIsland::OnDeactivate() {
    // A hidden tile's collect motion has ended with it.
    isMoving_ = false;
}

}  // namespace Varn::IslandsNamespace
