#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/shapes.h"

namespace eng {

Material MeshRenderer::material() const {
    Material m = sharedMaterial ? *sharedMaterial
                                : Material{color, texture, textureOffset, textureScale, decalTexture};
    // The wheel's rubber is in its texture; without one it would be white.
    if (mesh == "wheel" && m.texture.empty()) m.texture = "tyre_clean";
    return m;
}

std::shared_ptr<Mesh> MeshRenderer::ResolveMesh() const {
    if (!mesh.empty()) return BuiltinMesh(mesh);
    if (auto* filter = gameObject().GetComponent<MeshFilter>()) return filter->mesh;
    return nullptr;
}

}  // namespace eng
