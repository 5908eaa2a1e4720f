#include "game/level/race/race_types.h"

#include "game/level/race/race_ghost.h"
#include "game/level/race/racecourse_mode.h"

void RegisterRaceTypes(eng::Registry& registry) {
    RacecourseMode::Register(registry);
    RaceGhost::Register(registry);
}
