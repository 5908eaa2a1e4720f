#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/accelerometer.h"
#include "engine/input/mouse.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/mesh_renderer.h"
#include "game/controls/cam_select_button.h"
#include "game/controls/cam_selecter.h"
#include "game/controls/camera_behaviours.h"
#include "game/controls/camera_rotate.h"
#include "game/controls/follow_camera_rig.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

class CameraTest : public ::testing::Test {
  protected:
    CameraTest() : store_(eng::PrefStore::OpenInMemory()) {
        GameState::Bind(store_.get());
        world_.SetService<eng::Accelerometer>(&accel_);
        world_.SetService<eng::Mouse>(&mouse_);
    }
    ~CameraTest() override {
        world_.Shutdown();
        GameState::Bind(nullptr);
    }
    void Frames(int n) {
        eng::World::FrameHooks hooks;
        hooks.input = [this] {
            accel_.BeginFrame(nullptr, nullptr);
            mouse_.BeginFrame();
        };
        for (int i = 0; i < n; ++i)
            world_.Frame(1.0 / 60.0, hooks);
    }
    // A selector over `rigs` camera objects, woken and started.
    std::shared_ptr<CamSelecter> Selector(int rigs) {
        auto holder = world_.CreateDetached("Cams");
        auto sel = std::make_shared<CamSelecter>();
        for (int i = 0; i < rigs; ++i) {
            auto rig = world_.CreateDetached("Rig" + std::to_string(i));
            rig->SetParent(holder.get(), false);
            sel->camList.push_back(rig);
        }
        holder->AddComponent(sel);
        world_.Spawn(holder);
        Frames(1);
        return sel;
    }
    std::vector<int> Active(const CamSelecter& sel) const {
        std::vector<int> on;
        for (size_t i = 0; i < sel.camList.size(); ++i)
            if (sel.camList[i]->activeSelf()) on.push_back(static_cast<int>(i));
        return on;
    }

    std::unique_ptr<eng::PrefStore> store_;
    eng::World world_;
    eng::Accelerometer accel_;
    eng::Mouse mouse_;
};

// The button cycles through all but the last rig; fewer than three rigs or a
// stored index beyond the list fall back to the first rig.
TEST_F(CameraTest, SelectorCyclesAndFallsBack) {
    struct Case {
        int rigs;
        int stored;                     // -1: absent
        std::vector<int> afterPresses;  // index after each press
        int startIndex;
    };
    const std::vector<Case> cases = {
        {3, -1, {1, 0, 1, 0}, 0}, {4, -1, {1, 2, 0, 1}, 0}, {2, -1, {0, 0}, 0},
        {1, -1, {0, 0}, 0},       {3, 2, {0, 1}, 2},        {3, 7, {1, 0}, 0},
    };
    for (const Case& c : cases) {
        store_->Clear();
        if (c.stored >= 0) store_->SetInt(keys::CAM, c.stored);
        auto sel = Selector(c.rigs);
        SCOPED_TRACE("rigs " + std::to_string(c.rigs) + ", stored " + std::to_string(c.stored));
        EXPECT_EQ(Active(*sel), std::vector<int>{c.startIndex});
        for (int want : c.afterPresses) {
            CamSelectButton().OnClick();
            EXPECT_EQ(sel->camIndex, want);
            EXPECT_EQ(Active(*sel), std::vector<int>{want});
            EXPECT_EQ(store_->GetInt(keys::CAM, -1), want);
        }
        world_.Destroy(sel->gameObject());
        Frames(1);
    }
    // Destroyed selectors left the event: a press with none listening does nothing.
    EXPECT_EQ(CamSelectButton::ChangeCam.size(), 0u);
    CamSelectButton().OnClick();
}

