#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/level/flow/gui_level_manager.h"
#include "game/level/truck/truck_events.h"

namespace eng {
class Label;
}
class MissionKit;

// The fading panel shown for a delivery, with the trailer's coins.
class GUIPanel_MissionSuccess : public eng::Component {
  public:
    eng::ObjectRef panel;  // carries a TweenAlpha: its end closes the panel
    eng::Ref<eng::Label> addCoinLabel;

    void Start() override;
    void OpenPanel(MissionKit* mKit);
    void Close();
    void finishTweenAlpha();
};

// The fading panel shown for a lost load.
class GUIPanel_MissionError : public eng::Component {
  public:
    eng::ObjectRef panel;

    void Start() override;
    void OpenPanel();
    void Close();
    void finishTweenAlpha();
};

// The end-of-level figures of a mission level, on the level's success card.
class GUIPanel_MissionResult : public eng::Component {
  public:
    eng::Ref<eng::Label> lbTotal, lbSuccess, lbError, lbBonus;
    eng::Ref<eng::Label> lbCargo;  // what each trailer brought in, one line per trailer
    eng::Ref<eng::Label> lbPaid;   // the level's reward and the trailers' coins, as paid

    void EndMission(int total, int success, int error, int bonus);
    void ClickHome();
    void ClickRestart();
};

// The mission HUD of a level: counts the missions down as trailers are
// delivered or lose their load, and ends the level when none is left.
class MissionGUI : public eng::Component {
  public:
    static inline std::shared_ptr<MissionGUI> instance;  // the live HUD
    static inline eng::Event<MissionGUI>& OnEndMissions = truck_events::missionsEnded;

    int missionCount = 0;  // missions left; the level's number of missions at start
    int total = 0;
    int successCount = 0, errorCount = 0;
    int totalbonus = 0;  // coins of the delivered trailers, paid with the level's reward
    bool endgame = false;
    eng::Ref<eng::Label> missionLB;
    eng::Ref<GUIPanel_MissionSuccess> missionEndPanel;
    eng::Ref<GUIPanel_MissionError> missionErrorPanel;
    eng::Ref<GUIPanel_MissionResult> _GUIPanel_MissionResult;
    eng::ObjectRef controlPanel, buttonsPanel, pausePanel;
    std::vector<eng::ObjectRef> trailers;  // the level's trailers, for the cargo report

    // `instance` while its scene lives: a HUD of an unloaded scene is never read.
    static MissionGUI* Live();
    // The shown level has a mission still running: its finish line waits.
    static bool MissionRunning();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void CheckMissions();
    void On_MissionError();
    void On_MissionEndPanel(MissionKit* kit);
    void ClickPause();
    void ClickContunie();
    void ClickRestart();
    void ClickMain();
    void GUILevelManager__OnWinnings(LevelWinnings& won);
    void GUILevelManager__OnPaid(int paid);

  private:
    void ShowCount();
    std::string CargoReport() const;
    std::string shownCargo_;
};
