#include "game/challenges/mission/load_item.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "game/challenges/mission/mission_kit.h"
#include "game/content/surfaces.h"

bool IsCargoGround(const eng::GameObject& object) {
    const std::string& tag = object.tag();
    if (tag == "ground") return true;
    const Surface* s = FindSurface(tag);
    return s && s->sheet;
}

MissionKit* LoadItem::kit() const {
    return gameObject().GetComponent<MissionKit>();
}

void LoadItem::Start() {
    ListenUntilDestroyed(missionStarted.Connect(this, &LoadItem::Dorse__Mission_OnStart));
}

void LoadItem::Dorse__Mission_OnStart(int missionId, eng::GameObject*) {
    const MissionKit* own = kit();
    if (!own || own->missionID != missionId) return;
    if (auto* rb = gameObject().GetComponent<eng::Rigidbody>()) rb->useGravity = false;
    Invoke("InvokeGravity", 0.15f);
}

void LoadItem::InvokeGravity() {
    if (auto* rb = gameObject().GetComponent<eng::Rigidbody>()) {
        rb->useGravity = true;
        rb->ResetCenterOfMass();
    }
}

void LoadItem::OnCollisionEnter(const eng::Collision& collision) {
    if (coll || !collision.gameObject || !IsCargoGround(*collision.gameObject)) return;
    OnErrorMission.Raise(kit());
    coll = true;
}

void BonusLoad::OnEnable() {
    ListenWhileEnabled(missionStarted.Connect(this, &BonusLoad::Dorse__Mission_OnStart));
}

void BonusLoad::Dorse__Mission_OnStart(int, eng::GameObject*) {
    eng::log::Info("Connect");
    if (auto* rb = gameObject().GetComponent<eng::Rigidbody>()) {
        rb->isKinematic = false;
        rb->useGravity = true;
        rb->ResetCenterOfMass();
    }
}

void BonusLoad::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.gameObject && IsCargoGround(*collision.gameObject)) OnErrorBonus.Raise();
}
