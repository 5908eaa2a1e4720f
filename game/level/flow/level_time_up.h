#pragma once

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// Shows the level HUD's failed panel once the level's countdown has run out
// before the finish, and takes the driving controls away.
class LevelTimeUp : public eng::Component {
  public:
    bool shown = false;

    void Update() override;

    static void Register(eng::Registry& registry);
};
