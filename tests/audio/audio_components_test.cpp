// AudioSource and EngineSound in a scene: registered, driven by their object's
// life, and reaching the mixer.

#include <gtest/gtest.h>

#include "../support/world_fixture.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/engine_sound.h"
#include "engine/audio/sound.h"
#include "offline.h"

namespace eng::test {
namespace {

class AudioScene : public WorldTest {
  protected:
    AudioScene() {
        RegisterAudioTypes(registry);
        world.SetService<Mixer>(&mixer);
        mixer.AddClip(Tone("hum", 441.0, 1.0, 0.5f));
        mixer.AddClip(Tone("blip", 882.0, 0.1, 0.5f));
        AddScene("S", R"({ "objects": [
            { "name": "Radio", "components": [
                { "type": "AudioSource", "clip": "hum", "loop": true, "volume": 0.5 } ] },
            { "name": "Bell", "components": [
                { "type": "AudioSource", "clip": "blip", "playOnAwake": false } ] },
            { "name": "Truck", "active": false, "components": [
                { "type": "EngineSound", "rpm": 900, "masterVolume": 1 } ] } ] })");
        Load("S");
    }
    // The world outlives this fixture's mixer: let its dying sources find none.
    ~AudioScene() override { world.SetService<Mixer>(nullptr); }
    // One frame of the game, then the audio it produced.
    std::vector<float> Frame(double seconds = 1.0 / 60.0) {
        Frames(1);
        mixer.Flush(seconds);
        return Render(mixer, seconds);
    }
    AudioSource& Source(const std::string& path) { return *Obj(path).GetComponent<AudioSource>(); }

    Mixer mixer{44100};
};

TEST_F(AudioScene, SourcesPlayOnAwakeFollowTheirFieldsAndStopWithTheirObject) {
    AudioSource& radio = Source("Radio");
    EXPECT_TRUE(radio.isPlaying);
    EXPECT_FALSE(Source("Bell").isPlaying);
    Frame(0.05);
    EXPECT_NEAR(Peak(Frame(0.1)), 0.25f, 2e-3f);

    radio.volume = 1.0f;  // written while playing: follows on the next frame
    Frame(0.05);
    EXPECT_NEAR(Peak(Frame(0.1)), 0.5f, 2e-3f);

    Obj("Radio").SetActive(false);
    EXPECT_FALSE(radio.isPlaying);
    Frame(0.05);
    EXPECT_EQ(Peak(Frame(0.1)), 0.0f);
    mixer.Flush(0.0);
    EXPECT_EQ(mixer.playingVoices(), 0);
}

TEST_F(AudioScene, OperationsByNameAndOneShotsEnding) {
    Obj("Radio").SetActive(false);
    std::string error;
    ASSERT_TRUE(registry.Call(Source("Bell"), "Play", {}, error)) << error;
    AudioSource& bell = Source("Bell");
    EXPECT_TRUE(bell.isPlaying);
    Frame(0.2);   // the 100 ms clip ends on the audio side
    Frame(0.01);  // the source notices at its next step
    Frames(1);
    EXPECT_FALSE(bell.isPlaying);

    ASSERT_TRUE(registry.Call(bell, "PlayOneShot", {Value(std::string("blip"))}, error)) << error;
    EXPECT_GT(Peak(Frame(0.05)), 0.4f);
    EXPECT_FALSE(bell.isPlaying) << "a one-shot is not the source's own clip";

    Frame(0.2);
    EXPECT_NE(PlaySound(world, "blip", 0.5f), 0u);
    SetListenerVolume(world, 0.5f);
    Frame(0.01);  // the listener volume ramps over a few milliseconds
    EXPECT_NEAR(Peak(Frame(0.05)), 0.125f, 2e-3f);
}

TEST_F(AudioScene, EngineSoundSoundsWhileActiveAndFollowsRpm) {
    Obj("Radio").SetActive(false);
    Frame(0.05);
    EXPECT_EQ(Peak(Frame(0.05)), 0.0f);
    Obj("Truck").SetActive(true);
    Frame(0.3);
    const float idleStep = MaxStep(Frame(0.3));
    EXPECT_GT(idleStep, 0.0f);

    std::string error;
    ASSERT_TRUE(registry.SetField(*Obj("Truck").GetComponent<EngineSound>(), "rpm", Value(5000), error))
        << error;
    Frame(0.5);
    EXPECT_GT(MaxStep(Frame(0.3)), 2.0f * idleStep) << "higher revs: a higher, brighter tone";

    Obj("Truck").SetActive(false);
    Frame(0.2);
    EXPECT_EQ(Peak(Frame(0.05)), 0.0f);
}

// The static listener volume and the mixer's master volume are one setting,
// whichever side writes it.
TEST_F(AudioScene, ListenerVolumeAndMixerAgree) {
    AudioListener::Reset();
    AudioListener::volume = 0.4f;
    AudioListener::Sync(mixer);
    EXPECT_EQ(mixer.masterVolume(), 0.4f);
    SetListenerVolume(world, 0.7f);
    AudioListener::Sync(mixer);
    EXPECT_EQ(AudioListener::volume, 0.7f);
    AudioListener::volume = -1.0f;
    AudioListener::Sync(mixer);
    EXPECT_EQ(AudioListener::volume, 0.0f) << "clamped to 0..1";
    AudioListener::Reset();
}

TEST_F(AudioScene, WithoutAMixerNothingHappens) {
    world.SetService<Mixer>(nullptr);
    EXPECT_EQ(PlaySound(world, "blip"), 0u);
    SetListenerVolume(world, 0.5f);
    EXPECT_EQ(ListenerVolume(world), 1.0f);
    AudioSource& bell = Source("Bell");
    bell.Play();
    EXPECT_FALSE(bell.isPlaying);
    Obj("Truck").SetActive(true);
    Frames(2);
}

}  // namespace
}  // namespace eng::test
