#pragma once

#include <vector>

namespace engine {

class Body;

// The bodies that have a velocity, moved every fixed step in creation order. A body that
// starts moving waits in a list of its own and is merged in at the next step, so that keeping
// the order costs one pass however many start; the lists keep their room.
class MovingBodies {
  public:
    // Called when a body that is not in the list is given a velocity.
    void Add(Body& body);
    // Moves every moving body by its velocity over `seconds`; those at rest leave the list.
    void Step(float seconds);
    void ReleaseDestroyed();
    void Clear();

  private:
    void MergeStarted();

    std::vector<Body*> moving_;  // creation order
    std::vector<Body*> started_, merged_;
};

}  // namespace engine
