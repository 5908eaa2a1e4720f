#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/friction_preset.h"

namespace eng {

class Collider;
class PhysicsWorld;
struct PhysicsState;
class Rigidbody;

// What the wheel stands on, from its last physics sub-step.
struct WheelHit {
    Collider* collider = nullptr;  // valid until the next physics step
    std::string tag;               // the hit collider's object tag
    glm::vec3 point{0.0f};         // contact point, world space, m
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 forwardDir{0.0f, 0.0f, 1.0f};   // rolling direction on the ground
    glm::vec3 sidewaysDir{1.0f, 0.0f, 0.0f};  // to the wheel's right on the ground
    float forwardSlip = 0.0f;   // slip ratio: (wheel surface speed - ground speed) / speed, + when spinning
    float sidewaysSlip = 0.0f;  // slip angle, degrees, + when sliding to the right
    float force = 0.0f;         // suspension (normal) force, N
};

// Per-wheel values that tuning resets and restarts (see ResetWheelData).
struct WheelData {
    float tyreRadius = 0.4f;  // m; the value the tyre rolls on
    float mass = 20.0f;       // kg
};

// One wheel of a vehicle, on an object under the vehicle's Rigidbody. The
// suspension is a ray from the wheel object's position along its down axis,
// suspensionDistance + radius long. Spring and damper push the body up at the
// contact; the tyre's longitudinal force comes from the slip ratio of the spinning
// wheel and its lateral force from the slip angle, both from the friction
// preset's curve and limited together by a friction circle. At walking speed the
// tyre holds like static friction, so a braked truck stands still on a slope.
// Forces are applied inside every physics sub-step; set torques in FixedUpdate.
class WheelCollider : public Component {
  public:
    WheelCollider();
    ~WheelCollider() override;

    // --- authored -----------------------------------------------------------------
    float radius = 0.4f;                 // m (copied into wheelData().tyreRadius when it changes)
    float mass = 20.0f;                  // kg (spin inertia 0.5 m r²)
    float suspensionDistance = 0.3f;     // spring length, m: full extension below the wheel object
    float spring = 35000.0f;             // N/m
    float damper = 4500.0f;              // N·s/m
    float maxSpringForce = 60000.0f;     // N, the spring and damper together never push harder
    float rimOffset = 0.0f;              // m, visual wheel moved outward (away from the body's centre line)
    float forceAppPointDistance = 0.2f;  // m above the contact where tyre forces act (less roll)
    std::string frictionPreset = "SurfaceGeneric";
    ObjectRef visualWheel;  // placed, steered and spun each frame; its scale is left alone

    // --- driven by the game (usually in FixedUpdate) ---------------------------------
    float motorTorque = 0.0f;  // N·m, + drives forward
    float brakeTorque = 0.0f;  // N·m, >= 0
    float steerAngle = 0.0f;   // degrees about the wheel's up axis, + turns right

    // --- read --------------------------------------------------------------------------
    float rpm() const { return rpm_; }  // revolutions per minute, + rolling forward
    bool isGrounded() const { return grounded_; }
    // The ground under the wheel; on a hit also reports its tag to
    // PhysicsWorld::onWheelGroundTag. False (hit untouched) in the air.
    bool GetGroundHit(WheelHit& hit);
    // Extension of the spring, 0..1: 1 = fully extended (also in the air),
    // 0 = fully compressed. A pair's difference is what an anti-roll bar acts on.
    float springTravel() const { return travel_; }
    float compression() const { return compression_; }  // m, 0 = fully extended
    // Grounded with the spring (almost) fully extended: the ground barely reaches the wheel.
    bool overExtended() const { return overExtended_; }
    // The spring is fully compressed and the bump stop takes the load.
    bool bottomedOut() const { return bottomedOut_; }
    // Centre of the wheel (hub) in world space, where the visual wheel goes (without rim offset).
    glm::vec3 hubPosition() const;
    const FrictionPreset& preset() const { return *preset_; }
    Rigidbody* attachedRigidbody() const;

    // --- tuning ---------------------------------------------------------------------------
    void SetRadius(float r);
    void SetSpringLength(float metres);  // suspensionDistance
    void SetSpringMaxForce(float newtons);
    void SetRimOffset(float metres);
    // False (preset unchanged, logged) for an unknown name.
    bool SetFrictionPreset(const std::string& name);
    WheelData& wheelData() { return data_; }
    // Copies the component's values (radius, mass) into the wheel data.
    void ResetWheelData();
    // Forgets the dynamic state: spin, slips, contact, damper history.
    void Restart();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // --- used by the physics layer ---------------------------------------------------------
    struct Impl;
    Impl& impl() { return *impl_; }
    uint64_t id() const { return id_; }

  private:
    std::unique_ptr<Impl> impl_;
    uint64_t id_;
    WheelData data_;
    const FrictionPreset* preset_;
    std::string appliedPreset_;

    float rpm_ = 0.0f;
    float omega_ = 0.0f;      // rad/s
    float spinAngle_ = 0.0f;  // radians, for the visual wheel
    bool grounded_ = false;
    float travel_ = 1.0f;
    float compression_ = 0.0f;
    bool overExtended_ = false;
    bool bottomedOut_ = false;
    PhysicsWorld* physics_ = nullptr;  // set while registered

    friend struct PhysicsState;
    friend bool WheelPrepare(WheelCollider&, PhysicsState&);
    friend void WheelSuspension(WheelCollider&, PhysicsState&, float);
    friend void WheelFriction(WheelCollider&, float);
    friend void WheelFinish(WheelCollider&, float);
};

}  // namespace eng
