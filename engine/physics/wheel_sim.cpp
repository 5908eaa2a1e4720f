#include "engine/physics/wheel_sim.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace {

// Below this ground speed slips are measured against it, so they stay finite at rest.
constexpr float kSlipSpeedFloor = 0.5f;
// Below this contact speed the tyre holds like static friction (no creep on slopes).
constexpr float kStaticSpeed = 0.5f;
constexpr float kMaxSpin = 400.0f;  // rad/s, a wheel spinning in the air stops there
float Inertia(const WheelData& d) {
    const float mass = Bounded(d.mass, 0.0f, kMaxWheelMass, 20.0f);
    const float r = Bounded(d.tyreRadius, 0.01f, kMaxWheelRadius, 0.4f);
    return std::max(0.5f * mass * r * r, 0.05f);
}

float InverseMassAt(const btRigidBody& b, const btVector3& rel, const btVector3& dir) {
    const btVector3 rxd = rel.cross(dir);
    return b.getInvMass() + rxd.dot(b.getInvInertiaTensorWorld() * rxd);
}

btVector3 GroundVelocity(const btRigidBody* ground, const btVector3& p) {
    return ground ? ground->getVelocityInLocalPoint(p - ground->getCenterOfMassPosition())
                  : btVector3(0, 0, 0);
}

void BrakeSpin(float& omega, float torque, float inertia, float h) {
    const float d = torque * h / inertia;
    omega = std::abs(omega) <= d ? 0.0f : omega - std::copysign(d, omega);
}

}  // namespace

bool WheelPrepare(WheelCollider& w, PhysicsState& state) {
    if (w.frictionPreset != w.appliedPreset_) w.SetFrictionPreset(w.frictionPreset);
    auto& m = w.impl();
    // A radius or mass written straight into the fields counts from the next step.
    if (w.radius != m.seenRadius || w.mass != m.seenMass) w.ResetWheelData();
    m.body = nullptr;
    if (m.foundVersion != state.version) {
        m.found = nullptr;
        for (GameObject* o = &w.gameObject(); o && !m.found; o = o->parent())
            m.found = o->GetComponent<Rigidbody>();
        m.foundVersion = state.version;
    }
    if (Rigidbody* rb = m.found; rb && rb->record() && rb->record()->body && !rb->isKinematic)
        m.body = rb->record();
    if (!m.body) return false;
    // The wheel's pose on the body from local transforms: cheaper than world
    // matrices, and exact while nothing in between is scaled.
    glm::vec3 pos(0.0f);
    glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
    const GameObject* bodyObject = &m.body->rb->gameObject();
    const GameObject* o = &w.gameObject();
    bool plain = true;
    for (; o && o != bodyObject; o = o->parent()) {
        const Transform& t = o->transform();
        if (t.localScale != glm::vec3(1.0f)) plain = false;
        pos = t.localPosition + t.localRotation * pos;
        rot = t.localRotation * rot;
    }
    const float steer = glm::radians(w.steerAngle);
    m.steerCos = std::cos(steer);
    m.steerSin = std::sin(steer);
    m.inertia = Inertia(w.data_);
    m.radius = Bounded(w.data_.tyreRadius, 0.01f, kMaxWheelRadius, 0.4f);
    m.mask = state.MaskOfLayer(w.gameObject().layer);
    if (plain && o == bodyObject) {
        m.localToBody = bt::T(pos - m.body->com, rot);
    } else {
        glm::vec3 scale;
        WorldPose(w.gameObject(), pos, rot, scale);
        m.localToBody = m.body->body->getWorldTransform().inverse() * bt::T(pos, rot);
    }
    return true;
}

