#include "game/controls/cam_selecter.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "game/common/scene_objects.h"
#include "game/controls/cam_select_button.h"
#include "game/controls/camera_behaviours.h"
#include "game/controls/camera_rotate.h"
#include "game/controls/follow_camera_rig.h"
#include "game/controls/target_size.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

void CamSelectButton::OnClick() {
    ChangeCam.Raise();
}

void CamSelectButton::Register(eng::Registry& registry) {
    registry.Register<CamSelectButton>("CamSelectButton").Op("OnClick", &CamSelectButton::OnClick);
}

void CamSelecter::Awake() {
    camIndex = GameState::GetInt(keys::CAM, 0);
    ListenUntilDestroyed(CamSelectButton::ChangeCam.Connect(this, &CamSelecter::NextCam));
    eng::log::Info("in");
}

void CamSelecter::Start() {
    ShowOnly(camIndex);
}

void CamSelecter::NextCam() {
    const int count = static_cast<int>(camList.size());
    camIndex = camIndex == count - 2 ? 0 : camIndex + 1;
    ShowOnly(camIndex);
    GameState::SetInt(keys::CAM, camIndex);
}

// A level with fewer than three rigs, or a stored index from a level with more,
// would point past the list: the first rig stands in, and the index follows it
// so the next press and the store stay in step with what is shown.
void CamSelecter::ShowOnly(int index) {
    if (index < 0 || index >= static_cast<int>(camList.size())) camIndex = index = 0;
    game::ShowAll(camList, false);
    if (index < static_cast<int>(camList.size())) game::Show(camList[static_cast<size_t>(index)], true);
}

namespace {

// The orbit starts this many target radii out, so the whole truck is in view.
constexpr float kOrbitRadii = 2.4f;

}  // namespace

void CamSelecter::SetTarget(eng::ObjectRef car) {
    if (!car) return;
    const float radius = MeasureTarget(*car).radius();
    for (const eng::ObjectRef& rig : camList) {
        if (!rig) continue;
        // The car loader has pointed the chase rig already; a second SetTarget
        // would only measure the truck again.
        if (auto* chase = rig->GetComponentInChildren<FollowCameraRig>(true); chase && chase->target != car)
            chase->SetTarget(car);
        if (auto* bonnet = rig->GetComponentInChildren<BonnetCam>(true)) bonnet->SetCar(car);
        if (auto* follow = rig->GetComponentInChildren<myFollowCam>(true)) follow->target = car;
        if (auto* orbit = rig->GetComponentInChildren<CameraRotate>(true)) {
            orbit->targetObject = car;
            // A respawn of the same truck keeps the player's zoom.
            const float fitted =
                std::max(orbit->minDistance, std::min(radius * kOrbitRadii, orbit->maxDistance));
            if (radius > 0.0f && fitted != orbit->averageDistance)
                orbit->averageDistance = orbit->desiredDistance = fitted;
        }
    }
}

void CamSelecter::Register(eng::Registry& registry) {
    registry.Register<CamSelecter>("CamSelecter")
        .Field("camList", &CamSelecter::camList)
        .Field("camIndex", &CamSelecter::camIndex)
        .Op("NextCam", &CamSelecter::NextCam)
        .Op("SetTarget", &CamSelecter::SetTarget);
}
