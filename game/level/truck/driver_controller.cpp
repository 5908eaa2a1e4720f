#include "game/level/truck/driver_controller.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/keyboard.h"
#include "game/level/build/pose_animation.h"
#include "game/level/truck/drive_input_source.h"
#include "game/state/scene_names.h"

float VerticalAxis(const eng::World& world) {
    const eng::Keyboard* k = world.service<eng::Keyboard>();
    if (!k) return 0.0f;
    float v = 0.0f;
    if (k->Held(eng::Key::W) || k->Held(eng::Key::Up)) v += 1.0f;
    if (k->Held(eng::Key::S) || k->Held(eng::Key::Down)) v -= 1.0f;
    return v;
}

void DriverController::FixedUpdate() {
    const std::string& scene = world().activeSceneName();
    if (scene != scenes::Game && scene != scenes::NewTuning) return;

    const DriveInputSource* training =
        scene == scenes::NewTuning ? FindDriveInput(world(), "TrainingInput") : nullptr;
    if (training)
        animdriver = std::clamp(training->InputDriverAnim(), -1.0f, 1.0f);
    else if (const DriveInputSource* hud = FindDriveInput(world(), "Input"))
        animdriver = std::clamp(hud->InputDriverAnim(), -1.0f, 1.0f);

    DriveAnim = Driver_Main ? Driver_Main->GetComponent<PoseAnimation>() : nullptr;
    if (DriveAnim) DriveAnim->Sample("Steer", 0.35f - 0.35f * animdriver);

    const float dt = static_cast<float>(world().time().fixedDeltaTime());
    smoothlook += (30.0f * VerticalAxis(world()) - smoothlook) * (dt / 0.2f);
    if (Neck_Bone) Neck_Bone->transform().SetLocalEulerAngles(glm::vec3(0.0f, smoothlook, 0.0f));
}

void DriverController::Register(eng::Registry& registry) {
    registry.Register<DriverController>("DriverController")
        .Field("Driver_Main", &DriverController::Driver_Main)
        .Field("Neck_Bone", &DriverController::Neck_Bone)
        .Field("animdriver", &DriverController::animdriver)
        .Field("smoothlook", &DriverController::smoothlook);
}