void WheelSuspension(WheelCollider& w, PhysicsState& state, float h) {
    auto& m = w.impl();
    m.maxTotal = 0.0f;
    m.accLong = m.accLat = 0.0f;
    m.locked = false;
    if (!m.body) {
        m.hit = w.grounded_ = false;
        return;
    }
    btRigidBody& b = *m.body->body;
    const btTransform wt = b.getWorldTransform() * m.localToBody;
    const btVector3 up = wt.getBasis().getColumn(1);  // a rotation's columns are unit already
    const btVector3 fwd0 = wt.getBasis().getColumn(2);
    const btVector3 origin = wt.getOrigin();
    const float susp = Bounded(w.suspensionDistance, 0.0f, kMaxSuspension, 0.0f);
    const float r = m.radius;
    const float inertia = m.inertia;
    const float reach = susp + r;
    m.up = up;

    PhysicsState::RayResult ray;
    const bool found = state.CastRay(origin, origin - up * reach, m.mask, false, m.body, ray);
    if (!found) {
        m.hit = w.grounded_ = false;
        m.hitCollider = nullptr;
        m.hitBody = nullptr;
        m.hitDistance = reach;
        m.load = 0.0f;
        w.compression_ = 0.0f;
        w.travel_ = 1.0f;
        w.overExtended_ = w.bottomedOut_ = false;
        w.omega_ += w.motorTorque * h / inertia;
        BrakeSpin(w.omega_, std::max(w.brakeTorque, 0.0f) + 0.5f, inertia, h);
        w.omega_ = std::clamp(w.omega_, -kMaxSpin, kMaxSpin);
        return;
    }

    m.hit = w.grounded_ = true;
    m.point = ray.point;
    m.normal = ray.normal;
    m.hitDistance = ray.fraction * reach;
    m.hitCollider = ray.collider;
    m.hitBody = nullptr;
    if (const auto* proxy = static_cast<const ObjectProxy*>(ray.object->getUserPointer());
        proxy && proxy->isBodyCompound && proxy->body && proxy->body->body &&
        !proxy->body->body->isStaticOrKinematicObject())
        m.hitBody = proxy->body->body.get();

    const float compression = reach - m.hitDistance;
    w.bottomedOut_ = susp <= 0.0f || compression >= susp;
    const float spring = std::min(compression, susp);
    w.compression_ = spring;
    w.travel_ = susp > 0.0f ? 1.0f - spring / susp : 0.0f;
    w.overExtended_ = susp > 0.0f && spring < 0.02f * susp;

    const btVector3 com = b.getCenterOfMassPosition();
    const btVector3 relPoint = m.point - com;
    btVector3 v = b.getVelocityInLocalPoint(relPoint) - GroundVelocity(m.hitBody, m.point);
    const float compressing = -v.dot(up);
    float force = std::clamp(w.spring * spring + w.damper * compressing, 0.0f,
                             Bounded(w.maxSpringForce, 0.0f, FLT_MAX, 0.0f));
    if (std::isnan(force)) force = 0.0f;  // a NaN spring or damper pushes nothing
    b.applyImpulse(up * (force * h), relPoint);
    if (m.hitBody) m.hitBody->applyImpulse(-up * (force * h), m.point - m.hitBody->getCenterOfMassPosition());
    if (w.bottomedOut_) {
        // The bump stop: no further compression, and a gentle push out of it.
        v = b.getVelocityInLocalPoint(relPoint) - GroundVelocity(m.hitBody, m.point);
        const float approach = -v.dot(up);
        const float over = std::max(compression - susp, 0.0f);
        const float j = (std::max(approach, 0.0f) + over * 0.2f / h) / InverseMassAt(b, relPoint, up);
        b.applyImpulse(up * j, relPoint);
        force += j / h;
    }
    m.load = force;

    // Tyre frame on the ground, turned by the steering angle (+ = right).
    const btVector3 fwd = fwd0 * m.steerCos + up.cross(fwd0) * m.steerSin;
    const btVector3& n = m.normal;
    btVector3 fg = fwd - n * fwd.dot(n);
    if (fg.length2() < 1e-8f) fg = fwd;
    m.fwd = fg.normalized();
    m.side = n.cross(m.fwd);  // both unit and perpendicular
    m.appPoint = m.point + up * Bounded(w.forceAppPointDistance, 0.0f, r, 0.0f);
    const btVector3 relApp = m.appPoint - com;
    m.relApp = relApp;
    // Aim at the velocity after this sub-step's gravity and forces, so a held truck holds.
    m.drift = (b.getGravity() + b.getTotalForce() * b.getInvMass()) * h;
    float kLong = InverseMassAt(b, relApp, m.fwd), kLat = InverseMassAt(b, relApp, m.side);
    if (m.hitBody) {
        const btVector3 rg = m.point - m.hitBody->getCenterOfMassPosition();
        kLong += InverseMassAt(*m.hitBody, rg, m.fwd);
        kLat += InverseMassAt(*m.hitBody, rg, m.side);
    }
    m.mEffLong = 1.0f / kLong;
    m.mEffLat = 1.0f / kLat;
    m.longDenominator = kLong + r * r / inertia;

    // Drive and brake act on the wheel's spin; the tyre then couples spin and ground.
    const FrictionPreset& p = *w.preset_;
    const float normalLoad = force * std::max(up.dot(n), 0.0f);
    w.omega_ += w.motorTorque * h / inertia;
    const float brake = std::max(w.brakeTorque, 0.0f);
    const float rolling = p.rollingResistance * normalLoad * r;
    BrakeSpin(w.omega_, brake + rolling, inertia, h);
    // A wheel the brake (or just rolling resistance) has stopped holds the ground.
    m.locked = brake + rolling > 0.0f && w.omega_ == 0.0f;

    v = b.getVelocityInLocalPoint(relApp) - GroundVelocity(m.hitBody, m.point);
    const float vLong = v.dot(m.fwd), vLat = v.dot(m.side);
    const float floor = std::max(std::abs(vLong), kSlipSpeedFloor);
    m.forwardSlip = (w.omega_ * r - vLong) / floor;
    m.sidewaysSlip = glm::degrees(std::atan2(vLat, floor));
    const float still = std::clamp(1.0f - std::sqrt(vLong * vLong + vLat * vLat) / kStaticSpeed, 0.0f, 1.0f);
    const float fLong = std::max(p.Curve(std::abs(m.forwardSlip) / p.peakSlip), still);
    const float fLat = std::max(p.Curve(std::abs(m.sidewaysSlip) / p.peakSlipAngle), still);
    m.maxTotal = p.grip * normalLoad * h;
    m.maxLong = m.maxTotal * fLong;
    m.maxLat = m.maxTotal * fLat;
    if (m.locked) m.maxLong = std::min(m.maxLong, (brake + rolling) * h / r);
}

