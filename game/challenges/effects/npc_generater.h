#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// Scatters copies of an NPC (a grazing animal, a bystander) over the middle
// of the map when the level starts, each turned a random way, dropped from
// above so they settle on the ground, and kept under the generator.
class NpcGenerater : public eng::Component {
  public:
    eng::ObjectRef Npc;  // the template, usually hidden
    int NpcCount = 0;

    void Start() override;

    static void Register(eng::Registry& registry);
};
