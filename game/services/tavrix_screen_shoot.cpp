#include "game/services/tavrix_screen_shoot.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/sdk/platform.h"

void TavrixScreenShoot::Update() {
    if (!oneShoot) return;
    oneShoot = false;
    OnTake("screen_" + std::to_string(count));
    count += 1;
}

void TavrixScreenShoot::OnTake(const std::string& filename) {
    auto* platform = world().service<eng::sdk::Platform>();
    if (!platform) return;
    // The name stays inside the folder: no separators, no way up.
    if (filename.empty() || filename.find_first_of("/\\") != std::string::npos || filename == "." ||
        filename == "..") {
        eng::log::Warning("screenshot: '" + filename + "' is not a plain file name");
        return;
    }
    const std::filesystem::path folder = filePath.empty() ? platform->config.userDataDir : filePath;
    const std::string path = (folder / (filename + ".png")).string();
    std::string error;
    if (!platform->saveScreenshot || !platform->saveScreenshot(path, error))
        eng::log::Warning("screenshot: " + (error.empty() ? std::string("no screen to capture") : error));
    else
        eng::log::Info("screenshot saved to " + path);
}

void TavrixScreenShoot::Register(eng::Registry& registry) {
    registry.Register<TavrixScreenShoot>("TavrixScreenShoot")
        .Field("filePath", &TavrixScreenShoot::filePath)
        .Field("oneShoot", &TavrixScreenShoot::oneShoot)
        .Field("count", &TavrixScreenShoot::count)
        .Op("OnTake", &TavrixScreenShoot::OnTake);
}
