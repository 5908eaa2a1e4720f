#pragma once

#include "engine/core/component.h"
#include "game/level/truck/drive_input_source.h"

namespace eng {
class Registry;
}

// Keyboard and script input for scenes without the HUD's input manager (the
// proving ground, tests). W/S or the up/down arrows drive, A/D or left/right
// steer; the values ramp once per frame like the HUD's pedals do. A value set
// by a script (`set @DriveInput.Acceleration 1`) stays until a key takes over.
class DriveInput : public eng::Component, public DriveInputSource {
  public:
    float Acceleration = 0.0f;
    float Turns = 0.0f;
    float driveranim = 0.0f;
    float accelStep = 0.1f;   // per frame toward the pedal's target; twice that back to 0
    float turnStep = 0.1f;    // per frame toward the steering target; twice that back to 0
    float animStep = 0.075f;  // per frame, the driver's slower hands
    bool keyboard = true;     // read the keys at all

    float InputAcceleration() const override { return Acceleration; }
    float InputTurns() const override { return Turns; }
    float InputDriverAnim() const override { return driveranim; }

    void Update() override;

    static void Register(eng::Registry& registry);

  private:
    bool throttleByKeys_ = false;  // the keys own the value until it has ramped back to 0
    bool steerByKeys_ = false;
};
