#pragma once

#include <vector>

namespace eng {
class JsonSection;
}

// A broken-down car of a level file's "tows" list, metres along the route
// and to its right.
struct LevelTow {
    float at = 0.0f;
    float offset = 2.6f;        // at the road's edge: the truck passes it and pulls in just ahead
    float truckMass = 5000.0f;  // kg the truck weighs while towing it
};

// Reads the optional "tows" key of a level file.
void ReadTows(eng::JsonSection& level, std::vector<LevelTow>& out);
