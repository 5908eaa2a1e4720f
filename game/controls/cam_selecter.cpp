#include "game/controls/cam_selecter.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "game/common/scene_objects.h"
#include "game/controls/cam_select_button.h"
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
    CamSelectButton::ChangeCam.Add(this, &CamSelecter::NextCam);
    eng::log::Info("in");
}

void CamSelecter::Start() {
    ShowOnly(camIndex);
}

void CamSelecter::OnDestroy() {
    CamSelectButton::ChangeCam.Remove(this, &CamSelecter::NextCam);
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

void CamSelecter::Register(eng::Registry& registry) {
    registry.Register<CamSelecter>("CamSelecter")
        .Field("camList", &CamSelecter::camList)
        .Field("camIndex", &CamSelecter::camIndex)
        .Op("NextCam", &CamSelecter::NextCam);
}
