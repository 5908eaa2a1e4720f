#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
}

// The render size the game asks for: 80 % of the screen each way, in whole
// pixels. The renderer's scale itself follows the quality tier; this keeps
// the figure for the log and for scripts.
class ResulationSetting : public eng::Component {
  public:
    int width = 0, height = 0;  // read-only: pixels
    void Start() override;
};

// A frame-rate label averaged over `updateInterval` seconds of game time.
// Frames of no time (a paused game) are left out: they would add 0 / 0.
class FpsRead : public eng::Component {
  public:
    eng::ObjectRef fpsLabel;
    float updateInterval = 0.5f;  // seconds
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;
    void Start() override;
    void Update() override;
};

// A smoothed frame-time read-out in the top-left corner, drawn with the overlay.
class FPSDisplay : public eng::Component {
  public:
    float deltaTime = 0.0f;  // seconds, smoothed
    std::string text;        // read-only: what the label shows
    void Update() override;
    void OnOverlay() override;
};

// Marks its object to survive scene changes.
class UIChecker : public eng::Component {
  public:
    static inline bool once = false;
    void Start() override;
};

void RegisterScreenSettings(eng::Registry& registry);
