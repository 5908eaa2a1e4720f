#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/shape_colliders.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/challenges/ground/car_damage.h"
#include "game/challenges/ground/chained_tyre_gameplay.h"
#include "game/challenges/ground/current_truck.h"
#include "game/challenges/ground/damage_view.h"
#include "game/challenges/ground/ground_change.h"
#include "game/challenges/ground/mud_texture_script.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/state/keys.h"
#include "truck_world.h"

namespace {

using truck_test::TruckWorld;

// A level scene cut to what the ground needs: the selector with its five
// hints, the mud level, the winch system's object, the HUD's input and
// lost-wheel notice, the result screen and the truck loader.
const char* kGroundScene = R"({ "objects": [
  { "name": "CP", "position": [0, 0, 0] },
  { "name": "CamKit", "components": [ { "type": "FollowCameraRig" }, { "type": "CameraShake" } ] },
  { "name": "Input", "tag": "Input", "components": [ { "type": "DriveInput", "keyboard": false } ] },
  { "name": "Loader", "tag": "Main", "components": [ { "type": "LevelCarLoader" } ] },
  { "name": "WinchSystem", "tag": "winchsystem" },
  { "name": "MUD Textures", "components": [ { "type": "mudtextureScript" } ] },
  { "name": "Hints", "children": [
    { "name": "Mud", "active": false }, { "name": "Sand", "active": false }, { "name": "Water", "active": false },
    { "name": "Winch", "active": false }, { "name": "WinchSide", "active": false }, { "name": "Arrow", "active": false },
    { "name": "Tow", "active": false },
    { "name": "Damage", "components": [ { "type": "Label" }, { "type": "TweenAlpha", "playOnEnable": false },
                                        { "type": "GUIDamageView", "tAlpha": "Hints/Damage" } ] } ] },
  { "name": "GroundChange", "tag": "groundchange", "components": [
    { "type": "GroundChange", "mudtext": "Hints/Mud", "sandtext": "Hints/Sand", "watertext": "Hints/Water",
      "winchtext": "Hints/Winch", "winchsidetext": "Hints/WinchSide", "Arrow": "Hints/Arrow", "Towtext": "Hints/Tow" },
    { "type": "mudtextenable", "enabled": false }, { "type": "sandtextenable", "enabled": false },
    { "type": "watertextenable", "enabled": false }, { "type": "winchtextenable", "enabled": false },
    { "type": "Towtextenable", "enabled": false } ] }
] })";

class Ground : public TruckWorld {
  protected:
    void SetUp() override {
        GameState::SetString(keys::CarName, "Jeep_03");
        catalog.AddGenerated("GroundTest", [](const std::string&) { return std::string(kGroundScene); });
        ASSERT_TRUE(world.LoadSceneNow("GroundTest"));
        Flat();
        Seconds(1.5);  // the truck drops onto its wheels
        ground = GroundChange::Of(world);
        ASSERT_NE(ground, nullptr);
        ASSERT_TRUE(ground->currentVehicle) << "the loader hands the truck to the selector";
        truck = ground->currentVehicle;
        tyres = truck->GetComponent<ChainedTyreGameplay>();
        ASSERT_NE(tyres, nullptr);
        input = world.FindWithTag("Input")->GetComponent<DriveInput>();
        mud = mudtextureScript::mts.get();
        ASSERT_NE(mud, nullptr);
    }
    // The truck's flat ground again, under another tag; the wheels find it by themselves.
    void GroundTagged(const std::string& tag) {
        world.Destroy(*world.Find("Ground"));
        Flat(1200.0f, 300.0f, tag);
        Seconds(0.5);
    }
    bool Shown(const char* hint) const { return world.Find(std::string("Hints/") + hint) != nullptr; }
    bool MudShells() const {
        for (const auto& o : tyres->mudmeshtyres)
            if (!o->activeSelf()) return false;
        return !tyres->mudmeshtyres.empty();
    }
    std::string TyreTexture() const { return tyres->Tyres[0]->GetComponent<eng::MeshRenderer>()->texture; }
    int LooseTyres() const {
        int n = 0;
        world.FindFirst(
            [&](eng::GameObject& o) { return (n += o.name == "LooseTyre" && o.activeSelf()), false; }, true);
        return n;
    }
    // A collision of the body as the physics layer reports it.
    eng::Collision Hit(float vy, const char* part = "COLL") {
        eng::Collision c;
        eng::ContactPoint p;
        p.thisCollider = truck->FindChild(part)->GetComponent<eng::Collider>();
        p.normal = glm::vec3(0, 1, 0);
        c.contacts.push_back(p);
        c.relativeVelocity = glm::vec3(0, vy, 0);
        return c;
    }

