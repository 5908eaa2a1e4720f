#pragma once

#include <glm/vec3.hpp>

struct LevelData;
struct LevelTerrain;

// A place by the route for what a level's challenges set down: metres along
// the route (before its start the first leg runs on straight) and to its
// right, on the ground plus `lift`, with the route's heading there.
struct LevelPlace {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};  // along the route, level
    float yaw = 0.0f;                     // degrees that turn +z onto `forward`
};
LevelPlace PlaceOnRoute(const LevelData& level, const LevelTerrain& terrain, float at, float offset,
                        float lift = 0.0f);
