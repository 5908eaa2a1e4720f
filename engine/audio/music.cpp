#include "engine/audio/music.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/clip_names.h"
#include "engine/audio/synth.h"

namespace eng {
namespace {

using synth::kTwoPi;
using synth::LoopBuffer;
using synth::Wavetable;

struct Chord {
    int root;                // bass note (MIDI)
    std::vector<int> tones;  // intervals above the root
};

Chord Major(int root) {
    return {root, {0, 4, 7}};
}
Chord Minor(int root) {
    return {root, {0, 3, 7}};
}
Chord Add(Chord c, int interval) {
    c.tones.push_back(interval);
    return c;
}

// Pitches of the chord folded into [low, low + 12), sorted: close voicings that
// move little from chord to chord.
std::vector<int> Voice(const Chord& c, int low) {
    std::vector<int> out;
    for (int i : c.tones) {
        int n = c.root + i;
        while (n < low)
            n += 12;
        while (n >= low + 12)
            n -= 12;
        out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool InChord(const Chord& c, int note) {
    for (int i : c.tones)
        if (((note - c.root - i) % 12 + 12) % 12 == 0) return true;
    return false;
}

struct Song {
    double bpm = 100.0;
    std::vector<Chord> bars;
    std::vector<int> scale;  // pitch classes the melody may use
    int melodyLow = 64, melodyHigh = 81;
    uint32_t seed = 1;
};

// Renders notes and drum hits into looping stereo layers.
class Studio {
  public:
    Studio(const Song& song, int sampleRate)
        : sr_(sampleRate),
          beat_(60.0 / song.bpm),
          frames_(static_cast<size_t>(
              std::llround(beat_ * 4.0 * static_cast<double>(song.bars.size()) * sampleRate))) {}

    size_t frames() const { return frames_; }
    double beat() const { return beat_; }
    double Bar(int bar) const { return bar * 4.0 * beat_; }
    int sampleRate() const { return sr_; }
    LoopBuffer MakeLayer() const { return LoopBuffer(frames_); }

    // One pitched note. `env(t)` is the amplitude at t seconds after the start;
    // it must be zero at 0 and at `length`.
    void Note(LoopBuffer& out, double start, double length, double hz, float amp, float pan,
              const Wavetable& wave, const std::function<double(double)>& env, double vibrato = 0.0) const {
        if (out.silent()) return;
        float gl, gr;
        synth::Pan(pan, gl, gr);
        const size_t first = static_cast<size_t>(std::llround(start * sr_));
        const size_t count = static_cast<size_t>(length * sr_);
        double phase = 0.0;
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / sr_;
            const double wob =
                vibrato > 0.0 ? vibrato * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, t / 0.4) : 0.0;
            phase += hz * (1.0 + wob) / sr_;
            const float v = static_cast<float>(wave.At(phase) * env(t)) * amp;
            out.Add(first + i, v * gl, v * gr);
        }
    }

    void Kick(LoopBuffer& out, double start, float amp) const {
        if (out.silent()) return;
        double phase = 0.0;
        const size_t first = static_cast<size_t>(std::llround(start * sr_));
        const size_t count = static_cast<size_t>(0.42 * sr_);
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / sr_;
            phase += (48.0 + 75.0 * std::exp(-t / 0.032)) / sr_;
            const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.16) * Fade(t, 0.42);
            const float v = static_cast<float>(std::sin(kTwoPi * phase) * env) * amp;
            out.Add(first + i, v, v);
        }
    }

