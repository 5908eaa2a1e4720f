/*
 * Gives each mesh a process-wide id, rebuilds its normals and bounds, and tells registered
 * watchers when a mesh dies. Raising version_ makes a new upload due and makes the next boundsMin
 * or boundsMax measure again, while boundsSets_ changes only the bounds stamp. The watcher list is
 * shared between threads, so it is read and changed under its mutex.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <glm/geometric.hpp>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {
namespace {

std::atomic<uint32_t> g_nextId{1};

struct Watchers {
    std::mutex mutex;
    std::vector<std::pair<void*, Mesh::ReleaseSink>> list;
};
Watchers& W() {
    static Watchers* w = new Watchers;  // outlives every static mesh
    return *w;
}

}  // namespace

Mesh::Mesh() : id_(g_nextId.fetch_add(1, std::memory_order_relaxed)) {}

// uploadedBy and uploadedVersion are left at zero, so the copy counts as not yet uploaded.
// boundsVersion_ is too, so bounds that are not fixed get measured afresh.
Mesh::Mesh(const Mesh& o)
    : positions(o.positions),
      normals(o.normals),
      uvs(o.uvs),
      colors(o.colors),
      indices(o.indices),
      dynamic(o.dynamic),
      uploadCount(o.uploadCount),
      id_(g_nextId.fetch_add(1, std::memory_order_relaxed)),
      boundsSets_(o.boundsSets_),
      version_(o.version_),
      fixedBounds_(o.fixedBounds_),
      min_(o.min_),
      max_(o.max_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    positions = o.positions;
    normals = o.normals;
    uvs = o.uvs;
    colors = o.colors;
    indices = o.indices;
    dynamic = o.dynamic;
    fixedBounds_ = o.fixedBounds_;
    min_ = o.min_;
    max_ = o.max_;
    ++boundsSets_;
    MarkChanged();  // same id, new contents: uploaded again
    return *this;
}

// The sinks run with the list locked, so a sink must not destroy a mesh or call Watch or Unwatch:
// the mutex is not recursive.
Mesh::~Mesh() {
    Watchers& w = W();
    std::lock_guard<std::mutex> lock(w.mutex);
    for (auto& [owner, sink] : w.list)
        sink(owner, id_);
}

void Mesh::Watch(void* owner, ReleaseSink sink) {
    Watchers& w = W();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.list.emplace_back(owner, sink);
}

void Mesh::Unwatch(void* owner) {
    Watchers& w = W();
    std::lock_guard<std::mutex> lock(w.mutex);
    std::erase_if(w.list, [owner](const auto& e) { return e.first == owner; });
}

// A triangle with an index out of range adds nothing, and a position without a usable triangle
// gets (0, 1, 0), which avoids dividing by zero. The version is not raised here.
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
    ++boundsSets_;
    min_ = glm::min(min, max);
    max_ = glm::max(min, max);
}

void Mesh::UpdateBounds() const {
    if (fixedBounds_ || boundsVersion_ == version_) return;
    boundsVersion_ = version_;
    // Starts from a real point, not the origin: x values 5 and 8 must give 5 to 8, not 0 to 8.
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
