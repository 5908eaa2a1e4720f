#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/content/truck_data.h"

// The procedural truck model: one prefab (scene-file JSON, first root is the
// truck) from a truck's data. Object names later systems look for:
//   <name>                Rigidbody, CarController, CenterOfMass
//     COLL                the body's colliders
//     Body/...            chassis, cab, bed or cargo box, bumpers, lights
//     Wheels/Wheel<i><L|R>  one WheelCollider each, in left/right pairs, front axle first
//     WheelMeshes/W<i><L|R> the visual wheels: Tyre, Hub, ChainTyre and MudTyre (hidden)
//     Links/...           SuspensionSystem per wheel, Differential per axle,
//                         CenterDifferential between axles
//     Driver              DriverController; Driver/Figure has the "Steer" pose, Figure/Neck
//     CAR_BONNET          bonnet camera mount
//     COM                 centre-of-mass marker
//     WinchPoint, TowPoint  where a winch rope and a towed car attach
//     EngineSound         the engine note, driven by CarSoundSystem on the root
//     Effects/FrontLights, Effects/BrakeLights  light glows CarComponents blinks
// Each Wheels/Wheel<i><L|R> also lays skid marks (WheelSkid).

// The layer of a truck's body ("COLL") and nothing else: the level's start
// and finish lines let only it through, never a trailer, a crate or a towed car.
constexpr int kTruckBodyLayer = 8;

nlohmann::json BuildTruckPrefab(const TruckData& truck);
std::string TruckPrefabText(const TruckData& truck);

// The "CARS/" resource generator: the prefab of assets/trucks/<name>.json.
// Nothing (after one log line naming the file, place and problem) for a
// missing or bad truck file.
std::optional<std::string> GenerateTruckResource(const std::string& trucksDir, const std::string& name);