    GroundChange* ground = nullptr;
    eng::ObjectRef truck;
    ChainedTyreGameplay* tyres = nullptr;
    DriveInput* input = nullptr;
    mudtextureScript* mud = nullptr;
};

struct SurfaceCase {
    const char* tag;
    const char* preset;
    const char* hint;  // the one hint shown, or null
    bool muddy;        // mud shells on 1 s after the switch
};

// The whole table, each row from a different surface, so a hint left on
// from the row before would show.
TEST_F(Ground, EachTagSwitchesPresetHintAndMudShells) {
    const SurfaceCase cases[] = {
        {"sand", "SurfaceSnow", "Sand", false},
        {"ice", "SurfaceIce", "Mud", true},
        {"water", "SurfaceIce", "Water", false},
        {"gravel", "SurfaceGeneric", nullptr, false},
        {"winchenable", "SurfaceGeneric", "Winch", false},
        {"towcar", "SurfaceGeneric", "Tow", false},
        {"ground", "SurfaceGeneric", nullptr, false},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.tag);
        ground->checknow(c.tag);
        EXPECT_EQ(ground->groundname, c.tag);
        ASSERT_EQ(ground->wcs.size(), 4u);
        for (const auto& w : ground->wcs)
            EXPECT_EQ(w->preset().name, c.preset);
        for (const char* hint : {"Mud", "Sand", "Water", "Winch", "Tow"})
            EXPECT_EQ(Shown(hint), c.hint && std::string(c.hint) == hint) << hint;
        EXPECT_EQ(Shown("Arrow"), c.hint && std::string(c.hint) == "Winch");
        Seconds(1.1);
        if (std::string(c.tag) == "ice" || std::string(c.tag) == "water") {
            EXPECT_EQ(MudShells(), c.muddy);
        }
    }
}

// The wheels themselves report: a truck rolling onto a tagged sheet takes its grip.
TEST_F(Ground, AWheelOnTaggedGroundSwitchesTheTruck) {
    GroundTagged("ice");
    EXPECT_EQ(ground->groundname, "ice");
    for (const auto& w : Controller(truck).wheels)
        EXPECT_EQ(w.wc->preset().name, "SurfaceIce");
}

TEST(MudLevel, StepsRoundHalvesToEvenAndStopAboveThree) {
    const std::vector<std::pair<float, int>> cases = {{0.0f, 0},  {12.5f, 0}, {12.6f, 1},
                                                      {37.5f, 2}, {62.5f, 2}, {62.6f, 3},
                                                      {87.4f, 3}, {87.5f, 4}, {100.0f, 4}};
    for (const auto& [value, step] : cases)
        EXPECT_EQ(mudtextureScript::Step(value), step) << value;
}

// Mud on the throttle browns the truck step by step and holds at the
// muddiest; a ford on the throttle washes it back down and cleans the tyres.
TEST_F(Ground, MudBrownsTheTruckAndAFordWashesItOff) {
    GroundTagged("ice");
    input->Acceleration = 1.0f;
    std::vector<std::string> seen;
    for (int s = 0; s < 40; ++s) {
        Seconds(1.0);
        if (seen.empty() || seen.back() != tyres->MudbodyTexture) seen.push_back(tyres->MudbodyTexture);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"body_mud_0", "body_mud_1", "body_mud_2", "body_mud_3"}));
    EXPECT_GT(mud->mudvalue, 87.5f);
    EXPECT_EQ(TyreTexture(), "tyre_muddy");
    EXPECT_EQ(truck->FindChild("Body")->GetComponentInChildren<eng::MeshRenderer>()->decalTexture,
              "body_mud_3");
    EXPECT_TRUE(tyres->dirtparticles[0]->GetComponent<eng::ParticleSystem>()->isPlaying);

    // Half throttle throws nothing and changes nothing.
    input->Acceleration = 0.5f;
    Steps(1);
    EXPECT_FALSE(tyres->dirtparticles[0]->GetComponent<eng::ParticleSystem>()->isPlaying);
    const float held = mud->mudvalue;
    Seconds(2.0);
    EXPECT_FLOAT_EQ(mud->mudvalue, held);

    GroundTagged("water");
    input->Acceleration = 1.0f;
    Seconds(40.0);
    EXPECT_EQ(tyres->MudbodyTexture, "body_mud_0");
    EXPECT_EQ(TyreTexture(), "tyre_clean");
    EXPECT_FALSE(MudShells());
    EXPECT_TRUE(tyres->waterparticles[0]->GetChild(0)->GetComponent<eng::ParticleSystem>()->isPlaying);

    mud->mudvalue = 80.0f;
    mud->ResetMudvalue();
    Seconds(1.1);
    EXPECT_EQ(tyres->MudbodyTexture, "body_mud_0");
}

