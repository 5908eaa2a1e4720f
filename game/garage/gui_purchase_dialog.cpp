#include "game/garage/gui_purchase_dialog.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "game/common/scene_objects.h"
#include "game/garage/coin_format.h"
#include "game/state/coins.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

using game::Show;

bool ChargeCoins(int price) {
    return coins::Spend(price);
}

void GUIPurchaseDialog::Awake() {
    instance = std::static_pointer_cast<GUIPurchaseDialog>(shared_from_this());
}

void GUIPurchaseDialog::OnDestroy() {
    game::ReleaseStatic(instance, this);
}

void GUIPurchaseDialog::ShowWindow(int price) {
    Show(dialogWindow, true);
    game::SetLabel(priceLB, FormatCoins(price));
    Show(shortLB, GameState::GetInt(keys::TotalCoinsGame) < price);
}

void GUIPurchaseDialog::ClickConfirm() {
    OnReturnDialog.Raise(DialogReturn::Confirm);
    Show(dialogWindow, false);
}

void GUIPurchaseDialog::ClickCancel() {
    OnReturnDialog.Raise(DialogReturn::Cancel);
    Show(dialogWindow, false);
}

void GUIPurchaseDialog::Register(eng::Registry& registry) {
    registry.Register<GUIPurchaseDialog>("GUIPurchaseDialog")
        .Field("dialogWindow", &GUIPurchaseDialog::dialogWindow)
        .Field("priceLB", &GUIPurchaseDialog::priceLB)
        .Field("shortLB", &GUIPurchaseDialog::shortLB)
        .Op("ShowWindow", &GUIPurchaseDialog::ShowWindow)
        .Op("ClickConfirm", &GUIPurchaseDialog::ClickConfirm)
        .Op("ClickCancel", &GUIPurchaseDialog::ClickCancel);
}

void AskDialog(eng::ScopedConnection& held, int price, std::function<void(DialogReturn)> handler) {
    if (!GUIPurchaseDialog::instance) {
        eng::log::Warning("garage: no purchase dialog in the scene");
        return;
    }
    held = GUIPurchaseDialog::OnReturnDialog.Connect(std::move(handler));
    GUIPurchaseDialog::instance->ShowWindow(price);
}
