#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "game/level/build/race_course_data.h"
#include "game/level/build/tow_data.h"
#include "game/level/build/trailer_data.h"
#include "game/level/build/winch_bank_data.h"

// One level's content as its data file (assets/levels/level_NN.json) holds
// it. Places on the road are metres along the route (`at`) and metres to its
// right (`offset`), so editing the route carries its content along.
struct LevelPatch {
    std::string tag;  // a surface tag (game/content/surfaces.h)
    float at = 0.0f, offset = 0.0f;
    float width = 8.0f, length = 10.0f;
};

struct LevelProp {
    std::string kind;  // "rock", "log", "ramp", "tree", "bridge"
    float at = 0.0f, offset = 0.0f;
    float size = 1.0f;    // rock and tree scale, log radius, ramp height, bridge deck width
    float length = 8.0f;  // logs, ramps and bridges (a bridge runs from `at` to `at + length`)
    float yaw = 0.0f;     // degrees, added to the route's heading
};

struct LevelLook {
    std::string groundTexture = "grass";
    std::string roadTexture;  // "" = the region's road (game/level/build/region_look.h)
    glm::vec4 ground{0.42f, 0.55f, 0.32f, 1.0f};
    glm::vec4 road{0.62f, 0.56f, 0.46f, 1.0f};
    glm::vec4 sky{0.45f, 0.65f, 0.90f, 1.0f};
    glm::vec4 horizon{0.80f, 0.86f, 0.92f, 1.0f};
    glm::vec4 fog{0.78f, 0.84f, 0.90f, 1.0f};
    float fogEnd = 600.0f;
};

struct LevelData {
    std::string name;
    std::string region;
    // Terrain around the route: hills of up to `hills` m, `wavelength` m
    // apart, from `seed`; `margin` m of land either side of the route.
    uint32_t seed = 1;
    float hills = 0.0f;
    float wavelength = 60.0f;
    float margin = 40.0f;
    float cell = 2.0f;
    // An open map is driven freely: no start or finish line, no countdown,
    // and a rim round the land so nobody drives off its edge.
    bool open = false;
    // The route runs back to its first point (the closing point is added
    // when the file is read, so every distance along it works unchanged).
    bool loop = false;
    std::vector<glm::vec2> route;      // x, z from start to finish
    std::vector<glm::vec2> elevation;  // road height (m) by distance along the route
    float roadWidth = 10.0f;
    float spawn = 6.0f;                // "CP"
    float start = 14.0f;               // start line
    float finish = -1.0f;              // finish line; negative = 12 m before the route's end
    int countdown = 0;                 // seconds; 0 = a stopwatch instead
    RaceCourseData race;               // a race course's limits, when the level is one
    std::vector<WinchBankData> winch;  // banks to winch up
    std::vector<LevelPatch> patches;
    std::vector<LevelProp> props;
    std::vector<LevelTrailer> trailers;  // trailer deliveries
    std::vector<LevelTow> tows;          // cars to tow to the finish
    LevelLook look;
};

// Parses a level file's text strictly: every problem is appended to
// `errors` as "file: /json/path: problem" and false returned.
bool ParseLevel(const std::string& text, const std::string& file, LevelData& out,
                std::vector<std::string>& errors);
bool LoadLevelFile(const std::string& path, LevelData& out, std::vector<std::string>& errors);

// A level made from a seed and a difficulty (0 easy .. 1 hardest): what the
// numbered level scenes play. The same seed and difficulty give the same level.
LevelData GenerateLevel(uint32_t seed, float difficulty);

// --- the route as a curve ---
float RouteLength(const LevelData& level);
// The point `distance` m along the route (clamped to its ends), x and z.
glm::vec2 RoutePoint(const LevelData& level, float distance);
// Unit direction of travel at `distance`.
glm::vec2 RouteDirection(const LevelData& level, float distance);
// Road height at `distance`, before the level is levelled so "CP" sits at 0.
float RouteElevation(const LevelData& level, float distance);
// The finish distance with the "from the end" default resolved.
float FinishDistance(const LevelData& level);
