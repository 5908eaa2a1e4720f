#include "game/training/input_manager_training.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/ui/key_shortcut.h"
#include "game/common/scene_objects.h"
#include "game/level/flow/start_finish_lines.h"
#include "game/services/rewarded_video_script.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"
#include "game/training/car_selection_script.h"

using game::Show;

// Runs before the grounds wake (the manager comes first in the scene): the
// ground not shown is never built.
void InputManagerTraining::Awake() {
    Show(TowButton, false);
    once = true;
    Show(TrainingCompleteUI, false);
    imt = std::static_pointer_cast<InputManagerTraining>(shared_from_this());
    // Whoever drives through the level HUD's manager (the autopilot, the
    // towing hints) finds this scene's one.
    im = imt;
    ListenUntilDestroyed(
        mycarscript::OwnedTruckPicked.Connect(this, &InputManagerTraining::continuefreeroam));
    world().time().timeScale = 1.0;
    tuningMode_ = tuningOnly || GameState::GetInt(keys::Tuning) == 1;
    freeRoam_ = !tuningMode_ && GameState::GetInt(keys::FreeRoam) != 0;
    if (tuningMode_) {
        Tuning();
        return;
    }
    Show(ground1, !freeRoam_);
    Show(ground2, freeRoam_);
    Show(trainingNote, !freeRoam_);
    const int style = GameState::GetInt(keys::CONTROL, 0);
    game::SetLabel(trainingNote, style == 1 ? tiltNote : style == 2 ? buttonsNote : wheelNote);
    Training();
}

void InputManagerTraining::Start() {
    if (slider) slider->SetValue(1.0f);
}

void InputManagerTraining::OnEnable() {
    finish_ = FinishDedect::OnFinishLine.Connect([this] { TrainingCompleteUIenable(); });
}

void InputManagerTraining::OnDisable() {
    finish_ = {};
}

void InputManagerTraining::OnDestroy() {
    InputManager_::OnDestroy();
    finish_ = {};
    game::ReleaseStatic(imt, this);
}

// The scene's steering panel (the player's style, as in the levels) drives
// only while the driving HUD is up.
void InputManagerTraining::Update() {
    ReadKeys();
    ReadTouchPanel(DrivingUI && DrivingUI->activeInHierarchy());
    Ramp();
}

// Keys and pad press the HUD's own handlers, and only when what they hold
// changes; Escape (the Android back key) or Start leaves for the menu from
// any screen whose own back button does not take the press first.
void InputManagerTraining::ReadKeys() {
    if (PressFromKeysAndPad(DrivingUI && DrivingUI->activeInHierarchy()) &&
        !eng::KeyShortcut::BackTaken(world()))
        Back_();
}

void InputManagerTraining::Training() {
    Show(DrivingUI, true);
    Show(TuningUI, false);
}

void InputManagerTraining::Tuning() {
    Show(DrivingUI, false);
    Show(TuningUI, true);
}

void InputManagerTraining::TrainingCompleteUIenable() {
    Show(DrivingUI, false);
    Show(TuningUI, false);
    Show(TrainingCompleteUI, true);
    Brake_Accel_Release();
    Left_Right_Release();
    if (once) {
        once = false;
        RewardedVideoScript::ShowInterstitial();
    }
}

void InputManagerTraining::HomeButton() {
    world().LoadScene(scenes::Main);
}

void InputManagerTraining::returntoCarselection() {
    GameState::SetInt(keys::Tuning, 0);
    world().LoadScene(scenes::Main);
}

void InputManagerTraining::Back_() {
    returntoCarselection();
}

void InputManagerTraining::retry() {
    world().LoadScene(world().activeSceneName());
}

void InputManagerTraining::continuefreeroam() {
    Show(wheellostUI, false);
    Show(DrivingUI, true);
}

void InputManagerTraining::youlost_txtenable() {
    Show(youlostawheel, true);
    if (slider) slider->SetValue(1.0f);
    Invoke("youlost_txtdisable", 5.0f);
}

void InputManagerTraining::youlostwheel() {
    Invoke("ShowWheelLost", 1.0f);
}

void InputManagerTraining::ShowWheelLost() {
    Show(wheellostUI, true);
    RewardedVideoScript::ShowInterstitial();
    Show(DrivingUI, false);
}

void InputManagerTraining::WatchedRewardedVideo() {
    if (RewardedVideoScript::fromvideo == CarSelectionScript::kRewardType && CarSelectionScript::css) {
        CarSelectionScript::css->watchedvideo();
        return;
    }
    eng::log::Error("Unsupported rewarded video reward type in this scene : " +
                    RewardedVideoScript::fromvideo);
}

namespace {
// The base's handlers, registered under this type so that buttons, timed
// calls and scripts find them on the training manager.
template <class R, class... A>
auto Base(R (InputManager_::*method)(A...)) {
    return static_cast<R (InputManagerTraining::*)(A...)>(method);
}
template <class F>
F InputManagerTraining::*Own(F InputManager_::*field) {
    return field;
}
}  // namespace

