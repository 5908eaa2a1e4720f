#include "game/challenges/mission/dorse.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "game/challenges/mission/load_item.h"
#include "game/challenges/mission/mission_kit.h"
#include "game/common/scene_objects.h"

using game::Show;

MissionKit* Dorse::kit() const {
    return gameObject().GetComponent<MissionKit>();
}

eng::Joint* Dorse::hinge() const {
    eng::Joint* j = gameObject().GetComponent<eng::Joint>();
    return j && j->alive() ? j : nullptr;
}

int Dorse::KeptCargo() const {
    int kept = 0;
    for (const eng::ObjectRef& c : cargo)
        if (const auto* item = c ? c->GetComponent<LoadItem>() : nullptr; item && !item->coll) ++kept;
    return kept;
}

// Joined at start and left on disable: a trailer switched off with its level
// takes no more losses.
void Dorse::Start() {
    ListenWhileEnabled(LoadItem::OnErrorMission.Connect(this, &Dorse::LoadItem__OnErrorMission));
}

void Dorse::OnStartMission() {
    const MissionKit* k = kit();
    Mission_OnStart.Raise(k ? k->missionID : 0, finishTarget.get());
    Show(startFlag, false);
}

void Dorse::LoadItem__OnErrorMission(MissionKit* item) {
    const MissionKit* own = kit();
    if (onOff || !item || !own || item->missionID != own->missionID || errorMission) return;
    errorMission = true;
    hitched = false;
    if (eng::Joint* j = hinge()) {
        j->ClearConnectedBody();
        world().Destroy(*j);
    }
    OnMissionFailed.Raise(item);
}

void Dorse::OnTriggerEnter(eng::Collider& other) {
    const std::string& tag = other.gameObject().tag();
    if (tag == "EndBonusPoint") {
        OnSuccesBonus.Raise();
        return;
    }
    if (tag != "EndMissionPoint" || onOff || errorMission) return;
    const MissionKit* point = other.gameObject().GetComponent<MissionKit>();
    MissionKit* own = kit();
    if (!point || !own || point->missionID != own->missionID) return;
    Show(finishFlag, false);
    // Cleared, not destroyed: a joint to nothing holds the trailer where it stands.
    if (eng::Joint* j = hinge()) j->ClearConnectedBody();
    hitched = false;
    onOff = true;
    Mission_OnFinish.Raise(own);
    OnMissionDelivered.Raise(own);
}
