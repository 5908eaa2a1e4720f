#include "game/controls/direksiyon_v1.h"
#include "game/level/flow/input_manager.h"

// The touch panel drives like the keys do: its pedals press the same handlers
// only when what they hold changes (so a key or the autopilot is never
// overridden by an idle panel), and its steering is a target the ramp moves
// Turns toward while no steering button is held. Hidden controls (pause,
// result panels) hold nothing, tilt included.
void InputManager_::ReadTouchPanel(bool driving) {
    const direksiyon_v1* panel = direksiyon_v1::instance.get();
    const bool live = panel && panel->alive() && driving;
    touchTurns = live ? panel->SteerInput() : 0.0f;
    holdBrake = live && panel->HoldBrakes();
    const int throttle = live ? panel->ThrottleInput() : 0;
    if (throttle == touchThrottle_) return;
    if (throttle == 1) accel_down();
    if (throttle == -1) brake_down();
    if (throttle == 0) Brake_Accel_Release();
    touchThrottle_ = throttle;
}
