#include "game/level/truck/level_car_loader.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/resources.h"
#include "engine/input/keyboard.h"
#include "engine/physics/shape_colliders.h"
#include "game/common/scene_objects.h"
#include "game/level/build/route_path.h"
#include "game/level/truck/truck_events.h"
#include "game/state/car_choice.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"
#include "game/state/scene_names.h"

namespace {

constexpr float kSpawnHeight = 1.5f;  // world height of a spawn, whatever the spawn point's height
constexpr const char* kStarterTruck = "Jeep_03";

}  // namespace

eng::ObjectRef SpawnTruck(eng::World& world, const std::string& name, const glm::vec3& position,
                          const glm::quat& rotation) {
    auto* resources = world.service<eng::Resources>();
    if (!resources) {
        eng::log::Error("no resources to load 'CARS/" + name + "' from");
        return nullptr;
    }
    eng::ObjectRef car = resources->Instantiate(world, "CARS/" + name, position, rotation);
    if (car) car->name = name;
    return car;
}

void LevelCarLoader::Awake() {
    Instance = std::static_pointer_cast<LevelCarLoader>(shared_from_this());
    if (LastMenuCarChoice(world()).notOwned) {
        eng::log::Info("zero car selected");
        currentcarid = 0;
    } else {
        eng::log::Info("car selected====" + std::to_string(currentcarid));
    }
}

void LevelCarLoader::OnDestroy() {
    game::ReleaseStatic(Instance, this);
}

void LevelCarLoader::Start() {
    carloading();
}

void LevelCarLoader::carloading() {
    const MenuCarChoice menu = LastMenuCarChoice(world());
    if (ActiveCar) {
        if (currentcarid == menu.presentCarId) {
            ActiveCar->SetActive(true);
            eng::log::Info("car in if===" + std::to_string(currentcarid));
            return;
        }
        currentcarid = menu.notOwned ? 0 : menu.presentCarId;
        eng::log::Info("checking work");
        eng::log::Info("car in else ===" + std::to_string(currentcarid));
        world().Destroy(*ActiveCar);
        ActiveCar = nullptr;
    } else {
        eng::log::Info("thats why=====");
        if (world().activeSceneName() == scenes::Main) {
            if (menu.notOwned) {
                eng::log::Info("drill=====" + std::to_string(currentcarid));
                currentcarid = 0;
                eng::log::Info("drill 2===" + std::to_string(currentcarid));
            } else {
                eng::log::Info("else 2 running");
                currentcarid = menu.presentCarId;
            }
        }
    }
    // Another rig may be the one shown (the lookup sees active objects only):
    // then the chase rig found before is still the one.
    if (eng::GameObject* kit = world().Find("CamKit")) camkit = kit->shared_from_this();
    eng::GameObject* cp = world().Find("CP");
    CreatePoint = cp ? cp->shared_from_this() : nullptr;
    const std::string chosen = GameState::GetString(keys::CarName);
    eng::log::Info("Sel_carName" + chosen);
    carname = chosen;
    LoadAscCar(carname);
}

std::string LevelCarLoader::ResolveName(const std::string& name) const {
    if (world().activeSceneName() == scenes::NewTuning && GameState::GetInt(keys::Tuning) == 0 &&
        GameState::GetInt(keys::FreeRoam) == 0)
        return "Jeep_New";
    return name;
}

bool LevelCarLoader::Spawn(const std::string& name, const glm::vec3& position, bool replacement) {
    // A scene without its spawn point still gets a truck, at the loader.
    return Spawn(name, position, CreatePoint ? CreatePoint->transform().rotation() : transform().rotation(),
                 replacement);
}

bool LevelCarLoader::Spawn(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                           bool replacement) {
    eng::ObjectRef car = name.empty() ? nullptr : SpawnTruck(world(), name, position, rotation);
    std::string made = name;
    if (!car && name != kStarterTruck) {
        // A level without a truck cannot be played: a store that names no
        // truck (a fresh one) or a truck that is gone gets the starter truck.
        eng::log::Warning("no truck \"" + name + "\" to load; the starter truck " + kStarterTruck +
                          " instead");
        made = kStarterTruck;
        car = SpawnTruck(world(), made, position, rotation);
    }
    if (!car) return false;
    gameObjectnew = "CARS/" + made;
    ActiveCar = car;
    HandOver(replacement);
    return true;
}

void LevelCarLoader::LoadAscCar(std::string carName) {
    if (!CreatePoint) eng::log::Warning("no spawn point \"CP\" in scene '" + world().activeSceneName() + "'");
    const glm::vec3 p = CreatePoint ? CreatePoint->transform().position() : transform().position();
    Spawn(ResolveName(carName), glm::vec3(p.x, kSpawnHeight, p.z));
}

void LevelCarLoader::LoadMyCarfrompos(std::string carName, float x, float y, float z) {
    if (ActiveCar) {
        world().Destroy(*ActiveCar);
        ActiveCar = nullptr;
    }
    Spawn(ResolveName(carName), glm::vec3(x, y + kSpawnHeight, z), true);
}

