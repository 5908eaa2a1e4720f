#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/game_object.h"
#include "game/garage/gui_purchase_dialog.h"

namespace eng {
class Registry;
class World;
class Label;
class Sprite;
}  // namespace eng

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
    bool Locked() const;  // still for sale: priced and not bought

    // A mode's own buttons ask this before opening it: when a control of the
    // scene (on a page shown or not) still sells `scene`, its purchase dialog
    // opens and the answer is true; the mode must not open then.
    static bool OfferIfLocked(const eng::World& world, std::string_view scene);

    static void Register(eng::Registry& registry);

  private:
    void Answered(DialogReturn answer);
    eng::ScopedConnection answer_;
};
