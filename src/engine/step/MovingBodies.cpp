#include "engine/step/detail/MovingBodies.h"

#include <algorithm>

#include "engine/objects/SceneObject.h"
#include "engine/step/Collider.h"

namespace engine {

void MovingBodies::Add(Body& body) {
    body.moving_ = true;
    started_.push_back(&body);
}

void MovingBodies::MergeStarted() {
    if (started_.empty()) return;
    auto bySerial = [](const Body* a, const Body* b) { return a->serial_ < b->serial_; };
    std::sort(started_.begin(), started_.end(), bySerial);
    if (moving_.empty() || moving_.back()->serial_ < started_.front()->serial_) {
        moving_.insert(moving_.end(), started_.begin(), started_.end());
    } else {
        merged_.resize(moving_.size() + started_.size());
        std::merge(moving_.begin(), moving_.end(), started_.begin(), started_.end(),
                   merged_.begin(), bySerial);
        moving_.swap(merged_);
    }
    started_.clear();
}

void MovingBodies::Step(float seconds) {
    MergeStarted();
    // Bodies at rest are not visited, so they stay exactly where they are (a world round trip
    // would walk a child off its local place); those that came to rest leave the list.
    bool anyStopped = false;
    for (Body* b : moving_) {
        const Vec3 velocity = b->Velocity();
        if (velocity == Vec3{0.0f}) {
            anyStopped = true;
            continue;
        }
        if (!b->enabled || b->GetObject().Destroyed() || !b->GetObject().ActiveInHierarchy())
            continue;
        Transform& t = b->GetTransform();
        t.SetPosition(t.Position() + velocity * seconds);
    }
    if (anyStopped) {
        std::erase_if(moving_, [](Body* b) {
            if (b->Velocity() != Vec3{0.0f}) return false;
            b->moving_ = false;
            return true;
        });
    }
}

void MovingBodies::ReleaseDestroyed() {
    // A destroyed object's handle is retired: the test reads the body, not its object.
    auto dead = [](const Body* b) { return !b->Alive(); };
    std::erase_if(moving_, dead);
    std::erase_if(started_, dead);
}

void MovingBodies::Clear() {
    moving_.clear();
    started_.clear();
}

}  // namespace engine
