#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

// The bonus level's HUD: won when the trailer reaches the end point, lost when
// a bonus crate touches the ground, whichever comes first.
class GUIBonusLevel : public eng::Component {
  public:
    eng::ObjectRef endPanel, succecText, errorText;
    eng::ObjectRef controlPanel, pausePanel, buttonsPanel;
    bool endBonus = false;  // won
    bool gameover = false;  // lost

    void OnEnable() override;
    void Dorse__OnSuccesBonus();
    void BonusLoad__OnErrorBonus();
    void ClickPause();
    void ClickContunie();
    void ClickGoMain();
    void GoExit();
};
