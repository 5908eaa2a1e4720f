#include "game/garage/garage.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"
#include "game/content/truck_data.h"
#include "game/garage/paid_mode_control.h"
#include "game/level/truck/level_car_loader.h"
#include "game/services/cloud_api.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_loader.h"
#include "game/state/scene_names.h"

using game::Show;

template <>
struct eng::RecordTraits<Garage::carObjGroup> {
    static constexpr auto members = std::make_tuple(eng::Member("car", &Garage::carObjGroup::car),
                                                    eng::Member("shadow", &Garage::carObjGroup::shadow),
                                                    eng::Member("price", &Garage::carObjGroup::price),
                                                    eng::Member("startY", &Garage::carObjGroup::startY));
};

namespace {

template <class T>
T At(const std::vector<T>& list, int i, T fallback) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : fallback;
}

}  // namespace

// The trucks stand still on the turntable: kinematic, so the floor never
// rocks them and no wheel spins.
void Garage::Awake() {
    for (const carObjGroup& entry : carList) {
        if (!entry.car) continue;
        if (entry.car->childCount() == 0) {
            eng::ObjectRef truck =
                SpawnTruck(world(), entry.car->name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
            if (truck) {
                truck->SetParent(entry.car.get(), false);
                if (auto* body = truck->GetComponent<eng::Rigidbody>()) body->isKinematic = true;
            }
        }
        entry.car->SetActive(false);
    }
}

void Garage::carObjGroup::OnOff(bool on) const {
    Show(car, on);
    Show(shadow, on);
    SetStartPos();
}

void Garage::carObjGroup::SetStartPos() const {
    if (car) car->transform().localPosition.y = startY;
}

void Garage::Start() {
    const int stored = GameState::GetInt(keys::DEFCAR, defaultCarIndex);
    if (stored >= 0 && stored < carCount()) {
        defaultCarIndex = stored;
    } else if (!warnedDefault_) {
        // A store from a build with more trucks: show the scene's own choice,
        // leave the key as it is; the next browse writes a real index.
        warnedDefault_ = true;
        eng::log::Warning("garage: stored \"DEFCAR\" " + std::to_string(stored) +
                          " is not a truck of the turntable; showing " + std::to_string(defaultCarIndex));
    }
    if (defaultCarIndex < 0 || defaultCarIndex >= carCount()) defaultCarIndex = 0;
    carIndex = defaultCarIndex;
    Show(fakeLoading, true);
    Invoke("InvokeStart", loadingDelay);
    Show(GameGuiParent, true);
    if (GameState::GetInt(keys::FIN) == 0) GameState::SetInt(keys::FIN, 1);
}

// New cloud data may own the shown truck now.
void Garage::OnEnable() {
    cloudRefresh_ = CloudAPI::OnRefreshCloud.Connect([this] { InitPriceButtons(carIndex); });
}

void Garage::OnDisable() {
    cloudRefresh_ = {};
}

void Garage::OnDestroy() {
    carList.clear();
}

bool Garage::Owned(int index) const {
    return GameState::GetInt(keys::Car(index)) == 1 || Price(index) == 0;
}

int Garage::Price(int index) const {
    return At(carList, index, carObjGroup{}).price;
}

std::string Garage::CarName(int index) const {
    const eng::ObjectRef car = At(carList, index, carObjGroup{}).car;
    return car ? car->name : std::string();
}

void Garage::ShowCar(int index, bool on) {
    if (index >= 0 && index < carCount()) carList[static_cast<size_t>(index)].OnOff(on);
}

void Garage::InvokeStart() {
    Show(fakeLoading, false);
    carIndex = defaultCarIndex;
    DrawScane();
    Fade(Page_01, 1.0f);
    OnChangeCurrentCar.Raise(SceneLoader::active_car);
}

void Garage::InitPriceButtons(int index) {
    // An owned truck has nothing to buy: the start button takes its place.
    const bool owned = Owned(index);
    Show(purchaseButton, !owned);
    Show(startButton, owned);
    if (!owned) OnPriceShown.Raise(this, CarName(index), Price(index));
}

void Garage::DrawScane() {
    for (int i = 0; i < carCount(); ++i) {
        if (i != carIndex) {
            ShowCar(i, false);
            continue;
        }
        ShowCar(i, true);
        InitPriceButtons(i);
        SceneLoader::active_car = CarName(i);
        game::SetLabel(levelBonusLB, "+" + std::to_string(At(levelBonus, i, 0)));
        game::SetLabel(carNameLB, TruckDisplayName(CarName(i)));
    }
    Show(leftButton, carIndex > 0);
    Show(rightButton, carIndex + 1 < carCount());
}

void Garage::clickNext() {
    if (carIndex + 1 < carCount()) {
        ++carIndex;
        DrawScane();
    }
    Browsed();
}

void Garage::clickBack() {
    if (carIndex > 0) {
        --carIndex;
        DrawScane();
    }
    Browsed();
}

void Garage::Browsed() {
    Show(leftButton, carIndex > 0);
    Show(rightButton, carIndex + 1 < carCount());
    GameState::SetInt(keys::DEFCAR, carIndex);
    OnChangeCurrentCar.Raise(SceneLoader::active_car);
}

void Garage::OnNewCarPurchase() {
    InitPriceButtons(carIndex);
}

void Garage::Fade(const eng::ObjectRef& page, float alpha) {
    if (!page) return;
    if (auto* panel = page->GetComponent<eng::Panel>()) panel->alpha = alpha;
    // A page faded out must not take taps either.
    page->SetActive(alpha > 0.0f);
}

void Garage::ClickPlayGame() {
    Fade(Page_01, 0.0f);
    Show(Page_02, true);
}
void Garage::Back_Page_02() {
    Fade(Page_01, 1.0f);
    Show(Page_02, false);
}
void Garage::ClickMode_Challange() {
    Fade(Page_01, 0.0f);
    Show(Page_02, false);
    Show(Page_03, true);
}
void Garage::ClickMissions() {
    Fade(Page_01, 0.0f);
    Show(Page_02, false);
    Show(Page_04, true);
}
void Garage::ClickRealMaps() {
    Fade(Page_01, 0.0f);
    Show(Page_02, false);
    Show(Page_05, true);
}
void Garage::Back_Page_03() {
    Fade(Page_01, 0.0f);
    Show(Page_02, true);
    Show(Page_03, false);
}
void Garage::Back_Page_04() {
    Fade(Page_01, 0.0f);
    Show(Page_02, true);
    Show(Page_04, false);
}
void Garage::Back_Page_05() {
    Fade(Page_01, 0.0f);
    Show(Page_02, true);
    Show(Page_05, false);
}

// The levels spawn "CarName": the garage's truck goes with the player, if it
// is theirs to drive.
void Garage::ClickStart() {
    if (!Owned(carIndex)) return;
    GameState::SetInt(keys::currentcarid, carIndex);
    GameState::SetString(keys::CarName, CarName(carIndex));
    ClickPlayGame();
}

// Every button that names a map goes through its seller, so a map still for
// sale offers its purchase instead of opening free.
void Garage::ClickMode_FreeDrive() {
    if (PaidModeControl::OfferIfLocked(world(), scenes::FreeDrive1)) return;
    Show(Page_02, false);
    SceneLoader::OpenLevelName(scenes::FreeDrive1);
}
void Garage::ClickMode_FreeDrive_2() {
    if (PaidModeControl::OfferIfLocked(world(), scenes::FreeDrive2)) return;
    Show(Page_02, false);
    SceneLoader::OpenLevelName(scenes::FreeDrive2);
}
// The tuning screen tunes "currentcarid": make that the truck on show, if the
// player owns it and its tuning.
void Garage::ClickTuning() {
    if (!Owned(carIndex) || GameState::GetInt(keys::CarTuning(carIndex)) != 1) return;
    GameState::SetInt(keys::currentcarid, carIndex);
    GameState::SetString(keys::CarName, CarName(carIndex));
    SceneLoader::OpenLevelName(scenes::Tuning);
}
void Garage::ClickHome() {
    SceneLoader::GoMain();
}

void Garage::Register(eng::Registry& registry) {
    registry.Register<Garage>("Garage")
        .Field("carList", &Garage::carList)
        .Field("turntable", &Garage::turntable)
        .Field("levelBonus", &Garage::levelBonus)
        .Field("defaultCarIndex", &Garage::defaultCarIndex)
        .Field("carIndex", &Garage::carIndex)
        .Field("fakeLoading", &Garage::fakeLoading)
        .Field("loadingDelay", &Garage::loadingDelay)
        .Field("GameGuiParent", &Garage::GameGuiParent)
        .Field("Page_01", &Garage::Page_01)
        .Field("Page_02", &Garage::Page_02)
        .Field("Page_03", &Garage::Page_03)
        .Field("Page_04", &Garage::Page_04)
        .Field("Page_05", &Garage::Page_05)
        .Field("levelBonusLB", &Garage::levelBonusLB)
        .Field("carNameLB", &Garage::carNameLB)
        .Field("rightButton", &Garage::rightButton)
        .Field("leftButton", &Garage::leftButton)
        .Field("purchaseButton", &Garage::purchaseButton)
        .Field("startButton", &Garage::startButton)
        .Op("InvokeStart", &Garage::InvokeStart)
        .Op("clickNext", &Garage::clickNext)
        .Op("clickBack", &Garage::clickBack)
        .Op("DrawScane", &Garage::DrawScane)
        .Op("InitPriceButtons", &Garage::InitPriceButtons)
        .Op("OnNewCarPurchase", &Garage::OnNewCarPurchase)
        .Op("ClickPlayGame", &Garage::ClickPlayGame)
        .Op("Back_Page_02", &Garage::Back_Page_02)
        .Op("Back_Page_03", &Garage::Back_Page_03)
        .Op("Back_Page_04", &Garage::Back_Page_04)
        .Op("Back_Page_05", &Garage::Back_Page_05)
        .Op("ClickMode_Challange", &Garage::ClickMode_Challange)
        .Op("ClickMissions", &Garage::ClickMissions)
        .Op("ClickRealMaps", &Garage::ClickRealMaps)
        .Op("ClickMode_FreeDrive", &Garage::ClickMode_FreeDrive)
        .Op("ClickMode_FreeDrive_2", &Garage::ClickMode_FreeDrive_2)
        .Op("ClickTuning", &Garage::ClickTuning)
        .Op("ClickStart", &Garage::ClickStart)
        .Op("ClickHome", &Garage::ClickHome);
}
