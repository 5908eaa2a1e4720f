#include "game/level/assembly/level_scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/data/json_reader.h"
#include "game/state/scene_names.h"

float NumberedLevelDifficulty(int number) {
    return std::clamp(static_cast<float>(number - 1) / 99.0f, 0.0f, 1.0f);
}

namespace {

// In "Game" the result buttons step through the level objects; a scene of
// one level has one, so its buttons go through the scene loader instead.
void RebindForOneLevel(nlohmann::json& node, bool captionFromSceneName) {
    if (node.is_array()) {
        for (auto& e : node)
            RebindForOneLevel(e, captionFromSceneName);
        return;
    }
    if (!node.is_object()) return;
    if (node.value("type", "") == "GUILevelNoView") node["enabled"] = captionFromSceneName;
    // The result screen's restart goes through the HUD manager, which reloads "Game".
    if (node.value("component", "") == "GUILevelManager" && node.value("operation", "") == "Click_Restart") {
        node = {{"object", "SceneLoader"}, {"component", "SceneLoader"}, {"operation", "RestartLevel"}};
        return;
    }
    if (node.contains("operation") && node.value("component", "") == "InputManager_") {
        const std::string op = node.value("operation", "");
        if (op == "Next_")
            node = {{"object", "SceneLoader"}, {"component", "SceneLoader"}, {"operation", "NextLevel"}};
        else if (op == "RestartScene" || op == "Restart_")
            node = {{"object", "SceneLoader"}, {"component", "SceneLoader"}, {"operation", "RestartLevel"}};
        return;
    }
    for (auto& [key, value] : node.items())
        RebindForOneLevel(value, captionFromSceneName);
}

}  // namespace

std::optional<std::string> OneLevelScene(const std::string& gameSceneText, const OneLevel& one) {
    using json = nlohmann::json;
    // Through the data reader: its depth limit keeps the rebinding walk below shallow.
    json scene;
    std::string error;
    if (!eng::ParseJson(gameSceneText, "Game", scene, error) || !scene.is_object() ||
        !scene.contains("objects") || !scene["objects"].is_array())
        return std::nullopt;
    bool levels = false, input = false;
    // A "Game" whose objects are not what this expects (a name that is no
    // string) throws from value(): no one-level scene then, never a crash.
    try {
        for (json& root : scene["objects"]) {
            if (root.value("name", "") == "Levels") {
                json builder = {{"type", "LevelBuilder"},
                                {"timerLabel", "HUD/Buttons/Timer"},
                                {"distanceLabel", "HUD/Buttons/Distance"}};
                if (one.file.empty()) {
                    builder["seed"] = one.seed;
                    builder["difficulty"] = one.difficulty;
                } else {
                    builder["file"] = one.file;
                }
                if (!one.captionFromSceneName) builder["captionLabel"] = "HUD/Buttons/LevelNo";
                json level = {{"name", "Level"}, {"components", json::array({builder})}};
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
        RebindForOneLevel(scene, one.captionFromSceneName);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return scene.dump();
}

namespace {

OneLevel NumberedLevel(int number) {
    OneLevel level;
    level.seed = number;
    level.difficulty = NumberedLevelDifficulty(number);
    level.captionFromSceneName = true;
    return level;
}

}  // namespace

std::optional<std::string> NumberedLevelScene(const std::string& gameSceneText, int number) {
    return OneLevelScene(gameSceneText, NumberedLevel(number));
}

std::optional<OneLevel> OneLevelOfScene(const std::string& sceneName) {
    if (sceneName.rfind("T1_", 0) == 0 && sceneName.size() > 3 &&
        sceneName.find_first_not_of("0123456789", 3) == std::string::npos)
        return NumberedLevel(std::stoi(sceneName.substr(3)));
    OneLevel map;
    if (sceneName == scenes::FreeDrive1) map.file = "freedrive_1";
    if (sceneName == scenes::FreeDrive2) map.file = "freedrive_2";
    if (map.file.empty()) return std::nullopt;
    return map;
}
