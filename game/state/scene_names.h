#pragma once

#include <string>
#include <string_view>
#include <vector>

// Names of the scenes of the build. The boot scene comes first and opens at launch.
namespace scenes {

inline constexpr const char* Boot = "Boot";
inline constexpr const char* Main = "Main";
inline constexpr const char* Game = "Game";
inline constexpr const char* NewTuning = "New Tuning";
inline constexpr const char* Tuning = "Tuning";
inline constexpr const char* FreeDrive1 = "FreeDrive_1";
inline constexpr const char* FreeDrive2 = "FreeDrive_2";
inline constexpr const char* Garage = "Garage";

inline constexpr int kNumberedLevels = 100;

// "T1_" + n with at least two digits: 5 -> "T1_05", 100 -> "T1_100", 0 -> "T1_00".
std::string NumberedLevel(int n);

// The number of a numbered level scene ("T1_07" -> 7, "T1_100" -> 100); 0 for
// every other scene, and for digits past the int range.
int NumberOfLevelScene(std::string_view name);

// Every scene in build order, boot first.
std::vector<std::string> All();

}  // namespace scenes
