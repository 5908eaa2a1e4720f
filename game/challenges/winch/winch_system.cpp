#include "game/challenges/winch/winch_system.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_names.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/keyboard.h"
#include "engine/render/line_renderer.h"

namespace {
constexpr float kNoWinchNoticeSeconds = 2.0f;
constexpr float kDoWinchAhead = 15.0f;  // m in front of the truck
}  // namespace

winchSystem* winchSystem::Find(const eng::World& world) {
    eng::GameObject* o = world.FindWithTag("winchsystem");
    return o ? o->GetComponent<winchSystem>() : nullptr;
}

void winchSystem::Awake() {
    motor_ = gameObject().GetComponent<eng::AudioSource>();
    if (!motor_) {
        // Made here rather than in the scene, so it is set up before it ever plays.
        auto source = std::make_shared<eng::AudioSource>();
        source->playOnAwake = false;
        source->clip = eng::clips::WinchMotor;
        source->loop = true;
        motor_ = source.get();
        gameObject().AddComponent(source);
    }
    motor_->clip = eng::clips::WinchMotor;
    motor_->loop = true;
}

void winchSystem::MotorOn() {
    pulling = true;
    if (motor_ && !motor_->isPlaying) motor_->Play();
}

void winchSystem::MotorOff() {
    pulling = false;
    if (motor_) motor_->Stop();
}

void winchSystem::nowinchbrother() {
    if (!nowinchtext) return;
    nowinchtext->SetActive(true);
    Invoke("deactivenowinch", kNoWinchNoticeSeconds);
}

void winchSystem::deactivenowinch() {
    if (nowinchtext) nowinchtext->SetActive(false);
}

void winchSystem::pulldone() {
    MotorOff();
    if (!logobject) return;
    if (auto* rope = logobject->GetComponent<eng::LineRenderer>()) rope->SetEnabled(false);
    OnPullDone.Raise(logobject.get());
}

void winchSystem::DoWinch() {
    if (!logobject || !currentCar || !currentCar->alive()) return;
    const eng::Transform& t = currentCar->transform();
    logobject->transform().SetPosition(t.position() + kDoWinchAhead * t.forward());
}

void winchSystem::Update() {
    const auto* keys = world().service<eng::Keyboard>();
    if (keys && keys->WentDown(eng::Key::V)) DoWinch();
}

void winchSystem::Register(eng::Registry& registry) {
    registry.Register<winchSystem>("winchSystem")
        .Field("currentCar", &winchSystem::currentCar)
        .Field("logobject", &winchSystem::logobject)
        .Field("nowinchtext", &winchSystem::nowinchtext)
        .Field("pulling", &winchSystem::pulling)
        .Op("nowinchbrother", &winchSystem::nowinchbrother)
        .Op("deactivenowinch", &winchSystem::deactivenowinch)
        .Op("pulldone", &winchSystem::pulldone)
        .Op("DoWinch", &winchSystem::DoWinch);
}
