#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/controls/music_manager.h"
#include "game/state/keys.h"
#include "truck_world.h"

namespace {

using truck_test::TruckWorld;

class ProvingGround : public TruckWorld {
  protected:
    void SetUp() override {
        GameState::SetString(keys::CarName, "Trail_Cruiser");
        ASSERT_TRUE(world.LoadSceneNow("ProvingGround"));
        Steps(1);
        loader = world.FindObjectOfType<LevelCarLoader>();
        ASSERT_NE(loader, nullptr);
        physics.onWheelGroundTag = [this](eng::WheelCollider&, const std::string& tag) { tags.insert(tag); };
    }
    // A fresh truck 1.5 m above (x, y, z), as the loader's replacement puts it.
    void DropAt(float x, float y, float z) {
        loader->LoadMyCarfrompos("Trail_Cruiser", x, y, z);
        Seconds(1.5);
        tags.clear();
        Steps(2);
    }
    LevelCarLoader* loader = nullptr;
    std::set<std::string> tags;
};

TEST_F(ProvingGround, HoldsWhatADrivingSceneNeedsAndATruckAtTheSpawnPoint) {
    EXPECT_NE(world.Find("CP"), nullptr);
    EXPECT_NE(world.Find("CamKit"), nullptr);
    ASSERT_NE(world.FindWithTag("Input"), nullptr);
    EXPECT_NE(world.FindWithTag("Input")->GetComponent<DriveInput>(), nullptr);
    ASSERT_NE(world.FindWithTag("Main"), nullptr);
    EXPECT_EQ(world.FindWithTag("Main")->GetComponent<LevelCarLoader>(), loader);
    ASSERT_NE(world.Find("DATABASE"), nullptr);
    EXPECT_NE(world.Find("DATABASE")->GetComponent<MusicManager>(), nullptr);
    ASSERT_TRUE(loader->ActiveCar);
    EXPECT_EQ(loader->ActiveCar->name, "Trail_Cruiser");
    for (const char* prop :
         {"ProvingGround/Slope10Up", "ProvingGround/Slope20Top", "ProvingGround/Slope30Down",
          "ProvingGround/Bump0", "ProvingGround/Step", "ProvingGround/PitFloor"})
        EXPECT_NE(world.Find(prop), nullptr) << prop;
}

// Each surface patch and the pit report their tag through the wheels.
TEST_F(ProvingGround, WheelsReportTheSurfaceTheyStandOn) {
    const std::vector<std::tuple<float, float, float, std::string>> places = {
        {70, 0, 20, "sand"},   {70, 0, 45, "ice"},     {70, 0, 70, "water"},
        {70, 0, 95, "gravel"}, {-50, -1, 35, "water"}, {0, 0, 40, "Untagged"}};
    for (const auto& [x, y, z, tag] : places) {
        SCOPED_TRACE(tag);
        DropAt(x, y, z);
        ASSERT_TRUE(AllGrounded(loader->ActiveCar));
        EXPECT_EQ(tags, std::set<std::string>{tag});
    }
}

// The step and the logs are there to be driven over, not to stop a truck.
TEST_F(ProvingGround, ATruckDrivesOverTheLogsAndOntoTheSteps) {
    // Over the logs at a steady pace; at the steps slowly, since a 0.4 m kerb
    // taken fast throws a truck into the air.
    for (const auto& [lane, throttle] : {std::pair{-20.0f, 0.6f}, {-35.0f, 0.3f}}) {
        SCOPED_TRACE(lane);
        DropAt(lane, 0.0f, 2.0f);
        DriveInput& in = *world.FindWithTag("Input")->GetComponent<DriveInput>();
        in.Acceleration = throttle;
        // Holding the lane as a driver would: a bump that kicks the nose aside
        // is steered out, or a truck with its hands off ends wherever the last
        // bounce sent it (and where that is changes with the last bit of
        // rounding: x86-64 and arm64 once sent it opposite ways).
        for (int step = 0; step < 20 * 60; ++step) {
            const glm::vec3 f = loader->ActiveCar->transform().forward();
            const float offLine = loader->ActiveCar->transform().position().x - lane;
            const float heading = std::atan2(f.x, f.z);  // + = nose to +x
            in.Turns = std::clamp(-2.0f * heading - 0.3f * offLine, -1.0f, 1.0f);
            Steps(1);
        }
        in.Acceleration = 0.0f;
        in.Turns = 0.0f;
        const eng::GameObject& car = *loader->ActiveCar;
        EXPECT_GT(car.transform().position().z, 60.0f);
        EXPECT_GT(car.transform().up().y, 0.9f) << "still on its wheels";
    }
}

}  // namespace
