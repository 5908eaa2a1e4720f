#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// Asks a new player how to steer, on the first drive: a prompt over the sky
// with the three styles, shown until a style is picked (here or in the
// settings window) or the prompt is closed, then never again. The level
// holds while it asks (the result screen reads Asking), and driving on
// without an answer keeps the style in use, as closing it does. The HUD hints
// that would draw over it stay hidden until it goes.
class FirstRunStyle : public eng::Component {
  public:
    eng::ObjectRef prompt;
    std::vector<eng::ObjectRef> covers;  // HUD hints drawn above the prompt

    void Start() override;
    void Update() override;
    void Close();  // the prompt's close button: no choice, not asked again

    bool Asking() const;  // no style chosen yet, in a scene that asks

    static void Register(eng::Registry& registry);

  private:
    void Ask(bool on);
    void HideCovers();
    std::vector<eng::ObjectRef> hidden_;  // covers this prompt hid, shown again as it goes
};
