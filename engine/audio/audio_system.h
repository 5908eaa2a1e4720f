#pragma once

namespace eng {

class Mixer;

// The sound device and the mixer feeding it. One per process, like the device:
// the app opens it at start and closes it at exit. Headless runs (and machines
// without a sound device) get SDL's dummy driver, whose thread still pulls
// audio in real time, so every sound path runs; if even that fails the mixer
// is rendered into nothing once per frame and the game carries on silently.
//
// The effects are synthesised when the first mixer opens; the two music loops
// are composed on a worker thread once per process and handed to the mixer at
// the end of the frame in which they are ready (the music deck waits for them).
class AudioSystem {
  public:
    // Starts making the sound effects on a worker, so that the window and the
    // store open meanwhile; Open waits for them. Optional.
    static void Prepare();
    // Opens the device and a fresh mixer; the same mixer when already open.
    static Mixer* Open(bool headless);
    // Closes the device and drops the mixer once every Open has been closed.
    // Safe to call when not open.
    static void Close();
    static Mixer* mixer();
    // The app went to the background (or came back): the device stops, so
    // every voice (music, effects, the engine note) holds where it is and
    // plays on from there on return. Frames ended meanwhile send nothing.
    static void SetPaused(bool paused);
    // Silence with the sound running on underneath (an ad on screen).
    static void SetMuted(bool muted);
    static bool paused();
    static bool muted();
    // Once per frame on the game thread, after the frame: sends the frame's
    // commands to the audio thread and picks up finished music.
    static void EndFrame(double realSeconds);
};

}  // namespace eng
