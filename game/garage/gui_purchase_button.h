#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/game_object.h"
#include "game/garage/gui_purchase_dialog.h"

namespace eng {
class Registry;
class Label;
}  // namespace eng

class Garage;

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
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    static void Register(eng::Registry& registry);

  private:
    void Answered(DialogReturn answer);
    eng::ScopedConnection answer_;
    eng::ScopedConnection priceShown_;
};
