#include "game/challenges/effects/skidmarks.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace {

constexpr float kHalfWidth = Skidmarks::MARK_WIDTH * 0.5f;
// Below this the cross product has no direction worth normalising.
constexpr float kMinCross = 1e-6f;
// No tyre travels this far between two frames: a section this far from the
// one it would continue belongs to a truck put back on the road, and a quad
// across the gap would paint a stripe over the level.
constexpr float kMaxJoin = 8.0f;
// The mesh is never culled or re-measured: its bounds are fixed this big once.
constexpr float kBoundsSize = 10000.0f;
// Below full alpha the marks blend (each by its own vertex alpha too): even
// the hardest skid darkens the ground instead of painting it black.
constexpr glm::vec4 kMarkTint{1.0f, 1.0f, 1.0f, 0.6f};

// Any direction across `normal`, for a strip that has none to inherit.
glm::vec3 Across(const glm::vec3& normal) {
    const glm::vec3 axis = std::abs(normal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 c = glm::cross(normal, axis);
    const float len = glm::length(c);
    return len > kMinCross ? c / len : glm::vec3(1, 0, 0);
}

}  // namespace

void Skidmarks::Awake() {
    if (transform().position() != glm::vec3(0.0f)) {
        eng::log::Warning("Skidmarks transform must be at 0,0,0. Setting it to zero now.");
        transform().SetPosition(glm::vec3(0.0f));
        transform().SetRotation(glm::quat(1, 0, 0, 0));
    }
}

void Skidmarks::Start() {
    skidmarks_.assign(MAX_MARKS, MarkSection{});
    auto* filter = gameObject().GetComponent<eng::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<eng::MeshFilter>().get();
    auto* renderer = gameObject().GetComponent<eng::MeshRenderer>();
    if (!renderer) renderer = gameObject().AddComponent<eng::MeshRenderer>().get();

    // All arrays once, at full size: degenerate quads until a section fills them.
    marksMesh_ = std::make_shared<eng::Mesh>();
    marksMesh_->dynamic = true;
    marksMesh_->positions.assign(MAX_MARKS * 4, glm::vec3(0.0f));
    marksMesh_->normals.assign(MAX_MARKS * 4, glm::vec3(0.0f, 1.0f, 0.0f));
    marksMesh_->uvs.assign(MAX_MARKS * 4, glm::vec2(0.0f));
    marksMesh_->colors.assign(MAX_MARKS * 4, glm::vec4(0.0f));
    marksMesh_->indices.assign(MAX_MARKS * 6, 0u);

    renderer->mesh = "";
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    renderer->texture = skidmarksMaterial;
    renderer->color = kMarkTint;
    filter->mesh = marksMesh_;
}

int Skidmarks::AddSkidMark(glm::vec3 pos, glm::vec3 normal, float opacity, int lastIndex) {
    if (opacity > 1.0f) opacity = 1.0f;
    if (!(opacity >= 0.0f)) return -1;
    black_.w = static_cast<uint8_t>(opacity * 255.0f);
    return AddSkidMark(pos, normal, black_, lastIndex);
}

