#include "game/level/level_scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

float NumberedLevelDifficulty(int number) {
    return std::clamp(static_cast<float>(number - 1) / 99.0f, 0.0f, 1.0f);
}

namespace {

// In "Game" the result buttons step through the level objects; a numbered
// scene has one, so its buttons go through the scene loader instead.
void RebindForNumberedScene(nlohmann::json& node) {
    if (node.is_array()) {
        for (auto& e : node)
            RebindForNumberedScene(e);
        return;
    }
    if (!node.is_object()) return;
    // Its name is its caption.
    if (node.value("type", "") == "GUILevelNoView") node["enabled"] = true;
    if (node.contains("operation") && node.value("component", "") == "InputManager_") {
        const std::string op = node.value("operation", "");
        if (op == "Next_")
            node = {{"object", "SceneLoader"}, {"component", "SceneLoader"}, {"operation", "NextLevel"}};
        else if (op == "RestartScene" || op == "Restart_")
            node = {{"object", "SceneLoader"}, {"component", "SceneLoader"}, {"operation", "RestartLevel"}};
        return;
    }
    for (auto& [key, value] : node.items())
        RebindForNumberedScene(value);
}

}  // namespace

std::optional<std::string> NumberedLevelScene(const std::string& gameSceneText, int number) {
    using json = nlohmann::json;
    json scene = json::parse(gameSceneText, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects") || !scene["objects"].is_array())
        return std::nullopt;
    bool levels = false, input = false;
    for (json& root : scene["objects"]) {
        if (root.value("name", "") == "Levels") {
            json level = {{"name", "Level"},
                          {"components", json::array({{{"type", "LevelBuilder"},
                                                       {"seed", number},
                                                       {"difficulty", NumberedLevelDifficulty(number)},
                                                       {"timerLabel", "HUD/Buttons/Timer"}}})}};
            root["children"] = json::array({level});
            levels = true;
        }
        if (!root.contains("components") || !root["components"].is_array()) continue;
        for (json& c : root["components"])
            if (c.value("type", "") == "InputManager_") {
                // The one level is shown from the start; an index into a list
                // of one would hide it for every stored level but the first.
                c["All_Levels"] = json::array();
                input = true;
            }
    }
    if (!levels || !input) return std::nullopt;
    RebindForNumberedScene(scene);
    return scene.dump();
}
