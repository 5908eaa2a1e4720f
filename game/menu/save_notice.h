#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/prefs/pref_store.h"

namespace eng {
class Registry;
}

// The menu's word that this session's progress will not be kept: a second
// copy of the game, a read-only or full store, a store of a newer version,
// another program's lock. The game says nothing of its other troubles, but
// this one would lose the player's session while looking like success. The
// notice opens as the menu does and stays closed, once dismissed, for the
// rest of the session.
class SaveNotice : public eng::Component {
  public:
    eng::ObjectRef panel;       // shown while the notice is up
    eng::ObjectRef causeLabel;  // the cause, in the player's words

    void Start() override;
    void Dismiss();
    static void Register(eng::Registry& registry);

    // The player's words for a cause; empty for a store that saves.
    static std::string CauseText(eng::PrefStore::Unsaved why);
};
