/*
 * Turns joint settings into Bullet constraints. Enabling registers the joint with the PhysicsState
 * of its world but creates no constraint; Build does that from the two bodies' poses at the time
 * it runs. Both Build methods take one world frame from JointFrame and express it in each body's
 * frame, so the two sides coincide at creation and nothing is pulled. The joint and the state
 * share constraint_ and physics_, and a null physics_ means not registered.
 */
#include "engine/physics/joints.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace {

uint64_t gNextJointId = 1;

// The joint's frame in world space: origin at the anchor, x along `axis`,
// y along `secondary` made perpendicular.
btTransform JointFrame(const GameObject& o, const glm::vec3& anchor, const glm::vec3& axis,
                       const glm::vec3& secondary) {
    const glm::quat rot = o.transform().rotation();
    glm::vec3 x = rot * axis;
    if (glm::length(x) < 1e-6f) x = rot * glm::vec3(1, 0, 0);
    x = glm::normalize(x);
    glm::vec3 y = rot * secondary;
    y -= x * glm::dot(x, y);
    // A secondary parallel to the axis leaves nothing after the projection, so a world axis well
    // away from x stands in. With no rotation, axis (0,1,0) and secondary (0,1,0) give y = 0;
    // |x.y| is 1, so y becomes (1,0,0).
    if (glm::length(y) < 1e-4f)
        y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    // btMatrix3x3 takes rows, so x, y and z end up as the columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return btTransform(basis, bt::V(o.transform().TransformPoint(anchor)));
}

constexpr float kDeg = glm::pi<float>() / 180.0f;

}  // namespace

Joint::Joint() : jointId_(gNextJointId++) {}

Joint::~Joint() {
    if (physics_) physics_->state().RemoveJoint(*this);
}

void Joint::OnEnable() {
    if (physics_) return;
    if (PhysicsWorld* p = PhysicsWorld::Of(world())) p->state().AddJoint(*this);
}

void Joint::OnDisable() {
    if (physics_) physics_->state().RemoveJoint(*this);
}

void Joint::OnDestroy() {
    OnDisable();
}

void Joint::SetConnectedBody(Ref<Rigidbody> body) {
    connectedBody = std::move(body);
    Rebuild();
}

void Joint::Rebuild() {
    broken_ = false;
    if (!physics_) return;
    // DestroyJoint returns early without a constraint, so the dirty flag is set here as well.
    physics_->state().DestroyJoint(*this);
    physics_->state().structureDirty = true;
}

btTypedConstraint* HingeJoint::Build(btRigidBody& a, btRigidBody* b) {
    // Bullet's hinge turns about the frame's z axis.
    const btTransform f = JointFrame(gameObject(), anchor, axis, glm::vec3(0, 1, 0));
    const btMatrix3x3& m = f.getBasis();
    // Shifts the columns by one: y, z, x. The joint axis lands on z, and the cyclic order keeps
    // the basis right-handed.
    btMatrix3x3 zAlong(m[0][1], m[0][2], m[0][0], m[1][1], m[1][2], m[1][0], m[2][1], m[2][2], m[2][0]);
    const btTransform world(zAlong, f.getOrigin());
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    const btTransform inA = a.getWorldTransform().inverse() * world;
    const btTransform inB = other.getWorldTransform().inverse() * world;
    auto* h = new btHingeConstraint(a, other, inA, inB);
    if (useLimits) h->setLimit(minLimit * kDeg, maxLimit * kDeg);
    // Bullet expects an impulse per step here, not a torque: 240 N·m becomes 2 N·m·s, which
    // matches the torque for a step of 1/120 s.
    if (useMotor) h->enableAngularMotor(true, motorTargetVelocity * kDeg, motorForce / 120.0f);
    referenceAngle_ = 0.0f;
    return h;
}

float HingeJoint::angle() const {
    // A null constraint fails the cast too, so an unbuilt hinge reads 0.
    if (auto* h = dynamic_cast<btHingeConstraint*>(constraint_))
        return h->getHingeAngle() / kDeg - referenceAngle_;
    return 0.0f;
}

btTypedConstraint* ConfigurableJoint::Build(btRigidBody& a, btRigidBody* b) {
    const btTransform world = JointFrame(gameObject(), anchor, axis, secondaryAxis);
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    const btTransform inA = a.getWorldTransform().inverse() * world;
    const btTransform inB = other.getWorldTransform().inverse() * world;
    auto* c = new btGeneric6DofSpring2Constraint(a, other, inA, inB, RO_XYZ);
    // With linearLimit 2, Locked gives 0..0, Limited -2..2 and Free 1..-1.
    auto range = [](int motion, float lo, float hi, btScalar& outLo, btScalar& outHi) {
        if (motion == Locked) {
            outLo = outHi = 0;
        } else if (motion == Limited) {
            outLo = lo;
            outHi = hi;
        } else {
            outLo = 1;  // lower above upper: free
            outHi = -1;
        }
    };
    btVector3 lo, hi;
    range(xMotion, -linearLimit, linearLimit, lo[0], hi[0]);
    range(yMotion, -linearLimit, linearLimit, lo[1], hi[1]);
    range(zMotion, -linearLimit, linearLimit, lo[2], hi[2]);
    c->setLinearLowerLimit(lo);
    c->setLinearUpperLimit(hi);
    range(angularXMotion, lowAngularXLimit * kDeg, highAngularXLimit * kDeg, lo[0], hi[0]);
    range(angularYMotion, -angularYLimit * kDeg, angularYLimit * kDeg, lo[1], hi[1]);
    range(angularZMotion, -angularZLimit * kDeg, angularZLimit * kDeg, lo[2], hi[2]);
    c->setAngularLowerLimit(lo);
    c->setAngularUpperLimit(hi);
    return c;
}

}  // namespace eng
