#include "game/menu/buy_car_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/ui/widgets.h"
#include "game/garage/coin_format.h"
#include "game/menu/manager_main.h"

void BuyCarPopup::OnEnable() {
    if (!_managerMain || !_carCost) return;
    const int id = _managerMain->PresentCar_ID;
    const auto& prices = _managerMain->All_car_Prices;
    if (id >= 0 && id < static_cast<int>(prices.size()))
        _carCost->text = FormatCoinBalance(prices[static_cast<size_t>(id)]);
}

void BuyCarPopup::OpenPopup() {
    gameObject().SetActive(true);
}

void BuyCarPopup::ClosePopup() {
    gameObject().SetActive(false);
}

void BuyCarPopup::BuyCar() {
    gameObject().SetActive(false);
    if (_managerMain) _managerMain->buy_Car();
}

void BuyCarPopup::Register(eng::Registry& registry) {
    registry.Register<BuyCarPopup>("BuyCarPopup")
        .Field("_managerMain", &BuyCarPopup::_managerMain)
        .Field("_carCost", &BuyCarPopup::_carCost)
        .Op("OpenPopup", &BuyCarPopup::OpenPopup)
        .Op("ClosePopup", &BuyCarPopup::ClosePopup)
        .Op("BuyCar", &BuyCarPopup::BuyCar);
}
