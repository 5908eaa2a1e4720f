#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
class AudioSource;
}  // namespace eng

// The level's winch, on the object tagged "winchsystem". It also is where the
// other challenges find the player's truck (`currentCar`), and it runs the
// winch motor's loop while a rope pulls.
class winchSystem : public eng::Component {
  public:
    // The rope of this anchor came down: its script stops drawing it.
    static inline eng::Event<winchSystem, eng::GameObject*> OnPullDone;

    eng::ObjectRef currentCar;   // the player's truck, handed over by the level car loader
    eng::ObjectRef logobject;    // the anchor used last
    eng::ObjectRef nowinchtext;  // notice shown when the truck has no winch
    bool pulling = false;        // a rope is out and pulling (read-only)

    void Awake() override;
    void Update() override;

    // Shows the no-winch notice for 2 s.
    void nowinchbrother();
    void deactivenowinch();
    // Takes down the rope of the last anchor.
    void pulldone();
    // Moves the last anchor 15 m ahead of the truck (a test shortcut on V).
    void DoWinch();

    // The motor sounds while a rope pulls.
    void MotorOn();
    void MotorOff();

    // The live winch system of the scene (tag "winchsystem"), or null.
    static winchSystem* Find(const eng::World& world);
    static void Register(eng::Registry& registry);

  private:
    eng::AudioSource* motor_ = nullptr;
};
