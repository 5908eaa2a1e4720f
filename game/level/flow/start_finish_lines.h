#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/level/truck/truck_events.h"

// The index of the highest set bit of a layer mask; -1 when none is set (or
// the value is negative), so such a line matches no layer.
int layermask_to_layer(int mask);

// A start line: fires once per enabling when the truck's body enters it.
class StartDedect : public eng::Component {
  public:
    static inline eng::Event<StartDedect>& OnStartLine = truck_events::started;

    int mask = 0;          // layer mask of the truck's body
    bool eventon = false;  // fired since last enabled

    void OnEnable() override;
    void OnTriggerEnter(eng::Collider& other) override;
};

// A finish line. In a level it ends the level once per enabling; in the menu
// it restarts the demonstration drive and in the training scene it ends the run.
class FinishDedect : public eng::Component {
  public:
    static inline eng::Event<FinishDedect>& OnFinishLine = truck_events::finished;
    // Asked before the truck's crossing ends the level: a challenge not done
    // yet holds the finish (a tow level's car left behind). Set by the challenge.
    static inline bool (*finishHeld)() = nullptr;

    int mask = 0;
    bool eventon = false;
    std::string mylevel;  // "Level " + "CurLev", for the log

    void OnEnable() override;
    void OnTriggerEnter(eng::Collider& other) override;

  private:
    void ShowInterstitial();
    void AskForReview();
};
