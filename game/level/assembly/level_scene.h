#pragma once

#include <optional>
#include <string>

// Scenes of one level are the "Game" scene with its 32 level objects replaced
// by a single one: its HUD, cameras and car loader around that level, and its
// result and pause buttons going through the scene loader.
struct OneLevel {
    std::string file;         // a level file of the levels folder; "" = generated
    int seed = 1;             // of a generated level
    float difficulty = 0.0f;  // of a generated level, 0..1
    // The caption comes from the scene's name ("T1_07" shows "LEVEL 07");
    // otherwise the builder writes the level's own name there.
    bool captionFromSceneName = false;
};
// The scene's text from the text of "Game"; nothing when that text is not a
// scene with a "Levels" root and an "InputManager_".
std::optional<std::string> OneLevelScene(const std::string& gameSceneText, const OneLevel& level);

// The numbered level scenes ("T1_01" … "T1_100"): one level generated from
// the number, the regions coming round in turn and the difficulty rising.
float NumberedLevelDifficulty(int number);
std::optional<std::string> NumberedLevelScene(const std::string& gameSceneText, int number);

// The one level a scene holds, from its name: "T1_07" a generated level,
// "FreeDrive_1" and "FreeDrive_2" open maps; nothing for any other scene.
std::optional<OneLevel> OneLevelOfScene(const std::string& sceneName);
