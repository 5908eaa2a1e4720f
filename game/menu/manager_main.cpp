#include "game/menu/manager_main.h"

#include <algorithm>
#include <random>

#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/sdk/open_url.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"
#include "game/controls/camera_behaviours.h"
#include "game/garage/car_statistics.h"
#include "game/garage/coin_format.h"
#include "game/garage/mechanic_tuning.h"
#include "game/garage/video_rewards.h"
#include "game/services/rewarded_video_script.h"
#include "game/state/coins.h"
#include "game/state/counter.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

namespace {

using game::SetLabel;
using game::Show;
using game::ShowAll;

template <class T>
const T* At(const std::vector<T>& list, int id) {
    return id >= 0 && id < static_cast<int>(list.size()) ? &list[static_cast<size_t>(id)] : nullptr;
}

}  // namespace

void Manager_Main::Awake() {
    PresentCar_ID = GameState::GetInt(keys::currentcarid);
    mm = std::static_pointer_cast<Manager_Main>(shared_from_this());
    SetMenuCarSelection(world(), mm);
}

// A stored id past the fleet (a store from a build with more trucks, or a
// damaged one) shows the starter truck. The key keeps its value: it is the
// player's, and the next browse writes a real id anyway.
int Manager_Main::StoredCarId() {
    const int stored = GameState::GetInt(keys::currentcarid);
    if (stored >= 0 && stored < carCount()) return stored;
    if (!warnedStoredId_) {
        eng::log::Warning("menu: stored \"currentcarid\" " + std::to_string(stored) + " is not a truck (0.." +
                          std::to_string(carCount() - 1) + "); showing truck 0");
        warnedStoredId_ = true;
    }
    return 0;
}

// The level reads the menu's last choice after the menu is gone: keep that,
// and let go of the controller and the showroom's objects.
void Manager_Main::OnDestroy() {
    if (mm.get() == this) RememberMenuCarChoice(world(), {PresentCar_ID, myotp});
    game::ReleaseStatic(mm, this);
    for (auto* list : {&All_Cars, &All_CarsUI, &All_ChainedCarsUI, &All_CarnamesUI, &winchdisplayvfx,
                       &winchlinesdisplayvfx, &protips})
        list->clear();
    CarsData.reset();
    statistics.reset();
    for (auto* o : {&watchavideotyre,  &tyreequip,      &tyreequipped,
                    &watchavideowinch, &winchequip,     &winchequipped,
                    &coinsShort,       &Play_btn,       &Play_btn_text,
                    &Buy_Btn,          &Buy_Btn_text,   &buy_Btn_center,
                    &lock_image,       &watchavideo,    &watchvideo_txt,
                    &ActiveTuning,     &Inactivetuning, &CarSelectUI,
                    &CarSelectedUI,    &blckscreen,     &menu,
                    &Camkit,           &centercam,      &currentcar})
        o->reset();
}

void Manager_Main::Start() {
    // The showroom has filled the fleet by now; the wake step could not tell.
    PresentCar_ID = StoredCarId();
    if (!protips.empty()) {
        ShowAll(protips, false);
        // Never the last tip, as the game always did; a single tip still shows.
        const int top = std::max(0, static_cast<int>(protips.size()) - 2);
        // The world's numbers, so a run with --seed shows the same tip every time.
        Show(protips[static_cast<size_t>(std::uniform_int_distribution<int>(0, top)(world().random()))],
             true);
    }
    if (GameState::GetInt(keys::Tuning) == 1) {
        eng::log::Info(std::to_string(GameState::GetInt(keys::Tuning)));
        return;
    }
    CarSelectUIEnable();
    eng::log::Info(std::to_string(PresentCar_ID));
    GameState::SetInt(keys::Car(0), 1);
    GameState::SetInt(keys::Tuning, 0);
    GameState::SetInt(keys::CarTuning(0), 1);
    if (GameState::GetInt(keys::FromGame) != 0) {
        ShowcaseStep();
        carchange();
        Show(menu, true);
    } else {
        eng::log::Info("Tuning" + std::to_string(GameState::GetInt(keys::Tuning)));
        ShowcaseStep();
        carchange();
    }
    DisplayTuning();
}

// Every third menu start shows the first truck still to be bought.
void Manager_Main::ShowcaseStep() {
    const int count = GameState::GetInt(keys::playcount);
    if (count <= 1) {
        GameState::SetInt(keys::playcount, count + 1);
        PresentCar_ID = StoredCarId();
    } else {
        GameState::SetInt(keys::playcount, 0);
        PresentCar_ID = lockcarnumber();
        GameState::SetInt(keys::currentcarid, PresentCar_ID);
    }
}

