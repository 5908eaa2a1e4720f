#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// Shows and hides the cross-promotion card.
class crosspromoScript : public eng::Component {
  public:
    eng::ObjectRef crosspromoimage;
    void enablecp();
    void disablecp();
    static void Register(eng::Registry& registry);
};
