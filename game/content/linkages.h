#pragma once

#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// Cosmetic linkages that keep the visible springs, axles and drive shaft
// attached to the moving wheels. The stretched parts are modelled 0.497 m
// long, so their scale is the distance they must span over that length.
inline constexpr float kLinkageModelLength = 0.497f;

// A coil-over between the body (`UP`) and the wheel (`DOWN`).
class SuspensionSystem : public eng::Component {
  public:
    eng::ObjectRef UP, DOWN, SPRING, ConnectPoint;
    void Update() override;
};

// The axle between the two wheels of one axle, with its housing at `CENTER`.
class Differential : public eng::Component {
  public:
    eng::ObjectRef LEFT, RIGHT, SPRING, CENTER;
    void Update() override;
};

// The drive shaft from one axle's housing (`CENTER`) to the next (`DIFF`).
class CenterDifferential : public eng::Component {
  public:
    eng::ObjectRef CENTER, DIFF, SHAFT, ConnectPoint;
    void Update() override;
};

// Turns `t` so that its forward (+z) points at `target`; nothing when they coincide.
void LookAt(eng::Transform& t, const glm::vec3& target);

void RegisterLinkages(eng::Registry& registry);
