/*
 * Converts vectors, quaternions and transforms between glm and Bullet by copying components, with
 * no change of axes or scale.
 */
#pragma once

#include <LinearMath/btTransform.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// Conversions between the engine's glm types and Bullet's.
namespace eng::bt {

inline btVector3 V(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 V(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion Q(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat Q(const btQuaternion& q) {
    // glm's constructor takes w first, while Bullet's takes it last.
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform T(const glm::vec3& p, const glm::quat& q) {
    return btTransform(Q(q), V(p));
}

}  // namespace eng::bt
