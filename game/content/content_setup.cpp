#include "game/content/content_setup.h"

#include "engine/data/resources.h"
#include "game/content/linkages.h"
#include "game/content/proving_ground.h"
#include "game/content/truck_model.h"

void RegisterContentTypes(eng::Registry& registry) {
    ProvingGroundBuilder::Register(registry);
    RegisterLinkages(registry);
}

void AddTruckResources(eng::Resources& resources, const std::string& assetsDir) {
    const std::string dir = assetsDir + "/trucks";
    resources.AddGenerator("CARS",
                           [dir](const std::string& name) { return GenerateTruckResource(dir, name); });
}
