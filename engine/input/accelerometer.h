#pragma once

#include <glm/vec3.hpp>

namespace eng {

class Keyboard;
class Gamepads;

// The device's acceleration in g, as a phone held in landscape reports it:
// lying flat face up reads (0, 0, -1); tilting the right edge down gives +x,
// tilting the top edge towards the player gives -y.
//
// Readings come from the platform's sensor or a script and hold until the
// next one. On a desktop without a sensor the keys J/L (x) and I/K (y), or a
// gamepad's left stick, tilt the device while held; letting go returns it to
// the last reading (flat when there was none).
class Accelerometer {
  public:
    static constexpr glm::vec3 kFlat{0.0f, 0.0f, -1.0f};

    void Report(const glm::vec3& g);
    // Latches this frame's value; reads keys and stick for the desktop tilt.
    void BeginFrame(const Keyboard* keyboard, const Gamepads* gamepads);

    glm::vec3 acceleration() const { return value_; }
    bool hasSensor() const { return hasReading_; }  // a sensor or a script has reported

  private:
    glm::vec3 reading_ = kFlat, pending_ = kFlat, value_ = kFlat;
    bool hasReading_ = false;
};

}  // namespace eng
