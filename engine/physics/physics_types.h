#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace eng {

class Collider;
class Rigidbody;
class GameObject;

// Every layer: the default mask of ray casts.
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kLayerCount = 32;

// How AddForce and friends apply their vector.
enum class ForceMode {
    Force,           // N (or N·m), spread over the fixed step, mass-dependent
    Impulse,         // N·s (or N·m·s), at once, mass-dependent
    VelocityChange,  // m/s (or rad/s), at once, ignores mass
    Acceleration,    // m/s² (or rad/s²), spread over the fixed step, ignores mass
};

// The nearest hit of a ray cast.
struct RaycastHit {
    Collider* collider = nullptr;  // valid until the next physics step
    glm::vec3 point{0.0f};         // world space, m
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;  // m from the ray's origin
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
};

// One contact of a collision, seen from the side that receives the callback.
struct ContactPoint {
    glm::vec3 point{0.0f};   // world space, m
    glm::vec3 normal{0.0f};  // world space, pointing from the other collider towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0.0f;  // m, negative when penetrating
};

// What OnCollisionEnter/Stay/Exit receive. Seen from the receiving side: `collider`
// is the other side's collider.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other side's rigid body, null when it is static
    GameObject* gameObject = nullptr;  // the other collider's object
    // Velocity of the other side minus this side at the first contact, taken before
    // the step resolved it (m/s): a truck landing on the ground sees +y.
    glm::vec3 relativeVelocity{0.0f};
    glm::vec3 impulse{0.0f};             // total impulse the step applied on this side, N·s
    std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace eng
