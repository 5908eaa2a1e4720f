#pragma once

#include <SDL.h>

#include <map>

namespace eng {

struct InputDevices;

// SDL's touch, mouse, game controller and sensor events into the input
// devices. Owns the opened controllers and the accelerometer.
class SdlInput {
  public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Each frame before the events: the drawable size in pixels.
    void SetScreen(SDL_Window* window, InputDevices& input);
    // True when the event was an input event it handled.
    bool Handle(const SDL_Event& e, InputDevices& input);

  private:
    float scaleX_ = 1.0f, scaleY_ = 1.0f;  // window points to drawable pixels
    int height_ = 0;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    SDL_Sensor* accel_ = nullptr;
};

}  // namespace eng
