#include "game/services/switch_logout.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "game/services/runtime_platform.h"

void switchLogout::Start() {
    eng::log::Info("+++++++++++ " + RuntimePlatformName());
}

void switchLogout::Register(eng::Registry& registry) {
    registry.Register<switchLogout>("switchLogout");
}
