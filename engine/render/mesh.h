#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace eng {

// Geometry in object space, metres. A triangle (a, b, c) faces where
// (b - a) × (c - a) points: outwards for a solid; back faces are culled. Builders (terrain, props) fill one
// and hand it to a MeshFilter.
//
// A static mesh is uploaded once. A dynamic mesh (terrain that deforms, mud
// ruts) is re-uploaded in place when MarkChanged() was called since the last
// upload; the renderer uploads it at most once per frame however often it
// changed.
class Mesh {
  public:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position; empty = RecalculateNormals()
    std::vector<glm::vec2> uvs;      // one per position or empty
    std::vector<glm::vec4> colors;   // one per position or empty (white)
    std::vector<uint32_t> indices;   // triangle list

    bool dynamic = false;

    // Call after editing the arrays of an uploaded mesh.
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }

    size_t triangleCount() const { return indices.size() / 3; }
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Object-space bounds, zero when empty; recomputed after MarkChanged()
    // unless fixed by SetBounds (a ring of skid marks: never culled, never
    // re-measured).
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
    void SetBounds(const glm::vec3& min, const glm::vec3& max);

    // How many times a backend uploaded this mesh (tests and statistics).
    uint64_t uploadCount = 0;

  private:
    void UpdateBounds() const;

    uint64_t version_ = 1;
    mutable uint64_t boundsVersion_ = 0;
    bool fixedBounds_ = false;
    mutable glm::vec3 min_{0.0f}, max_{0.0f};
};

using MeshRef = std::shared_ptr<Mesh>;

}  // namespace eng
