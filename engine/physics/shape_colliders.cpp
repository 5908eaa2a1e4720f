/*
 * Turns collider settings into Bullet shapes and into volumes that serve as weights. The scale is
 * worked into the dimensions when a shape is built, so a change of size or scale needs a new
 * shape. Sizes of primitive shapes are kept above a small minimum, and a mesh or terrain without
 * usable data gives an empty shape. SetMesh and SetHeights store their data first and then call
 * Rebuild. For terrain, BuildShape and ShapeOffset must work from the same height range, or the
 * surface would shift vertically.
 */
#include "engine/physics/shape_colliders.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/physics/bullet_math.h"

namespace eng {

namespace {

// Bullet keeps pointers into the data of these shapes, so each shape owns a copy
// (the component's vectors may change while the shape lives).
struct HeightData {
    std::vector<float> samples;
};
// The order of the bases matters: HeightData is constructed first, so samples is filled before
// Bullet's constructor takes its address, and is destroyed last. As an ordinary member it would
// come too late.
struct OwnedHeightfield : HeightData, btHeightfieldTerrainShape {
    OwnedHeightfield(std::vector<float> h, int w, int d, float lo, float hi)
        : HeightData{std::move(h)},
          btHeightfieldTerrainShape(w, d, samples.data(), 1.0f, lo, hi, 1, PHY_FLOAT, false) {}
};

struct MeshData {
    // The pointers are taken from the members after the move, not from the parameters, which are
    // empty by then. Neither vector may be resized afterwards, as the array would point at freed
    // memory.
    MeshData(std::vector<btVector3> p, std::vector<int> t) : points(std::move(p)), tris(std::move(t)) {
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(tris.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(tris.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(points.size());
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(points.data());
        // btVector3 carries a fourth, unused float, so the step between vertices is its full size
        // and not three floats.
        mesh.m_vertexStride = sizeof(btVector3);
        array.addIndexedMesh(mesh, PHY_INTEGER);
    }
    std::vector<btVector3> points;
    std::vector<int> tris;
    btTriangleIndexVertexArray array;
};
// Bullet's constructor walks the triangles to build its tree, so MeshData has to be complete
// before it; listing it as the first base ensures that.
struct OwnedMesh : MeshData, btBvhTriangleMeshShape {
    OwnedMesh(std::vector<btVector3> p, std::vector<int> t)
        : MeshData(std::move(p), std::move(t)), btBvhTriangleMeshShape(&array, true) {}
};

}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) const {
    // Bullet takes half extents: size 1 at scale (2, 1, -4) gives (1, 0.5, 2). The absolute value
    // handles mirrored objects and the minimum keeps a flattened box from having no thickness.
    const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(1e-3f));
    auto shape = std::make_unique<btBoxShape>(bt::V(half));
    // Bullet's margin is inside a box; keep it smaller than thin boxes.
    shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return shape;
}

float BoxCollider::Volume(const glm::vec3& scale) const {
    // Has no minimum, unlike the shape, so a box with a zero side weighs nothing.
    const glm::vec3 s = glm::abs(size * scale);
    return s.x * s.y * s.z;
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale) const {
    // A Bullet sphere cannot become an ellipsoid, so the largest axis decides: radius 0.5 at scale
    // (1, 3, 2) becomes 1.5.
    const float s = std::max(std::abs(scale.x), std::max(std::abs(scale.y), std::abs(scale.z)));
    return std::make_unique<btSphereShape>(std::max(radius * s, 1e-3f));
}

float SphereCollider::Volume(const glm::vec3& scale) const {
    const float s = std::max(std::abs(scale.x), std::max(std::abs(scale.y), std::abs(scale.z)));
    const float r = radius * s;
    return 4.0f / 3.0f * glm::pi<float>() * r * r * r;
}

namespace {
// Gives the scaled radius and the length of the straight part, without the caps. Radius 0.5 and
// height 2 leave 1 m of cylinder; at scale (2, 1, 1) along y the radius becomes 1, the caps use up
// the whole height and a sphere remains.
void CapsuleDims(const CapsuleCollider& c, const glm::vec3& scale, float& r, float& cyl) {
    const glm::vec3 s = glm::abs(scale);
    // Also keeps the index into s within its three components, as direction can hold any int.
    const int d = std::clamp(c.direction, 0, 2);
    const float along = s[d];
    const float across = d == 0 ? std::max(s.y, s.z) : d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    r = std::max(c.radius * across, 1e-3f);
    cyl = std::max(c.height * along - 2.0f * r, 0.0f);
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale) const {
    float r, cyl;
    CapsuleDims(*this, scale, r, cyl);
    // Bullet's capsule height is the distance between the cap centres, which is what cyl holds.
    // The clamp must match the one in CapsuleDims, or the sizes would belong to another axis.
    switch (std::clamp(direction, 0, 2)) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cyl);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cyl);
        default:
            return std::make_unique<btCapsuleShape>(r, cyl);
    }
}

float CapsuleCollider::Volume(const glm::vec3& scale) const {
    float r, cyl;
    CapsuleDims(*this, scale, r, cyl);
    // Cylinder plus the two caps as one sphere: r 0.5 and cyl 1 give about 1.31 m³.
    return glm::pi<float>() * r * r * (cyl + 4.0f / 3.0f * r);
}

