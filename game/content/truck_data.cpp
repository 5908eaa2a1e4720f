#include "game/content/truck_data.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/data/json_reader.h"

namespace {

using nlohmann::json;

using eng::FailAt;
using Section = eng::JsonSection;

const std::set<std::string> kStyles = {"pickup", "suv", "buggy", "cargo", "flatbed"};

void Read(const json& root, TruckData& t) {
    Section s(root, "");
    t.name = s.String("name");
    for (char ch : t.name)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-'))
            s.Fail("name", "a resource name holds only letters, digits, '_' and '-'");
    t.displayName = s.String("displayName", t.name);
    t.id = s.Int("id", 0, 999);
    t.price = s.Int("price", 0, 100000000);
    t.mass = s.Number("mass", 200.0f, 20000.0f);
    t.maxMotorTorque = s.Number("maxMotorTorque", 50.0f, 20000.0f);
    t.maxBrakeTorque = s.Number("maxBrakeTorque", 50.0f, 50000.0f);
    t.antiRollBarForce = s.Number("antiRollBarForce", 0.0f, 200000.0f);
    t.maxSteeringAngle = s.Number("maxSteeringAngle", 5.0f, 60.0f, 35.0f);
    t.minSteeringAngle = s.Number("minSteeringAngle", 1.0f, 60.0f, 20.0f);
    t.drag = s.Number("drag", 0.0f, 2.0f, 0.1f);

    {
        Section w(s.Get("wheels"), "/wheels");
        t.wheelbase = w.Number("wheelbase", 1.0f, 8.0f);
        t.track = w.Number("track", 0.8f, 3.0f);
        t.wheelRadius = w.Number("radius", 0.2f, 1.2f);
        t.wheelWidth = w.Number("width", 0.1f, 1.0f);
        t.groundClearance = w.Number("groundClearance", 0.1f, 1.5f);
        t.suspensionDistance = w.Number("suspensionDistance", 0.05f, 1.0f);
        t.spring = w.Number("spring", 1000.0f, 1000000.0f);
        t.damper = w.Number("damper", 100.0f, 200000.0f);
        const json& axles = w.List("axles", 2, 4, "axles");
        t.axles.clear();
        bool anyPower = false, anySteer = false;
        for (size_t i = 0; i < axles.size(); ++i) {
            Section a(axles[i], eng::JsonPath(w.At("axles"), i));
            TruckAxle axle;
            axle.steer = a.Bool("steer", false);
            axle.power = a.Bool("power", false);
            a.Done();
            anyPower = anyPower || axle.power;
            anySteer = anySteer || axle.steer;
            t.axles.push_back(axle);
        }
        if (!anyPower) w.Fail("axles", "no axle is powered");
        if (!anySteer) w.Fail("axles", "no axle steers");
        w.Done();
    }
    {
        Section b(s.Get("body"), "/body");
        t.style = b.String("style");
        if (!kStyles.count(t.style))
            b.Fail("style", "unknown style \"" + t.style + "\" (pickup, suv, buggy, cargo, flatbed)");
        t.bodyLength = b.Number("length", 2.0f, 12.0f);
        t.bodyWidth = b.Number("width", 1.0f, 3.2f);
        t.chassisHeight = b.Number("chassisHeight", 0.1f, 1.5f);
        t.cabLength = b.Number("cabLength", 0.5f, 4.0f);
        t.cabHeight = b.Number("cabHeight", 0.3f, 2.5f);
        t.cabOffset = b.Number("cabOffset", -4.0f, 4.0f);
        t.bedHeight = b.Number("bedHeight", 0.0f, 2.5f, 0.45f);
        b.Done();
        if (t.cabLength > t.bodyLength) b.Fail("cabLength", "the cab is longer than the body");
    }
    if (t.wheelbase > t.bodyLength + 1.0f)
        FailAt("/wheels/wheelbase", "the wheels stand far outside the body");
    if (t.minSteeringAngle > t.maxSteeringAngle)
        s.Fail("minSteeringAngle", "steering at speed is wider than at standstill");
    {
        Section c(s.Get("colors"), "/colors");
        const json& pal = c.List("palette", 1, 64, "colours");
        t.palette.clear();
        for (size_t i = 0; i < pal.size(); ++i)
            t.palette.push_back(eng::JsonColour(pal[i], eng::JsonPath(c.At("palette"), i)));
        t.defaultPaint = c.Int("defaultPaint", 0, static_cast<int>(t.palette.size()) - 1);
        t.trimColor = c.Colour("trim", t.trimColor);
        t.hubColor = c.Colour("hub", t.hubColor);
        c.Done();
    }
    {
        Section m(s.Get("tuning"), "/tuning");
        t.tuningKey = m.String("key");
        t.tuneWheelRadius = m.Number("wheelRadius", 0.0f, 1.0f);
        t.tuneSpringLength = m.Number("springLength", 0.0f, 1.0f);
        t.tuneSpringStrength = m.Number("springStrength", 0.0f, 1.0f);
        t.tuneWheelOfset = m.Number("wheelOfset", 0.0f, 1.0f);
        m.Done();
    }
    t.levelBonus = s.Int("levelBonus", 0, 1000);
    {
        Section v(s.Get("videos"), "/videos");
        t.videosToTry = v.Int("try", 0, 20);
        t.videosToWinch = v.Int("winch", 0, 20);
        t.videosToTyre = v.Int("tyre", 0, 20);
        v.Done();
    }
    s.Done();
}

}  // namespace

