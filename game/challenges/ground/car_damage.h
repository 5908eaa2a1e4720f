#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/widgets.h"
#include "game/level/truck/truck_events.h"

namespace eng {
class Registry;
class WheelCollider;
struct Collision;
}  // namespace eng

// On each truck: the live truck's handle, its level bonus figure, and the
// watch on its body ("COLL") for hard impacts. A hard vertical landing
// breaks one tyre off; any hard hit raises the damage event, whose amount is
// what the HUD shows a tenth of, the camera shakes for in seconds, and the
// level reward loses.
class CarDamage : public eng::Component {
  public:
    static inline std::shared_ptr<CarDamage> cardamageref;
    static inline float carDamage = 0.0f;  // damage of this level so far, in event units
    static inline eng::Event<CarDamage, float>& OnDamage = truck_events::damaged;

    int LevelBonus = 0;  // shown with a "+" in the HUD and the garage

    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    // The vertical impact speed a collision counts as: the nearest whole
    // m/s, halves to even. A tyre breaks from kBreakSpeed on.
    static int VerticalImpact(float relativeVelocityY);
    static constexpr int kBreakSpeed = 10;
    // The damage of a hit at `speed` m/s into the surface: none for a bump,
    // two display points a m/s beyond that (a 14 m/s hit shows 20).
    static float DamageFor(float speed);

    // Raises the event (also what tests and scenarios use to stage a crash).
    void Damage(float amount);

    static void Register(eng::Registry& registry);

  private:
    // The vertical impact as the impact check counts it, wherever it came from.
    void Impact(int v);

    // A landing on the wheels: their bump stops take it, so the body may never
    // touch the ground; the fall speed just before it counts as the impact.
    std::vector<std::weak_ptr<eng::WheelCollider>> wheels_;
    bool airborne_ = false;
    float fallSpeed_ = 0.0f;  // m/s downward at the last step
};

// The HUD label of the truck's level bonus: "+" and the figure, each time it
// shows and whenever the truck changes (the HUD shows before the truck spawns).
class getLevBon : public eng::Component {
  public:
    // Read afresh each time it is shown: the figure may have changed while
    // the label was hidden, with the same truck.
    void OnEnable() override {
        set_ = false;
        Refresh();
    }
    void Update() override { Refresh(); }

  private:
    void Refresh();
    const CarDamage* shown_ = nullptr;
    bool set_ = false;
};
