#include "game/state/car_choice.h"

namespace {

// Weak: the menu's own static reference decides how long its controller lives.
std::weak_ptr<const MenuCarSelection>& Selection() {
    static std::weak_ptr<const MenuCarSelection> selection;
    return selection;
}

}  // namespace

void SetMenuCarSelection(std::weak_ptr<const MenuCarSelection> selection) {
    Selection() = std::move(selection);
}

MenuCarChoice LastMenuCarChoice() {
    MenuCarChoice choice;
    if (const auto selection = Selection().lock()) {
        choice.presentCarId = selection->shownCarId();
        choice.notOwned = selection->shownCarNotOwned();
    }
    return choice;
}
