#include "game/content/truck_effects.h"

#include "game/content/truck_parts.h"

using nlohmann::json;

namespace {

// The engine figure is speed-based (about 100 per m/s plus a quarter of the
// wheel rpm): this maps a crawl to just above idle and a truck's top speed
// to near the red line, so the note rises and falls with the drive.
constexpr float kSoundRpmPerFigure = 2.2f;
const glm::vec4 kHeadGlow{1.0f, 0.95f, 0.7f, 0.55f};
const glm::vec4 kBrakeGlow{1.0f, 0.15f, 0.1f, 0.6f};

// Heavier trucks get more cylinders: a deeper, busier beat.
int Cylinders(const TruckData& t) {
    if (t.mass >= 3000.0f) return 8;
    if (t.mass < 1600.0f) return 4;
    return 6;
}

json Glows(const std::string& name, const TruckData& t, float z, float y, const glm::vec4& colour,
           const glm::vec3& size) {
    json group = truck_parts::Object(name);
    for (float sx : {-1.0f, 1.0f}) {
        json glow =
            truck_parts::Object(name + (sx < 0 ? "L" : "R"), glm::vec3(sx * t.bodyWidth * 0.37f, y, z));
        json mesh = truck_parts::Mesh("sphere", size, colour);
        mesh["castShadows"] = false;
        glow["components"].push_back(std::move(mesh));
        group["children"].push_back(std::move(glow));
    }
    return group;
}

}  // namespace

void AddTruckEffects(json& truck, const TruckData& t, const std::string& root) {
    truck["components"].push_back({{"type", "CarSoundSystem"},
                                   {"CControl", root},
                                   {"RC", root + "/EngineSound"},
                                   {"accelerationSpeed", kSoundRpmPerFigure}});
    truck["components"].push_back({{"type", "CarComponents"},
                                   {"frontLightEffects", root + "/Effects/FrontLights"},
                                   {"brakeEffects", root + "/Effects/BrakeLights"}});

    json engine = truck_parts::Object(
        "EngineSound", glm::vec3(0.0f, t.groundClearance + t.chassisHeight, t.bodyLength * 0.3f));
    engine["components"].push_back(
        {{"type", "EngineSound"}, {"cylinders", Cylinders(t)}, {"maxRpm", 7000.0f}});
    truck["children"].push_back(std::move(engine));

    const float lights = t.groundClearance + t.chassisHeight - 0.12f;
    const float front = t.bodyLength * 0.5f;
    json effects = truck_parts::Object("Effects");
    effects["children"].push_back(
        Glows("FrontLights", t, front + 0.05f, lights, kHeadGlow, glm::vec3(0.3f, 0.3f, 0.12f)));
    effects["children"].push_back(
        Glows("BrakeLights", t, -front - 0.04f, lights, kBrakeGlow, glm::vec3(0.26f, 0.18f, 0.08f)));
    truck["children"].push_back(std::move(effects));

    for (auto& child : truck["children"])
        if (child.value("name", "") == "Wheels")
            for (auto& wheel : child["children"])
                wheel["components"].push_back({{"type", "WheelSkid"}, {"rb", root}});
}
