#include "game/level/flow/result_widgets.h"
#include "game/common/scene_objects.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "game/state/scene_loader.h"

void GUILevelNoView::Start() {
    std::string name = world().activeSceneName();
    if (!filter.empty())
        for (size_t at = name.find(filter); at != std::string::npos; at = name.find(filter, at))
            name.erase(at, filter.size());
    if (auto* label = gameObject().GetComponent<eng::Label>()) label->text = "LEVEL " + name;
}

void finishparticlescript::Start() {
    game::ShowAll(partical, false);
}

// Only the truck's body collider counts, not its wheels or a trailer.
void finishparticlescript::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().name != "COLL") return;
    game::ShowAll(partical, true);
}

void tryAgainButton::OnClick() {
    SceneLoader::RestartLevel();
}
