#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

// The level caption: "LEVEL " and the scene's name without `filter`.
class GUILevelNoView : public eng::Component {
  public:
    std::string filter;  // removed from the scene name ("T1_")

    void Start() override;
};

// Lights the celebration effects when the truck's body reaches the finish.
class finishparticlescript : public eng::Component {
  public:
    std::vector<eng::ObjectRef> partical;

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
};

class tryAgainButton : public eng::Component {
  public:
    void OnClick();
};
