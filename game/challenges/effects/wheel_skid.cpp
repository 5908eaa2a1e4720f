#include "game/challenges/effects/wheel_skid.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody.h"
#include "game/challenges/effects/skidmarks.h"

namespace {
// The drawn road and surface patches lie a few centimetres over the collider
// the wheel touches: the marks go on top of them, not into them.
constexpr float kDrawnGroundLift = 0.05f;
// A tyre sliding through a ford stirs the water; it leaves nothing on it.
constexpr const char* kUnmarkedGround = "water";
}  // namespace

float SkidAmount(float sideways, float forward, float surfaceSpeed) {
    const float spin = std::max(0.0f, std::abs(forward - surfaceSpeed) * WheelSkid::WHEEL_SLIP_MULTIPLIER *
                                          (10.0f - std::abs(forward)));
    return std::abs(sideways) + spin;
}

void WheelSkid::Awake() {
    if (eng::GameObject* o = world().Find("SkidmarksController"))
        skidmarksController = o->GetComponentRef<Skidmarks>();
    wheelCollider = gameObject().GetComponentRef<eng::WheelCollider>();
    lastFixedUpdateTime_ = world().time().time();
}

void WheelSkid::FixedUpdate() {
    lastFixedUpdateTime_ = world().time().time();
}

void WheelSkid::LateUpdate() {
    if (!skidmarksController || !skidmarksController->alive() || !wheelCollider) return;
    eng::Rigidbody* body = rb ? rb.get() : wheelCollider->attachedRigidbody();
    if (!body || !wheelCollider->GetGroundHit(wheelHitInfo) || wheelHitInfo.tag == kUnmarkedGround) {
        lastSkid = -1;
        return;
    }
    const glm::vec3 velocity = body->velocity();
    // The wheel object turns with the truck, not with the steering.
    const glm::quat axes = transform().rotation();
    const float sideways = (glm::inverse(axes) * velocity).x;
    const float surfaceSpeed = wheelCollider->wheelData().tyreRadius *
                               (2.0f * std::numbers::pi_v<float> * wheelCollider->rpm() / 60.0f);
    const float forward = glm::dot(velocity, axes * glm::vec3(0, 0, 1));
    const float skid = SkidAmount(sideways, forward, surfaceSpeed);
    if (skid < SKID_FX_SPEED) {
        lastSkid = -1;
        return;
    }
    const float opacity = std::clamp(skid / MAX_SKID_INTENSITY, 0.0f, 1.0f);
    // The contact is from the last physics step; the body has moved on since.
    const float since = static_cast<float>(world().time().time() - lastFixedUpdateTime_);
    const glm::vec3 point = wheelHitInfo.point + velocity * since + wheelHitInfo.normal * kDrawnGroundLift;
    lastSkid = skidmarksController->AddSkidMark(point, wheelHitInfo.normal, opacity, lastSkid);
}

void WheelSkid::Register(eng::Registry& registry) {
    registry.Register<WheelSkid>("WheelSkid")
        .Field("rb", &WheelSkid::rb)
        .Field("skidmarksController", &WheelSkid::skidmarksController)
        .Field("wheelCollider", &WheelSkid::wheelCollider)
        .Field("lastSkid", &WheelSkid::lastSkid);
}
