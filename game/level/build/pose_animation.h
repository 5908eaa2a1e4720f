#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// A one-clip stand-in for an animated figure: the clip turns `bone` from
// `from` (normalized time 0) to `to` (time 1), Euler degrees. A sampled clip
// is held where it was put, never played on.
class PoseAnimation : public eng::Component {
  public:
    std::string clip = "Steer";
    eng::ObjectRef bone;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float normalizedTime = 0.0f;

    // Holds clip `name` at `time` (0..1); false when this figure has no such clip.
    bool Sample(std::string_view name, float time);

    static void Register(eng::Registry& registry);
};
