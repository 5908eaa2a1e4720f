#include "engine/ui/widgets.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"

namespace eng {

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    if (auto* registry = world().service<Registry>()) InvokeBindings(onClick, *registry);
}

void RegisterUiTypes(Registry& registry) {
    registry.Register<ProgressBar>("ProgressBar")
        .Field("value", &ProgressBar::value)
        .Field("color", &ProgressBar::color)
        .Field("background", &ProgressBar::background);
    registry.Register<Label>("Label")
        .Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("color", &Label::color);
    registry.Register<Panel>("Panel").Field("alpha", &Panel::alpha).Field("color", &Panel::color);
    registry.Register<Button>("Button")
        .Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Op("Click", &Button::Click);
}

}  // namespace eng
