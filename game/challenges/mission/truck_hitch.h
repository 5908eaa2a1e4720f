#pragma once

#include <memory>

#include "engine/core/component.h"

namespace eng {
class GameObject;
}

// Fits a hitch pin to the rear of each truck the level spawns, so a trailer
// hangs on wherever the model ends.
class TruckHitch : public eng::Component {
  public:
    void Update() override;
    // The pin at `truck`'s rear, unless it has one already.
    static void Fit(eng::GameObject& truck);

  private:
    std::weak_ptr<eng::GameObject> fitted_;
};
