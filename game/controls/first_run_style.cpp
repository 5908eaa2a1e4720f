#include "game/controls/first_run_style.h"

#include "engine/data/registry.h"
#include "game/common/scene_objects.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

bool FirstRunStyle::Asking() const {
    return prompt && !GameState::HasKey(keys::CONTROLCHOSEN);
}

void FirstRunStyle::Ask(bool on) {
    game::Show(prompt, on);
    if (on) {
        HideCovers();
        return;
    }
    for (const eng::ObjectRef& o : hidden_)
        game::Show(o, true);
    hidden_.clear();
}

// A hint its surface shows while the question is up waits for the answer.
void FirstRunStyle::HideCovers() {
    for (const eng::ObjectRef& o : covers)
        if (o && o->activeSelf()) {
            o->SetActive(false);
            hidden_.push_back(o);
        }
}

void FirstRunStyle::Start() {
    if (Asking())
        Ask(true);
    else
        game::Show(prompt, false);
}

// The style buttons go through the settings window's handlers, which mark
// the choice; the prompt goes as soon as it is marked.
void FirstRunStyle::Update() {
    if (!prompt || !prompt->activeSelf()) return;
    if (Asking())
        HideCovers();
    else
        Ask(false);
}

void FirstRunStyle::Close() {
    GameState::SetInt(keys::CONTROLCHOSEN, 1);
    if (prompt && prompt->activeSelf()) Ask(false);
}

void FirstRunStyle::Register(eng::Registry& registry) {
    registry.Register<FirstRunStyle>("FirstRunStyle")
        .Field("prompt", &FirstRunStyle::prompt)
        .Field("covers", &FirstRunStyle::covers)
        .Op("Close", &FirstRunStyle::Close);
}
