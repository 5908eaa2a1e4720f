#pragma once

#include <string>

namespace eng {
class Registry;
class SceneCatalog;
class Resources;
class PrefStore;
}  // namespace eng

// Everything the app needs to know about this game, set up in one place.
namespace game {

void RegisterTypes(eng::Registry& registry);
// Scenes in build order (boot first) and the prefab sources, from the assets folder.
void RegisterContent(eng::SceneCatalog& scenes, eng::Resources& resources, const std::string& assetsDir);
void BindStore(eng::PrefStore* store);

}  // namespace game
