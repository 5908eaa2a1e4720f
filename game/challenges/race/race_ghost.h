#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/challenges/race/ghost_run.h"

namespace eng {
class Registry;
}
class RacecourseMode;

// Beside the race course HUD: records the player's run from the start line
// and keeps the fastest one on this device (in memory and under the store key
// "RaceGhost" + level index); on the next attempt it replays that run as a
// translucent truck that leaves the start line with the player.
class RaceGhost : public eng::Component {
  public:
    int sampleSteps = 6;   // fixed steps between two recorded poses
    bool hasBest = false;  // a best run was found for this course (read-only)
    int bestSteps = 0;     // its length in fixed steps (read-only)
    eng::ObjectRef ghost;  // the translucent truck, made at the start

    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;

    // The store key of a course's best run.
    static std::string Key(int level);
    // Forgets the runs kept in memory (the store keeps its own).
    static void ForgetRuns() { Runs().clear(); }
    static void Register(eng::Registry& registry);

  private:
    void FinishDedect__OnFinishLine();
    void MakeGhost(const eng::GameObject& truck);
    eng::GameObject* Truck() const;
    static std::map<int, std::shared_ptr<const GhostRun>>& Runs();

    RacecourseMode* race_ = nullptr;
    int level_ = 0;
    std::shared_ptr<const GhostRun> best_;
    GhostRun recording_;
    bool recorded_ = false;  // this attempt has been judged at the finish
};