    // A drum head under a noise burst; `brush` drops the head and softens the top for the menu.
    void Snare(LoopBuffer& out, double start, float amp, bool brush, uint32_t seed) const {
        if (out.silent()) return;
        Random noise = synth::WhiteNoise(seed);
        synth::OnePole lo(brush ? 2800.0 : 5000.0, sr_), hi(brush ? 400.0 : 220.0, sr_);
        const double tau = brush ? 0.11 : 0.085;
        const double length = 0.35;
        const size_t first = static_cast<size_t>(std::llround(start * sr_));
        const size_t count = static_cast<size_t>(length * sr_);
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / sr_;
            const float n = noise.Signed();
            const double band = lo.Low(n) - hi.Low(n);
            const double head = brush ? 0.0 : 0.6 * std::sin(kTwoPi * 185.0 * t) * std::exp(-t / 0.045);
            const double env = std::min(1.0, t / (brush ? 0.006 : 0.0015)) * Fade(t, length);
            const float v = static_cast<float>((band * 1.8 * std::exp(-t / tau) + head) * env) * amp;
            out.Add(first + i, v * 0.95f, v);
        }
    }

    void Hat(LoopBuffer& out, double start, float amp, double tau, float pan, uint32_t seed) const {
        if (out.silent()) return;
        Random noise = synth::WhiteNoise(seed);
        synth::OnePole lp(7000.0, sr_);
        float gl, gr;
        synth::Pan(pan, gl, gr);
        const double length = std::min(0.4, tau * 6.0);
        const size_t first = static_cast<size_t>(std::llround(start * sr_));
        const size_t count = static_cast<size_t>(length * sr_);
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / sr_;
            const double env = std::min(1.0, t / 0.001) * std::exp(-t / tau) * Fade(t, length);
            const float v = static_cast<float>(lp.High(noise.Signed()) * env) * amp;
            out.Add(first + i, v * gl, v * gr);
        }
    }

    // Ping-pong echo applied around the loop: run twice so the echoes that
    // spill over the end are already there at the start.
    void Echo(LoopBuffer& layer, double delaySeconds, float feedback, float wet) const {
        auto& d = layer.data();
        const size_t n = frames_;
        const size_t delay = static_cast<size_t>(delaySeconds * sr_);
        // The layer stays dry until the echo is known, so it needs no copy.
        const synth::Samples& dry = d;
        synth::Samples acc(d.size(), 0.0f);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                const size_t j = (i + n - delay % n) % n;
                // Left repeats the right and vice versa, with a darker tone each time.
                acc[2 * i] = dry[2 * i + 1] * 0.5f + dry[2 * i] * 0.2f + feedback * acc[2 * j + 1];
                acc[2 * i + 1] = dry[2 * i] * 0.5f + dry[2 * i + 1] * 0.2f + feedback * acc[2 * j];
            }
        // acc[i] holds what enters the delay at i; the echo heard at i left it `delay` earlier.
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + n - delay % n) % n;
            d[2 * i] += wet * acc[2 * j];
            d[2 * i + 1] += wet * acc[2 * j + 1];
        }
    }

    // A one-pole low-pass around the loop (two passes, so it is seamless).
    void Soften(LoopBuffer& layer, double cutoff) const {
        auto& d = layer.data();
        synth::OnePole l(cutoff, sr_), r(cutoff, sr_);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < frames_; ++i) {
                const float yl = l.Low(d[2 * i]), yr = r.Low(d[2 * i + 1]);
                if (pass == 1) d[2 * i] = yl, d[2 * i + 1] = yr;
            }
    }

    static double Fade(double t, double length) {
        const double left = length - t;
        return left >= 0.02 ? 1.0 : std::max(0.0, left / 0.02);
    }

  private:
    int sr_;
    double beat_;
    size_t frames_;
};

// Envelopes ---------------------------------------------------------------------------------------

std::function<double(double)> PadEnv(double hold) {
    const synth::Adsr adsr{0.45, 0.8, 0.75, 0.9};
    return [adsr, hold](double t) { return adsr.At(t, hold); };
}

// Struck and left to ring: a quick attack, an exponential fall, a short release.
std::function<double(double)> PluckEnv(double hold, double tau, double release) {
    return [=](double t) {
        const double a = std::min(1.0, t / 0.004) * std::exp(-t / tau);
        if (t <= hold) return a;
        const double x = std::min(1.0, (t - hold) / release);
        return a * (1.0 - x) * (1.0 - x);
    };
}

std::function<double(double)> LeadEnv(double hold) {
    const synth::Adsr adsr{0.025, 0.18, 0.65, 0.22};
    return [adsr, hold](double t) { return adsr.At(t, hold); };
}

// The melody ----------------------------------------------------------------------------------------

struct MelodyNote {
    double beat;    // from the start of its bar
    double length;  // in beats
    int pitch;
};

int NearestInScale(const Song& song, int pitch) {
    for (int d = 0; d < 12; ++d)
        for (int s : {pitch - d, pitch + d})
            for (int pc : song.scale)
                if (((s % 12) + 12) % 12 == pc) return s;
    return pitch;
}

int NearestChordTone(const Chord& c, int pitch) {
    for (int d = 0; d < 12; ++d)
        for (int s : {pitch - d, pitch + d})
            if (InChord(c, s)) return s;
    return pitch;
}

