#include "game/challenges/mission/mission_navigation.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "game/challenges/mission/dorse.h"
#include "game/challenges/mission/load_item.h"
#include "game/common/scene_objects.h"
#include "game/level/truck/level_car_loader.h"

using game::Show;

void MissionNavigation::Awake() {
    Show(pointer, false);
}

void MissionNavigation::Start() {
    ListenUntilDestroyed(Dorse::Mission_OnStart.Connect(this, &MissionNavigation::Dorse__Mission_OnStart));
    ListenUntilDestroyed(Dorse::Mission_OnFinish.Connect(this, &MissionNavigation::Dorse__Mission_OnFinish));
    ListenUntilDestroyed(
        LoadItem::OnErrorMission.Connect(this, &MissionNavigation::LoadItem__OnErrorMission));
}

void MissionNavigation::Dorse__Mission_OnStart(int, eng::GameObject* finishTarget) {
    target = finishTarget ? finishTarget->shared_from_this() : nullptr;
    enMission = true;
    Show(pointer, true);
}

void MissionNavigation::Dorse__Mission_OnFinish(MissionKit*) {
    Off();
}
void MissionNavigation::LoadItem__OnErrorMission(MissionKit*) {
    Off();
}

void MissionNavigation::Off() {
    target = nullptr;
    enMission = false;
    Show(pointer, false);
}

// Late, so the arrow sits over the truck where the physics left it this frame.
void MissionNavigation::LateUpdate() {
    if (!enMission || !target || !pointer) return;
    eng::Transform& arrow = pointer->transform();
    if (const auto loader = LevelCarLoader::Instance; loader && loader->alive() && loader->ActiveCar)
        arrow.SetPosition(loader->ActiveCar->transform().position() + glm::vec3(0.0f, lift, 0.0f));
    glm::vec3 to = target->transform().position() - arrow.position();
    to.y = 0.0f;
    if (glm::dot(to, to) < 1e-4f) return;
    // The arrow's model points along +z; it turns about the vertical only, so it never dips into the truck.
    arrow.SetRotation(glm::angleAxis(std::atan2(to.x, to.z), glm::vec3(0.0f, 1.0f, 0.0f)));
}
