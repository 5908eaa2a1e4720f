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
    Mesh();
    // A copy is another mesh to a backend: it gets its own id.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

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
    // Changes with the vertices and with SetBounds: what culling reads.
    uint64_t boundsStamp() const { return version_ + (static_cast<uint64_t>(boundsSets_) << 48); }

    // The name backends know this mesh by, unique in the process.
    uint32_t renderId() const { return id_; }
    // Told of every mesh destroyed from now on (by id; from any thread), until
    // Unwatch: a renderer frees what it uploaded for them.
    using ReleaseSink = void (*)(void* owner, uint32_t id);
    static void Watch(void* owner, ReleaseSink sink);
    static void Unwatch(void* owner);

    // How many times a backend uploaded this mesh (tests and statistics).
    uint64_t uploadCount = 0;
    // Which renderer holds this mesh at which version: kept here so a frame
    // needs no look-up to know whether an upload is due.
    uint64_t uploadedBy = 0;  // the renderer's serial; 0 = none
    uint64_t uploadedVersion = 0;

  private:
    void UpdateBounds() const;

    uint32_t id_;
    uint32_t boundsSets_ = 0;
    uint64_t version_ = 1;
    mutable uint64_t boundsVersion_ = 0;
    bool fixedBounds_ = false;
    mutable glm::vec3 min_{0.0f}, max_{0.0f};
};

using MeshRef = std::shared_ptr<Mesh>;

}  // namespace eng
