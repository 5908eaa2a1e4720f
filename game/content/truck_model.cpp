#include "game/content/truck_model.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "game/content/truck_effects.h"
#include "game/content/truck_ground_parts.h"
#include "game/content/truck_parts.h"

using nlohmann::json;

namespace {

std::string WheelName(size_t axle, bool left) {
    return std::to_string(axle) + (left ? "L" : "R");
}

// The base that makes base + span * slider land exactly on the authored value
// at the default slider, so an untuned truck drives bit for bit as built.
float ExactBase(float authored, float span, float slider) {
    float base = authored - span * slider;
    for (int i = 0; i < 16 && base + span * slider != authored; ++i)
        base = std::nextafter(base, base + span * slider < authored ? authored : -authored);
    return base;
}

float MaxSpringForce(const TruckData& t) {
    return std::max(60000.0f, t.spring * t.suspensionDistance * 3.0f);
}

// The tuning: wheels from three quarters to five quarters of their size,
// springs from half to one and a half times their length and strength, rims
// up to 15 cm further out.
json Tuning(const TruckData& t) {
    const float radiusSpan = t.wheelRadius * 0.5f, lengthSpan = t.suspensionDistance,
                forceSpan = MaxSpringForce(t);
    return {{"type", "MechanicTuning"},
            {"MDefault",
             {{"KEY", t.tuningKey},
              {"wheelRadius", t.tuneWheelRadius},
              {"wheelOfset", t.tuneWheelOfset},
              {"springLength", t.tuneSpringLength},
              {"springStrength", t.tuneSpringStrength}}},
            {"wheelRadius", t.tuneWheelRadius},
            {"minRadius", ExactBase(t.wheelRadius, radiusSpan, t.tuneWheelRadius)},
            {"maxRadius", radiusSpan},
            {"springLength", t.tuneSpringLength},
            {"minSpringLength", ExactBase(t.suspensionDistance, lengthSpan, t.tuneSpringLength)},
            {"maxSpringLength", lengthSpan},
            {"springStrength", t.tuneSpringStrength},
            {"minSpringStrength", ExactBase(forceSpan, forceSpan, t.tuneSpringStrength)},
            {"maxSpringStrength", forceSpan},
            {"wheelOfset", t.tuneWheelOfset},
            {"maxOffset", 0.15f},
            {"meshRadius", t.wheelRadius}};
}

json Palette(const TruckData& t) {
    json list = json::array();
    for (const glm::vec4& c : t.palette)
        list.push_back(json::array({c.x, c.y, c.z, c.w}));
    return list;
}

json Wheels(const TruckData& t, const std::string& root) {
    json wheels = truck_parts::Object("Wheels");
    wheels["components"].push_back(Tuning(t));
    for (size_t a = 0; a < t.axles.size(); ++a)
        for (bool left : {true, false}) {
            json w = truck_parts::Object("Wheel" + WheelName(a, left),
                                         truck_parts::WheelMountPosition(t, a, left));
            w["components"].push_back({{"type", "WheelCollider"},
                                       {"radius", t.wheelRadius},
                                       {"mass", 20.0f + 50.0f * t.wheelRadius},
                                       {"suspensionDistance", t.suspensionDistance},
                                       {"spring", t.spring},
                                       {"damper", t.damper},
                                       {"maxSpringForce", MaxSpringForce(t)},
                                       {"visualWheel", root + "/WheelMeshes/W" + WheelName(a, left)}});
            wheels["children"].push_back(std::move(w));
        }
    return wheels;
}

json WheelMeshes(const TruckData& t) {
    json meshes = truck_parts::Object("WheelMeshes");
    for (size_t a = 0; a < t.axles.size(); ++a)
        for (bool left : {true, false}) {
            glm::vec3 at = truck_parts::WheelMountPosition(t, a, left);
            at.y -= t.suspensionDistance - truck_parts::RestCompression(t);
            json w = truck_parts::Object("W" + WheelName(a, left), at);
            truck_parts::AddWheelVisuals(w, t);
            meshes["children"].push_back(std::move(w));
        }
    return meshes;
}

json Links(const TruckData& t, const std::string& root) {
    json links = truck_parts::Object("Links");
    const float chassisMid = t.groundClearance + t.chassisHeight * 0.5f;
    for (size_t a = 0; a < t.axles.size(); ++a) {
        for (bool left : {true, false}) {
            const std::string n = WheelName(a, left);
            const glm::vec3 mount = truck_parts::WheelMountPosition(t, a, left);
            links["children"].push_back(
                truck_parts::Object("Top" + n, glm::vec3(mount.x * 0.75f, chassisMid, mount.z)));
            json s = truck_parts::Object("Susp" + n);
            s["components"].push_back({{"type", "SuspensionSystem"},
                                       {"UP", root + "/Links/Top" + n},
                                       {"DOWN", root + "/WheelMeshes/W" + n},
                                       {"SPRING", root + "/Links/Susp" + n + "/Spring"},
                                       {"ConnectPoint", root + "/WheelMeshes/W" + n}});
            s["children"].push_back(
                truck_parts::Stretched("Spring", 'y', glm::vec3(90, 0, 0), 0.11f, t.hubColor));
            links["children"].push_back(std::move(s));
        }
        const std::string axle = "Axle" + std::to_string(a);
        json d = truck_parts::Object(axle);
        d["components"].push_back({{"type", "Differential"},
                                   {"LEFT", root + "/WheelMeshes/W" + WheelName(a, true)},
                                   {"RIGHT", root + "/WheelMeshes/W" + WheelName(a, false)},
                                   {"SPRING", root + "/Links/" + axle + "/Bar"},
                                   {"CENTER", root + "/Links/" + axle + "/Housing"}});
        d["children"].push_back(truck_parts::Stretched("Bar", 'x', glm::vec3(0, -90, 0), 0.09f, t.trimColor));
        json housing = truck_parts::Object("Housing");
        housing["components"].push_back(
            truck_parts::Mesh("sphere", glm::vec3(0.28f, 0.24f, 0.24f), t.trimColor));
        d["children"].push_back(std::move(housing));
        links["children"].push_back(std::move(d));
    }
    for (size_t a = 0; a + 1 < t.axles.size(); ++a) {
        const std::string from = root + "/Links/Axle" + std::to_string(a) + "/Housing";
        const std::string to = root + "/Links/Axle" + std::to_string(a + 1) + "/Housing";
        const std::string name = "Shaft" + std::to_string(a);
        json c = truck_parts::Object(name);
        c["components"].push_back({{"type", "CenterDifferential"},
                                   {"CENTER", from},
                                   {"DIFF", to},
                                   {"SHAFT", root + "/Links/" + name + "/Shaft"},
                                   {"ConnectPoint", from}});
        c["children"].push_back(truck_parts::Stretched("Shaft", 'z', glm::vec3(0.0f), 0.08f, t.trimColor));
        links["children"].push_back(std::move(c));
    }
    return links;
}

json Collision(const TruckData& t) {
    json coll = truck_parts::Object("COLL");
    coll["layer"] = kTruckBodyLayer;
    const float floor = t.groundClearance;
    coll["components"].push_back(
        {{"type", "BoxCollider"},
         {"size", truck_parts::Vec(glm::vec3(t.bodyWidth, t.chassisHeight, t.bodyLength))},
         {"center", truck_parts::Vec(glm::vec3(0.0f, floor + t.chassisHeight * 0.5f, 0.0f))}});
    coll["components"].push_back(
        {{"type", "BoxCollider"},
         {"size", truck_parts::Vec(glm::vec3(t.bodyWidth * 0.92f, t.cabHeight, t.cabLength))},
         {"center",
          truck_parts::Vec(glm::vec3(0.0f, floor + t.chassisHeight + t.cabHeight * 0.5f, t.cabOffset))}});
    return coll;
}

json Driver(const TruckData& t, const std::string& root) {
    const float seat = t.groundClearance + t.chassisHeight + 0.05f;
    json driver = truck_parts::Object("Driver", glm::vec3(-t.bodyWidth * 0.22f, seat, t.cabOffset));
    driver["components"].push_back({{"type", "DriverController"},
                                    {"Driver_Main", root + "/Driver/Figure"},
                                    {"Neck_Bone", root + "/Driver/Figure/Neck"}});
    driver["children"].push_back(truck_parts::DriverFigure(root + "/Driver/Figure/Hands"));
    return driver;
}

}  // namespace

