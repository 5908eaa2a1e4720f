#include "game/challenges/tow/register_tow.h"

#include "engine/data/registry.h"
#include "engine/physics/joints.h"
#include "engine/render/line_renderer.h"
#include "game/challenges/tow/toe_enable.h"
#include "game/challenges/tow/tow_builder.h"
#include "game/level/assembly/challenge_builders.h"
#include "game/level/flow/start_finish_lines.h"

void RegisterTowTypes(eng::Registry& registry) {
    registry.Register<ToeEnable>("ToeEnable")
        .Static("myclicked", &ToeEnable::myclicked)
        .Field("TargetCar", &ToeEnable::TargetCar)
        .Field("emptyobject", &ToeEnable::emptyobject)
        .Field("hologram", &ToeEnable::hologram)
        .Field("towcar", &ToeEnable::towcar)
        .Field("towcarenable", &ToeEnable::towcarenable)
        .Field("cj", &ToeEnable::cj)
        .Field("originalmass", &ToeEnable::originalmass)
        .Field("towMass", &ToeEnable::towMass)
        .Op("DoTow", &ToeEnable::DoTow)
        .Op("DestoryTow", &ToeEnable::DestoryTow);
    registry.Register<ToeCarScript>("ToeCarScript")
        .Field("linerenderer", &ToeCarScript::linerenderer)
        .Field("destination", &ToeCarScript::destination)
        .Field("PointAlongline", &ToeCarScript::PointAlongline)
        .Op("retarget", &ToeCarScript::retarget);
    // A tow level is won with the car in tow, not by leaving it behind.
    FinishDedect::HoldFinishWhile(&ToeEnable::CarLeftBehind);
    AddChallengeBuilder(BuildStage::Last, "tow",
                        [](const LevelSite& site) { BuildTows(site.level, site.data, site.terrain); });
}
