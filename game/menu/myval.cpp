#include "game/menu/myval.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"
#include "game/menu/manager_main.h"
#include "game/menu/manager_ui.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

namespace {

using game::Show;

eng::GameObject* Child(eng::GameObject* o, size_t index) {
    return o ? o->GetChild(index) : nullptr;
}

}  // namespace

// The event is static and outlives the scene; the connection ends with the
// enabling, so a hidden or destroyed button is never called.
void Myval::OnEnable() {
    CheckIfUnlocked();
    ListenWhileEnabled(Manager_Main::LevelUnlocked.Connect(this, &Myval::CheckIfUnlocked));
}

void Myval::Reset() {
    eng::GameObject& self = gameObject();
    if (eng::GameObject* page = self.parent()) {
        const int inPage = static_cast<int>(self.GetSiblingIndex());
        const int pageIndex = static_cast<int>(page->GetSiblingIndex());
        MyLevNum = inPage + pageIndex * static_cast<int>(page->childCount());
    }
    if (!LevelText)
        if (eng::GameObject* text = self.FindChild("Text")) LevelText = text->GetComponentRef<eng::Label>();
    if (LevelText) {
        char caption[24];
        std::snprintf(caption, sizeof caption, "Level %02d", MyLevNum + 1);
        LevelText->text = caption;
    }
}

void Myval::CheckIfUnlocked() {
    const int high = GameState::GetInt(keys::HighLev);
    eng::GameObject* lock = Child(&gameObject(), 1);
    if (high >= MyLevNum) {
        Show(lock, false);
        return;
    }
    Show(lock, true);
    _canBeUnlocked = high + 1 == MyLevNum;
    Show(Child(lock, 1), _canBeUnlocked);
}

void Myval::Play_lev() {
    if (GameState::GetInt(keys::HighLev) >= MyLevNum) {
        if (eng::GameObject* main = world().FindWithTag("Main"))
            if (auto* ui = main->GetComponent<manager_Ui>()) ui->Loading_();
        GameState::SetInt(keys::CurLev, MyLevNum);
    } else if (_canBeUnlocked) {
        UnlockLevelForAd();
    }
}

void Myval::UnlockLevelForAd() {
    if (!Manager_Main::mm) return;
    Manager_Main::mm->SetVideoRewardType("unlockNextLevel");
    Manager_Main::mm->watchavideomethod();
}

void Myval::Register(eng::Registry& registry) {
    registry.Register<Myval>("Myval")
        .Field("LevelText", &Myval::LevelText)
        .Field("MyLevNum", &Myval::MyLevNum)
        .Field("_canBeUnlocked", &Myval::_canBeUnlocked)
        .Op("Reset", &Myval::Reset)
        .Op("CheckIfUnlocked", &Myval::CheckIfUnlocked)
        .Op("Play_lev", &Myval::Play_lev)
        .Op("UnlockLevelForAd", &Myval::UnlockLevelForAd);
}
