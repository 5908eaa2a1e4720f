#include "game/challenges/effects/car_sound_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/level/flow/start_finish_lines.h"
#include "game/level/truck/car_controller.h"

void CarSoundSystem::Awake() {
    if (!RC) return;
    RC->gameObject().SetActive(true);
    RC->masterVolume = 1.0f;
}

void CarSoundSystem::OnEnable() {
    ListenWhileEnabled(FinishDedect::OnFinishLine.Connect(this, &CarSoundSystem::FinishDedect__OnFinishLine));
}

void CarSoundSystem::Start() {
    rpm = idle;
}

void CarSoundSystem::Update() {
    if (!RC) return;
    if (en) {
        const float figure = CControl ? std::abs(CControl->carRpm) : 0.0f;
        rpm = std::clamp(figure * accelerationSpeed, idle, maxRPM);
        RC->rpm = rpm;
    } else {
        // A frame's share of the way to silence: the engine winds down over a
        // few seconds instead of cutting out.
        const float t = std::clamp(static_cast<float>(world().time().deltaTime()), 0.0f, 1.0f);
        RC->rpm += (0.0f - RC->rpm) * t;
    }
}

void CarSoundSystem::Register(eng::Registry& registry) {
    registry.Register<CarSoundSystem>("CarSoundSystem")
        .Field("CControl", &CarSoundSystem::CControl)
        .Field("RC", &CarSoundSystem::RC)
        .Field("accelerationSpeed", &CarSoundSystem::accelerationSpeed)
        .Field("idle", &CarSoundSystem::idle)
        .Field("maxRPM", &CarSoundSystem::maxRPM)
        .Field("rpm", &CarSoundSystem::rpm)
        .Field("en", &CarSoundSystem::en)
        .Op("FinishDedect__OnFinishLine", &CarSoundSystem::FinishDedect__OnFinishLine);
}