// A two-bar call is invented once per phrase; its rhythm and contour are reused
// for the answer, landing on the chords of the moment. Strong beats take chord
// tones, so the tune always sits on the harmony.
std::vector<std::vector<MelodyNote>> Compose(const Song& song,
                                             const std::vector<std::vector<double>>& rhythms, int firstBar) {
    Random rng = synth::WhiteNoise(song.seed);
    const int bars = static_cast<int>(song.bars.size());
    std::vector<std::vector<MelodyNote>> out(static_cast<size_t>(bars));
    const int centre = (song.melodyLow + song.melodyHigh) / 2;
    int pitch = centre;
    std::vector<std::vector<double>> motif;  // chosen rhythms of the call
    std::vector<int> contour;                // scale steps of the call
    for (int bar = firstBar; bar < bars; bar += 2) {
        const bool call = ((bar - firstBar) / 2) % 2 == 0;
        if (call) {
            motif.clear();
            contour.clear();
            for (int k = 0; k < 2; ++k)
                motif.push_back(
                    rhythms[static_cast<size_t>(rng.Unit() * static_cast<double>(rhythms.size()))]);
        }
        size_t step = 0;
        for (int k = 0; k < 2 && bar + k < bars; ++k) {
            const Chord& chord = song.bars[static_cast<size_t>(bar + k)];
            const std::vector<double>& rhythm = motif[static_cast<size_t>(k)];
            const bool last = bar + k == bars - 1;
            for (size_t i = 0; i < rhythm.size(); ++i) {
                const double at = rhythm[i];
                const double next = i + 1 < rhythm.size() ? rhythm[i + 1] : 4.0;
                int move;
                if (call) {
                    // Mostly steps, sometimes a leap, pulled back toward the middle.
                    const double r = rng.Unit();
                    move = r < 0.35 ? 1 : r < 0.7 ? -1 : r < 0.85 ? 2 : -2;
                    if (pitch > centre + 5) move = -std::abs(move);
                    if (pitch < centre - 5) move = std::abs(move);
                    contour.push_back(move);
                } else {
                    move = step < contour.size() ? contour[step] : 0;
                }
                ++step;
                pitch = NearestInScale(song, pitch + move * 2);
                const bool strong = std::fmod(at, 2.0) == 0.0;
                if (strong || i == 0) pitch = NearestChordTone(chord, pitch);
                pitch = std::clamp(pitch, song.melodyLow, song.melodyHigh);
                double len = (next - at) * 0.92;
                if (last && i + 1 == rhythm.size()) {
                    // The loop's last note comes home and rings into the first bar.
                    pitch = NearestChordTone(song.bars[0], pitch);
                    len = next - at + 0.5;
                }
                out[static_cast<size_t>(bar + k)].push_back({at, len, pitch});
            }
        }
    }
    return out;
}

// The chord held for the bar; each note doubled slightly out of tune and panned apart, so the
// beating between the two copies keeps the held chord alive and wide.
void PadChord(const Studio& s, LoopBuffer& pad, const Chord& c, double t0, int low, float detune, float amp,
              float spread) {
    const double b = s.beat();
    for (int note : Voice(c, low))
        for (float d : {-detune, detune})
            s.Note(pad, t0, 4 * b + 0.9, synth::MidiToHz(note) * (1.0 + d), amp, d < 0 ? -spread : spread,
                   Wavetable::Soft(), PadEnv(4 * b));
}

// Melody from the fifth bar: the first four breathe without it.
void Melody(const Studio& s, LoopBuffer& lead, const Song& song,
            const std::vector<std::vector<double>>& rhythms, float amp, float pan, const Wavetable& wave,
            double vibrato) {
    const double b = s.beat();
    const auto melody = Compose(song, rhythms, 4);
    for (int bar = 0; bar < static_cast<int>(melody.size()); ++bar)
        for (const MelodyNote& n : melody[static_cast<size_t>(bar)]) {
            const double hold = n.length * b;
            s.Note(lead, s.Bar(bar) + n.beat * b, hold + 0.25, synth::MidiToHz(n.pitch), amp, pan, wave,
                   LeadEnv(hold), vibrato);
        }
}

void Cancelled(const std::atomic<bool>* cancel, bool& stop) {
    stop = stop || (cancel && cancel->load(std::memory_order_relaxed));
}

