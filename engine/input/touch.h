#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);
const char* TouchPhaseName(TouchPhase phase);

// One finger as this frame sees it. Positions are screen pixels with the
// origin at the bottom-left and y up, so that angles measured on screen turn
// the same way as in the UI's space.
struct Touch {
    int fingerId = 0;  // small and stable while the finger is down; freed ids are reused, lowest first
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};       // pixels
    glm::vec2 deltaPosition{0.0f};  // pixels moved since the last frame
};

// The fingers on the screen. The platform (or a script) reports downs, moves
// and ups between frames; BeginFrame, in the frame's input phase, turns them
// into this frame's phases:
//
// - a finger that went down is Began this frame, even if it also moved;
// - a finger that went down and up before one frame is Began this frame and
//   Ended the next, so a quick tap is never lost;
// - a finger that moved is Moved, one that did not is Stationary;
// - Ended and Canceled fingers are listed for exactly one frame, then dropped.
class Touches {
  public:
    // Platform reports, positions in pixels (y up). Unknown fingers on move or
    // up are ignored: their down was not ours (a touch that began before focus).
    void Down(int64_t platformId, glm::vec2 position);
    void Move(int64_t platformId, glm::vec2 position);
    void Up(int64_t platformId, glm::vec2 position, bool canceled = false);
    // Every finger ends as Canceled (focus lost, app paused).
    void CancelAll();

    void BeginFrame();

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* Find(int fingerId) const;
    // Whether a platform finger is down (reported and not yet up).
    bool IsDown(int64_t platformId) const;

  private:
    struct Finger {
        int64_t platformId = 0;
        int id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 framePosition{0.0f};  // where the last frame saw it
        bool down = true;               // not yet reported up
        bool canceled = false;
        bool began = true;    // BeginFrame has not shown it yet
        bool upSeen = false;  // its up is due this frame
    };
    Finger* Get(int64_t platformId);
    int FreeId() const;

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
};

}  // namespace eng
