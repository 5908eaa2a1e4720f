#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace eng {
class Registry;
class WheelCollider;
}  // namespace eng

// The level's one surface selector, on the object tagged "groundchange". The
// wheels of the player's truck report the tag of the ground under them; on a
// change of tag it switches every wheel's friction preset, the surface hint
// and the truck's mud look. Reports come every physics step and every frame,
// so an unchanged tag costs one string compare; wheels on two surfaces change
// it several times a frame, so a change reuses the selector's own lists and
// strings and allocates nothing once they have grown.
class GroundChange : public eng::Component {
  public:
    // The new ground cleans the truck's mud (raised before the wheels take its
    // grip) or throws mud on it (after).
    static inline eng::Event<GroundChange, const eng::World&> OnMudCleaned;
    static inline eng::Event<GroundChange, const eng::World&> OnMudApplied;

    eng::ObjectRef currentVehicle;  // the player's truck, handed over by the level car loader
    std::vector<std::shared_ptr<eng::WheelCollider>> wcs;  // its active wheels, gathered on each change
    std::string groundname;                                // the tag now applied; "" until the first report

    eng::ObjectRef mudtext, sandtext, watertext;
    eng::ObjectRef winchtext, winchsidetext, Arrow;
    eng::ObjectRef Towtext;

    void OnEnable() override;
    void OnDisable() override;

    void checknow(std::string groundtype);
    void groundselect(std::string groundtype);
    void AdjustFriction(std::string p);

    void SurfaceGeneric() { AdjustFriction("SurfaceGeneric"); }
    void SurfaceIce() { AdjustFriction("SurfaceIce"); }
    void SurfaceSnow() { AdjustFriction("SurfaceSnow"); }
    void SurfaceGravel() { AdjustFriction("SurfaceGravel"); }
    void Surfacesand() { AdjustFriction("Surfacesand"); }
    void SurfaceTarmacDry() { AdjustFriction("SurfaceTarmacDry"); }
    void SurfaceTarmacWet() { AdjustFriction("SurfaceTarmacWet"); }

    // The truck the level drives now: a new one (a respawn) starts from a
    // fresh surface so its wheels take the ground's preset at once.
    void SetVehicle(eng::ObjectRef car);

    // The selector of the scene (the active object tagged "groundchange"), or null.
    static GroundChange* Of(const eng::World& world);
    static void Register(eng::Registry& registry);

  private:
    void Report(eng::WheelCollider& wheel, const std::string& tag);
    // The ops' work on a borrowed tag or preset: the ops take theirs by value
    // for scripts, the wheels' reports pass the collider's own tag.
    void Check(const std::string& groundtype);
    void Select(const std::string& groundtype);
    void SetPreset(const std::string& preset);
    std::vector<eng::WheelCollider*> found_;  // the truck's wheels as gathered, kept for its capacity
    std::string preset_;                      // the preset being applied, kept for its capacity
    void Splash();
    static GroundChange* hookOwner_;  // the selector the physics world's wheel hook calls
};

// The surface hints: each toggle's enabled state is its hint's state, and it
// shows or hides the objects that the selector on its object names.
class SurfaceHintToggle : public eng::Component {
  public:
    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }

  protected:
    // A hint has at most three objects; unused entries stay null.
    using HintObjects = std::array<eng::GameObject*, 3>;
    virtual HintObjects Objects(const GroundChange& g) const = 0;

  private:
    void Show(bool on);
};

class mudtextenable : public SurfaceHintToggle {
    HintObjects Objects(const GroundChange& g) const override { return {g.mudtext.get()}; }
};
class sandtextenable : public SurfaceHintToggle {
    HintObjects Objects(const GroundChange& g) const override { return {g.sandtext.get()}; }
};
class watertextenable : public SurfaceHintToggle {
    HintObjects Objects(const GroundChange& g) const override { return {g.watertext.get()}; }
};
class winchtextenable : public SurfaceHintToggle {
    HintObjects Objects(const GroundChange& g) const override {
        return {g.winchtext.get(), g.winchsidetext.get(), g.Arrow.get()};
    }
};
class Towtextenable : public SurfaceHintToggle {
    HintObjects Objects(const GroundChange& g) const override { return {g.Towtext.get()}; }
};
