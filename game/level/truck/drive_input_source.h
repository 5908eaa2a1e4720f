#pragma once

// What the vehicle controller and the driver figure read from the scene's
// input manager (the HUD's in levels, the training one in "New Tuning"): the
// ramped throttle and steering and the slower steering value of the driver's
// pose. Any component on the objects tagged "Input" or "TrainingInput" that
// implements this is found by the readers below.
class DriveInputSource {
  public:
    virtual ~DriveInputSource() = default;
    virtual float InputAcceleration() const = 0;  // -1 (full reverse) .. 1
    virtual float InputTurns() const = 0;         // -1 (full left) .. 1
    virtual float InputDriverAnim() const = 0;    // about -1.05 .. 1.05
    // The brakes held on with no drive: a real stop, not reverse.
    virtual bool InputHold() const { return false; }
};

namespace eng {
class World;
}

// The input source on the first active object with `tag`, or null.
const DriveInputSource* FindDriveInput(const eng::World& world, const char* tag);
