#include "game/challenges/ground/truck_dirt.h"

#include <map>

namespace ground {

namespace {
std::map<std::string, float>& Dirt() {
    static std::map<std::string, float> dirt;
    return dirt;
}
}  // namespace

void RememberDirt(const std::string& truck, float mudvalue) {
    if (mudvalue <= 0.0f)
        Dirt().erase(truck);
    else
        Dirt()[truck] = mudvalue;
}

float RememberedDirt(const std::string& truck) {
    const auto it = Dirt().find(truck);
    return it == Dirt().end() ? 0.0f : it->second;
}

}  // namespace ground
