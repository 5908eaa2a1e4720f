#pragma once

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

    // When set, drawn with this material instead of the fields above.
    std::shared_ptr<Material> sharedMaterial;
    // The material in effect: the shared one, or one made of the fields.
    Material material() const;

    // The mesh this renderer draws: the built-in shape, or the MeshFilter's.
    // Null when mesh is "" and there is no MeshFilter, or the name is unknown.
    std::shared_ptr<Mesh> ResolveMesh() const;
};

}  // namespace eng
