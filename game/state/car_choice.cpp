#include "game/state/car_choice.h"

namespace {

// Weak: the menu's own static reference decides how long its controller lives.
std::weak_ptr<MenuCarSelection>& Selection() {
    static std::weak_ptr<MenuCarSelection> selection;
    return selection;
}

MenuCarChoice& Remembered() {
    static MenuCarChoice choice;
    return choice;
}

}  // namespace

void SetMenuCarSelection(std::weak_ptr<MenuCarSelection> selection) {
    Selection() = std::move(selection);
}

void RememberMenuCarChoice(MenuCarChoice choice) {
    Remembered() = choice;
}

MenuCarChoice LastMenuCarChoice() {
    if (const auto selection = Selection().lock())
        return {selection->shownCarId(), selection->shownCarNotOwned()};
    return Remembered();
}

void TellMenuGameStarting() {
    if (const auto selection = Selection().lock()) selection->GameStarting();
}