// The layers one at a time: `write` fills the one layer of those it is
// handed that is not silent (false: cancelled), `effects` treats it, and it
// is added into the mix and freed before the next. One layer's buffer is held
// at a time instead of all five, and the sums are those of adding them all at
// the end, in the same order.
using LayerWriter = std::function<bool(std::vector<LoopBuffer>&)>;
using LayerEffects = std::function<void(size_t, LoopBuffer&)>;
std::optional<AudioClip> MixLayers(const char* name, const Studio& s, const std::vector<float>& gains,
                                   const LayerWriter& write, const LayerEffects& effects) {
    AudioClip clip;
    clip.name = name;
    clip.channels = 2;
    clip.sampleRate = s.sampleRate();
    clip.samples.assign(s.frames() * 2, 0.0f);
    for (size_t l = 0; l < gains.size(); ++l) {
        std::vector<LoopBuffer> layers;
        for (size_t k = 0; k < gains.size(); ++k)
            layers.push_back(k == l ? s.MakeLayer() : LoopBuffer::Silent());
        if (!write(layers)) return std::nullopt;
        effects(l, layers[l]);
        const auto& d = layers[l].data();
        for (size_t i = 0; i < d.size(); ++i)
            clip.samples[i] += d[i] * gains[l];
    }
    synth::Normalize(clip.samples, 0.7f);
    // Held for the whole run: 16 bits each is plenty for a tune at 0.7 of full scale.
    clip.StoreAs16Bit();
    return clip;
}

// How a tune is played over its chords, bar by bar, layer by layer: pad,
// keys, bass, lead and drums. Beats count from the start of the bar.
struct Pluck {
    double holdBeats, tau, release;  // PluckEnv's, the hold in beats
};

struct KeyStep {
    int tone;    // index into the chord's voicing; past its top, the next octave
    int octave;  // semitones added
};

struct BassNote {
    double beat;
    double beats, seconds;  // length: beats plus seconds
    int interval;           // above the chord's root
    float amp;
    Pluck pluck;
};

struct Kick {
    double beat;
    float amp;
};

struct Snare {
    double beat;
    float amp;
    uint32_t seed, seedPerBar;  // a new burst of noise each bar
    bool fillOnly;              // only in the last bar of a four-bar phrase
};

struct Arrangement {
    int padLow;
    float padDetune, padAmp, padSpread;
    double padCutoff;  // Hz of the pad's softening

    int keysLow;
    KeyStep keys[8];  // eighth notes
    double keysSeconds;
    float keysAmp[2], keysPan;  // on and off the beat; left on the beat, right off it
    Pluck keysPluck;
    float keysFeedback, keysWet;

    std::vector<BassNote> bass;

    std::vector<Kick> kicks;
    std::vector<Snare> snares;
    bool brush;
    float hatAmp[2];            // on and off the beat
    double hatTau, openHatTau;  // the open hat ends a phrase
    double hatSwing;            // beats the off-beat hats lag
    float hatPan;
    uint32_t hatSeed;

    std::vector<std::vector<double>> rhythms;  // the melody's bar rhythms
    float leadAmp, leadPan;
    const Wavetable* leadWave;
    double vibrato;
    double leadCutoff;  // Hz, or 0 for none
    float leadFeedback, leadWet;

    std::vector<float> gains;  // of pad, keys, bass, lead, drums
};

int KeyNote(const std::vector<int>& tones, KeyStep k) {
    const size_t n = tones.size(), i = static_cast<size_t>(k.tone);
    return (i < n ? tones[i] : tones[i % n] + 12) + k.octave;
}

