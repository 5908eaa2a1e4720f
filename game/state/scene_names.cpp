#include "game/state/scene_names.h"

#include <cstdio>

namespace scenes {

std::string NumberedLevel(int n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "T1_%02d", n);
    return buf;
}

std::vector<std::string> All() {
    std::vector<std::string> names = {Boot,       Main,       Game,   NewTuning,       Tuning,
                                      FreeDrive1, FreeDrive2, Garage, "ProvingGround", "UiTest"};
    for (int n = 1; n <= kNumberedLevels; ++n)
        names.push_back(NumberedLevel(n));
    return names;
}

}  // namespace scenes
