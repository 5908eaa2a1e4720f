#include "game/controls/music_manager.h"

#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/controls/sound_channels.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

eng::MusicDeck* MusicManager::deck() const {
    eng::Mixer* mixer = world().service<eng::Mixer>();
    return mixer ? &mixer->music() : nullptr;
}

void MusicManager::Refresh() {
    eng::MusicDeck* d = deck();
    nowPlaying = d && d->isPlaying() ? d->clip() : std::string();
}

void MusicManager::Awake() {
    // The player's music toggle overrides the scene's initial value.
    if (GameState::HasKey(keys::MUSIC)) musicStatus = sound::MusicOn();
    eng::MusicDeck* d = deck();
    if (!d) return;
    // The previous scene's manager may already have switched to the game tune
    // before this scene loaded: keep it rather than reloading the menu clip.
    if (!gamePlayClip.empty() && d->clip() == gamePlayClip) {
        stichSound = 1;
    } else {
        stichSound = 0;
        if (d->clip() != mainClip) d->SetClip(mainClip);
    }
    // A level reached straight from the level grid or a result panel never
    // passes the scene loader's music call: the scene asks for its own tune,
    // as it loads, so that a load asked for before its first frame still
    // has the last word.
    if (sceneTune == 1) OpenGamePlay();
    if (sceneTune == 0) OpenMainMenu();
    Refresh();
}

void MusicManager::Start() {
    eng::MusicDeck* d = deck();
    if (!d) return;
    if (!musicStatus) {
        d->Stop();
    } else if (playOnAwake && !d->isPlaying() && sceneTune < 0) {
        d->Play();
    }
    Refresh();
}

void MusicManager::Update() {
    Refresh();
}

void MusicManager::Switch(int to, const std::string& clip) {
    if (!musicStatus) return;
    eng::MusicDeck* d = deck();
    if (stichSound != to) {
        stichSound = to;
        if (d) {
            d->SetClip(clip);
            d->Play();
        }
    } else if (d && !d->isPlaying()) {
        d->Play();
    }
    Refresh();
}

void MusicManager::OpenGamePlay() {
    eng::log::Info("music: gameplay");
    Switch(1, gamePlayClip);
}

void MusicManager::OpenMainMenu() {
    eng::log::Info("music: main menu");
    Switch(0, mainClip);
}

void MusicManager::GameDB__OnChangeSoundSetting(int music_sound, bool val) {
    eng::log::Info(std::string("MUSIC ") + (val ? "True" : "False"));
    if (music_sound != 1) return;
    musicStatus = val;
    if (eng::MusicDeck* d = deck()) {
        if (val) {
            if (!d->isPlaying()) d->Play();
        } else {
            d->Stop();
        }
    }
    Refresh();
}

void MusicManager::Register(eng::Registry& registry) {
    registry.Register<MusicManager>("MusicManager")
        .Field("mainClip", &MusicManager::mainClip)
        .Field("gamePlayClip", &MusicManager::gamePlayClip)
        .Field("musicStatus", &MusicManager::musicStatus)
        .Field("stichSound", &MusicManager::stichSound)
        .Field("playOnAwake", &MusicManager::playOnAwake)
        .Field("nowPlaying", &MusicManager::nowPlaying)
        .Field("sceneTune", &MusicManager::sceneTune)
        .Op("OpenGamePlay", &MusicManager::OpenGamePlay)
        .Op("OpenMainMenu", &MusicManager::OpenMainMenu)
        .Op("GameDB__OnChangeSoundSetting", &MusicManager::GameDB__OnChangeSoundSetting);
}
