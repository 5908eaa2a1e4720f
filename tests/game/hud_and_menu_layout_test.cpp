// The HUD's distance read-out measured along the route, and the menu's
// corner buttons held in their corners at phone and tablet shapes.

#include <glm/geometric.hpp>

#include "engine/ui/ui_system.h"
#include "game/level/flow/distance_to_finish.h"
#include "tests/game/truck_world.h"

namespace {

TEST(DistanceAlongRoute, ThePointIsPutOnItsNearestPlaceOfTheRoute) {
    const std::vector<glm::vec2> straight{{0, 0}, {0, 100}};
    const std::vector<glm::vec2> bend{{0, 0}, {0, 50}, {50, 50}};
    const struct {
        const std::vector<glm::vec2>* route;
        glm::vec2 point;
        float along;
    } cases[] = {
        {&straight, {3, 40}, 40},     // beside the road
        {&straight, {0, -10}, 0},     // behind the first point
        {&straight, {-2, 130}, 100},  // past the end
        {&bend, {20, 52}, 70},        // round the corner
        {&bend, {-4, 48}, 48},        // outside the corner, still on the first leg
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DistanceAlongRoute(*c.route, c.point), c.along, 1e-3f) << c.point.x << "," << c.point.y;
    EXPECT_EQ(DistanceAlongRoute({}, {1, 1}), 0.0f);
}

class MenuCorners : public truck_test::TruckWorld {};

TEST_F(MenuCorners, TheSettingsAndBackButtonsKeepTheirCornerAsTheCoinBarDoes) {
    ASSERT_TRUE(world.LoadSceneNow("Main"));
    world.Frame(1.0 / 60.0);
    eng::UiSystem ui;
    const char* topLeft[] = {"Canvas/StartScreen/Settings", "Canvas/CarSelection/CarSelectUI/Settings",
                             "Canvas/CarSelection/CarSelectedUI/Back", "Canvas/LevelScreen/Back",
                             "Canvas/SettingsScreen/Back"};
    for (glm::vec2 screen :
         {glm::vec2(2400, 1080), glm::vec2(1600, 720), glm::vec2(2048, 1536), glm::vec2(1280, 720)}) {
        for (const char* path : topLeft)  // every screen shown at once: only their corners matter
            for (eng::GameObject* o = world.FindByPath(path); o; o = o->parent())
                o->SetActive(true);
        ui.Layout(world, screen);
        const float scale = world.Find("Canvas")->GetComponent<eng::UiCanvas>()->scale();
        const auto coins = ui.ScreenRect(*world.Find("Canvas/CoinBar"));
        ASSERT_TRUE(coins);
        // In reference pixels, whatever the screen's shape.
        EXPECT_NEAR((screen.x - coins->x - coins->w) / scale, 40.0f, 0.01f) << screen.x;
        EXPECT_NEAR(coins->y / scale, 40.0f, 0.01f) << screen.x;
        for (const char* path : topLeft) {
            const auto r = ui.ScreenRect(*world.Find(path));
            ASSERT_TRUE(r) << path;
            EXPECT_NEAR(r->x / scale, 25.0f, 0.01f) << path << " at " << screen.x;
            EXPECT_NEAR(r->y / scale, 45.0f, 0.01f) << path << " at " << screen.x;
        }
    }
}

}  // namespace
