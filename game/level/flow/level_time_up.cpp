#include "game/level/flow/level_time_up.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/level/flow/input_manager.h"
#include "game/level/flow/level_timers.h"

void LevelTimeUp::Update() {
    const auto* clock = gameObject().GetComponent<Timer_Script>();
    // A clock stopped at zero has run out; one stopped anywhere else was
    // stopped. A countdown given more time runs again and may run out again.
    if (!clock || !clock->TimerOn || clock->Minutes != 0.0f || clock->Sec_ != 0.0f || clock->Milli_ != 0.0f) {
        shown = false;
        return;
    }
    if (shown) return;
    auto* result = world().FindObjectOfType<GUILevelManager>();
    if (result && result->finished) return;  // finished first
    shown = true;
    if (InputManager_* hud = InputManager_::im.get(); hud && hud->alive()) {
        hud->Brake_Accel_Release();
        hud->Left_Right_Release();
        if (hud->_Levelfailed) hud->_Levelfailed->SetActive(true);
    }
    if (result) result->TimeUp();
}

void LevelTimeUp::Register(eng::Registry& registry) {
    registry.Register<LevelTimeUp>("LevelTimeUp").Field("shown", &LevelTimeUp::shown);
}
