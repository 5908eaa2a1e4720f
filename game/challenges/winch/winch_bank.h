#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "game/level/build/winch_bank_data.h"

namespace eng {
class World;
class GameObject;
}  // namespace eng

// Where the road is: a point on the ground `offset` m right of the route at
// `at`, and the route's unit direction there (x, z).
struct RoadFrame {
    std::function<glm::vec3(float at, float offset)> onGround;
    std::function<glm::vec2(float at)> direction;
    float width = 10.0f;
};

// Builds one bank under `level`; returns its post, the winch anchor. The
// post's origin is where the rope is tied, over the climb's line run on past
// the crest, so a truck pulled straight at it rises along the slope, not into it.
eng::GameObject& BuildWinchBank(eng::World& world, eng::GameObject& level, const RoadFrame& road,
                                const WinchBankData& bank);
