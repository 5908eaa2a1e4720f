#pragma once

#include <memory>

#include "engine/core/component.h"

namespace eng {
class Registry;
class Label;
}  // namespace eng

class Manager_Main;

// The coin purchase popup: offers the shown truck at its price.
class BuyCarPopup : public eng::Component {
  public:
    std::shared_ptr<Manager_Main> _managerMain;
    std::shared_ptr<eng::Label> _carCost;

    void OnEnable() override;
    void OpenPopup();
    void ClosePopup();
    void BuyCar();

    static void Register(eng::Registry& registry);
};
