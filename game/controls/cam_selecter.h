#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// Keeps one camera rig of the level active and remembers the choice in "CAM".
// The button steps through the first count − 1 rigs; the last is reached only
// through a stored index.
class CamSelecter : public eng::Component {
  public:
    std::vector<eng::ObjectRef> camList;  // the rigs, in cycling order
    int camIndex = 0;                     // the active rig

    void Awake() override;
    void Start() override;
    void NextCam();
    // Points every rig of the list at `car`, shown or not, so the rig chosen
    // later follows the truck driven now (a respawned one too).
    void SetTarget(eng::ObjectRef car);

    static void Register(eng::Registry& registry);

  private:
    void ShowOnly(int index);
};
