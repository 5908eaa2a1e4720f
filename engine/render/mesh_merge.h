#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh.h"

namespace eng {

class GameObject;

// Appends a copy of `part` to `into`, moved by `transform` (which may scale
// unevenly, or mirror: the triangles are turned so they still face out) and
// tinted by `colour` through the vertex colours. Props built of many small
// pieces of one material become one mesh: one draw call, and one in the
// shadow pass, instead of one per piece.
void AppendMesh(Mesh& into, const Mesh& part, const glm::mat4& transform,
                const glm::vec4& colour = glm::vec4(1.0f));

// Marks the renderers of `object` and of everything under it `isStatic`.
void MarkStatic(GameObject& object);

// What MergeStaticRenderers did.
struct StaticMerge {
    int merged = 0;  // renderers now drawn as part of a merged mesh (and disabled)
    int meshes = 0;  // merged meshes made, one object each
};

// Merges the enabled renderers marked `isStatic` under `root` (active
// objects only) that share a material (main texture, layer, shadow casting
// and receiving) and an area cell `cellSize` metres square on the ground,
// into one mesh per group, drawn by a new child of `root` named
// "StaticMerged". Colour, tiling and offset are baked into the vertices.
// The originals are disabled, their other components (colliders) untouched.
// Left as they are: transparent renderers (drawn back to front), renderers
// with a decal (its uvs ignore the tiling), dynamic meshes, and a group of
// one. Call once, after the props are placed.
StaticMerge MergeStaticRenderers(GameObject& root, float cellSize);

}  // namespace eng
