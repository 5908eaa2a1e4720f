#include "game/controls/first_run_style.h"

#include "engine/data/registry.h"
#include "game/common/scene_objects.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

void FirstRunStyle::Start() {
    game::Show(prompt, !GameState::HasKey(keys::CONTROLCHOSEN));
}

// The style buttons go through the settings window's handlers, which mark
// the choice; the prompt goes as soon as it is marked.
void FirstRunStyle::Update() {
    if (prompt && prompt->activeSelf() && GameState::HasKey(keys::CONTROLCHOSEN)) game::Show(prompt, false);
}

void FirstRunStyle::Close() {
    GameState::SetInt(keys::CONTROLCHOSEN, 1);
    game::Show(prompt, false);
}

void FirstRunStyle::Register(eng::Registry& registry) {
    registry.Register<FirstRunStyle>("FirstRunStyle")
        .Field("prompt", &FirstRunStyle::prompt)
        .Op("Close", &FirstRunStyle::Close);
}
