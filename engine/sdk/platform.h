#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/ad_network.h"
#include "engine/sdk/backend.h"
#include "engine/sdk/review_flow.h"
#include "engine/web/web_client.h"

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
    int connectTimeoutMs = 5000;
    int totalTimeoutMs = 15000;
    std::string userDataDir;  // the folder the store lives in; screenshots go there
};

// The platform SDKs of a phone, as this build has them: one per run, a world
// service. Everything here answers on the main thread, from Advance().
struct Platform {
    ServiceConfig config;
    AdNetwork ads;
    Backend backend;
    ReviewFlow review;
    std::unique_ptr<web::WebClient> web = std::make_unique<web::WebClient>();
    // Set by the app: the last frame as PNG (windowed runs), and ending the run.
    std::function<bool(const std::string& path, std::string& error)> saveScreenshot;
    std::function<void()> quit;

    // A request with the configured timeouts.
    web::Request MakeRequest(std::string url, size_t maxBytes) const {
        web::Request r;
        r.url = std::move(url);
        r.maxBytes = maxBytes;
        r.connectTimeoutMs = config.connectTimeoutMs;
        r.totalTimeoutMs = config.totalTimeoutMs;
        return r;
    }
    void Advance(double realDt) {
        web->Poll();
        backend.Advance();
        review.Advance(realDt);
        ads.Advance(realDt);
    }
};

}  // namespace eng::sdk
