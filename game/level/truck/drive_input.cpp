#include "game/level/truck/drive_input.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/keyboard.h"

namespace {

float Toward(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    if (value > target) return std::max(value - step, target);
    return value;
}

}  // namespace

const DriveInputSource* FindDriveInput(const eng::World& world, const char* tag) {
    eng::GameObject* o = world.FindWithTag(tag);
    return o ? o->GetComponent<DriveInputSource>() : nullptr;
}

void DriveInput::Update() {
    const eng::Keyboard* keys = keyboard ? world().service<eng::Keyboard>() : nullptr;
    auto held = [&](eng::Key a, eng::Key b) { return keys && (keys->Held(a) || keys->Held(b)); };
    const bool up = held(eng::Key::W, eng::Key::Up), down = held(eng::Key::S, eng::Key::Down);
    const bool left = held(eng::Key::A, eng::Key::Left), right = held(eng::Key::D, eng::Key::Right);

    // The same steps per frame as the HUD's pedals, so a truck tuned here
    // drives the same under the player's thumbs.
    if (up != down) {
        throttleByKeys_ = true;
        Acceleration = Toward(Acceleration, up ? 1.0f : -1.0f, accelStep);
    } else if (throttleByKeys_ && !up) {  // neither held; both held keeps the value
        Acceleration = Toward(Acceleration, 0.0f, accelStep * 2.0f);
        throttleByKeys_ = Acceleration != 0.0f;
    }
    if (left != right) {
        steerByKeys_ = true;
        Turns = Toward(Turns, right ? 1.0f : -1.0f, turnStep);
    } else if (steerByKeys_ && !left) {  // neither held
        Turns = Toward(Turns, 0.0f, turnStep * 2.0f);
        steerByKeys_ = Turns != 0.0f;
    }
    driveranim = Toward(driveranim, Turns * 1.05f, animStep);
}

void DriveInput::Register(eng::Registry& registry) {
    registry.Register<DriveInput>("DriveInput")
        .Field("Acceleration", &DriveInput::Acceleration)
        .Field("Turns", &DriveInput::Turns)
        .Field("driveranim", &DriveInput::driveranim)
        .Field("accelStep", &DriveInput::accelStep)
        .Field("turnStep", &DriveInput::turnStep)
        .Field("animStep", &DriveInput::animStep)
        .Field("keyboard", &DriveInput::keyboard);
}