void WheelFriction(WheelCollider& w, float /*h*/) {
    auto& m = w.impl();
    if (!m.hit || !m.body || m.maxTotal <= 0.0f) return;
    btRigidBody& b = *m.body->body;
    const float r = m.radius;
    btVector3 v = b.getVelocityInLocalPoint(m.relApp) + m.drift;
    if (m.hitBody) v -= GroundVelocity(m.hitBody, m.point);
    const float vLong = v.dot(m.fwd), vLat = v.dot(m.side);

    float dLong = m.locked ? -vLong * m.mEffLong : (w.omega_ * r - vLong) / m.longDenominator;
    float accLong = std::clamp(m.accLong + dLong, -m.maxLong, m.maxLong);
    float accLat = std::clamp(m.accLat - vLat * m.mEffLat, -m.maxLat, m.maxLat);
    const float total = std::sqrt(accLong * accLong + accLat * accLat);
    if (total > m.maxTotal && total > 0.0f) {
        accLong *= m.maxTotal / total;
        accLat *= m.maxTotal / total;
    }
    dLong = accLong - m.accLong;
    const float dLat = accLat - m.accLat;
    m.accLong = accLong;
    m.accLat = accLat;
    const btVector3 j = m.fwd * dLong + m.side * dLat;
    b.applyImpulse(j, m.relApp);
    if (m.hitBody) m.hitBody->applyImpulse(-j, m.point - m.hitBody->getCenterOfMassPosition());
    if (!m.locked) w.omega_ -= dLong * r / m.inertia;
}

void WheelFinish(WheelCollider& w, float h) {
    auto& m = w.impl();
    if (m.hit && m.locked) w.omega_ = 0.0f;
    w.omega_ = std::clamp(w.omega_, -kMaxSpin, kMaxSpin);
    w.rpm_ = w.omega_ * 60.0f / (2.0f * glm::pi<float>());
    constexpr float kTurn = 2.0f * glm::pi<float>();
    w.spinAngle_ += w.omega_ * h;
    if (w.spinAngle_ > kTurn || w.spinAngle_ < -kTurn) w.spinAngle_ = std::fmod(w.spinAngle_, kTurn);
}

}  // namespace eng
