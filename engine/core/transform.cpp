/*
 * Converts poses between local and world space through the chain of parents. The local fields are
 * the source of truth: world setters solve for them, and WorldMatrix caches their product with the
 * parent's matrix. Each rebuild takes a new version number, which is how children notice that an
 * ancestor moved. The setters here refuse values that are not finite and leave the pose as it was.
 */
#include "engine/core/transform.h"

#include <atomic>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/check.h"
#include "engine/core/game_object.h"

namespace eng {

// Scales first, then rotates, then translates. With scale 2, no rotation and position (5, 0, 0),
// the point (1, 0, 0) lands at (7, 0, 0).
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

namespace {
// One counter for every transform: a version is never reused, so a parent
// swapped for another at the same address cannot pass for the old one.
std::atomic<uint64_t> g_worldVersions{0};
}  // namespace

const glm::mat4& Transform::WorldMatrix() const {
    const GameObject* parent = owner_->parent();
    const Transform* up = parent ? &parent->transform() : nullptr;
    // Version 0 stands for no parent or a matrix not yet built, as real versions start at 1.
    const uint64_t upVersion = up ? up->worldVersion() : 0;
    // The pose fields are public, so the cache compares them rather than
    // trusting every writer to say it changed them.
    if (worldVersion_ != 0 && up == cachedParent_ && upVersion == cachedParentVersion_ &&
        localPosition == cachedPosition_ && localRotation == cachedRotation_ && localScale == cachedScale_)
        return world_;
    // Reads the parent's matrix directly, so it relies on the worldVersion() call above to have
    // brought it up to date.
    world_ = up ? up->world_ * LocalMatrix() : LocalMatrix();
    cachedPosition_ = localPosition;
    cachedRotation_ = localRotation;
    cachedScale_ = localScale;
    cachedParent_ = up;
    cachedParentVersion_ = upVersion;
    // Relaxed order is enough: the number only has to be unique and orders no other data.
    worldVersion_ = g_worldVersions.fetch_add(1, std::memory_order_relaxed) + 1;
    return world_;
}

namespace {
// A pose that is not finite would be drawn nowhere and handed to physics as
// such: refuse it, naming the object and the call.
template <class V>
bool Refuse(const GameObject& o, const char* call, const char* what, const V& v) {
    // True means refused and already reported; the caller must then return without touching the
    // pose.
    if (check::Finite(v)) return false;
    check::Refused(std::string("Transform.") + call + " on " + o.Path() + ": " + what + " " + check::Show(v) +
                   " is not finite; refused (look for a division by zero upstream)");
    return true;
}
}  // namespace

glm::vec3 Transform::position() const {
    const GameObject* parent = owner_->parent();
    return parent ? parent->transform().TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    if (Refuse(*owner_, "SetPosition", "position", world)) return;
    const GameObject* parent = owner_->parent();
    localPosition = parent ? parent->transform().InverseTransformPoint(world) : world;
}

// Multiplies the rotations up the chain and leaves scale out, unlike position(), which goes
// through the parent's full matrix.
glm::quat Transform::rotation() const {
    const GameObject* parent = owner_->parent();
    return parent ? parent->transform().rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    if (Refuse(*owner_, "SetRotation", "rotation", world)) return;
    const GameObject* parent = owner_->parent();
    // Removes the parent's turn from the left: under a parent turned 90 degrees about Y, a world
    // turn of 120 about Y is stored as 30.
    localRotation = parent ? glm::inverse(parent->transform().rotation()) * world : world;
}

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // The product is Y * X * Z, so a point is turned about Z first, then X, then Y. QuatToEuler
    // must extract in the same order.
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign, so negative angles are lifted by a full turn: -90 is returned as
        // 270.
        d[i] = std::fmod(d[i], 360.0f);
        if (d[i] < 0) d[i] += 360.0f;
    }
    return d;
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    if (Refuse(*owner_, "SetLocalEulerAngles", "angles", degrees)) return;
    localRotation = EulerToQuat(degrees);
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    // Checked here as well as in SetRotation, so the message names this call and shows the angles
    // in degrees.
    if (Refuse(*owner_, "SetEulerAngles", "angles", degrees)) return;
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // The w of 1 makes the translation apply, as suits a point rather than a direction.
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // Inverts the matrix on each call; only the forward matrix is cached.
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

}  // namespace eng
