#pragma once

#include <memory>

namespace eng {
class World;
}

// What a level asks of the menu's car selection, so that the level never
// includes the menu: the truck it showed last and whether that one is
// owned, and showing it again when the showroom's demonstration drive ends.
class MenuCarSelection {
  public:
    virtual ~MenuCarSelection() = default;
    virtual int shownCarId() const = 0;
    virtual bool shownCarNotOwned() const = 0;
    virtual void ShowCarAgain() = 0;
    // A level is about to load from the menu's loading screen.
    virtual void GameStarting() {}
};

// The menu's last shown truck, as its car selection left it.
struct MenuCarChoice {
    int presentCarId = 0;
    bool notOwned = false;
};

// The menu's car selection registers itself when it wakes and leaves its last
// values as it goes, so the level that follows reads them without a pointer
// into the unloaded menu. The world holds them: a world in which no menu ran
// (a test's, --scene) has the starter truck, owned.
void SetMenuCarSelection(eng::World& world, std::weak_ptr<MenuCarSelection> selection);
void RememberMenuCarChoice(eng::World& world, MenuCarChoice choice);
MenuCarChoice LastMenuCarChoice(const eng::World& world);
// Tells the live menu (if any) that a level starts.
void TellMenuGameStarting(const eng::World& world);
