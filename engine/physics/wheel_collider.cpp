#include "engine/physics/wheel_collider.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_sim.h"

namespace eng {

namespace {
uint64_t gNextWheelId = 1;
}

WheelCollider::WheelCollider()
    : impl_(std::make_unique<Impl>()), id_(gNextWheelId++), preset_(&DefaultFrictionPreset()) {}

WheelCollider::~WheelCollider() {
    if (physics_) physics_->state().RemoveWheel(*this);
}

void WheelCollider::Awake() {
    ResetWheelData();
    SetFrictionPreset(frictionPreset);
}

void WheelCollider::OnEnable() {
    if (physics_) return;
    if (PhysicsWorld* p = PhysicsWorld::Of(world())) p->state().AddWheel(*this);
}

void WheelCollider::OnDisable() {
    if (physics_) physics_->state().RemoveWheel(*this);
    grounded_ = false;
    impl_->hit = false;
}

void WheelCollider::OnDestroy() {
    OnDisable();
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) {
    if (!grounded_ || !impl_->hit) return false;
    Collider* c = impl_->hitCollider;
    if (!c || !c->alive()) return false;
    hit.collider = c;
    hit.tag = c->gameObject().tag();
    hit.point = bt::V(impl_->point);
    hit.normal = bt::V(impl_->normal);
    hit.forwardDir = bt::V(impl_->fwd);
    hit.sidewaysDir = bt::V(impl_->side);
    hit.forwardSlip = impl_->forwardSlip;
    hit.sidewaysSlip = impl_->sidewaysSlip;
    hit.force = impl_->load;
    if (physics_ && physics_->onWheelGroundTag) physics_->onWheelGroundTag(*this, hit.tag);
    return true;
}

void WheelCollider::SetRadius(float r) {
    radius = r;
    data_.tyreRadius = r;
    impl_->seenRadius = r;
}

void WheelCollider::SetSpringLength(float metres) {
    suspensionDistance = metres;
}

void WheelCollider::SetSpringMaxForce(float newtons) {
    maxSpringForce = newtons;
}

void WheelCollider::SetRimOffset(float metres) {
    rimOffset = metres;
}

bool WheelCollider::SetFrictionPreset(const std::string& name) {
    const FrictionPreset* p = FindFrictionPreset(name);
    if (!p) {
        log::Warning("WheelCollider: no friction preset '" + name + "'");
        frictionPreset = preset_->name;
        return false;
    }
    preset_ = p;
    frictionPreset = name;
    appliedPreset_ = name;
    return true;
}

void WheelCollider::ResetWheelData() {
    data_.tyreRadius = radius;
    data_.mass = mass;
    impl_->seenRadius = radius;
    impl_->seenMass = mass;
}

void WheelCollider::Restart() {
    omega_ = 0.0f;
    rpm_ = 0.0f;
    grounded_ = false;
    travel_ = 1.0f;
    compression_ = 0.0f;
    overExtended_ = false;
    bottomedOut_ = false;
    Impl& m = *impl_;
    m.hit = false;
    m.hitCollider = nullptr;
    m.hitBody = nullptr;
    m.load = 0.0f;
    m.forwardSlip = m.sidewaysSlip = 0.0f;
}

glm::vec3 WheelCollider::hubPosition() const {
    // From the wheel's current pose and the last contact, so it never lags the body.
    const float susp = Bounded(suspensionDistance, 0.0f, kMaxSuspension, 0.0f);
    const float drop =
        grounded_ ? Bounded(impl_->hitDistance - Bounded(data_.tyreRadius, 0.01f, kMaxWheelRadius, 0.4f),
                            0.0f, susp, susp)
                  : susp;
    return transform().position() - transform().up() * drop;
}

void WheelCollider::Update() {
    if (!visualWheel || !visualWheel->alive()) return;
    glm::vec3 outward = transform().right();
    if (Rigidbody* rb = attachedRigidbody())
        if (rb->transform().InverseTransformPoint(transform().position()).x < 0) outward = -outward;
    visualWheel->transform().SetPosition(hubPosition() +
                                         outward * Bounded(rimOffset, -kMaxRimOffset, kMaxRimOffset, 0.0f));
    const glm::quat steer = glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0));
    const glm::quat spin = glm::angleAxis(spinAngle_, glm::vec3(1, 0, 0));
    visualWheel->transform().SetRotation(transform().rotation() * steer * spin);
}

}  // namespace eng
