#include "engine/render/mesh_merge.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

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
    // A mirror turns every triangle inside out; the merged mesh is drawn
    // unmirrored, so the winding is turned back here.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const auto b = static_cast<uint32_t>(base);
        into.indices.push_back(b + part.indices[t]);
        into.indices.push_back(b + part.indices[mirrored ? t + 2 : t + 1]);
        into.indices.push_back(b + part.indices[mirrored ? t + 1 : t + 2]);
    }
    into.MarkChanged();
}

namespace {

struct GroupKey {
    int layer;
    std::string texture;
    bool castShadows, receiveShadows;
    int cellX, cellZ;
    bool operator<(const GroupKey& o) const {
        return std::tie(layer, texture, castShadows, receiveShadows, cellX, cellZ) <
               std::tie(o.layer, o.texture, o.castShadows, o.receiveShadows, o.cellX, o.cellZ);
    }
};

}  // namespace

void MarkStatic(GameObject& object) {
    std::vector<MeshRenderer*> found;
    object.GetComponentsInChildren(found, true);
    for (MeshRenderer* r : found)
        r->isStatic = true;
}

StaticMerge MergeStaticRenderers(GameObject& root, float cellSize) {
    StaticMerge result;
    if (!(cellSize > 0.0f)) return result;
    std::vector<MeshRenderer*> found;
    root.GetComponentsInChildren(found);
    struct Candidate {
        MeshRenderer* renderer;
        glm::vec2 at;  // the centre of its bounds on the ground
    };
    std::vector<Candidate> candidates;
    glm::vec2 lo(0.0f), hi(0.0f);
    for (MeshRenderer* r : found) {
        if (!r->isStatic || !r->enabled() || !r->alive()) continue;
        const Material m = r->material();
        if (m.color.w < 0.999f || !m.decalTexture.empty()) continue;
        const std::shared_ptr<Mesh> mesh = r->ResolveMesh();
        if (!mesh || mesh->dynamic || mesh->indices.empty()) continue;
        const MeshRenderer::Drawn* d = r->Refresh();
        if (!d) continue;
        const glm::vec2 at(d->center.x, d->center.z);
        lo = candidates.empty() ? at : glm::min(lo, at);
        hi = candidates.empty() ? at : glm::max(hi, at);
        candidates.push_back({r, at});
    }
    // Cells as near `cellSize` as divide the props' own extent evenly, so a
    // level a little over one cell is not cut into a big and a thin one.
    const glm::vec2 extent = hi - lo;
    const glm::ivec2 cells(std::max(1L, std::lround(extent.x / cellSize)),
                           std::max(1L, std::lround(extent.y / cellSize)));
    const glm::vec2 side = glm::max(extent / glm::vec2(cells), glm::vec2(1e-3f));
    // Groups in the order their first member came, so a build always makes
    // the same objects in the same order.
    std::map<GroupKey, size_t> index;
    std::vector<std::vector<MeshRenderer*>> groups;
    for (const Candidate& c : candidates) {
        MeshRenderer* r = c.renderer;
        const glm::ivec2 cell = glm::min(glm::ivec2((c.at - lo) / side), cells - 1);
        const GroupKey key{
            r->gameObject().layer, r->material().texture, r->castShadows, r->receiveShadows, cell.x, cell.y};
        auto [at, added] = index.emplace(key, groups.size());
        if (added) groups.emplace_back();
        groups[at->second].push_back(r);
    }
    const glm::mat4 toRoot = glm::inverse(root.transform().WorldMatrix());
    World& world = root.world();
    for (const std::vector<MeshRenderer*>& group : groups) {
        if (group.size() < 2) continue;
        auto mesh = std::make_shared<Mesh>();
        // Sized once: grown piece by piece, a level's worth of copies would be
        // left behind in the heap as it loads.
        size_t vertices = 0, indices = 0;
        for (MeshRenderer* r : group) {
            const std::shared_ptr<Mesh> own = r->ResolveMesh();
            vertices += own->positions.size();
            indices += own->indices.size();
        }
        mesh->positions.reserve(vertices);
        mesh->normals.reserve(vertices);
        mesh->uvs.reserve(vertices);
        mesh->colors.reserve(vertices);
        mesh->indices.reserve(indices);
        for (MeshRenderer* r : group) {
            const Material m = r->material();
            const std::shared_ptr<Mesh> own = r->ResolveMesh();
            const glm::mat4 model = toRoot * r->Refresh()->model;
            const glm::vec2 tiling(m.textureScale), offset(m.textureOffset);
            if (tiling == glm::vec2(1.0f) && offset == glm::vec2(0.0f)) {
                AppendMesh(*mesh, *own, model, m.color);
                continue;
            }
            // The tiling and offset the shader would apply, applied once here.
            Mesh part = *own;
            for (glm::vec2& uv : part.uvs)
                uv = uv * tiling + offset;
            AppendMesh(*mesh, part, model, m.color);
        }
        MeshRenderer& first = *group.front();
        ObjectRef o = world.CreateObject("StaticMerged", &root);
        o->layer = first.gameObject().layer;
        o->AddComponent<MeshFilter>()->mesh = mesh;
        auto look = std::make_shared<MeshRenderer>();
        look->mesh = "";
        look->texture = first.material().texture;
        look->castShadows = first.castShadows;
        look->receiveShadows = first.receiveShadows;
        o->AddComponent(look);
        for (MeshRenderer* r : group)
            r->SetEnabled(false);
        result.merged += static_cast<int>(group.size());
        ++result.meshes;
    }
    return result;
}

}  // namespace eng
