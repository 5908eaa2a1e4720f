#pragma once

#include <vector>

namespace eng {
class JsonSection;
}

// One trailer of a level file's "trailers" list. Places are metres along the
// route, as everywhere in a level file.
struct LevelTrailer {
    float at = 0.0f;        // the trailer's hitch; below the spawn it waits behind the truck
    float deliver = -1.0f;  // the drop-off; negative = just past the finish line
    int cargo = 4;          // crates on its bed
    int coin = 500;         // shown for delivering it (display only)
    bool bonus = false;     // the bonus form: bonus cargo and an end point instead of a mission
};

// Reads the optional "trailers" key of a level file.
void ReadTrailers(eng::JsonSection& level, std::vector<LevelTrailer>& out);
