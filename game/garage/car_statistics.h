#pragma once

#include <memory>

#include "engine/core/component.h"

namespace eng {
class Registry;
class Sprite;
}  // namespace eng

// The showroom's four statistic bars of the chosen truck, easing toward its
// stored figures, and the upgrade step a rewarded video buys.
class StatiticsScript : public eng::Component {
  public:
    static constexpr int kMaxUpgrade = 12;
    std::shared_ptr<eng::Sprite> acceleration, damage, fuel, speed;  // fill 0..1
    int Carlength = 12;                                              // trucks that get default figures

    void Start() override;
    void Update() override;

    void Defaultvalues();
    void UpgradeCarvalues(int id);

    static void Register(eng::Registry& registry);
};

// One upgrade step of truck `id` (the figures and the level) until level 12;
// a video past it changes nothing. True when a step was taken.
bool UpgradeCar(int id);

// "Upgrade your Car to  Level n. Upgrade your Car", or the max-level text.
class upgradetext : public eng::Component {
  public:
    void Update() override;
    static void Register(eng::Registry& registry);
};

// "Level n" of the chosen truck.
class LevelDisplayCar : public eng::Component {
  public:
    void Update() override;
    static void Register(eng::Registry& registry);
};
