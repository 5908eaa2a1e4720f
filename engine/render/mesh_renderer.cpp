/*
 * Turns a renderer's editable fields into the Drawn record that a frame reads. Refresh works in
 * three steps: it finds the mesh, rebuilds the model matrix and bounding sphere if the pose, size
 * or bounds stamp changed, then copies the material. Names are compared with the ones last
 * resolved, so an unchanged renderer costs a few comparisons and no look-up by name. material()
 * and ResolveMesh() answer from the current fields without touching that cache.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/render_registry.h"
#include "engine/render/shapes.h"
#include "engine/render/textures.h"

namespace eng {

Material MeshRenderer::material() const {
    Material m = sharedMaterial ? *sharedMaterial
                                : Material{color, texture, textureOffset, textureScale, decalTexture};
    // The wheel's rubber is in its texture; without one it would be white.
    if (mesh == "wheel" && m.texture.empty()) m.texture = "tyre_clean";
    return m;
}

// A shape name wins over a MeshFilter. The result may be null, for want of a filter or because the
// filter holds no mesh.
std::shared_ptr<Mesh> MeshRenderer::ResolveMesh() const {
    if (!mesh.empty()) return BuiltinMesh(mesh);
    if (auto* filter = gameObject().GetComponent<MeshFilter>()) return filter->mesh;
    return nullptr;
}

void MeshRenderer::OnEnable() {
    RenderRegistry::Of(world()).Add(*this);
}

void MeshRenderer::OnDisable() {
    RenderRegistry::Of(world()).Remove(*this);
}

namespace {

uint16_t ResolveTexture(const std::string& name) {
    const TextureId id = TextureIdOf(name);
    if (id == kUnknownTexture) {
        static std::set<std::string> reported;  // main thread only
        if (reported.insert(name).second) log::Warning("render: no texture named '" + name + "'");
    }
    return id;
}

}  // namespace

const MeshRenderer::Drawn* MeshRenderer::Refresh() {
    // The mesh: a built-in shape by name, or whatever the filter holds now
    // (builders swap a filter's mesh for a rebuilt one).
    if (!mesh.empty()) {
        // A failed look-up is remembered too: an unknown name is not tried again until it changes.
        if (!resolved_ || mesh != resolvedName_) {
            resolvedName_ = mesh;
            resolved_ = true;
            mesh_ = BuiltinMesh(mesh);
            if (!mesh_) {
                static std::set<std::string> reported;  // main thread only
                if (reported.insert(mesh).second) log::Warning("render: no built-in mesh '" + mesh + "'");
            }
            poseVersion_ = 0;
        }
    } else {
        if (resolved_ && !resolvedName_.empty()) {
            resolvedName_.clear();
            poseVersion_ = 0;
        }
        resolved_ = true;
        // The filter is held by shared pointer, so alive() can still be asked after its object has
        // let go of it. While there is none, each call looks again.
        if (!filter_ || !filter_->alive()) {
            auto* f = gameObject().GetComponent<MeshFilter>();
            filter_ = f ? f->shared_from_this() : nullptr;
        }
        const auto* f = static_cast<const MeshFilter*>(filter_.get());
        if (!f) {
            mesh_.reset();
        } else if (f->mesh != mesh_) {
            mesh_ = f->mesh;
            // The stamp alone can miss a swap: two newly built meshes both start at version 1 and
            // so have equal stamps. Forgetting the pose forces the matrix and sphere to be
            // rebuilt.
            poseVersion_ = 0;
        }
    }
    if (!mesh_ || mesh_->indices.empty()) return nullptr;
    drawn_.mesh = mesh_.get();

    const Transform& t = gameObject().transform();
    const uint64_t pose = t.worldVersion();
    if (pose != poseVersion_ || size != poseSize_ || mesh_->boundsStamp() != boundsStamp_) {
        poseVersion_ = pose;
        poseSize_ = size;
        boundsStamp_ = mesh_->boundsStamp();
        // The capsule is two units tall so its caps stay round.
        const glm::vec3 scale = mesh == "capsule" ? size * glm::vec3(1, 0.5f, 1) : size;
        // Scaling on the right applies size along the object's own axes, before its world
        // transform. A capsule of size (1, 2, 1) is scaled by (1, 1, 1) and stands two units tall.
        drawn_.model = glm::scale(t.WorldMatrix(), scale);
        const glm::vec3 lo = mesh_->boundsMin(), hi = mesh_->boundsMax();
        drawn_.center = glm::vec3(drawn_.model * glm::vec4((lo + hi) * 0.5f, 1.0f));
        // The longest column is the largest stretch along an axis. Bounds one unit a side with
        // size (2, 1, 1) on an unscaled object give 0.87 * 2, a radius of about 1.73.
        const float stretch =
            std::max({glm::length(glm::vec3(drawn_.model[0])), glm::length(glm::vec3(drawn_.model[1])),
                      glm::length(glm::vec3(drawn_.model[2]))});
        drawn_.radius = glm::length(hi - lo) * 0.5f * stretch;
        // An odd number of negative scales flips the winding: (-1, 1, 1) is mirrored, (-1, -1, 1)
        // is not.
        drawn_.mirrored = glm::determinant(glm::mat3(drawn_.model)) < 0.0f;
    }

    // The material: plain values copied, texture names resolved only when they change.
    const bool shared = sharedMaterial != nullptr;
    const std::string& main = shared ? sharedMaterial->texture : texture;
    const std::string& decal = shared ? sharedMaterial->decalTexture : decalTexture;
    // A wheel without a texture shows its rubber rather than white.
    const bool wheel = mesh == "wheel" && main.empty();
    // The flag is compared as well as the name, because a change of shape from or to "wheel" can
    // leave the texture name empty both times.
    if (wheel != wheelTexture_ || main != mainName_) {
        mainName_ = main;
        wheelTexture_ = wheel;
        drawn_.mainTexture = wheel ? TextureIdOf("tyre_clean") : ResolveTexture(main);
    }
    if (decal != decalName_) {
        decalName_ = decal;
        drawn_.decalTexture = ResolveTexture(decal);
    }
    drawn_.color = shared ? sharedMaterial->color : color;
    const glm::vec3& tiling = shared ? sharedMaterial->textureScale : textureScale;
    const glm::vec3& offset = shared ? sharedMaterial->textureOffset : textureOffset;
    drawn_.uvTransform = {tiling.x, tiling.y, offset.x, offset.y};
    return &drawn_;
}

}  // namespace eng
