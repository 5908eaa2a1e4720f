#pragma once

#include <string>

// How dirty each truck came back from its last level, kept in memory only
// (no store key): the showroom shows the mud until a ford washes it off.
namespace ground {

void RememberDirt(const std::string& truck, float mudvalue);
float RememberedDirt(const std::string& truck);  // 0 for a truck never driven dirty

}  // namespace ground
