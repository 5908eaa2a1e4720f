#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace eng {
class JsonSection;
class World;
class GameObject;
}  // namespace eng

// A bank too steep to drive up, with a post at its top to winch to: what a
// level's "winch" entries build across the road.
struct WinchBankData {
    float at = 0.0f;        // m along the route where the climb starts
    float height = 4.0f;    // m from the road to the top
    float slope = 30.0f;    // degrees of the climb
    float top = 14.0f;      // m of flat top
    float descent = 12.0f;  // degrees of the way down
    float offset = 3.0f;    // m right of the road's middle where the post stands
};

// Reads the level file's "winch" list, if there is one.
void ReadWinchBanks(eng::JsonSection& level, std::vector<WinchBankData>& out);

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
