#include "game/level/flow/input_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/ui/key_shortcut.h"
#include "game/common/scene_objects.h"
#include "game/controls/first_run_style.h"
#include "game/level/build/pose_animation.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/level/truck/level_car_loader.h"
#include "game/services/rewarded_video_script.h"
#include "game/state/coins.h"
#include "game/state/counter.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

namespace {

using game::Show;

// Moves v toward 0 by step without passing it.
float TowardZero(float v, float step) {
    if (v > 0.0f) return std::max(0.0f, v - step);
    if (v < 0.0f) return std::min(0.0f, v + step);
    return v;
}

// Moves v toward target without passing it: `out` per frame away from the
// centre, `back` per frame toward it, as the buttons' ramps do.
float Toward(float v, float target, float out, float back) {
    const bool returning = (v > 0.0f && target < v) || (v < 0.0f && target > v);
    const float step = returning ? back : out;
    if (v < target) return std::min(target, v + step);
    if (v > target) return std::max(target, v - step);
    return v;
}

void HoldPose(const eng::ObjectRef& pedal, float time) {
    if (!pedal) return;
    if (auto* anim = pedal->GetComponent<PoseAnimation>()) anim->Sample("Anim", time);
}

}  // namespace

// Runs in the scene's wake pass, before any start step: the chosen level is
// the only one shown when the car loader looks up its "CP" at its start.
void InputManager_::Awake() {
    Show(TowButton, false);
    world().time().timeScale = 1.0;
    im = std::static_pointer_cast<InputManager_>(shared_from_this());
    if (!Tuning) {
        for (const auto& level : All_Levels)
            Show(level, false);
        const int i = GameState::GetInt(keys::CurLev);
        // A negative stored index would read before the list; treat it as out of range.
        if (i >= 0 && i < static_cast<int>(All_Levels.size())) Show(All_Levels[static_cast<size_t>(i)], true);
    }
    if (eng::GameObject* main = world().FindWithTag("Main")) {
        mainobject = main->shared_from_this();
        if (auto* loader = main->GetComponent<LevelCarLoader>()) loader->SetEnabled(true);
    }
    GameState::SetInt(keys::FromGame, 0);
}

void InputManager_::OnDestroy() {
    game::ReleaseStatic(im, this);
}

void InputManager_::Update() {
    ReadKeysAndPad();
    ReadTouchPanel(Driving());
    Ramp();
}

// The steps are per frame, not per second, and single-precision: ten steps of
// 0.1 end a hair above 1, as the pedals always have.
void InputManager_::Ramp() {
    if (_Acceleration && !_Brake) {
        if (Acceleration < 1.0f) Acceleration += 0.1f;
        if (animaccelval < 1.0f) animaccelval += 0.25f;
    } else if (_Brake && !_Acceleration) {
        if (Acceleration > -1.0f) Acceleration -= 0.1f;
        if (animBrakeval < 1.0f) animBrakeval += 0.25f;
    } else if (!_Acceleration && !_Brake) {
        Acceleration = TowardZero(Acceleration, 0.2f);
        for (int twice = 0; twice < 2; ++twice)
            animaccelval = std::max(0.0f, animaccelval - 0.25f);
        animBrakeval = std::max(0.0f, animBrakeval - 0.25f);
    }

    if (_Left && !_Right) {
        if (Turns > -1.0f) Turns -= 0.1f;
        if (driveranim > -1.0f) driveranim -= 0.075f;
    } else if (_Right && !_Left) {
        if (Turns < 1.0f) Turns += 0.1f;
        if (driveranim <= 1.0f) driveranim += 0.075f;
    } else if (!_Left && !_Right) {
        // With the touch panel idle the target is 0 and this is the buttons' return.
        Turns = Toward(Turns, touchTurns, 0.1f, 0.2f);
        driveranim = Toward(driveranim, touchTurns * 1.05f, 0.075f, 0.075f);
    }

    HoldPose(Anim_Accel, animaccelval);
    HoldPose(Anim_Brake, animBrakeval);
}

