#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"

// Small building blocks for the sounds the game makes at start: band-limited
// wavetables, envelopes and one-pole filters. Offline only (clip
// synthesis); the audio thread uses none of this.
namespace eng::synth {

constexpr double kTwoPi = 6.283185307179586;

inline double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// One cycle built from harmonics, read with linear interpolation. Few enough
// harmonics that nothing aliases in the range the music uses.
class Wavetable {
  public:
    static constexpr int kSize = 2048;
    // amplitudes[k] is the weight of harmonic k + 1.
    explicit Wavetable(const std::vector<float>& amplitudes);
    float At(double phase) const {  // phase in cycles, any value
        const double p = (phase - std::floor(phase)) * kSize;
        const int i = static_cast<int>(p);
        const float f = static_cast<float>(p - i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

    static const Wavetable& Sine();
    static const Wavetable& Soft();    // a mellow saw: pads
    static const Wavetable& Hollow();  // odd harmonics: flute-like leads
    static const Wavetable& Round();   // fundamental with a little 2nd and 3rd: bass
    static const Wavetable& Keys();    // electric-piano-like: arpeggios

  private:
    std::vector<float> table_;  // kSize + 1 entries, the last repeats the first
};

// The generator every sound draws its noise from (Signed() for white noise in
// -1..1, Unit() for choices): xorshift, cheap enough to call once a sample.
inline Random WhiteNoise(uint32_t seed) {
    return Random(seed, Random::Stepping::XorShift);
}

// y += (x - y) * a: a gentle low-pass; x - lowpass(x) is the matching high-pass.
class OnePole {
  public:
    OnePole(double cutoffHz, double sampleRate) { SetCutoff(cutoffHz, sampleRate); }
    void SetCutoff(double cutoffHz, double sampleRate) {
        a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate));
    }
    float Low(float x) { return y_ += (x - y_) * a_; }
    float High(float x) { return x - Low(x); }

  private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

// Attack, decay to sustain, release after `hold` seconds; always starts and ends
// at exactly zero, so a note never clicks in or out.
struct Adsr {
    double attack = 0.01, decay = 0.1, sustain = 0.7, release = 0.2;
    double At(double t, double hold) const;
    double Length(double hold) const { return hold + release; }
};

// Pages straight from the system for the composer's big scratch buffers:
// handed back whole when freed, instead of staying with the allocator (whose
// heap a thread's freed megabytes would otherwise keep resident).
void* MapPages(size_t bytes);
void UnmapPages(void* p, size_t bytes);
template <class T>
struct PageAllocator {
    using value_type = T;
    PageAllocator() = default;
    template <class U>
    PageAllocator(const PageAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(MapPages(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { UnmapPages(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PageAllocator<U>&) const {
        return true;
    }
};
using Samples = std::vector<float, PageAllocator<float>>;

// A stereo buffer that wraps: whatever is written past the end lands at the
// start, so notes ringing over the loop point continue seamlessly. A silent
// buffer (made with no frames) has no storage and takes nothing: the composer
// renders one layer at a time by silencing the others.
class LoopBuffer {
  public:
    explicit LoopBuffer(size_t frames) : data_(frames * 2, 0.0f) {}
    static LoopBuffer Silent() { return LoopBuffer(0); }
    bool silent() const { return data_.empty(); }
    size_t frames() const { return data_.size() / 2; }
    void Add(size_t frame, float left, float right) {
        if (data_.empty()) return;
        const size_t i = (frame % frames()) * 2;
        data_[i] += left;
        data_[i + 1] += right;
    }
    Samples& data() { return data_; }
    const Samples& data() const { return data_; }

  private:
    Samples data_;
};

// Equal-power pan: -1 left, 0 centre, 1 right.
inline void Pan(float pan, float& left, float& right) {
    const double angle = (pan + 1.0) * 0.25 * 3.141592653589793;
    left = static_cast<float>(std::cos(angle) * 1.41421356);
    right = static_cast<float>(std::sin(angle) * 1.41421356);
}

// Scales samples so the largest magnitude is `peak`.
void Normalize(std::vector<float>& samples, float peak);

}  // namespace eng::synth