float TruckData::AxleZ(size_t i) const {
    if (axles.size() < 2) return 0.0f;
    const float step = wheelbase / static_cast<float>(axles.size() - 1);
    return wheelbase * 0.5f - step * static_cast<float>(i);
}

bool ParseTruck(const std::string& text, const std::string& file, TruckData& out, std::string& error) {
    json root;
    if (!eng::ParseJson(text, file, root, error)) return false;
    TruckData t;
    if (!eng::ReadStrict(root, file, error, [&](const json& j) { Read(j, t); })) return false;
    out = std::move(t);
    return true;
}

namespace {
// Truck files are loaded ahead on the resource workers; the screens ask for
// their names on the main thread.
std::mutex displayNamesMutex;
std::map<std::string, std::string> displayNames;
}  // namespace

bool LoadTruckFile(const std::string& path, TruckData& out, std::string& error) {
    std::string text;
    if (!eng::ReadDataFile(path, text, error)) return false;
    if (!ParseTruck(text, path, out, error)) return false;
    const std::string stem = std::filesystem::path(path).stem().string();
    if (stem != out.name) {
        error =
            eng::DataError(path, "/name", "\"" + out.name + "\" differs from the file name \"" + stem + "\"");
        return false;
    }
    const std::lock_guard lock(displayNamesMutex);
    displayNames[out.name] = out.displayName;
    return true;
}

std::string TruckDisplayName(const std::string& name) {
    const std::lock_guard lock(displayNamesMutex);
    const auto it = displayNames.find(name);
    return it == displayNames.end() ? name : it->second;
}

std::vector<TruckData> LoadFleet(const std::string& directory, std::vector<std::string>& errors) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(directory, ec))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    if (ec) errors.push_back(directory + ": cannot be listed");
    std::sort(files.begin(), files.end());
    std::vector<TruckData> fleet;
    std::map<int, std::string> ids;
    for (const auto& f : files) {
        TruckData t;
        std::string error;
        if (!LoadTruckFile(f, t, error)) {
            errors.push_back(error);
            continue;
        }
        if (auto it = ids.find(t.id); it != ids.end()) {
            errors.push_back(
                eng::DataError(f, "/id", std::to_string(t.id) + " is already used by " + it->second));
            continue;
        }
        ids[t.id] = t.name;
        fleet.push_back(std::move(t));
    }
    std::sort(fleet.begin(), fleet.end(), [](const TruckData& a, const TruckData& b) { return a.id < b.id; });
    for (size_t i = 0; i < fleet.size(); ++i)
        if (fleet[i].id != static_cast<int>(i)) {
            errors.push_back(directory + ": truck ids must run 0, 1, 2, ... without gaps; " +
                             std::to_string(i) + " is missing");
            break;
        }
    return fleet;
}
