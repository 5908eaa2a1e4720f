/*
 * Converts points between a node's own space and its canvas, and builds hit tests and visibility
 * tests on that map.
 */
#include "engine/ui/node.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <initializer_list>

namespace eng {

bool UiNode::ToLocal(glm::vec2 canvasPoint, glm::vec2& local) const {
    const float det = glm::determinant(toCanvas);
    // A scale of 0 on either axis leaves no inverse, and inverting anyway would divide by zero.
    if (std::fabs(det) < 1e-12f) return false;
    const glm::vec3 p = glm::inverse(toCanvas) * glm::vec3(canvasPoint, 1.0f);
    local = {p.x, p.y};
    return true;
}

bool UiNode::Contains(glm::vec2 canvasPoint) const {
    if (!InClip(canvasPoint)) return false;
    glm::vec2 p;
    if (!ToLocal(canvasPoint, p)) return false;
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
}

void UiNode::Bounds(glm::vec2& lo, glm::vec2& hi) const {
    // A turned rectangle's corners can land in any order, so all four are mapped: a 10 by 10
    // square at 45 degrees spans about 14.1 each way.
    lo = hi = ToCanvas(min);
    for (glm::vec2 corner : {min + glm::vec2(size.x, 0.0f), min + glm::vec2(0.0f, size.y), min + size}) {
        const glm::vec2 c = ToCanvas(corner);
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
}

bool UiNode::InView() const {
    if (!clipped) return true;
    glm::vec2 lo, hi;
    Bounds(lo, hi);
    return lo.x < clipMax.x && hi.x > clipMin.x && lo.y < clipMax.y && hi.y > clipMin.y;
}

glm::vec2 UiNode::axisScale() const {
    return {glm::length(glm::vec2(toCanvas[0])), glm::length(glm::vec2(toCanvas[1]))};
}

}  // namespace eng
