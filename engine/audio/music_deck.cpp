#include "engine/audio/music_deck.h"

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace eng {

void MusicDeck::SetClip(std::string clip) {
    Stop();
    clip_ = std::move(clip);
}

void MusicDeck::Play() {
    // A restart while playing crossfades from the old start into the new one.
    if (voice_) mixer_.Stop(voice_, 0.35f);
    playing_ = true;
    ++starts_;
    StartVoice();
}

void MusicDeck::Stop() {
    if (voice_) mixer_.Stop(voice_, 0.5f);
    voice_ = 0;
    playing_ = false;
    waiting_ = false;
}

void MusicDeck::StartVoice() {
    voice_ = 0;
    waiting_ = false;
    const AudioClip* clip = mixer_.FindClip(clip_);
    if (!clip) {
        // Composed in the background: it starts the moment it is ready.
        if (mixer_.expected_.count(clip_))
            waiting_ = true;
        else
            log::Warning("audio: no music clip \"" + clip_ + "\"");
        return;
    }
    voice_ = mixer_.Play(*clip, {volume, 1.0f, true, Bus::Music, 0.35f});
}

void MusicDeck::ClipArrived(const std::string& name) {
    if (waiting_ && playing_ && name == clip_) StartVoice();
}

}  // namespace eng
