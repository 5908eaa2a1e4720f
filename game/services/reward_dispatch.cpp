#include "game/services/reward_dispatch.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/state/scene_names.h"

namespace {

// The live instance of a handler type: the first alive one in scene order,
// as the handlers' own static instances point at the scene's one.
eng::Component* LiveInstance(const eng::World& world, const eng::TypeInfo& type) {
    eng::Component* found = nullptr;
    world.FindFirst(
        [&](eng::GameObject& o) {
            for (const auto& c : o.components())
                if (c->alive() && std::type_index(typeid(*c)) == type.type) return found = c.get(), true;
            return false;
        },
        false);
    return found;
}

}  // namespace

void DispatchWatchedRewardedVideo(eng::World& world) {
    const std::string& scene = world.activeSceneName();
    const char* handler = scene == scenes::Main   ? "Manager_Main"
                          : scene == scenes::Game ? "InputManager_"
                                                  : nullptr;
    if (!handler) return;
    auto* registry = world.service<eng::Registry>();
    const eng::TypeInfo* type = registry ? registry->Find(handler) : nullptr;
    eng::Component* live = type ? LiveInstance(world, *type) : nullptr;
    if (!live) return;
    std::string error;
    if (!registry->Call(*live, "WatchedRewardedVideo", {}, error))
        eng::log::Error(std::string(handler) + ": the reward cannot be paid: " + error);
}
