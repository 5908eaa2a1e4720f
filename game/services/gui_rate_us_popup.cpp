#include "game/services/gui_rate_us_popup.h"

#include "engine/data/registry.h"
#include "game/common/scene_objects.h"
#include "game/state/counter.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

void GUIRateUsPopup::Start() {
    const int oc = GameState::GetInt(keys::OC, 0);
    if (oc == 3 || oc == 10 || oc == 20 || oc == 30) {
        game::Show(RtUspanel, true);
    } else {
        GameState::SetInt(keys::OC, CountUp(oc));
    }
}

void GUIRateUsPopup::ClickGo() {
    GameState::SetInt(keys::OC, CountUp(GameState::GetInt(keys::OC, 0)));
    game::Show(RtUspanel, false);
}

void GUIRateUsPopup::ClickClose() {
    ClickGo();
}

void GUIRateUsPopup::Register(eng::Registry& registry) {
    registry.Register<GUIRateUsPopup>("GUIRateUsPopup")
        .Field("RtUspanel", &GUIRateUsPopup::RtUspanel)
        .Op("ClickGo", &GUIRateUsPopup::ClickGo)
        .Op("ClickClose", &GUIRateUsPopup::ClickClose);
}
