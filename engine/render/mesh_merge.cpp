#include "engine/render/mesh_merge.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace eng {

void AppendMesh(Mesh& into, const Mesh& part, const glm::mat4& transform, const glm::vec4& colour) {
    // Every array of `into` stays one entry per position, whichever of them
    // the parts brought.
    if (into.normals.size() != into.positions.size()) into.RecalculateNormals();
    const size_t base = into.positions.size();
    const bool partNormals = part.normals.size() == part.positions.size();
    Mesh local;
    if (!partNormals) {
        local = part;
        local.RecalculateNormals();
    }
    const Mesh& src = partNormals ? part : local;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    if (into.uvs.size() < base && !part.uvs.empty()) into.uvs.resize(base, glm::vec2(0.0f));
    into.colors.resize(base, glm::vec4(1.0f));
    for (size_t i = 0; i < src.positions.size(); ++i) {
        into.positions.push_back(glm::vec3(transform * glm::vec4(src.positions[i], 1.0f)));
        into.normals.push_back(glm::normalize(normalMatrix * src.normals[i]));
        if (!into.uvs.empty() || !part.uvs.empty())
            into.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : glm::vec2(0.0f));
        into.colors.push_back((i < part.colors.size() ? part.colors[i] : glm::vec4(1.0f)) * colour);
    }
    for (uint32_t index : part.indices)
        into.indices.push_back(static_cast<uint32_t>(base) + index);
    into.MarkChanged();
}

}  // namespace eng
