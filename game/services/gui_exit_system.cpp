#include "game/services/gui_exit_system.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/back_key.h"
#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/sdk/platform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"

void GUIExitSystem::Awake() {
    game::Show(exitButtonObj, false);
    en = false;
}

void GUIExitSystem::Update() {
    if (en && mainPanel)
        if (auto* panel = mainPanel->GetComponent<eng::Panel>(); panel && panel->alpha == 1.0f)
            game::Show(popupPanel, true);
    if (!popupPanel || popupPanel->activeInHierarchy()) return;
    if (!eng::BackWentDown(world().service<eng::Keyboard>(), world().service<eng::Gamepads>())) return;
    auto* ui = world().service<eng::UiSystem>();
    for (const auto& button : homeButtons)
        if (button && ui && ui->Reachable(*button)) {
            OpenPopup();
            return;
        }
}

void GUIExitSystem::OpenPopup() {
    game::Show(popupPanel, true);
}

void GUIExitSystem::ClickYes() {
    eng::log::Info("quitting at the player's request");
    if (auto* platform = world().service<eng::sdk::Platform>(); platform && platform->quit) platform->quit();
}

void GUIExitSystem::ClickNo() {
    game::Show(popupPanel, false);
}

void GUIExitSystem::Register(eng::Registry& registry) {
    registry.Register<GUIExitSystem>("GUIExitSystem")
        .Field("mainPanel", &GUIExitSystem::mainPanel)
        .Field("popupPanel", &GUIExitSystem::popupPanel)
        .Field("exitButtonObj", &GUIExitSystem::exitButtonObj)
        .Field("en", &GUIExitSystem::en)
        .Field("homeButtons", &GUIExitSystem::homeButtons)
        .Op("OpenPopup", &GUIExitSystem::OpenPopup)
        .Op("ClickYes", &GUIExitSystem::ClickYes)
        .Op("ClickNo", &GUIExitSystem::ClickNo);
}
