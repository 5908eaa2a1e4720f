#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/level/truck/truck_events.h"

namespace eng {
class World;
}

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
    // yet holds the finish (a tow level's car left behind, a trailer still on
    // its way). Each challenge adds its own from its register function.
    static inline std::vector<bool (*)()> finishHolds;
    static void HoldFinishWhile(bool (*held)());
    static bool FinishHeld();

    int mask = 0;
    bool eventon = false;
    std::string mylevel;  // "Level " + "CurLev", for the log

    void OnEnable() override;
    void OnTriggerEnter(eng::Collider& other) override;
    // The level is won wherever the truck stands (a level that ends with its
    // missions): what the truck's crossing does, once per enabling.
    void Complete();
    // The shown level's line completes its level; false without one, or when
    // the level cannot be won any more (out of time, already won).
    static bool CompleteLevelOf(eng::World& world);

  private:
    void ShowInterstitial();
    void AskForReview();
};