int Manager_Main::lockcarnumber() {
    // Bounded by the fleet: an id past the last truck would show nothing.
    for (int id = 1; id < carCount(); ++id)
        if (!Owned(id)) return id;
    return 0;
}

// A truck priced at nothing is the player's from the start, like truck 0.
bool Manager_Main::Owned(int id) const {
    if (GameState::GetInt(keys::Car(id)) == 1) return true;
    const int* price = At(All_car_Prices, id);
    return price && *price == 0 && At(All_Cars, id);
}

bool Manager_Main::Drivable(int id) const {
    return Owned(id) || UnlockedForTry(id);
}

bool Manager_Main::UnlockedForTry(int id) {
    return std::find(SessionUnlockedCars.begin(), SessionUnlockedCars.end(), id) != SessionUnlockedCars.end();
}

void Manager_Main::RefreshEquipmentButtons() {
    auto refresh = [](bool owned, bool selected, const eng::ObjectRef& offer, const eng::ObjectRef& equip,
                      const eng::ObjectRef& equipped) {
        Show(offer, !owned);
        Show(equip, owned && !selected);
        Show(equipped, owned && selected);
    };
    refresh(GameState::GetInt(keys::CarChainedTyre(PresentCar_ID)) == 1,
            GameState::GetInt(keys::ChainedCarSelected) != 0, watchavideotyre, tyreequip, tyreequipped);
    refresh(GameState::GetInt(keys::CarWinch(PresentCar_ID)) == 1,
            GameState::GetInt(keys::CarwinchSelected) != 0, watchavideowinch, winchequip, winchequipped);
}

void Manager_Main::Update() {
    if (const auto* car = At(All_Cars, PresentCar_ID); car && *car)
        GameState::SetString(keys::CarName, (*car)->name);
    if (Drivable(PresentCar_ID)) {
        myotp = false;
        Show(Play_btn, true);
        Show(Play_btn_text, true);
        for (const auto* o :
             {&Buy_Btn, &buy_Btn_center, &Buy_Btn_text, &lock_image, &watchavideo, &watchvideo_txt})
            Show(*o, false);
    } else {
        myotp = true;
        Show(Play_btn, false);
        for (const auto* o : {&buy_Btn_center, &Buy_Btn, &Play_btn_text, &Buy_Btn_text, &lock_image})
            Show(*o, true);
        // A truck whose try costs no video has nothing to watch for.
        const bool tryByVideo = CarsData && PresentCar_ID >= 0 && PresentCar_ID < CarsData->count() &&
                                CarsData->GetCarData(PresentCar_ID)->RequiredAdsToTry > 0;
        Show(watchavideo, tryByVideo);
        Show(watchvideo_txt, tryByVideo);
        if (Buy_Btn && Buy_Btn->childCount() > 0) {
            const int* price = At(All_car_Prices, PresentCar_ID);
            SetLabel(Buy_Btn->GetChild(0), FormatCoinBalance(price ? *price : 0));
        }
    }
    const bool tunable = GameState::GetInt(keys::CarTuning(PresentCar_ID)) == 1;
    Show(ActiveTuning, tunable);
    Show(Inactivetuning, !tunable);
    if (auto* strip = gameObject().GetComponent<LevelPageStrip>()) strip->One_Update();
    RefreshEquipmentButtons();
    if (coinsShort && coinsShort->activeSelf() && world().time().unscaledTime() >= coinsShortUntil_)
        Show(coinsShort, false);
}

void Manager_Main::carchange() {
    ShowAll(All_CarsUI, false);
    ShowAll(All_CarnamesUI, false);
    ShowAll(All_ChainedCarsUI, false);
    if (const auto* plate = At(All_CarnamesUI, PresentCar_ID)) Show(*plate, true);
    const bool chained = GameState::GetInt(keys::CarChainedTyre(PresentCar_ID)) == 1 &&
                         GameState::GetInt(keys::ChainedCarSelected) == 1;
    if (const auto* model = At(chained ? All_ChainedCarsUI : All_CarsUI, PresentCar_ID)) Show(*model, true);
}

void Manager_Main::NextCar() {
    Show(blckscreen, true);
    Invoke("ShowNextCar", 0.8f);
}

void Manager_Main::PrevCar() {
    Show(blckscreen, true);
    eng::log::Info(std::to_string(PresentCar_ID));
    Invoke("ShowPrevCar", 0.8f);
}

void Manager_Main::sameCardisplay() {
    Show(blckscreen, true);
    Invoke("ShowSameCar", 0.3f);
}

