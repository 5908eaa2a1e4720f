#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class Registry;
}

class Manager_Main;

// Puts every truck of the fleet on the showroom's turntable (its object) when
// it wakes, all hidden, and hands them to the car selection by id: the
// level loads the truck each entry is named after.
class ShowroomBuilder : public eng::Component {
  public:
    std::shared_ptr<Manager_Main> manager;
    std::vector<std::string> trucks;  // resource names, by car id
    float spinSpeed = 12.0f;          // degrees per second
    float standHeight = 0.1f;         // the turntable's top above its object

    void Awake() override;
    void Update() override;

    static void Register(eng::Registry& registry);

  private:
    float angle_ = 0.0f;
};
