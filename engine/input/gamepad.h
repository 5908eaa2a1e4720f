#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Lower-case names as scene files and scripts write them ("a", "start",
// "dpad_left", "left_shoulder").
std::optional<PadButton> PadButtonFromName(std::string_view name);
const char* PadButtonName(PadButton button);

// Game controllers, plugged in and out while the game runs. Axes are -1..1
// (sticks: x right, y down as the controller reports them; triggers 0..1)
// with a dead zone; buttons follow the keyboard's frame-edge model. Queries
// without a pad index read the first connected pad, or rest values when none.
class Gamepads {
  public:
    static constexpr float kDeadZone = 0.15f;

    void Connected(int deviceId, std::string name);
    void Disconnected(int deviceId);
    void ReportAxis(int deviceId, PadAxis axis, float value);
    void ReportButton(int deviceId, PadButton button, bool down);
    void ReleaseAll();
    void BeginFrame();

    int count() const { return static_cast<int>(pads_.size()); }
    bool connected() const { return !pads_.empty(); }
    const std::string& name(int pad = 0) const;
    float Axis(PadAxis axis, int pad = 0) const;
    bool Held(PadButton button, int pad = 0) const;
    bool WentDown(PadButton button, int pad = 0) const;
    bool WentUp(PadButton button, int pad = 0) const;

  private:
    static constexpr size_t kAxes = static_cast<size_t>(PadAxis::Count);
    static constexpr size_t kButtons = static_cast<size_t>(PadButton::Count);
    struct Pad {
        int deviceId = 0;
        std::string name;
        std::array<float, kAxes> axes{};
        std::array<bool, kButtons> held{}, down{}, up{}, pendingDown{}, pendingUp{};
    };
    Pad* Get(int deviceId);
    const Pad* At(int pad) const;
    std::vector<Pad> pads_;
};

}  // namespace eng