GUILevelManager* InputManager_::Result() {
    return result_.Get(world());
}

bool InputManager_::Driving() {
    GUILevelManager* result = Result();
    return !result || !result->panelControls || result->panelControls->activeInHierarchy();
}

// Keys and pad buttons act only when what they hold changes, through the same
// handlers as the HUD buttons; a finger on the HUD is never overridden by an
// idle keyboard. They drive only while the driving controls are on screen,
// as a finger could: not behind the pause panel, and never again once the
// level is finished or out of time.
void InputManager_::ReadKeysAndPad() {
    GUILevelManager* result = Result();
    const bool back = PressFromKeysAndPad(Driving());
    // A loading panel already leads on; the back key has nothing left to do.
    const bool loading =
        (Loading__ && Loading__->activeInHierarchy()) || (loadingnew && loadingnew->activeInHierarchy());
    // A window over the level (the settings) takes the back key itself, by
    // its close button.
    if (back && result && !loading && !eng::KeyShortcut::BackTaken(world())) result->Back();
}

bool InputManager_::PressFromKeysAndPad(bool driving) {
    const eng::Keyboard* kb = world().service<eng::Keyboard>();
    const eng::Gamepads* pads = world().service<eng::Gamepads>();
    auto key = [&](eng::Key k) { return kb && kb->Held(k); };
    auto pad = [&](eng::PadButton b) { return pads && pads->Held(b); };
    auto axis = [&](eng::PadAxis a) { return pads ? pads->Axis(a) : 0.0f; };

    const bool gas = driving && (key(eng::Key::W) || key(eng::Key::Up) || pad(eng::PadButton::A) ||
                                 axis(eng::PadAxis::TriggerRight) > 0.5f);
    const bool brake = driving && (key(eng::Key::S) || key(eng::Key::Down) || pad(eng::PadButton::B) ||
                                   axis(eng::PadAxis::TriggerLeft) > 0.5f);
    const bool left = driving && (key(eng::Key::A) || key(eng::Key::Left) || pad(eng::PadButton::DpadLeft) ||
                                  axis(eng::PadAxis::LeftX) < -0.5f);
    const bool right = driving && (key(eng::Key::D) || key(eng::Key::Right) ||
                                   pad(eng::PadButton::DpadRight) || axis(eng::PadAxis::LeftX) > 0.5f);

    const int throttle = gas == brake ? 0 : (gas ? 1 : -1);
    if (throttle != keyThrottle_) {
        if (throttle == 1) accel_down();
        if (throttle == -1) brake_down();
        if (throttle == 0) Brake_Accel_Release();
        keyThrottle_ = throttle;
    }
    const int steer = left == right ? 0 : (right ? 1 : -1);
    if (steer != keySteer_) {
        if (steer == 1) Right_down();
        if (steer == -1) Left_down();
        if (steer == 0) Left_Right_Release();
        keySteer_ = steer;
    }
    return (kb && (kb->WentDown(eng::Key::Escape) || kb->WentDown(eng::Key::AndroidBack))) ||
           (pads && pads->WentDown(eng::PadButton::Start));
}

// A player who drives on without answering the steering question keeps the
// style in use, as its close button does: the level held behind it goes on.
void InputManager_::AnswerChooser() {
    if (FirstRunStyle* chooser = world().FindObjectOfType<FirstRunStyle>(); chooser && chooser->Asking())
        chooser->Close();
}

void InputManager_::accel_down() {
    AnswerChooser();
    _Acceleration = true;
    _Brake = false;
}
void InputManager_::brake_down() {
    AnswerChooser();
    _Acceleration = false;
    _Brake = true;
}
void InputManager_::Brake_Accel_Release() {
    _Acceleration = _Brake = false;
}
void InputManager_::Left_down() {
    AnswerChooser();
    _Left = true;
    _Right = false;
}
void InputManager_::Right_down() {
    AnswerChooser();
    _Left = false;
    _Right = true;
}
void InputManager_::Left_Right_Release() {
    _Left = _Right = false;
}

