// Trailer missions and towing, without physics: the counting, the failure
// and delivery rules, the bonus outcome and the tow window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/scene_catalog.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"
#include "game/challenges/mission/dorse.h"
#include "game/challenges/mission/gui_bonus_level.h"
#include "game/challenges/mission/joint_connector.h"
#include "game/challenges/mission/load_item.h"
#include "game/challenges/mission/mission_gui.h"
#include "game/challenges/mission/mission_kit.h"
#include "game/challenges/mission/register_mission.h"
#include "game/challenges/tow/toe_enable.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/level/flow/input_manager.h"
#include "game/level/flow/start_finish_lines.h"
#include "game/level/truck/level_car_loader.h"
#include "game/state/game_state.h"

namespace {

class HaulTest : public ::testing::Test {
  protected:
    HaulTest() : store_(eng::PrefStore::OpenInMemory()) {
        GameState::Bind(store_.get());
        eng::RegisterUiTypes(registry_);
        RegisterHaulTypes(registry_);
        world_.SetReflection(&registry_);
        world_.SetSceneSource(&catalog_);
        catalog_.AddGenerated("Game", [](const std::string&) { return std::string(R"({"objects": []})"); });
        world_.LoadSceneNow("Game");
        ground_ = world_.CreateObject("Terrain");
        ground_->SetTag("ground");
    }
    ~HaulTest() override {
        world_.Shutdown();
        GameState::Bind(nullptr);
        LevelCarLoader::Instance.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_.Frame(1.0 / 60.0);
    }
    eng::ObjectRef Shown(const std::string& name, eng::GameObject* parent, bool active) {
        eng::ObjectRef o = world_.CreateObject(name, parent);
        o->AddComponent<eng::Label>();
        o->SetActive(active);
        return o;
    }
    // The mission HUD with its panels, counting `missions`.
    MissionGUI& Hud(int missions) {
        eng::ObjectRef o = world_.CreateObject("Missions");
        auto gui = std::make_shared<MissionGUI>();
        gui->missionCount = missions;
        gui->missionLB = world_.CreateObject("Counter", o.get())->AddComponent<eng::Label>();
        auto ok = std::make_shared<GUIPanel_MissionSuccess>();
        ok->panel = Shown("Delivered", o.get(), false);
        ok->addCoinLabel = ok->panel->GetComponentRef<eng::Label>();
        o->AddComponent(ok);
        auto lost = std::make_shared<GUIPanel_MissionError>();
        lost->panel = Shown("Lost", o.get(), false);
        o->AddComponent(lost);
        eng::ObjectRef card = Shown("Result", o.get(), false);
        auto result = std::make_shared<GUIPanel_MissionResult>();
        for (auto* l :
             {&result->lbTotal, &result->lbSuccess, &result->lbError, &result->lbBonus, &result->lbCargo})
            *l = world_.CreateObject("Figure", card.get())->AddComponent<eng::Label>();
        card->AddComponent(result);
        gui->missionEndPanel = ok;
        gui->missionErrorPanel = lost;
        gui->_GUIPanel_MissionResult = result;
        gui->controlPanel = Shown("Controls", nullptr, true);
        gui->buttonsPanel = Shown("Buttons", nullptr, true);
        gui->pausePanel = Shown("Pause", nullptr, false);
        o->AddComponent(gui);
        Frames(1);
        return *gui;
    }
    static void Kit(eng::GameObject& o, int id, int coin = 0) {
        auto kit = std::make_shared<MissionKit>();
        kit->missionID = id;
        kit->successCoin = coin;
        o.AddComponent(kit);
    }
    // A trailer of mission `id` with `crates` crates and a coupling joint.
    Dorse& Trailer(int id, int crates, int coin = 500) {
        eng::ObjectRef o = world_.CreateObject("Trailer_" + std::to_string(id));
        o->AddComponent<eng::Rigidbody>();
        Kit(*o, id, coin);
        o->AddComponent<eng::ConfigurableJoint>();
        auto d = std::make_shared<Dorse>();
        for (int i = 0; i < crates; ++i) {
            eng::ObjectRef c = world_.CreateObject("Crate");
            c->AddComponent<eng::Rigidbody>();
            Kit(*c, id);
            c->AddComponent<LoadItem>();
            d->cargo.push_back(c);
        }
        o->AddComponent(d);
        Frames(1);
        return *d;
    }
    void Fall(const eng::ObjectRef& crate) {
        eng::Collision hit;
        hit.gameObject = ground_.get();
        crate->GetComponent<LoadItem>()->OnCollisionEnter(hit);
    }
    // The trailer's collider entering a drop-off of mission `id`.
    void Arrive(Dorse& trailer, int id) {
        eng::ObjectRef point = world_.CreateObject("DropOff");
        point->SetTag("EndMissionPoint");
        Kit(*point, id);
        trailer.OnTriggerEnter(*point->AddComponent<eng::BoxCollider>());
    }

