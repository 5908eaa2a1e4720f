#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// A showroom truck's place at the start of the demonstration drive. Each
// time the truck is shown again it stands there at rest, so hiding and
// re-showing it (a browse, or the drive crossing the finish line) restarts
// the drive instead of showing it wherever it stopped.
class ShowroomStand : public eng::Component {
  public:
    glm::vec3 position{0.0f};  // local to the truck's parent
    float yaw = 0.0f;          // degrees

    void OnEnable() override;

    static void Register(eng::Registry& registry);
};
