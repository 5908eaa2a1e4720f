#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Far beyond any delay, and small enough that a due time in units never overflows.
constexpr double kMaxTicks = 1e10;

}  // namespace

int64_t SecondsToTicks(double seconds) {
    const double ticks = seconds * kTicksPerSecond;
    if (!(ticks > 0.0)) return 0;
    return std::llround(std::min(ticks, kMaxTicks));
}

int64_t SecondsToUnits(double seconds) {
    if (!(seconds > 0.0)) return 0;
    return std::llround(std::min(seconds, 3600.0) * kUnitsPerSecond);
}

}  // namespace eng
