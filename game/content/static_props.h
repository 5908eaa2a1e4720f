#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace eng {
class Mesh;
class MeshRenderer;
class World;
}  // namespace eng

// Static props added to a live scene from code: the proving ground's lanes
// and the levels' logs, ramps and patches are all made of these.

// A look on `object`: a built-in shape `size` metres big in `colour`.
eng::MeshRenderer& AddLook(eng::GameObject& object, const std::string& shape, const glm::vec3& size,
                           const glm::vec4& colour);
// A log lying across the way at `centre` (its length along local x once
// turned `yaw` degrees): a capsule collider and its look.
eng::GameObject& AddLog(eng::World& world, eng::GameObject* parent, const std::string& name,
                        const glm::vec3& centre, float yaw, float radius, float length,
                        const glm::vec4& colour);
// Adds a static box to the live scene under `parent`: a collider and its look.
eng::GameObject& AddStaticBox(eng::World& world, eng::GameObject* parent, const std::string& name,
                              const std::string& tag, const glm::vec3& centre, const glm::vec3& size,
                              const glm::vec3& rotation, const glm::vec4& colour);
// A static object drawn and collided from one mesh (ground sheets, patches);
// its MeshRenderer takes its look from the caller.
eng::MeshRenderer& AddMeshObject(eng::World& world, eng::GameObject* parent, const std::string& name,
                                 const std::string& tag, std::shared_ptr<eng::Mesh> mesh);

// Flat ground at height `y` made of rectangles [x0, x1] x [z0, z1], as one
// triangle mesh: ray casts against a mesh stay exact however big the ground,
// where a box hundreds of metres long gives wheels a noisy surface.
struct GroundRect {
    float x0, x1, z0, z1;
};
eng::GameObject& AddFlatGround(eng::World& world, eng::GameObject* parent, const std::string& name,
                               const std::string& tag, const std::vector<GroundRect>& rects, float y,
                               const glm::vec4& colour);
// A ramp whose top surface starts at `start` (its -z edge) and runs `length` m
// along +z at `degrees` (rising when positive, falling when negative), `width` wide.
eng::GameObject& AddRamp(eng::World& world, eng::GameObject* parent, const std::string& name,
                         const std::string& tag, const glm::vec3& start, float degrees, float length,
                         float width, const glm::vec4& colour);
