// The mixer rendered offline: volumes, voices and the game-to-audio command
// queue, without a device.

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/log.h"
#include "offline.h"

namespace eng::test {
namespace {

constexpr int kRate = 44100;

class MixerTest : public ::testing::Test {
  protected:
    MixerTest() {
        log::SetPrinting(false);
        mixer.AddClip(Tone("tone", 441.0, 1.0, 0.5f));  // loops cleanly: 441 whole cycles
        mixer.AddClip(Tone("blip", 882.0, 0.1, 0.5f));  // a 100 ms one-shot
    }
    ~MixerTest() override { log::SetPrinting(true); }

    Mixer mixer{kRate};
};

// The listener volume scales the whole output: 0 is silence, 0.5 exactly half.
TEST_F(MixerTest, MasterVolumeScalesTheOutput) {
    Mixer reference(kRate);
    reference.AddClip(Tone("tone", 441.0, 1.0, 0.5f));
    for (Mixer* m : {&mixer, &reference}) {
        m->Play("tone", {1.0f, 1.0f, true, Bus::Effects, 0.0f});
        m->Flush(0);
    }
    const std::vector<float> full = Render(reference, 0.5);

    mixer.SetMasterVolume(0.5f);
    mixer.Flush(0);
    const std::vector<float> half = Render(mixer, 0.5);
    EXPECT_NEAR(Peak(full), 0.5f, 1e-3f);
    for (size_t i = 2 * Mixer::kRampFrames; i < full.size(); ++i)
        ASSERT_NEAR(half[i], 0.5f * full[i], 1e-6f) << i;

    mixer.SetMasterVolume(0.0f);
    mixer.Flush(0);
    const std::vector<float> off = Render(mixer, 0.5);
    EXPECT_EQ(Peak(std::vector<float>(off.begin() + 2 * Mixer::kRampFrames, off.end())), 0.0f);
    // Turning it down ramps: no step bigger than the tone's own.
    EXPECT_LE(MaxStep(off), MaxStep(full) * 1.01f);

    mixer.SetMasterVolume(3.0f);  // out of range: clamped to full
    EXPECT_EQ(mixer.masterVolume(), 1.0f);
}

TEST_F(MixerTest, BusVolumesAndMuteAreSeparateFromMaster) {
    mixer.Play("tone", {1.0f, 1.0f, true, Bus::Music, 0.0f});
    mixer.SetBusVolume(Bus::Effects, 0.0f);
    mixer.Flush(0);
    EXPECT_NEAR(Peak(Render(mixer, 0.2)), 0.5f, 1e-3f) << "muting effects must leave the music";
    mixer.SetMuted(true);  // the game went to the background
    mixer.Flush(0);
    Render(mixer, 0.05);
    EXPECT_EQ(Peak(Render(mixer, 0.1)), 0.0f);
    mixer.SetMuted(false);
    mixer.Flush(0);
    Render(mixer, 0.05);
    EXPECT_NEAR(Peak(Render(mixer, 0.1)), 0.5f, 1e-3f);
    mixer.SetBusVolume(Bus::Music, 0.0f);
    mixer.Flush(0);
    Render(mixer, 0.05);
    EXPECT_EQ(Peak(Render(mixer, 0.1)), 0.0f);
}

// A one-shot ends by itself, gives its slot back, and the slots are reused.
TEST_F(MixerTest, OneShotsEndAndFreeTheirVoice) {
    const VoiceId blip = mixer.Play("blip");
    mixer.Flush(0);
    Render(mixer, 0.05);
    EXPECT_EQ(mixer.activeVoices(), 1);
    EXPECT_TRUE(mixer.IsPlaying(blip));
    Render(mixer, 0.06);
    EXPECT_EQ(mixer.activeVoices(), 0) << "the audio side lets the voice go at its end";
    EXPECT_TRUE(mixer.IsPlaying(blip)) << "the game's clock has not reached its end yet";
    mixer.Flush(0);
    EXPECT_EQ(mixer.playingVoices(), 1) << "the slot waits for the game side too";
    mixer.Flush(0.11);
    EXPECT_FALSE(mixer.IsPlaying(blip));
    EXPECT_EQ(mixer.playingVoices(), 0);

    // Every slot busy: one more is refused (and logged), nothing breaks.
    std::vector<VoiceId> all;
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        all.push_back(mixer.Play("blip", {0.01f}));
    EXPECT_EQ(std::count(all.begin(), all.end(), 0u), 0);
    log::Capture capture;
    EXPECT_EQ(mixer.Play("blip"), 0u);
    EXPECT_TRUE(capture.Contains("voices busy"));
    mixer.Flush(0);
    Render(mixer, 0.2);
    mixer.Flush(0.2);
    EXPECT_EQ(mixer.playingVoices(), 0);
    EXPECT_NE(mixer.Play("blip"), 0u) << "ended voices free their slots for new ones";
}

// The per-clip record counts voices that started, not requests: a clip the
// mixer lacks and a voice refused for want of a slot leave it as it was.
TEST_F(MixerTest, PlaysCountStartedVoicesOfEachClip) {
    log::Capture capture;
    EXPECT_EQ(mixer.plays("blip").count, 0);
    mixer.Play("blip", {0.3f});
    mixer.Play("blip", {.volume = 0.7f, .bus = Bus::Music});
    mixer.Play("tone", {0.2f});
    mixer.Play("nothing");
    EXPECT_EQ(mixer.plays("blip").count, 2);
    EXPECT_FLOAT_EQ(mixer.plays("blip").lastVolume, 0.7f);
    EXPECT_EQ(mixer.plays("blip").lastBus, Bus::Music);
    EXPECT_EQ(mixer.plays("tone").count, 1);
    EXPECT_EQ(mixer.plays("tone").lastBus, Bus::Effects);
    EXPECT_EQ(mixer.plays("nothing").count, 0);
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        mixer.Play("tone", {0.01f});
    EXPECT_EQ(mixer.plays("tone").count, Mixer::kMaxVoices - 2);
}

// Whether a one-shot still plays follows the game's clock, not the device's:
// a headless run that outpaces the audio thread sees the same answers.
TEST_F(MixerTest, OneShotLengthIsCountedOnTheGameClock) {
    const VoiceId blip = mixer.Play("blip");
    mixer.Flush(0.05);
    EXPECT_TRUE(mixer.IsPlaying(blip));
    mixer.Flush(0.06);
    EXPECT_FALSE(mixer.IsPlaying(blip)) << "100 ms have passed for the game";
    EXPECT_EQ(mixer.playingVoices(), 1) << "the audio side has not rendered it yet";
    Render(mixer, 0.2);
    mixer.Flush(0.0);
    EXPECT_EQ(mixer.playingVoices(), 0);
}

// Stopping fades out over a few milliseconds, never a cut, then frees the voice.
TEST_F(MixerTest, StopFadesThenFrees) {
    const VoiceId tone = mixer.Play("tone", {1.0f, 1.0f, true});
    mixer.Flush(0);
    const std::vector<float> before = Render(mixer, 0.1);
    mixer.Stop(tone, 0.0f);
    mixer.Flush(0);
    const std::vector<float> after = Render(mixer, 0.1);
    EXPECT_LE(MaxStep(after), MaxStep(before) * 1.01f);
    EXPECT_EQ(Peak(std::vector<float>(after.begin() + 2 * 200, after.end())), 0.0f);
    mixer.Flush(0);
    EXPECT_FALSE(mixer.IsPlaying(tone));
}

// Commands reach the audio side in the order the game gave them, also when a
// frame gives more than the queue holds at once.
TEST_F(MixerTest, CommandsApplyInOrder) {
    const VoiceId tone = mixer.Play("tone", {1.0f, 1.0f, true});
    for (int i = 0; i <= 3000; ++i)
        mixer.SetVolume(tone, static_cast<float>(i % 7) / 10.0f);
    mixer.SetVolume(tone, 0.3f);
    for (int frame = 0; frame < 5; ++frame) {  // the queue drains over a few frames
        mixer.Flush(0);
        Render(mixer, 0.01);
    }
    EXPECT_NEAR(Peak(Render(mixer, 0.1)), 0.5f * 0.3f, 1e-3f);

    // Play then stop in one frame: the stop wins because it came second.
    const VoiceId blip = mixer.Play("blip");
    mixer.Stop(blip);
    mixer.Flush(0);
    Render(mixer, 0.02);
    mixer.Flush(0);
    EXPECT_FALSE(mixer.IsPlaying(blip));
    EXPECT_NEAR(Peak(Render(mixer, 0.1)), 0.5f * 0.3f, 1e-3f) << "the stopped blip left nothing behind";
}

TEST_F(MixerTest, UnknownClipsAndBadNumbersAreHarmless) {
    log::Capture capture;
    EXPECT_EQ(mixer.Play("no such clip"), 0u);
    EXPECT_TRUE(capture.Contains("no clip \"no such clip\""));
    const VoiceId tone = mixer.Play("tone", {std::nanf(""), -4.0f, true});
    mixer.SetPitch(tone, std::numeric_limits<float>::infinity());
    mixer.SetVolume(0, 1.0f);  // no voice: ignored
    mixer.Flush(0);
    for (float v : Render(mixer, 0.1))
        ASSERT_TRUE(std::isfinite(v));
}

// A thread plays the device, pulling mixes while the game thread keeps
// starting, changing and stopping voices: every voice still ends.
TEST_F(MixerTest, GameAndAudioThreadsRunTogether) {
    std::atomic<bool> run{true};
    std::thread device([&] {
        std::vector<float> buffer(512 * 2);
        while (run) {
            mixer.Mix(buffer.data(), 512);
            std::this_thread::yield();
        }
    });
    const VoiceId engine = mixer.PlayEngine({6, 7000.0f}, 800.0f, 0.5f);
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 3 == 0) mixer.Play("blip", {0.2f, 1.0f + frame % 5 * 0.1f});
        mixer.SetEngineRpm(engine, 800.0f + static_cast<float>(frame * 10));
        mixer.Flush(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    mixer.Stop(engine);
    for (int frame = 0; frame < 2000 && (mixer.playingVoices() > 0); ++frame) {
        mixer.Flush(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run = false;
    device.join();
    EXPECT_EQ(mixer.playingVoices(), 0);
    EXPECT_EQ(mixer.activeVoices(), 0);
}

}  // namespace
}  // namespace eng::test
