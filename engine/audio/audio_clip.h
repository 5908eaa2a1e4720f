#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A sound held in memory at the mixer's rate, mono or interleaved stereo:
// float samples, or, for long clips (the tunes), 16-bit ones at half the
// memory (then `samples` is empty). Clips are immutable once handed to the
// mixer, which is what lets the audio thread read them without locks.
struct AudioClip {
    std::string name;
    int channels = 1;
    int sampleRate = 44100;
    std::vector<float> samples;
    std::vector<int16_t> pcm16;  // full scale 32767

    size_t sampleCount() const { return samples.empty() ? pcm16.size() : samples.size(); }
    float Sample(size_t i) const { return samples.empty() ? pcm16[i] * (1.0f / 32767.0f) : samples[i]; }
    // The samples as floats, whichever way they are held (tests, tools).
    std::vector<float> ToFloats() const {
        std::vector<float> out(sampleCount());
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = Sample(i);
        return out;
    }
    // Rounds the float samples (-1 .. 1) into 16-bit ones and drops the floats.
    void StoreAs16Bit() {
        pcm16.resize(samples.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            const float v = samples[i] < -1.0f ? -1.0f : samples[i] > 1.0f ? 1.0f : samples[i];
            pcm16[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
        }
        std::vector<float>().swap(samples);
    }

    size_t frames() const { return channels > 0 ? sampleCount() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

}  // namespace eng
