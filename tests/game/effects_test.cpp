// The truck's engine note, the HUD's roll and pitch gauges, the car-model
// details and the scenery decorations, each stepped by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/engine_sound.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/tween.h"
#include "engine/ui/widgets.h"
#include "game/challenges/effects/car_components.h"
#include "game/challenges/effects/car_sound_system.h"
#include "game/challenges/effects/inclinometer_script.h"
#include "game/challenges/effects/npc_generater.h"
#include "game/level/build/scene_decorations.h"
#include "truck_world.h"

namespace {

using truck_test::TruckWorld;

// The truck's figure drives the note; the controller is switched off so the
// figure stays what the test writes.
class EngineNote : public TruckWorld {
  protected:
    void SetUp() override {
        EmptyScene();
        car = Spawn("Jeep_03", glm::vec3(0, 50, 0));
        Controller(car).vehicleIsActive = false;
        sound = car->GetComponent<CarSoundSystem>();
        ASSERT_TRUE(sound && sound->RC);
        Steps(1);
    }
    eng::ObjectRef car;
    CarSoundSystem* sound = nullptr;
};

TEST_F(EngineNote, FollowsTheControllersFigureBetweenIdleAndTheRedLine) {
    EXPECT_EQ(sound->CControl.get(), &Controller(car));
    EXPECT_TRUE(sound->RC->gameObject().activeSelf());
    EXPECT_EQ(sound->RC->masterVolume, 1.0f);
    sound->accelerationSpeed = 2.0f;
    struct Case {
        float figure, rpm;
    };
    for (const Case c : {Case{0.0f, 900.0f}, Case{300.0f, 900.0f}, Case{1050.0f, 2100.0f},
                         Case{-1500.0f, 3000.0f}, Case{3500.0f, 7000.0f}, Case{9000.0f, 7000.0f}}) {
        SCOPED_TRACE(c.figure);
        Controller(car).carRpm = c.figure;
        Steps(1);
        EXPECT_FLOAT_EQ(sound->rpm, c.rpm);
        EXPECT_FLOAT_EQ(sound->RC->rpm, c.rpm);
    }
}

TEST_F(EngineNote, AfterTheFinishItWindsDownInsteadOfStopping) {
    Controller(car).carRpm = 3000.0f;
    sound->accelerationSpeed = 2.0f;
    Steps(1);
    ASSERT_FLOAT_EQ(sound->RC->rpm, 6000.0f);
    sound->FinishDedect__OnFinishLine();
    EXPECT_FALSE(sound->en);
    float before = sound->RC->rpm;
    Steps(1);
    // One frame's share of the way: 1/60 of it.
    EXPECT_NEAR(sound->RC->rpm, 6000.0f * (1.0f - 1.0f / 60.0f), 0.5f);
    for (int s = 0; s < 5; ++s) {
        Seconds(1);
        EXPECT_LT(sound->RC->rpm, before);
        EXPECT_GT(sound->RC->rpm, 0.0f);
        before = sound->RC->rpm;
    }
    EXPECT_LT(sound->RC->rpm, 6000.0f * 0.01f);  // all but silent after five seconds
    Controller(car).carRpm = 3000.0f;            // the truck no longer drives the note
    Steps(1);
    EXPECT_LT(sound->RC->rpm, before);
}

class Gauges : public TruckWorld {
  protected:
    void SetUp() override {
        EmptyScene();
        eng::ObjectRef hud = world.CreateObject("Inclinometer");
        side = world.CreateObject("Side", hud.get());
        front = world.CreateObject("Front", hud.get());
        gauge = hud->AddComponent<InclinometerScript>().get();
        gauge->siderectTransform = side;
        gauge->frontrecttransform = front;
    }
    // The needle's turn in the screen's plane, 0..360 degrees.
    static float AboutScreenAxis(const eng::ObjectRef& needle) {
        const glm::quat q = needle->transform().rotation();
        const float degrees = glm::degrees(2.0f * std::atan2(q.z, q.w));
        return std::fmod(degrees + 720.0f, 360.0f);
    }
    eng::ObjectRef side, front;
    InclinometerScript* gauge = nullptr;
};

TEST_F(Gauges, NeedlesShowTheTrucksRollAndPitchOnceTheTruckIsKnown) {
    Steps(1);
    EXPECT_FALSE(gauge->incline);
    eng::ObjectRef truck = world.CreateObject("Truck");
    Steps(1);
    EXPECT_FALSE(gauge->player);  // no surface selector, no loader: nothing to show
    EXPECT_EQ(AboutScreenAxis(side), 0.0f);

    Seconds(1);  // "checkgame" a second after the start
    EXPECT_TRUE(gauge->incline);
    gauge->player = truck;  // the level's loader placed no truck here: the test hands it over
    struct Case {
        float roll, pitch;
    };
    for (const Case c : {Case{0, 0}, Case{20, 0}, Case{-15, 10}, Case{0, -30}}) {
        SCOPED_TRACE(testing::Message() << c.roll << " " << c.pitch);
        truck->transform().SetEulerAngles(glm::vec3(c.pitch, 0.0f, c.roll));
        Steps(1);
        EXPECT_NEAR(AboutScreenAxis(side), std::fmod(c.roll + 360.0f, 360.0f), 0.05f);
        EXPECT_NEAR(AboutScreenAxis(front), std::fmod(c.pitch + 360.0f, 360.0f), 0.05f);
    }
}

TEST_F(Gauges, AMissingNeedleIsSkippedAndATrucksReplacementIsFound) {
    gauge->frontrecttransform = nullptr;
    eng::ObjectRef truck = Spawn("Jeep_03", glm::vec3(0, 50, 0));
    LevelCarLoader::Instance = world.CreateObject("Loader")->AddComponent<LevelCarLoader>();
    LevelCarLoader::Instance->ActiveCar = truck;
    Seconds(1.1);
    EXPECT_EQ(gauge->player, truck);
    truck->transform().SetEulerAngles(glm::vec3(0, 0, 12));
    Steps(1);
    EXPECT_NEAR(AboutScreenAxis(side), 12.0f, 0.05f);

    // The truck is replaced (the reset key): the gauge follows the new one.
    world.Destroy(*truck);
    eng::ObjectRef next = Spawn("Jeep_03", glm::vec3(10, 50, 0));
    LevelCarLoader::Instance->ActiveCar = next;
    Steps(2);
    EXPECT_EQ(gauge->player, next);
}

// What the gauge reads of the surface selector: its field, by name.
struct SurfaceSelectorStandIn : eng::Component {
    eng::ObjectRef currentVehicle;
};

TEST_F(Gauges, TheTruckComesFromTheSurfaceSelectorBeforeTheLoader) {
    // The truck prefabs are still being read ahead on a worker that looks
    // types up in this registry: let it finish before a type is replaced.
    resources.DropAhead();
    registry.Register<SurfaceSelectorStandIn>("GroundChange")
        .Field("currentVehicle", &SurfaceSelectorStandIn::currentVehicle);
    eng::ObjectRef selected = world.CreateObject("Selected"), loaded = world.CreateObject("Loaded");
    eng::ObjectRef selector = world.CreateObject("GroundChange");
    selector->SetTag("groundchange");
    auto ground = selector->AddComponent<SurfaceSelectorStandIn>();
    LevelCarLoader::Instance = world.CreateObject("Loader")->AddComponent<LevelCarLoader>();
    LevelCarLoader::Instance->ActiveCar = loaded;
    Steps(1);
    EXPECT_FALSE(gauge->player);  // the selector has none yet
    ground->currentVehicle = selected;
    Seconds(1);
    EXPECT_TRUE(gauge->incline);
    EXPECT_EQ(gauge->player, selected);
}

TEST_F(TruckWorld, CarComponentsBlinkEveryTwoSecondsAndSweepTheNeedles) {
    EmptyScene();
    eng::ObjectRef model = world.CreateObject("Model");
    auto lights = world.CreateObject("Lights", model.get());
    auto brakes = world.CreateObject("Brakes", model.get());
    auto needle = world.CreateObject("Needle", model.get());
    auto wheel = world.CreateObject("SteeringWheel", model.get());
    auto fl = world.CreateObject("FL", model.get()), fr = world.CreateObject("FR", model.get());
    auto speed = world.CreateObject("Speed", model.get());
    speed->AddComponent<eng::Label>();
    auto slider = world.CreateObject("Slider", model.get());
    slider->AddComponent<eng::Slider>()->maxValue = 10000.0f;
    auto cc = model->AddComponent<CarComponents>();
    cc->frontLightEffects = lights;
    cc->brakeEffects = brakes;
    cc->SpeedNeedle = needle;
    cc->SpeedNeedleRotateRange = glm::vec2(0.0f, 90.0f);
    cc->_NeedleSmoothing = 1000.0f;  // snaps to the target
    cc->steeringWheel = wheel;
    cc->wheel_FL = fl;
    cc->wheel_FR = fr;
    cc->txtSpeed = speed;
    cc->sliderRPM = slider;

    Seconds(1);
    EXPECT_TRUE(cc->blink && cc->frontLightsOn && cc->brakeEffectsOn);
    EXPECT_TRUE(lights->activeSelf() && brakes->activeSelf());
    EXPECT_NEAR(cc->rotateNeedles, 1.0f, 0.02f);
    EXPECT_NEAR(needle->transform().localEulerAngles().z, 90.0f * cc->rotateNeedles, 0.5f);
    EXPECT_EQ(speed->GetComponent<eng::Label>()->text,
              std::to_string(static_cast<int>(cc->rotateNeedles * 100)));
    EXPECT_NEAR(slider->GetComponent<eng::Slider>()->value, cc->rotateNeedles * 1000.0f, 1e-3f);

    Seconds(1.5);  // past two seconds: both switch off and the sweep turns back
    EXPECT_FALSE(cc->frontLightsOn || cc->brakeEffectsOn);
    EXPECT_FALSE(lights->activeSelf() || brakes->activeSelf());
    EXPECT_LT(cc->rotateNeedles, 2.0f);
    Seconds(2);
    EXPECT_TRUE(lights->activeSelf() && brakes->activeSelf());
    EXPECT_NEAR(cc->rotateNeedles, 0.5f, 0.02f);  // up for two seconds, down for two, up again

    // The front wheels steer together, by fifteen degrees a unit of the sweep.
    cc->blink = false;
    cc->rotateNeedles = 1.0f;
    Seconds(5);
    const glm::vec3 left = fl->transform().localEulerAngles(), right = fr->transform().localEulerAngles();
    EXPECT_NEAR(left.y, 345.0f, 0.5f);
    EXPECT_NEAR(right.y, left.y, 0.5f);
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, 15.0f, 0.5f);
}

