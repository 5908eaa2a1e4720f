#pragma once

namespace eng {
class Registry;
}

// The truck's sound, skid marks, gauges, car-model details and the scenery's
// decorations.
void RegisterEffectsTypes(eng::Registry& registry);
