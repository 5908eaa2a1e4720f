#pragma once

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// Paints the cross-promotion card's picture (a truck on a dune road at
// sunset) into the UITexture on its object, so the card ships with the game
// and needs nothing from the network.
class PromoPicture : public eng::Component {
  public:
    int width = 640;   // pixels
    int height = 360;  // pixels

    void Awake() override;
    static void Register(eng::Registry& registry);
};
