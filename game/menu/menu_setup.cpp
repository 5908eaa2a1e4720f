#include "game/menu/menu_setup.h"

#include "game/menu/buy_car_popup.h"
#include "game/menu/level_grid_builder.h"
#include "game/menu/manager_main.h"
#include "game/menu/manager_ui.h"
#include "game/menu/menu_widgets.h"
#include "game/menu/myval.h"
#include "game/menu/save_notice.h"
#include "game/menu/showroom_builder.h"
#include "game/menu/showroom_stand.h"

void RegisterMenuTypes(eng::Registry& registry) {
    Manager_Main::Register(registry);
    manager_Ui::Register(registry);
    BuyCarPopup::Register(registry);
    rateGamePopup::Register(registry);
    TotalCoinScript::Register(registry);
    Myval::Register(registry);
    SaveNotice::Register(registry);
    LevelGridBuilder::Register(registry);
    ShowroomBuilder::Register(registry);
    ShowroomStand::Register(registry);
}
