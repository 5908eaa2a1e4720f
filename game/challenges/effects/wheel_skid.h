#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/physics/wheel_collider.h"

namespace eng {
class Registry;
class Rigidbody;
}  // namespace eng

class Skidmarks;

// How hard a tyre skids, in m/s-like units: the sideways slide plus the
// spin (or lock) of the tyre against the ground, the spin weighing less the
// faster the truck goes and not at all from 10 m/s. `sideways` and `forward`
// are the truck's velocity across and along the wheel, `surfaceSpeed` the
// tyre's rim speed.
float SkidAmount(float sideways, float forward, float surfaceSpeed);

// Lays skid marks where its wheel slides or spins, continuing its strip while
// the skid lasts; none in water. One per wheel, on the wheel's object.
class WheelSkid : public eng::Component {
  public:
    static constexpr float SKID_FX_SPEED = 0.5f;        // skid below this leaves no mark
    static constexpr float MAX_SKID_INTENSITY = 20.0f;  // skid at full opacity
    static constexpr float WHEEL_SLIP_MULTIPLIER = 10.0f;

    std::shared_ptr<eng::Rigidbody> rb;  // the truck's body; its parent's when not set
    std::shared_ptr<Skidmarks> skidmarksController;
    std::shared_ptr<eng::WheelCollider> wheelCollider;
    eng::WheelHit wheelHitInfo;
    int lastSkid = -1;  // the section this wheel's strip ends in, -1 when not skidding

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    static void Register(eng::Registry& registry);

  private:
    double lastFixedUpdateTime_ = 0.0;  // s, scaled
};
