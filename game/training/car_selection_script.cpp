#include "game/training/car_selection_script.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/common/scene_objects.h"
#include "game/level/truck/level_car_loader.h"
#include "game/services/rewarded_video_script.h"
#include "game/state/game_state.h"
#include "game/state/keys.h"

using game::Show;

void CarSelectionScript::Start() {
    css = std::static_pointer_cast<CarSelectionScript>(shared_from_this());
}

void CarSelectionScript::OnDestroy() {
    game::ReleaseStatic(css, this);
    mycars.clear();
}

void CarSelectionScript::Update() {
    for (const auto& tile : mycars)
        if (tile) {
            tile->displayvideotext();
            tile->DisplayUI();
        }
}

void CarSelectionScript::watchavideomethod() {
    RewardedVideoScript::fromvideo = kRewardType;
    RewardedVideoScript::ShowRewardBasedVideo();
}

void CarSelectionScript::watchedvideo() {
    const int n = GameState::GetInt(keys::selectcarno);
    if (GameState::GetInt(keys::Watchavideo(n)) < 2)
        GameState::SetInt(keys::Car(n), 1);
    else
        GameState::SetInt(keys::Watchavideo(n), GameState::GetInt(keys::Watchavideo(n)) - 1);
}

void CarSelectionScript::Register(eng::Registry& registry) {
    registry.Register<CarSelectionScript>("CarSelectionScript")
        .Field("carnames", &CarSelectionScript::carnames)
        .Field("mycars", &CarSelectionScript::mycars)
        .Static("css", &CarSelectionScript::css)
        .Op("watchavideomethod", &CarSelectionScript::watchavideomethod)
        .Op("watchedvideo", &CarSelectionScript::watchedvideo);
}

namespace {

bool OwnedTruck(int no) {
    return no == 0 || GameState::GetInt(keys::Car(no)) == 1;
}

const std::string* NameOf(int no) {
    const auto* picker = CarSelectionScript::css.get();
    if (!picker || no < 0 || no >= static_cast<int>(picker->carnames.size())) return nullptr;
    return &picker->carnames[static_cast<size_t>(no)];
}

}  // namespace

// The videos still between the player and the truck, as watchedvideo counts
// them: the counter runs down to 1 and the next video (or the only one, for a
// counter of 0 or 1) makes the truck theirs. A fixed "/10" or "/5" would claim
// videos never watched ("10/10" on a locked truck).
void mycarscript::displayvideotext() {
    const int left = std::max(1, GameState::GetInt(keys::Watchavideo(Carno)));
    game::SetLabel(watchedvideos, std::to_string(left) + (left == 1 ? " video" : " videos"));
}

void mycarscript::DisplayUI() {
    if (OwnedTruck(Carno)) {
        Show(watchavideo, false);
        const std::string* name = NameOf(Carno);
        Show(Selected, name && *name == GameState::GetString(keys::CarName));
    } else {
        Show(watchavideo, true);
        Show(Selected, false);
    }
}

void mycarscript::CarSelected() {
    if (!OwnedTruck(Carno)) {
        Show(watchavideo, true);
        GameState::SetInt(keys::selectcarno, Carno);
        if (CarSelectionScript::css) CarSelectionScript::css->watchavideomethod();
        return;
    }
    Show(watchavideo, false);
    OwnedTruckPicked.Raise();
    // The tile's own truck: the player picked it, whatever the menu showed last.
    const std::string* name = NameOf(Carno);
    if (!name) return;
    GameState::SetString(keys::CarName, *name);
    LevelCarLoader* loader = LevelCarLoader::Instance.get();
    if (!loader || !loader->ActiveCar) return;
    const glm::vec3 at = loader->ActiveCar->transform().position();
    loader->LoadMyCarfrompos(*name, at.x, at.y, at.z);
}

void mycarscript::Register(eng::Registry& registry) {
    registry.Register<mycarscript>("mycarscript")
        .Field("Carno", &mycarscript::Carno)
        .Field("watchavideo", &mycarscript::watchavideo)
        .Field("Selected", &mycarscript::Selected)
        .Field("watchedvideos", &mycarscript::watchedvideos)
        .Field("carloader", &mycarscript::carloader)
        .Op("CarSelected", &mycarscript::CarSelected)
        .Op("displayvideotext", &mycarscript::displayvideotext)
        .Op("DisplayUI", &mycarscript::DisplayUI);
}
