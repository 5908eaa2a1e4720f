/*
 * Measures a target by carrying the bounding-box corners of its meshes into the target's own axes
 * and growing one box around them.
 */
#include "game/controls/target_size.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

float TargetBox::radius() const {
    return empty() ? 0.0f : glm::length(max - min) * 0.5f;
}

TargetBox MeasureTarget(const eng::GameObject& target) {
    TargetBox box;
    std::vector<eng::MeshRenderer*> renderers;
    target.GetComponentsInChildren(renderers);
    const glm::mat4 toTarget = glm::inverse(target.transform().WorldMatrix());
    for (const eng::MeshRenderer* r : renderers) {
        const auto mesh = r->ResolveMesh();
        if (!mesh || mesh->positions.empty()) continue;
        // Read right to left: the mesh is scaled by the renderer's size, placed in the world, then
        // brought into the target's axes.
        const glm::mat4 m = toTarget * glm::scale(r->gameObject().transform().WorldMatrix(), r->size);
        const glm::vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
        // The three bits of corner pick high or low per axis: 5 is high x, low y, high z. A turned
        // part needs all eight, since any of them may be outermost.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 c((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                              (corner & 4) ? hi.z : lo.z);
            const glm::vec3 p(m * glm::vec4(c, 1.0f));
            if (box.empty()) {
                box.min = box.max = p;
            } else {
                box.min = glm::min(box.min, p);
                box.max = glm::max(box.max, p);
            }
        }
    }
    return box;
}
