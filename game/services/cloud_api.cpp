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
// The sync button's collider: a touch area, or the button itself.
void Collide(const eng::ObjectRef& o, bool on) {
    if (!o) return;
    if (auto* c = o->GetComponent<eng::TouchCollider>()) c->SetEnabled(on);
    if (auto* b = o->GetComponent<eng::Button>()) b->SetEnabled(on);
}
}  // namespace

// The dialog has to open from somewhere: the button that shows it.
void CloudPopup::OpenPopup() {
    Show(bodyPanel, true);
}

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

void CloudAPI::Register(eng::Registry& registry) {
    registry.RegisterStatic<CloudAPI>("CloudAPI")
        .Constant("VERSION", &CloudAPI::VERSION)
        .Constant("COIN", &CloudAPI::COIN)
        .Constant("CHALLANGE_LEVEL", &CloudAPI::CHALLANGE_LEVEL)
        .Constant("CAR_LIST", &CloudAPI::CAR_LIST)
        .Constant("PAID_SCENE_LIST", &CloudAPI::PAID_SCENE_LIST)
        .Constant("LAST_UPDATE", &CloudAPI::LAST_UPDATE)
        .Constant("MYDEVICES", &CloudAPI::MYDEVICES)
        .Op("SetCloudValid", &CloudAPI::SetCloudValid)
        .Op("SyncData", &CloudAPI::SyncData)
        .Op("Sync_Levels", &CloudAPI::Sync_Levels)
        .Op("Sync_CloudCoin", &CloudAPI::Sync_CloudCoin)
        .Op("Sync_Cars", &CloudAPI::Sync_Cars)
        .Op("Sync_PaidScenes", &CloudAPI::Sync_PaidScenes)
        .Op("RefreshCloud", &CloudAPI::RefreshCloud);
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