    std::unique_ptr<eng::PrefStore> store_;
    eng::Registry registry_;
    eng::SceneCatalog catalog_{registry_};
    eng::World world_;
    eng::ObjectRef ground_;
};

TEST_F(HaulTest, TwoCratesOfOneTrailerFailItOnceAndTheLastMissionShowsTheFailure) {
    MissionGUI& hud = Hud(1);
    Dorse& t = Trailer(1, 4);
    EXPECT_EQ(hud.total, 1);
    Fall(t.cargo[0]);
    Fall(t.cargo[1]);
    Fall(t.cargo[1]);  // a second touch of the same crate reports nothing
    EXPECT_TRUE(t.errorMission);
    EXPECT_EQ(hud.errorCount, 1);
    EXPECT_EQ(hud.missionCount, 0);
    EXPECT_EQ(hud.missionLB->text, "MISSIONS : 0");
    EXPECT_TRUE(hud.endgame);
    EXPECT_TRUE(hud.missionErrorPanel->panel->activeSelf());
    EXPECT_TRUE(hud._GUIPanel_MissionResult->gameObject().activeSelf());
    EXPECT_EQ(hud._GUIPanel_MissionResult->lbError->text, "1");
    EXPECT_EQ(hud._GUIPanel_MissionResult->lbSuccess->text, "0");
    EXPECT_FALSE(hud.controlPanel->activeSelf());
    EXPECT_EQ(t.KeptCargo(), 2);
    Frames(1);
    EXPECT_EQ(t.hinge(), nullptr) << "the failed trailer is loose";
}

TEST_F(HaulTest, AWrongDropOffDoesNothingAndTheRightOneDeliversOnce) {
    MissionGUI& hud = Hud(2);
    Dorse& first = Trailer(1, 2, 700);
    Trailer(2, 2);
    Arrive(first, 2);
    EXPECT_FALSE(first.onOff);
    EXPECT_EQ(hud.missionCount, 2);
    Arrive(first, 1);
    Arrive(first, 1);
    EXPECT_TRUE(first.onOff);
    EXPECT_EQ(hud.successCount, 1);
    EXPECT_EQ(hud.missionCount, 1);
    EXPECT_EQ(hud.totalbonus, 700);
    EXPECT_EQ(hud.missionEndPanel->addCoinLabel->text, "+700");
    EXPECT_FALSE(hud.endgame);
    ASSERT_NE(first.hinge(), nullptr) << "a delivered trailer keeps its joint, holding it in place";
    EXPECT_EQ(first.hinge()->connectedBody, nullptr);
    // Its load falling afterwards changes nothing.
    Fall(first.cargo[0]);
    EXPECT_FALSE(first.errorMission);
    EXPECT_EQ(hud.errorCount, 0);
    EXPECT_EQ(hud.missionCount, 1);
}

TEST_F(HaulTest, AFailedTrailerPushedIntoItsDropOffIsNotDelivered) {
    MissionGUI& hud = Hud(2);
    Dorse& t = Trailer(1, 1);
    Fall(t.cargo[0]);
    Arrive(t, 1);
    EXPECT_FALSE(t.onOff);
    EXPECT_EQ(hud.successCount, 0);
    EXPECT_EQ(hud.missionCount, 1);
}

TEST_F(HaulTest, ACountLeftAtZeroEndsTheLevelAtTheFirstEndedMission) {
    MissionGUI& hud = Hud(0);
    Dorse& t = Trailer(1, 1);
    Arrive(t, 1);
    EXPECT_EQ(hud.missionLB->text, "MISSIONS : -1");
    EXPECT_TRUE(hud.endgame);
    EXPECT_EQ(hud._GUIPanel_MissionResult->lbTotal->text, "0");
}

// The coupling of a trailer that lost its load must not reach for the joint
// destroyed with the failure, nor start the mission again.
TEST_F(HaulTest, HitchingAFailedTrailerSkipsTheJointAndKeepsTheCounters) {
    MissionGUI& hud = Hud(2);
    Dorse& t = Trailer(1, 1);
    eng::ObjectRef coupling = world_.CreateObject("Coupling", &t.gameObject());
    auto connector = coupling->AddComponent<JointConnector>();
    connector->dorse = t.gameObject().shared_from_this();
    connector->kasaJoint = t.gameObject().GetComponentRef<eng::ConfigurableJoint>();
    int starts = 0;
    eng::ScopedConnection c = Dorse::Mission_OnStart.Connect([&](int, eng::GameObject*) { ++starts; });
    Fall(t.cargo[0]);
    Frames(1);
    eng::ObjectRef truck = world_.CreateObject("Truck");
    truck->AddComponent<eng::Rigidbody>();
    connector->OnConnectJoint(world_.CreateObject("JointPin", truck.get()));
    Frames(1);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(t.hitched);
    EXPECT_EQ(hud.errorCount, 1);
    EXPECT_EQ(hud.missionCount, 1);
    EXPECT_FALSE(coupling->alive()) << "the coupling goes all the same: a trailer is hitched once";
}

TEST_F(HaulTest, TheHudOfAGoneSceneIsNeverReached) {
    MissionGUI& hud = Hud(1);
    EXPECT_EQ(MissionGUI::Live(), &hud);
    Dorse& t = Trailer(1, 1);
    world_.Destroy(hud.gameObject());
    Frames(1);
    EXPECT_EQ(MissionGUI::Live(), nullptr);
    EXPECT_EQ(MissionGUI::instance, nullptr);
    Fall(t.cargo[0]);  // fails the trailer, counts nowhere
    EXPECT_TRUE(t.errorMission);
}

// A crate's settling call, still pending when its scene goes, never runs on
// the dead crate (run under the sanitizer build).
TEST_F(HaulTest, ACratesDelayedCallDiesWithItsScene) {
    Dorse& t = Trailer(1, 1);
    const std::shared_ptr<eng::Rigidbody> body = t.cargo[0]->GetComponentRef<eng::Rigidbody>();
    t.OnStartMission();
    EXPECT_FALSE(body->useGravity);
    ASSERT_TRUE(world_.LoadSceneNow("Game"));
    Frames(30);
    EXPECT_FALSE(body->useGravity);
    // The same call in a live scene does run.
    Dorse& again = Trailer(1, 1);
    again.OnStartMission();
    Frames(30);
    EXPECT_TRUE(again.cargo[0]->GetComponent<eng::Rigidbody>()->useGravity);
}

TEST_F(HaulTest, TheBonusGoesToWhicheverComesFirst) {
    eng::ObjectRef o = world_.CreateObject("Bonus");
    auto bonus = std::make_shared<GUIBonusLevel>();
    bonus->endPanel = Shown("End", o.get(), false);
    bonus->succecText = Shown("Success", o.get(), false);
    bonus->errorText = Shown("Error", o.get(), false);
    bonus->controlPanel = Shown("Controls", nullptr, true);
    o->AddComponent(bonus);
    eng::ObjectRef crate = world_.CreateObject("BonusCrate");
    crate->AddComponent<eng::Rigidbody>();
    auto load = crate->AddComponent<BonusLoad>();
    eng::ObjectRef trailer = world_.CreateObject("Trailer");
    auto d = trailer->AddComponent<Dorse>();
    eng::ObjectRef end = world_.CreateObject("End");
    end->SetTag("EndBonusPoint");
    auto endTrigger = end->AddComponent<eng::BoxCollider>();
    Frames(1);
    eng::Collision hit;
    hit.gameObject = ground_.get();

    d->OnTriggerEnter(*endTrigger);
    load->OnCollisionEnter(hit);
    EXPECT_TRUE(bonus->endBonus);
    EXPECT_FALSE(bonus->gameover) << "a fall after the end point keeps the win";
    EXPECT_TRUE(bonus->succecText->activeSelf());
    EXPECT_FALSE(bonus->errorText->activeSelf());
    EXPECT_FALSE(bonus->controlPanel->activeSelf());

    bonus->endBonus = false;
    bonus->succecText->SetActive(false);
    load->OnCollisionEnter(hit);
    bonus->endPanel->SetActive(false);
    load->OnCollisionEnter(hit);  // every touch reports: the loss shows again
    EXPECT_TRUE(bonus->gameover);
    EXPECT_TRUE(bonus->endPanel->activeSelf());
    EXPECT_TRUE(bonus->errorText->activeSelf());
    d->OnTriggerEnter(*endTrigger);
    EXPECT_FALSE(bonus->endBonus) << "a loss is final";
}

// The tow window is open at both ends: 2 < d < 3 from the truck's tow point
// to the car.
class TowWindowTest : public HaulTest {
  protected:
    TowWindowTest() {
        hud_ = world_.CreateObject("Input");
        auto im = std::make_shared<InputManager_>();
        for (auto* slot : {&im->TowButton, &im->towtxt, &im->toofartxt, &im->tooclosetxt, &im->Towfinishtxt,
                           &im->TakeReversetxt, &im->reachtimetxt})
            *slot = Shown("Hint", hud_.get(), false);
        hud_->AddComponent(im);
        truck_ = world_.CreateObject("Truck");
        truck_->AddComponent<eng::Rigidbody>()->mass = 1437.25f;
        world_.CreateObject("TowPoint", truck_.get());
        coll_ = world_.CreateObject("COLL", truck_.get());
        collider_ = coll_->AddComponent<eng::BoxCollider>();
        LevelCarLoader::Instance = std::make_shared<LevelCarLoader>();
        LevelCarLoader::Instance->ActiveCar = truck_;
        car_ = world_.CreateObject("TowCar");
        car_->AddComponent<eng::Rigidbody>()->isKinematic = true;
        car_->AddComponent<eng::ConfigurableJoint>();
        anchor_ = world_.CreateObject("TowAnchor");
        anchor_->AddComponent<eng::Rigidbody>();
        eng::ObjectRef zone = world_.CreateObject("TowZone");
        toe_ = zone->AddComponent<ToeEnable>();
        toe_->TargetCar = car_;
        toe_->emptyobject = anchor_;
        toe_->hologram = Shown("Hologram", nullptr, true);
        Frames(1);
    }
    void CarAt(float d) { car_->transform().SetPosition(glm::vec3(0.0f, 0.0f, -d)); }
    void Press() {
        ToeEnable::myclicked = true;
        Frames(1);
    }
    float Mass() const { return truck_->GetComponent<eng::Rigidbody>()->mass; }