json BuildTruckPrefab(const TruckData& t) {
    const std::string& root = t.name;
    json truck = truck_parts::Object(root);
    json wheelPaths = json::array(), steer = json::array(), power = json::array();
    for (size_t a = 0; a < t.axles.size(); ++a)
        for (bool left : {true, false}) {
            wheelPaths.push_back(root + "/Wheels/Wheel" + WheelName(a, left));
            steer.push_back(t.axles[a].steer);
            power.push_back(t.axles[a].power);
        }
    truck["components"] =
        json::array({{{"type", "Rigidbody"}, {"mass", t.mass}, {"drag", t.drag}, {"angularDrag", 0.3f}},
                     {{"type", "CarController"},
                      {"vehicleIsActive", true},
                      {"wheels", wheelPaths},
                      {"wheelSteer", steer},
                      {"wheelPower", power},
                      {"maxSteeringAngle", t.maxSteeringAngle},
                      {"minSteeringAngle", t.minSteeringAngle},
                      {"maxMotorTorque", t.maxMotorTorque},
                      {"maxBrakeTorque", t.maxBrakeTorque},
                      {"antiRollBarForce", t.antiRollBarForce}},
                     {{"type", "CenterOfMass"}, {"marker", root + "/COM"}},
                     {{"type", "CarColorPalet"},
                      {"carBody", root + "/Body"},
                      {"ColorPalet", Palette(t)},
                      {"defaultColorIndex", t.defaultPaint}}});

    json& kids = truck["children"];
    kids.push_back(Collision(t));
    kids.push_back(truck_parts::Body(t));
    kids.push_back(Wheels(t, root));
    kids.push_back(WheelMeshes(t));
    kids.push_back(Links(t, root));
    kids.push_back(Driver(t, root));
    const float deck = t.groundClearance + t.chassisHeight;
    const float front = t.bodyLength * 0.5f;
    kids.push_back(truck_parts::Object(
        "CAR_BONNET", glm::vec3(0.0f, deck + t.cabHeight * 0.55f, t.cabOffset + t.cabLength * 0.5f + 0.25f)));
    // Low and a little forward: the truck leans into turns instead of tipping.
    kids.push_back(
        truck_parts::Object("COM", glm::vec3(0.0f, t.groundClearance + t.chassisHeight * 0.2f, 0.05f)));
    kids.push_back(
        truck_parts::Object("WinchPoint", glm::vec3(0.0f, t.groundClearance + 0.2f, front + 0.15f)));
    kids.push_back(
        truck_parts::Object("TowPoint", glm::vec3(0.0f, t.groundClearance + 0.2f, -front - 0.15f)));
    AddTruckEffects(truck, t, root);
    AddGroundParts(truck, t);
    return json{{"objects", json::array({truck})}};
}

std::string TruckPrefabText(const TruckData& truck) {
    return BuildTruckPrefab(truck).dump();
}

std::optional<std::string> GenerateTruckResource(const std::string& trucksDir, const std::string& name) {
    const std::string file = trucksDir + "/" + name + ".json";
    // A name from the store may be longer than the file system allows: no throwing calls on it.
    if (std::error_code ec; !std::filesystem::exists(file, ec)) return std::nullopt;
    TruckData truck;
    std::string error;
    if (!LoadTruckFile(file, truck, error)) {
        eng::log::Error("truck refused: " + error);
        return std::nullopt;
    }
    return TruckPrefabText(truck);
}
