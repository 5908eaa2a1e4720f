#include "game/challenges/mission/register_mission.h"

#include "engine/data/registry.h"
#include "engine/physics/joints.h"
#include "engine/ui/widgets.h"
#include "game/challenges/mission/dorse.h"
#include "game/challenges/mission/gui_bonus_level.h"
#include "game/challenges/mission/haul_camera.h"
#include "game/challenges/mission/joint_connector.h"
#include "game/challenges/mission/load_item.h"
#include "game/challenges/mission/mission_builder.h"
#include "game/challenges/mission/mission_gui.h"
#include "game/challenges/mission/mission_kit.h"
#include "game/challenges/mission/mission_navigation.h"
#include "game/challenges/mission/truck_hitch.h"
#include "game/challenges/tow/register_tow.h"
#include "game/level/assembly/challenge_builders.h"
#include "game/level/flow/start_finish_lines.h"

namespace {

void RegisterMissions(eng::Registry& registry) {
    registry.Register<MissionKit>("MissionKit")
        .Field("missionID", &MissionKit::missionID)
        .Field("successCoin", &MissionKit::successCoin);
    registry.Register<Dorse>("Dorse")
        .Field("finishTarget", &Dorse::finishTarget)
        .Field("onOff", &Dorse::onOff)
        .Field("errorMission", &Dorse::errorMission)
        .Field("startFlag", &Dorse::startFlag)
        .Field("finishFlag", &Dorse::finishFlag)
        .Field("cargo", &Dorse::cargo)
        .Field("hitched", &Dorse::hitched)
        .Op("OnStartMission", &Dorse::OnStartMission);
    registry.Register<JointConnector>("JointConnector")
        .Field("kasaJoint", &JointConnector::kasaJoint)
        .Field("dorse", &JointConnector::dorse)
        .Field("pointFlag", &JointConnector::pointFlag)
        .Op("OnConnectJoint", &JointConnector::OnConnectJoint);
    registry.Register<JointPin>("JointPin");
    registry.Register<TruckHitch>("TruckHitch");
    registry.Register<HaulCamera>("HaulCamera")
        .Field("hitchedScale", &HaulCamera::hitchedScale)
        .Field("rate", &HaulCamera::rate);
    registry.Register<LoadItem>("LoadItem")
        .Field("coll", &LoadItem::coll)
        .Op("InvokeGravity", &LoadItem::InvokeGravity);
    registry.Register<BonusLoad>("BonusLoad");
    registry.Register<MissionNavigation>("MissionNavigation")
        .Field("pointer", &MissionNavigation::pointer)
        .Field("target", &MissionNavigation::target)
        .Field("enMission", &MissionNavigation::enMission)
        .Field("lift", &MissionNavigation::lift);
}

void RegisterMissionHud(eng::Registry& registry) {
    registry.Register<GUIPanel_MissionSuccess>("GUIPanel_MissionSuccess")
        .Field("panel", &GUIPanel_MissionSuccess::panel)
        .Field("addCoinLabel", &GUIPanel_MissionSuccess::addCoinLabel)
        .Op("Close", &GUIPanel_MissionSuccess::Close)
        .Op("finishTweenAlpha", &GUIPanel_MissionSuccess::finishTweenAlpha);
    registry.Register<GUIPanel_MissionError>("GUIPanel_MissionError")
        .Field("panel", &GUIPanel_MissionError::panel)
        .Op("OpenPanel", &GUIPanel_MissionError::OpenPanel)
        .Op("Close", &GUIPanel_MissionError::Close)
        .Op("finishTweenAlpha", &GUIPanel_MissionError::finishTweenAlpha);
    registry.Register<GUIPanel_MissionResult>("GUIPanel_MissionResult")
        .Field("lbTotal", &GUIPanel_MissionResult::lbTotal)
        .Field("lbSuccess", &GUIPanel_MissionResult::lbSuccess)
        .Field("lbError", &GUIPanel_MissionResult::lbError)
        .Field("lbBonus", &GUIPanel_MissionResult::lbBonus)
        .Field("lbCargo", &GUIPanel_MissionResult::lbCargo)
        .Field("lbPaid", &GUIPanel_MissionResult::lbPaid)
        .Op("EndMission", &GUIPanel_MissionResult::EndMission)
        .Op("ClickHome", &GUIPanel_MissionResult::ClickHome)
        .Op("ClickRestart", &GUIPanel_MissionResult::ClickRestart);
    registry.Register<MissionGUI>("MissionGUI")
        .Static("instance", &MissionGUI::instance)
        .Field("missionCount", &MissionGUI::missionCount)
        .Field("total", &MissionGUI::total)
        .Field("successCount", &MissionGUI::successCount)
        .Field("errorCount", &MissionGUI::errorCount)
        .Field("totalbonus", &MissionGUI::totalbonus)
        .Field("endgame", &MissionGUI::endgame)
        .Field("missionLB", &MissionGUI::missionLB)
        .Field("missionEndPanel", &MissionGUI::missionEndPanel)
        .Field("missionErrorPanel", &MissionGUI::missionErrorPanel)
        .Field("_GUIPanel_MissionResult", &MissionGUI::_GUIPanel_MissionResult)
        .Field("controlPanel", &MissionGUI::controlPanel)
        .Field("buttonsPanel", &MissionGUI::buttonsPanel)
        .Field("pausePanel", &MissionGUI::pausePanel)
        .Field("trailers", &MissionGUI::trailers)
        .Op("CheckMissions", &MissionGUI::CheckMissions)
        .Op("On_MissionError", &MissionGUI::On_MissionError)
        .Op("ClickPause", &MissionGUI::ClickPause)
        .Op("ClickContunie", &MissionGUI::ClickContunie)
        .Op("ClickRestart", &MissionGUI::ClickRestart)
        .Op("ClickMain", &MissionGUI::ClickMain);
    registry.Register<GUIBonusLevel>("GUIBonusLevel")
        .Field("endPanel", &GUIBonusLevel::endPanel)
        .Field("succecText", &GUIBonusLevel::succecText)
        .Field("errorText", &GUIBonusLevel::errorText)
        .Field("controlPanel", &GUIBonusLevel::controlPanel)
        .Field("pausePanel", &GUIBonusLevel::pausePanel)
        .Field("buttonsPanel", &GUIBonusLevel::buttonsPanel)
        .Field("endBonus", &GUIBonusLevel::endBonus)
        .Field("gameover", &GUIBonusLevel::gameover)
        .Op("Dorse__OnSuccesBonus", &GUIBonusLevel::Dorse__OnSuccesBonus)
        .Op("BonusLoad__OnErrorBonus", &GUIBonusLevel::BonusLoad__OnErrorBonus)
        .Op("ClickPause", &GUIBonusLevel::ClickPause)
        .Op("ClickContunie", &GUIBonusLevel::ClickContunie)
        .Op("ClickGoMain", &GUIBonusLevel::ClickGoMain)
        .Op("GoExit", &GUIBonusLevel::GoExit);
}

// The live mission HUD counts each mission that ends.
void MissionFailed(MissionKit* /*kit*/) {
    MissionGUI* gui = MissionGUI::Live();
    if (!gui) return;
    gui->On_MissionError();
    gui->CheckMissions();
}
void MissionDelivered(MissionKit* kit) {
    MissionGUI* gui = MissionGUI::Live();
    if (!gui) return;
    gui->On_MissionEndPanel(kit);
    gui->CheckMissions();
}

// The truck put back on the road takes its trailers along.
void TrailersFollow(TruckSpawn& spawn) {
    if (!spawn.replacement || !spawn.car) return;
    TruckHitch::Fit(*spawn.car);
    if (eng::GameObject* pin = spawn.car->FindChild("JointPin")) HitchTrailersTo(*spawn.car, *pin);
}

}  // namespace

void RegisterHaulTypes(eng::Registry& registry) {
    static const eng::ScopedConnection failed = Dorse::OnMissionFailed.Connect(&MissionFailed);
    static const eng::ScopedConnection delivered = Dorse::OnMissionDelivered.Connect(&MissionDelivered);
    static const eng::ScopedConnection follow = truck_events::spawned.Connect(&TrailersFollow);
    // A mission level is won with its missions over, not by driving past them.
    FinishDedect::HoldFinishWhile(&MissionGUI::MissionRunning);
    RegisterMissions(registry);
    RegisterMissionHud(registry);
    RegisterTowTypes(registry);
    // On everything else of the level; before the cars to tow ("mission" < "tow").
    AddChallengeBuilder(BuildStage::Last, "mission",
                        [](const LevelSite& site) { BuildMissions(site.level, site.data, site.terrain); });
}
