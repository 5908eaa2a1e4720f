#pragma once

// Renders a mixer without a device and measures what comes out.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"

namespace eng::test {

inline std::vector<float> Render(Mixer& mixer, double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * mixer.sampleRate()) * Mixer::kChannels);
    mixer.Mix(out.data(), static_cast<int>(out.size() / Mixer::kChannels));
    return out;
}

// Largest step between neighbouring frames of one channel of interleaved stereo.
inline float MaxStep(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float m = 0.0f;
    const size_t frames = std::min(to, s.size() / 2);
    for (size_t i = std::max<size_t>(from, 1); i < frames; ++i)
        for (size_t c = 0; c < 2; ++c)
            m = std::max(m, std::fabs(s[2 * i + c] - s[2 * (i - 1) + c]));
    return m;
}

inline float Peak(const std::vector<float>& s) {
    float m = 0.0f;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    return m;
}

inline double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// A pure tone as a looping clip: a whole number of cycles, so it loops cleanly.
inline AudioClip Tone(const std::string& name, double hz, double seconds, float amp, int rate = 44100) {
    AudioClip c;
    c.name = name;
    c.sampleRate = rate;
    c.samples.resize(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < c.samples.size(); ++i)
        c.samples[i] =
            amp * static_cast<float>(std::sin(6.283185307179586 * hz * static_cast<double>(i) / rate));
    return c;
}

// 16-bit PCM, stereo.
inline bool WriteWav(const std::string& path, const std::vector<float>& stereo, int rate) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(stereo.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float v : stereo)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    return static_cast<bool>(f);
}

}  // namespace eng::test
