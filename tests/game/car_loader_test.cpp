#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/log.h"
#include "game/challenges/ground/car_damage.h"
#include "game/challenges/ground/ground_change.h"
#include "game/challenges/ground/mud_texture_script.h"
#include "game/challenges/winch/winch_system.h"
#include "game/controls/follow_camera_rig.h"
#include "game/level/build/route_path.h"
#include "game/level/flow/input_manager.h"
#include "game/level/truck/landspace_car_loader.h"
#include "game/level/truck/level_car_loader.h"
#include "game/menu/manager_main.h"
#include "game/state/car_choice.h"
#include "game/state/keys.h"
#include "truck_world.h"

namespace {

using truck_test::TruckWorld;

// Two levels, one shown: its "CP" is the only one the loader can find.
const char* kLevelScene = R"({ "objects": [
  { "name": "Level0", "active": false, "children": [ { "name": "CP", "position": [50, 0, 50] } ] },
  { "name": "Level1", "children": [ { "name": "CP", "position": [5, 7, -3], "rotation": [0, 90, 0] } ] },
  { "name": "CamKit", "components": [ { "type": "FollowCameraRig" } ] },
  { "name": "HUD", "tag": "Input", "components": [ { "type": "DriveInput", "keyboard": false } ] },
  { "name": "Loader", "tag": "Main", "components": [ { "type": "LevelCarLoader" } ] }
] })";

// A level with the scene-wide systems that take the truck once it is spawned.
const char* kSystemsScene = R"({ "objects": [
  { "name": "Level1", "children": [ { "name": "CP", "position": [5, 0, -3] } ] },
  { "name": "CamKit", "components": [ { "type": "FollowCameraRig" } ] },
  { "name": "Ground", "tag": "groundchange", "components": [ { "type": "GroundChange" } ] },
  { "name": "Winch", "tag": "winchsystem", "components": [ { "type": "winchSystem" } ] },
  { "name": "MUD Textures", "components": [ { "type": "mudtextureScript" } ] },
  { "name": "Loader", "tag": "Main", "components": [ { "type": "LevelCarLoader" } ] }
] })";

class CarLoader : public TruckWorld {
  protected:
    void Open(const std::string& scene, const char* text = kLevelScene) {
        catalog.AddGenerated(scene, [text](const std::string&) { return std::string(text); });
        log.Clear();
        ASSERT_TRUE(world.LoadSceneNow(scene));
        world.Frame(0.0);  // starts and frame steps, no physics yet
        loader = world.FindObjectOfType<LevelCarLoader>();
        ASSERT_NE(loader, nullptr);
    }
    static glm::quat CpRotation() { return glm::quat(glm::radians(glm::vec3(0, 90, 0))); }
    static void ExpectRotation(const eng::GameObject& o, const glm::quat& q) {
        EXPECT_NEAR(std::abs(glm::dot(o.transform().rotation(), q)), 1.0f, 1e-5f);
    }

    eng::log::Capture log;
    LevelCarLoader* loader = nullptr;
};

