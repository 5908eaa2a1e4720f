#pragma once

#include <string>

#include "engine/sdk/ad_network.h"

namespace eng::sdk {

// Where the services talk to, from the settings. An empty URL means that
// service makes no request at all.
struct ServiceConfig {
    std::string adsKey;                  // the mediation SDK's application key
    std::string appOpenUnit;             // app-open ad unit for the first return to the game
    std::string appOpenPauseResumeUnit;  // ... and for every later one
    std::string updateServer;            // base URL (scheme, host, port) of the update notices
    std::string reportServer;            // base URL of the install report
    std::string geolocationServer;       // base URL of the IP geolocation service
    std::string remoteConfigUrl;         // full URL of the remote configuration (JSON)
    std::string packageId;               // the store package identifier
    std::string developerPage;           // the developer's store page
};

// The platform SDKs of a phone, as this build has them: one per run, a world
// service. Everything here answers on the main thread.
struct Platform {
    ServiceConfig config;
    AdNetwork ads;
};

}  // namespace eng::sdk
