#pragma once

namespace eng {
class Registry;
}

// The towing's components, for scenes and scripts, and its part in building
// and finishing a level.
void RegisterTowTypes(eng::Registry& registry);
