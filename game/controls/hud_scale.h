#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// Keeps the driving controls a thumb's size on any screen: on a small phone
// the canvas's reference pixels are physically tiny, so the widgets grow
// (and move out from their corners in step, keeping their margins) until a
// reference pixel is as big as on the phone the HUD was laid out for. Big
// screens keep the designed size. Without a known density nothing changes.
class HudScale : public eng::Component {
  public:
    std::vector<eng::ObjectRef> widgets;  // corner-anchored controls to scale
    float designInchesPerPixel = 0.003f;  // a reference pixel on the designed phone, inches
    float maxScale = 1.5f;
    float scale = 1.0f;  // read-only: the factor in force

    void Awake() override;
    void LateUpdate() override;

    // The factor for a display: `canvasScale` screen pixels per reference pixel.
    static float ScaleFor(float dpi, float canvasScale, float designInchesPerPixel, float maxScale);

    static void Register(eng::Registry& registry);

  private:
    struct Base {
        glm::vec3 position, scale;
    };
    std::vector<Base> base_;
    float applied_ = 1.0f;
};
