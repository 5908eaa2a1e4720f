#include "game/level/flow/level_timers.h"

#include <charconv>

#include "engine/core/world.h"
#include "game/level/flow/gui_level_manager.h"

namespace {

std::string Shortest(float v) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

}  // namespace

std::string LevelClock::Text() const {
    return Shortest(Minutes) + ":" + Shortest(Sec_) + ":" + Shortest(Milli_);
}

void LevelClock::Display() {
    if (Timerdisplay) Timerdisplay->text = Text();
}

GUILevelManager* LevelClock::Result() {
    return result_.Get(world());
}

bool LevelClock::Paused() {
    const GUILevelManager* result = Result();
    return result && result->paused;
}

void Timer_Script::Start() {
    world().time().timeScale = 1.0;
    if (Sec_ == 0.0f && Minutes >= 1.0f) {  // borrow a minute: 2:00 counts down from 1:60
        Minutes -= 1.0f;
        Sec_ = 60.0f;
    }
}

void Timer_Script::FixedUpdate() {
    if (TimerOn || Paused()) return;
    if (Milli_ < 59.0f) {
        Milli_ += 1.0f;
    } else {
        Milli_ = 0.0f;
        Sec_ -= 1.0f;
        if (Sec_ == 0.0f) {
            if (Minutes == 0.0f) {
                TimeUp();
            } else {
                Minutes -= 1.0f;
                Sec_ = 60.0f;
            }
        }
    }
    Display();
}

// The failed panel is shown by the level's LevelTimeUp, which watches for this.
void Timer_Script::TimeUp() {
    Minutes = Sec_ = Milli_ = 0.0f;
    TimerOn = true;
    SetEnabled(false);
}

// More time reopens a level lost to the clock.
void Timer_Script::Continue_afterwatchvideo() {
    SetEnabled(true);
    Sec_ = 10.0f;
    TimerOn = false;
    if (GUILevelManager* result = Result()) result->TimeExtended();
}

void Timer_Script::Continue_withGoldCoins() {
    Continue_afterwatchvideo();
}

void Timer_Script1::Start() {
    world().time().timeScale = 1.0;
}

void Timer_Script1::FixedUpdate() {
    if (TimerOn || Paused()) return;
    if (Milli_ < 59.0f) {
        Milli_ += 1.0f;
    } else {
        Milli_ = 0.0f;
        Sec_ += 1.0f;
        if (Sec_ > 59.0f) {
            Minutes += 1.0f;
            Sec_ = 0.0f;
        }
    }
    Display();
}