std::optional<AudioClip> Perform(const char* name, const Song& song, const Arrangement& a, int sr,
                                 const std::atomic<bool>* cancel) {
    Studio s(song, sr);
    const double b = s.beat();
    const auto pluck = [b](const Pluck& p) { return PluckEnv(p.holdBeats * b, p.tau, p.release); };

    const auto write = [&](std::vector<LoopBuffer>& layers) {
        LoopBuffer &pad = layers[0], &keys = layers[1], &bass = layers[2], &lead = layers[3],
                   &drums = layers[4];
        bool stop = false;
        for (int bar = 0; bar < static_cast<int>(song.bars.size()) && !stop; ++bar, Cancelled(cancel, stop)) {
            const Chord& c = song.bars[static_cast<size_t>(bar)];
            const double t0 = s.Bar(bar);
            const auto ubar = static_cast<uint32_t>(bar);
            const bool phraseEnd = bar % 4 == 3;
            PadChord(s, pad, c, t0, a.padLow, a.padDetune, a.padAmp, a.padSpread);
            const std::vector<int> tones = Voice(c, a.keysLow);
            for (int e = 0; e < 8; ++e)
                s.Note(keys, t0 + e * 0.5 * b, a.keysSeconds, synth::MidiToHz(KeyNote(tones, a.keys[e])),
                       a.keysAmp[e % 2], e % 2 ? a.keysPan : -a.keysPan, Wavetable::Keys(),
                       pluck(a.keysPluck));
            for (const BassNote& n : a.bass)
                s.Note(bass, t0 + n.beat * b, n.beats * b + n.seconds, synth::MidiToHz(c.root + n.interval),
                       n.amp, 0.0f, Wavetable::Round(), pluck(n.pluck));
            for (const Kick& k : a.kicks)
                s.Kick(drums, t0 + k.beat * b, k.amp);
            for (const Snare& n : a.snares)
                if (!n.fillOnly || phraseEnd)
                    s.Snare(drums, t0 + n.beat * b, n.amp, a.brush, n.seed + n.seedPerBar * ubar);
            for (int e = 0; e < 8; ++e)
                s.Hat(drums, t0 + e * 0.5 * b + (e % 2 ? a.hatSwing * b : 0.0), a.hatAmp[e % 2],
                      phraseEnd && e == 7 ? a.openHatTau : a.hatTau, a.hatPan,
                      a.hatSeed + ubar * 8 + static_cast<uint32_t>(e));
        }
        if (!stop && !lead.silent())
            Melody(s, lead, song, a.rhythms, a.leadAmp, a.leadPan, *a.leadWave, a.vibrato);
        Cancelled(cancel, stop);
        return !stop;
    };
    const auto effects = [&](size_t layer, LoopBuffer& buf) {
        if (layer == 0) s.Soften(buf, a.padCutoff);
        if (layer == 1) s.Echo(buf, 0.75 * b, a.keysFeedback, a.keysWet);
        if (layer == 3) {
            if (a.leadCutoff > 0.0) s.Soften(buf, a.leadCutoff);
            s.Echo(buf, 0.75 * b, a.leadFeedback, a.leadWet);
        }
    };
    return MixLayers(name, s, a.gains, write, effects);
}

}  // namespace

std::optional<AudioClip> ComposeMenuMusic(int sr, const std::atomic<bool>* cancel) {
    // D major, unhurried: I vi IV V, then a turn through ii and iii.
    Song song;
    song.bpm = 86.0;
    song.seed = 0x5eed01u;
    song.scale = {2, 4, 6, 9, 11};  // D major pentatonic
    song.melodyLow = 66;
    song.melodyHigh = 81;
    const Chord D = Add(Major(50), 14), Bm = Add(Minor(47), 10), G = Add(Major(43), 11),
                A = Add(Major(45), 14), Em = Add(Minor(40), 10), Fsm = Minor(42);
    song.bars = {D, Bm, G, A, D, Bm, Em, A, G, A, Fsm, Bm, G, A, D, D};

    const Arrangement a{
        .padLow = 57,
        .padDetune = 0.004f,
        .padAmp = 0.11f,
        .padSpread = 0.5f,
        .padCutoff = 1600.0,
        // Keys: a gentle eighth-note arpeggio, up and back.
        .keysLow = 62,
        .keys = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0}, {1, 0}, {2, 0}, {1, 0}},
        .keysSeconds = 1.2,
        .keysAmp = {0.12f, 0.12f * 0.75f},
        .keysPan = 0.35f,
        .keysPluck = {0.5, 0.35, 0.6},
        .keysFeedback = 0.3f,
        .keysWet = 0.35f,
        // Bass: root, a pickup to the fifth, root again.
        .bass = {{0.0, 1.6, 0.0, 0, 0.42f, {1.4, 0.9, 0.12}},
                 {1.5, 0.6, 0.0, 7, 0.3f, {0.45, 0.6, 0.1}},
                 {2.0, 2.1, 0.2, 0, 0.38f, {1.9, 0.9, 0.15}}},
        // Drums: a soft kick on one and three, a brushed snare on three, light hats.
        .kicks = {{0.0, 0.55f}, {2.5, 0.3f}},
        .snares = {{2.0, 0.22f, 1000u, 1u, false}},
        .brush = true,
        .hatAmp = {0.08f, 0.05f},
        .hatTau = 0.03,
        .openHatTau = 0.03,
        .hatSwing = 0.06,
        .hatPan = 0.3f,
        .hatSeed = 2000u,
        .rhythms = {{0, 1.5, 2, 3}, {0, 2, 3}, {0, 1, 2}, {0, 0.5, 1, 2.5}, {0, 3}, {1, 2, 3, 3.5}},
        .leadAmp = 0.2f,
        .leadPan = 0.1f,
        .leadWave = &Wavetable::Hollow(),
        .vibrato = 0.004,
        .leadCutoff = 0.0,
        .leadFeedback = 0.3f,
        .leadWet = 0.3f,
        .gains = {1.0f, 1.0f, 1.0f, 1.0f, 0.9f}};
    return Perform(clips::MenuMusic, song, a, sr, cancel);
}

