#include "game/training/training_setup.h"

#include "game/training/car_selection_script.h"
#include "game/training/input_manager_training.h"

void RegisterTrainingTypes(eng::Registry& registry) {
    InputManagerTraining::Register(registry);
    CarSelectionScript::Register(registry);
    mycarscript::Register(registry);
}
