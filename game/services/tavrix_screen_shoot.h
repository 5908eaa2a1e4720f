#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// Takes store pictures: one screenshot, "screen_<count>.png", into the user
// data folder each time oneShoot is set.
class TavrixScreenShoot : public eng::Component {
  public:
    std::string filePath;  // empty: the user data folder
    bool oneShoot = false;
    int count = 0;
    void Update() override;
    void OnTake(const std::string& filename);
    static void Register(eng::Registry& registry);
};
