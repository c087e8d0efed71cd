/*
 * Carries a soldier from its grid cell to a slot on a tile, walks it between slots and plays its
 * shooting. OnTakeBy starts the collect motion; MoveUnit later starts Move, which ends in Stop.
 * These steps share the movement flags, which hiding the unit resets. Walks use positions local to
 * the parent, so a walking unit travels along with its group.
 */
#include "world/Unit.h"

#include "engine/look/Effects.h"
#include "engine/objects/Routine.h"
#include "engine/objects/SceneObject.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "islands/IslandSystem.h"
#include "world/ExtendetUnit.h"
#include "world/Node.h"
#include "world/UnitsIsland.h"

namespace Varn::UnitNamespace {

using engine::Vec3;

// The base setter runs first, so the group refreshes its score text after the new value is stored.
// Groups of another type than IslandSystem are skipped.
void Unit::SetCurrentHealth(float value) {
    Damageable::SetCurrentHealth(value);
    if (CurrentIsland && CurrentIsland->islandSystem) {
        if (auto* group =
                dynamic_cast<IslandsNamespace::IslandSystem*>(CurrentIsland->islandSystem.Get()))
            group->UpdateScoreText();
    }
}

UnitContainer* Unit::CurrentContainer() const {
    // The slot lives in its tile: once the tile is gone, so is the slot. The tile's handle is
    // kept here, since the slot itself may already be released memory.
    if (!currentContainer || !containerOwner_.Alive()) return nullptr;
    return currentContainer;
}

void Unit::SetCurrentContainer(UnitContainer* container) {
    // The old slot is emptied before the new one is recorded. ConnectUnit(nullptr) returns without
    // calling back into the unit, so the two methods do not recurse.
    if (UnitContainer* old = CurrentContainer(); old && old != container) old->ConnectUnit(nullptr);
    currentContainer = container;
    containerOwner_ = container ? container->owner : engine::Handle{};
}

void Unit::OnTakeBy(Generic::ICollector& collector, Generic::ConnectCallback actionOnConnect) {
    // The cell has to be freed here, because an occupied cell refuses a new object.
    if (auto node = MyNode()) node->SetObject(nullptr);
    engine::Ref<Unit> self{this};
    Generic::ConnectCallback onConnect{
        self, [self, action = std::move(actionOnConnect)](Generic::ICollectable& c) {
            if (self->UnitAnimator) self->UnitAnimator->SetTrigger("Onboat");
            action(c);
            // self is tested again because action runs the collector's code, which may have
            // removed the unit.
            if (self && self->meshRenderer) self->meshRenderer->GetObject().SetActive(true);
        }};
    StartRoutine(ExtendetUnit::ConnectUnitToIsland(
        self, engine::Ref<Generic::ICollector>{&collector}, std::move(onConnect)));
}

void Unit::Paint(const engine::Material* skin) {
    if (!headRenderer || !bodyRenderer) return;
    headRenderer->material = skin;
    bodyRenderer->material = skin;
}

void Unit::MoveUnit(Vec3 point, IslandsNamespace::UnitsIsland* island,
                    engine::Callback<> actionOnFinish) {
    // Set before the walk starts, since Stop snaps the unit to _lastPoint at its end.
    _lastPoint = point;
    hasLastPoint_ = true;
    StartRoutine(Move(point, std::move(actionOnFinish)));
    CurrentIsland = island;
}

engine::Routine Unit::Move(Vec3 point, engine::Callback<> actionOnFinish) {
    walking_ = true;
    isMoving_ = true;
    // point is a local position, so the way is measured between local positions and then added to
    // the world position that LookAt takes.
    const Vec3 lookAt = GlobePosition() + (point - Position());
    UnitTransform->LookAt(lookAt);
    // Keeps the turn about the vertical axis and drops any tilt.
    UnitTransform->SetEulerAngles(Vec3{0.0f, UnitTransform->EulerAngles().y, 0.0f});
    if (UnitAnimator) UnitAnimator->SetBool("Run", true);

    // The distance is squared: 0.01 means the walk ends within 0.1 of the point, and Stop covers
    // the rest.
    while (engine::SqrMagnitude(point - Position()) > 0.01f) {
        SetPosition(Position() +
                    engine::Normalized(point - Position()) * 3.0f * engine::Time::FixedDeltaTime());
        inCycle = true;
        co_await engine::WaitFixedStep();
    }
    inCycle = false;
    Stop();
    actionOnFinish();
}

void Unit::Stop() {
    // A unit that has never walked stays where it stands.
    if (!hasLastPoint_) {
        _lastPoint = Position();
        hasLastPoint_ = true;
    }
    SetPosition(_lastPoint);
    if (UnitAnimator) UnitAnimator->SetBool("Run", false);
    isMoving_ = false;
    walking_ = false;
}

// Aims at the target and shoots until it is gone, has no health left or the time is over. No
// health is taken off here. The time is checked in steps of 0.1 s: with time 0.35 the loop runs at
// 0, 0.1, 0.2 and 0.3 and ends after about 0.4 s.
engine::Routine Unit::Damage(engine::Ref<Damageable> damageable, float time,
                             engine::Callback<> actionOnEndDamage) {
    isMoving_ = false;
    walking_ = false;
    if (damageable) UnitTransform->LookAt(damageable->GetTransform().Position());
    if (UnitAnimator) UnitAnimator->SetBool("Shoot", true);
    float elapsed = 0.0f;
    while (elapsed <= time && damageable && damageable->CurrentHealth() > 0.0f) {
        if (engine::Effects::Recording()) ShowShot(*damageable);
        elapsed += 0.1f;
        co_await engine::WaitSeconds(0.1f);
    }
    if (UnitAnimator) UnitAnimator->SetBool("Shoot", false);
    actionOnEndDamage();
}

void Unit::ShowShot(const Damageable& target) const {
    const engine::Transform& t = *UnitTransform;
    // From the gun at chest height in front of the soldier to the middle of the target.
    engine::Effects::Shot({t.Position() + t.Up() * 0.7f + t.Forward() * 0.3f,
                           target.GetTransform().Position() + Vec3{0.0f, 0.55f, 0.0f},
                           GetWorld().Seconds()});
}

void Unit::ShowFall() const {
    if (!engine::Effects::Recording() || !bodyRenderer || !headRenderer) return;
    const engine::Transform& t = *UnitTransform;
    engine::FallEffect fall;
    fall.body = bodyRenderer->GetTransform().LocalToWorld();
    fall.head = headRenderer->GetTransform().LocalToWorld();
    fall.skin = bodyRenderer->material ? bodyRenderer->material->GetColor() : engine::Color{};
    fall.pivot = t.Position();
    fall.axis = t.Right();
    fall.at = GetWorld().Seconds();
    engine::Effects::Fall(fall);
}

void Unit::DisableCollider() {
    if (unitCollider) unitCollider->enabled = false;
}

void Unit::OnDeactivate() {
    // A hidden unit's walk or collect motion has ended with it.
    isMoving_ = false;
    walking_ = false;
    inCycle = false;
}

// The callback runs before CurrentIsland changes, so it still sees the former tile. The position
// stays as it is.
void StaticUnit::MoveUnit(Vec3, IslandsNamespace::UnitsIsland* island,
                          engine::Callback<> actionOnFinish) {
    actionOnFinish();
    CurrentIsland = island;
}

}  // namespace Varn::UnitNamespace
