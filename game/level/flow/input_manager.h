#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/common/scene_objects.h"
#include "game/level/truck/drive_input_source.h"

namespace eng {
class Registry;
}
class GUILevelManager;

// The driving HUD of a level scene: pedal and steering buttons set press
// flags, and once per frame the flags ramp the throttle and steering the truck
// reads. It also shows the chosen level when the scene wakes, owns the HUD's
// hint messages, the restart / next / home buttons and the in-level videos.
// Keyboard and gamepad press the same handlers a finger would.
class InputManager_ : public eng::Component, public DriveInputSource {
  public:
    static inline std::shared_ptr<InputManager_> im;  // the live manager
    // The tow button was pressed; the first car waiting for a tow to see it takes it.
    static inline bool towPressed = false;
    // The HUD's car reset: whatever the truck lost that a reset gives back.
    static inline eng::Event<InputManager_, eng::World&> OnCarReset;

    bool _Acceleration = false, _Brake = false, _Left = false, _Right = false;  // buttons held
    float Acceleration = 0.0f;                                                  // throttle, -1..1
    float Turns = 0.0f;                                                         // steering, -1..1
    float driveranim = 0.0f;    // the driver's slower steering, about -1.05..1.05
    float animaccelval = 0.0f;  // accelerator pedal pose, 0..1
    float animBrakeval = 0.0f;  // brake pedal pose, 0..1
    eng::ObjectRef Anim_Accel, Anim_Brake;
    eng::ObjectRef Loading__, _Levelcmpt, _Levelfailed, loadingnew, mainobject;
    std::vector<eng::ObjectRef> All_Levels;  // one root per level, by level index
    bool Tuning = false;                     // leave the level objects as authored
    eng::ObjectRef ratepop;
    eng::ObjectRef TowButton;
    eng::ObjectRef towtxt, toofartxt, tooclosetxt, Towfinishtxt, TakeReversetxt, reachtimetxt;
    eng::ObjectRef youlostawheel;
    bool holdBrake = false;   // the touch panel's brake in the wheel and tilt styles: stop, do not reverse
    float touchTurns = 0.0f;  // the touch panel's steering, -1..1: where Turns heads with no button held

    float InputAcceleration() const override { return Acceleration; }
    float InputTurns() const override { return Turns; }
    float InputDriverAnim() const override { return driveranim; }
    bool InputHold() const override { return holdBrake; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // --- HUD buttons ---
    void accel_down();
    void brake_down();
    void Brake_Accel_Release();
    void Left_down();
    void Right_down();
    void Left_Right_Release();
    void Restart_();
    void Next_();
    void Home_();
    void Loading_On();
    void HomeButton();
    void RestartScene();
    void rateenabled();
    void nothanks();
    void continuerate();
    void moregames();
    void WatchCoinsRewardVideo();
    void WatchCarResetRewardVideo();
    void towcar();

    // --- called by other parts of the game ---
    void WatchRewardedVideo(const std::string& type);
    void WatchedRewardedVideo();
    void toofartxtdisplay();
    void tooclosetxtdisplay();
    void Towfinishtxtdisplay();
    void TakeReversetxtdisplay();
    void reachtimetxtdisplay();
    void towtxtdisplay();
    void towbuttonenable();
    void towbuttondisable();
    void youlost_txtenable();
    void youlost_txtdisable();
    void CarReset();

    // One frame of the pedal and steering ramps (public for tests).
    void Ramp();

    static void Register(eng::Registry& registry);

  protected:
    // Keys and pad press the HUD's own pedal and steering handlers while
    // `driving`, and only when what they hold changes; true when the back
    // key (Escape, Android back, pad Start) went down this frame.
    bool PressFromKeysAndPad(bool driving);
    // The touch steering panel's wheel, tilt or eased buttons and its pedals,
    // while `driving`; a scene without the panel holds nothing.
    void ReadTouchPanel(bool driving);

  private:
    void AnswerChooser();
    void ShowHint(const eng::ObjectRef& hint);
    void ReadKeysAndPad();
    bool Driving();
    int touchThrottle_ = 0;  // -1 brake, 0 none, 1 gas, as the panel held it last frame
    // The scene's result screen; null in a scene without one.
    GUILevelManager* Result();
    game::FoundOnce<GUILevelManager> result_;
    int keyThrottle_ = 0;  // -1 brake, 0 none, 1 accelerate, as the keys held it last frame
    int keySteer_ = 0;     // -1 left, 0 none, 1 right
};
