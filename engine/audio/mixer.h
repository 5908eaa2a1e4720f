#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/engine_tone.h"
#include "engine/audio/music_deck.h"
#include "engine/audio/spsc_ring.h"
#include "engine/audio/voice.h"
#include "engine/core/check.h"

namespace eng {

// Sums every sound into the output: clip voices and synthesised engine voices
// on two buses, each bus with its volume, then a soft limiter, then the master
// (listener) volume 0..1. Every gain change is ramped over a few milliseconds,
// so nothing the game does produces a click.
//
// Threads. The game thread calls everything except Mix; Mix runs on the audio
// device's thread (SDL's callback) or, offline, on whoever renders. They share
// only immutable clips, one lock-free single-producer/single-consumer command
// ring and one atomic per voice slot:
//   - game -> audio: calls queue commands locally; Flush (once a frame) pushes
//     them, in call order, into the ring. Mix drains the ring before mixing, so
//     a frame's commands take effect together and in order.
//   - audio -> game: when a voice ends, Mix stores its id in the slot's atomic;
//     Flush sees it and frees the slot (once the game side is done with it too). The game thread picks slots
//     for new voices, so a slot is reused only after the audio side has let it go.
// The audio thread never locks, allocates, logs or runs game code.
class Mixer {
  public:
    static constexpr int kChannels = 2;  // output is interleaved stereo
    static constexpr int kMaxVoices = 64;
    static constexpr int kRampFrames = 256;  // gain changes take about 6 ms

    explicit Mixer(int sampleRate = 44100);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const { return sampleRate_; }

    // --- clips (game thread) ----------------------------------------------------------
    // Clips are kept for the mixer's lifetime (shared, so several mixers can hold
    // one composed tune); adding a name again is refused.
    bool AddClip(AudioClip clip);
    bool AddClip(std::shared_ptr<const AudioClip> clip);
    // A clip still being made (music is composed in the background): asking
    // for it early is not an error, and the music deck waits for it.
    void ExpectClip(std::string name) { expected_.insert(std::move(name)); }
    const AudioClip* FindClip(std::string_view name) const;
    std::vector<std::string> ClipNames() const;

    // --- voices (game thread) ---------------------------------------------------------
    // 0 when the clip is unknown (logged) or every voice is busy. The second
    // form takes a clip found with FindClip; any other clip is refused.
    VoiceId Play(std::string_view clip, const VoiceParams& params = {});
    VoiceId Play(const AudioClip& clip, const VoiceParams& params = {});
    VoiceId PlayEngine(const EngineTone::Shape& shape, float rpm, float volume, Bus bus = Bus::Effects);
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    void SetEngineRpm(VoiceId voice, float rpm);
    // Fades out over `fade` seconds (at least a few milliseconds), then frees it.
    void Stop(VoiceId voice, float fade = 0.01f);
    // True from Play until Stop, or until a one-shot's length has passed on the
    // clock Flush advances. That is the game's frame time, not the device's, so
    // headless runs (faster or slower than real time) agree run after run.
    bool IsPlaying(VoiceId voice) const;
    // Slots held. A slot is free once the audio side has ended its voice and
    // the game side no longer counts it as playing.
    int playingVoices() const;
    // Voices of `clip` started since the mixer opened, and the volume the
    // last one asked for (before its bus): for checks that a game event was
    // heard, and how loud. 0 for a clip never played.
    struct ClipPlays {
        int count = 0;
        float lastVolume = 0.0f;
        Bus lastBus = Bus::Effects;
    };
    ClipPlays plays(std::string_view clip) const;

    void SetBusVolume(Bus bus, float volume);
    float busVolume(Bus bus) const { return busVolume_[static_cast<size_t>(bus)]; }
    // The listener volume, clamped to 0..1.
    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }
    // Silences everything (ramped) without losing the master volume, while the
    // game is in the background. Voices keep running, so slots still free up.
    void SetMuted(bool muted);

    MusicDeck& music() { return music_; }

    // Hands this frame's commands to the audio side and collects ended voices;
    // `elapsedSeconds` (the frame's real length) advances the game-side clock.
    void Flush(double elapsedSeconds);

    // --- the audio side -----------------------------------------------------------------
    // Renders `frames` interleaved stereo frames. Audio thread (or offline) only.
    void Mix(float* out, int frames);
    // Voices alive on the audio side, for tests and statistics.
    int activeVoices() const { return active_.load(std::memory_order_relaxed); }

  private:
    friend class MusicDeck;

    check::OwnerThread gameThread_;  // every call but Mix asserts it

    struct Command {
        enum class Type : uint8_t { Start, StartEngine, Stop, Volume, Pitch, Rpm, BusVolume, Master, Mute };
        Type type = Type::Start;
        uint8_t slot = 0;
        Bus bus = Bus::Effects;
        bool loop = false;
        VoiceId id = 0;
        const AudioClip* clip = nullptr;
        float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    };

    struct Ramp {
        float value = 0.0f, target = 0.0f, step = 0.0f;
        int left = 0;
        void Set(float to, int frames);
        void Jump(float to) { value = target = to, step = 0.0f, left = 0; }
        float Next() {
            if (left > 0) {
                value += step;
                if (--left == 0) value = target;
            }
            return value;
        }
    };

    struct Voice {
        VoiceId id = 0;
        bool engine = false;
        const AudioClip* clip = nullptr;
        double position = 0.0;
        float pitch = 1.0f;
        bool loop = false;
        Bus bus = Bus::Effects;
        Ramp gain;  // volume
        Ramp fade;  // fade in and out; the voice ends when a stop fade reaches 0
        bool stopping = false;
        EngineTone tone;
    };

    struct Slot {
        VoiceId id = 0;       // the voice holding the slot, until the audio side lets it go
        bool live = false;    // not stopped by the game
        double endsAt = 0.0;  // on the game-side clock; infinite for loops and engines
        float pitch = 1.0f;
    };

    int FindSlot(VoiceId voice) const;
    VoiceId Reserve(double length);
    void Queue(const Command& command);
    void Apply(const Command& command);
    void End(Voice& voice, size_t slot);
    void MixVoice(Voice& voice, size_t slot, float* bus, int frames);
    template <class Sample>
    void MixSamples(Voice& voice, size_t slot, float* bus, int frames, const Sample* samples, float unit);

    const int sampleRate_;

    // Game side.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::set<std::string, std::less<>> expected_;
    std::map<std::string, ClipPlays, std::less<>> plays_;
    std::array<Slot, kMaxVoices> slots_{};
    VoiceId nextId_ = 1;
    std::vector<Command> pending_;
    std::array<float, 2> busVolume_{1.0f, 1.0f};
    float master_ = 1.0f;
    double clock_ = 0.0;
    MusicDeck music_{*this};
    bool warnedFull_ = false;

    // Shared.
    SpscRing<Command, 1024> ring_;
    std::array<std::atomic<VoiceId>, kMaxVoices> ended_{};
    std::atomic<int> active_{0};

    // Audio side.
    std::array<Voice, kMaxVoices> voices_{};
    std::array<Ramp, 2> busGain_{};
    Ramp masterGain_, muteGain_;
    std::vector<float> scratch_;  // two stereo bus buffers of one block
};

}  // namespace eng
