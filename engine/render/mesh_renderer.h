#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace eng {

// What a renderer draws with. Several renderers may share one (a truck's
// body panels share the decal material), so the game changes a texture once.
struct Material {
    glm::vec4 color{1.0f};          // "_Color": multiplies texture and vertex colours
    std::string texture;            // main texture, a procedural texture name; "" = none
    glm::vec3 textureOffset{0.0f};  // x, y: uv offset; z unused
    glm::vec3 textureScale{1.0f};   // x, y: uv tiling; z unused
    std::string decalTexture;       // "_DecalTex": blended over the main texture by its alpha
};

// Holds a mesh built from code (terrain, props). A MeshRenderer on the same
// object with mesh "" draws it.
class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
};

// Draws a built-in low-poly shape or the mesh of the object's MeshFilter with
// a simple material. The shape is scaled to `size` (metres) before the
// object's transform applies; for a MeshFilter mesh `size` is a scale factor
// (default 1, 1, 1).
//
// Built-in shapes, all centred on the origin:
//   "box"       size = full extents
//   "cylinder"  axis along Y; size.x/z = diameter, size.y = height
//   "sphere"    size = diameters
//   "capsule"   axis along Y; size.y = total height
//   "cone"      axis along Y, tip up
//   "wheel"     a tyre with a hub, axle along X; size.x = width, size.y/z = diameter;
//               drawn with "tyre_clean" when no texture is set
//   "plane"     in XZ facing +Y; size.x/z = extents (size.y unused)
//   "ceiling"   as "plane" but facing -Y, lit as if it faced +Y (a cloud layer)
// The layer is the object's layer (GameObject::layer), matched against a
// camera's culling mask.
class MeshRenderer : public Component {
  public:
    std::string mesh = "box";
    glm::vec3 size{1.0f};
    glm::vec4 color{1.0f};          // the material's "_Color", multiplies texture and vertex colours
    std::string texture;            // a procedural texture name ("sand", "tread", ...), "" = none
    glm::vec3 textureOffset{0.0f};  // x, y: uv offset of the main texture; z: unused
    glm::vec3 textureScale{1.0f};   // x, y: uv tiling of the main texture; z: unused
    std::string decalTexture;       // "_DecalTex": blended over the main texture by its alpha, "" = none
    bool castShadows = true;
    bool receiveShadows = true;
    // Never moves, hides or changes its look once its level is built: the
    // build may draw it as part of one mesh with its neighbours of the same
    // material (MergeStaticRenderers) and disable it, after which changing
    // it shows nothing.
    bool isStatic = false;

    // When set, drawn with this material instead of the fields above.
    std::shared_ptr<Material> sharedMaterial;
    // The material in effect: the shared one, or one made of the fields.
    Material material() const;

    // The mesh this renderer draws: the built-in shape, or the MeshFilter's.
    // Null when mesh is "" and there is no MeshFilter, or the name is unknown.
    std::shared_ptr<Mesh> ResolveMesh() const;

    // What the draw list reads each frame, refreshed only where the fields,
    // the mesh or the transform changed since the last frame.
    struct Drawn {
        Mesh* mesh = nullptr;
        glm::mat4 model{1.0f};
        glm::vec3 center{0.0f};  // of the bounding sphere, world space
        float radius = 0.0f;
        glm::vec4 color{1.0f};
        glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};  // xy tiling, zw offset
        uint16_t mainTexture = 0, decalTexture = 0;
        bool mirrored = false;
    };
    // Null when there is nothing to draw (no mesh, or one without triangles).
    const Drawn* Refresh();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderRegistry;
    int registrySlot_ = -1;
    Drawn drawn_;
    std::shared_ptr<Mesh> mesh_;  // holds it while it is drawn
    std::string resolvedName_;
    bool resolved_ = false;
    std::shared_ptr<Component> filter_;  // the MeshFilter, once found
    std::string mainName_, decalName_;
    bool wheelTexture_ = false;
    uint64_t poseVersion_ = 0, boundsStamp_ = 0;
    glm::vec3 poseSize_{0.0f};
};

}  // namespace eng
