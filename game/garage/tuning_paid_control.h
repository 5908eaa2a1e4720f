#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/game_object.h"
#include "game/garage/gui_purchase_dialog.h"

namespace eng {
class Registry;
class Sprite;
}  // namespace eng

class Garage;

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
