#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "game/challenges/race/score_type.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/level/truck/truck_events.h"

namespace eng {
class Registry;
}

// The race course HUD: times the run from the start line to the finish line
// in whole seconds and rates it against three limits, fastest first.
//
// The clock counts fixed steps on the main loop rather than ticking on a
// worker thread. The frame step is the only reader of the count either way,
// so a thread adds nothing but a wall clock: that would run on through a
// stalled frame or a time scale of 0 and make headless runs (which go faster
// than real time) time a course differently on every machine. A second here
// is one second of game time, and the count is the same from run to run.
class RacecourseMode : public eng::Component {
  public:
    static inline eng::Event<RacecourseMode>& OnPause = truck_events::racePause;
    static inline eng::Event<RacecourseMode>& OnContunie = truck_events::raceContinue;

    int limit_01 = 40, limit_02 = 55, limit_03 = 75;       // s, fastest first
    int bonus_01 = 1500, bonus_02 = 1000, bonus_03 = 700;  // for a run within the matching limit
    eng::Ref<eng::Label> limitLb01, limitLb02, limitLb03;  // each limit and its bonus
    eng::Ref<eng::Label> timeLB;                           // the running time, s
    eng::Ref<eng::Label> successTimeLB, damageLB, bonusLB, totalLB;
    eng::ObjectRef successPanel, pausePanel, controlPanel, buttonsPanel;
    eng::Ref<eng::Label> sendScoreLB;
    int scoreType = static_cast<int>(ScoreType::Forest_Map_01);

    int bonusCount = 0;      // whole seconds since the start line
    bool timeEnter = false;  // a second passed that the HUD has not shown yet
    int carDamage = 0;       // damage counted on this course

    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;

    int getBonus();

    void ClickPause();
    void ClickContunie();
    void ClickRestart();
    void ClickMain();
    void SendScore() {}
    void AuthenticateLogin(bool _success, std::string _error);

    void StartDedect__OnStartLine();
    void FinishDedect__OnFinishLine();
    // The time bonus is paid with the level's reward; TOTAL shows the two.
    void GUILevelManager__OnWinnings(LevelWinnings& won);
    void GUILevelManager__OnPaid(int paid);
    void CarDamage__OnDamage(float amount);
    // The level's own pause button pauses the race clock too.
    void GUILevelManager__OnPause() { StopTimer(); }
    void GUILevelManager__OnContunie();

    bool timerRunning() const { return running_; }
    // Fixed steps since the start line, for a finer record than whole seconds.
    int64_t raceSteps() const { return raceSteps_; }
    bool finished() const { return finished_; }

    static void Register(eng::Registry& registry);

  private:
    void StartTimer();
    void StopTimer() { running_ = false; }
    void ShowLimits();

    bool running_ = false;
    bool finished_ = false;
    int64_t secondSteps_ = 0;  // fixed steps into the current second
    int64_t raceSteps_ = 0;
};

// The time bonus of a run of `seconds` against three limits, fastest first;
// slower than all three earns `slowest`.
int RaceBonus(int seconds, int limit1, int bonus1, int limit2, int bonus2, int limit3, int bonus3,
              int slowest = 500);
