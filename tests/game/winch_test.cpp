#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/scene_catalog.h"
#include "engine/render/line_renderer.h"
#include "game/challenges/winch/linerenderscript.h"
#include "game/challenges/winch/move_towards_object.h"
#include "game/challenges/winch/winch_system.h"
#include "game/challenges/winch/winch_types.h"

namespace {

// A winch system, a truck with its winch point, and anchors along +z.
class WinchTest : public ::testing::Test {
  protected:
    WinchTest() {
        RegisterWinchTypes(registry_);
        world_.SetReflection(&registry_);
        world_.SetSceneSource(&catalog_);
        catalog_.AddGenerated("Game", [](const std::string&) { return std::string(R"({"objects": []})"); });
        world_.LoadSceneNow("Game");
        auto system = world_.CreateObject("WinchSystem");
        system->SetTag("winchsystem");
        winch_ = system->AddComponent<winchSystem>();
        winch_->nowinchtext = world_.CreateObject("NoWinch");
        winch_->nowinchtext->SetActive(false);
        car_ = world_.CreateObject("Truck");
        point_ = world_.CreateObject("WinchPoint", car_.get());
        point_->transform().localPosition = glm::vec3(0.0f, 0.5f, 2.0f);
        winch_->currentCar = car_;
        Frames(1);
    }
    ~WinchTest() override { world_.Shutdown(); }
    eng::GameObject& Anchor(float z) {
        auto o = world_.CreateObject("Anchor");
        o->SetTag("winchenable");
        o->transform().SetPosition(glm::vec3(0.0f, 0.0f, z));
        AddWinchRope(*o);
        return *o;
    }
    static bool RopeUp(const eng::GameObject& anchor) {
        return anchor.GetComponent<eng::LineRenderer>()->enabled() &&
               anchor.GetComponent<Linerenderscript>()->enabled();
    }
    // What a tap on an anchor does once the winch is owned.
    static void Tap(eng::GameObject& anchor) {
        anchor.GetComponent<eng::LineRenderer>()->SetEnabled(true);
        auto* script = anchor.GetComponent<Linerenderscript>();
        script->SetEnabled(true);
        script->resettarget();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_.Frame(1.0 / 60.0);
    }
    float Gap(const eng::GameObject& anchor) const {
        return glm::length(anchor.transform().position() - car_->transform().position());
    }

    eng::Registry registry_;
    eng::SceneCatalog catalog_{registry_};
    eng::World world_;
    std::shared_ptr<winchSystem> winch_;
    eng::ObjectRef car_, point_;
};

TEST_F(WinchTest, PullRunsAtTenMetresASecondAndStopsAtTheStopDistance) {
    eng::GameObject& anchor = Anchor(20.0f);
    Tap(anchor);
    auto* pull = car_->GetComponent<MoveTowardsObject>();
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(pull->speed, 10.0f);
    EXPECT_EQ(winch_->logobject.get(), &anchor);
    EXPECT_TRUE(winch_->pulling);
    auto* rope = anchor.GetComponent<eng::LineRenderer>();
    EXPECT_EQ(rope->WorldEnd(), point_->transform().position()) << "drawn from the tap on";
    Frames(60);
    EXPECT_NEAR(Gap(anchor), 10.0f, 0.05f);
    // The rope runs from the anchor to the truck's winch point as it moves.
    EXPECT_NEAR(glm::length(rope->WorldEnd() - point_->transform().position()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(rope->WorldStart() - (anchor.transform().position() + glm::vec3(0, 1.2f, 0))),
                0.0f, 1e-4f);
    Frames(60);
    EXPECT_LE(Gap(anchor), MoveTowardsObject::kStopDistance);
    EXPECT_GT(Gap(anchor), MoveTowardsObject::kStopDistance - 10.0f / 60.0f);
    EXPECT_FALSE(pull->enabled());
    EXPECT_FALSE(RopeUp(anchor));
    EXPECT_FALSE(winch_->pulling);
}

TEST_F(WinchTest, AnchorWithinTheStopDistanceTakesTheRopeDownNextFrame) {
    eng::GameObject& anchor = Anchor(3.0f);
    Tap(anchor);
    EXPECT_TRUE(RopeUp(anchor));
    Frames(1);
    EXPECT_FALSE(RopeUp(anchor));
    EXPECT_EQ(car_->transform().position(), glm::vec3(0.0f));
}

TEST_F(WinchTest, TappingTwiceKeepsThePullGoing) {
    eng::GameObject& anchor = Anchor(20.0f);
    Tap(anchor);
    Frames(30);
    Tap(anchor);
    Frames(30);
    EXPECT_NEAR(Gap(anchor), 10.0f, 0.05f);
    EXPECT_TRUE(RopeUp(anchor));
}

TEST_F(WinchTest, AnotherAnchorTakesOverThePullAndItsSpeed) {
    eng::GameObject& first = Anchor(20.0f);
    eng::GameObject& second = Anchor(-20.0f);
    Tap(first);
    car_->GetComponent<MoveTowardsObject>()->speed = 4.0f;
    Frames(30);
    Tap(second);
    EXPECT_EQ(winch_->logobject.get(), &second);
    EXPECT_FALSE(RopeUp(first));  // the old rope comes down with the hand-over
    EXPECT_TRUE(RopeUp(second));
    EXPECT_EQ(car_->GetComponent<MoveTowardsObject>()->speed, 4.0f);
    Frames(60);
    EXPECT_NEAR(car_->transform().position().z, 2.0f - 4.0f, 0.05f);
}

TEST_F(WinchTest, AnchorGoneWithItsLevelEndsThePull) {
    eng::GameObject& anchor = Anchor(20.0f);
    Tap(anchor);
    Frames(10);
    world_.Destroy(anchor);
    Frames(2);
    EXPECT_FALSE(car_->GetComponent<MoveTowardsObject>()->enabled());
    EXPECT_FALSE(winch_->pulling);
}

TEST_F(WinchTest, NoWinchNoticeShowsForTwoSeconds) {
    winch_->nowinchbrother();
    EXPECT_TRUE(winch_->nowinchtext->activeSelf());
    Frames(115);
    EXPECT_TRUE(winch_->nowinchtext->activeSelf());
    Frames(10);
    EXPECT_FALSE(winch_->nowinchtext->activeSelf());
}

// The notice's timed hide belongs to the winch system: gone with its scene,
// it never fires (the sanitizer build would show a read of the dead system).
TEST_F(WinchTest, NoticeHideOfAWinchSystemThatWentNeverFires) {
    eng::ObjectRef notice = winch_->nowinchtext;
    winch_->nowinchbrother();
    world_.Destroy(winch_->gameObject());
    Frames(1);
    EXPECT_FALSE(winch_->alive());
    Frames(180);
    EXPECT_TRUE(notice->activeSelf());
}

TEST_F(WinchTest, DoWinchPutsTheLastAnchorFifteenMetresAhead) {
    winch_->DoWinch();  // no anchor used yet: nothing to move
    eng::GameObject& anchor = Anchor(3.0f);
    Tap(anchor);
    Frames(1);
    winch_->DoWinch();
    EXPECT_NEAR(anchor.transform().position().z, 15.0f, 1e-4f);
}

}  // namespace