TEST_F(CameraTest, TiltLevelsOutTowardTheDeviceRoll) {
    auto cam = world_.CreateObject("Cam");
    auto gyro = cam->AddComponent<gyroCamera>();
    cam->transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    accel_.Report(eng::Accelerometer::kFlat);  // held flat: target roll 0
    Frames(1);
    const float first = cam->transform().eulerAngles().z;
    EXPECT_NEAR(first, 30.0f * (1.0f - 2.5f / 60.0f), 0.05f);  // 2.5 per second of the way
    Frames(240);
    EXPECT_NEAR(LerpAngle(0.0f, cam->transform().eulerAngles().z, 1.0f), 0.0f, 0.05f);

    // Right edge down by 30 degrees: the view rolls the other way to stay level.
    accel_.Report({0.5f, 0.0f, -0.866f});
    Frames(600);
    EXPECT_NEAR(LerpAngle(0.0f, cam->transform().eulerAngles().z, 1.0f), -30.0f, 0.1f);

    gyro->OnOffTilt(false);
    EXPECT_NEAR(cam->transform().localEulerAngles().z, 0.0f, 1e-3f);
    Frames(10);
    EXPECT_NEAR(cam->transform().localEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(CameraTest, TiltStartsOffWhenTheStoreSaysSo) {
    store_->SetInt(keys::SCREENTILT, 0);
    auto cam = world_.CreateObject("Cam");
    auto gyro = cam->AddComponent<gyroCamera>();
    Frames(1);
    EXPECT_FALSE(gyro->tilten);
}

TEST(CameraRotateClamp, WrapsOnceThenClamps) {
    const std::vector<std::vector<float>> cases = {{0, 0},      {79, 79},  {81, 80},  {-81, -80},
                                                   {-370, -10}, {370, 10}, {725, 80}, {-725, -80}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(c[0], -80, 80), c[1]) << c[0];
}

TEST_F(CameraTest, OrbitTurnsByItselfWhenIdleAndStopsAtTheYawLimit) {
    auto cam = world_.CreateObject("Orbit");
    cam->transform().SetPosition({0, 2, -5});
    auto orbit = cam->AddComponent<CameraRotate>();
    Frames(1);
    ASSERT_TRUE(orbit->targetObject);
    EXPECT_EQ(orbit->targetObject->name, "char");
    const float x0 = orbit->xDeg;
    Frames(40);  // 40 × 0.02 = 0.8 < rotateOnOff: still
    EXPECT_FLOAT_EQ(orbit->xDeg, x0);
    Frames(30);
    EXPECT_GT(orbit->xDeg, x0);
    const float early = orbit->idleSmooth;
    Frames(600);
    EXPECT_GT(orbit->idleSmooth, early);  // speeds up smoothly
    Frames(30000);
    EXPECT_FLOAT_EQ(orbit->xDeg, 80.0f);
    EXPECT_NEAR(glm::length(cam->transform().position() - orbit->targetObject->transform().position()),
                orbit->averageDistance, 0.05f);

    // A drag stops the idle turn and resets its timers.
    mouse_.ReportButton(eng::MouseButton::Left, true);
    Frames(1);
    EXPECT_EQ(orbit->idleTimer, 0.0f);
    EXPECT_EQ(orbit->idleSmooth, 0.0f);
}

TEST_F(CameraTest, FollowerClosesAShareOfTheDistanceEachStep) {
    auto target = world_.CreateObject("Truck");
    target->transform().SetPosition({10, 0, 0});
    auto cam = world_.CreateObject("Cam");
    auto follow = cam->AddComponent<myFollowCam>();
    follow->target = target;
    follow->speed = 6.0f;  // a tenth of the way per 1/60 s step
    Frames(1);
    EXPECT_NEAR(cam->transform().position().x, 1.0f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(cam->transform().position().x, 1.9f, 1e-4f);
}

}  // namespace

namespace {

TEST_F(CameraTest, ChaseRigStartsBehindItsNewTargetAndSwingsRoundWhenItTurns) {
    auto truck = world_.CreateObject("Truck");
    truck->transform().SetPosition({5, 0, 5});
    auto kit = world_.CreateObject("CamKit");
    auto rig = kit->AddComponent<FollowCameraRig>();
    rig->SetTarget(truck);
    const glm::vec3 behind = truck->transform().position() - truck->transform().forward() * rig->distance +
                             glm::vec3(0, rig->height, 0);
    EXPECT_LT(glm::length(kit->transform().position() - behind), 1e-3f);
    EXPECT_GT(glm::dot(kit->transform().forward(), truck->transform().forward()),
              0.8f);  // looks the same way

    truck->transform().SetEulerAngles({0, 90, 0});  // now facing +x
    Frames(300);
    EXPECT_LT(kit->transform().position().x, truck->transform().position().x - rig->distance * 0.9f);
    EXPECT_NEAR(kit->transform().position().y, rig->height, 1e-3f);
}

}  // namespace

namespace {

// The chase rig stands back in proportion to what it follows: the box round
// everything the target draws, in the target's own axes (a child's offset,
// rotation and scale count), measured at SetTarget.
TEST_F(CameraTest, ChaseRigStandsBackInProportionToItsTarget) {
    struct Case {
        glm::vec3 boxSize;  // of the one box the target draws, before the child's scale
        glm::vec3 childScale;
        float wantScale;  // of the rig's distance and height
    };
    // The reference radius is half the diagonal of a 4 × 2 × 2.9 box (≈ 2.6 m).
    const float ref = glm::length(glm::vec3(4.0f, 2.0f, 2.9f)) * 0.5f;
    const std::vector<Case> cases = {
        {{2.0f, 2.9f, 4.0f}, {1, 1, 1}, 1.0f},  // the size the authored distances suit
        {{2.0f, 2.9f, 4.0f}, {2, 2, 2}, 2.0f},  // twice as big every way
        {{2.0f, 2.9f, 4.0f}, {1, 1, 1.5f}, glm::length(glm::vec3(2.0f, 2.9f, 6.0f)) * 0.5f / ref},
        {{2.0f, 2.9f, 4.0f}, {0.2f, 0.2f, 0.2f}, 0.75f},  // a toy: no closer than three quarters
        {{2.0f, 2.9f, 4.0f}, {9, 9, 9}, 3.0f},            // a giant: no farther than three times
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wantScale);
        auto truck = world_.CreateObject("Truck");
        truck->transform().SetPosition({3, 0, -2});
        truck->transform().SetEulerAngles({0, 40, 0});
        auto body = world_.CreateObject("Body", truck.get());
        body->transform().localPosition = {0.0f, 1.0f, 0.5f};
        body->transform().localScale = c.childScale;
        body->AddComponent<eng::MeshRenderer>()->size = c.boxSize;
        auto kit = world_.CreateObject("CamKit");
        auto rig = kit->AddComponent<FollowCameraRig>();
        rig->referenceRadius = ref;
        rig->SetTarget(truck);
        EXPECT_NEAR(rig->sizeScale, c.wantScale, 1e-3f);
        const glm::vec3 local = truck->transform().InverseTransformPoint(kit->transform().position());
        EXPECT_NEAR(-local.z, rig->distance * rig->sizeScale, 1e-3f);
        EXPECT_NEAR(local.y, rig->height * rig->sizeScale, 1e-3f);
        world_.Destroy(*kit);
        world_.Destroy(*truck);
        Frames(1);
    }

    // Nothing drawn (or fitting off): the authored distance as it stands.
    auto bare = world_.CreateObject("Bare");
    auto kit = world_.CreateObject("CamKit");
    auto rig = kit->AddComponent<FollowCameraRig>();
    rig->sizeScale = 2.0f;
    rig->SetTarget(bare);
    EXPECT_EQ(rig->sizeScale, 1.0f);
}

}  // namespace

namespace {

// The bonnet camera takes its mount's pose each frame without becoming part
// of the truck, so destroying the truck leaves it alive; a truck without a
// mount leaves it where it is.
TEST_F(CameraTest, BonnetCamRidesOnTheMountAndOutlivesTheTruck) {
    auto cam = world_.CreateObject("BonnetCam");
    cam->transform().SetPosition({1, 2, 3});
    auto bonnet = cam->AddComponent<BonnetCam>();
    Frames(1);  // no truck yet: stays put
    EXPECT_FALSE(bonnet->target);
    EXPECT_NEAR(glm::length(cam->transform().position() - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);

    auto truck = world_.CreateObject("Truck");
    auto mount = world_.CreateObject("CAR_BONNET", truck.get());
    mount->transform().localPosition = {0.0f, 1.5f, 1.0f};
    bonnet->SetCar(truck);
    truck->transform().SetPosition({10, 0, 0});
    truck->transform().SetEulerAngles({0, 90, 0});
    Frames(1);
    EXPECT_NEAR(glm::length(cam->transform().position() - mount->transform().position()), 0.0f, 1e-4f);
    EXPECT_GT(glm::dot(cam->transform().forward(), truck->transform().forward()), 0.999f);

    world_.Destroy(*truck);
    Frames(2);
    EXPECT_TRUE(cam->alive());
    EXPECT_FALSE(bonnet->target);  // nothing to ride on until the next truck

    auto plain = world_.CreateObject("Trailer");
    bonnet->SetCar(plain);
    const glm::vec3 before = cam->transform().position();
    plain->transform().SetPosition({-20, 0, 0});
    Frames(1);
    EXPECT_NEAR(glm::length(cam->transform().position() - before), 0.0f, 1e-5f);
}

}  // namespace
