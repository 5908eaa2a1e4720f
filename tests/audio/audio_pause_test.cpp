// The sound device while the game is away: stopped, with every voice held
// where it was (frames ended meanwhile move no clock), and back on return.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "offline.h"

namespace eng::test {
namespace {

TEST(AudioPause, VoicesHoldWhileAwayAndPlayOnAfter) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer* mixer = AudioSystem::Open(true);
    ASSERT_NE(mixer, nullptr);
    mixer->AddClip(Tone("pause-blip", 882.0, 0.1, 0.5f));
    const VoiceId blip = mixer->Play("pause-blip");
    AudioSystem::EndFrame(1.0 / 60.0);
    ASSERT_TRUE(mixer->IsPlaying(blip));

    AudioSystem::SetPaused(true);
    EXPECT_TRUE(AudioSystem::paused());
    EXPECT_TRUE(AudioSystem::muted());
    for (int i = 0; i < 30; ++i)
        AudioSystem::EndFrame(1.0);
    EXPECT_TRUE(mixer->IsPlaying(blip)) << "a tenth of a second must not end while the game is away";

    AudioSystem::SetPaused(false);
    EXPECT_FALSE(AudioSystem::paused());
    EXPECT_FALSE(AudioSystem::muted());
    AudioSystem::EndFrame(0.2);
    EXPECT_FALSE(mixer->IsPlaying(blip));

    // An ad mutes without stopping anything.
    AudioSystem::SetMuted(true);
    EXPECT_TRUE(AudioSystem::muted());
    EXPECT_FALSE(AudioSystem::paused());
    AudioSystem::SetPaused(true);
    AudioSystem::Close();
    EXPECT_FALSE(AudioSystem::paused()) << "the next app starts in the foreground";
    EXPECT_FALSE(AudioSystem::muted());
}

}  // namespace
}  // namespace eng::test
