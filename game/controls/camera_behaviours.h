#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// Rides on the truck's bonnet mount ("CAR_BONNET"), found at start. It takes
// the mount's pose each frame rather than hanging under it, so it outlives the
// truck: the truck that replaces it is handed over (SetCar) and it rides on
// that one.
class BonnetCam : public eng::Component {
  public:
    eng::ObjectRef target;  // the mount

    void Start() override;
    void LateUpdate() override;
    // Rides on `car`'s mount from now on; stays where it is when it has none.
    void SetCar(eng::ObjectRef car);

  private:
    void Ride();
};

// Turns its object slowly about its own up axis: 0.3 degrees a frame.
class GRCamRotate : public eng::Component {
  public:
    void Update() override;
};

// Moves toward its target each physics step by a share of the distance left.
class myFollowCam : public eng::Component {
  public:
    eng::ObjectRef target;
    float speed = 5.0f;  // share of the remaining distance per second
    // Farther than this (m) it jumps instead of sweeping across the map, as
    // when its target is put back at its start; 0 = it always glides.
    float snapDistance = 0.0f;

    void FixedUpdate() override;
};

// Rolls the view with the device's tilt, so the horizon stays level in the hand.
class gyroCamera : public eng::Component {
  public:
    bool tilten = true;

    void Start() override;
    void Update() override;
    void OnOffTilt(bool status);
};

void RegisterCameraBehaviours(eng::Registry& registry);

// The angle-aware interpolation from a to b (degrees) the shorter way round.
float LerpAngle(float a, float b, float t);
