#include "game/services/platform_togle.h"

#include "engine/data/registry.h"
#include "game/common/scene_objects.h"
#include "game/services/runtime_platform.h"

void PlatformTogle::Awake() {
    for (const auto& o : targetObjs)
        game::Show(o, false);
    const std::string here = RuntimePlatformName();
    for (size_t i = 0; i < targetObjs.size() && i < platforms.size(); ++i)
        if (platforms[i] == here) game::Show(targetObjs[i], true);
}

void PlatformTogle::Register(eng::Registry& registry) {
    registry.Register<PlatformTogle>("PlatformTogle")
        .Field("platforms", &PlatformTogle::platforms)
        .Field("targetObjs", &PlatformTogle::targetObjs);
}
