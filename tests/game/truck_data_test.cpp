#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_types.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/data/resources.h"
#include "engine/physics/register_physics.h"
#include "engine/render/renderer.h"
#include "game/content/truck_data.h"
#include "game/content/truck_model.h"
#include "game/game_setup.h"
#include "truck_world.h"

namespace {

using truck_test::AssetsDir;
using truck_test::Fleet;

TEST(TruckFleet, HasTwelveDistinctTrucksWithTheStarterFirst) {
    const auto& fleet = Fleet();
    ASSERT_GE(fleet.size(), 12u);
    std::set<std::string> names, keys;
    std::set<std::pair<float, float>> handling;
    std::set<std::string> looks;
    for (size_t i = 0; i < fleet.size(); ++i) {
        const TruckData& t = fleet[i];
        EXPECT_EQ(t.id, static_cast<int>(i));
        names.insert(t.name);
        keys.insert(t.tuningKey);
        handling.insert({t.mass, t.maxMotorTorque});
        const glm::vec4 paint = t.palette[static_cast<size_t>(t.defaultPaint)];
        looks.insert(t.style + std::to_string(paint.x) + std::to_string(paint.y) + std::to_string(paint.z));
    }
    EXPECT_EQ(names.size(), fleet.size());
    EXPECT_EQ(keys.size(), fleet.size()) << "two trucks would share their stored tuning";
    EXPECT_EQ(handling.size(), fleet.size());
    EXPECT_EQ(looks.size(), fleet.size());
    EXPECT_TRUE(names.count("Jeep_03"));
    EXPECT_TRUE(names.count("Jeep_New"));
    EXPECT_EQ(fleet[0].price, 0) << "the starter truck is free";
    for (size_t i = 1; i < fleet.size(); ++i)
        EXPECT_GT(fleet[i].price, 0) << fleet[i].name << ": a price of 0 would own it from the start";
}

// The showroom's price list is a value of the menu scene; it must ask what
// the truck files say, truck by truck.
TEST(TruckFleet, TheShowroomAsksEachTrucksOwnPrice) {
    std::ifstream in(AssetsDir() + "/scenes/Main.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(scene.is_discarded());
    std::vector<std::string> trucks;
    std::vector<int> prices;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        for (const auto& c : node.value("components", nlohmann::json::array())) {
            if (c.value("type", "") == "ShowroomBuilder")
                trucks = c.at("trucks").get<std::vector<std::string>>();
            if (c.value("type", "") == "Manager_Main")
                prices = c.at("All_car_Prices").get<std::vector<int>>();
        }
        for (const auto& child : node.value("children", nlohmann::json::array()))
            walk(child);
    };
    for (const auto& root : scene.at("objects"))
        walk(root);
    const auto& fleet = Fleet();
    ASSERT_EQ(trucks.size(), fleet.size());
    ASSERT_EQ(prices.size(), fleet.size());
    for (size_t i = 0; i < fleet.size(); ++i) {
        EXPECT_EQ(trucks[i], fleet[i].name) << "showroom place " << i;
        EXPECT_EQ(prices[i], fleet[i].price) << fleet[i].name;
    }
}

// A valid truck to break one piece at a time.
const char* kGood = R"({
  "name": "T", "id": 0, "price": 0, "mass": 1500, "maxMotorTorque": 800, "maxBrakeTorque": 2000,
  "antiRollBarForce": 8000,
  "wheels": { "wheelbase": 2.6, "track": 1.6, "radius": 0.4, "width": 0.3, "groundClearance": 0.35,
              "suspensionDistance": 0.25, "spring": 35000, "damper": 4000,
              "axles": [ { "steer": true, "power": true }, { "power": true } ] },
  "body": { "style": "pickup", "length": 4.2, "width": 1.9, "chassisHeight": 0.5, "cabLength": 1.6,
            "cabHeight": 0.9, "cabOffset": 0.2 },
  "colors": { "palette": [[1, 0, 0], [0, 0, 1]], "defaultPaint": 1 },
  "tuning": { "key": "T_", "wheelRadius": 0.5, "springLength": 0.5, "springStrength": 0.5, "wheelOfset": 0 },
  "levelBonus": 3, "videos": { "try": 2, "winch": 2, "tyre": 2 }
})";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(TruckFile, AGoodFileReadsWhole) {
    TruckData t;
    std::string error;
    ASSERT_TRUE(ParseTruck(kGood, "T.json", t, error)) << error;
    EXPECT_EQ(t.wheelCount(), 4);
    EXPECT_TRUE(t.axles[0].steer && t.axles[0].power);
    EXPECT_FALSE(t.axles[1].steer);
    EXPECT_EQ(t.defaultPaint, 1);
    EXPECT_FLOAT_EQ(t.AxleZ(0), 1.3f);
    EXPECT_FLOAT_EQ(t.AxleZ(1), -1.3f);
    EXPECT_EQ(t.displayName, "T");
}

