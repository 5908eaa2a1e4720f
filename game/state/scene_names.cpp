#include "game/state/scene_names.h"

#include <charconv>
#include <cstdio>

namespace scenes {

std::string NumberedLevel(int n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "T1_%02d", n);
    return buf;
}

int NumberOfLevelScene(std::string_view name) {
    constexpr std::string_view prefix = "T1_";
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view digits = name.substr(prefix.size());
    if (digits.front() < '0' || digits.front() > '9') return 0;  // from_chars would take a sign
    int n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return n;
}

std::vector<std::string> All() {
    std::vector<std::string> names = {Boot,       Main,       Game,   NewTuning,       Tuning,
                                      FreeDrive1, FreeDrive2, Garage, "ProvingGround", "UiTest"};
    for (int n = 1; n <= kNumberedLevels; ++n)
        names.push_back(NumberedLevel(n));
    return names;
}

}  // namespace scenes
