#pragma once

#include "engine/core/component.h"

namespace eng {
class Registry;
}

// Background music of the menu and of play, on the scene object "DATABASE".
// The tracks themselves arrive with the audio layer; for now the switches are
// logged so the scene flow can be followed and tested.
class MusicManager : public eng::Component {
  public:
    void OpenGamePlay();
    void OpenMainMenu();

    static void Register(eng::Registry& registry);
};
