#pragma once

// A headless world wired like the game's (registry with the engine's and the
// game's types, the scene catalog and the "CARS/" trucks from the source
// tree's assets, a real Bullet world, a keyboard and an in-memory store), plus
// helpers to build test grounds and drive a truck through its own components.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/resources.h"
#include "engine/data/scene_catalog.h"
#include "engine/input/keyboard.h"
#include "engine/physics/physics.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/renderer.h"
#include "engine/ui/widgets.h"
#include "game/content/static_props.h"
#include "game/content/truck_data.h"
#include "game/game_setup.h"
#include "game/level/truck/car_controller.h"
#include "game/level/truck/drive_input.h"
#include "game/level/truck/level_car_loader.h"
#include "game/state/game_state.h"

namespace truck_test {

inline std::string AssetsDir() {
    return std::string(OFFROAD_SOURCE_DIR) + "/assets";
}

// The fleet as shipped; fails the test when a file is refused.
inline const std::vector<TruckData>& Fleet() {
    static const std::vector<TruckData> fleet = [] {
        std::vector<std::string> errors;
        auto f = LoadFleet(AssetsDir() + "/trucks", errors);
        for (const auto& e : errors)
            ADD_FAILURE() << e;
        return f;
    }();
    return fleet;
}

// Everything one headless game world needs; several can live side by side.
struct TruckRig {
    TruckRig() : catalog(registry), resources(registry), store(eng::PrefStore::OpenInMemory()) {
        eng::RegisterPhysicsTypes(registry);
        eng::RegisterRenderTypes(registry);
        eng::RegisterUiTypes(registry);
        eng::RegisterAudioTypes(registry);  // the trucks carry their engine sound
        game::RegisterTypes(registry);
        game::RegisterContent(catalog, resources, AssetsDir());
        GameState::Bind(store.get());
        world.SetReflection(&registry);
        world.SetSceneSource(&catalog);
        world.SetPhysics(&physics);
        world.SetService<eng::Registry>(&registry);
        world.SetService<eng::Resources>(&resources);
        world.SetService<eng::Keyboard>(&keyboard);
        world.SetService<eng::PhysicsWorld>(&physics);
        world.SetService<eng::PrefStore>(store.get());
        eng::log::SetPrinting(false);
    }
    ~TruckRig() {
        world.Shutdown();
        LevelCarLoader::Instance = nullptr;
        GameState::Bind(nullptr);
        eng::log::SetPrinting(true);
    }

    // An empty scene named `name` (the controller and the driver read the scene's name).
    void EmptyScene(const std::string& name = "TruckTest") {
        catalog.AddGenerated(name, [](const std::string&) { return std::string(R"({"objects": []})"); });
        ASSERT_TRUE(world.LoadSceneNow(name));
    }
    // An "Input"-tagged object with the stand-in drive input, keys off so only the test drives.
    DriveInput& AddInput(const char* tag = "Input") {
        eng::ObjectRef o = world.CreateObject(std::string(tag) + "Object");
        o->SetTag(tag);
        auto in = o->AddComponent<DriveInput>();
        in->keyboard = false;
        return *in;
    }
    // Flat ground with its top at y = 0, `size` m square, centred on (0, 0, z).
    void Flat(float size = 1200.0f, float z = 300.0f, const std::string& tag = "Untagged") {
        const float h = size * 0.5f;
        AddFlatGround(world, nullptr, "Ground", tag, {{-h, h, z - h, z + h}}, 0.0f, glm::vec4(1));
    }
    // A long ramp rising along +z from z = `foot`, on flat ground.
    void Slope(float degrees, float foot = 10.0f, float length = 80.0f) {
        AddRamp(world, nullptr, "Ramp", "Untagged", glm::vec3(0, 0, foot), degrees, length, 12.0f,
                glm::vec4(1));
    }
    // A tilted plane through the origin, so a truck stands on the slope from the start.
    void TiltedGround(float degrees) {
        AddRamp(
            world, nullptr, "Tilted", "Untagged",
            glm::vec3(0, -60.0f * std::sin(glm::radians(degrees)), -60.0f * std::cos(glm::radians(degrees))),
            degrees, 120.0f, 40.0f, glm::vec4(1));
    }

    eng::ObjectRef Spawn(const std::string& name, const glm::vec3& at = glm::vec3(0, 1.5f, 0),
                         const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        eng::ObjectRef car = SpawnTruck(world, name, at, rotation);
        EXPECT_TRUE(car) << name;
        physics.Sync();
        return car;
    }
    static CarController& Controller(const eng::ObjectRef& car) {
        return *car->GetComponent<CarController>();
    }
    static eng::Rigidbody& Body(const eng::ObjectRef& car) { return *car->GetComponent<eng::Rigidbody>(); }

    // Frames of one fixed step each, with the keyboard's edges like the app's input phase.
    void Steps(int n) {
        eng::World::FrameHooks hooks;
        hooks.input = [this] { keyboard.BeginFrame(); };
        for (int i = 0; i < n; ++i)
            world.Frame(world.time().fixedDeltaTime(), hooks);
    }
    void Seconds(double s) { Steps(static_cast<int>(std::lround(s / world.time().fixedDeltaTime()))); }

    static bool AllGrounded(const eng::ObjectRef& car) {
        for (const auto& w : Controller(car).wheels)
            if (!w.wc->isGrounded()) return false;
        return true;
    }
    static float Speed(const eng::ObjectRef& car) { return glm::length(Body(car).velocity()); }
    // Angle between the truck's up and the world's up, degrees.
    static float Tilt(const eng::ObjectRef& car) {
        return glm::degrees(std::acos(std::clamp(car->transform().up().y, -1.0f, 1.0f)));
    }

    eng::Registry registry;  // the members below keep this order: the world goes first
    eng::SceneCatalog catalog;
    eng::Resources resources;
    std::unique_ptr<eng::PrefStore> store;
    eng::PhysicsWorld physics;
    eng::Keyboard keyboard;
    eng::World world;
};

class TruckWorld : public ::testing::Test, public TruckRig {};

}  // namespace truck_test
