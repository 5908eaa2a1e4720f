#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/state/car_choice.h"

namespace eng {
class Registry;
}

class CarsDataSO;
class StatiticsScript;

// The level grid's page strip beside the car selection on the menu's root
// (manager_Ui, which builds on this file): the car selection steps it once a
// frame.
class LevelPageStrip {
  public:
    virtual ~LevelPageStrip() = default;
    virtual void One_Update() = 0;
};

// The showroom's car selection: which truck is shown, whether it can be
// driven or must be bought, buying it with coins, and the ways out of the
// menu. Parallel arrays are indexed by car id; their length is All_Cars'.
class Manager_Main : public eng::Component, public MenuCarSelection {
  public:
    // The live menu's controller; cleared as the menu goes. What the level
    // needs of it afterwards (which truck was shown, whether it was locked) is
    // left with the car choice (game/state/car_choice.h).
    static inline std::shared_ptr<Manager_Main> mm;
    // Raised after a video raised "HighLev"; level buttons listen while enabled.
    static inline eng::Event<Manager_Main> LevelUnlocked;

    std::vector<eng::ObjectRef> All_Cars, All_CarsUI, All_ChainedCarsUI, All_CarnamesUI;
    std::vector<int> All_car_Prices;

    int PresentCar_ID = 0;
    bool myotp = false;

    eng::ObjectRef Play_btn, Play_btn_text, Buy_Btn, Buy_Btn_text, buy_Btn_center, lock_image;
    eng::ObjectRef watchavideo, watchvideo_txt, ActiveTuning, Inactivetuning;
    eng::ObjectRef CarSelectUI, CarSelectedUI, blckscreen, menu, Camkit, centercam, currentcar;
    std::vector<eng::ObjectRef> winchdisplayvfx, winchlinesdisplayvfx, protips;
    // Equipment buttons: offer for videos, equip, equipped.
    eng::ObjectRef watchavideotyre, tyreequip, tyreequipped, watchavideowinch, winchequip, winchequipped;
    std::shared_ptr<CarsDataSO> CarsData;         // the fleet's video prices
    std::shared_ptr<StatiticsScript> statistics;  // the showroom's bars
    // Trucks lent for a try by videos, one entry per try; never stored, so a
    // restart of the program ends every try.
    static inline std::vector<int> SessionUnlockedCars;
    eng::ObjectRef coinsShort;  // a label: how many coins a failed purchase lacked, shown a moment

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void NextCar();
    void PrevCar();
    void sameCardisplay();
    void buy_Car();
    void Play_BtnFun();
    void FreeRoam();
    void Tuning_();
    void TuningEnable();
    void CarSelectUIEnable();
    void CarSelectedUIEnable();
    void carchange();
    int lockcarnumber();
    void tuningon();
    void DisplayTuning();
    void camtocurrentcar();
    void moregames();
    void RATEGAME();

    void SetVideoRewardType(std::string type);
    void wantcoins();
    void dontwantcoins();
    void watchavideomethod();
    void UnlockNextLevel();
    void tyrewatch();
    void Carwinchcheck();
    void upgradecarcheck();
    void upgradedcar();
    void CarTyrecheck_button();
    void CarWinchcheck_button();
    void enabledisablechaintyres();
    void enabledisableWinch();
    void WatchedRewardedVideo();
    void GameStatring();

    // What the level that follows reads of the menu.
    int shownCarId() const override { return PresentCar_ID; }
    bool shownCarNotOwned() const override { return myotp; }
    void ShowCarAgain() override { sameCardisplay(); }
    void GameStarting() override { GameStatring(); }

    int carCount() const { return static_cast<int>(All_Cars.size()); }
    // True when the player owns the truck: bought, or priced at nothing.
    bool Owned(int id) const;
    // True when the truck can be driven: owned, or lent for a try by videos.
    bool Drivable(int id) const;

    static void Register(eng::Registry& registry);

  private:
    static constexpr double kCoinsShortSeconds = 2.5;
    // "currentcarid", or 0 (logged once) when it names no truck of the fleet.
    int StoredCarId();
    void ShowCoinsShort(int64_t missing);
    void ShowcaseStep();
    void ShowNextCar();
    void ShowPrevCar();
    void ShowSameCar();
    void Switched();
    static bool UnlockedForTry(int id);
    void RefreshEquipmentButtons();
    bool warnedStoredId_ = false;
    double coinsShortUntil_ = 0.0;  // unscaled time at which the coins message goes
};
