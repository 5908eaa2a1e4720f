#include "game/garage/paid_mode_control.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"
#include "game/garage/coin_format.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

using game::Show;

namespace {
std::string PaidModeKey(const std::string& scene) {
    return "PaidMode" + scene;
}
}  // namespace

void PaidModeControl::Start() {
    game::SetLabel(priceLB, FormatCoins(price));
    if (price == 0 || GameState::GetInt(PaidModeKey(scene_name)) == 1) {
        unlockScene();
    } else {
        Show(normGroup, false);
        Show(lockGroup, true);
        Show(buttonCollider, false);
        if (texture) texture->color = glm::vec4(0.35f, 0.35f, 0.35f, 1.0f);
    }
}

void PaidModeControl::unlockScene() {
    Show(normGroup, true);
    Show(lockGroup, false);
    Show(buttonCollider, true);
    if (texture) texture->color = glm::vec4(1.0f);
}

bool PaidModeControl::Locked() const {
    return price != 0 && GameState::GetInt(PaidModeKey(scene_name)) != 1;
}

bool PaidModeControl::OfferIfLocked(const eng::World& world, std::string_view scene) {
    PaidModeControl* seller = nullptr;
    world.FindFirst(
        [&](eng::GameObject& o) {
            auto* c = o.GetComponent<PaidModeControl>();
            if (c && c->alive() && c->scene_name == scene) seller = c;
            return seller != nullptr;
        },
        false);
    if (!seller || !seller->Locked()) return false;
    seller->ClickBuyNow();
    return true;
}

void PaidModeControl::ClickBuyNow() {
    if (GameState::GetInt(PaidModeKey(scene_name)) == 1) return;
    AskDialog(answer_, price, [this](DialogReturn a) { Answered(a); });
}

void PaidModeControl::Answered(DialogReturn answer) {
    answer_ = {};
    if (answer != DialogReturn::Confirm) return;
    if (!ChargeCoins(price)) {
        eng::log::Info("you don't have enough coins");
        return;
    }
    GameState::SetInt(PaidModeKey(scene_name), 1);
    unlockScene();
}

void PaidModeControl::Register(eng::Registry& registry) {
    registry.Register<PaidModeControl>("PaidModeControl")
        .Field("buttonCollider", &PaidModeControl::buttonCollider)
        .Field("texture", &PaidModeControl::texture)
        .Field("normGroup", &PaidModeControl::normGroup)
        .Field("lockGroup", &PaidModeControl::lockGroup)
        .Field("storePanel", &PaidModeControl::storePanel)
        .Field("scene_name", &PaidModeControl::scene_name)
        .Field("price", &PaidModeControl::price)
        .Field("priceLB", &PaidModeControl::priceLB)
        .Op("unlockScene", &PaidModeControl::unlockScene)
        .Op("ClickBuyNow", &PaidModeControl::ClickBuyNow);
}
