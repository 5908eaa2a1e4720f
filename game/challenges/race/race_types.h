#pragma once

namespace eng {
class Registry;
}

void RegisterRaceTypes(eng::Registry& registry);
