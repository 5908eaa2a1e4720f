#include "game/state/car_choice.h"

#include "engine/core/world.h"

namespace {

// Lives as long as the world, across its scene changes.
struct MenuCarChoices {
    // Weak: the menu's own static reference decides how long its controller lives.
    std::weak_ptr<MenuCarSelection> selection;
    MenuCarChoice remembered;
};

}  // namespace

void SetMenuCarSelection(eng::World& world, std::weak_ptr<MenuCarSelection> selection) {
    world.OwnedService<MenuCarChoices>().selection = std::move(selection);
}

void RememberMenuCarChoice(eng::World& world, MenuCarChoice choice) {
    world.OwnedService<MenuCarChoices>().remembered = choice;
}

MenuCarChoice LastMenuCarChoice(const eng::World& world) {
    const auto* choices = world.service<MenuCarChoices>();
    if (!choices) return {};
    if (const auto selection = choices->selection.lock())
        return {selection->shownCarId(), selection->shownCarNotOwned()};
    return choices->remembered;
}

void TellMenuGameStarting(const eng::World& world) {
    if (const auto* choices = world.service<MenuCarChoices>())
        if (const auto selection = choices->selection.lock()) selection->GameStarting();
}
