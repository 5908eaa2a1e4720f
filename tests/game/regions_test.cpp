// The region table: each row names textures the renderer makes and a surface
// the ground knows, and a level's region is found by its name.

#include "game/level/build/regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/render/textures.h"
#include "game/content/surfaces.h"

namespace {

TEST(Regions, NameTexturesAndSurfacesThatExist) {
    const auto& textures = eng::ProceduralTextureNames();
    const auto made = [&](const char* t) {
        return std::find(textures.begin(), textures.end(), t) != textures.end();
    };
    std::set<std::string> names;
    for (const Region& r : Regions()) {
        EXPECT_TRUE(names.insert(r.name).second) << r.name << " is in the table twice";
        EXPECT_TRUE(made(r.groundTexture)) << r.name << ": no texture " << r.groundTexture;
        EXPECT_TRUE(made(r.roadTexture)) << r.name << ": no texture " << r.roadTexture;
        EXPECT_NE(FindSurface(r.surface), nullptr) << r.name << ": no surface " << r.surface;
        EXPECT_EQ(FindRegion(r.name), &r);
    }
    EXPECT_EQ(FindRegion("Moon"), nullptr);
}

}  // namespace
