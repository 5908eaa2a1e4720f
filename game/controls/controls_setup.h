#pragma once

namespace eng {
class Registry;
}

// Registers the touch steering panel, the settings window and the sound and
// screen components.
void RegisterControlTypes(eng::Registry& registry);
