#include "game/level/build/level_place.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "game/level/build/level_data.h"
#include "game/level/build/level_terrain.h"

LevelPlace PlaceOnRoute(const LevelData& level, const LevelTerrain& terrain, float at, float offset,
                        float lift) {
    const glm::vec2 d = RouteDirection(level, std::max(at, 0.0f));
    const glm::vec2 p = at < 0.0f ? RoutePoint(level, 0.0f) + d * at : RoutePoint(level, at);
    const glm::vec2 right(d.y, -d.x);
    const glm::vec2 q = p + right * offset;
    LevelPlace place;
    place.position = glm::vec3(q.x, terrain.HeightAt(q.x, q.y) + lift, q.y);
    place.forward = glm::vec3(d.x, 0.0f, d.y);
    place.yaw = glm::degrees(std::atan2(d.x, d.y));
    return place;
}
