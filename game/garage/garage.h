#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
class Label;
class Panel;
class Sprite;
}  // namespace eng

class GUIPurchaseButton;

// The garage: a turntable of the fleet's trucks with their prices and level
// bonus, and a chain of pages (garage, mode, challenges, missions, maps).
// Turntable entry i is truck i. The shown truck is kept under "DEFCAR".
class Garage : public eng::Component {
  public:
    static inline eng::Event<Garage, std::string> OnChangeCurrentCar;  // the shown truck's resource name

    std::vector<std::string> trucks;            // resource names, in turntable order (truck ids)
    eng::ObjectRef turntable;                   // where the trucks stand
    std::vector<eng::ObjectRef> cars, shadows;  // one entry per truck, filled as the garage wakes
    std::vector<int> prices;                    // coins
    std::vector<float> startY;                  // height the truck stands at when shown
    std::vector<int> levelBonus;                // coins a level pays on top with this truck
    int defaultCarIndex = 0;
    int carIndex = 0;
    eng::ObjectRef fakeLoading;
    float loadingDelay = 0.5f;
    eng::ObjectRef GameGuiParent;
    eng::ObjectRef Page_01, Page_02, Page_03, Page_04, Page_05;
    eng::ObjectRef levelBonusLB;
    eng::ObjectRef rightButton, leftButton, purchaseButton, startButton;

    void Awake() override;
    void Start() override;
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

    int carCount() const { return static_cast<int>(cars.size()); }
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
};

enum class DialogReturn { Cancel = 0, Confirm = 1 };

// The one confirmation of every coin purchase in the garage. Each listener
// drops its subscription as its first step, so an answer reaches it once.
class GUIPurchaseDialog : public eng::Component {
  public:
    static inline std::shared_ptr<GUIPurchaseDialog> instance;
    static inline eng::Event<GUIPurchaseDialog, DialogReturn> OnReturnDialog;

    eng::ObjectRef dialogWindow;
    eng::ObjectRef priceLB;
    eng::ObjectRef shortLB;  // "Not enough coins": the price is beyond the balance

    void Awake() override;
    void OnDestroy() override;

    void ShowWindow(int price);
    void ClickConfirm();
    void ClickCancel();

    static void Register(eng::Registry& registry);
};

// Charges `price` coins when the balance holds them; false (nothing taken) otherwise.
bool ChargeCoins(int price);

// The turntable's buy button: shows the shown truck's price, asks the dialog
// and buys the truck on Confirm.
class GUIPurchaseButton : public eng::Component {
  public:
    std::shared_ptr<eng::Label> priceLB;
    std::shared_ptr<Garage> garage;
    int price = 0;
    std::string carName;
    eng::ObjectRef blink;  // the sprite that blinks when tapped

    void SetActiveCar(std::string name, int newPrice);
    void OnClick();
    void EndBlink();
    void OnDestroy() override;

    static void Register(eng::Registry& registry);

  private:
    void Answered(DialogReturn answer);
    eng::ScopedConnection answer_;
};

// A tuning item sold for coins, per truck ("CarTuning" + id).
class TuningPaidControl : public eng::Component {
  public:
    eng::ObjectRef lockGroup;
    std::shared_ptr<eng::Sprite> mainSprite;
    eng::ObjectRef mainCollider;  // the button; off while locked
    int price = 25000;
    std::string carname;
    std::shared_ptr<Garage> garage;

    void OnEnable() override;
    void OnDisable() override;
    void UnLock();
    void Lock();
    void ClickBuyTuning();

    static void Register(eng::Registry& registry);

  private:
    void Refresh();
    void Answered(DialogReturn answer);
    eng::ScopedConnection answer_, carChanged_;
};

// A game mode sold for coins, kept under "PaidMode" + scene_name.
class PaidModeControl : public eng::Component {
  public:
    eng::ObjectRef buttonCollider;  // the mode's button: taps open it once bought
    std::shared_ptr<eng::Sprite> texture;
    eng::ObjectRef normGroup, lockGroup, storePanel;
    std::string scene_name;
    int price = 0;
    std::shared_ptr<eng::Label> priceLB;

    void Start() override;
    void unlockScene();
    void ClickBuyNow();

    static void Register(eng::Registry& registry);

  private:
    void Answered(DialogReturn answer);
    eng::ScopedConnection answer_;
};

// The coin balance, in digit groups.
class GUICoinLabel : public eng::Component {
  public:
    void Update() override;
    void Refresh(int coins);
    static void Register(eng::Registry& registry);
};

// One button of the garage's numbered level list.
class GUILevelButton : public eng::Component {
  public:
    int levelNo = 1;
    std::shared_ptr<eng::Label> lvNumber;
    eng::ObjectRef lockObj, playObj;
    bool clickEn = false;

    void Awake() override;
    void Start() override;
    void OnClick();

    static void Register(eng::Registry& registry);
};
