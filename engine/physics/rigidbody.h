#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

class btRigidBody;

namespace eng {

struct BodyRecord;  // the Bullet side, in physics_state.h

// A simulated body. Its shape is the compound of every collider on its object
// and its children, except those under another Rigidbody. Field changes (mass,
// drag, isKinematic, useGravity) take effect at the next physics step.
// Velocities are world space.
class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;          // kg
    float drag = 0.0f;          // linear damping, 1/s
    float angularDrag = 0.05f;  // angular damping, 1/s
    bool isKinematic = false;   // moved by its transform, pushes dynamic bodies, feels nothing
    bool useGravity = true;

    glm::vec3 velocity() const;  // m/s
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // rad/s
    void SetAngularVelocity(const glm::vec3& w);
    // Velocity of a world point moving with the body, m/s.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    // Centre of mass in the object's local space, m. Computed from the colliders
    // (volume-weighted) until set; ResetCenterOfMass goes back to the computed one.
    glm::vec3 centerOfMass() const;
    void SetCenterOfMass(const glm::vec3& local);
    void ResetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;

    // Forces act during the next physics step (all its sub-steps); impulses and
    // velocity changes at once. Vectors in world space, positions in world space.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPosition,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);  // N·m, world axes
    void AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);

    // Pose of the body's object; setting it teleports (velocities are kept).
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);

    void WakeUp();
    bool IsSleeping() const;
    // Rebuild the compound shape now (colliders added or changed from code).
    void RebuildShape();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- used by the physics layer ---------------------------------------------
    BodyRecord* record() const { return record_; }
    btRigidBody* bullet() const;
    // Forces gathered since the last step (world space, about the centre of mass).
    glm::vec3 pendingForce{0.0f};
    glm::vec3 pendingTorque{0.0f};

  private:
    friend struct PhysicsState;
    BodyRecord* record_ = nullptr;
    class PhysicsWorld* physics_ = nullptr;  // set while registered
    std::optional<glm::vec3> customCenterOfMass_;
    glm::vec3 computedCenterOfMass_{0.0f};
    // Velocities set before the Bullet body exists.
    glm::vec3 earlyVelocity_{0.0f}, earlyAngularVelocity_{0.0f};
};

}  // namespace eng
