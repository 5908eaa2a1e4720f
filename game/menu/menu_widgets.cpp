#include "game/menu/menu_widgets.h"

#include <string>

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"
#include "game/garage/coin_format.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

using game::Show;

void rateGamePopup::Start() {
    Show(continuerate, false);
    Show(okthanks, false);
    Light(-1);
}

void rateGamePopup::clickonstar(int starno) {
    eng::log::Info(std::to_string(starno));
    Show(continuerate, starno > 2);
    Show(okthanks, starno <= 2);
    Light(starno);
}

void rateGamePopup::Light(int upTo) {
    for (size_t s = 0; s < stars_glow.size(); ++s)
        Show(stars_glow[s], static_cast<int>(s) <= upTo);
    for (size_t s = 0; s < Stars_blank.size(); ++s)
        Show(Stars_blank[s], static_cast<int>(s) > upTo);
}

void rateGamePopup::Register(eng::Registry& registry) {
    registry.Register<rateGamePopup>("rateGamePopup")
        .Field("stars_glow", &rateGamePopup::stars_glow)
        .Field("Stars_blank", &rateGamePopup::Stars_blank)
        .Field("continuerate", &rateGamePopup::continuerate)
        .Field("okthanks", &rateGamePopup::okthanks)
        .Op("clickonstar", &rateGamePopup::clickonstar);
}

void TotalCoinScript::Update() {
    if (auto* label = gameObject().GetComponent<eng::Label>())
        label->text = FormatCoinBalance(GameState::GetInt(keys::TotalCoinsGame));
}

void TotalCoinScript::Register(eng::Registry& registry) {
    registry.Register<TotalCoinScript>("TotalCoinScript");
}
