#include "engine/app/sdl_input.h"

#include "engine/core/log.h"
#include "engine/input/input_devices.h"

namespace eng {
namespace {

// The mouse plays finger 0's part on desktop; real fingers get their own ids.
constexpr int64_t kMouseFinger = -1;

std::optional<PadButton> PadButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

std::optional<PadAxis> PadAxisFromSdl(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::TriggerLeft;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::TriggerRight;
        default:
            return std::nullopt;
    }
}

std::optional<MouseButton> MouseButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

SdlInput::SdlInput() {
    // Fingers arrive as fingers and the mouse as the mouse; SDL's own
    // translations between them would count every touch twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back key comes to the game as a key (SDLK_AC_BACK): every
    // screen closes its popup or goes back a step with it, and only the main
    // menu's exit question leaves. Untrapped, it would end the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                accel_ = SDL_SensorOpen(i);
                if (accel_) log::Info(std::string("input: accelerometer ") + SDL_SensorGetName(accel_));
                break;
            }
    }
}

SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    if (accel_) SDL_SensorClose(accel_);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void SdlInput::SetScreen(SDL_Window* window, InputDevices& input) {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    SDL_GetWindowSize(window, &ww, &wh);
    if (w <= 0 || h <= 0) return;  // minimised
    input.screen.width = w;
    input.screen.height = h;
    // SDL reports the display's density in window points; the drawable may be
    // finer. A density from the settings ("window.dpi") stands.
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (input.screen.dpi <= 0.0f && display >= 0 &&
        SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f && ww > 0)
        input.screen.dpi = ddpi * static_cast<float>(w) / static_cast<float>(ww);
    scaleX_ = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
    scaleY_ = wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.0f;
    height_ = h;
}

bool SdlInput::Handle(const SDL_Event& e, InputDevices& input) {
    const glm::vec2 screen = input.screen.size();
    // Window points (y down) to drawable pixels (y up).
    auto point = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * scaleX_,
                         static_cast<float>(height_) - static_cast<float>(y) * scaleY_);
    };
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const glm::vec2 p(e.tfinger.x * screen.x, (1.0f - e.tfinger.y) * screen.y);
            const int64_t id = e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN) input.touches.Down(id, p);
            if (e.type == SDL_FINGERMOTION) input.touches.Move(id, p);
            if (e.type == SDL_FINGERUP) input.touches.Up(id, p);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            input.mouse.ReportMove(point(e.motion.x, e.motion.y));
            if (input.touches.IsDown(kMouseFinger))
                input.touches.Move(kMouseFinger, point(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const glm::vec2 p = point(e.button.x, e.button.y);
            input.mouse.ReportMove(p);
            if (auto b = MouseButtonFromSdl(e.button.button)) input.mouse.ReportButton(*b, down);
            if (e.button.button == SDL_BUTTON_LEFT) {
                if (down)
                    input.touches.Down(kMouseFinger, p);
                else
                    input.touches.Up(kMouseFinger, p);
            }
            return true;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            input.mouse.ReportWheel({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (pads_.count(id)) {
                    SDL_GameControllerClose(pad);  // reported again at start
                    return true;
                }
                pads_[id] = pad;
                const char* name = SDL_GameControllerName(pad);
                input.gamepads.Connected(id, name ? name : "controller");
                log::Info(std::string("input: controller connected: ") + (name ? name : "controller"));
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                input.gamepads.Disconnected(e.cdevice.which);
                log::Info("input: controller disconnected");
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (auto a = PadAxisFromSdl(e.caxis.axis))
                input.gamepads.ReportAxis(e.caxis.which, *a, static_cast<float>(e.caxis.value) / 32767.0f);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = PadButtonFromSdl(e.cbutton.button))
                input.gamepads.ReportButton(e.cbutton.which, *b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_SENSORUPDATE:
            if (accel_ && e.sensor.which == SDL_SensorGetInstanceID(accel_)) {
                // SDL gives m/s² of the force holding the device up; the game
                // reads gravity's pull in g (flat on a table: z = -1).
                const float* d = e.sensor.data;
                input.accelerometer.Report(glm::vec3(-d[0], -d[1], -d[2]) /
                                           static_cast<float>(SDL_STANDARD_GRAVITY));
            }
            return true;
        default:
            return false;
    }
}

}  // namespace eng
