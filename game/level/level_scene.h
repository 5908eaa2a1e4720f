#pragma once

#include <optional>
#include <string>

// The numbered level scenes ("T1_01" … "T1_100") are the "Game" scene with
// its 32 level objects replaced by one level generated from the number: the
// regions come round in turn and the difficulty rises with the number.
float NumberedLevelDifficulty(int number);
// The scene's text from the text of "Game"; nothing when that text is not a
// scene with a "Levels" root and an "InputManager_".
std::optional<std::string> NumberedLevelScene(const std::string& gameSceneText, int number);
