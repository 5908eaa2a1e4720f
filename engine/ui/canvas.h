#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/component.h"

namespace eng {

// The root of a screen of UI: lays its children out at a reference
// resolution and scales them to the real screen. The scale keeps the whole
// reference rectangle visible ("expand") inside the screen's safe area: on a
// wider screen the canvas grows sideways, on a taller one upwards, so
// corner-anchored controls stay on screen and keep their shape. `match`
// "width" or "height" scales by that side alone instead.
//
// A root object on layer 5 without a UiCanvas gets one with these defaults.
// Canvases draw in `sortOrder`, then scene order.
class UiCanvas : public Component {
  public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    std::string match = "expand";  // "expand", "width", "height"
    int sortOrder = 0;

    // Set by the layout each frame.
    float scale() const { return scale_; }    // screen pixels per reference pixel
    glm::vec2 size() const { return size_; }  // the canvas in reference pixels
    // Screen pixels (origin bottom-left) to canvas units, and back.
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return screen / scale_; }
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const { return canvas * scale_; }

    // The scale for a screen (its safe size, when it has insets), as the
    // layout computes it.
    static float ScaleFor(glm::vec2 reference, const std::string& match, glm::vec2 screen);

  private:
    friend class UiLayout;
    float scale_ = 1.0f;
    glm::vec2 size_{1920.0f, 1080.0f};
};

}  // namespace eng
