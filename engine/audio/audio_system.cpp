#include "engine/audio/audio_system.h"

#include <SDL.h>
#ifdef __linux__
#include <sys/resource.h>
#endif

#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/clip_names.h"
#include "engine/audio/effects.h"
#include "engine/audio/mixer.h"
#include "engine/audio/music.h"
#include "engine/core/log.h"

namespace eng {
namespace {

constexpr int kSampleRate = 44100;

// Clips outlive any one mixer: the music takes a while to compose and a test
// process opens and closes the game many times.
struct Library {
    std::vector<std::shared_ptr<const AudioClip>> effects;
    std::future<std::vector<AudioClip>> synthesizing;  // the effects, made while the game sets up
    std::mutex mutex;  // guards `composed` between the composer and the game thread
    std::vector<std::shared_ptr<const AudioClip>> composed;
    std::atomic<bool> cancel{false};
    std::thread composer;

    ~Library() {
        cancel = true;
        if (composer.joinable()) composer.join();
    }

    // The tunes are composed only for a process that can play them: a headless
    // run (tests, benchmarks, soaks) never pays their time or memory.
    void Prepare() {
        if (effects.empty() && !synthesizing.valid())
            synthesizing = std::async(std::launch::async, [] { return SynthesizeEffects(kSampleRate); });
    }

    void Start(bool withMusic) {
        if (effects.empty()) {
            Prepare();
            for (AudioClip& c : synthesizing.get())
                effects.push_back(std::make_shared<const AudioClip>(std::move(c)));
        }
        if (!withMusic || composer.joinable()) return;
        composer = std::thread([this] {
#ifdef __linux__
            // Behind the game's own threads: the tunes can wait a moment, a frame cannot.
            // (Linux and Android keep a nice value per thread.)
            setpriority(PRIO_PROCESS, 0, 10);
#endif
            for (auto compose : {&ComposeMenuMusic, &ComposeGameplayMusic}) {
                std::optional<AudioClip> clip = compose(kSampleRate, &cancel);
                if (!clip) return;
                auto shared = std::make_shared<const AudioClip>(std::move(*clip));
                std::lock_guard<std::mutex> lock(mutex);
                composed.push_back(std::move(shared));
            }
        });
    }
};

struct State {
    Library library;
    std::unique_ptr<Mixer> mixer;
    SDL_AudioDeviceID device = 0;
    size_t composedTaken = 0;  // how many composed clips the current mixer holds
    int users = 0;             // apps that opened it and have not closed it
    bool paused = false;       // the app is away: the device is stopped
    bool muted = false;        // an ad is on screen
    bool silent = false;       // what the mixer was last told
    std::vector<float> scratch;

    // At exit without a Close, the callback must stop before the mixer goes.
    ~State() {
        if (device) SDL_CloseAudioDevice(device);
    }
};

State& S() {
    static State state;
    return state;
}

// SDL's audio thread: nothing here but the mix.
void SDLCALL Callback(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(user);
    mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * Mixer::kChannels));
}

SDL_AudioDeviceID OpenDevice(Mixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 1024;  // about 23 ms: steady on phones, still tight enough for a click
    want.callback = Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

void TakeComposed(State& s) {
    std::vector<std::shared_ptr<const AudioClip>> fresh;
    {
        std::lock_guard<std::mutex> lock(s.library.mutex);
        for (size_t i = s.composedTaken; i < s.library.composed.size(); ++i)
            fresh.push_back(s.library.composed[i]);
        s.composedTaken = s.library.composed.size();
    }
    for (auto& clip : fresh)
        s.mixer->AddClip(std::move(clip));
}

// Told only on a change: every call would queue a command.
void ApplySilence(State& s) {
    const bool silent = s.paused || s.muted;
    if (!s.mixer || silent == s.silent) return;
    s.silent = silent;
    s.mixer->SetMuted(silent);
}

}  // namespace

void AudioSystem::Prepare() {
    S().library.Prepare();
}

Mixer* AudioSystem::Open(bool headless) {
    State& s = S();
    ++s.users;
    if (s.mixer) return s.mixer.get();
    s.library.Start(!headless);
    s.mixer = std::make_unique<Mixer>(kSampleRate);
    AudioListener::Reset();
    for (const auto& clip : s.library.effects)
        s.mixer->AddClip(clip);
    s.mixer->ExpectClip(clips::MenuMusic);
    s.mixer->ExpectClip(clips::GameplayMusic);
    s.composedTaken = 0;
    s.silent = false;
    ApplySilence(s);
    TakeComposed(s);

    std::string error;
    if (headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
    s.device = OpenDevice(*s.mixer, error);
    if (!s.device && !headless) {
        log::Warning("audio: no sound device (" + error + "); playing to nothing");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        s.device = OpenDevice(*s.mixer, error);
    }
    if (!s.device) {
        log::Warning("audio: no audio driver at all (" + error + "); the game carries on silently");
        return s.mixer.get();
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    log::Info(std::string("audio: ") + (driver ? driver : "?") + " driver, " + std::to_string(kSampleRate) +
              " Hz stereo");
    SDL_PauseAudioDevice(s.device, s.paused ? 1 : 0);
    return s.mixer.get();
}

void AudioSystem::Close() {
    State& s = S();
    if (s.users > 0 && --s.users > 0) return;  // another app still plays through it
    if (s.device) {
        SDL_CloseAudioDevice(s.device);  // returns once the callback has finished
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.device = 0;
    }
    s.mixer.reset();
    s.paused = s.muted = s.silent = false;  // the next app starts in the foreground
}

Mixer* AudioSystem::mixer() {
    return S().mixer.get();
}

// The device is stopped rather than left playing muted: a phone in the
// background must not keep its audio thread busy, and the music resumes
// where it was instead of having run on unheard. No frames run meanwhile,
// so no commands pile up behind the stopped device.
void AudioSystem::SetPaused(bool paused) {
    State& s = S();
    if (paused == s.paused) return;
    s.paused = paused;
    ApplySilence(s);
    if (s.device) SDL_PauseAudioDevice(s.device, paused ? 1 : 0);
}

void AudioSystem::SetMuted(bool muted) {
    State& s = S();
    s.muted = muted;
    ApplySilence(s);
}

bool AudioSystem::paused() {
    return S().paused;
}

bool AudioSystem::muted() {
    return S().paused || S().muted;
}

void AudioSystem::EndFrame(double realSeconds) {
    State& s = S();
    if (!s.mixer || s.paused) return;
    TakeComposed(s);
    AudioListener::Sync(*s.mixer);
    s.mixer->Flush(realSeconds);
    if (s.device) return;
    // No device: render the frame's worth into nothing so voices still end.
    const double seconds = realSeconds > 0.0 && realSeconds < 0.25 ? realSeconds : 1.0 / 60.0;
    const int frames = static_cast<int>(seconds * s.mixer->sampleRate());
    s.scratch.resize(static_cast<size_t>(frames) * Mixer::kChannels);
    s.mixer->Mix(s.scratch.data(), frames);
}

}  // namespace eng
