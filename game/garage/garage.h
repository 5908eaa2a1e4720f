#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// The garage: a turntable of the fleet's trucks with their prices and level
// bonus, and a chain of pages (garage, mode, challenges, missions, maps).
// Turntable entry i is truck i. The shown truck is kept under "DEFCAR".
class Garage : public eng::Component {
  public:
    static inline eng::Event<Garage, std::string> OnChangeCurrentCar;  // the shown truck's resource name
    // A truck for sale is shown: which garage, the truck's resource name, its price in coins. The buy
    // button listens, so the garage need not know it.
    static inline eng::Event<Garage, const Garage*, std::string, int> OnPriceShown;

    // One truck of the turntable. `car` is the stand named after the truck's
    // resource; the truck itself is built onto it as the garage wakes.
    struct carObjGroup {
        eng::ObjectRef car, shadow;
        int price = 0;        // coins
        float startY = 0.0f;  // height the truck stands at when shown

        // Truck and shadow on or off, the truck back at its height either way.
        void OnOff(bool on) const;
        void SetStartPos() const;
    };

    std::vector<carObjGroup> carList;  // in turntable order (truck ids)
    eng::ObjectRef turntable;          // where the trucks stand
    std::vector<int> levelBonus;       // coins a level pays on top with this truck
    int defaultCarIndex = 0;
    int carIndex = 0;
    eng::ObjectRef fakeLoading;
    float loadingDelay = 0.5f;
    eng::ObjectRef GameGuiParent;
    eng::ObjectRef Page_01, Page_02, Page_03, Page_04, Page_05;
    eng::ObjectRef levelBonusLB;
    eng::ObjectRef carNameLB;  // the shown truck's name, as the showroom calls it
    eng::ObjectRef rightButton, leftButton, purchaseButton, startButton;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void InvokeStart();
    void clickNext();
    void clickBack();
    void DrawScane();
    void InitPriceButtons(int index);
    void OnNewCarPurchase();
    void ClickPlayGame();
    void Back_Page_02();
    void Back_Page_03();
    void Back_Page_04();
    void Back_Page_05();
    void ClickMode_Challange();
    void ClickMissions();
    void ClickRealMaps();
    void ClickMode_FreeDrive();
    void ClickMode_FreeDrive_2();
    void ClickTuning();
    void ClickStart();
    void ClickHome();

    int carCount() const { return static_cast<int>(carList.size()); }
    // A truck is the player's when bought or priced at nothing.
    bool Owned(int index) const;
    int Price(int index) const;
    std::string CarName(int index) const;

    static void Register(eng::Registry& registry);

  private:
    void Browsed();
    void ShowCar(int index, bool on);
    void Fade(const eng::ObjectRef& page, float alpha);
    bool warnedDefault_ = false;
    eng::ScopedConnection cloudRefresh_;
};
