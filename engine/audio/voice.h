#pragma once

#include <cstdint>

namespace eng {

// The two channels a player can turn down separately. The numbers are the
// game's own channel numbers (effects 0, music 1).
enum class Bus : uint8_t { Effects = 0, Music = 1 };

using VoiceId = uint32_t;  // 0 = no voice

struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;  // playback rate; 2 = an octave up
    bool loop = false;
    Bus bus = Bus::Effects;
    float fadeIn = 0.0f;  // seconds
};

}  // namespace eng
