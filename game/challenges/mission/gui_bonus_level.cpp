#include "game/challenges/mission/gui_bonus_level.h"

#include "game/challenges/mission/dorse.h"
#include "game/challenges/mission/load_item.h"
#include "game/common/scene_objects.h"
#include "game/state/scene_loader.h"

using game::Show;

void GUIBonusLevel::OnEnable() {
    ListenWhileEnabled(Dorse::OnSuccesBonus.Connect(this, &GUIBonusLevel::Dorse__OnSuccesBonus));
    ListenWhileEnabled(BonusLoad::OnErrorBonus.Connect(this, &GUIBonusLevel::BonusLoad__OnErrorBonus));
}

void GUIBonusLevel::Dorse__OnSuccesBonus() {
    Show(controlPanel, false);
    if (gameover || endBonus) return;
    endBonus = true;
    Show(endPanel, true);
    Show(errorText, false);
    Show(succecText, true);
}

void GUIBonusLevel::BonusLoad__OnErrorBonus() {
    Show(controlPanel, false);
    if (endBonus) return;
    gameover = true;
    Show(endPanel, true);
    Show(errorText, true);
    Show(succecText, false);
}

void GUIBonusLevel::ClickPause() {
    Show(buttonsPanel, false);
    Show(controlPanel, false);
    Show(pausePanel, true);
}
void GUIBonusLevel::ClickContunie() {
    Show(buttonsPanel, true);
    Show(controlPanel, true);
    Show(pausePanel, false);
}
void GUIBonusLevel::ClickGoMain() {
    SceneLoader::GoMain();
}
void GUIBonusLevel::GoExit() {
    SceneLoader::GoMain();
}
