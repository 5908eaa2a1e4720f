#pragma once

#include <cstdint>

#include "engine/core/random.h"

namespace eng {

// The voice of a combustion engine, made sample by sample on the audio thread:
// the firing frequency and its harmonics, a half-order rumble for the uneven
// beat of real cylinders, and a little breath noise pulsing with the firing.
//
// The rpm given is only a target. The tone glides toward it with a short time
// constant, and the phase of every partial runs continuously, so a jump of the
// throttle bends the pitch instead of clicking. Brightness and loudness are
// functions of the glided rpm, so they never jump either; at 0 rpm the tone is
// silent, which lets a caller fade an engine out by winding the rpm down.
class EngineTone {
  public:
    struct Shape {
        int cylinders = 6;
        float maxRpm = 7000.0f;
    };

    void Reset(int sampleRate, const Shape& shape, float rpm, uint32_t seed = 0x9e3779b9u);
    void SetTargetRpm(float rpm) { target_ = rpm < 0.0f ? 0.0f : rpm; }
    float targetRpm() const { return target_; }
    float rpm() const { return rpm_; }

    // The next mono sample, roughly within -0.6 .. 0.6.
    float Next();

  private:
    static constexpr int kPartials = 24;

    void UpdateShape();

    float sampleRate_ = 44100.0f;
    Shape shape_;
    float target_ = 0.0f;
    float rpm_ = 0.0f;
    float glide_ = 0.0f;  // per-sample fraction of the way to the target
    double phase_ = 0.0;  // of the half-order fundamental, 0..1
    float weights_[kPartials] = {};
    float gain_ = 0.0f;
    float noiseLevel_ = 0.0f;
    float noiseCoef_ = 0.0f;
    float noiseState_ = 0.0f;
    Random noise_{1u, Random::Stepping::XorShift};
    int shapeCountdown_ = 0;
};

}  // namespace eng
