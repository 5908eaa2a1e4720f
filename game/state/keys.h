#pragma once

#include <string>

// Every key of the preference store, in one place. Per-truck and per-level keys
// are a prefix plus the decimal index without leading zeros ("Car7",
// "CAR12Upgrade", "Store3"); build them with the helpers below, never by hand.
namespace keys {

// --- progress and coins ---
inline constexpr const char* TotalCoinsGame = "TotalCoinsGame";  // int, coins, 0 ... INT_MAX (coins.h)
inline constexpr const char* HighLev = "HighLev";                // int, highest unlocked level index
inline constexpr const char* CurLev = "CurLev";                  // int, level index being played
inline constexpr const char* Review = "Review";                  // int, finished-level count
inline std::string Store(int level) {
    return "Store" + std::to_string(level);
}  // int, best reward

// --- per truck ---
inline std::string Car(int id) {
    return "Car" + std::to_string(id);
}  // int, 1 = owned
inline std::string CarTuning(int id) {
    return "CarTuning" + std::to_string(id);
}  // int, 1 = tunable
inline std::string CarWinch(int id) {
    return "CarWinch" + std::to_string(id);
}  // int, 1 = winch
inline std::string CarChainedTyre(int id) {
    return "CarChainedTyre" + std::to_string(id);
}  // int, 1 = chains
inline std::string CarUpgrade(int id) {
    return "CAR" + std::to_string(id) + "Upgrade";
}  // int, 0..12
// float statistic bars, display only
inline std::string CarAcceleration(int id) {
    return "CAR" + std::to_string(id) + "Acceleration";
}
inline std::string CarDamage(int id) {
    return "CAR" + std::to_string(id) + "damage";
}
inline std::string CarFuel(int id) {
    return "CAR" + std::to_string(id) + "fuel";
}
inline std::string CarSpeed(int id) {
    return "CAR" + std::to_string(id) + "speed";
}
// int, videos still needed
inline std::string Watchavideo(int id) {
    return "Watchavideo" + std::to_string(id);
}
inline std::string WatchaWinchvideo(int id) {
    return "WatchaWinchvideo" + std::to_string(id);
}
inline std::string WatchaTyrevideo(int id) {
    return "WatchaTyrevideo" + std::to_string(id);
}
// float tuning values; `prefix` is the truck model's tuning key prefix
inline std::string WheelRadius(const std::string& prefix, int id) {
    return prefix + std::to_string(id) + "wheelRadius";
}
inline std::string SpringLength(const std::string& prefix, int id) {
    return prefix + std::to_string(id) + "springLength";
}
inline std::string SpringStrength(const std::string& prefix, int id) {
    return prefix + std::to_string(id) + "springStrength";
}
inline std::string WheelOfset(const std::string& prefix, int id) {
    return prefix + std::to_string(id) + "wheelOfset";
}
// int, palette index of the body colour
inline std::string Color(const std::string& resourceName) {
    return resourceName + "_Color";
}

// --- current choice and modes ---
inline constexpr const char* currentcarid = "currentcarid";  // int, chosen truck id
inline constexpr const char* CarName = "CarName";            // string, resource name of the truck to spawn
inline constexpr const char* Tuning = "Tuning";              // int, 1 = "New Tuning" opens in tuning mode
inline constexpr const char* FreeRoam = "FreeRoam";          // int, 1 = "New Tuning" opens the free-roam map
inline constexpr const char* FromGame = "FromGame";  // int, 1 = the last level ended by restart or next
inline constexpr const char* ChainedCarSelected = "ChainedCarSelected";  // int
inline constexpr const char* CarwinchSelected = "CarwinchSelected";      // int
inline constexpr const char* selectcarno = "selectcarno";                // int
inline constexpr const char* DEFCAR = "DEFCAR";                          // int, garage turntable truck
inline constexpr const char* playcount = "playcount";                    // int, 0..2
inline constexpr const char* FirstTime = "FirstTime";                    // int
inline constexpr const char* First = "First";                            // int
inline constexpr const char* FIN = "FIN";                                // int
inline constexpr const char* firststatics = "firststatics";              // int

// --- settings ---
inline constexpr const char* Soundvolume = "Soundvolume";      // float, master volume 0..1
inline constexpr const char* CONTROL = "CONTROL";              // int, driving control style 0..2
inline constexpr const char* QUALITY = "QUALITY";              // int, high 0, low 1
inline constexpr const char* CAM = "CAM";                      // int, in-level camera rig index
inline constexpr const char* SCREENTILT = "SCREENTILT";        // int, default 1
inline constexpr const char* WSIZE = "WSIZE";                  // int, default 2
inline constexpr const char* XAIX = "XAIX";                    // float, garage orbit pitch
inline constexpr const char* YAIX = "YAIX";                    // float, garage orbit yaw
inline constexpr const char* DISTANCE = "DISTANCE";            // float, garage orbit distance
inline constexpr const char* AUTOACCEL = "AUTOACCEL";          // int, 1 = wheel and tilt styles hold the gas
inline constexpr const char* CONTROLCHOSEN = "CONTROLCHOSEN";  // int, 1 = the first-run style choice was made
inline constexpr const char* SFX = "SFX";                      // int, sound effects on 1 (default) / off 0
inline constexpr const char* MUSIC = "MUSIC";                  // int, music on 1 (default) / off 0

// --- prompts, counters and services ---
inline constexpr const char* SceneLoadCount = "SceneLoadCount";    // int, launches
inline constexpr const char* RatePopup = "RatePopup";              // int, reset at launch
inline constexpr const char* SharkLevelPopup = "SharkLevelPopup";  // int, reset at launch
inline constexpr const char* OC = "OC";                            // int, rate popup counter
inline constexpr const char* RTUS = "RTUS";                        // int
inline constexpr const char* Launching = "Launching";              // int
inline constexpr const char* UPDTv2 = "UPDTv2";                    // int, default 2
inline constexpr const char* LCT = "LCT";                          // string, default "NOLOC"
inline constexpr const char* CCODE = "CCODE";                      // string, default "NOLOC"
inline constexpr const char* INSTALLx1 = "INSTALLx1";              // string
inline constexpr const char* CL_OK = "CL_OK";                      // int

// Ours, beyond the keys above (docs/data.md).
inline std::string RaceGhost(int level) {
    return "RaceGhost" + std::to_string(level);
}  // string, the best run of a race course on this device

}  // namespace keys
