// Writes the menu and gameplay tunes, an engine sweep and every effect as
// WAV files for listening, with their waveform figures:
//   build/benchmarks/listening_files [FOLDER]   (default: the build folder)

#include <cmath>
#include <iostream>

#include "engine/audio/effects.h"
#include "engine/audio/music.h"
#include "tests/audio/offline.h"

namespace {

using namespace eng;
using namespace eng::test;

void Report(const std::string& path, const std::vector<float>& s) {
    size_t clipped = 0;
    for (float v : s)
        clipped += std::fabs(v) >= 0.999f;
    std::cout << path << ": peak " << Peak(s) << ", RMS " << Rms(s) << " (" << 20.0 * std::log10(Rms(s))
              << " dBFS), clipped samples " << clipped << ", largest step " << MaxStep(s) << "\n";
}

bool Write(const std::string& path, const std::vector<float>& s, int rate) {
    if (!WriteWav(path, s, rate)) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    Report(path, s);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr int kRate = 44100;
    const std::string dir = argc > 1 ? argv[1] : OFFROAD_BINARY_DIR;
    {
        Mixer mixer(kRate);
        mixer.AddClip(*ComposeMenuMusic(kRate));
        mixer.AddClip(*ComposeGameplayMusic(kRate));
        for (const char* name : {"music_menu", "music_gameplay"}) {
            mixer.Play(name, {0.8f, 1.0f, true, Bus::Music, 0.0f});
            mixer.Flush(0);
            const std::vector<float> s = Render(mixer, 10.0);
            const std::string path = dir + "/" + name + ".wav";
            if (!Write(path, s, kRate)) return 1;
            mixer.Stop(1, 0.0f);
            mixer.Stop(2, 0.0f);
            mixer.Flush(0);
            Render(mixer, 0.1);
        }
    }
    {
        // Idle, a slow climb to 6000, a throttle stab, then back down to idle.
        Mixer mixer(kRate);
        const VoiceId engine = mixer.PlayEngine({6, 7000.0f}, 800.0f, 0.85f);  // EngineSound at full volume
        std::vector<float> s;
        const int steps = 10 * 60;
        for (int f = 0; f < steps; ++f) {
            const double t = f / 60.0;
            double rpm = 800.0;
            if (t >= 1.0 && t < 5.0)
                rpm = 800.0 + (t - 1.0) / 4.0 * 5200.0;
            else if (t >= 5.0 && t < 6.0)
                rpm = 6000.0;
            else if (t >= 6.0 && t < 7.0)
                rpm = 2000.0;
            else if (t >= 7.0 && t < 7.5)
                rpm = 4500.0;
            else if (t >= 7.5)
                rpm = 800.0;
            mixer.SetEngineRpm(engine, static_cast<float>(rpm));
            mixer.Flush(0);
            const std::vector<float> frame = Render(mixer, 1.0 / 60.0);
            s.insert(s.end(), frame.begin(), frame.end());
        }
        const std::string path = dir + "/engine_sweep.wav";
        if (!Write(path, s, kRate)) return 1;
    }
    for (const AudioClip& c : SynthesizeEffects(kRate)) {
        std::vector<float> stereo;
        for (float v : c.samples)
            stereo.insert(stereo.end(), {v, v});
        const std::string path = dir + "/" + c.name + ".wav";
        if (!Write(path, stereo, kRate)) return 1;
    }
    return 0;
}
