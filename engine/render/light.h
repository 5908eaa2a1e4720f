#pragma once

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {

// The sun: a directional light shining along its object's forward. The first
// active one in scene order lights the scene and casts the shadows.
class Light : public Component {
  public:
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.75f;  // 0 = no darkening, 1 = black shadows

    // Join and leave the world's RenderRegistry.
    void OnEnable() override;
    void OnDisable() override;
};

// Sky, ambient light, fog and shadow range of a scene. Without one the
// defaults below apply (a clear afternoon).
class RenderSettings : public Component {
  public:
    glm::vec4 skyColor{0.33f, 0.58f, 0.90f, 1.0f};      // zenith, and the ambient from above
    glm::vec4 horizonColor{0.80f, 0.88f, 0.95f, 1.0f};  // sky at the horizon
    glm::vec4 groundColor{0.50f, 0.46f, 0.38f, 1.0f};   // ambient from below
    float ambientIntensity = 0.7f;
    glm::vec4 fogColor{0.78f, 0.86f, 0.93f, 1.0f};
    float fogStart = 60.0f;  // metres from the camera
    float fogEnd = 400.0f;
    float shadowDistance = 40.0f;  // half-size of the shadowed square around the focus
    ObjectRef focus;               // the shadows follow it; none = in front of the camera

    // Join and leave the world's RenderRegistry.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