void InputManager_::Restart_() {
    GameState::SetInt(keys::FromGame, 1);
    Loading_On();
}

// Past the last level there is no level object to show: the player goes to
// the menu's level screen instead of an empty level.
void InputManager_::Next_() {
    GameState::SetInt(keys::FromGame, 1);
    const int next = CountUp(GameState::GetInt(keys::CurLev));
    if (next >= static_cast<int>(All_Levels.size()) && !All_Levels.empty()) {
        Show(_Levelcmpt, false);
        Show(_Levelfailed, false);
        world().LoadScene(scenes::Main);
        return;
    }
    GameState::SetInt(keys::CurLev, next);
    Loading_On();
}

void InputManager_::Home_() {
    Loading_On();
}

void InputManager_::Loading_On() {
    Show(Loading__, true);
    Show(_Levelcmpt, false);
    Show(_Levelfailed, false);
}

void InputManager_::HomeButton() {
    world().LoadScene(scenes::Main);
}

void InputManager_::RestartScene() {
    Show(loadingnew, true);
    world().LoadScene(scenes::Game);
}

void InputManager_::rateenabled() {
    Show(ratepop, true);
}
void InputManager_::nothanks() {
    Show(ratepop, false);
}

// The store pages open through the platform services, which arrive with the
// rating and promotion screens; until then the buttons only close the prompt.
void InputManager_::continuerate() {
    Show(ratepop, false);
}
void InputManager_::moregames() {}

void InputManager_::WatchCoinsRewardVideo() {
    WatchRewardedVideo("coins");
}
void InputManager_::WatchCarResetRewardVideo() {
    WatchRewardedVideo("CarReset");
}

void InputManager_::towcar() {
    towPressed = true;
}

void InputManager_::WatchRewardedVideo(const std::string& type) {
    RewardedVideoScript::fromvideo = type;
    RewardedVideoScript::ShowRewardBasedVideo();
}

void InputManager_::WatchedRewardedVideo() {
    const std::string& type = RewardedVideoScript::fromvideo;
    if (type == "coins") {
        coins::Add(1000);
    } else if (type == "CarReset") {
        CarReset();
    } else {
        eng::log::Error("Unsupported rewarded video reward type in this scene : " + type);
    }
}

void InputManager_::ShowHint(const eng::ObjectRef& hint) {
    for (const auto* h : {&towtxt, &toofartxt, &tooclosetxt, &Towfinishtxt, &TakeReversetxt, &reachtimetxt})
        Show(*h, *h == hint);
    Show(TowButton, hint == towtxt);
}

void InputManager_::toofartxtdisplay() {
    ShowHint(toofartxt);
}
void InputManager_::tooclosetxtdisplay() {
    ShowHint(tooclosetxt);
}
void InputManager_::Towfinishtxtdisplay() {
    ShowHint(Towfinishtxt);
}
void InputManager_::TakeReversetxtdisplay() {
    ShowHint(TakeReversetxt);
}
void InputManager_::reachtimetxtdisplay() {
    ShowHint(reachtimetxt);
}
void InputManager_::towtxtdisplay() {
    ShowHint(towtxt);
}
void InputManager_::towbuttonenable() {
    Show(TowButton, true);
}
void InputManager_::towbuttondisable() {
    Show(TowButton, false);
}
void InputManager_::youlost_txtenable() {
    Show(youlostawheel, true);
}
void InputManager_::youlost_txtdisable() {
    Show(youlostawheel, false);
}

// The lost-wheel note goes and whatever listens gives back what the truck
// lost (the chained tyres their broken one).
void InputManager_::CarReset() {
    Show(youlostawheel, false);
    OnCarReset.Raise(world());
}

