#include "game/level/flow/distance_to_finish.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"
#include "game/level/truck/level_car_loader.h"

float DistanceAlongRoute(const std::vector<glm::vec2>& route, glm::vec2 point) {
    float best = 0.0f, bestGap = INFINITY, walked = 0.0f;
    for (size_t i = 1; i < route.size(); ++i) {
        const glm::vec2 a = route[i - 1], ab = route[i] - a;
        const float len = glm::length(ab);
        const float t = len > 0.0f ? std::clamp(glm::dot(point - a, ab) / (len * len), 0.0f, 1.0f) : 0.0f;
        const float gap = glm::length(point - (a + ab * t));
        if (gap < bestGap) {
            bestGap = gap;
            best = walked + t * len;
        }
        walked += len;
    }
    return best;
}

void DistanceToFinish::Update() {
    const auto loader = LevelCarLoader::Instance;
    const eng::ObjectRef truck = loader && loader->alive() ? loader->ActiveCar : nullptr;
    int now = -1;
    if (truck && truck->alive() && route.size() >= 2) {
        const glm::vec3 p = gameObject().transform().InverseTransformPoint(truck->transform().position());
        const float left = line && line->eventon ? 0.0f : finish - DistanceAlongRoute(route, {p.x, p.z});
        now = static_cast<int>(std::ceil(std::max(0.0f, left)));
    }
    if (now == metres) return;  // the text changes only when the number does
    metres = now;
    if (label) label->text = metres < 0 ? "" : "FINISH " + std::to_string(metres) + " m";
}

void DistanceToFinish::Register(eng::Registry& registry) {
    registry.Register<DistanceToFinish>("DistanceToFinish")
        .Field("label", &DistanceToFinish::label)
        .Field("finish", &DistanceToFinish::finish)
        .Field("line", &DistanceToFinish::line)
        .Field("metres", &DistanceToFinish::metres);
}
