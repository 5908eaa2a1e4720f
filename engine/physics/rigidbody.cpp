/*
 * Fronts a Bullet body that may not exist yet. Enabling registers the component with the physics
 * state; calls that need the Bullet body go through Live, which runs a Sync if it has not been
 * built. Until then velocities wait in the early fields, while continuous forces gather in
 * pendingForce and pendingTorque. Changes to the shape or centre of mass mark the record and the
 * whole structure dirty, and a Sync picks them up. Vector and rotation inputs pass Refuse before
 * they are stored or handed to Bullet.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/check.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace eng {

Rigidbody::Rigidbody() = default;

// The state was given this object by reference, so it has to let go before the memory does, even
// if OnDisable never ran.
Rigidbody::~Rigidbody() {
    if (physics_) physics_->state().RemoveBody(*this);
}

// A set physics_ means already registered, so enabling twice adds the body once. If the world has
// no PhysicsWorld the component stays unregistered and bullet() stays null.
void Rigidbody::OnEnable() {
    if (physics_) return;
    if (PhysicsWorld* p = PhysicsWorld::Of(world())) p->state().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->state().RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

// The record owns the Bullet body. Null both while unregistered and between registration and the
// first build, so callers must test it.
btRigidBody* Rigidbody::bullet() const {
    return record_ ? record_->body.get() : nullptr;
}

namespace {
// One value that is not finite spreads through every body it touches within a
// step and never leaves: refuse it at the door, naming the body and the call.
template <class V>
bool Refuse(const Rigidbody& rb, const char* call, const char* what, const V& v) {
    // Returns true when the value was refused, so callers leave at once and the old state stands:
    // a NaN given to SetVelocity keeps the previous velocity.
    if (check::Finite(v)) return false;
    check::Refused(std::string("Rigidbody.") + call + " on " + rb.gameObject().Path() + ": " + what + " " +
                   check::Show(v) + " is not finite; refused (look for a division by zero upstream)");
    return true;
}

// The body exists once the physics layer has synced; before that, build it now.
btRigidBody* Live(const Rigidbody& rb, PhysicsWorld* physics) {
    // Can still return null after this, since an unregistered body has no physics layer to build
    // it. Sync is run only when the body is missing, not on each call.
    if (!physics) return nullptr;
    if (!rb.record() || !rb.record()->body) physics->Sync();
    return rb.bullet();
}
}  // namespace

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = bullet()) return bt::V(b->getLinearVelocity());
    return earlyVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (Refuse(*this, "SetVelocity", "velocity", v)) return;
    if (btRigidBody* b = Live(*this, physics_)) {
        b->setLinearVelocity(bt::V(v));
        // Bullet does not move a sleeping body, so a new velocity would have no effect until
        // something else woke it.
        b->activate(true);
    } else {
        earlyVelocity_ = v;
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = bullet()) return bt::V(b->getAngularVelocity());
    return earlyAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (Refuse(*this, "SetAngularVelocity", "angular velocity", w)) return;
    if (btRigidBody* b = Live(*this, physics_)) {
        b->setAngularVelocity(bt::V(w));
        b->activate(true);
    } else {
        earlyAngularVelocity_ = w;
    }
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    // Bullet wants the offset from the centre of mass in world axes, and adds the spin cross that
    // offset to the linear velocity. A spin of 2 rad/s about y at a point 3 m along +x adds -6 m/s
    // along z.
    if (btRigidBody* b = bullet())
        return bt::V(b->getVelocityInLocalPoint(bt::V(worldPoint) - b->getCenterOfMassPosition()));
    return earlyVelocity_;
}

glm::vec3 Rigidbody::centerOfMass() const {
    if (customCenterOfMass_) return *customCenterOfMass_;
    // Collider changes may still be waiting, so sync before reading the computed centre. This
    // getter can therefore do building work.
    if (physics_) physics_->Sync();
    return computedCenterOfMass_;
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    if (Refuse(*this, "SetCenterOfMass", "centre of mass", local)) return;
    customCenterOfMass_ = local;
    if (record_) {
        // Bullet puts a body's origin at its centre of mass, so moving the centre means placing
        // the child shapes anew, not just changing a number. Without a record the value simply
        // waits in customCenterOfMass_.
        record_->shapeDirty = true;
        physics_->state().structureDirty = true;
    }
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_.reset();
    if (record_) {
        record_->shapeDirty = true;
        physics_->state().structureDirty = true;
    }
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    // Bullet's centre until a new one is set and not yet built.
    if (btRigidBody* b = bullet(); b && !record_->shapeDirty) return bt::V(b->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass());
}

// Force and Acceleration only add to pendingForce and work without a Bullet body; Impulse and
// VelocityChange act on the body at once and do nothing if Live finds none.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (Refuse(*this, "AddForce", "force", force)) return;
    switch (mode) {
        case ForceMode::Force:
            pendingForce += force;
            break;
        case ForceMode::Acceleration:
            // Uses the mass at the time of the call: 10 m/s² on 2 kg adds 20 N, and a later change
            // of mass does not alter it.
            pendingForce += force * mass;
            break;
        case ForceMode::Impulse:
            if (btRigidBody* b = Live(*this, physics_)) {
                b->applyCentralImpulse(bt::V(force));
                b->activate(true);
            }
            break;
        case ForceMode::VelocityChange:
            if (btRigidBody* b = Live(*this, physics_)) {
                b->setLinearVelocity(b->getLinearVelocity() + bt::V(force));
                b->activate(true);
            }
            break;
    }
}

void Rigidbody::AddRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    // Only the rotation is applied, so the object's scale does not change the strength of the
    // force.
    AddForce(transform().rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPosition, ForceMode mode) {
    // Both inputs are checked before anything is applied; otherwise a bad position could leave the
    // push in place without its spin.
    if (Refuse(*this, "AddForceAtPosition", "force", force) ||
        Refuse(*this, "AddForceAtPosition", "position", worldPosition))
        return;
    // Mass-free modes become their mass-dependent twins, so the spin they cause is right.
    const bool massFree = mode == ForceMode::VelocityChange || mode == ForceMode::Acceleration;
    const ForceMode m = mode == ForceMode::VelocityChange ? ForceMode::Impulse
                        : mode == ForceMode::Acceleration ? ForceMode::Force
                                                          : mode;
    // A velocity change of 3 m/s on 2 kg becomes an impulse of 6 N·s, which gives the same 3 m/s
    // back once Bullet divides by the mass.
    const glm::vec3 f = massFree ? force * mass : force;
    AddForce(f, m);
    // The lever arm runs from the centre of mass to the point: 10 N along y applied 2 m along +x
    // gives 20 N·m about z. A force through the centre gives none.
    AddTorque(glm::cross(worldPosition - worldCenterOfMass(), f), m);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (Refuse(*this, "AddTorque", "torque", torque)) return;
    switch (mode) {
        case ForceMode::Force:
            pendingTorque += torque;
            break;
        case ForceMode::Acceleration:
            if (btRigidBody* b = Live(*this, physics_)) {
                const btVector3 inertia = b->getLocalInertia();
                const btMatrix3x3 basis = b->getWorldTransform().getBasis();
                // A vector times a matrix applies the transpose, which takes the world vector into
                // the body's axes, where the inertia is diagonal. It is multiplied per axis there
                // and turned back to world: with inertia 4 about z and no rotation, 3 rad/s² about
                // z adds 12 N·m.
                const btVector3 local = bt::V(torque) * basis;
                pendingTorque += bt::V(basis * (local * inertia));
            }
            break;
        case ForceMode::Impulse:
            if (btRigidBody* b = Live(*this, physics_)) {
                b->applyTorqueImpulse(bt::V(torque));
                b->activate(true);
            }
            break;
        case ForceMode::VelocityChange:
            if (btRigidBody* b = Live(*this, physics_)) {
                b->setAngularVelocity(b->getAngularVelocity() + bt::V(torque));
                b->activate(true);
            }
            break;
    }
}

void Rigidbody::AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    AddTorque(transform().rotation() * localTorque, mode);
}

glm::vec3 Rigidbody::position() const {
    return transform().position();
}

void Rigidbody::SetPosition(const glm::vec3& world) {
    if (Refuse(*this, "SetPosition", "position", world)) return;
    transform().SetPosition(world);  // the next step sees a moved body: a teleport
    WakeUp();
}

glm::quat Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::SetRotation(const glm::quat& world) {
    if (Refuse(*this, "SetRotation", "rotation", world)) return;
    transform().SetRotation(world);
    WakeUp();
}

void Rigidbody::WakeUp() {
    // Uses bullet() rather than Live, so waking never forces a build; with no body there is
    // nothing to wake.
    if (btRigidBody* b = bullet()) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = bullet();
    // A body that has not been built counts as awake.
    return b && !b->isActive();
}

void Rigidbody::RebuildShape() {
    if (!record_) return;
    // Both flags must be set before Sync: one marks this body, the other tells the state that
    // there is structural work. SetCenterOfMass sets the same flags but leaves the work to a later
    // Sync.
    record_->shapeDirty = true;
    physics_->state().structureDirty = true;
    physics_->Sync();
}

}  // namespace eng
