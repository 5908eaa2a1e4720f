// Prints each truck's top speed, climb limit and stopping distance, as
// measured on proving-ground features in a headless world. Run it by hand
// when tuning: build/benchmarks/truck_figures

#include <cstdio>
#include <string>
#include <utility>

#include "tests/game/truck_world.h"

namespace {

using truck_test::Fleet;
using truck_test::TruckRig;

float TopSpeed(const std::string& name) {
    TruckRig rig;
    rig.EmptyScene();
    DriveInput& in = rig.AddInput();
    rig.Flat(3000.0f, 1400.0f);
    eng::ObjectRef car = rig.Spawn(name);
    rig.Seconds(1.0);
    in.Acceleration = 1.0f;
    float top = 0.0f;
    for (int i = 0; i < 60 * 60; ++i) {
        rig.Steps(1);
        top = std::max(top, glm::dot(TruckRig::Body(car).velocity(), car->transform().forward()));
    }
    return top;
}

// Metres from 10 m/s to a stop on the brake pedal (full reverse throttle).
float StoppingDistance(const std::string& name) {
    TruckRig rig;
    rig.EmptyScene();
    DriveInput& in = rig.AddInput();
    rig.Flat();
    eng::ObjectRef car = rig.Spawn(name);
    rig.Seconds(1.0);
    auto forward = [&] { return glm::dot(TruckRig::Body(car).velocity(), car->transform().forward()); };
    in.Acceleration = 1.0f;
    for (int i = 0; i < 600 && forward() < 10.0f; ++i)
        rig.Steps(1);
    const glm::vec3 from = car->transform().position();
    in.Acceleration = -1.0f;
    for (int i = 0; i < 600 && forward() > 0.0f; ++i)
        rig.Steps(1);
    return glm::distance(car->transform().position(), from);
}

// Climbs `degrees` from a standing start a few metres before the foot.
bool Climbs(const std::string& name, float degrees) {
    TruckRig rig;
    rig.EmptyScene();
    DriveInput& in = rig.AddInput();
    rig.Flat(400.0f, 0.0f);
    const float length = 30.0f;
    rig.Slope(degrees, 6.0f, length);
    eng::ObjectRef car = rig.Spawn(name);
    rig.Seconds(1.0);
    in.Acceleration = 1.0f;
    const float goal = 0.8f * length * std::sin(glm::radians(degrees));
    for (int i = 0; i < 25 * 60; ++i) {
        rig.Steps(1);
        if (car->transform().position().y >= goal) return true;
    }
    return false;
}

// The proving ground's own ramps (10, 20 and 30 degrees) that the truck gets
// up from a standing start at their foot.
std::string ProvingGroundRamps(const std::string& name) {
    std::string climbed;
    for (const auto& [lane, degrees] : {std::pair{20.0f, 10.0f}, {35.0f, 20.0f}, {50.0f, 30.0f}}) {
        TruckRig rig;
        GameState::SetString("CarName", name);
        if (!rig.world.LoadSceneNow("ProvingGround")) return "no scene";
        rig.Steps(1);
        auto* loader = rig.world.FindObjectOfType<LevelCarLoader>();
        loader->LoadMyCarfrompos(name, lane, 0.0f, 12.0f);
        rig.Seconds(1.0);
        rig.world.FindObjectOfType<DriveInput>()->Acceleration = 1.0f;
        const float top = 0.9f * 30.0f * std::sin(glm::radians(degrees));
        bool up = false;
        for (int i = 0; i < 25 * 60 && !up; ++i) {
            rig.Steps(1);
            up = loader->ActiveCar->transform().position().y >= top;
        }
        if (up) climbed += (climbed.empty() ? "" : "/") + std::to_string(static_cast<int>(degrees));
    }
    return climbed.empty() ? "-" : climbed;
}

}  // namespace

int main() {
    std::printf("%-16s %10s %12s %14s %10s\n", "truck", "top m/s", "climb deg", "ground ramps", "stop m");
    for (const TruckData& t : Fleet()) {
        int limit = 0;
        for (int deg = 10; deg <= 50; ++deg) {
            if (!Climbs(t.name, static_cast<float>(deg))) break;
            limit = deg;
        }
        std::printf("%-16s %10.1f %12d %14s %10.1f\n", t.name.c_str(), TopSpeed(t.name), limit,
                    ProvingGroundRamps(t.name).c_str(), StoppingDistance(t.name));
        std::fflush(stdout);
    }
    return 0;
}
