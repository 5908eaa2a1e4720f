#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/component.h"

namespace eng {

// A perspective camera looking along its object's forward (+Z). Cameras draw
// in rising `depth`; each draws the renderers whose layer is in its culling
// mask. The UI canvas is drawn after every camera.
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int cullingMask = -1;  // bit per layer; -1 = every layer
    float depth = 0.0f;
    // "sky" (the sky dome), "color" (backgroundColor), "depth" (keep colour), "nothing"
    std::string clearFlags = "sky";
    glm::vec4 backgroundColor{0.52f, 0.70f, 0.88f, 1.0f};
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport x, y, w, h in 0..1 of the screen, y up

    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1) != 0; }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Screen pixels (origin top-left) of a world point; z is the distance
    // along the view axis (negative behind the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screen) const;
    // A ray from the camera through a screen pixel (origin top-left).
    void ScreenPointToRay(const glm::vec2& pixel, const glm::vec2& screen, glm::vec3& origin,
                          glm::vec3& direction) const;

    // Join and leave the world's RenderRegistry.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
