#include "game/garage/gui_purchase_button.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "game/common/scene_objects.h"
#include "game/garage/coin_format.h"
#include "game/garage/garage.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

using game::Show;

void GUIPurchaseButton::SetActiveCar(std::string name, int newPrice) {
    carName = std::move(name);
    price = newPrice;
    game::SetLabel(priceLB, FormatCoins(price));
}

// The garage says when it shows a truck for sale; a button shown later (it is hidden while the truck is
// owned) reads the shown truck itself, so it never offers the one before.
void GUIPurchaseButton::Awake() {
    priceShown_ = Garage::OnPriceShown.Connect([this](const Garage* from, std::string name, int newPrice) {
        if (from == garage.get()) SetActiveCar(std::move(name), newPrice);
    });
}

void GUIPurchaseButton::OnEnable() {
    if (garage && !garage->Owned(garage->carIndex))
        SetActiveCar(garage->CarName(garage->carIndex), garage->Price(garage->carIndex));
}

void GUIPurchaseButton::OnClick() {
    Show(blink, true);
    Invoke("EndBlink", 2.0f);
    if (!garage || garage->Owned(garage->carIndex)) return;
    AskDialog(answer_, price, [this](DialogReturn a) { Answered(a); });
}

void GUIPurchaseButton::EndBlink() {
    Show(blink, false);
}

void GUIPurchaseButton::Answered(DialogReturn answer) {
    answer_ = {};
    if (answer != DialogReturn::Confirm || !garage) return;
    const int id = garage->carIndex;
    if (garage->Owned(id)) return;
    if (!ChargeCoins(garage->Price(id))) {
        eng::log::Info("you don't have enough coins");
        return;
    }
    GameState::SetInt(keys::Car(id), 1);
    garage->OnNewCarPurchase();
}

void GUIPurchaseButton::OnDestroy() {
    answer_ = {};
    priceShown_ = {};
}

void GUIPurchaseButton::Register(eng::Registry& registry) {
    registry.Register<GUIPurchaseButton>("GUIPurchaseButton")
        .Field("priceLB", &GUIPurchaseButton::priceLB)
        .Field("garage", &GUIPurchaseButton::garage)
        .Field("price", &GUIPurchaseButton::price)
        .Field("carName", &GUIPurchaseButton::carName)
        .Field("blink", &GUIPurchaseButton::blink)
        .Op("OnClick", &GUIPurchaseButton::OnClick)
        .Op("EndBlink", &GUIPurchaseButton::EndBlink);
}
