#pragma once

namespace eng {

class Registry;

// Registers Collider types, Rigidbody, the joints and WheelCollider with their fields and operations.
void RegisterPhysicsTypes(Registry& registry);

}  // namespace eng
