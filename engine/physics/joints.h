#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>

#include "engine/core/component.h"

class btRigidBody;
class btTypedConstraint;

namespace eng {

class Rigidbody;

// Base of the joints: ties the Rigidbody on this object to `connectedBody`, or
// to the world when that is null. The connected side's anchor is taken where
// the anchor is when the joint is made (or changed), so making a joint never
// yanks anything. Destroying or disabling the component removes the constraint.
class Joint : public Component {
  public:
    Joint();
    ~Joint() override;

    glm::vec3 anchor{0.0f};                                     // on this object, local space, m
    glm::vec3 axis{1.0f, 0.0f, 0.0f};                           // local space
    Ref<Rigidbody> connectedBody;                               // null = the world
    bool enableCollision = false;                               // may the two bodies collide with each other
    float breakForce = std::numeric_limits<float>::infinity();  // N; breaking disables the component

    // Re-attaches to another body (null = the world) from the current poses.
    void SetConnectedBody(Ref<Rigidbody> body);
    void ClearConnectedBody() { SetConnectedBody(nullptr); }
    // Call after changing anchor, axis or limits from code.
    void Rebuild();
    bool broken() const { return broken_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- used by the physics layer ---------------------------------------------
    // A new constraint between a (this object's body) and b (null = world), anchors local to each body's
    // frame.
    virtual btTypedConstraint* Build(btRigidBody& a, btRigidBody* b) = 0;
    btTypedConstraint* constraint() const { return constraint_; }

  protected:
    friend struct PhysicsState;
    btTypedConstraint* constraint_ = nullptr;
    class PhysicsWorld* physics_ = nullptr;  // set while registered
    uint64_t jointId_;
    float referenceAngle_ = 0.0f;
    Rigidbody* builtFor_ = nullptr;
    bool broken_ = false;
};

// Rotation about `axis` through `anchor`, optionally limited or motored.
class HingeJoint : public Joint {
  public:
    bool useLimits = false;
    float minLimit = 0.0f;  // degrees
    float maxLimit = 0.0f;  // degrees
    bool useMotor = false;
    float motorTargetVelocity = 0.0f;  // degrees/s
    float motorForce = 0.0f;           // N·m, the most the motor may apply
    float angle() const;               // degrees from the pose at creation
    btTypedConstraint* Build(btRigidBody& a, btRigidBody* b) override;
};

// Six axes, each locked, limited or free. Linear axes are the joint's local x
// (= `axis`), y (= `secondaryAxis`) and z. For a rope, make all three linear
// motions Limited with `linearLimit` = rope length and the angles Free.
class ConfigurableJoint : public Joint {
  public:
    enum Motion { Locked = 0, Limited = 1, Free = 2 };
    glm::vec3 secondaryAxis{0.0f, 1.0f, 0.0f};  // local space
    int xMotion = Locked, yMotion = Locked, zMotion = Locked;
    int angularXMotion = Free, angularYMotion = Free, angularZMotion = Free;
    float linearLimit = 0.0f;         // m, each limited linear axis moves within ±linearLimit
    float lowAngularXLimit = -45.0f;  // degrees
    float highAngularXLimit = 45.0f;  // degrees
    float angularYLimit = 45.0f;      // ± degrees
    float angularZLimit = 45.0f;      // ± degrees
    btTypedConstraint* Build(btRigidBody& a, btRigidBody* b) override;
};

}  // namespace eng
