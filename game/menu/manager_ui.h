#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/menu/manager_main.h"

namespace eng {
class Registry;
}

class BuyCarPopup;

// The menu's six full screens, one shown at a time, and the paged level grid.
// Screens by index: 0 start, 1 car selection, 2 levels, 3 loading, 4 settings,
// 5 game start.
class manager_Ui : public eng::Component, public LevelPageStrip {
  public:
    static constexpr int kLevels = 32;
    static constexpr int kLevelsPerPage = 4;
    static constexpr float kPageWidth = 850.0f;
    static constexpr float kStripStep = 90.0f;  // per frame, not per second

    std::vector<eng::ObjectRef> AllScreens;
    std::shared_ptr<BuyCarPopup> _buyCarPopup;

    eng::ObjectRef LevelMain_Scroller;
    float End_pos = 0.0f;
    int i = 0;
    int no_of_grids = 8;
    std::vector<eng::ObjectRef> circles_All;
    int _highLevel = 0;

    void Awake() override;
    void Start() override;

    void AllScreensOff();
    void Main_Play();
    void modeUI_play();
    void Leve_Back();
    void backtocarselect();
    void Settings();
    void enableSS();
    void startgame();
    void startmygame();
    void backtostartscreen();
    void Loading_();
    void Main_Play_winch();

    void Next_();
    void Previous_();
    void One_Update() override;

    // Index of the screen shown, or -1 when none is.
    int shownScreen() const;

    static void Register(eng::Registry& registry);

  private:
    void ShowOnly(int screen);
    void HideDots();
};
