#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// Asks a new player how to steer, on the first drive: a prompt over the sky
// with the three styles, shown until a style is picked (here or in the
// settings window) or the prompt is closed, then never again. It pauses
// nothing: the wheel, the default, works while it is up.
class FirstRunStyle : public eng::Component {
  public:
    eng::ObjectRef prompt;

    void Start() override;
    void Update() override;
    void Close();  // the prompt's close button: no choice, not asked again

    static void Register(eng::Registry& registry);
};
