#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"

namespace eng {

// Where a UI object sits inside its parent's rectangle. UI space is in
// reference pixels (see UiCanvas) with the origin at the bottom-left and y up.
//
// The anchors pick a region of the parent (0,0 its bottom-left, 1,1 its
// top-right); `size` is added to that region's extent (with equal anchors it
// is simply the size); the object's local position (x, y) moves the pivot
// from the anchors' reference point, so scripts that slide a strip of pages
// just move its transform. Rotation about z and scale x, y turn and scale the
// rectangle about its pivot, children included. An object without a UIRect
// fills its parent.
class UIRect : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};     // 0..1 inside the rectangle
    glm::vec2 size{100.0f, 100.0f};  // reference pixels, added to the anchored extent
};

}  // namespace eng
