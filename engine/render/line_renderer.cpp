/*
 * Holds a band's end points and widths, and converts the points to world space on each call, so a
 * band in object space follows its object as it moves.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/game_object.h"

namespace eng {

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index == 0) startPoint = position;
    if (index == 1) endPoint = position;
}

void LineRenderer::SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
}

glm::vec3 LineRenderer::WorldStart() const {
    return useWorldSpace ? startPoint : gameObject().transform().TransformPoint(startPoint);
}

glm::vec3 LineRenderer::WorldEnd() const {
    return useWorldSpace ? endPoint : gameObject().transform().TransformPoint(endPoint);
}

}  // namespace eng