void MeshCollider::SetMesh(std::vector<glm::vec3> v, std::vector<uint32_t> i) {
    vertices = std::move(v);
    indices = std::move(i);
    Rebuild();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale) const {
    // Rounds down, so an unfinished last triangle is dropped: 7 indices give 2 triangles.
    const size_t triCount = indices.size() / 3;
    // Must come first: with no vertices, vertices.size() - 1 further down would wrap round to a
    // huge index.
    if (vertices.empty()) return std::make_unique<btEmptyShape>();
    if (convex || attachedRigidbody() || triCount == 0) {
        // A moving body needs a convex shape; a triangle mesh only stands still.
        auto hull = std::make_unique<btConvexHullShape>();
        for (const auto& p : vertices)
            hull->addPoint(bt::V(p * scale), false);
        // The points were added without refreshing the bounds each time, so they are computed here
        // once for all.
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return hull;
    }
    std::vector<btVector3> pts;
    pts.reserve(vertices.size());
    for (const auto& p : vertices)
        pts.push_back(bt::V(p * scale));
    std::vector<int> tris;
    tris.reserve(triCount * 3);
    // An index past the end is moved to the last vertex, since Bullet would read it unchecked:
    // with 4 vertices, 9 becomes 3.
    for (size_t t = 0; t < triCount * 3; ++t)
        tris.push_back(static_cast<int>(std::min<size_t>(indices[t], vertices.size() - 1)));
    return std::make_unique<OwnedMesh>(std::move(pts), std::move(tris));
}

// The volume of the scaled bounding box, not of the mesh itself. It is at least as large as the
// solid and works for open meshes too.
float MeshCollider::Volume(const glm::vec3& scale) const {
    if (vertices.empty()) return 0.0f;
    glm::vec3 lo(vertices[0] * scale), hi(lo);
    for (const auto& p : vertices) {
        lo = glm::min(lo, p * scale);
        hi = glm::max(hi, p * scale);
    }
    const glm::vec3 s = hi - lo;
    return s.x * s.y * s.z;
}

void TerrainCollider::SetHeights(int w, int d, float cell, std::vector<float> h) {
    width = w;
    depth = d;
    cellSize = cell;
    heights = std::move(h);
    Rebuild();
}

// Takes unscaled local coordinates. Bullet splits each cell into two triangles, so inside a cell
// the contact surface can differ slightly from this blend.
float TerrainCollider::HeightAt(float x, float z) const {
    if (width < 2 || depth < 2 || cellSize <= 0 || heights.size() < size_t(width) * size_t(depth))
        return 0.0f;
    const float fx = x / cellSize, fz = z / cellSize;
    if (fx < 0 || fz < 0 || fx > float(width - 1) || fz > float(depth - 1)) return 0.0f;
    // Keeps a neighbour available on the far edge: with width 5, fx = 4 gives ix = 3 and tx = 1,
    // which reads the last sample.
    const int ix = std::min(int(fx), width - 2), iz = std::min(int(fz), depth - 2);
    const float tx = fx - float(ix), tz = fz - float(iz);
    auto at = [&](int i, int k) { return heights[size_t(k) * size_t(width) + size_t(i)]; };
    const float a = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * tx;
    const float b = at(ix, iz + 1) + (at(ix + 1, iz + 1) - at(ix, iz + 1)) * tx;
    return a + (b - a) * tz;
}

namespace {
// The sizes are tested before the casts, so a negative one never turns into a huge size_t. More
// samples than needed are accepted.
bool TerrainValid(const TerrainCollider& t) {
    return t.width >= 2 && t.depth >= 2 && t.cellSize > 0 &&
           t.heights.size() >= size_t(t.width) * size_t(t.depth);
}
// Call only after TerrainValid, since the range must exist and must not be empty. Surplus samples
// are left out, as in BuildShape.
void HeightRange(const TerrainCollider& t, float& lo, float& hi) {
    const size_t n = size_t(t.width) * size_t(t.depth);
    lo = *std::min_element(t.heights.begin(), t.heights.begin() + long(n));
    hi = *std::max_element(t.heights.begin(), t.heights.begin() + long(n));
}
}  // namespace

std::unique_ptr<btCollisionShape> TerrainCollider::BuildShape(const glm::vec3& scale) const {
    if (!TerrainValid(*this)) return std::make_unique<btEmptyShape>();
    float lo, hi;
    HeightRange(*this, lo, hi);
    // A flat field would have no vertical extent; ShapeOffset widens it in the same way so that
    // both agree on the middle.
    if (hi - lo < 1e-4f) hi = lo + 1e-4f;
    std::vector<float> h(heights.begin(), heights.begin() + long(size_t(width) * size_t(depth)));
    auto shape = std::make_unique<OwnedHeightfield>(std::move(h), width, depth, lo, hi);
    // The field is built with samples one unit apart, and the scaling stretches that to cellSize.
    // The samples are already in metres, so y takes the object's scale alone.
    shape->setLocalScaling(btVector3(cellSize * scale.x, scale.y, cellSize * scale.z));
    return shape;
}

float TerrainCollider::Volume(const glm::vec3& scale) const {
    // The ground area rather than a volume: 3 x 3 samples 2 m apart cover 16 m².
    return float(width - 1) * float(depth - 1) * cellSize * cellSize * std::abs(scale.x * scale.z);
}

// Moves the centred field so that sample (0, 0) lands on the origin. Width 5 with 2 m cells gives
// x = 4, and heights from 1 to 3 give y = 2. The result is unscaled.
glm::vec3 TerrainCollider::ShapeOffset(const glm::vec3& /*scale*/) const {
    if (!TerrainValid(*this)) return glm::vec3(0.0f);
    float lo, hi;
    HeightRange(*this, lo, hi);
    if (hi - lo < 1e-4f) hi = lo + 1e-4f;
    // Bullet centres the field on its origin, vertically on the middle of its range.
    return glm::vec3(float(width - 1) * cellSize * 0.5f, (lo + hi) * 0.5f,
                     float(depth - 1) * cellSize * 0.5f);
}

}  // namespace eng
