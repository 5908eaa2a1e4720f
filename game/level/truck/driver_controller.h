#pragma once

#include "engine/core/game_object.h"

namespace eng {
class Registry;
}
class PoseAnimation;

// The driver figure: hands on the wheel follow the input manager's slower
// steering value, the head turns with the keyboard's vertical axis.
class DriverController : public eng::Component {
  public:
    eng::ObjectRef Driver_Main;  // the figure; its animation has the clip "Steer"
    eng::ObjectRef Neck_Bone;
    float animdriver = 0.0f;  // steering pose, -1 .. 1
    float smoothlook = 0.0f;  // neck yaw, degrees
    PoseAnimation* DriveAnim = nullptr;

    void FixedUpdate() override;

    static void Register(eng::Registry& registry);
};

// The keyboard's "Vertical" axis: +1 forward (W, up), -1 back (S, down), 0
// without a keyboard.
float VerticalAxis(const eng::World& world);
