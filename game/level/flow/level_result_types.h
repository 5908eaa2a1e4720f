#pragma once

namespace eng {
class Registry;
}

// Start and finish lines, the result screen, the level clocks and the small
// widgets around them.
void RegisterLevelResultTypes(eng::Registry& registry);
