#pragma once

#include <vector>

#include "engine/core/component.h"

namespace eng {
class Registry;
class WheelCollider;
}  // namespace eng

// Wheel size, springs and rim offset applied live from its fields, with no
// key and no defaults: for a scene's own trucks (a demo or a prop truck)
// whose look is set in the scene, never stored.
class radiusChanger : public eng::Component {
  public:
    float wheelRadius = 0.5f, minRadius = 0.3f, maxRadius = 0.2f;  // r = wheelRadius * maxRadius + minRadius
    float springLength = 0.1f, minSpringLength = 0.2f;             // m: minSpringLength + springLength
    float springStrength = 0.0f, minSpringStrength = 40000.0f;     // N: (springStrength + 1.25) * min
    float wheelOfset = 0.0f, maxOffset = 0.15f;                    // m: maxOffset * wheelOfset
    float meshRadius = 0.4f;  // m, the radius the visual wheels are modelled at
    float tempRadius = 0.0f, tempSpringLength = 0.0f, tempSpringStrength = 0.0f, tempWheelOffse = 0.0f;

    void Awake() override;
    void Update() override;

    static void Register(eng::Registry& registry);

  private:
    float Radius() const { return wheelRadius * maxRadius + minRadius; }
    void Size();
    std::vector<eng::WheelCollider*> Wc;
};
