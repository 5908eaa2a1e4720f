#include "game/garage/tuning_paid_control.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"
#include "game/garage/garage.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

using game::Show;

void TuningPaidControl::OnEnable() {
    carChanged_ = Garage::OnChangeCurrentCar.Connect([this](std::string name) {
        carname = std::move(name);
        Refresh();
    });
    Refresh();
}

void TuningPaidControl::OnDisable() {
    carChanged_ = {};
    answer_ = {};
}

void TuningPaidControl::Refresh() {
    if (!garage) return;
    if (GameState::GetInt(keys::CarTuning(garage->carIndex)) == 1)
        UnLock();
    else
        Lock();
}

void TuningPaidControl::Lock() {
    Show(mainCollider, false);
    Show(lockGroup, true);
    if (mainSprite) mainSprite->color = glm::vec4(0.25f, 0.25f, 0.25f, 1.0f);
}

void TuningPaidControl::UnLock() {
    Show(mainCollider, true);
    Show(lockGroup, false);
    if (mainSprite) mainSprite->color = glm::vec4(1.0f);
}

void TuningPaidControl::ClickBuyTuning() {
    if (!garage || GameState::GetInt(keys::CarTuning(garage->carIndex)) == 1) return;
    AskDialog(answer_, price, [this](DialogReturn a) { Answered(a); });
}

void TuningPaidControl::Answered(DialogReturn answer) {
    answer_ = {};
    if (answer != DialogReturn::Confirm || !garage) return;
    if (!ChargeCoins(price)) {
        eng::log::Info("you don't have enough coins");
        return;
    }
    GameState::SetInt(keys::CarTuning(garage->carIndex), 1);
    UnLock();
}

void TuningPaidControl::Register(eng::Registry& registry) {
    registry.Register<TuningPaidControl>("TuningPaidControl")
        .Field("lockGroup", &TuningPaidControl::lockGroup)
        .Field("mainSprite", &TuningPaidControl::mainSprite)
        .Field("mainCollider", &TuningPaidControl::mainCollider)
        .Field("price", &TuningPaidControl::price)
        .Field("carname", &TuningPaidControl::carname)
        .Field("garage", &TuningPaidControl::garage)
        .Op("UnLock", &TuningPaidControl::UnLock)
        .Op("Lock", &TuningPaidControl::Lock)
        .Op("ClickBuyTuning", &TuningPaidControl::ClickBuyTuning);
}
