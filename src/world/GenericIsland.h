#pragma once

#include <memory>
#include <vector>

#include "engine/base/Curve.h"
#include "engine/look/MeshRenderer.h"
#include "engine/objects/Behaviour.h"
#include "engine/step/Collider.h"
#include "world/ConnectingSides.h"
#include "world/ICollectable.h"
#include "world/ICollector.h"
#include "world/INodeable.h"
#include "world/IPaintable.h"

namespace Varn::UnitNamespace {
class Unit;
}

namespace Varn::IslandsNamespace {

using UnitNamespace::Unit;
class ControlSystem;

namespace detail {
// A tile is both a collector and a collectable, and both contracts name a Position: the
// collector's is a world point, the collectable's a local one. These keep the two apart.
class CollectorPart : public Generic::ICollector {
  public:
    engine::Vec3 Position() const final { return CollectorPosition(); }
    virtual engine::Vec3 CollectorPosition() const = 0;
};
class CollectablePart : public Generic::ICollectable {
  public:
    engine::Vec3 Position() const final { return CollectablePosition(); }
    virtual engine::Vec3 CollectablePosition() const = 0;
};
}  // namespace detail

// One square tile: a member of a group or a free tile on the water.
class GenericIsland : public engine::Behaviour,
                      public detail::CollectorPart,
                      public detail::CollectablePart,
                      public Generic::INodeable,
                      public Generic::IPaintable {
  public:
    float gameAreaSize = 0.0f;
    engine::Ref<engine::Transform> IslandTransform;
    engine::Ref<ControlSystem> islandSystem;
    engine::Vec3 ClosestPosition_{0.0f};
    engine::Curve curve;
    engine::Ref<engine::Collider> islandCollider;
    std::vector<Utility::ConnectingSides> SideTiles;
    std::vector<engine::Ref<engine::MeshRenderer>> Materials;
    Utility::ConnectingSides* closestSide = nullptr;  // one of SideTiles, or none

    // ICollector
    engine::Vec3 CollectorPosition() const override;
    engine::Vec3 ClosestPosition() const override { return ClosestPosition_; }
    bool isConnectig() const override { return isConnectig_; }
    void SetisConnectig(bool connecting) override { isConnectig_ = connecting; }

    // ICollectable
    engine::Vec3 CollectablePosition() const override;
    void SetPosition(const engine::Vec3& p) override;
    engine::Vec3 Scale() const override;
    void SetScale(const engine::Vec3& s) override;
    const engine::Curve& Curve() const override { return curve; }
    void SetCurve(const engine::Curve& c) override { curve = c; }
    bool isMoving() const override { return isMoving_; }
    void SetisMoving(bool moving) override { isMoving_ = moving; }

    // INodeable
    std::shared_ptr<Generic::Node> MyNode() const override { return MyNode_.lock(); }
    void SetMyNode(std::weak_ptr<Generic::Node> node) override { MyNode_ = std::move(node); }

    engine::Vec3 IslandPosition() const;
    Utility::ConnectingSides* GetClosestSide(const engine::Vec3& position);
    std::vector<GenericIsland*> GetConnectedIslands() const;
    void Disconnect(const GenericIsland* tile);
    void DisconnectAll();

    // Overridable, in this order.
    void Paint(const engine::Material* mat) override;
    void OnTakeBy(Generic::ICollector& collector,
                  Generic::ConnectCallback actionOnConnect) override;
    void OnFixedStep() override;
    virtual void OnUnitTake(engine::Collider& other);
    // Whether OnUnitTake does anything: a tile that takes no soldiers ignores their contacts.
    virtual bool TakesUnits() const { return false; }
    virtual void OnUnitConnectToThis(Unit& unit);
    virtual void OnIslandConnectToThis(GenericIsland& islandTile);

    void OnIslandTake(engine::Collider& other);

    // Tells the world which contacts tiles do nothing with, so that it need not find them.
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDeactivate() override;
    void OnContactEnter(engine::Collider& other) override { HandleContact(other); }
    void OnContactStay(engine::Collider& other) override { HandleContact(other); }

  protected:
    // What this tile is pulling in while isConnectig, so that a claim that ends without a join
    // (the claimed object destroyed or hidden on the way) frees this tile to collect again.
    engine::Ref<Generic::ICollectable> claimed_;
    // The group this tile claimed for. The claimed tile joins only that group: if this tile
    // has since been freed and taken by another group, the tile arrives free.
    engine::Ref<ControlSystem> claimingGroup_;
    void EndClaim();

  private:
    void HandleContact(engine::Collider& other);
    void OnClaimedArrived(Generic::ICollectable& claimed);
    void PullBackIntoArea();

    std::weak_ptr<Generic::Node> MyNode_;
    bool isMoving_ = false;
    bool isConnectig_ = false;
};

}  // namespace Varn::IslandsNamespace
