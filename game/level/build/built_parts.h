#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace eng {
class BoxCollider;
class GameObject;
class World;
}  // namespace eng

// The pieces the challenges' builders make their trailers and cars of.
namespace built_parts {

// An empty child of `parent` at `at` in its frame.
eng::GameObject& Part(eng::World& world, eng::GameObject* parent, const std::string& name,
                      const glm::vec3& at);

// A box collider on `o`, `centre` in its frame.
eng::BoxCollider& Box(eng::GameObject& o, const glm::vec3& size, const glm::vec3& centre,
                      bool trigger = false);

// A free-rolling wheel and how its tyre looks.
struct WheelSpec {
    float radius = 0.34f;
    float width = 0.25f;  // of the tyre's look
    float suspensionDistance = 0.3f;
    float spring = 25000.0f;
    float damper = 2500.0f;
    glm::vec4 colour{0.1f, 0.1f, 0.1f, 1.0f};
};

// The wheel collider on `name` at `at` on `body`, and the tyre it turns on
// `spinName` beside it (a child of the body too, so the collider moves it).
void Wheel(eng::World& world, eng::GameObject& body, const std::string& name, const std::string& spinName,
           const glm::vec3& at, const WheelSpec& spec);

}  // namespace built_parts
