#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/scene_catalog.h"
#include "engine/input/screen.h"
#include "engine/input/touch.h"
#include "engine/physics/physics.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "game/challenges/winch/linerenderscript.h"
#include "game/challenges/winch/move_towards_object.h"
#include "game/challenges/winch/winch_select.h"
#include "game/challenges/winch/winch_system.h"
#include "game/challenges/winch/winch_types.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

// A camera looking down +z at a trunk 20 m away, a truck at the origin and
// the winch's select and system, in a scene of the given name: a tap goes
// through the touch layer and the physics ray as a finger's does.
class WinchTapTest : public ::testing::TestWithParam<const char*> {
  protected:
    WinchTapTest() : store_(eng::PrefStore::OpenInMemory()) {
        GameState::Bind(store_.get());
        RegisterWinchTypes(registry_);
        world_.SetReflection(&registry_);
        world_.SetSceneSource(&catalog_);
        world_.SetPhysics(&physics_);
        world_.SetService<eng::PhysicsWorld>(&physics_);
        world_.SetService<eng::Touches>(&touches_);
        world_.SetService<eng::Screen>(&screen_);
        catalog_.AddGenerated(GetParam(),
                              [](const std::string&) { return std::string(R"({"objects": []})"); });
        world_.LoadSceneNow(GetParam());
        auto camera = world_.CreateObject("Camera");
        camera->transform().SetPosition(glm::vec3(0.0f, 1.0f, -5.0f));
        camera->AddComponent<eng::Camera>();
        auto system = world_.CreateObject("WinchSystem");
        system->SetTag("winchsystem");
        winch_ = system->AddComponent<winchSystem>();
        winch_->nowinchtext = world_.CreateObject("NoWinch");
        winch_->nowinchtext->SetActive(false);
        system->AddComponent<winchSelect>();
        winch_->currentCar = world_.CreateObject("Truck");
        trunk_ = world_.CreateObject("Trunk");
        trunk_->SetTag("winchenable");
        trunk_->transform().SetPosition(glm::vec3(0.0f, 0.0f, 20.0f));
        auto collider = trunk_->AddComponent<eng::CapsuleCollider>();
        collider->radius = 0.5f;
        collider->height = 6.0f;
        AddWinchRope(*trunk_);
        world_.Frame(1.0 / 60.0);
    }
    ~WinchTapTest() override {
        world_.Shutdown();
        GameState::Bind(nullptr);
    }
    // A quick tap at a screen point (pixels, y up), and the frame it lands in.
    void Tap(glm::vec2 at) {
        touches_.Down(1, at);
        touches_.Up(1, at);
        touches_.BeginFrame();  // the input phase of the frame, as the app runs it
        world_.Frame(1.0 / 60.0);
        touches_.BeginFrame();
    }
    glm::vec2 Centre() const { return screen_.size() * 0.5f; }
    bool Pulling() const { return winch_->currentCar->GetComponent<MoveTowardsObject>() != nullptr; }

    std::unique_ptr<eng::PrefStore> store_;
    eng::Registry registry_;
    eng::SceneCatalog catalog_{registry_};
    eng::PhysicsWorld physics_;
    eng::Touches touches_;
    eng::Screen screen_;
    eng::World world_;
    std::shared_ptr<winchSystem> winch_;
    eng::ObjectRef trunk_;
};

TEST_P(WinchTapTest, TapOnTheTrunkPullsWhenTheTruckOwnsAWinch) {
    GameState::SetInt(keys::currentcarid, 3);
    GameState::SetInt(keys::CarWinch(3), 1);
    Tap(Centre());
    EXPECT_TRUE(Pulling());
    EXPECT_TRUE(trunk_->GetComponent<eng::LineRenderer>()->enabled());
    EXPECT_EQ(winch_->logobject, trunk_);
    EXPECT_FALSE(winch_->nowinchtext->activeSelf());
}

// Without the winch, only the tuning test drive lets the truck winch.
TEST_P(WinchTapTest, TapWithoutAWinch) {
    GameState::SetInt(keys::currentcarid, 3);
    GameState::SetInt(keys::CarWinch(3), 0);
    Tap(Centre());
    const bool testDrive = std::string(GetParam()) == "New Tuning";
    EXPECT_EQ(Pulling(), testDrive);
    EXPECT_EQ(winch_->nowinchtext->activeSelf(), !testDrive);
    EXPECT_EQ(trunk_->GetComponent<eng::LineRenderer>()->enabled(), testDrive);
}

TEST_P(WinchTapTest, TapBesideTheTrunkOrOnSomethingElseIsIgnored) {
    GameState::SetInt(keys::CarWinch(0), 1);
    Tap(Centre() + glm::vec2(300.0f, 0.0f));
    EXPECT_FALSE(Pulling());
    trunk_->SetTag("Untagged");  // a trunk no winch may hold on to
    Tap(Centre());
    EXPECT_FALSE(Pulling());
    EXPECT_FALSE(winch_->nowinchtext->activeSelf());
}

TEST_P(WinchTapTest, TrunkBeyondTheTapsReachIsIgnored) {
    GameState::SetInt(keys::CarWinch(0), 1);
    trunk_->transform().SetPosition(glm::vec3(0.0f, 0.0f, winchSelect::kReach + 10.0f));
    world_.Frame(1.0 / 60.0);
    Tap(Centre());
    EXPECT_FALSE(Pulling());
}

// A bank's post is a trigger, so a truck drives past it: a tap finds it
// through a start line's trigger volume, never through a solid wall.
TEST_P(WinchTapTest, TriggerPostIsFoundThroughTriggersButNotThroughWalls) {
    GameState::SetInt(keys::CarWinch(0), 1);
    trunk_->GetComponent<eng::CapsuleCollider>()->isTrigger = true;
    auto line = world_.CreateObject("StartDedect");
    line->transform().SetPosition(glm::vec3(0.0f, 0.0f, 10.0f));
    auto volume = line->AddComponent<eng::BoxCollider>();
    volume->isTrigger = true;
    volume->size = glm::vec3(16.0f, 5.0f, 2.0f);
    auto wall = world_.CreateObject("Wall");
    wall->transform().SetPosition(glm::vec3(0.0f, 0.0f, 15.0f));
    wall->AddComponent<eng::BoxCollider>()->size = glm::vec3(16.0f, 8.0f, 1.0f);
    world_.Frame(1.0 / 60.0);
    Tap(Centre());
    EXPECT_FALSE(Pulling());
    wall->transform().SetPosition(glm::vec3(0.0f, 0.0f, -50.0f));  // behind the camera
    world_.Frame(1.0 / 60.0);
    Tap(Centre());
    EXPECT_TRUE(Pulling());
}

INSTANTIATE_TEST_SUITE_P(Scenes, WinchTapTest, ::testing::Values("Game", "New Tuning"),
                         [](const auto& p) { return std::string(p.param) == "Game" ? "Game" : "NewTuning"; });

}  // namespace
