#pragma once

namespace eng {
class Registry;
}

// The trailer missions' and the towing's components, for scenes and scripts.
void RegisterHaulTypes(eng::Registry& registry);
