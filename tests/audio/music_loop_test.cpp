// The looping clips must run over their loop point without a step: music
// (composed) and the winch motor (synthesised), played through the mixer.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/audio/clip_names.h"
#include "engine/audio/effects.h"
#include "engine/audio/music.h"
#include "offline.h"

namespace eng::test {
namespace {

constexpr int kRate = 44100;

const std::map<std::string, std::shared_ptr<const AudioClip>>& LoopingClips() {
    static const auto clips = [] {
        std::map<std::string, std::shared_ptr<const AudioClip>> m;
        m[clips::MenuMusic] = std::make_shared<const AudioClip>(*ComposeMenuMusic(kRate));
        m[clips::GameplayMusic] = std::make_shared<const AudioClip>(*ComposeGameplayMusic(kRate));
        for (AudioClip& c : SynthesizeEffects(kRate))
            if (c.name == clips::WinchMotor) {
                const std::string name = c.name;
                m[name] = std::make_shared<const AudioClip>(std::move(c));
            }
        return m;
    }();
    return clips;
}

class LoopPoint : public ::testing::TestWithParam<const char*> {};

TEST_P(LoopPoint, RunsOverTheLoopWithoutAStep) {
    const AudioClip& clip = *LoopingClips().at(GetParam());
    ASSERT_GT(clip.frames(), static_cast<size_t>(kRate));

    Mixer mixer(kRate);
    ASSERT_TRUE(mixer.AddClip(clip));
    mixer.Play(clip.name, {1.0f, 1.0f, true, Bus::Music, 0.0f});
    mixer.Flush(0);
    // Up to 10 ms before the loop point, then 20 ms across it.
    const size_t lead = clip.frames() - static_cast<size_t>(0.01 * kRate);  // the wrap is 441 frames in
    std::vector<float> skip(lead * 2);
    mixer.Mix(skip.data(), static_cast<int>(lead));
    const std::vector<float> across = Render(mixer, 0.02);

    // The step from the last frame to the first must be an ordinary one: no
    // bigger than the steps of the music just before the loop point. A cut
    // tail or a wrong read at the wrap shows up as a jump far above them.
    const size_t wrap = clip.frames() - lead;
    float wrapStep = 0.0f;
    for (size_t c = 0; c < 2; ++c)
        wrapStep = std::max(wrapStep, std::fabs(across[2 * wrap + c] - across[2 * (wrap - 1) + c]));
    EXPECT_LE(wrapStep, MaxStep(across, 0, wrap)) << clip.name;
    EXPECT_GT(Peak(across), 0.0f) << clip.name << " is silent at its loop point";
    EXPECT_EQ(mixer.activeVoices(), 1) << "a loop never ends by itself";
}

INSTANTIATE_TEST_SUITE_P(Clips, LoopPoint,
                         ::testing::Values(clips::MenuMusic, clips::GameplayMusic, clips::WinchMotor),
                         [](const auto& param) { return std::string(param.param); });

// Pleasant, not beeps: both tunes fill the stereo field at a sane level without
// clipping, and they are not the same piece.
TEST(Music, TunesAreLoudEnoughNeverClipAndDiffer) {
    const AudioClip& menu = *LoopingClips().at(clips::MenuMusic);
    const AudioClip& play = *LoopingClips().at(clips::GameplayMusic);
    for (const AudioClip* c : {&menu, &play}) {
        EXPECT_EQ(c->channels, 2);
        EXPECT_GE(c->seconds(), 20.0) << c->name << ": a short loop repeats too often";
        // Held as 16-bit samples: half the memory of floats for the whole run.
        EXPECT_TRUE(c->samples.empty()) << c->name;
        EXPECT_EQ(c->pcm16.size(), c->frames() * 2) << c->name;
        const std::vector<float> s = c->ToFloats();
        EXPECT_LE(Peak(s), 0.71f) << c->name;
        EXPECT_GT(Rms(s), 0.05) << c->name;
        double side = 0.0;
        for (size_t i = 0; i < s.size(); i += 2)
            side += std::fabs(s[i] - s[i + 1]);
        EXPECT_GT(side / static_cast<double>(c->frames()), 0.005) << c->name << " is mono";
    }
    EXPECT_NE(menu.frames(), play.frames()) << "the two moods share a tempo and length";
}

// The tunes are composed from seeds at every start, so any change to the
// composer, the synth or the generator it draws from that moves one sample
// changes these hashes. When that is meant, listen to both tunes, then put the
// hashes this prints into kPinned, saying in the commit why the music moved.
// Other CPUs' maths libraries round a few sines differently, so only x86-64 is pinned.
TEST(Music, SamplesArePinned) {
#if defined(__x86_64__)
    const std::map<std::string, uint64_t> kPinned = {{clips::MenuMusic, 0x3649e8b8a7834d47u},
                                                     {clips::GameplayMusic, 0xcaa8ae09e1e62b37u}};
    for (const auto& [name, pinned] : kPinned) {
        uint64_t h = 14695981039346656037u;  // FNV-1a over the stored 16-bit samples
        for (const int16_t s : LoopingClips().at(name)->pcm16)
            for (const uint8_t byte :
                 {static_cast<uint8_t>(s & 0xff), static_cast<uint8_t>((s >> 8) & 0xff)}) {
                h ^= byte;
                h *= 1099511628211u;
            }
        EXPECT_EQ(h, pinned) << name << " now hashes to 0x" << std::hex << h;
    }
#else
    GTEST_SKIP() << "pinned on x86-64 only";
#endif
}

TEST(Music, CompositionStopsWhenCancelled) {
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(ComposeMenuMusic(kRate, &cancel).has_value());
    EXPECT_FALSE(ComposeGameplayMusic(kRate, &cancel).has_value());
}

}  // namespace
}  // namespace eng::test