void LevelCarLoader::HandOver(bool replacement) {
    TruckSpawn spawn{world(), ActiveCar, camkit.get(), currentCarLevelBonus, replacement};
    truck_events::spawned.Raise(spawn);
    currentCarLevelBonus = spawn.levelBonus;
}

void LevelCarLoader::Update() {
    const eng::Keyboard* kb = world().service<eng::Keyboard>();
    if (kb && kb->WentDown(eng::Key::Z)) ResetToRoad();
    if (OffTheWorld()) {
        ++worldResets;
        eng::log::Info("truck left the world; back on the road");
        const RoutePath* route = world().FindObjectOfType<RoutePath>();
        if (route && !route->points.empty()) {
            ResetToRoad();
        } else {  // no road to go back to: where the scene began
            const glm::vec3 p = CreatePoint ? CreatePoint->transform().position() : transform().position();
            LoadMyCarfrompos(GameState::GetString(keys::CarName), p.x, p.y, p.z);
        }
    }
}

// Over the level's ground, a truck this far under it has gone through; past
// its edge, one this far under the lowest of it has nothing left to land on.
// A scene with no ground field (the menus, the tuning floor) keeps its truck.
bool LevelCarLoader::OffTheWorld() const {
    constexpr float kDepth = 6.0f;
    if (!ActiveCar) return false;
    const glm::vec3 at = ActiveCar->transform().position();
    bool fields = false;
    float lowest = std::numeric_limits<float>::max();
    for (const eng::GameObject* ground : world().FindGameObjectsWithTag("ground")) {
        const auto* field = ground->GetComponent<eng::TerrainCollider>();
        if (!field || field->heights.empty() || field->width < 2 || field->depth < 2) continue;
        fields = true;
        const glm::vec3 o = ground->transform().position();
        const float x = at.x - o.x, z = at.z - o.z;
        const float w = static_cast<float>(field->width - 1) * field->cellSize;
        const float d = static_cast<float>(field->depth - 1) * field->cellSize;
        if (x >= 0.0f && z >= 0.0f && x <= w && z <= d) return at.y < o.y + field->HeightAt(x, z) - kDepth;
        lowest = std::min(lowest, o.y + *std::min_element(field->heights.begin(), field->heights.end()));
    }
    return fields && at.y < lowest - kDepth;
}

// A truck on its roof or wedged off the track comes back upright on the road,
// at the route's point nearest to it and facing the way on, so the player
// loses a few metres at most and never lands in the ditch again. A scene
// without a route (the proving ground) sets it upright where it is.
void LevelCarLoader::ResetToRoad() {
    if (!ActiveCar) return;
    const glm::vec3 at = ActiveCar->transform().position();
    const std::string name = GameState::GetString(keys::CarName);
    const RoutePath* route = world().FindObjectOfType<RoutePath>();
    if (!route || route->points.empty()) {
        LoadMyCarfrompos(name, at.x, at.y, at.z);
        return;
    }
    const std::vector<glm::vec3>& points = route->points;
    auto flat = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
    size_t nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < points.size(); ++i)
        if (const float d = glm::length(flat(points[i] - at)); d < best) {
            best = d;
            nearest = i;
        }
    // Facing the next point (the one before it at the route's end).
    const bool last = nearest + 1 >= points.size();
    const size_t from = last && nearest > 0 ? nearest - 1 : nearest;
    const size_t to = last ? (route->loop ? 0 : nearest) : nearest + 1;
    const glm::vec2 way = flat(points[to] - points[from]);
    const float yaw = glm::length(way) > 1e-3f ? std::atan2(way.x, way.y) : 0.0f;
    const glm::quat rotation = glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
    world().Destroy(*ActiveCar);
    ActiveCar = nullptr;
    const glm::vec3 p = points[nearest];
    Spawn(ResolveName(name), glm::vec3(p.x, p.y + kSpawnHeight, p.z), rotation, true);
    eng::log::Info("truck reset on the road at route point " + std::to_string(nearest));
}

void LevelCarLoader::Destorycar() {
    if (ActiveCar) ActiveCar->SetActive(false);
}

void LevelCarLoader::Register(eng::Registry& registry) {
    registry.Register<LevelCarLoader>("LevelCarLoader")
        .Field("CreatePoint", &LevelCarLoader::CreatePoint)
        .Field("camkit", &LevelCarLoader::camkit)
        .Field("ActiveCar", &LevelCarLoader::ActiveCar)
        .Field("gameObjectnew", &LevelCarLoader::gameObjectnew)
        .Field("carname", &LevelCarLoader::carname)
        .Field("currentcarid", &LevelCarLoader::currentcarid)
        .Field("currentCarLevelBonus", &LevelCarLoader::currentCarLevelBonus)
        .Field("worldResets", &LevelCarLoader::worldResets)
        .Static("Instance", &LevelCarLoader::Instance)
        .Op("carloading", &LevelCarLoader::carloading)
        .Op("LoadAscCar", &LevelCarLoader::LoadAscCar)
        .Op("LoadMyCarfrompos", &LevelCarLoader::LoadMyCarfrompos)
        .Op("Destorycar", &LevelCarLoader::Destorycar)
        .Op("ResetToRoad", &LevelCarLoader::ResetToRoad);
}
