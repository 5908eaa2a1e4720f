#include "game/garage/gui_level_button.h"

#include "engine/data/registry.h"
#include "game/common/scene_objects.h"
#include "game/state/scene_loader.h"

using game::Show;

void GUILevelButton::Awake() {
    game::SetLabel(lvNumber, levelNo < 10 ? "0" + std::to_string(levelNo) : std::to_string(levelNo));
}

void GUILevelButton::Start() {
    if (levelNo == 1) clickEn = true;
    Show(lockObj, !clickEn);
    Show(playObj, clickEn);
}

void GUILevelButton::OnClick() {
    if (clickEn) SceneLoader::OpenLavel(levelNo);
}

void GUILevelButton::Register(eng::Registry& registry) {
    registry.Register<GUILevelButton>("GUILevelButton")
        .Field("levelNo", &GUILevelButton::levelNo)
        .Field("lvNumber", &GUILevelButton::lvNumber)
        .Field("lockObj", &GUILevelButton::lockObj)
        .Field("playObj", &GUILevelButton::playObj)
        .Field("clickEn", &GUILevelButton::clickEn)
        .Op("OnClick", &GUILevelButton::OnClick);
}