void Manager_Main::ShowNextCar() {
    PresentCar_ID = PresentCar_ID + 1 >= carCount() ? 0 : PresentCar_ID + 1;
    Switched();
}

void Manager_Main::ShowPrevCar() {
    PresentCar_ID = PresentCar_ID <= 0 ? carCount() - 1 : PresentCar_ID - 1;
    Switched();
}

void Manager_Main::ShowSameCar() {
    Switched();
}

// The black cover only hides the swap of models, so it goes with the swap.
void Manager_Main::Switched() {
    GameState::SetInt(keys::currentcarid, PresentCar_ID);
    carchange();
    // The trucks stand ready from the menu's start; the one now shown takes
    // its own stored tuning.
    DisplayTuning();
    Show(blckscreen, false);
}

void Manager_Main::buy_Car() {
    const int* price = At(All_car_Prices, PresentCar_ID);
    if (!price || !At(All_Cars, PresentCar_ID)) {
        // Never own a truck that is not in the showroom, for nothing.
        eng::log::Warning("menu: no truck " + std::to_string(PresentCar_ID) + " to buy");
        return;
    }
    const int cost = *price;
    if (!coins::Spend(cost)) {
        eng::log::Info("you don't have enough coins");
        const int64_t missing = static_cast<int64_t>(cost) - GameState::GetInt(keys::TotalCoinsGame);
        if (missing > 0) ShowCoinsShort(missing);
        return;
    }
    GameState::SetInt(keys::Car(PresentCar_ID), 1);
}

// The popup has closed already; the player still learns why nothing was bought.
void Manager_Main::ShowCoinsShort(int64_t missing) {
    if (!coinsShort) return;
    const std::string count = FormatCoinBalance(missing);
    SetLabel(coinsShort, "You need " + count + (missing == 1 ? " more coin" : " more coins"));
    Show(coinsShort, true);
    coinsShortUntil_ = world().time().unscaledTime() + kCoinsShortSeconds;
}

void Manager_Main::Play_BtnFun() {
    if (myotp) {
        GameState::SetInt(keys::currentcarid, 0);
        PresentCar_ID = 0;
        // The level spawns the truck "CarName" names: make it the one shown now.
        if (const auto* car = At(All_Cars, 0); car && *car) GameState::SetString(keys::CarName, (*car)->name);
    }
    world().LoadScene(scenes::Game);
}

void Manager_Main::FreeRoam() {
    GameState::SetInt(keys::Tuning, 0);
    GameState::SetInt(keys::FreeRoam, 1);
    TuningEnable();
}

void Manager_Main::Tuning_() {
    if (GameState::GetInt(keys::CarTuning(PresentCar_ID)) == 1) {
        GameState::SetInt(keys::Tuning, 1);
        TuningEnable();
        return;
    }
    SetVideoRewardType("carmodify");
    watchavideomethod();
}

void Manager_Main::TuningEnable() {
    world().LoadScene(scenes::NewTuning);
}

void Manager_Main::CarSelectUIEnable() {
    Show(CarSelectUI, true);
    Show(CarSelectedUI, false);
    ShowAll(winchdisplayvfx, false);
    ShowAll(winchlinesdisplayvfx, false);
}

void Manager_Main::CarSelectedUIEnable() {
    eng::log::Info("check again");
    Show(CarSelectUI, false);
    Show(CarSelectedUI, true);
    ShowAll(winchdisplayvfx, true);
    ShowAll(winchlinesdisplayvfx, true);
}

void Manager_Main::tuningon() {
    if (!Camkit) return;
    if (auto* panel = Camkit->GetComponentInChildren<GUITuning>(true)) panel->SetEnabled(true);
}

// The shown truck's wheels take its stored tuning again (after browsing).
void Manager_Main::DisplayTuning() {
    if (eng::GameObject* wheels = world().Find("Wheels"))
        if (auto* tuning = wheels->GetComponent<MechanicTuning>()) tuning->checkwheeltuning();
}
void Manager_Main::camtocurrentcar() {
    if (!centercam) return;
    if (auto* follow = centercam->GetComponent<myFollowCam>()) follow->target = currentcar;
}