void InputManager_::Register(eng::Registry& registry) {
    registry.Register<InputManager_>("InputManager_")
        .Field("_Acceleration", &InputManager_::_Acceleration)
        .Field("_Brake", &InputManager_::_Brake)
        .Field("_Left", &InputManager_::_Left)
        .Field("_Right", &InputManager_::_Right)
        .Field("Acceleration", &InputManager_::Acceleration)
        .Field("Turns", &InputManager_::Turns)
        .Field("driveranim", &InputManager_::driveranim)
        .Field("animaccelval", &InputManager_::animaccelval)
        .Field("animBrakeval", &InputManager_::animBrakeval)
        .Field("Anim_Accel", &InputManager_::Anim_Accel)
        .Field("Anim_Brake", &InputManager_::Anim_Brake)
        .Field("Loading__", &InputManager_::Loading__)
        .Field("_Levelcmpt", &InputManager_::_Levelcmpt)
        .Field("_Levelfailed", &InputManager_::_Levelfailed)
        .Field("loadingnew", &InputManager_::loadingnew)
        .Field("mainobject", &InputManager_::mainobject)
        .Field("All_Levels", &InputManager_::All_Levels)
        .Field("Tuning", &InputManager_::Tuning)
        .Field("ratepop", &InputManager_::ratepop)
        .Field("TowButton", &InputManager_::TowButton)
        .Field("towtxt", &InputManager_::towtxt)
        .Field("toofartxt", &InputManager_::toofartxt)
        .Field("tooclosetxt", &InputManager_::tooclosetxt)
        .Field("Towfinishtxt", &InputManager_::Towfinishtxt)
        .Field("TakeReversetxt", &InputManager_::TakeReversetxt)
        .Field("reachtimetxt", &InputManager_::reachtimetxt)
        .Field("youlostawheel", &InputManager_::youlostawheel)
        .Op("accel_down", &InputManager_::accel_down)
        .Op("brake_down", &InputManager_::brake_down)
        .Op("Brake_Accel_Release", &InputManager_::Brake_Accel_Release)
        .Op("Left_down", &InputManager_::Left_down)
        .Op("Right_down", &InputManager_::Right_down)
        .Op("Left_Right_Release", &InputManager_::Left_Right_Release)
        .Op("Restart_", &InputManager_::Restart_)
        .Op("Next_", &InputManager_::Next_)
        .Op("Home_", &InputManager_::Home_)
        .Op("Loading_On", &InputManager_::Loading_On)
        .Op("HomeButton", &InputManager_::HomeButton)
        .Op("RestartScene", &InputManager_::RestartScene)
        .Op("rateenabled", &InputManager_::rateenabled)
        .Op("nothanks", &InputManager_::nothanks)
        .Op("continuerate", &InputManager_::continuerate)
        .Op("moregames", &InputManager_::moregames)
        .Op("WatchCoinsRewardVideo", &InputManager_::WatchCoinsRewardVideo)
        .Op("WatchCarResetRewardVideo", &InputManager_::WatchCarResetRewardVideo)
        .Op("towcar", &InputManager_::towcar)
        .Op("WatchRewardedVideo", &InputManager_::WatchRewardedVideo)
        .Op("WatchedRewardedVideo", &InputManager_::WatchedRewardedVideo)
        .Op("toofartxtdisplay", &InputManager_::toofartxtdisplay)
        .Op("tooclosetxtdisplay", &InputManager_::tooclosetxtdisplay)
        .Op("Towfinishtxtdisplay", &InputManager_::Towfinishtxtdisplay)
        .Op("TakeReversetxtdisplay", &InputManager_::TakeReversetxtdisplay)
        .Op("reachtimetxtdisplay", &InputManager_::reachtimetxtdisplay)
        .Op("towtxtdisplay", &InputManager_::towtxtdisplay)
        .Op("towbuttonenable", &InputManager_::towbuttonenable)
        .Op("towbuttondisable", &InputManager_::towbuttondisable)
        .Op("youlost_txtenable", &InputManager_::youlost_txtenable)
        .Op("youlost_txtdisable", &InputManager_::youlost_txtdisable)
        .Op("CarReset", &InputManager_::CarReset);
}
