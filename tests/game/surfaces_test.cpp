#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/friction_preset.h"
#include "game/content/surfaces.h"

namespace {

struct SurfaceCase {
    std::string tag, preset;
    SurfaceHint hint;
    SurfaceMud mud;
    bool sheet;
};

// What each tag under a wheel means; anything that is not a surface tag is
// ordinary ground.
TEST(SurfaceTable, EachTagGripsHintsAndMudsAsTheGroundChangeExpects) {
    const std::vector<SurfaceCase> cases = {
        {"sand", "SurfaceSnow", SurfaceHint::Sand, SurfaceMud::Keep, true},
        {"ice", "SurfaceIce", SurfaceHint::Mud, SurfaceMud::Apply, true},
        {"water", "SurfaceIce", SurfaceHint::Water, SurfaceMud::Clean, true},
        {"gravel", "SurfaceGeneric", SurfaceHint::None, SurfaceMud::Keep, true},
        {"winchenable", "SurfaceGeneric", SurfaceHint::Winch, SurfaceMud::Keep, false},
        {"towcar", "SurfaceGeneric", SurfaceHint::Tow, SurfaceMud::Keep, false},
        {"Untagged", "SurfaceGeneric", SurfaceHint::None, SurfaceMud::Keep, true},
        {"", "SurfaceGeneric", SurfaceHint::None, SurfaceMud::Keep, true},
        {"Sand", "SurfaceGeneric", SurfaceHint::None, SurfaceMud::Keep, true},
    };
    for (const SurfaceCase& c : cases) {
        const Surface& s = SurfaceFor(c.tag);
        EXPECT_EQ(s.preset, c.preset) << c.tag;
        EXPECT_EQ(s.hint, c.hint) << c.tag;
        EXPECT_EQ(s.mud, c.mud) << c.tag;
        EXPECT_EQ(s.sheet, c.sheet) << c.tag;
        EXPECT_EQ(SurfaceFriction(c.tag).name, c.preset) << c.tag;
    }
    EXPECT_EQ(FindSurface("Untagged"), nullptr);
    EXPECT_EQ(Surfaces().size(), 6u);
}

// A preset name the engine does not know would silently grip like ordinary
// ground; a sheet without a texture would draw blank.
TEST(SurfaceTable, EveryRowNamesAnEnginePresetAndSheetsATexture) {
    for (const Surface& s : Surfaces()) {
        EXPECT_NE(eng::FindFrictionPreset(s.preset), nullptr) << s.tag;
        EXPECT_EQ(FindSurface(s.tag), &s) << s.tag;
        EXPECT_TRUE(!s.sheet || !s.texture.empty()) << s.tag;
    }
}

}  // namespace
