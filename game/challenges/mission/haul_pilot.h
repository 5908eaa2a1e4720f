#pragma once

#include <memory>
#include <vector>

namespace eng {
class GameObject;
}
class InputManager_;
class Dorse;
class ToeEnable;

// The autopilot's hands for the level's challenges: it backs the truck onto a
// waiting trailer, pulls in ahead of a car to tow and presses the HUD's tow
// handler, as a player would. It only presses the HUD's handlers.
class HaulPilot {
  public:
    // Drives this frame when a challenge needs it; false leaves the frame to
    // the route. `level` is the level's object, `speed` the truck's forward m/s.
    bool Drive(eng::GameObject& level, InputManager_& hud, eng::GameObject& truck, float speed);
    // The cruise speed to keep while something hangs on the truck, m/s; 0 = none.
    float SpeedCap() const { return cap_; }

  private:
    static constexpr float kPassSpeed = 3.0f;    // m/s beside a car to tow
    static constexpr float kSlowWithin = 40.0f;  // m from a waiting car's hook

    void Scan(eng::GameObject& level);
    bool CarAhead(const eng::GameObject& truck) const;
    bool Hitch(InputManager_& hud, eng::GameObject& truck, float speed);
    bool Tow(InputManager_& hud, eng::GameObject& truck, float speed);

    std::weak_ptr<eng::GameObject> level_;
    std::vector<std::weak_ptr<Dorse>> trailers_;
    std::vector<std::weak_ptr<ToeEnable>> cars_;
    float cap_ = 0.0f;
    int settle_ = 0;  // frames to wait after a press, for the tow to take
};
