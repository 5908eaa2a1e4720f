#pragma once

#include <string>

// The garage's "Tuning" scene is "New Tuning" held in tuning mode whatever
// the store says: the same panel, truck and ground, with no training run.
std::string TuningSceneText(std::string newTuningText);