TEST(ImpactCheck, VerticalSpeedRoundsHalvesToEven) {
    const std::vector<std::pair<float, int>> cases = {
        {9.5f, 10}, {10.5f, 10}, {8.5f, 8}, {9.49f, 9}, {-12.0f, -12}};
    for (const auto& [v, rounded] : cases)
        EXPECT_EQ(CarDamage::VerticalImpact(v), rounded) << v;
}

// One tyre per level: it leaves as a body of its own, the HUD says so, and
// a second landing breaks nothing; the reset puts the tyre back but keeps
// the level's count.
TEST_F(Ground, AHardLandingBreaksOneTyreOncePerLevel) {
    eng::log::Capture log;
    CarDamage* damage = truck->GetComponent<CarDamage>();
    damage->OnCollisionEnter(Hit(9.4f));
    EXPECT_FALSE(tyres->tyrebreak) << "9.4 rounds to 9";
    damage->OnCollisionEnter(Hit(9.5f, "Wheels"));
    EXPECT_FALSE(tyres->tyrebreak) << "a wheel's contact is not the body";
    damage->OnCollisionEnter(Hit(9.5f));
    ASSERT_TRUE(tyres->tyrebreak);
    Steps(1);
    EXPECT_EQ(LooseTyres(), 1);
    int hidden = 0;
    for (size_t i = 0; i < tyres->Tyres.size(); ++i)
        if (!tyres->Tyres[i]->activeSelf()) {
            ++hidden;
            EXPECT_LT(i, 3u) << "only the first three wheels break";
        }
    EXPECT_EQ(hidden, 1);
    ASSERT_NE(tyres->looseTyre(), nullptr);
    EXPECT_NE(tyres->looseTyre()->GetComponent<eng::Rigidbody>(), nullptr);
    EXPECT_FALSE(tyres->looseTyre()->GetChild(0)->activeSelf()) << "no chain without chained tyres";

    damage->OnCollisionEnter(Hit(20.0f));
    Steps(1);
    EXPECT_EQ(LooseTyres(), 1);
    EXPECT_EQ(log.Count("tyreno break"), 1u);
    EXPECT_TRUE(log.Contains("10numcheck"));

    tyres->RefitTyres();
    for (const auto& t : tyres->Tyres)
        EXPECT_TRUE(t->activeSelf());
    damage->OnCollisionEnter(Hit(15.0f));
    EXPECT_EQ(log.Count("tyreno break"), 1u);
}

TEST_F(Ground, AChainedTruckLosesAChainedTyre) {
    GameState::SetInt(keys::currentcarid, 0);
    GameState::SetInt(keys::CarChainedTyre(0), 1);
    GameState::SetInt(keys::ChainedCarSelected, 1);
    tyres->Start();
    for (const auto& c : tyres->chaintyres)
        EXPECT_TRUE(c->activeSelf());
    tyres->Tyre_breaking();
    Steps(1);
    ASSERT_NE(tyres->looseTyre(), nullptr);
    EXPECT_TRUE(tyres->looseTyre()->GetChild(0)->activeSelf()) << "the loose tyre shows its chain";
}

// Missing pieces are logged, never a crash: no contact point, no winch
// system object, no truck.
TEST_F(Ground, TheImpactCheckLogsAndStopsWhatItCannotReach) {
    eng::log::Capture log;
    CarDamage* damage = truck->GetComponent<CarDamage>();
    damage->OnCollisionEnter(eng::Collision{});
    EXPECT_TRUE(log.Contains("without a contact"));
    world.Destroy(*world.FindWithTag("winchsystem"));
    Steps(1);
    damage->OnCollisionEnter(Hit(12.0f));
    EXPECT_FALSE(tyres->tyrebreak);
    EXPECT_TRUE(log.Contains("winchsystem"));
    ground->currentVehicle = nullptr;
    damage->OnCollisionEnter(Hit(12.0f));
    EXPECT_FALSE(tyres->tyrebreak);
}

