#include <gtest/gtest.h>

#include "game/autopilot/autopilot.h"
#include "game/level/build/route_path.h"
#include "game/level/flow/input_manager.h"
#include "tests/game/truck_world.h"

namespace truck_test {
namespace {

// The autopilot only presses HUD handlers, yet brings a truck round a bend
// to the end of a route.
TEST_F(TruckWorld, AutopilotFollowsTheRouteThroughTheHud) {
    EmptyScene("Game");
    Flat();
    eng::ObjectRef hudObject = world.CreateObject("HUD");
    hudObject->SetTag("Input");
    auto hud = hudObject->AddComponent<InputManager_>();
    auto route = world.CreateObject("Route")->AddComponent<RoutePath>();
    route->points = {{0, 0, 30}, {25, 0, 60}, {25, 0, 110}};
    auto pilot = world.CreateObject("Pilot")->AddComponent<Autopilot>();
    eng::ObjectRef car = Spawn("Jeep_03");
    LevelCarLoader::Instance = std::make_shared<LevelCarLoader>();
    LevelCarLoader::Instance->ActiveCar = car;

    Autopilot::Engage(true);
    bool pressedThrottle = false;
    for (int s = 0; s < 40 * 60 && glm::length(car->transform().position() - route->points.back()) > 6.0f;
         ++s) {
        Steps(1);
        pressedThrottle = pressedThrottle || hud->_Acceleration;
    }
    Autopilot::Engage(false);
    Steps(1);
    EXPECT_TRUE(pressedThrottle);
    EXPECT_EQ(pilot->waypoint, 2);
    EXPECT_LT(glm::length(car->transform().position() - route->points.back()), 6.0f);
    EXPECT_FALSE(hud->_Acceleration);  // switched off, it lets go of the pedals
    EXPECT_LT(Tilt(car), 10.0f);
    InputManager_::im.reset();
}

}  // namespace
}  // namespace truck_test
