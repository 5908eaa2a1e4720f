#pragma once

namespace eng {
class Registry;
}

// The level-play components: the truck's controller, driver and linkages, the
// car loaders and the stand-in drive input.
void RegisterLevelTypes(eng::Registry& registry);
