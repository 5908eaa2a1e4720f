#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/state/scene_music.h"

namespace eng {
class MusicDeck;
class Registry;
}  // namespace eng

// Background music of the menu and of play, on the scene object "DATABASE".
//
// The tune itself plays on the mixer's music deck, which outlives scenes: every
// scene brings its own "DATABASE", and a new manager picks up what the deck
// already holds instead of restarting it, so the music runs on across loads
// and only changes when the menu or a level asks for it.
class MusicManager : public eng::Component, public SceneMusic {
  public:
    std::string mainClip = "music_menu";
    std::string gamePlayClip = "music_gameplay";
    bool musicStatus = true;
    int stichSound = 0;       // which clip is loaded: 0 menu, 1 game
    bool playOnAwake = true;  // start the loaded clip when the scene starts, if nothing plays
    std::string nowPlaying;   // read-only: the clip heard now, "" when silent
    // The tune this scene plays from its start whatever road led here:
    // 0 menu, 1 gameplay, -1 whatever the deck holds.
    int sceneTune = -1;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OpenGamePlay() override;
    void OpenMainMenu() override;
    void GameDB__OnChangeSoundSetting(int music_sound, bool val);

    static void Register(eng::Registry& registry);

  private:
    eng::MusicDeck* deck() const;
    void Switch(int to, const std::string& clip);
    void Refresh();
};
