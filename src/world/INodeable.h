#pragma once

#include <memory>

namespace Varn::Generic {

class Node;

// Was placed on a grid cell. The cell belongs to its grid: once the grid is laid anew the
// reference reads as gone.
class INodeable {
  public:
    virtual ~INodeable() = default;
    virtual std::shared_ptr<Node> MyNode() const = 0;
    virtual void SetMyNode(std::weak_ptr<Node> node) = 0;
};

}  // namespace Varn::Generic
