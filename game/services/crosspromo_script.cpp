#include "game/services/crosspromo_script.h"

#include "engine/data/registry.h"
#include "game/common/scene_objects.h"

void crosspromoScript::enablecp() {
    game::Show(crosspromoimage, true);
}
void crosspromoScript::disablecp() {
    game::Show(crosspromoimage, false);
}
void crosspromoScript::Register(eng::Registry& registry) {
    registry.Register<crosspromoScript>("crosspromoScript")
        .Field("crosspromoimage", &crosspromoScript::crosspromoimage)
        .Op("enablecp", &crosspromoScript::enablecp)
        .Op("disablecp", &crosspromoScript::disablecp);
}
