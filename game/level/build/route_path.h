#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"

// The way through a level from its start to its finish, as world points in
// driving order. The level builder fills it; the autopilot follows it. On a
// looping track the last point leads on to the first.
class RoutePath : public eng::Component {
  public:
    std::vector<glm::vec3> points;
    bool loop = false;
};
