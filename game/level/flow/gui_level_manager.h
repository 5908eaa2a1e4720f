#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "game/level/truck/truck_events.h"

class FirstRunStyle;

// What a finished level pays: its reward, and what a challenge of the level
// shows on the same card as won (a race's time bonus, the delivered
// trailers' coins). The card's total is what reaches the purse.
struct LevelWinnings {
    int reward = 0;
    int bonus = 0;
    int Total() const { return reward + bonus; }
};

// The level result screen: pays the finish reward, shows the success (or
// fully-completed) panel, and owns the pause and continue buttons. It also
// knows how the level stands (paused, finished, out of time), so the clocks,
// the finish line and the back key can ask one place.
class GUILevelManager : public eng::Component {
  public:
    static inline eng::Event<GUILevelManager>& OnPause = truck_events::levelPause;
    static inline eng::Event<GUILevelManager>& OnContunie = truck_events::levelContinue;
    // For the HUD, which builds on this: the level was given more time, the
    // restart button was pressed.
    static inline eng::Event<GUILevelManager> OnTimeExtended;
    static inline eng::Event<GUILevelManager> OnRestart;
    // At the finish, before paying: a challenge adds what its part of the
    // card shows as won. Then the paid total, for the card's own total label.
    static inline eng::Event<GUILevelManager, LevelWinnings&> OnWinnings;
    static inline eng::Event<GUILevelManager, int> OnPaid;

    eng::ObjectRef panelSuccess;
    eng::ObjectRef panelPause;
    eng::ObjectRef panelControls;
    eng::ObjectRef panelButtons;
    eng::ObjectRef FullyCompleted;  // instead of the success panel after level 100
    eng::Ref<eng::Label> damageLB;
    eng::Ref<eng::Label> totalPoint;
    eng::ObjectRef videoAd;
    int level_damage = 0;  // damage points collected in this level
    int endCoin = 0;       // coins earned in this level
    int paidCoin = 0;      // what the finish added to the purse: endCoin and every bonus
    eng::ObjectRef damagelb;
    eng::ObjectRef coinstotal;
    std::vector<eng::ObjectRef> alloffstuff;  // hidden once the level is finished

    bool paused = false;    // the pause panel is up: the level's clocks stand still
    bool held = false;      // paused behind the first-run steering question instead of the panel
    bool finished = false;  // the finish was crossed while the level could still be won
    bool timeUp = false;    // the countdown ran out first: only retry or leave remain
    bool Over() const { return finished || timeUp; }

    void Awake() override;
    void Start() override;
    void Update() override;
    // Going to the background pauses the level as the pause button does, so
    // the player comes back to the pause panel, not to a truck already moving.
    void OnApplicationPause(bool paused) override;
    // Losing focus with the game still on screen (the notification shade, a
    // call banner) takes the player's hands off it just the same.
    void OnApplicationFocus(bool focused) override;

    void StartDedect__OnStartLine() {}
    void FinishDedect__OnFinishLine();
    void CarDamage__OnDamage(float amount);
    // A truck made while the level stands (the first one, behind the
    // steering question) stands with it.
    void LevelCarLoader__OnSpawn(TruckSpawn& spawn);

    void Click_Pause();
    void Click_Contunie();
    void Click_Next();
    void Click_Main();
    void Click_Restart();
    void videoAdClick();

    // The countdown ran out: the driving controls go until the countdown is
    // given more time (TimeExtended), if it ever is.
    void TimeUp();
    void TimeExtended();
    // The back key (Escape, Android back, pad Start): pause, continue, or
    // leave a finished or failed level as that panel's home button does.
    void Back();

  private:
    // The first-run steering question holds the level as the pause panel
    // does, with no panel, until it is answered, closed or driven past.
    void HoldForChooser();

    FirstRunStyle* chooser_ = nullptr;
    bool leaving_ = false;  // the back key has asked for the menu
};
