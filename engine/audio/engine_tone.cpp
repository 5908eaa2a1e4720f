#include "engine/audio/engine_tone.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Partial weights are refreshed this often; between refreshes the rpm moves by
// far less than a semitone, so the steps are inaudible.
constexpr int kShapeInterval = 16;

}  // namespace

void EngineTone::Reset(int sampleRate, const Shape& shape, float rpm, uint32_t seed) {
    sampleRate_ = static_cast<float>(sampleRate);
    shape_ = shape;
    shape_.cylinders = std::max(1, shape.cylinders);
    shape_.maxRpm = std::max(1000.0f, shape.maxRpm);
    target_ = std::max(0.0f, rpm);
    rpm_ = target_;
    // About 90 ms to cover two thirds of a jump: quick enough to follow the
    // throttle, slow enough that no partial's amplitude or pitch steps.
    glide_ = 1.0f - std::exp(-1.0f / (0.09f * sampleRate_));
    phase_ = 0.0;
    noiseState_ = 0.0f;
    noise_ = Random(seed, Random::Stepping::XorShift);
    shapeCountdown_ = 0;
    UpdateShape();
}

void EngineTone::UpdateShape() {
    const float idle = 700.0f;
    const float bright = std::clamp((rpm_ - idle) / (shape_.maxRpm - idle), 0.0f, 1.0f);
    // The fundamental here is half the firing rate, so even partials are the
    // firing harmonics and odd ones the lumpy beat that fades as revs rise.
    const float fundamental = rpm_ / 60.0f * static_cast<float>(shape_.cylinders) / 4.0f;
    const float rolloff = 3.0f + 6.0f * bright;
    const float nyquistGuard = 0.35f * sampleRate_;
    // Two fixed resonances of the exhaust and the body: the harmonics sweep
    // through them as the revs change, which is most of what makes the tone
    // sound like an engine, and it keeps idle audible on small speakers.
    auto resonance = [](float f, float centre, float width) {
        const float x = (f - centre) / width;
        return std::exp(-x * x);
    };
    float sum = 0.0f;
    for (int k = 1; k <= kPartials; ++k) {
        const float f = fundamental * static_cast<float>(k);
        float w = std::exp(-static_cast<float>(k) / rolloff);
        if (k % 2 == 1) w *= 0.55f * (1.0f - 0.6f * bright);
        w *= 1.0f + 2.5f * resonance(f, 420.0f, 180.0f) + 1.2f * resonance(f, 1150.0f, 350.0f);
        // Partials near the top of the band fade out smoothly instead of aliasing.
        w *= std::clamp((nyquistGuard - f) / (0.1f * sampleRate_), 0.0f, 1.0f);
        weights_[k - 1] = w;
        sum += w;
    }
    const float norm = sum > 0.0f ? 1.0f / sum : 0.0f;
    for (float& w : weights_)
        w *= norm;
    // Silent at standstill, full from a little under idle, a bit louder at the top.
    const float start = std::clamp(rpm_ / 500.0f, 0.0f, 1.0f);
    gain_ = start * start * (0.42f + 0.18f * bright);
    noiseLevel_ = 0.10f + 0.14f * bright;
    const float cutoff = 600.0f + 3000.0f * bright;
    noiseCoef_ = 1.0f - std::exp(-static_cast<float>(kTwoPi) * cutoff / sampleRate_);
}

float EngineTone::Next() {
    rpm_ += (target_ - rpm_) * glide_;
    if (--shapeCountdown_ <= 0) {
        UpdateShape();
        shapeCountdown_ = kShapeInterval;
    }
    const double fundamental = rpm_ / 60.0 * shape_.cylinders / 4.0;
    phase_ += fundamental / sampleRate_;
    phase_ -= std::floor(phase_);

    // sin(k x) for every k from one sine and one cosine (Chebyshev recurrence).
    const double x = kTwoPi * phase_;
    const double s1 = std::sin(x);
    const double c2 = 2.0 * std::cos(x);
    double prev = 0.0, cur = s1, tone = 0.0;
    for (int k = 0; k < kPartials; ++k) {
        tone += weights_[k] * cur;
        const double next = c2 * cur - prev;
        prev = cur;
        cur = next;
    }

    // Breath: low-passed noise, louder on each firing stroke.
    const float white = noise_.Signed();
    noiseState_ += (white - noiseState_) * noiseCoef_;
    const double firing = 0.5 + 0.5 * std::cos(2.0 * x);
    const double breath = noiseState_ * noiseLevel_ * (0.4 + 0.6 * firing);

    return static_cast<float>((tone * 0.85 + breath) * gain_);
}

}  // namespace eng
