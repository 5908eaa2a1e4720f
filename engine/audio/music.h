#pragma once

#include <atomic>
#include <optional>

#include "engine/audio/audio_clip.h"

namespace eng {

// The two background tunes, composed from a fixed seed at start: chords on a
// soft pad, a bass line, an arpeggio, a melody in call-and-answer phrases and
// soft drums. The menu tune is calm and major; the driving tune is quicker,
// in a minor key, with a busier beat. Each clip is one seamless loop of
// 16 bars (notes that ring past the end carry over to the start), in stereo.
//
// Composition takes a fraction of a second, so it runs off the main thread;
// `cancel` lets a quitting game stop it early (the result is then empty).
std::optional<AudioClip> ComposeMenuMusic(int sampleRate, const std::atomic<bool>* cancel = nullptr);
std::optional<AudioClip> ComposeGameplayMusic(int sampleRate, const std::atomic<bool>* cancel = nullptr);

}  // namespace eng
