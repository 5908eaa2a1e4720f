#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// On the truck while a winch pulls it: moves the truck straight toward the
// anchor until it is within the stop distance, then takes the rope down.
class MoveTowardsObject : public eng::Component {
  public:
    static constexpr float kStopDistance = 3.2f;  // m from the anchor

    float speed = 1.0f;     // m/s
    eng::ObjectRef target;  // the anchor

    void Update() override;

    static void Register(eng::Registry& registry);

  private:
    bool pulled_ = false;  // moved the truck since it was last let go
};
