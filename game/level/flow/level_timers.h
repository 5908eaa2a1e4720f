#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"

class GUILevelManager;

// The clock of a level, ticking once per physics step: 60 ticks make a
// displayed second, so its real length follows the physics step length.
class LevelClock : public eng::Component {
  public:
    float Minutes = 0.0f;
    float Sec_ = 0.0f;
    float Milli_ = 0.0f;  // ticks, 0..59
    eng::Ref<eng::Label> Timerdisplay;
    bool TimerOn = false;  // true = stopped

    // "1:59:7": each value as its shortest decimal text.
    std::string Text() const;

  protected:
    void Display();
    // The level's result screen while it lives; null without one.
    GUILevelManager* Result();
    // The pause panel is up: a paused level's time stands still.
    bool Paused();

  private:
    game::FoundOnce<GUILevelManager> result_;
};

// A countdown to the level's time limit; at zero the level is failed.
class Timer_Script : public LevelClock {
  public:
    void Start() override;
    void FixedUpdate() override;
    void Continue_afterwatchvideo();
    void Continue_withGoldCoins();

  private:
    void TimeUp();
};

// A stopwatch for levels without a limit.
class Timer_Script1 : public LevelClock {
  public:
    void Start() override;
    void FixedUpdate() override;
};
