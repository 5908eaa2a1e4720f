#pragma once

namespace eng {
class Registry;
}

// The garage's component types: the garage screen, tuning, paint, statistics,
// the garage camera and the video counters.
void RegisterGarageTypes(eng::Registry& registry);
