#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace eng {
class GameObject;
class Rigidbody;
}  // namespace eng
class Dorse;
class MissionKit;

// The mission number and the drop-off of the trailer just hitched. Raised by
// the trailer (it is Dorse::Mission_OnStart), declared here beside the crates
// that hear it so that they need not know the trailer.
inline eng::Event<Dorse, int, eng::GameObject*> missionStarted;

// True for what counts as the ground a crate must not touch: colliders
// tagged "ground" and the level's surface sheets (sand, mud, water, gravel),
// which are ground too.
bool IsCargoGround(const eng::GameObject& object);

// A crate of a mission: its first touch of the ground fails its trailer.
class LoadItem : public eng::Component {
  public:
    static inline eng::Event<LoadItem, MissionKit*> OnErrorMission;

    bool coll = false;  // has reported touching the ground

    void Start() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void Dorse__Mission_OnStart(int missionId, eng::GameObject* finishTarget);
    // 0.15 s after its trailer is hitched: the crate settles under gravity again.
    void InvokeGravity();
    MissionKit* kit() const;
};

// A crate of the bonus level: still until a trailer is hitched, then loose;
// every touch of the ground loses the bonus.
class BonusLoad : public eng::Component {
  public:
    static inline eng::Event<BonusLoad> OnErrorBonus;

    void OnEnable() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void Dorse__Mission_OnStart(int missionId, eng::GameObject* finishTarget);
};
