#pragma once

// Names of the clips the engine makes at start, as scenes and code ask for them.
namespace eng::clips {

inline constexpr const char* MenuMusic = "music_menu";
inline constexpr const char* GameplayMusic = "music_gameplay";
inline constexpr const char* UiClick = "ui_click";
inline constexpr const char* Impact = "impact";
inline constexpr const char* Splash = "splash";
inline constexpr const char* WinchMotor = "winch_motor";  // loops
inline constexpr const char* Coin = "coin";
inline constexpr const char* StingSuccess = "sting_success";  // a level finished
inline constexpr const char* StingFail = "sting_fail";        // a level failed

}  // namespace eng::clips