TEST(TruckFile, BadFilesAreRefusedWithFilePlaceAndProblem) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{ \"name\": ", "T.json: line 1, column 11: broken JSON"},
        {Replace(kGood, "\"mass\": 1500,", ""), "T.json: /mass: missing"},
        {Replace(kGood, "\"mass\": 1500", "\"mass\": \"heavy\""),
         "T.json: /mass: expected a number in 200 .. 20000"},
        {Replace(kGood, "\"mass\": 1500", "\"mass\": 5"), "T.json: /mass: expected a number"},
        {Replace(kGood, "\"levelBonus\"", "\"levelbonus\": 1, \"levelBonus\""),
         "T.json: /levelbonus: unknown key"},
        {Replace(kGood, ", { \"power\": true } ]", "]"),
         "T.json: /wheels/axles: expected a list of 2 to 4 axles"},
        {Replace(Replace(kGood, "\"steer\": true, \"power\": true", "\"steer\": true"), "{ \"power\": true }",
                 "{}"),
         "T.json: /wheels/axles: no axle is powered"},
        {Replace(kGood, "\"defaultPaint\": 1", "\"defaultPaint\": 2"),
         "T.json: /colors/defaultPaint: expected a whole number in 0 .. 1"},
        {Replace(kGood, "[0, 0, 1]", "[0, 0, 2]"), "T.json: /colors/palette/1/2: expected a colour"},
        {Replace(kGood, "\"pickup\"", "\"tank\""), "T.json: /body/style: unknown style \"tank\""},
        {Replace(kGood, "\"name\": \"T\"", "\"name\": \"../T\""),
         "T.json: /name: a resource name holds only"},
        {Replace(kGood, "{ \"power\": true } ]", "{ \"power\": true, \"brake\": 1 } ]"),
         "T.json: /wheels/axles/1/brake: unknown key"},
        {"[]", "T.json: /: expected an object"},
    };
    for (const auto& [text, expected] : cases) {
        TruckData t;
        t.name = "untouched";
        std::string error;
        EXPECT_FALSE(ParseTruck(text, "T.json", t, error)) << expected;
        EXPECT_EQ(error.rfind(expected, 0), 0u) << "got: " << error;
        EXPECT_EQ(t.name, "untouched") << "a refused file leaves the truck as it was";
    }
}

class TruckResources : public ::testing::Test {
  protected:
    TruckResources() : resources(registry) {
        eng::RegisterPhysicsTypes(registry);
        eng::RegisterRenderTypes(registry);
        eng::RegisterAudioTypes(registry);  // the trucks carry their engine sound
        game::RegisterTypes(registry);
        dir = std::filesystem::temp_directory_path() / ("trucks-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "trucks");
        resources.AddGenerator("CARS", [this](const std::string& name) {
            return GenerateTruckResource((dir / "trucks").string(), name);
        });
        eng::log::SetPrinting(false);
    }
    ~TruckResources() override {
        std::filesystem::remove_all(dir);
        eng::log::SetPrinting(true);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / "trucks" / (name + ".json")) << text;
    }

    eng::Registry registry;
    eng::Resources resources;
    std::filesystem::path dir;
};

TEST_F(TruckResources, ABadTruckFileIsRefusedWithOneLineAndNoPrefab) {
    Write("T", Replace(kGood, "\"spring\": 35000", "\"spring\": -1"));
    Write("Named", kGood);  // its name says "T"
    eng::log::Capture log;
    EXPECT_EQ(resources.Load("CARS/T"), nullptr);
    EXPECT_TRUE(log.Contains("T.json: /wheels/spring: expected a number")) << log.entries().back().text;
    EXPECT_EQ(resources.Load("CARS/Named"), nullptr);
    EXPECT_TRUE(log.Contains("/name: \"T\" differs from the file name \"Named\""));
    EXPECT_EQ(resources.Load("CARS/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("resource 'CARS/Nothing' not found"));
}

TEST_F(TruckResources, EveryShippedTruckMakesAPrefabThatTheSceneCheckerAccepts) {
    eng::Resources shipped(registry);
    game::RegisterContent(*std::make_unique<eng::SceneCatalog>(registry), shipped, AssetsDir());
    eng::log::Capture log;
    for (const TruckData& t : Fleet()) {
        auto desc = shipped.Load("CARS/" + t.name);
        ASSERT_NE(desc, nullptr) << t.name << ": "
                                 << (log.entries().empty() ? "" : log.entries().back().text);
        EXPECT_EQ(desc->roots.front().name, t.name);
    }
}

}  // namespace
