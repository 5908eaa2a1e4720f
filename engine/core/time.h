#pragma once

#include <cstdint>

namespace eng {

// The world counts time in whole fixed steps ("ticks", 60 a second) and keeps
// what is left of a step in integer clock units, so whether a step, a timed
// call or a wait is due never hangs on how 1/60 adds up in doubles. A unit is
// a third of a nanosecond: a tick (50,000,000 units) and a frame length given
// in whole nanoseconds are both exact. 64 bits of units last 195 years.
inline constexpr int64_t kTicksPerSecond = 60;
inline constexpr int64_t kUnitsPerTick = 50'000'000;
inline constexpr int64_t kUnitsPerSecond = kTicksPerSecond * kUnitsPerTick;

// The whole number of ticks nearest to `seconds` (0 for a negative or NaN
// delay): what a timed call or a wait of that length is scheduled in. 0.1f
// is 6 ticks, although the float lies just above 0.1.
int64_t SecondsToTicks(double seconds);
// Clock units nearest to `seconds`, clamped to [0, one hour]: a frame's length.
int64_t SecondsToUnits(double seconds);

// The clocks of one world. The world writes them once per frame; the seconds
// below are derived from its integer counts. Only the settings can be changed.
class Time {
  public:
    // --- settings ---
    double timeScale = 1.0;         // 0 stops fixed steps and scaled timers
    int maxFixedStepsPerFrame = 5;  // a slow frame drops time instead of spiralling

    // --- readings, s ---
    // Scaled length of this frame; the fixed step while in the fixed phase.
    double deltaTime() const { return Seconds(inFixedStep_ ? kUnitsPerTick : frameScaled_); }
    double unscaledDeltaTime() const { return Seconds(frameReal_); }  // real length of this frame
    static constexpr double fixedDeltaTime() { return 1.0 / kTicksPerSecond; }
    double time() const { return Seconds(scaled_); }        // scaled seconds since start
    double unscaledTime() const { return Seconds(real_); }  // real seconds since start
    uint64_t frameCount() const { return frameCount_; }
    uint64_t fixedStepCount() const { return fixedStepCount_; }  // fixed steps run so far
    // Whole ticks of scaled and of real time since start.
    uint64_t ticks() const { return scaled_ / kUnitsPerTick; }
    uint64_t realTicks() const { return real_ / kUnitsPerTick; }

  private:
    friend class World;
    static double Seconds(uint64_t units) { return static_cast<double>(units) / kUnitsPerSecond; }

    uint64_t scaled_ = 0, real_ = 0;            // clock units since start
    uint64_t frameScaled_ = 0, frameReal_ = 0;  // clock units of this frame
    uint64_t frameCount_ = 0;
    uint64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace eng