int Skidmarks::AddSkidMark(glm::vec3 pos, glm::vec3 normal, glm::u8vec4 colour, int lastIndex) {
    if (skidmarks_.empty()) return -1;  // not started yet
    // An index the ring never handed out starts a new strip.
    if (lastIndex < -1 || lastIndex >= MAX_MARKS) lastIndex = -1;
    if (lastIndex >= 0) {
        const glm::vec3 gap = pos - skidmarks_[lastIndex].Pos;
        // Section 0 is a section like any other: a strip may continue it.
        if (glm::dot(gap, gap) < MIN_SQR_DISTANCE) return lastIndex;
        if (glm::dot(gap, gap) > kMaxJoin * kMaxJoin) lastIndex = -1;
    }

    MarkSection& s = skidmarks_[markIndex];
    s.Pos = pos + normal * GROUND_OFFSET;
    s.Normal = normal;
    s.Colour = colour;
    s.LastIndex = lastIndex;

    if (lastIndex != -1) {
        MarkSection& last = skidmarks_[lastIndex];
        const glm::vec3 c = glm::cross(s.Pos - last.Pos, normal);
        const float len = glm::length(c);
        glm::vec3 dir;
        if (len > kMinCross)
            dir = c / len;
        else if (glm::length(glm::vec3(last.Tangent)) > 0.5f)
            dir = glm::vec3(last.Tangent);  // moving along the normal: keep the strip's way across
        else
            dir = Across(normal);
        s.Posl = s.Pos + dir * kHalfWidth;
        s.Posr = s.Pos - dir * kHalfWidth;
        s.Tangent = glm::vec4(dir, 1.0f);
        if (last.LastIndex == -1) {
            // The strip's first section takes its edges about its own point,
            // so a strip of two sections already shows.
            last.Tangent = s.Tangent;
            last.Posl = last.Pos + dir * kHalfWidth;
            last.Posr = last.Pos - dir * kHalfWidth;
        }
    }

    UpdateSkidmarksMesh(markIndex);
    const int written = markIndex;
    markIndex = (markIndex + 1) % MAX_MARKS;
    return written;
}

void Skidmarks::UpdateSkidmarksMesh(int index) {
    const MarkSection& s = skidmarks_[index];
    const size_t v = static_cast<size_t>(index) * 4, t = static_cast<size_t>(index) * 6;
    eng::Mesh& m = *marksMesh_;
    if (s.LastIndex == -1) {
        // A strip's first section has no quad of its own; clear what an
        // overwritten section left here.
        std::fill_n(m.indices.begin() + t, 6, 0u);
        meshUpdated = true;
        return;
    }
    const MarkSection& l = skidmarks_[s.LastIndex];
    m.positions[v + 0] = l.Posl;
    m.positions[v + 1] = l.Posr;
    m.positions[v + 2] = s.Posl;
    m.positions[v + 3] = s.Posr;
    m.normals[v + 0] = m.normals[v + 1] = l.Normal;
    m.normals[v + 2] = m.normals[v + 3] = s.Normal;
    m.colors[v + 0] = m.colors[v + 1] = glm::vec4(l.Colour) / 255.0f;
    m.colors[v + 2] = m.colors[v + 3] = glm::vec4(s.Colour) / 255.0f;
    m.uvs[v + 0] = {0, 0};
    m.uvs[v + 1] = {1, 0};
    m.uvs[v + 2] = {0, 1};
    m.uvs[v + 3] = {1, 1};
    const uint32_t b = static_cast<uint32_t>(v);
    const uint32_t quad[6] = {b, b + 2, b + 1, b + 2, b + 3, b + 1};
    std::copy(quad, quad + 6, m.indices.begin() + t);
    meshUpdated = true;
}

void Skidmarks::LateUpdate() {
    if (!meshUpdated || !marksMesh_) return;
    meshUpdated = false;
    marksMesh_->MarkChanged();
    if (!haveSetBounds) {
        marksMesh_->SetBounds(glm::vec3(-kBoundsSize * 0.5f), glm::vec3(kBoundsSize * 0.5f));
        haveSetBounds = true;
    }
}

void Skidmarks::Register(eng::Registry& registry) {
    registry.Register<Skidmarks>("Skidmarks")
        .Field("skidmarksMaterial", &Skidmarks::skidmarksMaterial)
        .Field("markIndex", &Skidmarks::markIndex)
        .Field("meshUpdated", &Skidmarks::meshUpdated)
        .Field("haveSetBounds", &Skidmarks::haveSetBounds)
        .Op("AddSkidMark",
            static_cast<int (Skidmarks::*)(glm::vec3, glm::vec3, float, int)>(&Skidmarks::AddSkidMark));
}
