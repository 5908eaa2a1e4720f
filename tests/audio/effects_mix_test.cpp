// Every effect the game makes, fired at once at full volume, sums into the
// output without clipping, and the effects channel silences them all.

#include <gtest/gtest.h>

#include "engine/audio/clip_names.h"
#include "engine/audio/effects.h"
#include "engine/core/log.h"
#include "offline.h"

namespace eng::test {
namespace {

constexpr int kRate = 44100;

TEST(EffectsMix, AllEffectsAtOnceStayUnderFullScaleAndObeyTheEffectsChannel) {
    log::SetPrinting(false);
    Mixer mixer(kRate);
    for (AudioClip& c : SynthesizeEffects(kRate))
        mixer.AddClip(std::move(c));
    for (const char* name : {clips::UiClick, clips::Coin, clips::StingSuccess, clips::StingFail,
                             clips::Impact, clips::Splash, clips::WinchMotor})
        ASSERT_NE(mixer.FindClip(name), nullptr) << name;

    // Two of each (a crash lands while coins pay out and the sting plays).
    for (int twice = 0; twice < 2; ++twice)
        for (const char* name : {clips::UiClick, clips::Coin, clips::StingSuccess, clips::Impact,
                                 clips::Splash, clips::WinchMotor})
            EXPECT_NE(mixer.Play(name, {1.0f, 1.0f, false, Bus::Effects, 0.0f}), 0u) << name;
    mixer.Flush(0);
    const std::vector<float> loud = Render(mixer, 1.0);
    EXPECT_GT(Peak(loud), 0.3f);
    EXPECT_LE(Peak(loud), 1.0f);

    mixer.SetBusVolume(Bus::Effects, 0.0f);
    mixer.Play(clips::StingFail, {1.0f, 1.0f, false, Bus::Effects, 0.0f});
    mixer.Flush(0);
    Render(mixer, 0.05);  // the channel's ramp down
    EXPECT_EQ(Peak(Render(mixer, 0.3)), 0.0f);
    log::SetPrinting(true);
}

}  // namespace
}  // namespace eng::test
