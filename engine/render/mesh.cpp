#include "engine/render/mesh.h"

#include <glm/geometric.hpp>

namespace eng {

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product's length is twice the area: bigger faces weigh more.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
}

void Mesh::SetBounds(const glm::vec3& min, const glm::vec3& max) {
    fixedBounds_ = true;
    min_ = glm::min(min, max);
    max_ = glm::max(min, max);
}

void Mesh::UpdateBounds() const {
    if (fixedBounds_ || boundsVersion_ == version_) return;
    boundsVersion_ = version_;
    min_ = max_ = positions.empty() ? glm::vec3(0.0f) : positions[0];
    for (const auto& p : positions) {
        min_ = glm::min(min_, p);
        max_ = glm::max(max_, p);
    }
}

glm::vec3 Mesh::boundsMin() const {
    UpdateBounds();
    return min_;
}

glm::vec3 Mesh::boundsMax() const {
    UpdateBounds();
    return max_;
}

}  // namespace eng
