#pragma once

#include <array>

namespace eng {
class JsonSection;
}

// A level's race course: three time limits (s, fastest first) and the bonus
// for a run within each, as its level file gives them.
struct RaceCourseData {
    bool on = false;
    std::array<int, 3> limits{40, 55, 75};
    std::array<int, 3> bonuses{1500, 1000, 700};
    int scoreType = 0;  // ScoreType
};

// Reads the level file's "race" key, if there is one.
void ReadRaceCourse(eng::JsonSection& level, RaceCourseData& out);
