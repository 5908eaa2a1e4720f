#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace eng {

class GameObject;

// Euler angles in degrees (pitch x, yaw y, roll z), applied roll, then pitch,
// then yaw: the usual order for a vehicle game where yaw is the heading.
glm::quat EulerToQuat(const glm::vec3& degrees);
// Each angle in 0..360, like the editor shows them.
glm::vec3 QuatToEuler(const glm::quat& rotation);

// Position, rotation and scale of an object relative to its parent. The
// hierarchy itself (parent, ordered children) lives on GameObject; this class
// only answers "where is it" in local and world space.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    GameObject& gameObject() const { return *owner_; }

    glm::mat4 LocalMatrix() const;
    // Cached: recomputed only when this transform's local pose, its parent or
    // the parent's world matrix changed since the last call.
    const glm::mat4& WorldMatrix() const;
    // Changes whenever WorldMatrix() does (never the same for two different
    // matrices of one transform), so a reader can keep what it derived from it.
    uint64_t worldVersion() const {
        WorldMatrix();
        return worldVersion_;
    }

    glm::vec3 position() const;  // world space, metres
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;  // world space
    void SetRotation(const glm::quat& world);
    glm::vec3 localEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;  // world space, degrees, each in 0..360
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  private:
    GameObject* owner_;
    // The pose the cached world matrix was made from.
    mutable glm::mat4 world_{1.0f};
    mutable glm::vec3 cachedPosition_{0.0f};
    mutable glm::quat cachedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 cachedScale_{1.0f};
    mutable const Transform* cachedParent_ = nullptr;
    mutable uint64_t cachedParentVersion_ = 0;
    mutable uint64_t worldVersion_ = 0;  // 0: never computed
};

}  // namespace eng
