#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace eng {

// A flat band between two points that turns to face the camera (a winch
// rope, a tow line). Points are in world space, or in the object's space when
// useWorldSpace is false.
class LineRenderer : public Component {
  public:
    glm::vec3 startPoint{0.0f};
    glm::vec3 endPoint{0.0f, 0.0f, 1.0f};
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{0.15f, 0.15f, 0.15f, 1.0f};
    glm::vec4 endColor{0.15f, 0.15f, 0.15f, 1.0f};
    bool useWorldSpace = true;

    // index 0 = start, 1 = end; other indices are ignored.
    void SetPosition(int index, glm::vec3 position);
    void SetWidth(float start, float end);

    glm::vec3 WorldStart() const;
    glm::vec3 WorldEnd() const;

    // Join and leave the world's RenderRegistry.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
