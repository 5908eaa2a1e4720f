#pragma once

#include <string>

namespace eng {
class Registry;
class Resources;
}  // namespace eng

// The game's content builders: component types, and the "CARS/" trucks built
// from assets/trucks/<name>.json.
void RegisterContentTypes(eng::Registry& registry);
void AddTruckResources(eng::Resources& resources, const std::string& assetsDir);
