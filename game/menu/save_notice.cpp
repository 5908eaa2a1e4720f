#include "game/menu/save_notice.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/ui/widgets.h"
#include "game/common/scene_objects.h"

namespace {

// Outlives the menu scene: a notice dismissed once stays away when the
// player comes back from a level.
struct SaveNoticeSession {
    bool dismissed = false;
};

}  // namespace

std::string SaveNotice::CauseText(eng::PrefStore::Unsaved why) {
    using U = eng::PrefStore::Unsaved;
    switch (why) {
        case U::None:
            return {};
        case U::InUse:
            return "The game is already open in another window.";
        case U::ReadOnly:
            return "The save file can't be written to.";
        case U::NewerVersion:
            return "The save file is from a newer version of the game.";
        case U::Busy:
            return "Another program is using the save file.";
        case U::Full:
            return "The device has no space left.";
        case U::CannotUse:
            return "The save file can't be used.";
    }
    return {};
}

void SaveNotice::Start() {
    const auto* store = world().service<eng::PrefStore>();
    const std::string cause = store ? CauseText(store->unsaved()) : std::string();
    const bool show = !cause.empty() && !world().OwnedService<SaveNoticeSession>().dismissed;
    if (show && causeLabel)
        if (auto* label = causeLabel->GetComponent<eng::Label>()) label->text = cause;
    game::Show(panel, show);
}

void SaveNotice::Dismiss() {
    world().OwnedService<SaveNoticeSession>().dismissed = true;
    game::Show(panel, false);
}

void SaveNotice::Register(eng::Registry& registry) {
    registry.Register<SaveNotice>("SaveNotice")
        .Field("panel", &SaveNotice::panel)
        .Field("causeLabel", &SaveNotice::causeLabel)
        .Op("Dismiss", &SaveNotice::Dismiss);
}
