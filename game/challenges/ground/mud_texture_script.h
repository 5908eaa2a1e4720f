#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace eng {
class Registry;
class World;
}  // namespace eng

// The scene's mud level, on the object named "MUD Textures": it rises while
// the truck throws mud and falls while it splashes through water, and picks
// the body's mud decal from it in four steps.
class mudtextureScript : public eng::Component {
  public:
    static inline std::shared_ptr<mudtextureScript> mts;
    // The body decal for the mud level now, and that level, for the truck
    // driven to wear and remember.
    static inline eng::Event<mudtextureScript, const eng::World&, const std::string&, float> OnDecal;

    // Body mud decals from clean (0) to muddiest (3).
    std::vector<std::string> mudtextures{"body_mud_0", "body_mud_1", "body_mud_2", "body_mud_3"};
    float mudvalue = 0.0f;  // 0 clean .. 100 caked

    void Start() override;
    void OnDestroy() override;

    // One frame of mud or of washing: a tenth of the way per second, so the
    // truck browns fast at first and never quite reaches either end.
    void NormaltoMud();
    void MudtoNormal();
    // The decal for the level now, rounded to the nearest step (halves to even).
    void assignTexture();
    void ResetMudvalue();

    // The step `assignTexture` picks for a mud level; above 3 nothing changes.
    static int Step(float mudvalue);

    static void Register(eng::Registry& registry);
};
