#include "game/training/tuning_scene.h"

std::string TuningSceneText(std::string text) {
    const std::string manager = "\"type\": \"InputManagerTraining\"";
    if (const size_t at = text.find(manager); at != std::string::npos)
        text.insert(at + manager.size(), ", \"tuningOnly\": true");
    return text;
}
