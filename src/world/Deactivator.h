#pragma once

#include <memory>

#include "engine/objects/Behaviour.h"
#include "world/INodeable.h"

// A pickup on a grid cell that plays its "Enter" animation when one of the player's tiles
// touches it; the animation calls Deactivate.
class Deactivator : public engine::Behaviour, public Varn::Generic::INodeable {
  public:
    // INodeable
    std::shared_ptr<Varn::Generic::Node> MyNode() const override { return MyNode_.lock(); }
    void SetMyNode(std::weak_ptr<Varn::Generic::Node> node) override { MyNode_ = std::move(node); }

    // Frees the cell and hides the pickup; it is not destroyed.
    virtual void Deactivate();

    void OnContactEnter(engine::Collider& other) override;

  private:
    std::weak_ptr<Varn::Generic::Node> MyNode_;
};
