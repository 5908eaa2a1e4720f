#include "game/challenges/race/race_types.h"

#include "game/challenges/race/race_ghost.h"
#include "game/challenges/race/racecourse_mode.h"

void RegisterRaceTypes(eng::Registry& registry) {
    RacecourseMode::Register(registry);
    RaceGhost::Register(registry);
}
