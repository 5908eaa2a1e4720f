#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// The garage camera: orbits the turntable's pivot (its parent) with inertia,
// one finger or the left mouse button spinning and tilting it, two fingers or
// the mouse wheel moving it in and out. The view is kept in the store.
// The pinch is measured by a PinchZoom on the same object, declared before
// this component so that its measure is this step's, not the last one's.
class garageOrbit : public eng::Component {
  public:
    float distance = 7.0f;  // m from the pivot
    float minDistance = 4.0f, maxDistance = 12.0f;
    float xSpeed = 120.0f, ySpeed = 120.0f;
    float yMinLimit = -20.0f, yMaxLimit = 80.0f;  // tilt, degrees
    float smoothTime = 2.0f;                      // damping rate of the spin, 1/s
    float rotationYAxis = 0.0f;                   // yaw, degrees
    float rotationXAxis = 0.0f;                   // tilt, degrees
    float velocityX = 0.0f, velocityY = 0.0f;     // degrees per step
    glm::vec3 defaultAngle{15.0f, 200.0f, 0.0f};  // tilt, yaw when nothing is stored
    float tDistance = 0.0f;                       // the zoomed distance, 0 = the authored one
    bool saveEn = true;
    float zoomPerPixel = 0.02f;  // m per pixel of pinch
    float zoomPerNotch = 0.6f;   // m per wheel notch

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

    static void Register(eng::Registry& registry);

  private:
    void Input();
    void Place();
    bool started_ = false;
    uint64_t scrolledFrame_ = 0;
};

// Two fingers on the garage: how far they closed this step (pixels, + while
// closing, - while opening). Fingers on the interface do not count.
class PinchZoom : public eng::Component {
  public:
    float touchWhell = 0.0f;

    void FixedUpdate() override;
    // The pinch the fingers made since the last call: each frame's motion once,
    // however many steps the frame runs, and nothing while they rest. The
    // measure kept over a widget is not motion.
    float TakeMotion();

    static void Register(eng::Registry& registry);

  private:
    float motion_ = 0.0f;
    uint64_t measuredFrame_ = 0;
};
