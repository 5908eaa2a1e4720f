#include "game/garage/mechanic_tuning.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/wheel_collider.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"
#include "game/garage/live_wheel_tuning.h"
#include "game/garage/stored_tuning.h"
#include "game/garage/wheel_resize.h"
#include "game/services/rewarded_video_script.h"
#include "game/state/car_choice.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_loader.h"
#include "game/state/scene_names.h"

template <>
struct eng::RecordTraits<MechanicDefault> {
    static constexpr auto members = std::make_tuple(
        eng::Member("KEY", &MechanicDefault::KEY), eng::Member("wheelRadius", &MechanicDefault::wheelRadius),
        eng::Member("wheelOfset", &MechanicDefault::wheelOfset),
        eng::Member("springLength", &MechanicDefault::springLength),
        eng::Member("springStrength", &MechanicDefault::springStrength));
};

namespace {

eng::Slider* SliderOf(const eng::ObjectRef& o) {
    return o ? o->GetComponent<eng::Slider>() : nullptr;
}

float SliderValue(const eng::ObjectRef& o, float fallback) {
    const eng::Slider* s = SliderOf(o);
    return s ? s->value : fallback;
}

void SetSlider(const eng::ObjectRef& o, float v) {
    if (eng::Slider* s = SliderOf(o)) s->SetValue(v);
}

}  // namespace

void MechanicTuning::Awake() {
    Wc.clear();
    gameObject().GetComponentsInChildren(Wc, true);
    tempRadius = wheelRadius;
    tempSpringLength = springLength;
    tempSpringStrength = springStrength;
    tempWheelOffse = wheelOfset;
    for (eng::WheelCollider* w : Wc) {
        w->SetRadius(CurrentRadius());
        w->SetSpringLength(SpringLengthMetres());
        w->SetSpringMaxForce(SpringForce());
        w->SetRimOffset(RimOffset());
    }
    ApplyRadius();
    checkwheeltuning();
}

void MechanicTuning::Start() {
    if (GUITuning::instance)
        GUITuning::instance->SetMTuning(std::static_pointer_cast<MechanicTuning>(shared_from_this()));
}

int MechanicTuning::TunedCarId() const {
    // The showroom tunes the truck it shows; every other screen the chosen one.
    if (GameState::GetInt(keys::Tuning) != 1 && world().activeSceneName() == scenes::Main)
        return LastMenuCarChoice(world()).presentCarId;
    return GameState::GetInt(keys::currentcarid);
}

void MechanicTuning::checkwheeltuning() {
    eng::log::Info("calling check");
    const int id = TunedCarId();
    wheelRadius = StoredTuningSlider(keys::WheelRadius(MDefault.KEY, id), MDefault.wheelRadius);
    springLength = StoredTuningSlider(keys::SpringLength(MDefault.KEY, id), MDefault.springLength);
    springStrength = StoredTuningSlider(keys::SpringStrength(MDefault.KEY, id), MDefault.springStrength);
    wheelOfset = StoredTuningSlider(keys::WheelOfset(MDefault.KEY, id), MDefault.wheelOfset);
}

void MechanicTuning::ApplyRadius() {
    ScaleVisualWheels(Wc, CurrentRadius(), meshRadius);
}

void MechanicTuning::Update() {
    ApplyMovedSliders(Wc,
                      {{wheelRadius, tempRadius},
                       {springLength, tempSpringLength},
                       {springStrength, tempSpringStrength},
                       {wheelOfset, tempWheelOffse}},
                      {CurrentRadius(), SpringLengthMetres(), SpringForce(), RimOffset()}, meshRadius);
}

void MechanicTuning::SaveSetting() {
    const int id = GameState::GetInt(keys::currentcarid);
    GameState::SetFloat(keys::WheelRadius(MDefault.KEY, id), wheelRadius);
    GameState::SetFloat(keys::SpringLength(MDefault.KEY, id), springLength);
    GameState::SetFloat(keys::SpringStrength(MDefault.KEY, id), springStrength);
    GameState::SetFloat(keys::WheelOfset(MDefault.KEY, id), wheelOfset);
}

void MechanicTuning::SetDefaults() {
    eng::log::Info("car id");
    const int id = GameState::GetInt(keys::currentcarid);
    GameState::SetFloat(keys::WheelRadius(MDefault.KEY, id), MDefault.wheelRadius);
    GameState::SetFloat(keys::SpringLength(MDefault.KEY, id), MDefault.springLength);
    GameState::SetFloat(keys::SpringStrength(MDefault.KEY, id), MDefault.springStrength);
    GameState::SetFloat(keys::WheelOfset(MDefault.KEY, id), MDefault.wheelOfset);
    wheelRadius = MDefault.wheelRadius;
    springLength = MDefault.springLength;
    springStrength = MDefault.springStrength;
    wheelOfset = MDefault.wheelOfset;
}

