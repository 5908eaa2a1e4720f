#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// The star-rating popup: four or five stars lead on to the store, fewer to a thank-you.
class rateGamePopup : public eng::Component {
  public:
    std::vector<eng::ObjectRef> stars_glow, Stars_blank;
    eng::ObjectRef continuerate, okthanks;

    void Start() override;
    void clickonstar(int starno);

    static void Register(eng::Registry& registry);

  private:
    void Light(int upTo);
};

// Keeps its label showing the coin balance.
class TotalCoinScript : public eng::Component {
  public:
    void Update() override;

    static void Register(eng::Registry& registry);
};
