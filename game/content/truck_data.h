#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

// One truck of the fleet as its data file (assets/trucks/<name>.json) gives it:
// what the showroom sells, how the model looks and how it drives. The model
// itself is built from this by BuildTruckPrefab. The file:
//   { "name", "displayName"?, "id", "price", "mass", "maxMotorTorque", "maxBrakeTorque",
//     "antiRollBarForce", "maxSteeringAngle"?, "minSteeringAngle"?, "drag"?,
//     "wheels": { "wheelbase", "track", "radius", "width", "groundClearance",
//                 "suspensionDistance", "spring", "damper",
//                 "axles": [ { "steer"?, "power"? }, ... front to rear, 2 to 4 ] },
//     "body": { "style", "length", "width", "chassisHeight", "cabLength", "cabHeight",
//               "cabOffset", "bedHeight"? },
//     "colors": { "palette": [[r, g, b], ...], "defaultPaint", "trim"?, "hub"? },
//     "tuning": { "key", "wheelRadius", "springLength", "springStrength", "wheelOfset" },
//     "levelBonus", "videos": { "try", "winch", "tyre" } }
// Keys marked ? may be left out; any other key is refused, as is a value out
// of its range, so a slip shows at once instead of as an odd truck.
struct TruckAxle {
    bool steer = false;
    bool power = false;
};

struct TruckData {
    std::string name;         // resource name: "CARS/" + name, prefix of the paint key
    std::string displayName;  // what the showroom shows
    int id = 0;               // index in the menu's truck list; 0 is the starter
    int price = 0;

    // --- handling ---
    float mass = 1500.0f;  // kg
    float maxMotorTorque = 800.0f;
    float maxBrakeTorque = 2000.0f;
    float antiRollBarForce = 8000.0f;
    float maxSteeringAngle = 35.0f;
    float minSteeringAngle = 20.0f;
    float drag = 0.1f;  // the body's linear damping: what sets a truck's top speed

    // --- wheels and suspension ---
    float wheelbase = 2.6f;  // front axle to rear axle, metres
    float track = 1.6f;      // left wheel centre to right wheel centre
    float wheelRadius = 0.42f;
    float wheelWidth = 0.3f;
    float groundClearance = 0.35f;  // ground to the chassis' underside at rest
    float suspensionDistance = 0.25f;
    float spring = 35000.0f;  // N/m per wheel
    float damper = 4000.0f;
    std::vector<TruckAxle> axles;  // front to rear, equally spaced over the wheelbase

    // --- body ---
    std::string style = "pickup";  // "pickup", "suv", "buggy", "cargo", "flatbed"
    float bodyLength = 4.2f;
    float bodyWidth = 1.9f;
    float chassisHeight = 0.5f;
    float cabLength = 1.6f;
    float cabHeight = 0.9f;
    float cabOffset = 0.2f;  // cab centre ahead of the body centre
    float bedHeight = 0.45f;

    // --- look ---
    std::vector<glm::vec4> palette;  // paint colours, 0..1
    int defaultPaint = 0;
    glm::vec4 trimColor{0.15f, 0.15f, 0.16f, 1.0f};
    glm::vec4 hubColor{0.7f, 0.7f, 0.72f, 1.0f};

    // --- garage and tuning ---
    std::string tuningKey;  // key prefix of the stored tuning
    float tuneWheelRadius = 0.5f;
    float tuneSpringLength = 0.5f;
    float tuneSpringStrength = 0.5f;
    float tuneWheelOfset = 0.0f;
    int levelBonus = 0;
    int videosToTry = 2;
    int videosToWinch = 2;
    int videosToTyre = 2;

    int wheelCount() const { return static_cast<int>(axles.size()) * 2; }
    // Local z of axle `i` (front is +z).
    float AxleZ(size_t i) const;
};

// Parses and checks one truck file. `file` names it in messages. On any problem
// returns false with one line in `error`: "<file>: <place>: <problem>".
bool ParseTruck(const std::string& text, const std::string& file, TruckData& out, std::string& error);
bool LoadTruckFile(const std::string& path, TruckData& out, std::string& error);

// What the showroom calls the truck of resource name `name`: the display name
// of its file as last loaded, or the resource name itself before that.
std::string TruckDisplayName(const std::string& name);

// Every truck file of a folder, ordered by id. Bad files are refused with their
// line in `errors`; ids must then still run 0, 1, 2, ... without gaps.
std::vector<TruckData> LoadFleet(const std::string& directory, std::vector<std::string>& errors);
