#include "engine/audio/effects.h"

#include <cmath>
#include <iterator>

#include "engine/audio/clip_names.h"
#include "engine/audio/synth.h"
#include "engine/core/parallel.h"

namespace eng {
namespace {

using synth::kTwoPi;

AudioClip Mono(const char* name, int sampleRate, double seconds) {
    AudioClip c;
    c.name = name;
    c.channels = 1;
    c.sampleRate = sampleRate;
    c.samples.assign(static_cast<size_t>(seconds * sampleRate), 0.0f);
    return c;
}

// A short exponential decay that starts after a tiny linear attack, so even the
// sharpest effect begins at zero.
double Hit(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// Ends every one-shot at exactly zero over its last few milliseconds.
void Taper(AudioClip& c, double seconds) {
    const size_t n = std::min(c.samples.size(), static_cast<size_t>(seconds * c.sampleRate));
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        c.samples[c.samples.size() - 1 - i] *= static_cast<float>(x * x);
    }
}

AudioClip Click(int sr) {
    AudioClip c = Mono(clips::UiClick, sr, 0.06);
    Random noise = synth::WhiteNoise(7);
    synth::OnePole hp(2500.0, sr);
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        const double body = std::sin(kTwoPi * 1250.0 * t) * Hit(t, 0.0008, 0.009) +
                            0.5 * std::sin(kTwoPi * 2600.0 * t) * Hit(t, 0.0006, 0.004);
        const double tick = hp.High(noise.Signed()) * Hit(t, 0.0004, 0.0025);
        c.samples[i] = static_cast<float>(body * 0.8 + tick * 0.4);
    }
    Taper(c, 0.01);
    synth::Normalize(c.samples, 0.35f);
    return c;
}

AudioClip Impact(int sr) {
    AudioClip c = Mono(clips::Impact, sr, 0.7);
    Random noise = synth::WhiteNoise(11);
    synth::OnePole thud(700.0, sr), rattle(2600.0, sr);
    double phase = 0.0;
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        const double f = 38.0 + 70.0 * std::exp(-t / 0.05);  // the body drops in pitch as it settles
        phase += f / sr;
        const double boom = std::sin(kTwoPi * phase) * Hit(t, 0.002, 0.14);
        const double crunch = thud.Low(noise.Signed()) * Hit(t, 0.001, 0.05) * 2.5;
        const double metal = rattle.Low(noise.Signed()) * Hit(t - 0.012, 0.001, 0.03) * 0.8;
        c.samples[i] = static_cast<float>(boom + crunch + metal);
    }
    Taper(c, 0.05);
    synth::Normalize(c.samples, 0.8f);
    return c;
}

AudioClip Splash(int sr) {
    AudioClip c = Mono(clips::Splash, sr, 1.1);
    Random noise = synth::WhiteNoise(23), rng = synth::WhiteNoise(99);
    synth::OnePole lo(3200.0, sr), lo2(3200.0, sr), hi(350.0, sr);
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        const float n = noise.Signed();
        const double band = lo2.Low(lo.Low(n)) - hi.Low(n);  // two poles: a wash, not a hiss
        const double env = t < 0.02 ? t / 0.02 : std::exp(-(t - 0.02) / 0.22);
        c.samples[i] = static_cast<float>(band * env * 1.6);
    }
    // Bubbles: short rising chirps scattered through the wash.
    for (int b = 0; b < 14; ++b) {
        const double start = 0.04 + rng.Unit() * 0.6;
        const double f0 = 500.0 + rng.Unit() * 700.0;
        const double len = 0.03 + rng.Unit() * 0.04;
        const double amp = 0.25 * std::exp(-start / 0.4);
        double phase = 0.0;
        for (size_t i = static_cast<size_t>(start * sr); i < c.samples.size(); ++i) {
            const double u = static_cast<double>(i) / sr - start;
            if (u > len) break;
            phase += f0 * (1.0 + 1.5 * u / len) / sr;
            const double env = std::sin(3.141592653589793 * u / len);
            c.samples[i] += static_cast<float>(amp * env * env * std::sin(kTwoPi * phase));
        }
    }
    Taper(c, 0.08);
    synth::Normalize(c.samples, 0.6f);
    return c;
}