// Store pages open through the platform layer, which has no browser yet.
// Both store addresses are settings ("storeLinks"); without one the button
// only says so, and the link goes through the URL opener's scheme check.
void Manager_Main::moregames() {
    const auto* settings = world().service<eng::Settings>();
    const std::string page = settings ? settings->GetString("storeLinks.developerPage") : "";
    if (page.empty()) {
        eng::log::Info("open developer page: no address set");
        return;
    }
    eng::sdk::OpenURL(page);
}
void Manager_Main::RATEGAME() {
    const auto* settings = world().service<eng::Settings>();
    const std::string id = settings ? settings->GetString("storeLinks.packageId") : "";
    if (id.empty()) {
        eng::log::Info("open store page: no package id set");
        return;
    }
    eng::sdk::OpenURL("market://details?id=" + id);
}

void Manager_Main::SetVideoRewardType(std::string type) {
    RewardedVideoScript::fromvideo = std::move(type);
}

void Manager_Main::wantcoins() {
    SetVideoRewardType("coins");
}

void Manager_Main::dontwantcoins() {
    SetVideoRewardType("getcar");
}

// Pays out whatever type was stored last, as the showroom's video offer does.
void Manager_Main::watchavideomethod() {
    RewardedVideoScript::ShowRewardBasedVideo();
}

void Manager_Main::tyrewatch() {
    SetVideoRewardType("chaintyre");
    watchavideomethod();
}

void Manager_Main::Carwinchcheck() {
    SetVideoRewardType("winch");
    watchavideomethod();
}

void Manager_Main::upgradecarcheck() {
    SetVideoRewardType("upgradecar");
    watchavideomethod();
}

void Manager_Main::upgradedcar() {
    UpgradeCar(PresentCar_ID);
}

void Manager_Main::enabledisablechaintyres() {
    GameState::SetInt(keys::ChainedCarSelected, GameState::GetInt(keys::ChainedCarSelected) == 0 ? 1 : 0);
    carchange();
}

void Manager_Main::enabledisableWinch() {
    GameState::SetInt(keys::CarwinchSelected, GameState::GetInt(keys::CarwinchSelected) == 0 ? 1 : 0);
    carchange();
}

void Manager_Main::CarTyrecheck_button() {
    if (GameState::GetInt(keys::CarChainedTyre(PresentCar_ID)) == 1) {
        enabledisablechaintyres();
        eng::log::Info("selected");
    } else {
        tyrewatch();
        eng::log::Info(" no selected");
    }
}

void Manager_Main::CarWinchcheck_button() {
    if (GameState::GetInt(keys::CarWinch(PresentCar_ID)) == 1) {
        enabledisableWinch();
        eng::log::Info("selected");
    } else {
        Carwinchcheck();
        eng::log::Info(" no selected");
    }
}

// Every step acts on the truck on show when the video ends.
void Manager_Main::WatchedRewardedVideo() {
    const std::string& type = RewardedVideoScript::fromvideo;
    const int id = PresentCar_ID;
    if (type == "upgradecar") {
        upgradedcar();
    } else if (type == "winch") {
        GrantWinchStep(id);
    } else if (type == "getcar") {
        GrantTryStep(id, CarsData.get(), SessionUnlockedCars);
    } else if (type == "carmodify") {
        GameState::SetInt(keys::CarTuning(id), 1);
    } else if (type == "unlockNextLevel") {
        UnlockNextLevel();
    } else if (type == "coins") {
        coins::Add(1000);
    } else if (type == "chaintyre") {
        GrantTyreStep(id);
    } else {
        eng::log::Error("Unsupported rewarded video reward type");
    }
}

void Manager_Main::GameStatring() {
    const auto at = std::find(SessionUnlockedCars.begin(), SessionUnlockedCars.end(), PresentCar_ID);
    if (at != SessionUnlockedCars.end()) SessionUnlockedCars.erase(at);
}

void Manager_Main::UnlockNextLevel() {
    GameState::SetInt(keys::HighLev, CountUp(GameState::GetInt(keys::HighLev)));
    LevelUnlocked.Raise();
}

