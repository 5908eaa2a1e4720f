#pragma once

namespace eng {
class Registry;
}

// The ground's components: surfaces, tyres and mud, damage and its views.
void RegisterGroundTypes(eng::Registry& registry);
