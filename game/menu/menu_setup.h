#pragma once

namespace eng {
class Registry;
}

// Registers every component type of the "Main" menu.
void RegisterMenuTypes(eng::Registry& registry);
