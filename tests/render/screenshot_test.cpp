// Checks a screenshot of the demo scene taken by the windowed game (see
// render_screenshot.cmake, which sets OFFROAD_SCREENSHOT). Not a golden
// image: the picture must hold a sky, varied ground, and the red truck where
// the scene's camera puts it.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "engine/render/camera.h"
#include "tests/render/render_fixture.h"

namespace eng {
namespace {

using test::RenderWorld;

struct Picture {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
    const unsigned char* at(int x, int y) const { return px.get() + (static_cast<size_t>(y) * w + x) * 3; }
};

bool Red(const unsigned char* p) {
    return p[0] > 90 && p[0] > 2 * p[1] && p[0] > 2 * p[2];
}

TEST_F(RenderWorld, ScreenshotShowsSkyGroundAndTheTruckWhereTheCameraPutsIt) {
    const char* path = std::getenv("OFFROAD_SCREENSHOT");
    if (!path) GTEST_SKIP() << "run by the windowed screenshot test";
    Picture pic;
    int channels = 0;
    pic.px.reset(stbi_load(path, &pic.w, &pic.h, &channels, 3));
    ASSERT_TRUE(pic.px) << "cannot read " << path;

    // Not blank: many distinct colours.
    std::set<int> colours;
    for (int y = 0; y < pic.h; y += 4)
        for (int x = 0; x < pic.w; x += 4) {
            const unsigned char* p = pic.at(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    EXPECT_GT(colours.size(), 200u);

    // Sky at the top: blue over red.
    const unsigned char* sky = pic.at(pic.w / 2, 4);
    EXPECT_GT(sky[2], sky[0] + 20);

    // The truck's cab, projected with the scene's own camera.
    LoadAsset("RenderTest");
    auto* cam = world.FindObjectOfType<Camera>();
    GameObject* cab = world.Find("Truck/Cab");
    ASSERT_TRUE(cam && cab);
    const glm::vec3 s = cam->WorldToScreenPoint(cab->transform().position(), {pic.w, pic.h});
    ASSERT_GT(s.z, 0.0f);
    int red = 0, total = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            const int x = static_cast<int>(s.x) + dx, y = static_cast<int>(s.y) + dy;
            if (x < 0 || y < 0 || x >= pic.w || y >= pic.h) continue;
            ++total;
            red += Red(pic.at(x, y));
        }
    EXPECT_GT(red, total * 3 / 4) << "no red truck around (" << s.x << ", " << s.y << ")";

    // And no red far from it: the left edge of the picture is scenery.
    int strayRed = 0;
    for (int y = 0; y < pic.h; y += 8)
        strayRed += Red(pic.at(8, y));
    EXPECT_EQ(strayRed, 0);
}

}  // namespace
}  // namespace eng
