// Feeds arbitrary bytes to the level-file reader. A refusal is one line naming
// the file; a level it accepts must hold up to the route queries the builder
// makes of it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "game/level/build/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelData level;
    std::vector<std::string> errors;
    if (!ParseLevel(text, "levels/fuzz.json", level, errors)) {
        if (errors.size() != 1) __builtin_trap();
        CheckRefusal(errors[0], "levels/fuzz.json");
        return 0;
    }
    const float length = RouteLength(level);
    if (!std::isfinite(length) || level.route.size() < 2) __builtin_trap();
    for (float d = -10.0f; d <= length + 10.0f; d += std::max(1.0f, length / 64.0f)) {
        const glm::vec2 p = RoutePoint(level, d), dir = RouteDirection(level, d);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(dir.x) || !std::isfinite(dir.y) ||
            !std::isfinite(RouteElevation(level, d)))
            __builtin_trap();
    }
    if (!level.open && !(level.spawn < level.start && level.start < FinishDistance(level))) __builtin_trap();
    return 0;
}