// A hit shows on the read-out, shakes the camera for its amount in seconds
// and costs the reward; the finish freezes the read-out.
TEST_F(Ground, DamageReachesTheReadOutTheCameraAndTheReward) {
    auto result = world.CreateObject("Result");
    auto manager = std::make_shared<GUILevelManager>();
    result->AddComponent(manager);
    Steps(1);
    CameraShake* shake = world.Find("CamKit")->GetComponent<CameraShake>();
    CarDamage* damage = truck->GetComponent<CarDamage>();
    const std::vector<std::pair<float, std::string>> hits = {
        {2.4f, "DAMAGE 20"}, {2.5f, "DAMAGE 20"}, {0.6f, "DAMAGE 10"}};
    for (const auto& [amount, text] : hits) {
        damage->Damage(amount);
        EXPECT_EQ(world.Find("Hints/Damage")->GetComponent<eng::Label>()->text, text);
        EXPECT_FLOAT_EQ(shake->shakeDuration, amount);
    }
    EXPECT_EQ(manager->level_damage, 5);  // 2 + 2 + 1, each rounded
    EXPECT_FLOAT_EQ(CarDamage::carDamage, 5.5f);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(shake->shakeDuration, 0.0f);

    // Damage from a hit's speed: bumps are free, a crash costs tens of points.
    EXPECT_FLOAT_EQ(CarDamage::DamageFor(3.0f), 0.0f);
    EXPECT_NEAR(CarDamage::DamageFor(14.0f), 2.0f, 1e-5f);
}

// Switched off, the shake leaves the damage event and puts the camera back.
TEST_F(Ground, ADisabledCameraShakeNoLongerShakes) {
    eng::GameObject* cam = world.Find("CamKit");
    CameraShake* shake = cam->GetComponent<CameraShake>();
    shake->SetEnabled(false);
    truck->GetComponent<CarDamage>()->Damage(3.0f);
    EXPECT_FLOAT_EQ(shake->shakeDuration, 0.0f);
    shake->SetEnabled(true);
    truck->GetComponent<CarDamage>()->Damage(3.0f);
    EXPECT_FLOAT_EQ(shake->shakeDuration, 3.0f);
}

// Timed calls of a truck that is gone (a respawn) never reach it. Its tyre
// gameplay stays readable through a reference, as the game's statics keep
// it. The truck goes half a second after the switch, so the clean its
// disable asks for falls due half a second after the mud would: a mud call
// that still ran shows the shells in between.
TEST_F(Ground, TimedMudCallsDieWithTheirTruck) {
    ASSERT_FALSE(MudShells());
    const auto kept = tyres->shared_from_this();
    ground->checknow("ice");  // shells due 1 s later
    Seconds(0.5);
    world.Destroy(*truck);
    eng::log::Capture capture;
    for (int i = 0; i < 4; ++i) {
        Seconds(0.25);
        SCOPED_TRACE(0.75 + 0.25 * i);
        EXPECT_FALSE(MudShells()) << "the timed call reached the destroyed truck";
    }
    ASSERT_FALSE(kept->alive());
    for (const auto& e : capture.entries())
        EXPECT_EQ(e.text.find("carapplymud"), std::string::npos) << e.text;
}

TEST_F(Ground, AFallenObjectGoesBackWhereItFirstStood) {
    auto o = world.CreateObject("Crate");
    o->transform().SetPosition(glm::vec3(3, 1, 2));
    auto pose = std::make_shared<Set_fallPos>();
    o->AddComponent(pose);
    EXPECT_EQ(pose->i, 1);
    o->SetActive(false);
    o->transform().SetPosition(glm::vec3(9, -4, 2));
    o->SetActive(true);
    EXPECT_EQ(o->transform().position(), glm::vec3(3, 1, 2));
}

}  // namespace

namespace {

// Dropped onto its wheels: the suspension takes the landing and the body
// never touches, yet a fall that fast breaks a tyre; the spawn's own drop
// and a hop do not.
TEST_F(Ground, ALandingOnTheWheelsCountsAsTheImpact) {
    const std::vector<std::pair<float, bool>> drops = {{0.0f, false}, {2.0f, false}, {14.0f, true}};
    for (const auto& [height, breaks] : drops) {
        SCOPED_TRACE(height);
        world.FindObjectOfType<LevelCarLoader>()->LoadMyCarfrompos("Jeep_03", 0.0f, height, 0.0f);
        Seconds(3.0);
        ChainedTyreGameplay* fresh = ground::CurrentTyres(world);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->tyrebreak, breaks);
    }
}

}  // namespace