TEST_F(TruckWorld, DecorationsSpinScrollHideAndFade) {
    EmptyScene();
    auto spinner = world.CreateObject("Windmill");
    spinner->transform().SetEulerAngles(glm::vec3(0, 30, 0));
    spinner->AddComponent<Rotate>();
    auto clouds = world.CreateObject("Clouds");
    auto cloudLayer = clouds->AddComponent<eng::MeshRenderer>();
    auto scroll = clouds->AddComponent<ScrollUV_Clouds>();
    auto bare = world.CreateObject("Bare")->AddComponent<ScrollUV_Clouds>();
    auto river = world.CreateObject("River");
    auto water = river->AddComponent<eng::MeshRenderer>();
    river->AddComponent<Offset_>()->Speed = 0.01f;
    auto group = world.CreateObject("Group");
    world.CreateObject("Pin")->AddComponent<PIN>()->PINGroup = group;
    auto intro = world.CreateObject("Intro");
    auto tween = intro->AddComponent<eng::TweenAlpha>();
    auto stop = intro->AddComponent<AnimFalse>();
    auto flash = world.CreateObject("Flash");
    auto picture = flash->AddComponent<eng::Sprite>();
    auto fade = flash->AddComponent<SelfDestroy>();

    Steps(60);
    EXPECT_NEAR(spinner->transform().eulerAngles().y, 130.0f, 0.5f);  // 100 degrees a second
    EXPECT_NEAR(cloudLayer->textureOffset.x, 0.25f, 0.01f);
    EXPECT_NEAR(cloudLayer->textureOffset.y, 0.25f, 0.01f);
    EXPECT_FALSE(bare->enabled());                        // no renderer: nothing to scroll
    EXPECT_NEAR(water->textureOffset.x, -0.60f, 0.011f);  // per frame, not per second
    EXPECT_EQ(water->textureOffset.y, 0.0f);
    EXPECT_FALSE(group->activeSelf());
    EXPECT_EQ(picture->color, glm::vec4(0.0f));

    scroll->DoActivateTrigger();
    const float held = cloudLayer->textureOffset.x;
    Steps(30);
    EXPECT_EQ(cloudLayer->textureOffset.x, held);

    stop->False_();
    EXPECT_FALSE(tween->enabled());
    fade->deactivate();
    EXPECT_FALSE(flash->activeSelf());
}

TEST_F(TruckWorld, NpcGeneraterScattersItsCopiesTheSameWayForASeed) {
    auto scatter = [this](uint32_t seed) {
        EmptyScene();
        world.Seed(seed);
        auto npc = world.CreateObject("Deer");
        npc->SetActive(false);
        auto gen = world.CreateObject("Herd")->AddComponent<NpcGenerater>();
        gen->Npc = npc;
        gen->NpcCount = 6;
        Steps(1);
        std::vector<glm::vec3> at;
        for (const auto& c : gen->gameObject().children()) {
            const glm::vec3 p = c->transform().position();
            EXPECT_TRUE(c->activeSelf());
            EXPECT_LE(std::abs(p.x), 50.0f);
            EXPECT_LE(std::abs(p.z), 15.0f);
            EXPECT_FLOAT_EQ(p.y, 15.0f);
            at.push_back(p);
        }
        EXPECT_EQ(at.size(), 6u);
        return at;
    };
    EXPECT_EQ(scatter(7), scatter(7));
    EXPECT_NE(scatter(7), scatter(8));
}

}  // namespace