TEST_F(CarLoader, StartsWithTheChosenTruckAtTheShownLevelsSpawnPointAtWorldHeight) {
    GameState::SetString(keys::CarName, "Jeep_03");
    Open("Game");
    ASSERT_TRUE(loader->ActiveCar);
    eng::GameObject& car = *loader->ActiveCar;
    EXPECT_EQ(car.name, "Jeep_03") << "named after the resource, no copy suffix";
    EXPECT_NE(car.GetComponent<CarController>(), nullptr);
    const glm::vec3 at = car.transform().position();
    EXPECT_FLOAT_EQ(at.x, 5.0f);
    EXPECT_FLOAT_EQ(at.y, 1.5f) << "the world height, not the spawn point's 7";
    EXPECT_FLOAT_EQ(at.z, -3.0f);
    ExpectRotation(car, CpRotation());
    EXPECT_EQ(loader->carname, "Jeep_03");
    EXPECT_EQ(loader->gameObjectnew, "CARS/Jeep_03");
    EXPECT_EQ(loader->CreatePoint.get(), world.FindByPath("Level1/CP"));
    EXPECT_EQ(loader->camkit.get(), world.FindByPath("CamKit"));
    EXPECT_EQ(loader->camkit->GetComponent<FollowCameraRig>()->target, loader->ActiveCar)
        << "the camera follows it";
    EXPECT_EQ(LevelCarLoader::Instance.get(), loader);
    for (const char* line : {"car selected====0", "thats why=====", "Sel_carNameJeep_03"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(std::count_if(log.entries().begin(), log.entries().end(),
                            [](const eng::log::Entry& e) { return e.level != eng::log::Level::Info; }),
              0);
}

// Every user of the truck takes each truck spawned, the first and its
// replacement: the chase camera, the surface selector, the winch and the
// loader's figure of its level bonus; a replacement also starts clean of mud.
TEST_F(CarLoader, EachTruckSpawnedReachesTheCameraTheSurfaceSelectorAndTheWinch) {
    GameState::SetString(keys::CarName, "Bison_6x6");
    Open("Game", kSystemsScene);
    auto* ground = world.FindByPath("Ground")->GetComponent<GroundChange>();
    auto* winch = world.FindByPath("Winch")->GetComponent<winchSystem>();
    auto* mud = world.FindByPath("MUD Textures")->GetComponent<mudtextureScript>();
    for (const char* truck : {"Bison_6x6", "Dune_Buggy"}) {
        SCOPED_TRACE(truck);
        if (std::string(truck) != "Bison_6x6") {
            mud->mudvalue = 50.0f;
            loader->LoadMyCarfrompos(truck, 0.0f, 0.0f, 0.0f);
            EXPECT_EQ(mud->mudvalue, 0.0f) << "a replacement starts clean";
        }
        ASSERT_TRUE(loader->ActiveCar);
        EXPECT_EQ(loader->ActiveCar->name, truck);
        EXPECT_EQ(loader->camkit->GetComponent<FollowCameraRig>()->target, loader->ActiveCar);
        EXPECT_EQ(ground->currentVehicle, loader->ActiveCar);
        EXPECT_EQ(winch->currentCar, loader->ActiveCar);
        EXPECT_EQ(loader->currentCarLevelBonus, loader->ActiveCar->GetComponent<CarDamage>()->LevelBonus);
    }
    EXPECT_EQ(loader->currentCarLevelBonus, 8);
}

TEST_F(CarLoader, TheTrainingCourseGetsTheTrainingTruckUnlessOpenedForTuningOrFreeRoam) {
    // {Tuning, FreeRoam, truck}
    const std::vector<std::tuple<int, int, std::string>> cases = {
        {0, 0, "Jeep_New"}, {0, 1, "Ranger_X"}, {1, 0, "Ranger_X"}, {1, 1, "Ranger_X"}};
    for (const auto& [tuning, freeRoam, truck] : cases) {
        SCOPED_TRACE(testing::Message() << "Tuning " << tuning << " FreeRoam " << freeRoam);
        GameState::SetString(keys::CarName, "Ranger_X");
        GameState::SetInt(keys::Tuning, tuning);
        GameState::SetInt(keys::FreeRoam, freeRoam);
        Open("New Tuning");
        ASSERT_TRUE(loader->ActiveCar);
        EXPECT_EQ(loader->ActiveCar->name, truck);
        EXPECT_EQ(loader->carname, "Ranger_X") << "the stored choice itself is kept";
    }
    // Elsewhere the stored truck is loaded whatever the modes say.
    GameState::SetInt(keys::Tuning, 0);
    GameState::SetInt(keys::FreeRoam, 0);
    Open("Game");
    EXPECT_EQ(loader->ActiveCar->name, "Ranger_X");
}

TEST_F(CarLoader, AReplacementStandsUprightOneAndAHalfMetresAboveTheOldPlace) {
    GameState::SetString(keys::CarName, "Jeep_03");
    Open("Game");
    eng::ObjectRef old = loader->ActiveCar;
    old->transform().SetRotation(glm::quat(glm::radians(glm::vec3(0, 0, 120))));  // on its roof
    loader->LoadMyCarfrompos("Dune_Buggy", 10.0f, 3.0f, -4.0f);
    ASSERT_TRUE(loader->ActiveCar);
    EXPECT_NE(loader->ActiveCar, old);
    const glm::vec3 at = loader->ActiveCar->transform().position();
    EXPECT_FLOAT_EQ(at.x, 10.0f);
    EXPECT_FLOAT_EQ(at.y, 4.5f);
    EXPECT_FLOAT_EQ(at.z, -4.0f);
    ExpectRotation(*loader->ActiveCar, CpRotation());
    EXPECT_EQ(loader->ActiveCar->name, "Dune_Buggy");
    EXPECT_EQ(loader->camkit->GetComponent<FollowCameraRig>()->target, loader->ActiveCar);
    Steps(1);
    EXPECT_FALSE(old->alive()) << "replaced, never reused";
}

TEST_F(CarLoader, TheZKeyPutsTheTruckBackOnItsWheelsWhereItIs) {
    GameState::SetString(keys::CarName, "Jeep_03");
    Open("Game");
    eng::ObjectRef old = loader->ActiveCar;
    old->transform().SetPosition(glm::vec3(20, 0.5f, 30));
    keyboard.Report(eng::Key::Z, true);
    Steps(1);
    keyboard.Report(eng::Key::Z, false);
    ASSERT_TRUE(loader->ActiveCar);
    EXPECT_NE(loader->ActiveCar, old);
    const glm::vec3 at = loader->ActiveCar->transform().position();
    EXPECT_NEAR(at.x, 20.0f, 0.01f);
    EXPECT_NEAR(at.y, 2.0f, 0.05f);
    EXPECT_NEAR(at.z, 30.0f, 0.01f);
    eng::ObjectRef replaced = loader->ActiveCar;
    Steps(3);  // held, not pressed again: nothing more
    EXPECT_EQ(loader->ActiveCar, replaced);
    EXPECT_FALSE(old->alive());
}

TEST_F(CarLoader, AResetPutsTheTruckUprightOnTheNearestRoutePointFacingTheWayOn) {
    GameState::SetString(keys::CarName, "Jeep_03");
    Open("Game");
    auto route = world.FindByPath("Level1")->AddComponent<RoutePath>();
    route->points = {{0, 0, 0}, {0, 0, 10}, {0, 1, 20}, {10, 1, 30}};
    struct Case {
        glm::vec3 truck;   // where it lies, on its roof
        glm::vec3 point;   // the route point it comes back at
        float yawDegrees;  // facing the next point (the last one: along the last stretch)
    };
    const std::vector<Case> cases = {
        {{1, 0.3f, 9}, {0, 0, 10}, 0.0f},
        {{-6, 2, -3}, {0, 0, 0}, 0.0f},
        {{20, 0.5f, 30}, {10, 1, 30}, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.truck.x << " " << c.truck.z);
        eng::ObjectRef old = loader->ActiveCar;
        old->transform().SetPosition(c.truck);
        old->transform().SetRotation(glm::quat(glm::radians(glm::vec3(0, 0, 150))));
        loader->ResetToRoad();
        ASSERT_TRUE(loader->ActiveCar);
        EXPECT_NE(loader->ActiveCar, old);
        const glm::vec3 at = loader->ActiveCar->transform().position();
        EXPECT_NEAR(at.x, c.point.x, 1e-4f);
        EXPECT_NEAR(at.y, c.point.y + 1.5f, 1e-4f) << "dropped from the spawn height over the road";
        EXPECT_NEAR(at.z, c.point.z, 1e-4f);
        ExpectRotation(*loader->ActiveCar, glm::quat(glm::radians(glm::vec3(0, c.yawDegrees, 0))));
        EXPECT_EQ(loader->camkit->GetComponent<FollowCameraRig>()->target, loader->ActiveCar);
        Steps(1);
        EXPECT_FALSE(old->alive());
    }
    // The Z key is the same reset.
    loader->ActiveCar->transform().SetPosition(glm::vec3(1, 0.3f, 9));
    keyboard.Report(eng::Key::Z, true);
    Steps(1);
    keyboard.Report(eng::Key::Z, false);
    EXPECT_NEAR(loader->ActiveCar->transform().position().z, 10.0f, 0.05f);
}

TEST_F(CarLoader, WithoutAKnownTruckTheStarterTruckIsLoaded) {
    for (const char* stored : {"", "Gone_Truck"}) {
        SCOPED_TRACE(stored);
        GameState::SetString(keys::CarName, stored);
        Open("Game");
        ASSERT_TRUE(loader->ActiveCar);
        EXPECT_EQ(loader->ActiveCar->name, "Jeep_03");
        EXPECT_TRUE(log.Contains("the starter truck Jeep_03 instead"));
    }
}

TEST_F(CarLoader, TheSecondLoaderPlacesTheTruckExactlyAtItsSpawnPoint) {
    GameState::SetString(keys::CarName, "Jeep_03");
    Open("Game");
    eng::ObjectRef o = world.CreateObject("Showcase");
    auto second = o->AddComponent<LandSpace_CarLoader>();
    second->LoadAscCar("Bison_6x6");
    ASSERT_TRUE(LandSpace_CarLoader::ACTIVE_CAR);
    EXPECT_EQ(LandSpace_CarLoader::ACTIVE_CAR->name, "Bison_6x6");
    const glm::vec3 at = LandSpace_CarLoader::ACTIVE_CAR->transform().position();
    EXPECT_FLOAT_EQ(at.y, 7.0f) << "no height change";
    EXPECT_FLOAT_EQ(at.x, 5.0f);
    ExpectRotation(*LandSpace_CarLoader::ACTIVE_CAR, CpRotation());
    Open("Game");
    EXPECT_FALSE(LandSpace_CarLoader::ACTIVE_CAR) << "its truck went with the scene";
}

// The real menu and level scenes, one after the other: each scene's statics
// point at live components only, and the menu's truck choice still reaches
// the level once the menu is gone. Run in the sanitizer build too, where a
// read through a freed or dead component would show.
TEST_F(CarLoader, StaticsOfAnUnloadedSceneAreClearedAndTheMenuChoiceCrossesOver) {
    ASSERT_TRUE(world.LoadSceneNow("Main"));
    world.Frame(1.0 / 60.0);
    ASSERT_TRUE(Manager_Main::mm);
    std::weak_ptr<Manager_Main> menu = Manager_Main::mm;
    Manager_Main::mm->PresentCar_ID = 2;
    Manager_Main::mm->myotp = true;

    ASSERT_TRUE(world.LoadSceneNow("Game"));
    EXPECT_FALSE(Manager_Main::mm) << "the menu's controller went with the menu";
    const MenuCarChoice choice = LastMenuCarChoice(world);
    EXPECT_EQ(choice.presentCarId, 2);
    EXPECT_TRUE(choice.notOwned);
    EXPECT_TRUE(log.Contains("zero car selected")) << "the locked truck was seen by the level";
    world.Frame(1.0 / 60.0);
    ASSERT_TRUE(InputManager_::im);
    EXPECT_TRUE(InputManager_::im->alive());
    ASSERT_TRUE(LevelCarLoader::Instance);
    EXPECT_TRUE(LevelCarLoader::Instance->alive());
    std::weak_ptr<InputManager_> hud = InputManager_::im;

    ASSERT_TRUE(world.LoadSceneNow("Main"));
    EXPECT_FALSE(InputManager_::im);
    EXPECT_FALSE(LevelCarLoader::Instance);
    ASSERT_TRUE(Manager_Main::mm);
    EXPECT_TRUE(Manager_Main::mm->alive());
    world.Frame(1.0 / 60.0);
    EXPECT_TRUE(menu.expired() && hud.expired()) << "nothing keeps the old scenes' components";
}

}  // namespace

namespace {

// The level reads the menu's last shown truck through the state's small
// interface; the menu leaves its choice there as it goes, so nothing keeps
// the controller alive for it.
TEST_F(CarLoader, TheLevelReadsTheMenusLastShownTruckAfterTheMenuIsGone) {
    EmptyScene("Main");
    auto menu = world.CreateObject("Menu")->AddComponent<Manager_Main>();
    Steps(1);
    ASSERT_EQ(Manager_Main::mm, menu);
    menu->PresentCar_ID = 3;
    menu->myotp = true;
    Open("Game");
    EXPECT_EQ(LastMenuCarChoice(world).presentCarId, 3);
    EXPECT_TRUE(LastMenuCarChoice(world).notOwned);
    EXPECT_TRUE(log.Contains("zero car selected"));  // a truck not owned is not driven
    EXPECT_FALSE(Manager_Main::mm) << "the menu's controller went with the menu";
    std::weak_ptr<Manager_Main> gone = menu;
    menu.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(LastMenuCarChoice(world).presentCarId, 3);
    EXPECT_TRUE(LastMenuCarChoice(world).notOwned);
}

// The choice belongs to the world the menu ran in: a later world (the next
// test, a new game) in which no menu ran starts with the starter truck, owned.
TEST_F(CarLoader, AMenusTruckChoiceEndsWithItsWorld) {
    {
        truck_test::TruckRig earlier;
        earlier.EmptyScene("Main");
        auto menu = earlier.world.CreateObject("Menu")->AddComponent<Manager_Main>();
        earlier.Steps(1);
        menu->PresentCar_ID = 3;
        menu->myotp = true;
        earlier.EmptyScene("Game");
        ASSERT_EQ(LastMenuCarChoice(earlier.world).presentCarId, 3) << "it outlives the menu's scene";
    }
    GameState::Bind(store.get());  // the earlier rig unbound the store as it went
    eng::log::SetPrinting(false);
    EXPECT_EQ(LastMenuCarChoice(world).presentCarId, 0);
    EXPECT_FALSE(LastMenuCarChoice(world).notOwned);
    Open("Game");
    EXPECT_FALSE(log.Contains("zero car selected")) << "the level drives the owned starter truck";
}

}  // namespace
