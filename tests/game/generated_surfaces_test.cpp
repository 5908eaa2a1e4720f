#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/content/surfaces.h"
#include "game/level/assembly/level_scene.h"
#include "game/level/build/generated_surfaces.h"
#include "game/level/build/level_data.h"

namespace {

// Every numbered scene: no two sheets on one spot, and no mud or water on a
// climb the starter truck cannot take with a run-up.
TEST(GeneratedSurfaces, NoOverlapsAndNoSlipperyWalls) {
    for (int n = 1; n <= 100; ++n) {
        SCOPED_TRACE("T1_" + std::to_string(n));
        const float difficulty = NumberedLevelDifficulty(n);
        const LevelData level = GenerateLevel(static_cast<uint32_t>(n), difficulty);
        std::vector<LevelPatch> sheets;
        for (const LevelPatch& p : level.patches)
            if (const Surface* s = FindSurface(p.tag); !s || s->sheet) sheets.push_back(p);
        std::sort(sheets.begin(), sheets.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
        for (size_t i = 1; i < sheets.size(); ++i)
            EXPECT_LE(sheets[i - 1].at + sheets[i - 1].length, sheets[i].at + 1e-3f);
        for (const LevelPatch& p : sheets)
            if (p.tag == surface_tag::kMud || p.tag == surface_tag::kWater) {
                EXPECT_LE(SteepestGrade(level, p.at, p.at + p.length), 0.10f + 0.04f * difficulty + 1e-4f)
                    << p.tag << " at " << p.at;
            }
    }
}

// A bog scene is mostly mud: longer mud than the other regions' patches.
TEST(GeneratedSurfaces, BogScenesCarryLongMud) {
    float mud = 0.0f;
    for (int n = 2; n <= 100; n += 8) {  // seed % 8 == 2: the Bog region
        const LevelData level = GenerateLevel(static_cast<uint32_t>(n), NumberedLevelDifficulty(n));
        ASSERT_EQ(level.region, "Bog");
        for (const LevelPatch& p : level.patches)
            if (p.tag == surface_tag::kMud) mud += p.length;
    }
    EXPECT_GT(mud, 13 * 24.0f) << "on average more than 24 m of mud a bog scene";
}

}  // namespace
