#pragma once

#include <memory>

#include "engine/base/Curve.h"
#include "engine/look/Animator.h"
#include "engine/step/Collider.h"
#include "world/Damageable.h"
#include "world/ICollectable.h"
#include "world/INodeable.h"
#include "world/IPaintable.h"
#include "world/UnitContainer.h"

namespace Varn::IslandsNamespace {
class UnitsIsland;
}

namespace Varn::UnitNamespace {

// A soldier: drowning in the water until a tile takes it, then standing on a tile of a group,
// walking between slots and shooting in battles.
class Unit : public Damageable,
             public Generic::ICollectable,
             public Generic::INodeable,
             public Generic::IPaintable {
  public:
    engine::Ref<IslandsNamespace::UnitsIsland> CurrentIsland;
    engine::Vec3 _lastPoint{0.0f};
    engine::Ref<engine::Animator> UnitAnimator;
    engine::Ref<engine::Transform> UnitTransform;
    engine::Curve curve;
    engine::Ref<engine::MeshRenderer> headRenderer;
    engine::Ref<engine::MeshRenderer> bodyRenderer;
    engine::Ref<engine::Collider> unitCollider;

    void SetCurrentHealth(float value) override;

    // ICollectable: the local position and scale of the unit's own transform.
    engine::Vec3 Position() const override { return UnitTransform->LocalPosition(); }
    void SetPosition(const engine::Vec3& p) override { UnitTransform->SetLocalPosition(p); }
    engine::Vec3 Scale() const override { return UnitTransform->LocalScale(); }
    void SetScale(const engine::Vec3& s) override { UnitTransform->SetLocalScale(s); }
    const engine::Curve& Curve() const override { return curve; }
    void SetCurve(const engine::Curve& c) override { curve = c; }
    bool isMoving() const override { return isMoving_; }
    void SetisMoving(bool moving) override { isMoving_ = moving; }
    void OnTakeBy(Generic::ICollector& collector,
                  Generic::ConnectCallback actionOnConnect) override;

    std::shared_ptr<Generic::Node> MyNode() const override { return MyNode_.lock(); }
    void SetMyNode(std::weak_ptr<Generic::Node> node) override { MyNode_ = std::move(node); }

    void Paint(const engine::Material* skin) override;
    // Walks to `point` (in the group's frame) and then stands on `island`.
    virtual void MoveUnit(engine::Vec3 point, IslandsNamespace::UnitsIsland* island,
                          engine::Callback<> actionOnFinish);

    // The slot the unit stands in, or none; a new slot empties the old one.
    UnitContainer* CurrentContainer() const;
    void SetCurrentContainer(UnitContainer* container);

    engine::Vec3 GlobePosition() const { return UnitTransform->Position(); }
    bool InCycle() const { return inCycle; }
    // True while a walk runs: the collect motion leaves the unit moving until it has reached
    // its slot.
    bool Walking() const { return walking_; }
    void DisableCollider();
    void Stop();

    engine::Routine Move(engine::Vec3 point, engine::Callback<> actionOnFinish);
    engine::Routine Damage(engine::Ref<Damageable> damageable, float time,
                           engine::Callback<> actionOnEndDamage);

    // Tell the front end of a shot at `target` and of this unit's death, as it falls; only the
    // look, nothing of the game reads them back.
    void ShowShot(const Damageable& target) const;
    void ShowFall() const;

    void OnDeactivate() override;

  protected:
    bool isMoving_ = false;
    bool inCycle = false;
    std::weak_ptr<Generic::Node> MyNode_;

  private:
    UnitContainer* currentContainer = nullptr;
    engine::Handle containerOwner_{};  // the tile holding currentContainer
    bool hasLastPoint_ = false;
    bool walking_ = false;
};

// A unit that never walks: the gunner of a turret tile.
class StaticUnit : public Unit {
  public:
    void MoveUnit(engine::Vec3 point, IslandsNamespace::UnitsIsland* island,
                  engine::Callback<> actionOnFinish) override;
};

}  // namespace Varn::UnitNamespace
