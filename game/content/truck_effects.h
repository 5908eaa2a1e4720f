#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/content/truck_data.h"

// What makes a truck sound and look alive, added to its prefab: the engine
// note (CarSoundSystem on the root, EngineSound on "EngineSound"), a skid
// emitter on every wheel, and the blinking light glows of CarComponents under
// "Effects". `truck` is the prefab's root object, `root` its name.
void AddTruckEffects(nlohmann::json& truck, const TruckData& data, const std::string& root);
