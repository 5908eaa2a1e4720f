#include "engine/audio/synth.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace eng::synth {

void* MapPages(size_t bytes) {
    if (bytes == 0) return nullptr;
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}

void UnmapPages(void* p, size_t bytes) {
    if (p && bytes) munmap(p, bytes);
}

Wavetable::Wavetable(const std::vector<float>& amplitudes) : table_(kSize + 1, 0.0f) {
    for (int i = 0; i < kSize; ++i) {
        double v = 0.0;
        for (size_t k = 0; k < amplitudes.size(); ++k)
            v += amplitudes[k] * std::sin(kTwoPi * static_cast<double>(k + 1) * i / kSize);
        table_[static_cast<size_t>(i)] = static_cast<float>(v);
    }
    float peak = 0.0f;
    for (float v : table_)
        peak = std::max(peak, std::fabs(v));
    if (peak > 0.0f)
        for (float& v : table_)
            v /= peak;
    table_[kSize] = table_[0];
}

// The tables are never destroyed: the composer thread may still read them
// while the process exits.
const Wavetable& Wavetable::Sine() {
    static const Wavetable& t = *new Wavetable({1.0f});
    return t;
}

const Wavetable& Wavetable::Soft() {
    static const Wavetable& t = *new Wavetable({1.0f, 0.45f, 0.26f, 0.16f, 0.1f, 0.06f, 0.035f, 0.02f});
    return t;
}

const Wavetable& Wavetable::Hollow() {
    static const Wavetable& t = *new Wavetable({1.0f, 0.0f, 0.2f, 0.0f, 0.06f, 0.0f, 0.02f});
    return t;
}

const Wavetable& Wavetable::Round() {
    static const Wavetable& t = *new Wavetable({1.0f, 0.3f, 0.12f, 0.04f});
    return t;
}

const Wavetable& Wavetable::Keys() {
    static const Wavetable& t = *new Wavetable({1.0f, 0.5f, 0.1f, 0.12f, 0.02f, 0.03f});
    return t;
}

double Adsr::At(double t, double hold) const {
    if (t < 0.0) return 0.0;
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < hold) return held(t);
    if (t >= hold + release) return 0.0;
    // Release from wherever the note was, down to zero along a smooth curve.
    const double x = (t - hold) / release;
    const double shape = (1.0 - x) * (1.0 - x);
    return held(hold) * shape;
}

void Normalize(std::vector<float>& samples, float peak) {
    float m = 0.0f;
    for (float v : samples)
        m = std::max(m, std::fabs(v));
    if (m <= 0.0f) return;
    const float k = peak / m;
    for (float& v : samples)
        v *= k;
}

}  // namespace eng::synth
