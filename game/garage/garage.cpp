#include "game/garage/garage.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"
#include "game/garage/coin_format.h"
#include "game/level/level_car_loader.h"
#include "game/state/coins.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_loader.h"
#include "game/state/scene_names.h"

using game::Show;

namespace {

template <class T>
T At(const std::vector<T>& list, int i, T fallback) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : fallback;
}

void SetText(const std::shared_ptr<eng::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

// --- the turntable ---

// The trucks stand still on the turntable: kinematic, so the floor never
// rocks them and no wheel spins.
void Garage::Awake() {
    cars.clear();
    for (const std::string& name : trucks) {
        eng::ObjectRef car = SpawnTruck(world(), name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        if (car) {
            if (turntable) car->SetParent(turntable.get(), false);
            if (auto* body = car->GetComponent<eng::Rigidbody>()) body->isKinematic = true;
            car->SetActive(false);
        }
        cars.push_back(car);
    }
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

void Garage::OnDestroy() {
    cars.clear();
    shadows.clear();
}

bool Garage::Owned(int index) const {
    return GameState::GetInt(keys::Car(index)) == 1 || Price(index) == 0;
}

int Garage::Price(int index) const {
    return At(prices, index, 0);
}

std::string Garage::CarName(int index) const {
    const eng::ObjectRef car = At(cars, index, eng::ObjectRef{});
    return car ? car->name : At(trucks, index, std::string());
}

void Garage::ShowCar(int index, bool on) {
    const eng::ObjectRef car = At(cars, index, eng::ObjectRef{});
    Show(car, on);
    Show(At(shadows, index, eng::ObjectRef{}), on);
    if (car) {
        glm::vec3& p = car->transform().localPosition;
        p.y = At(startY, index, 0.0f);
    }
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
    if (purchaseButton)
        if (auto* button = purchaseButton->GetComponent<GUIPurchaseButton>())
            button->SetActiveCar(CarName(index), Price(index));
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

void Garage::ClickMode_FreeDrive() {
    Show(Page_02, false);
    SceneLoader::OpenLevelName(scenes::FreeDrive1);
}
void Garage::ClickMode_FreeDrive_2() {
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
        .Field("trucks", &Garage::trucks)
        .Field("turntable", &Garage::turntable)
        .Field("cars", &Garage::cars)
        .Field("shadows", &Garage::shadows)
        .Field("prices", &Garage::prices)
        .Field("startY", &Garage::startY)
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

// --- the dialog ---

bool ChargeCoins(int price) {
    const int coins = GameState::GetInt(keys::TotalCoinsGame);
    if (price < 0 || coins < price) return false;
    coins::Add(-price);
    return true;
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

namespace {

// Asks the dialog for `price`, answering once to `handler`.
void AskDialog(eng::ScopedConnection& held, int price, std::function<void(DialogReturn)> handler) {
    if (!GUIPurchaseDialog::instance) {
        eng::log::Warning("garage: no purchase dialog in the scene");
        return;
    }
    held = GUIPurchaseDialog::OnReturnDialog.Connect(std::move(handler));
    GUIPurchaseDialog::instance->ShowWindow(price);
}

}  // namespace

// --- the buy button ---

void GUIPurchaseButton::SetActiveCar(std::string name, int newPrice) {
    carName = std::move(name);
    price = newPrice;
    SetText(priceLB, FormatCoins(price));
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

// --- the tuning item ---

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

// --- the paid mode ---

namespace {
std::string PaidModeKey(const std::string& scene) {
    return "PaidMode" + scene;
}
}  // namespace

void PaidModeControl::Start() {
    SetText(priceLB, FormatCoins(price));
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

// --- labels and level buttons ---

void GUICoinLabel::Update() {
    Refresh(GameState::GetInt(keys::TotalCoinsGame));
}

void GUICoinLabel::Refresh(int coins) {
    if (auto* label = gameObject().GetComponent<eng::Label>()) label->text = FormatCoins(coins);
}

void GUICoinLabel::Register(eng::Registry& registry) {
    registry.Register<GUICoinLabel>("GUICoinLabel").Op("Refresh", &GUICoinLabel::Refresh);
}

void GUILevelButton::Awake() {
    SetText(lvNumber, levelNo < 10 ? "0" + std::to_string(levelNo) : std::to_string(levelNo));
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
