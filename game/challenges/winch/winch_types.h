#pragma once

namespace eng {
class Registry;
}

void RegisterWinchTypes(eng::Registry& registry);
