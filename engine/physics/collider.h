#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/component.h"

class btCollisionShape;

namespace eng {

class PhysicsWorld;
class Rigidbody;

// Base of every shape. A collider belongs to the nearest enabled Rigidbody on its
// object or a parent (it becomes part of that body's compound shape); without
// one it is static. A trigger reports overlaps and never pushes anything.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.0f};   // shape centre in the object's local space, m
    float friction = 0.6f;    // Bullet contact friction of the body shape (tyres use their own presets)
    float bounciness = 0.0f;  // 0..1

    // The body this collider is part of, or null when static.
    Rigidbody* attachedRigidbody() const { return body_; }
    // Call after changing a shape's size, center or isTrigger from code.
    void Rebuild();

    // Stable id in creation order (deterministic pair ordering).
    uint64_t id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- used by the physics layer ---------------------------------------------
    // A new Bullet shape for this collider at the object's scale (without `center`).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const = 0;
    // Rough volume at scale, m³ (weights the computed centre of mass).
    virtual float Volume(const glm::vec3& scale) const = 0;
    // Extra local offset Bullet needs for this shape (heightfields are centred on their origin).
    virtual glm::vec3 ShapeOffset(const glm::vec3& /*scale*/) const { return glm::vec3(0.0f); }

  private:
    friend struct PhysicsState;
    uint64_t id_;
    Rigidbody* body_ = nullptr;        // set by the physics layer
    PhysicsWorld* physics_ = nullptr;  // set while registered
};

}  // namespace eng