void Manager_Main::Register(eng::Registry& registry) {
    registry.Register<Manager_Main>("Manager_Main")
        .Field("All_Cars", &Manager_Main::All_Cars)
        .Field("All_CarsUI", &Manager_Main::All_CarsUI)
        .Field("All_ChainedCarsUI", &Manager_Main::All_ChainedCarsUI)
        .Field("All_CarnamesUI", &Manager_Main::All_CarnamesUI)
        .Field("All_car_Prices", &Manager_Main::All_car_Prices)
        .Field("PresentCar_ID", &Manager_Main::PresentCar_ID)
        .Field("myotp", &Manager_Main::myotp)
        .Field("Play_btn", &Manager_Main::Play_btn)
        .Field("Play_btn_text", &Manager_Main::Play_btn_text)
        .Field("Buy_Btn", &Manager_Main::Buy_Btn)
        .Field("Buy_Btn_text", &Manager_Main::Buy_Btn_text)
        .Field("buy_Btn_center", &Manager_Main::buy_Btn_center)
        .Field("lock_image", &Manager_Main::lock_image)
        .Field("watchavideo", &Manager_Main::watchavideo)
        .Field("watchvideo_txt", &Manager_Main::watchvideo_txt)
        .Field("ActiveTuning", &Manager_Main::ActiveTuning)
        .Field("Inactivetuning", &Manager_Main::Inactivetuning)
        .Field("CarSelectUI", &Manager_Main::CarSelectUI)
        .Field("CarSelectedUI", &Manager_Main::CarSelectedUI)
        .Field("blckscreen", &Manager_Main::blckscreen)
        .Field("menu", &Manager_Main::menu)
        .Field("Camkit", &Manager_Main::Camkit)
        .Field("centercam", &Manager_Main::centercam)
        .Field("currentcar", &Manager_Main::currentcar)
        .Field("winchdisplayvfx", &Manager_Main::winchdisplayvfx)
        .Field("winchlinesdisplayvfx", &Manager_Main::winchlinesdisplayvfx)
        .Field("protips", &Manager_Main::protips)
        .Field("coinsShort", &Manager_Main::coinsShort)
        .Field("watchavideotyre", &Manager_Main::watchavideotyre)
        .Field("tyreequip", &Manager_Main::tyreequip)
        .Field("tyreequipped", &Manager_Main::tyreequipped)
        .Field("watchavideowinch", &Manager_Main::watchavideowinch)
        .Field("winchequip", &Manager_Main::winchequip)
        .Field("winchequipped", &Manager_Main::winchequipped)
        .Field("CarsData", &Manager_Main::CarsData)
        .Field("statistics", &Manager_Main::statistics)
        .Static("SessionUnlockedCars", &Manager_Main::SessionUnlockedCars)
        .Op("NextCar", &Manager_Main::NextCar)
        .Op("PrevCar", &Manager_Main::PrevCar)
        .Op("sameCardisplay", &Manager_Main::sameCardisplay)
        .Op("ShowNextCar", &Manager_Main::ShowNextCar)
        .Op("ShowPrevCar", &Manager_Main::ShowPrevCar)
        .Op("ShowSameCar", &Manager_Main::ShowSameCar)
        .Op("buy_Car", &Manager_Main::buy_Car)
        .Op("Play_BtnFun", &Manager_Main::Play_BtnFun)
        .Op("FreeRoam", &Manager_Main::FreeRoam)
        .Op("Tuning_", &Manager_Main::Tuning_)
        .Op("TuningEnable", &Manager_Main::TuningEnable)
        .Op("CarSelectUIEnable", &Manager_Main::CarSelectUIEnable)
        .Op("CarSelectedUIEnable", &Manager_Main::CarSelectedUIEnable)
        .Op("carchange", &Manager_Main::carchange)
        .Op("lockcarnumber", &Manager_Main::lockcarnumber)
        .Op("tuningon", &Manager_Main::tuningon)
        .Op("DisplayTuning", &Manager_Main::DisplayTuning)
        .Op("camtocurrentcar", &Manager_Main::camtocurrentcar)
        .Op("moregames", &Manager_Main::moregames)
        .Op("RATEGAME", &Manager_Main::RATEGAME)
        .Op("SetVideoRewardType", &Manager_Main::SetVideoRewardType)
        .Op("watchavideomethod", &Manager_Main::watchavideomethod)
        .Op("UnlockNextLevel", &Manager_Main::UnlockNextLevel)
        .Op("wantcoins", &Manager_Main::wantcoins)
        .Op("dontwantcoins", &Manager_Main::dontwantcoins)
        .Op("tyrewatch", &Manager_Main::tyrewatch)
        .Op("Carwinchcheck", &Manager_Main::Carwinchcheck)
        .Op("upgradecarcheck", &Manager_Main::upgradecarcheck)
        .Op("upgradedcar", &Manager_Main::upgradedcar)
        .Op("CarTyrecheck_button", &Manager_Main::CarTyrecheck_button)
        .Op("CarWinchcheck_button", &Manager_Main::CarWinchcheck_button)
        .Op("enabledisablechaintyres", &Manager_Main::enabledisablechaintyres)
        .Op("enabledisableWinch", &Manager_Main::enabledisableWinch)
        .Op("WatchedRewardedVideo", &Manager_Main::WatchedRewardedVideo)
        .Op("GameStatring", &Manager_Main::GameStatring);
}
