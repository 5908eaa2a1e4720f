#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh.h"

namespace eng {

// Appends a copy of `part` to `into`, moved by `transform` (which may scale
// unevenly) and tinted by `colour` through the vertex colours. Props built
// of many small pieces of one material become one mesh: one draw call, and
// one in the shadow pass, instead of one per piece.
void AppendMesh(Mesh& into, const Mesh& part, const glm::mat4& transform,
                const glm::vec4& colour = glm::vec4(1.0f));

}  // namespace eng
