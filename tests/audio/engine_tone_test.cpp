// The engine voice: pitch and timbre follow the rpm without clicks.

#include <gtest/gtest.h>

#include "engine/audio/engine_tone.h"
#include "offline.h"

namespace eng::test {
namespace {

constexpr int kRate = 44100;

// Zero crossings per second of one channel: a rough pitch.
double Crossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        n += (s[2 * i] >= 0.0f) != (s[2 * i - 2] >= 0.0f);
    return n * static_cast<double>(kRate) / static_cast<double>(to - from);
}

// The throttle slammed from idle to 4000 rpm: the tone bends up, and no sample
// steps further than the tone at 4000 rpm steps by itself.
TEST(EngineSound, RpmStepDoesNotClick) {
    Mixer steady(kRate);
    steady.PlayEngine({6, 7000.0f}, 4000.0f, 1.0f);
    steady.Flush(0);
    Render(steady, 0.5);
    const float natural = MaxStep(Render(steady, 1.0));

    Mixer mixer(kRate);
    const VoiceId engine = mixer.PlayEngine({6, 7000.0f}, 800.0f, 1.0f);
    mixer.Flush(0);
    const std::vector<float> idle = Render(mixer, 1.0);
    mixer.SetEngineRpm(engine, 4000.0f);
    mixer.Flush(0);
    const std::vector<float> rising = Render(mixer, 1.0);

    EXPECT_GT(natural, 0.0f);
    EXPECT_LE(MaxStep(rising), natural * 1.1f);
    EXPECT_LE(MaxStep(idle), natural) << "idle is softer and lower than 4000 rpm";
    // Starting the engine fades in rather than clicking on.
    EXPECT_LE(MaxStep(idle, 0, 200), MaxStep(idle, 200));
    const size_t end = rising.size() / 2;
    EXPECT_GT(Crossings(rising, end - kRate / 4, end), 2.5 * Crossings(idle, 0, idle.size() / 2))
        << "the pitch follows the rpm";
}

TEST(EngineSound, ToneGlidesToTheTargetAndFallsSilentAtZero) {
    EngineTone tone;
    tone.Reset(kRate, {6, 7000.0f}, 800.0f);
    tone.SetTargetRpm(4000.0f);
    for (int i = 0; i < kRate / 2; ++i)
        tone.Next();
    EXPECT_NEAR(tone.rpm(), 4000.0f, 40.0f) << "half a second reaches the new rpm";

    auto maxStep = [&tone](int samples, float& last) {
        float step = 0.0f;
        for (int i = 0; i < samples; ++i) {
            const float x = tone.Next();
            step = std::max(step, std::fabs(x - last));
            last = x;
        }
        return step;
    };
    float last = tone.Next();
    const float atSpeed = maxStep(kRate / 4, last);

    // Winding down to 0 (the finish line's fade) ends in silence, smoothly.
    tone.SetTargetRpm(0.0f);
    EXPECT_LE(maxStep(kRate, last), atSpeed);
    EXPECT_LT(std::fabs(last), 1e-3f);
    tone.SetTargetRpm(-100.0f);
    EXPECT_EQ(tone.targetRpm(), 0.0f);
}

}  // namespace
}  // namespace eng::test
