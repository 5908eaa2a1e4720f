#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"
#include "game/content/truck_model.h"  // kTruckBodyLayer, what the lines let through
#include "game/level/build/level_data.h"
#include "game/level/build/level_terrain.h"

namespace eng {
class Registry;
}

// Builds one level's content under its object when the object first wakes:
// terrain and its heightfield, surface patches, props, the start and finish
// lines (an open map has none, and a wall round its rim instead), the spawn
// point "CP" and the level's clock. Level objects wait
// inactive until they are shown, so a scene of 32 levels builds only one.
class LevelBuilder : public eng::Component {
  public:
    std::string file;                    // "level_01": a file of the levels folder; "" = generated
    int seed = 1;                        // of a generated level
    float difficulty = 0.0f;             // of a generated level, 0..1
    eng::Ref<eng::Label> timerLabel;     // where the countdown or stopwatch shows
    int number = 0;                      // the level's number in "Game", for its caption; 0 = none
    eng::Ref<eng::Label> captionLabel;   // "LEVEL " + number, or an open map's name
    eng::Ref<eng::Label> distanceLabel;  // the road left to the finish (none on an open map)

    void Awake() override;

    bool built() const { return built_; }
    const LevelData& data() const { return data_; }
    const LevelTerrain& terrain() const { return terrain_; }

    // Where level files are read from; set once at start-up.
    static void SetLevelFolder(std::string folder);
    static const std::string& LevelFolder();
    static void Register(eng::Registry& registry);

  private:
    void Build();
    void Ground();
    void Road();
    void Patch(const LevelPatch& patch);
    void Prop(const LevelProp& prop);
    void Bridge(const LevelProp& prop);
    void Lines();
    void Rim();
    eng::GameObject& Line(const std::string& name, float distance);
    void Clock();
    void Sky();
    glm::vec3 OnGround(float at, float offset, float lift = 0.0f) const;
    float Heading(float at) const;

    LevelData data_;
    LevelTerrain terrain_;
    bool built_ = false;
};