void InputManagerTraining::Register(eng::Registry& registry) {
    registry.Register<InputManagerTraining>("InputManagerTraining")
        .Field("_Acceleration", Own(&InputManager_::_Acceleration))
        .Field("_Brake", Own(&InputManager_::_Brake))
        .Field("_Left", Own(&InputManager_::_Left))
        .Field("_Right", Own(&InputManager_::_Right))
        .Field("Acceleration", Own(&InputManager_::Acceleration))
        .Field("Turns", Own(&InputManager_::Turns))
        .Field("driveranim", Own(&InputManager_::driveranim))
        .Field("animaccelval", Own(&InputManager_::animaccelval))
        .Field("animBrakeval", Own(&InputManager_::animBrakeval))
        .Field("Anim_Accel", Own(&InputManager_::Anim_Accel))
        .Field("Anim_Brake", Own(&InputManager_::Anim_Brake))
        .Field("TowButton", Own(&InputManager_::TowButton))
        .Field("towtxt", Own(&InputManager_::towtxt))
        .Field("toofartxt", Own(&InputManager_::toofartxt))
        .Field("tooclosetxt", Own(&InputManager_::tooclosetxt))
        .Field("Towfinishtxt", Own(&InputManager_::Towfinishtxt))
        .Field("TakeReversetxt", Own(&InputManager_::TakeReversetxt))
        .Field("reachtimetxt", Own(&InputManager_::reachtimetxt))
        .Field("youlostawheel", Own(&InputManager_::youlostawheel))
        .Field("DrivingUI", &InputManagerTraining::DrivingUI)
        .Field("TuningUI", &InputManagerTraining::TuningUI)
        .Field("TrainingCompleteUI", &InputManagerTraining::TrainingCompleteUI)
        .Field("wheellostUI", &InputManagerTraining::wheellostUI)
        .Field("ground1", &InputManagerTraining::ground1)
        .Field("ground2", &InputManagerTraining::ground2)
        .Field("slider", &InputManagerTraining::slider)
        .Field("trainingNote", &InputManagerTraining::trainingNote)
        .Field("wheelNote", &InputManagerTraining::wheelNote)
        .Field("tiltNote", &InputManagerTraining::tiltNote)
        .Field("buttonsNote", &InputManagerTraining::buttonsNote)
        .Field("once", &InputManagerTraining::once)
        .Field("tuningOnly", &InputManagerTraining::tuningOnly)
        .Static("imt", &InputManagerTraining::imt)
        .Op("accel_down", Base(&InputManager_::accel_down))
        .Op("brake_down", Base(&InputManager_::brake_down))
        .Op("Brake_Accel_Release", Base(&InputManager_::Brake_Accel_Release))
        .Op("Left_down", Base(&InputManager_::Left_down))
        .Op("Right_down", Base(&InputManager_::Right_down))
        .Op("Left_Right_Release", Base(&InputManager_::Left_Right_Release))
        .Op("towcar", Base(&InputManager_::towcar))
        .Op("toofartxtdisplay", Base(&InputManager_::toofartxtdisplay))
        .Op("tooclosetxtdisplay", Base(&InputManager_::tooclosetxtdisplay))
        .Op("Towfinishtxtdisplay", Base(&InputManager_::Towfinishtxtdisplay))
        .Op("TakeReversetxtdisplay", Base(&InputManager_::TakeReversetxtdisplay))
        .Op("reachtimetxtdisplay", Base(&InputManager_::reachtimetxtdisplay))
        .Op("towtxtdisplay", Base(&InputManager_::towtxtdisplay))
        .Op("towbuttonenable", Base(&InputManager_::towbuttonenable))
        .Op("towbuttondisable", Base(&InputManager_::towbuttondisable))
        .Op("youlost_txtdisable", Base(&InputManager_::youlost_txtdisable))
        .Op("Training", &InputManagerTraining::Training)
        .Op("Tuning", &InputManagerTraining::Tuning)
        .Op("TrainingCompleteUIenable", &InputManagerTraining::TrainingCompleteUIenable)
        .Op("HomeButton", &InputManagerTraining::HomeButton)
        .Op("returntoCarselection", &InputManagerTraining::returntoCarselection)
        .Op("Back_", &InputManagerTraining::Back_)
        .Op("retry", &InputManagerTraining::retry)
        .Op("continuefreeroam", &InputManagerTraining::continuefreeroam)
        .Op("youlost_txtenable", &InputManagerTraining::youlost_txtenable)
        .Op("youlostwheel", &InputManagerTraining::youlostwheel)
        .Op("ShowWheelLost", &InputManagerTraining::ShowWheelLost)
        .Op("WatchedRewardedVideo", &InputManagerTraining::WatchedRewardedVideo);
}
