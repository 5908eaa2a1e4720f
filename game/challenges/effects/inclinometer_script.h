#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// The HUD's roll and pitch gauges: each needle turns in the screen's plane by
// the truck's angle, so a player sees how close the truck is to tipping over.
class InclinometerScript : public eng::Component {
  public:
    eng::ObjectRef player;              // the truck
    eng::ObjectRef siderectTransform;   // roll needle
    eng::ObjectRef frontrecttransform;  // pitch needle
    bool incline = false;               // the truck is known

    void Start() override;
    void Update() override;
    // Takes the truck from the surface selector, once the level has placed it.
    void checkgame();

    static void Register(eng::Registry& registry);
};
