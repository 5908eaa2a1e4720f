#include "game/challenges/effects/current_vehicle.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/level/truck/level_car_loader.h"

eng::ObjectRef SurfaceSelectorVehicle(const eng::World& world) {
    const auto* registry = world.service<eng::Registry>();
    eng::GameObject* selector = world.FindWithTag("groundchange");
    if (registry && selector) {
        for (const auto& c : selector->components()) {
            if (!c->alive() || registry->TypeNameOf(*c) != "GroundChange") continue;
            eng::Value v;
            std::string error;
            if (registry->GetField(*c, "currentVehicle", v, error) && v.IsObject()) return v.AsObject();
            if (v.IsComponent() && v.AsComponent()) return v.AsComponent()->gameObject().shared_from_this();
            return nullptr;
        }
    }
    const auto& loader = LevelCarLoader::Instance;
    return loader && loader->alive() ? loader->ActiveCar : nullptr;
}
