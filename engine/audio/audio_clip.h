#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// A sound held in memory: float samples at the mixer's rate, mono or
// interleaved stereo. Clips are immutable once handed to the mixer, which is
// what lets the audio thread read them without locks.
struct AudioClip {
    std::string name;
    int channels = 1;
    int sampleRate = 44100;
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

}  // namespace eng
