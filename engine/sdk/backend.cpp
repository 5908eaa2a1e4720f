#include "engine/sdk/backend.h"

#include <nlohmann/json.hpp>

#include <ctime>

#include "engine/core/log.h"
#include "engine/data/json_reader.h"
#include "engine/web/web_client.h"

namespace eng::sdk {
namespace {
constexpr size_t kConfigCap = 64 * 1024;
const std::string kConfigName = "reply";

std::string Now() {
    const std::time_t t = std::time(nullptr);
    char text[64] = "";
    std::tm tm{};
    if (localtime_r(&t, &tm)) std::strftime(text, sizeof text, "%x %X", &tm);
    return text;
}
}  // namespace

const char* Backend::DependencyName(Dependency status) {
    switch (status) {
        case Dependency::Available:
            return "Available";
        case Dependency::UnavailableDisabled:
            return "UnavailableDisabled";
        case Dependency::UnavailableMissing:
            return "UnavailableMissing";
    }
    return "UnavailableOther";
}

void Backend::Configure(web::WebClient* web, std::string remoteConfigUrl, int connectTimeoutMs,
                        int totalTimeoutMs) {
    web_ = web;
    url_ = std::move(remoteConfigUrl);
    connectTimeoutMs_ = connectTimeoutMs;
    totalTimeoutMs_ = totalTimeoutMs;
}

void Backend::CheckAndFixDependencies(std::function<void(Dependency)> done) {
    dependencyWaiting_.push_back(std::move(done));
}

void Backend::SetDefaults(const std::map<std::string, std::string>& defaults) {
    defaults_ = defaults;
}

bool ParseRemoteConfig(const std::string& text, std::map<std::string, std::string>& out, std::string& error) {
    // One object of flags: nothing may nest in it, so the reader stops at the first bracket inside.
    nlohmann::json json;
    if (!ParseJson(text, kConfigName, json, error, JsonLimits{kConfigCap, 1})) return false;
    if (!json.is_object()) return error = DataError(kConfigName, "/", "not a JSON object"), false;
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_boolean())
            values[key] = value.get<bool>() ? "true" : "false";
        else if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_number())
            values[key] = value.dump();
        else
            return error = DataError(kConfigName, JsonPath("", key), "not a flag, number or text"), false;
    }
    out = std::move(values);
    return true;
}

void Backend::FetchAsync(double, std::function<void(const FetchTask&)> done) {
    status_ = FetchStatus::Pending;
    if (url_.empty() || !web_) {
        // No server configured: the fetch fails cleanly and the defaults stand.
        fetchFailing_.push_back(std::move(done));
        return;
    }
    web::Request request;
    request.url = url_;
    request.maxBytes = kConfigCap;
    request.connectTimeoutMs = connectTimeoutMs_;
    request.totalTimeoutMs = totalTimeoutMs_;
    web_->Send(std::move(request), [this, done = std::move(done)](const web::Response& r) {
        FetchTask task;
        std::map<std::string, std::string> values;
        if (r.error.empty() && ParseRemoteConfig(r.Text(), values, task.error)) {
            fetched_ = std::move(values);
            status_ = FetchStatus::Success;
            fetchTime_ = Now();
        } else {
            task.faulted = true;
            if (task.error.empty()) task.error = r.error;
            status_ = FetchStatus::Failure;
            reason_ = FailureReason::Error;
            log::Warning("remote configuration failed: " + log::Escaped(task.error));
        }
        done(task);
    });
}

void Backend::ActivateAsync() {
    if (status_ == FetchStatus::Success) active_ = fetched_;
}

Backend::ConfigValue Backend::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return {it->second};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second};
    return {""};
}

void Backend::Advance() {
    for (auto& done : std::exchange(dependencyWaiting_, {}))
        done(dependency_);
    for (auto& done : std::exchange(fetchFailing_, {})) {
        status_ = FetchStatus::Failure;
        reason_ = FailureReason::Error;
        done(FetchTask{false, true, "no remote configuration server is set"});
    }
}

}  // namespace eng::sdk