    eng::ObjectRef hud_, truck_, coll_, car_, anchor_;
    std::shared_ptr<eng::BoxCollider> collider_;
    std::shared_ptr<ToeEnable> toe_;
};

TEST_F(TowWindowTest, APressCouplesOnlyStrictlyBetweenTwoAndThreeMetres) {
    const struct {
        float d;
        bool couples;
        const char* says;
    } cases[] = {{1.9f, false, "too near"}, {2.0f, false, "too near"}, {2.01f, true, nullptr},
                 {2.99f, true, nullptr},    {3.0f, false, "too far"},  {3.2f, false, "too far"}};
    for (const auto& c : cases) {
        eng::log::Capture log;
        CarAt(c.d);
        toe_->OnTriggerStay(*collider_);
        Press();
        EXPECT_EQ(toe_->towcar, c.couples) << c.d;
        EXPECT_EQ(Mass(), c.couples ? 5000.0f : 1437.25f) << c.d;
        if (c.says) {
            EXPECT_TRUE(log.Contains(c.says)) << c.d;
        }
        EXPECT_FALSE(ToeEnable::myclicked) << "a press is taken once";
        if (toe_->towcar) {
            Press();  // still in the window: lets go
            EXPECT_FALSE(toe_->towcar) << c.d;
        }
        EXPECT_EQ(Mass(), 1437.25f) << "the truck weighs to the last bit what it did before the tow";
    }
}

TEST_F(TowWindowTest, ThePromptsFollowTheDistanceAndTheTow) {
    auto* im = InputManager_::im.get();
    ASSERT_NE(im, nullptr);
    toe_->OnTriggerStay(*collider_);
    CarAt(3.5f);
    Frames(1);
    EXPECT_TRUE(im->toofartxt->activeSelf());
    EXPECT_FALSE(im->TowButton->activeSelf());
    CarAt(1.5f);
    Frames(1);
    EXPECT_TRUE(im->tooclosetxt->activeSelf());
    CarAt(2.5f);
    Frames(1);
    EXPECT_TRUE(im->towtxt->activeSelf());
    EXPECT_TRUE(im->TowButton->activeSelf());
    Press();
    EXPECT_TRUE(im->TakeReversetxt->activeSelf());
    EXPECT_TRUE(im->TowButton->activeSelf()) << "the button stays, to let go";
    EXPECT_FALSE(toe_->hologram->activeSelf());
    toe_->OnTriggerExit(*collider_);
    Frames(1);
    EXPECT_FALSE(im->toofartxt->activeSelf());
    EXPECT_FALSE(im->tooclosetxt->activeSelf());
}

TEST_F(TowWindowTest, PressingOutsideTheTriggerReleasesATowAndSaysWhereToPark) {
    CarAt(2.5f);
    toe_->OnTriggerStay(*collider_);
    Press();
    ASSERT_TRUE(toe_->towcar);
    eng::log::Capture log;
    toe_->OnTriggerExit(*collider_);
    Press();
    EXPECT_FALSE(toe_->towcar);
    EXPECT_EQ(Mass(), 1437.25f);
    EXPECT_TRUE(log.Contains("park the car front of towed car"));
    EXPECT_FALSE(InputManager_::im->TakeReversetxt->activeSelf());
    EXPECT_TRUE(ToeEnable::CarLeftBehind());
}

// The reset button puts a new truck on the road: the car stays where it was,
// off the rope, and the finish must not count it as towed.
TEST_F(TowWindowTest, ATruckPutBackOnTheRoadLeavesTheCarWaiting) {
    CarAt(2.5f);
    toe_->OnTriggerStay(*collider_);
    Press();
    ASSERT_TRUE(toe_->towcar);
    eng::ObjectRef reset = world_.CreateObject("Truck");
    reset->AddComponent<eng::Rigidbody>()->mass = 1400.0f;
    world_.CreateObject("TowPoint", reset.get());
    reset->transform().SetPosition(glm::vec3(0.0f, 0.0f, 12.0f));  // the route point nearest, ahead
    LevelCarLoader::Instance->ActiveCar = reset;
    toe_->OnTriggerExit(*collider_);
    world_.Destroy(*truck_);
    eng::log::Capture log;
    Frames(1);
    EXPECT_FALSE(toe_->towcar);
    EXPECT_TRUE(ToeEnable::CarLeftBehind());
    EXPECT_EQ(toe_->cj->connectedBody.get(), anchor_->GetComponent<eng::Rigidbody>());
    EXPECT_EQ(reset->GetComponent<eng::Rigidbody>()->mass, 1400.0f) << "the new truck keeps its own mass";
    EXPECT_FALSE(InputManager_::im->TakeReversetxt->activeSelf());
    EXPECT_FALSE(InputManager_::im->TowButton->activeSelf());
    EXPECT_TRUE(log.Contains("the tow let go"));
}

// A press with no car to take it must not couple the first car of the next scene.
TEST_F(TowWindowTest, APressLeftOverFromAnotherSceneIsDropped) {
    ToeEnable::myclicked = true;
    toe_->gameObject().SetActive(false);
    EXPECT_FALSE(ToeEnable::myclicked);
    ToeEnable::myclicked = true;
    CarAt(2.5f);
    toe_->gameObject().SetActive(true);
    toe_->OnTriggerStay(*collider_);
    Frames(1);
    EXPECT_FALSE(toe_->towcar);
}

}  // namespace

