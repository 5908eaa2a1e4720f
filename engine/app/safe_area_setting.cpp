/*
 * Builds the safe-area insets from four settings keys, judging each side by itself so one bad
 * value does not cost the others.
 */
#include "engine/app/safe_area_setting.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/app/settings.h"
#include "engine/core/log.h"

namespace eng {

SafeInsets SafeInsetsFrom(const Settings& settings) {
    SafeInsets insets;
    const std::pair<const char*, float*> sides[] = {
        {"left", &insets.left}, {"right", &insets.right}, {"top", &insets.top}, {"bottom", &insets.bottom}};
    for (const auto& [name, out] : sides) {
        const double v = settings.GetNumber(std::string("ui.safeArea.") + name, 0.0);
        // Infinity would pass the sign test alone, so isfinite is needed too.
        if (std::isfinite(v) && v >= 0.0) {
            *out = static_cast<float>(v);
            continue;
        }
        log::Warning("settings: ui.safeArea." + std::string(name) + " must be 0 or more pixels; using 0");
    }
    return insets;
}

}  // namespace eng
