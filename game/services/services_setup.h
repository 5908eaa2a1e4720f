#pragma once

namespace eng {
class Registry;
}

// Registers the component types of the services: ads, app-open ads, remote
// configuration, update notices, reports, cloud save, rating and analytics.
void RegisterServiceTypes(eng::Registry& registry);