// Two seconds that repeat exactly: every partial and every modulation has a
// whole number of cycles in the loop, and the noise is filtered around it.
AudioClip Winch(int sr) {
    const double loop = 2.0;
    AudioClip c = Mono(clips::WinchMotor, sr, loop);
    const size_t n = c.samples.size();
    Random noise = synth::WhiteNoise(5);
    std::vector<float> hiss(n);
    for (float& v : hiss)
        v = noise.Signed();
    synth::OnePole lp(1800.0, sr);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            const float y = lp.Low(hiss[i]);
            if (pass == 1) hiss[i] = y;
        }
    const double hum = 110.0, whine = 880.0, ripple = 9.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sr;
        const double wobble = 1.0 + 0.25 * std::sin(kTwoPi * ripple * t);
        const double motor = std::sin(kTwoPi * hum * t) + 0.45 * std::sin(kTwoPi * 2 * hum * t) +
                             0.25 * std::sin(kTwoPi * 3 * hum * t) + 0.12 * std::sin(kTwoPi * 5 * hum * t);
        const double gear = 0.22 * std::sin(kTwoPi * whine * t) * wobble;
        c.samples[i] = static_cast<float>(motor * 0.5 * wobble + gear + hiss[i] * 0.5);
    }
    synth::Normalize(c.samples, 0.45f);
    return c;
}

AudioClip Coin(int sr) {
    AudioClip c = Mono(clips::Coin, sr, 0.6);
    const double notes[2] = {synth::MidiToHz(83), synth::MidiToHz(88)};  // B5, then E6
    const double starts[2] = {0.0, 0.075};
    const double taus[2] = {0.04, 0.16};
    for (int k = 0; k < 2; ++k)
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const double t = static_cast<double>(i) / sr - starts[k];
            if (t < 0.0) continue;
            double env = Hit(t, 0.002, taus[k]);
            if (k == 0 && t > 0.075) env *= std::max(0.0, 1.0 - (t - 0.075) / 0.02);  // handed over
            const double f = notes[k];
            const double tone =
                std::sin(kTwoPi * f * t) + 0.25 * std::sin(kTwoPi * 2 * f * t) * std::exp(-t / 0.05);
            c.samples[i] += static_cast<float>(tone * env);
        }
    Taper(c, 0.03);
    synth::Normalize(c.samples, 0.5f);
    return c;
}

// A short arpeggio: rising major for a finished level, falling minor for a
// failed one. Plain decaying tones, so it sits under the music without a clash.
AudioClip Sting(const char* name, int sr, const int (&midi)[3]) {
    AudioClip c = Mono(name, sr, 1.2);
    for (int k = 0; k < 3; ++k) {
        const double f = synth::MidiToHz(midi[k]), start = 0.12 * k, tau = k == 2 ? 0.45 : 0.15;
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const double t = static_cast<double>(i) / sr - start;
            if (t < 0.0) continue;
            const double env = Hit(t, 0.004, tau);
            c.samples[i] +=
                static_cast<float>((std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2 * f * t)) * env);
        }
    }
    Taper(c, 0.05);
    synth::Normalize(c.samples, 0.5f);
    return c;
}

AudioClip StingSuccess(int sr) {
    return Sting(clips::StingSuccess, sr, {72, 76, 79});  // C5 E5 G5
}

AudioClip StingFail(int sr) {
    return Sting(clips::StingFail, sr, {67, 63, 60});  // G4 Eb4 C4
}

}  // namespace

std::vector<AudioClip> SynthesizeEffects(int sampleRate) {
    // Each effect is made from its own seeded noise, so they can be made side
    // by side at start and come out the same.
    static constexpr AudioClip (*kMake[])(int) = {&Click, &Impact,       &Splash,   &Winch,
                                                  &Coin,  &StingSuccess, &StingFail};
    std::vector<AudioClip> out(std::size(kMake));
    ParallelFor(out.size(), [&](size_t i) { out[i] = kMake[i](sampleRate); });
    return out;
}

}  // namespace eng