// A mission level's finish line waits while a trailer is on its way; the
// last mission ending wins the level wherever the truck is, once, unless the
// level ran out of time first.
class MissionLevelEnd : public HaulTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MissionLevelEnd, TheLastMissionWinsTheLevelUnlessTheTimeRanOut) {
    const bool timeUp = GetParam();
    eng::ObjectRef lineObject = world_.CreateObject("Finish");
    const auto line = lineObject->AddComponent<FinishDedect>();
    auto level = std::make_shared<GUILevelManager>();
    level->timeUp = timeUp;
    world_.CreateObject("GameManager")->AddComponent(level);
    int finishes = 0;
    const eng::ScopedConnection counted = FinishDedect::OnFinishLine.Connect([&] { ++finishes; });
    MissionGUI& hud = Hud(2);
    Dorse& first = Trailer(1, 1);
    Dorse& second = Trailer(2, 1);
    EXPECT_TRUE(FinishDedect::FinishHeld());
    Arrive(first, 1);
    EXPECT_TRUE(FinishDedect::FinishHeld()) << "one trailer is still on its way";
    EXPECT_EQ(finishes, 0);
    Fall(second.cargo[0]);
    EXPECT_FALSE(FinishDedect::FinishHeld());
    EXPECT_EQ(finishes, timeUp ? 0 : 1);
    EXPECT_EQ(line->eventon, !timeUp);
    EXPECT_EQ(hud._GUIPanel_MissionResult->gameObject().activeSelf(), !timeUp)
        << "the figures show only on the level's card";
    EXPECT_EQ(hud._GUIPanel_MissionResult->lbSuccess->text, "1");
    EXPECT_EQ(hud._GUIPanel_MissionResult->lbError->text, "1");
}

INSTANTIATE_TEST_SUITE_P(Haul, MissionLevelEnd, ::testing::Bool());
