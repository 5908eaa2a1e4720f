#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/mouse.h"
#include "engine/input/touch.h"
#include "engine/physics/wheel_collider.h"
#include "game/garage/car_color_palet.h"
#include "game/garage/coin_format.h"
#include "game/garage/garage_orbit.h"
#include "game/garage/live_wheel_tuning.h"
#include "game/garage/mechanic_tuning.h"
#include "game/garage/radius_changer.h"
#include "game/garage/video_rewards.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "truck_world.h"

namespace {

using truck_test::Fleet;
using truck_test::TruckWorld;

struct CoinCase {
    long long amount;
    const char* shown;
};

class CoinFormat : public ::testing::TestWithParam<CoinCase> {};

TEST_P(CoinFormat, GroupsThousandsAndLeavesZeroBlank) {
    EXPECT_EQ(FormatCoins(GetParam().amount), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, CoinFormat,
    ::testing::Values(CoinCase{0, ""}, CoinCase{7, "7"}, CoinCase{999, "999"}, CoinCase{1000, "1,000"},
                      CoinCase{25000, "25,000"}, CoinCase{1234567, "1,234,567"}, CoinCase{-1200, "-1,200"},
                      CoinCase{2147483647, "2,147,483,647"},
                      CoinCase{-9223372036854775807LL - 1, "-9,223,372,036,854,775,808"}));

// A purse groups the same way; only the empty one differs from a price tag.
TEST(CoinBalance, ReadsZeroAndGroupsTheRest) {
    EXPECT_EQ(FormatCoinBalance(0), "0");
    EXPECT_EQ(FormatCoinBalance(50000), "50,000");
    EXPECT_EQ(FormatCoinBalance(-1200), "-1,200");
}

// An untuned truck must drive bit for bit as built: the default sliders map
// exactly onto the authored wheels, for every truck of the fleet.
TEST_F(TruckWorld, DefaultTuningGivesExactlyTheAuthoredWheels) {
    EmptyScene();
    for (const TruckData& t : Fleet()) {
        SCOPED_TRACE(t.name);
        eng::ObjectRef car = Spawn(t.name, glm::vec3(0, 50, 0));
        ASSERT_TRUE(car);
        auto* tuning = car->FindChild("Wheels")->GetComponent<MechanicTuning>();
        ASSERT_NE(tuning, nullptr);
        EXPECT_EQ(tuning->MDefault.KEY, t.tuningKey);
        ASSERT_EQ(tuning->wheels().size(), static_cast<size_t>(t.wheelCount()));
        Steps(1);
        for (const eng::WheelCollider* w : tuning->wheels()) {
            EXPECT_EQ(w->radius, t.wheelRadius);
            EXPECT_EQ(w->suspensionDistance, t.suspensionDistance);
            EXPECT_EQ(w->maxSpringForce, std::max(60000.0f, t.spring * t.suspensionDistance * 3.0f));
        }
        world.Destroy(*car);
        Steps(1);
    }
}

// The slider's ends span three quarters to five quarters of the wheel, and the
// visual wheel grows with it.
TEST_F(TruckWorld, SlidersMapOntoTheWheelsAndTheirLook) {
    EmptyScene();
    eng::ObjectRef car = Spawn("Jeep_03", glm::vec3(0, 50, 0));
    auto* tuning = car->FindChild("Wheels")->GetComponent<MechanicTuning>();
    tuning->wheelRadius = 0.0f;
    tuning->wheelOfset = 1.0f;
    Steps(1);
    const eng::WheelCollider* w = tuning->wheels().front();
    EXPECT_NEAR(w->radius, 0.3f, 1e-6f);
    EXPECT_NEAR(w->rimOffset, 0.15f, 1e-6f);
    EXPECT_NEAR(w->visualWheel->transform().localScale.x, 0.75f, 1e-6f);
    tuning->wheelRadius = 1.0f;
    Steps(1);
    EXPECT_NEAR(w->radius, 0.5f, 1e-6f);
    EXPECT_NEAR(w->visualWheel->transform().localScale.y, 1.25f, 1e-6f);
}

// The live variant: its own spring formulas, and stiffness untouched until
// its value first changes.
TEST_F(TruckWorld, RadiusChangerAppliesItsValuesLive) {
    EmptyScene();
    eng::ObjectRef car = Spawn("Jeep_03", glm::vec3(0, 50, 0));
    eng::GameObject* wheels = car->FindChild("Wheels");
    const eng::WheelCollider* w = wheels->GetComponentInChildren<eng::WheelCollider>(true);
    const float force = w->maxSpringForce;
    auto live = std::make_shared<radiusChanger>();
    live->springLength = 0.1f;
    live->minSpringLength = 0.2f;
    wheels->AddComponent(live);
    EXPECT_NEAR(w->suspensionDistance, 0.3f, 1e-6f);
    EXPECT_NEAR(w->radius, 0.4f, 1e-6f);
    EXPECT_EQ(w->maxSpringForce, force);
    live->springStrength = 0.75f;
    Steps(1);
    EXPECT_NEAR(w->maxSpringForce, 2.0f * 40000.0f, 1e-2f);
}

// The wheels take a slider's value once, as it moves: an unmoved slider leaves
// what something else set on the wheel since, and a moved one counts as applied.
TEST_F(TruckWorld, OnlyAMovedSliderReachesTheWheels) {
    EmptyScene();
    eng::ObjectRef car = Spawn("Jeep_03", glm::vec3(0, 50, 0));
    std::vector<eng::WheelCollider*> wheels;
    car->GetComponentsInChildren(wheels, true);
    ASSERT_FALSE(wheels.empty());
    const float authoredRadius = wheels.front()->radius;
    for (eng::WheelCollider* w : wheels) {
        w->SetSpringLength(0.3f);
        w->SetSpringMaxForce(1234.0f);
        w->SetRimOffset(0.05f);
    }
    float radius = 0.5f, length = 0.5f, strength = 0.5f, offset = 0.5f;
    const auto apply = [&](float lengthNow) {
        ApplyMovedSliders(wheels, {{0.5f, radius}, {lengthNow, length}, {0.5f, strength}, {0.5f, offset}},
                          {0.9f, 0.7f, 99999.0f, 0.1f}, 0.4f);
    };
    apply(0.5f);
    apply(0.8f);
    EXPECT_EQ(length, 0.8f);
    for (const eng::WheelCollider* w : wheels) {
        EXPECT_EQ(w->radius, authoredRadius);
        EXPECT_EQ(w->suspensionDistance, 0.7f);
        EXPECT_EQ(w->maxSpringForce, 1234.0f);
        EXPECT_EQ(w->rimOffset, 0.05f);
    }
    wheels.front()->SetSpringLength(0.3f);
    apply(0.8f);
    EXPECT_EQ(wheels.front()->suspensionDistance, 0.3f);
}

// The counters count down to the grant; a counter of 0 (or 1) grants at once.
TEST_F(TruckWorld, EquipmentCountersGrantOnTheLastVideo) {
    struct Row {
        int counter, videosToOwn;
    };
    for (const Row row : {Row{3, 3}, Row{2, 2}, Row{1, 1}, Row{0, 1}}) {
        SCOPED_TRACE(row.counter);
        GameState::SetInt(keys::WatchaWinchvideo(4), row.counter);
        GameState::SetInt(keys::CarWinch(4), 0);
        int videos = 0;
        while (GameState::GetInt(keys::CarWinch(4)) == 0 && videos < 10) {
            GrantWinchStep(4);
            ++videos;
        }
        EXPECT_EQ(videos, row.videosToOwn);
    }
}

// A truck without a video record earns no try and no coins.
TEST_F(TruckWorld, TryOfATruckWithoutARecordGrantsNothing) {
    EmptyScene();
    eng::ObjectRef holder = world.CreateObject("Data");
    auto data = holder->AddComponent<CarsDataSO>();
    data->CarsData = {CarData{0, 2, 2, 2}};  // one record: truck 1 has none
    EXPECT_EQ(data->count(), 1);
    std::vector<int> session;
    GameState::SetInt(keys::TotalCoinsGame, 0);
    GrantTryStep(1, data.get(), session);
    GrantTryStep(-1, data.get(), session);
    EXPECT_TRUE(session.empty());
    EXPECT_EQ(GameState::GetInt(keys::TotalCoinsGame), 0);
    GameState::SetInt(keys::Watchavideo(0), 1);
    GrantTryStep(0, data.get(), session);
    EXPECT_EQ(session, std::vector<int>{0});
    EXPECT_EQ(GameState::GetInt(keys::Watchavideo(0)), 2);
    EXPECT_EQ(GameState::GetInt(keys::TotalCoinsGame), 100);
}

// The zoom follows the fingers and the wheel: a frame of several steps moves
// the camera by its pinch or its notch once, and resting fingers move nothing.
TEST_F(TruckWorld, AFrameOfManyStepsZoomsTheGarageCameraOnce) {
    EmptyScene();
    eng::Touches touches;
    eng::Mouse mouse;
    world.SetService<eng::Touches>(&touches);
    world.SetService<eng::Mouse>(&mouse);
    eng::ObjectRef pivot = world.CreateObject("Pivot");
    eng::ObjectRef cam = world.CreateObject("Cam");
    cam->SetParent(pivot.get(), false);
    cam->AddComponent<PinchZoom>();
    auto orbit = cam->AddComponent<garageOrbit>();
    orbit->saveEn = false;
    orbit->distance = 8.0f;
    eng::World::FrameHooks hooks;
    hooks.input = [&] {
        touches.BeginFrame();
        mouse.BeginFrame();
    };
    const double step = world.time().fixedDeltaTime();
    auto longFrame = [&] { world.Frame(step * 4.0, hooks); };
    touches.Down(1, glm::vec2(300.0f, 300.0f));
    touches.Down(2, glm::vec2(700.0f, 300.0f));
    longFrame();
    touches.Move(1, glm::vec2(310.0f, 300.0f));
    touches.Move(2, glm::vec2(690.0f, 300.0f));
    longFrame();
    EXPECT_NEAR(orbit->distance, 8.0f + 20.0f * orbit->zoomPerPixel, 1e-4f);
    for (int i = 0; i < 10; ++i)
        longFrame();
    EXPECT_NEAR(orbit->distance, 8.0f + 20.0f * orbit->zoomPerPixel, 1e-4f);
    touches.Up(1, glm::vec2(310.0f, 300.0f));
    touches.Up(2, glm::vec2(690.0f, 300.0f));
    longFrame();
    longFrame();

    const float before = orbit->distance;
    mouse.ReportWheel(glm::vec2(0.0f, 1.0f));
    longFrame();
    EXPECT_NEAR(orbit->distance, before - orbit->zoomPerNotch, 1e-4f);
    longFrame();
    EXPECT_NEAR(orbit->distance, before - orbit->zoomPerNotch, 1e-4f);
}

// On a desktop the left mouse button drags the garage camera round and the
// wheel moves it in, within its distances; the view goes to the store when
// the camera is disabled.
TEST_F(TruckWorld, MouseDragsAndWheelsTheGarageCamera) {
    EmptyScene();
    eng::Mouse mouse;
    world.SetService<eng::Mouse>(&mouse);
    eng::ObjectRef pivot = world.CreateObject("Pivot");
    eng::ObjectRef cam = world.CreateObject("Cam");
    cam->SetParent(pivot.get(), false);
    auto orbit = cam->AddComponent<garageOrbit>();
    orbit->defaultAngle = glm::vec3(10.0f, 0.0f, 0.0f);
    eng::World::FrameHooks hooks;
    hooks.input = [&] { mouse.BeginFrame(); };
    auto frame = [&] { world.Frame(world.time().fixedDeltaTime(), hooks); };
    mouse.ReportMove(glm::vec2(100.0f, 100.0f));
    frame();
    // Moving without the button turns nothing.
    mouse.ReportMove(glm::vec2(300.0f, 100.0f));
    frame();
    EXPECT_EQ(orbit->velocityX, 0.0f);
    mouse.ReportButton(eng::MouseButton::Left, true);
    mouse.ReportMove(glm::vec2(500.0f, 120.0f));
    frame();
    EXPECT_GT(orbit->velocityX, 0.0f);
    EXPECT_GT(orbit->velocityY, 0.0f);
    mouse.ReportButton(eng::MouseButton::Left, false);
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_GT(orbit->rotationYAxis, 1.0f);
    EXPECT_LT(orbit->rotationXAxis, 10.0f);
    // The camera stays on its sphere round the pivot.
    EXPECT_NEAR(glm::length(cam->transform().localPosition), orbit->distance, 1e-4f);

    const float before = orbit->distance;
    mouse.ReportWheel(glm::vec2(0.0f, 2.0f));
    frame();
    EXPECT_NEAR(orbit->distance, before - 1.2f, 1e-4f);
    mouse.ReportWheel(glm::vec2(0.0f, 100.0f));
    frame();
    EXPECT_EQ(orbit->distance, orbit->minDistance);

    cam->SetActive(false);
    EXPECT_FLOAT_EQ(GameState::GetFloat(keys::YAIX), orbit->rotationYAxis);
    EXPECT_FLOAT_EQ(GameState::GetFloat(keys::DISTANCE), orbit->minDistance);
}

}  // namespace
