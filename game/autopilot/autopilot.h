#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <span>

#include "engine/core/component.h"
#include "game/challenges/mission/haul_pilot.h"

namespace eng {
class Registry;
}
class FinishDedect;
class GroundChange;
class RoutePath;

// Drives the current level like a player: it only presses the HUD's pedal
// and steering handlers, so the input ramps and everything behind them apply
// exactly as for a finger. It follows the level's RoutePath (or heads for the
// finish line when there is none), slows for bends, keeps the pedal down
// through water (so a ford washes the truck), backs out when stuck, and
// presses the reset button when that does not help or the truck is on its roof.
// A looping route (an open map's track) is driven round and round.
// Scripts switch it with `autopilot on/off`; F8 toggles it in a windowed run.
class Autopilot : public eng::Component {
  public:
    static inline bool engaged = false;  // shared: the switch outlives scene changes

    float cruiseSpeed = 11.0f;  // m/s on a straight
    float bendSpeed = 5.0f;     // m/s through a sharp bend
    float reachRadius = 6.0f;   // a waypoint counts as passed within this distance, m
    int waypoint = 0;           // the point being driven to

    static void Engage(bool on);

    void Update() override;

    static void Register(eng::Registry& registry);

  private:
    std::span<const glm::vec3> Route();
    bool Wading();
    void Release();
    // Held between frames so the scene is searched only when the level's
    // route or finish line has gone or been switched off.
    std::weak_ptr<RoutePath> path_;
    std::weak_ptr<FinishDedect> finish_;
    std::weak_ptr<GroundChange> ground_;
    bool loop_ = false;            // the route's last point leads on to its first
    glm::vec3 finishPoint_{0.0f};  // the one-point route when the level has no path
    float stuckTime_ = 0.0f;       // s spent slow while asking for throttle
    float reverseTime_ = 0.0f;     // s left of backing out
    float upsideTime_ = 0.0f;      // s spent on its side or roof
    static constexpr int kBackOutsBeforeReset = 3;
    int backOuts_ = 0;           // back-outs since the last waypoint passed
    int progressWaypoint_ = -1;  // the waypoint those back-outs were counted at
    bool driving_ = false;
    HaulPilot haul_;  // trailers to hitch and cars to tow on the way
};
