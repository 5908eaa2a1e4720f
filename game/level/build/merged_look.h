#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <string>

namespace eng {
class GameObject;
class World;
}  // namespace eng

// One built-in shape of a look made of several, placed in the look's object.
struct LookPiece {
    const char* shape;
    glm::vec3 at, size;
    glm::vec4 colour;
    glm::vec3 degrees{0.0f};
};

// A look of several shapes merged into one mesh under `parent`: a trailer's
// frame or a flag costs one draw call, not one per board.
eng::GameObject& AddMergedLook(eng::World& world, eng::GameObject* parent, const std::string& name,
                               std::initializer_list<LookPiece> pieces);
