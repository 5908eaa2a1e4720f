#pragma once

#include <string>
#include <string_view>

namespace eng {

class Component;

// What the core needs of the component registry (which lives in engine/data):
// operations by name for timed calls, and type names for messages.
class Reflection {
  public:
    virtual ~Reflection() = default;
    virtual bool CallOperation(Component& component, std::string_view op, std::string& error) = 0;
    virtual std::string TypeNameOf(const Component& component) const = 0;
    // Drops what a dead component's fields hold of other dead components. Two
    // that point at each other would otherwise keep each other alive for ever;
    // references to live ones stay, so a dead component keeps its last values.
    virtual void DropDeadReferences(Component& /*component*/) {}
};

// The physics layer plugs in here; the world steps it after each fixed step
// and lets it deliver the contacts it collected only once the step returned.
class PhysicsHook {
  public:
    virtual ~PhysicsHook() = default;
    virtual void Step(double dt) = 0;
    virtual void DeliverCallbacks() = 0;
};

}  // namespace eng
