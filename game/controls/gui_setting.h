#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
class World;
}  // namespace eng

// The settings window, in the menu and behind a level's pause panel: the
// steering style ("CONTROL"), the quality ("QUALITY", which the renderer
// obeys at once), the sound-effects and music toggles ("SFX", "MUSIC") and
// auto-accelerate ("AUTOACCEL"). Every choice is stored and takes effect at
// once, also on a level already running.
class GUISetting : public eng::Component {
  public:
    eng::ObjectRef SettingWindow;
    // Selection frames of the style buttons: buttons, steering wheel, tilt.
    eng::ObjectRef border_style01, border_style02, border_style03;
    eng::ObjectRef sfx_border, music_border;  // on marks of the two toggles
    eng::ObjectRef highBorder, lowBorder;     // selection frames of the quality buttons
    eng::ObjectRef autoAccel_border;          // on mark of auto-accelerate
    bool sfx = true;
    bool music = true;
    bool autoAccel = false;
    int renderTier = 0;  // read-only: the tier the renderer draws at now, 0 high, 1 low

    void Start() override;

    void OpenSetting();
    void CloseSetting();
    void ClickStyle_01();
    void ClickStyle_02();
    void ClickStyle_03();
    void ClickSFX();
    void ClickMusic();
    void ClickAutoAccel();
    void ClickHigh();
    void ClickLow();
    void RefreshQuality();
    void LoadSoundData();

    // Whether a settings window of the scene is open (the back key closes it
    // rather than leaving the screen behind it).
    static bool AnyOpen(const eng::World& world);

    static void Register(eng::Registry& registry);

  private:
    void PickStyle(int control, const char* logText);
    void MarkStyle(int control);
};
