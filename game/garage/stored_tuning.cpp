#include "game/garage/stored_tuning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "game/state/game_state.h"

namespace {

// The tuning screen's sliders all run over this range.
constexpr float kSliderMin = 0.0f, kSliderMax = 1.0f;

std::string Figure(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

float StoredTuningSlider(const std::string& key, float def) {
    const float stored = GameState::GetFloat(key, def);
    if (stored >= kSliderMin && stored <= kSliderMax) return stored;
    const float used = std::isnan(stored) ? def : std::clamp(stored, kSliderMin, kSliderMax);
    eng::log::Warning("stored tuning \"" + key + "\" " + Figure(stored) + " is outside 0 .. 1; " +
                      Figure(used) + " is used");
    return used;
}