void MechanicTuning::Register(eng::Registry& registry) {
    registry.Register<MechanicTuning>("MechanicTuning")
        .Field("MDefault", &MechanicTuning::MDefault)
        .Field("Wc", &MechanicTuning::Wc)
        .Field("wheelRadius", &MechanicTuning::wheelRadius)
        .Field("minRadius", &MechanicTuning::minRadius)
        .Field("maxRadius", &MechanicTuning::maxRadius)
        .Field("springLength", &MechanicTuning::springLength)
        .Field("minSpringLength", &MechanicTuning::minSpringLength)
        .Field("maxSpringLength", &MechanicTuning::maxSpringLength)
        .Field("springStrength", &MechanicTuning::springStrength)
        .Field("minSpringStrength", &MechanicTuning::minSpringStrength)
        .Field("maxSpringStrength", &MechanicTuning::maxSpringStrength)
        .Field("wheelOfset", &MechanicTuning::wheelOfset)
        .Field("maxOffset", &MechanicTuning::maxOffset)
        .Field("meshRadius", &MechanicTuning::meshRadius)
        .Field("tempRadius", &MechanicTuning::tempRadius)
        .Field("tempSpringLength", &MechanicTuning::tempSpringLength)
        .Field("tempSpringStrength", &MechanicTuning::tempSpringStrength)
        .Field("tempWheelOffse", &MechanicTuning::tempWheelOffse)
        .Op("checkwheeltuning", &MechanicTuning::checkwheeltuning)
        .Op("SaveSetting", &MechanicTuning::SaveSetting)
        .Op("SetDefaults", &MechanicTuning::SetDefaults);
}

void GUITuning::Awake() {
    instance = std::static_pointer_cast<GUITuning>(shared_from_this());
}

void GUITuning::OnEnable() {
    instance = std::static_pointer_cast<GUITuning>(shared_from_this());
}

void GUITuning::OnDisable() {
    game::ReleaseStatic(instance, this);
}

void GUITuning::OnDestroy() {
    game::ReleaseStatic(instance, this);
    mTuning.reset();
}

void GUITuning::SetMTuning(std::shared_ptr<MechanicTuning> tuning) {
    mTuning = std::move(tuning);
    MoveSliders();
    enableTuning = mTuning != nullptr;
}

void GUITuning::MoveSliders() {
    if (!mTuning) return;
    SetSlider(Wheel_Slider, mTuning->wheelRadius);
    SetSlider(Length_Slider, mTuning->springLength);
    SetSlider(Strength_Slider, mTuning->springStrength);
    SetSlider(Offset_Slider, mTuning->wheelOfset);
}

void GUITuning::Update() {
    // A truck replaced under the panel leaves a dead component: stop there.
    if (!mTuning || !mTuning->alive()) return;
    mTuning->wheelRadius = SliderValue(Wheel_Slider, mTuning->wheelRadius);
    mTuning->springLength = SliderValue(Length_Slider, mTuning->springLength);
    mTuning->springStrength = SliderValue(Strength_Slider, mTuning->springStrength);
    mTuning->wheelOfset = SliderValue(Offset_Slider, mTuning->wheelOfset);
}

void GUITuning::OnChange_WheelRadius(float value) {
    if (enableTuning && mTuning) mTuning->wheelRadius = value;
}
void GUITuning::OnChange_SpringLength(float value) {
    if (enableTuning && mTuning) mTuning->springLength = value;
}
void GUITuning::OnChange_SpringStrength(float value) {
    if (enableTuning && mTuning) mTuning->springStrength = value;
}
void GUITuning::OnChange_WheelOffset(float value) {
    if (enableTuning && mTuning) mTuning->wheelOfset = value;
}

void GUITuning::Save() {
    if (!enableTuning || !mTuning) return;
    eng::log::Info("Inter AD called");
    RewardedVideoScript::ShowInterstitial();
    mTuning->SaveSetting();
    game::Show(savedtext, true);
    Invoke("HideSaved", 1.0f);
}

void GUITuning::HideSaved() {
    game::Show(savedtext, false);
}

void GUITuning::SetDefaults() {
    if (!enableTuning || !mTuning) return;
    mTuning->SetDefaults();
    MoveSliders();
}

// The garage opens its own copy of the panel, "Tuning": back from there is
// back to the garage, not to the menu the player never came through.
void GUITuning::Back_() {
    world().LoadScene(world().activeSceneName() == scenes::Tuning ? scenes::Garage : scenes::Main);
}

void GUITuning::Exit() {
    SceneLoader::GoMain();
}

void GUITuning::Register(eng::Registry& registry) {
    registry.Register<GUITuning>("GUITuning")
        .Field("mTuning", &GUITuning::mTuning)
        .Field("enableTuning", &GUITuning::enableTuning)
        .Field("Wheel_Slider", &GUITuning::Wheel_Slider)
        .Field("Length_Slider", &GUITuning::Length_Slider)
        .Field("Strength_Slider", &GUITuning::Strength_Slider)
        .Field("Offset_Slider", &GUITuning::Offset_Slider)
        .Field("savedtext", &GUITuning::savedtext)
        .Static("instance", &GUITuning::instance)
        .Op("Save", &GUITuning::Save)
        .Op("SetDefaults", &GUITuning::SetDefaults)
        .Op("Back_", &GUITuning::Back_)
        .Op("Exit", &GUITuning::Exit)
        .Op("HideSaved", &GUITuning::HideSaved)
        .Op("OnChange_WheelRadius", &GUITuning::OnChange_WheelRadius)
        .Op("OnChange_SpringLength", &GUITuning::OnChange_SpringLength)
        .Op("OnChange_SpringStrength", &GUITuning::OnChange_SpringStrength)
        .Op("OnChange_WheelOffset", &GUITuning::OnChange_WheelOffset);
}
