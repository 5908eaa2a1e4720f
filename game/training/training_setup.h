#pragma once

namespace eng {
class Registry;
}

// The component types of "New Tuning": its manager and the truck picker.
void RegisterTrainingTypes(eng::Registry& registry);
