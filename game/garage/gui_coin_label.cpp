#include "game/garage/gui_coin_label.h"

#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/ui/widgets.h"
#include "game/garage/coin_format.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

void GUICoinLabel::Update() {
    Refresh(GameState::GetInt(keys::TotalCoinsGame));
}

void GUICoinLabel::Refresh(int coins) {
    if (auto* label = gameObject().GetComponent<eng::Label>()) label->text = FormatCoinBalance(coins);
}

void GUICoinLabel::Register(eng::Registry& registry) {
    registry.Register<GUICoinLabel>("GUICoinLabel").Op("Refresh", &GUICoinLabel::Refresh);
}
