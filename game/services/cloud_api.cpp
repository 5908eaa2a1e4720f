#include "game/services/cloud_api.h"

#include "engine/data/registry.h"
#include "engine/ui/widgets.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

bool CloudAPI::CloudValid() {
    return GameState::GetInt(keys::CL_OK, 0) != 0;
}

void CloudAPI::SetCloudValid() {
    GameState::SetInt(keys::CL_OK, 1);
}

namespace {
void Show(const eng::ObjectRef& o, bool on) {
    if (o) o->SetActive(on);
}
void Tint(const eng::ObjectRef& o, glm::vec4 color) {
    if (!o) return;
    if (auto* sprite = o->GetComponent<eng::Sprite>()) sprite->color = color;
}
void Collide(const eng::ObjectRef& o, bool on) {
    if (!o) return;
    if (auto* c = o->GetComponent<eng::TouchCollider>()) c->SetEnabled(on);
}
}  // namespace

void CloudPopup::ClosePopup() {
    Show(bodyPanel, false);
}

void CloudPopup::ClickSyncCloud() {
    Show(waitIcon, true);
    Tint(buttonSprite, waitColor);
    Collide(buttonCollider, false);
    if (last_update)
        if (auto* label = last_update->GetComponent<eng::Label>()) label->text = "Wait...";
    Invoke("InvokeEndSync", 3.0f);
}

void CloudPopup::InvokeEndSync() {
    Show(waitIcon, false);
    Tint(buttonSprite, glm::vec4(1.0f));
    Collide(buttonCollider, true);
    Show(bodyPanel, false);
}

void CloudPopup::Register(eng::Registry& registry) {
    registry.Register<CloudPopup>("CloudPopup")
        .Field("bodyPanel", &CloudPopup::bodyPanel)
        .Field("user_name", &CloudPopup::user_name)
        .Field("last_update", &CloudPopup::last_update)
        .Field("titleLB", &CloudPopup::titleLB)
        .Field("buttonCollider", &CloudPopup::buttonCollider)
        .Field("buttonSprite", &CloudPopup::buttonSprite)
        .Field("waitIcon", &CloudPopup::waitIcon)
        .Field("waitColor", &CloudPopup::waitColor)
        .Op("OpenPopup", &CloudPopup::OpenPopup)
        .Op("ClosePopup", &CloudPopup::ClosePopup)
        .Op("ClickSyncCloud", &CloudPopup::ClickSyncCloud)
        .Op("InvokeEndSync", &CloudPopup::InvokeEndSync);
}
