#include "game/garage/garage_setup.h"

#include "game/garage/car_color_palet.h"
#include "game/garage/car_statistics.h"
#include "game/garage/garage.h"
#include "game/garage/garage_orbit.h"
#include "game/garage/gui_coin_label.h"
#include "game/garage/gui_level_button.h"
#include "game/garage/gui_purchase_button.h"
#include "game/garage/gui_purchase_dialog.h"
#include "game/garage/mechanic_tuning.h"
#include "game/garage/paid_mode_control.h"
#include "game/garage/radius_changer.h"
#include "game/garage/tuning_paid_control.h"
#include "game/garage/video_rewards.h"

void RegisterGarageTypes(eng::Registry& registry) {
    MechanicTuning::Register(registry);
    GUITuning::Register(registry);
    radiusChanger::Register(registry);
    CarColorPalet::Register(registry);
    GUICarColorButton::Register(registry);
    StatiticsScript::Register(registry);
    upgradetext::Register(registry);
    LevelDisplayCar::Register(registry);
    garageOrbit::Register(registry);
    PinchZoom::Register(registry);
    CarsDataSO::Register(registry);
    watchvideodisplay::Register(registry);
    Garage::Register(registry);
    GUIPurchaseDialog::Register(registry);
    GUIPurchaseButton::Register(registry);
    TuningPaidControl::Register(registry);
    PaidModeControl::Register(registry);
    GUICoinLabel::Register(registry);
    GUILevelButton::Register(registry);
}
