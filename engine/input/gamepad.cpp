/*
 * Keeps the list of connected pads and turns their reports into per-frame state. Reports find a
 * pad by device id, while queries use its index in the list and give rest values when there is no
 * such pad. Held buttons and axes change as soon as they are reported; went-down and went-up edges
 * wait in pending arrays until BeginFrame publishes them.
 */
#include "engine/input/gamepad.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/input/enum_names.h"

namespace eng {
namespace {

constexpr const char* kButtonNames[] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "left_stick",
    "right_stick",
    "left_shoulder",
    "right_shoulder",
    "dpad_up",
    "dpad_down",
    "dpad_left",
    "dpad_right",
};
// Catches a missing or extra name, but not two swapped ones: the order must match PadButton by
// hand.
static_assert(std::size(kButtonNames) == static_cast<size_t>(PadButton::Count));

}  // namespace

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    return EnumFromName<PadButton>(kButtonNames, name);
}

const char* PadButtonName(PadButton button) {
    return kButtonNames[static_cast<size_t>(button)];
}

// The pointer leads into the vector, so it holds only until a pad is added or removed.
Gamepads::Pad* Gamepads::Get(int deviceId) {
    for (Pad& p : pads_)
        if (p.deviceId == deviceId) return &p;
    return nullptr;
}

const Gamepads::Pad* Gamepads::At(int pad) const {
    return pad >= 0 && pad < count() ? &pads_[static_cast<size_t>(pad)] : nullptr;
}

void Gamepads::Connected(int deviceId, std::string name) {
    if (Get(deviceId)) return;  // SDL reports pads present at start twice
    Pad p;
    p.deviceId = deviceId;
    p.name = std::move(name);
    pads_.push_back(std::move(p));
}

// Pads after the removed one move down an index, so pad 1 becomes pad 0 when the first is
// unplugged.
void Gamepads::Disconnected(int deviceId) {
    pads_.erase(
        std::remove_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.deviceId == deviceId; }),
        pads_.end());
}

void Gamepads::ReportAxis(int deviceId, PadAxis axis, float value) {
    if (Pad* p = Get(deviceId)) {
        value = std::clamp(value, -1.0f, 1.0f);
        // Rescaled past the dead zone so a stick still reaches full travel.
        const float mag = std::fabs(value);
        // With a dead zone of 0.15, 0.1 gives 0, 0.575 gives 0.425 / 0.85 = 0.5, and -1 stays -1.
        value = mag < kDeadZone ? 0.0f : std::copysign((mag - kDeadZone) / (1.0f - kDeadZone), value);
        p->axes[static_cast<size_t>(axis)] = value;
    }
}

void Gamepads::ReportButton(int deviceId, PadButton button, bool down) {
    Pad* p = Get(deviceId);
    if (!p) return;
    const size_t i = static_cast<size_t>(button);
    // Only a change makes an edge; a repeated report of the same state is dropped.
    if (p->held[i] == down) return;
    p->held[i] = down;
    (down ? p->pendingDown : p->pendingUp)[i] = true;
}

void Gamepads::ReleaseAll() {
    for (Pad& p : pads_) {
        // Releasing through ReportButton leaves a pending up edge, so the next frame sees WentUp.
        // Axes have no edges and are simply zeroed.
        for (size_t i = 0; i < kButtons; ++i)
            if (p.held[i]) ReportButton(p.deviceId, static_cast<PadButton>(i), false);
        p.axes.fill(0.0f);
    }
}

void Gamepads::BeginFrame() {
    for (Pad& p : pads_) {
        p.down = p.pendingDown;
        p.up = p.pendingUp;
        // Clearing after the copy makes an edge last one frame. A press and release between two
        // frames sets both down and up, though Held is already false.
        p.pendingDown.fill(false);
        p.pendingUp.fill(false);
    }
}

const std::string& Gamepads::name(int pad) const {
    static const std::string none;
    const Pad* p = At(pad);
    return p ? p->name : none;
}

float Gamepads::Axis(PadAxis axis, int pad) const {
    const Pad* p = At(pad);
    return p ? p->axes[static_cast<size_t>(axis)] : 0.0f;
}

bool Gamepads::Held(PadButton button, int pad) const {
    const Pad* p = At(pad);
    return p && p->held[static_cast<size_t>(button)];
}

bool Gamepads::WentDown(PadButton button, int pad) const {
    const Pad* p = At(pad);
    return p && p->down[static_cast<size_t>(button)];
}

bool Gamepads::WentUp(PadButton button, int pad) const {
    const Pad* p = At(pad);
    return p && p->up[static_cast<size_t>(button)];
}

}  // namespace eng
