#include "game/content/truck_ground_parts.h"

#include <string>

#include "game/content/truck_parts.h"

using nlohmann::json;

namespace {

std::string WheelPath(const std::string& root, size_t axle, bool left) {
    return root + "/WheelMeshes/W" + std::to_string(axle) + (left ? "L" : "R");
}

// Emitters behind the rear wheels, pointing back and up.
json Emitter(const std::string& name, const glm::vec3& at, const std::string& preset, bool splashChild) {
    json o = truck_parts::Object(name, at, glm::vec3(0.0f, 180.0f, 0.0f));
    json ps = {{"type", "ParticleSystem"}, {"preset", preset}};
    if (splashChild) {
        json splash = truck_parts::Object("Splash");
        splash["components"].push_back(ps);
        o["children"].push_back(std::move(splash));
    } else {
        o["components"].push_back(ps);
    }
    return o;
}

// A tyre that rolls away on its own: a capsule across its axle, its chain
// as the first child. Kept switched off on the truck; the break copies it.
json LooseTyre(const TruckData& t) {
    const float d = 2.0f * t.wheelRadius, w = t.wheelWidth;
    json tyre = truck_parts::Object("LooseTyre", glm::vec3(0.0f), glm::vec3(0.0f), false);
    tyre["components"].push_back({{"type", "Rigidbody"}, {"mass", 20.0f + 50.0f * t.wheelRadius}});
    tyre["components"].push_back({{"type", "CapsuleCollider"},
                                  {"radius", t.wheelRadius},
                                  {"height", std::max(w, 2.0f * t.wheelRadius)},
                                  {"direction", 0}});
    json chain = truck_parts::Object("Chain");
    chain["components"].push_back(truck_parts::Mesh("wheel", glm::vec3(w * 1.06f, d * 1.03f, d * 1.03f),
                                                    glm::vec4(0.62f, 0.63f, 0.66f, 1)));
    tyre["children"].push_back(std::move(chain));
    json look = truck_parts::Object("Tyre");
    look["components"].push_back(truck_parts::Mesh("wheel", glm::vec3(w, d, d), glm::vec4(1.0f)));
    tyre["children"].push_back(std::move(look));
    return tyre;
}

}  // namespace

void AddGroundParts(json& truck, const TruckData& t) {
    const std::string root = truck["name"];
    json chains = json::array(), tyres = json::array(), muds = json::array();
    for (size_t a = 0; a < t.axles.size(); ++a)
        for (bool left : {true, false}) {
            const std::string w = WheelPath(root, a, left);
            chains.push_back(w + "/ChainTyre");
            tyres.push_back(w + "/Tyre");
            muds.push_back(w + "/MudTyre");
        }
    json& kids = truck["children"];
    const size_t rear = t.axles.size() - 1;
    json dirt = json::array(), sand = json::array(), water = json::array();
    for (bool left : {true, false}) {
        glm::vec3 at = truck_parts::WheelMountPosition(t, rear, left);
        at.y = t.wheelRadius * 0.6f;
        at.z -= t.wheelRadius + 0.1f;
        const std::string side = left ? "L" : "R";
        kids.push_back(Emitter("Dirt" + side, at, "dirt", false));
        kids.push_back(Emitter("Sand" + side, at, "sand", false));
        kids.push_back(Emitter("Water" + side, at, "water", true));
        dirt.push_back(root + "/Dirt" + side);
        sand.push_back(root + "/Sand" + side);
        water.push_back(root + "/Water" + side);
    }
    kids.push_back(LooseTyre(t));
    truck["components"].push_back({{"type", "ChainedTyreGameplay"},
                                   {"chaintyres", chains},
                                   {"Tyres", tyres},
                                   {"mudmeshtyres", muds},
                                   {"Tyreobject", root + "/LooseTyre"},
                                   {"dirtparticles", dirt},
                                   {"sandparticles", sand},
                                   {"waterparticles", water},
                                   {"winchtarget", root + "/WinchPoint"},
                                   {"toetarget", root + "/TowPoint"},
                                   {"decalmaterial", root + "/Body"},
                                   {"tyrematerial", tyres}});
    truck["components"].push_back({{"type", "CarDamage"}, {"LevelBonus", t.levelBonus}});
}
