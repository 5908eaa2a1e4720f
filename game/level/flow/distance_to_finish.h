#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"
#include "game/level/flow/start_finish_lines.h"

namespace eng {
class Registry;
}

// How far along `route` (a polyline, x and z) the route's point nearest to
// `point` lies, in metres from the route's first point.
float DistanceAlongRoute(const std::vector<glm::vec2>& route, glm::vec2 point);

// The HUD's read-out of the road left to the finish line: the player's
// truck is put on its nearest point of the route, and what lies between
// there and the finish is shown in whole metres, 0 once the finish line
// has fired. The level builder adds it
// to a level with a finish line.
class DistanceToFinish : public eng::Component {
  public:
    eng::Ref<eng::Label> label;
    std::vector<glm::vec2> route;  // the level's road, x and z in the level object's space
    float finish = 0.0f;           // the finish line, metres along the route
    eng::Ref<FinishDedect> line;   // once it has fired the road is done, wherever the truck stopped
    int metres = -1;               // shown now; -1 while there is no truck

    void Update() override;

    static void Register(eng::Registry& registry);
};
