#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};  // full extents, m
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;  // m
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;
};

// A capsule along local x (0), y (1) or z (2).
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;  // m
    float height = 2.0f;  // m, end to end including both caps
    int direction = 1;    // 0 = x, 1 = y, 2 = z
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;
};

// A mesh from a procedural builder: convex hull of the vertices when `convex`
// (needed on a dynamic body), else a triangle mesh (static only; on a body it
// falls back to the hull).
class MeshCollider : public Collider {
  public:
    bool convex = false;
    std::vector<glm::vec3> vertices;                                  // local space, m
    std::vector<uint32_t> indices;                                    // three per triangle
    void SetMesh(std::vector<glm::vec3> v, std::vector<uint32_t> i);  // and rebuilds
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;
};

// A heightfield of width x depth samples, `cellSize` m apart, row-major
// (heights[z * width + x], m). Sample (0, 0) lies at the object's origin and
// the field extends along +x and +z.
class TerrainCollider : public Collider {
  public:
    int width = 0;          // samples along x (>= 2)
    int depth = 0;          // samples along z (>= 2)
    float cellSize = 1.0f;  // m
    std::vector<float> heights;
    void SetHeights(int w, int d, float cell, std::vector<float> h);  // and rebuilds
    // Height at a local (x, z) by bilinear interpolation of the samples, m; 0 outside.
    float HeightAt(float x, float z) const;
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;
    glm::vec3 ShapeOffset(const glm::vec3& scale) const override;
};

}  // namespace eng
