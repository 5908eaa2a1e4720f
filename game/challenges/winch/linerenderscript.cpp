#include "game/challenges/winch/linerenderscript.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/challenges/winch/move_towards_object.h"
#include "game/challenges/winch/winch_system.h"

namespace {

constexpr float kRopeWidth = 0.1f;    // m
constexpr float kWinchSpeed = 10.0f;  // m/s: the pull a new winch starts with

// The truck's winch point: the tyre component's `winchtarget` once the
// chained tyres exist; until then the model's "WinchPoint" child.
eng::ObjectRef WinchPoint(eng::GameObject& car) {
    if (eng::GameObject* point = car.FindChild("WinchPoint")) return point->shared_from_this();
    return car.shared_from_this();
}

}  // namespace

void AddWinchRope(eng::GameObject& anchor) {
    auto rope = std::make_shared<eng::LineRenderer>();
    rope->SetWidth(kRopeWidth, kRopeWidth);
    rope->startColor = rope->endColor = glm::vec4(0.18f, 0.16f, 0.14f, 1.0f);
    anchor.AddComponent(rope);
    rope->SetEnabled(false);
    auto script = std::make_shared<Linerenderscript>();
    script->linerenderer = rope;
    anchor.AddComponent(script);
    script->SetEnabled(false);
}

void Linerenderscript::resettarget() {
    winchSystem* winch = winchSystem::Find(world());
    if (!winch || !winch->currentCar || !winch->currentCar->alive()) return;
    eng::GameObject& car = *winch->currentCar;
    destination = WinchPoint(car);
    const eng::ObjectRef self = gameObject().shared_from_this();
    // A new anchor takes over the pull: the old rope comes down with it, or
    // it would hang from its anchor to the truck for the rest of the level.
    if (winch->logobject && winch->logobject != self) winch->pulldone();
    if (auto* pull = car.GetComponent<MoveTowardsObject>()) {
        winch->logobject = self;
        pull->target = self;
        pull->SetEnabled(true);
    } else {
        auto added = std::make_shared<MoveTowardsObject>();
        added->target = self;
        added->speed = kWinchSpeed;
        car.AddComponent(added);
        winch->logobject = self;
    }
    winch->MotorOn();
    // Drawn from this frame on: the frame steps of a script just switched on
    // begin only with the next frame.
    LateUpdate();
    eng::log::Info("winch: pulling to " + gameObject().Path());
}

void Linerenderscript::OnEnable() {
    ListenWhileEnabled(winchSystem::OnPullDone.Connect([this](eng::GameObject* anchor) {
        if (anchor == &gameObject()) SetEnabled(false);
    }));
}

void Linerenderscript::LateUpdate() {
    if (!linerenderer) return;
    linerenderer->SetPosition(0, transform().position() + PointAlongline);
    linerenderer->SetWidth(kRopeWidth, kRopeWidth);
    if (destination && destination->alive())
        linerenderer->SetPosition(1, destination->transform().position());
}

void Linerenderscript::Register(eng::Registry& registry) {
    registry.Register<Linerenderscript>("Linerenderscript")
        .Field("linerenderer", &Linerenderscript::linerenderer)
        .Field("destination", &Linerenderscript::destination)
        .Field("PointAlongline", &Linerenderscript::PointAlongline)
        .Op("resettarget", &Linerenderscript::resettarget);
}
