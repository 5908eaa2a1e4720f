#pragma once

#include <nlohmann/json.hpp>

#include "game/content/truck_data.h"

// What a truck needs to meet the ground: its tyre and mud component (chained
// tyres, mud shells, body decal, thrown dirt, sand and water, the loose-tyre
// template) and its damage watch with the level bonus. `root` is the truck's
// object path.
void AddGroundParts(nlohmann::json& truck, const TruckData& t);
