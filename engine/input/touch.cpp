/*
 * Follows fingers from platform reports and builds the list of touches a frame sees. Down, Move
 * and Up only change the Finger records; BeginFrame then derives one Touch with a phase from each
 * record and drops those whose end was already shown. Queries by finger id read that list, so they
 * change only at a frame's start.
 */
#include "engine/input/touch.h"

#include <algorithm>

#include "engine/input/enum_names.h"

namespace eng {
namespace {

// Same order as TouchPhase, which indexes it.
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "canceled"};

}  // namespace

std::optional<TouchPhase> TouchPhaseFromName(std::string_view name) {
    return EnumFromName<TouchPhase>(kPhaseNames, name);
}

const char* TouchPhaseName(TouchPhase phase) {
    return kPhaseNames[static_cast<size_t>(phase)];
}

Touches::Finger* Touches::Get(int64_t platformId) {
    // A lifted finger can still be listed, so the down test keeps a reused platform id from
    // matching the old record.
    for (Finger& f : fingers_)
        if (f.down && f.platformId == platformId) return &f;
    return nullptr;
}

bool Touches::IsDown(int64_t platformId) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.down && f.platformId == platformId; });
}

// Gives the lowest id not in use: with 0 and 2 taken it returns 1. The loop ends because the
// fingers hold finitely many ids.
int Touches::FreeId() const {
    // A finger shown as ended leaves before the next frame shows a new one,
    // so its id is free again already.
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(),
                         [&](const Finger& f) { return f.id == id && !f.upSeen; }))
            return id;
}

void Touches::Down(int64_t platformId, glm::vec2 position) {
    if (Finger* f = Get(platformId)) {  // a repeated down is a move
        f->position = position;
        return;
    }
    Finger f;
    f.platformId = platformId;
    f.id = FreeId();
    f.position = f.framePosition = position;
    fingers_.push_back(f);
}

void Touches::Move(int64_t platformId, glm::vec2 position) {
    if (Finger* f = Get(platformId)) f->position = position;
}

void Touches::Up(int64_t platformId, glm::vec2 position, bool canceled) {
    Finger* f = Get(platformId);
    if (!f) return;
    f->position = position;
    // The record stays until BeginFrame has shown the end, and the final position above still
    // counts in that frame's delta.
    f->down = false;
    f->canceled = canceled;
}

void Touches::CancelAll() {
    for (Finger& f : fingers_)
        if (f.down) {
            f.down = false;
            f.canceled = true;
        }
}

// A quick tap, down and up in one gap, takes three calls: the first shows Began and clears began,
// the second shows Ended and sets upSeen, the third erases the finger.
void Touches::BeginFrame() {
    // Fingers shown as ended last frame leave now.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.upSeen; }),
                   fingers_.end());
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.position - f.framePosition;
        if (f.began) {
            // An up in the same gap waits a frame, so the press is seen first.
            t.phase = TouchPhase::Began;
            t.deltaPosition = glm::vec2(0.0f);
            f.began = false;
        } else if (!f.down) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            f.upSeen = true;
        } else {
            t.phase = t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        // The baseline for the next delta; it moves even on a Began frame, so motion before that
        // frame is not reported later.
        f.framePosition = f.position;
        touches_.push_back(t);
    }
}

// The pointer leads into touches_, which the next BeginFrame rebuilds.
const Touch* Touches::Find(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

}  // namespace eng
