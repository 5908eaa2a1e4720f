#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace eng {

class GameObject;
class UiCanvas;

// One laid-out UI object for this frame: its rectangle in its own space and
// the map from that space to its canvas (reference pixels, y up).
struct UiNode {
    GameObject* object = nullptr;
    UiCanvas* canvas = nullptr;
    glm::mat3 toCanvas{1.0f};
    glm::vec2 min{0.0f};  // the rectangle, in the object's own space (the pivot is 0, 0)
    glm::vec2 size{0.0f};
    float alpha = 1.0f;  // product of the panel alphas above and on it
    float shade = 1.0f;  // a pressed or disabled button darkens what it shows
    // The view a RectMask above cuts it to, in canvas units (axis-aligned).
    bool clipped = false;
    glm::vec2 clipMin{0.0f}, clipMax{0.0f};
    // The part of the rectangle clear of the screen's safe-area insets, in
    // the object's own space: what its children are anchored in.
    glm::vec2 safeMin{0.0f}, safeMax{0.0f};
    // Stretched over the whole of a parent that reaches into the insets: a
    // background, a dimming cover or a bar meant to run under a cut-out.
    bool bleeds = false;

    glm::vec2 ToCanvas(glm::vec2 local) const {
        const glm::vec3 p = toCanvas * glm::vec3(local, 1.0f);
        return {p.x, p.y};
    }
    // The point in the object's own space; false when the map is degenerate (scale 0).
    bool ToLocal(glm::vec2 canvasPoint, glm::vec2& local) const;
    // Inside the rectangle and inside the view that clips it.
    bool Contains(glm::vec2 canvasPoint) const;
    bool InClip(glm::vec2 canvasPoint) const {
        return !clipped || (canvasPoint.x >= clipMin.x && canvasPoint.y >= clipMin.y &&
                            canvasPoint.x <= clipMax.x && canvasPoint.y <= clipMax.y);
    }
    // The rectangle's axis-aligned bounds in canvas units.
    void Bounds(glm::vec2& lo, glm::vec2& hi) const;
    // Whether any of it shows through the view that clips it.
    bool InView() const;
    glm::vec2 center() const { return ToCanvas(min + size * 0.5f); }
    // Canvas units per local unit along x and y (the scales, rotation left out).
    glm::vec2 axisScale() const;
};

}  // namespace eng
