#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace eng {

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = gameObject().transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The world is left-handed (+X right, +Y up, +Z forward); GL's eye space
    // looks down -Z. Mirroring Z keeps +X on the right of the screen, and
    // turns front faces clockwise on screen (the backend sets that).
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float nearPlane = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    const float farPlane = farClipPlane > nearPlane * 1.001f ? farClipPlane : nearPlane * 1.001f;
    return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screen) const {
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(aspect) * view;
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y, -view.z};
}

void Camera::ScreenPointToRay(const glm::vec2& pixel, const glm::vec2& screen, glm::vec3& origin,
                              glm::vec3& direction) const {
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    const glm::mat4 inv = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    const glm::vec2 ndc(pixel.x / screen.x * 2.0f - 1.0f, 1.0f - pixel.y / screen.y * 2.0f);
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    origin = glm::vec3(a);
    direction = glm::normalize(glm::vec3(b - a));
}

}  // namespace eng
