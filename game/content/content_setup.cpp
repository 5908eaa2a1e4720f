#include "game/content/content_setup.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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
    // The menu's showroom builds every truck and a level one: made while the
    // window opens instead of in the first scene's wake.
    std::vector<std::string> trucks;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") trucks.push_back("CARS/" + entry.path().stem().string());
    std::sort(trucks.begin(), trucks.end());
    resources.LoadAhead(std::move(trucks));
}
