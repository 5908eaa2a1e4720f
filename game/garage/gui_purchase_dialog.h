#pragma once

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// What the player answered the purchase dialog.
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

// Asks the dialog for `price`, answering once to `handler` through `held`:
// the caller's connection, so an answer never reaches a component gone since.
void AskDialog(eng::ScopedConnection& held, int price, std::function<void(DialogReturn)> handler);

// Charges `price` coins when the balance holds them; false (nothing taken) otherwise.
bool ChargeCoins(int price);
