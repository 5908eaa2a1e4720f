#pragma once

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class Registry;
struct TypeInfo;

// A scene or prefab file, parsed and checked, before anything is built.
//
// Format (assets/scenes/<Scene name>.json; see docs/data.md):
//   { "objects": [ { "name": "HUD", "tag": "Input", "layer": 5, "active": true,
//                    "position": [x,y,z], "rotation": [pitch,yaw,roll] (degrees), "scale": [x,y,z],
//                    "components": [ { "type": "SceneLoader", "enabled": true, "<field>": value, ... } ],
//                    "children": [ ... ] } ] }
// Object references are paths from a root of the same file ("HUD/Pedals/Accel"),
// or "." for the object that holds the component.
struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    nlohmann::json fields;  // checked against the type's fields
    std::string place;      // where it sits in the file, for messages
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler angles, degrees
    glm::vec3 scale{1.0f};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::string path;  // "A/B/C" from the file's roots
};

struct SceneDesc {
    std::string file;
    std::vector<ObjectDesc> roots;
    size_t objectCount = 0;
};

// Parses and checks a scene file. On any problem (broken JSON, unknown type or
// field, wrong value type, dangling reference) returns false with one line in
// `error` that names the file, the place in it and the problem.
bool ParseSceneFile(const std::string& text, const std::string& file, const Registry& registry,
                    SceneDesc& out, std::string& error);

}  // namespace eng
