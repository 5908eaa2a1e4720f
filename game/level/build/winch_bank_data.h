#pragma once

#include <vector>

namespace eng {
class JsonSection;
}

// A bank too steep to drive up, with a post at its top to winch to: what a
// level's "winch" entries build across the road.
struct WinchBankData {
    float at = 0.0f;        // m along the route where the climb starts
    float height = 4.0f;    // m from the road to the top
    float slope = 30.0f;    // degrees of the climb
    float top = 14.0f;      // m of flat top
    float descent = 12.0f;  // degrees of the way down
    float offset = 3.0f;    // m right of the road's middle where the post stands
};

// Reads the level file's "winch" list, if there is one.
void ReadWinchBanks(eng::JsonSection& level, std::vector<WinchBankData>& out);
