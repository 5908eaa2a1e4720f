#pragma once

#include <memory>
#include <string>

#include "engine/core/connection.h"
#include "engine/ui/widgets.h"
#include "game/level/flow/input_manager.h"

namespace eng {
class Registry;
}

// The manager of "New Tuning": the level HUD's pedals, steering and towing
// hints (inherited), and the scene's own screens: the driving HUD, the tuning
// panel, the end of a training run and, in free roam, the lost-wheel screen
// with the truck picker. Which of tuning, training and free roam the scene is
// comes from the store once, as the scene wakes.
class InputManagerTraining : public InputManager_ {
  public:
    static inline std::shared_ptr<InputManagerTraining> imt;

    eng::ObjectRef DrivingUI, TuningUI, TrainingCompleteUI, wheellostUI;
    eng::ObjectRef ground1, ground2;  // training course, free-roam map
    std::shared_ptr<eng::ScrollBar> slider;
    // The training run's instruction line (hidden in free roam), worded for
    // the steering style the player chose.
    eng::ObjectRef trainingNote;
    std::string wheelNote = "Turn the wheel to steer, hold the gas pedal to drive: reach the finish line";
    std::string tiltNote = "Tilt the phone to steer, hold the gas pedal to drive: reach the finish line";
    std::string buttonsNote = "Steer with < and >, hold the gas pedal to drive: reach the finish line";
    bool once = true;         // the end-of-training interstitial is still to come
    bool tuningOnly = false;  // the scene is the tuning screen whatever the store says

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Training();
    void Tuning();
    void TrainingCompleteUIenable();
    void HomeButton();
    void returntoCarselection();
    void Back_();
    void retry();
    void continuefreeroam();
    void youlost_txtenable();
    void youlostwheel();
    void ShowWheelLost();
    // A video of the free-roam picker paid out.
    void WatchedRewardedVideo();

    bool tuningMode() const { return tuningMode_; }
    bool freeRoam() const { return freeRoam_; }

    static void Register(eng::Registry& registry);

  private:
    void ReadKeys();
    eng::ScopedConnection finish_;
    bool tuningMode_ = false, freeRoam_ = false;
};