std::optional<AudioClip> ComposeGameplayMusic(int sr, const std::atomic<bool>* cancel) {
    // A minor with drive: i VI III VII, and a lift through v to the major V that
    // pulls the loop back to its start.
    Song song;
    song.bpm = 118.0;
    song.seed = 0x5eed02u;
    song.scale = {9, 0, 2, 4, 7};  // A minor pentatonic
    song.melodyLow = 64;
    song.melodyHigh = 81;
    const Chord Am = Minor(45), F = Add(Major(41), 11), C = Major(48), G = Major(43), Em = Minor(40),
                E = Major(40);
    song.bars = {Am, F, C, G, Am, F, C, G, F, G, Em, Am, F, G, Am, E};

    // Bass: driving eighths with an octave jump and a fifth.
    std::vector<BassNote> bass;
    const int pattern[8] = {0, 0, 12, 0, 0, 7, 12, 0};
    for (int e = 0; e < 8; ++e)
        bass.push_back({e * 0.5, 0.5, 0.08, pattern[e], e % 2 ? 0.3f : 0.4f, {0.4, 0.22, 0.06}});
    const Arrangement a{.padLow = 55,
                        .padDetune = 0.005f,
                        .padAmp = 0.07f,
                        .padSpread = 0.6f,
                        .padCutoff = 1300.0,
                        // Keys: a bouncing arpeggio, two octaves of chord tones.
                        .keysLow = 64,
                        .keys = {{0, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 12}, {2, 12}, {1, 12}, {2, 12}},
                        .keysSeconds = 0.6,
                        .keysAmp = {0.1f, 0.07f},
                        .keysPan = 0.4f,
                        .keysPluck = {0.4, 0.18, 0.12},
                        .keysFeedback = 0.25f,
                        .keysWet = 0.25f,
                        .bass = std::move(bass),
                        // Drums: kick on one, the and of two, and three; snare on the
                        // backbeat, and a small fill into each phrase.
                        .kicks = {{0.0, 0.8f}, {1.5, 0.45f}, {2.0, 0.7f}},
                        .snares = {{1.0, 0.35f, 3000u, 2u, false},
                                   {3.0, 0.35f, 3001u, 2u, false},
                                   {3.5, 0.18f, 3500u, 1u, true},
                                   {3.75, 0.24f, 3600u, 1u, true}},
                        .brush = false,
                        .hatAmp = {0.07f, 0.11f},
                        .hatTau = 0.028,
                        .openHatTau = 0.14,
                        .hatSwing = 0.0,
                        .hatPan = -0.3f,
                        .hatSeed = 4000u,
                        .rhythms = {{0, 0.5, 1, 2, 3},
                                    {0, 1, 1.5, 2, 3.5},
                                    {0, 1.5, 2, 2.5, 3},
                                    {0, 0.5, 1.5, 2, 3},
                                    {0, 2, 2.5, 3},
                                    {0, 1, 2, 3}},
                        .leadAmp = 0.16f,
                        .leadPan = 0.05f,
                        .leadWave = &Wavetable::Soft(),
                        .vibrato = 0.005,
                        .leadCutoff = 3500.0,
                        .leadFeedback = 0.3f,
                        .leadWet = 0.3f,
                        .gains = {1.0f, 0.9f, 1.0f, 1.0f, 1.0f}};
    return Perform(clips::GameplayMusic, song, a, sr, cancel);
}

}  // namespace eng
