#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng::web {
class WebClient;
}

namespace eng::sdk {

// The app backend of this build: dependency check, analytics switch, push
// notifications (none arrive here) and remote configuration fetched over
// HTTP as one JSON object from a configured URL. Completions arrive on the
// main thread, from Advance or from the web client's delivery.
class Backend {
  public:
    enum class Dependency { Available = 0, UnavailableDisabled, UnavailableMissing };
    enum class FetchStatus { Success = 0, Failure = 1, Pending = 2 };
    enum class FailureReason { Unknown = 0, Throttled = 1, Error = 2 };
    struct FetchTask {
        bool canceled = false;
        bool faulted = false;
        std::string error;
    };
    struct ConfigValue {
        std::string text;
        bool AsBool() const { return text == "true" || text == "1"; }
    };

    void Configure(web::WebClient* web, std::string remoteConfigUrl, int connectTimeoutMs = 5000,
                   int totalTimeoutMs = 15000);
    // Steered by tests: what the next dependency check answers.
    void SetDependencyStatus(Dependency status) { dependency_ = status; }
    static const char* DependencyName(Dependency status);

    void CheckAndFixDependencies(std::function<void(Dependency)> done);
    void SetAnalyticsCollectionEnabled(bool on) { analytics_ = on; }
    bool analyticsEnabled() const { return analytics_; }

    // Remote configuration.
    void SetDefaults(const std::map<std::string, std::string>& defaults);
    void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchTask&)> done);
    void ActivateAsync();
    FetchStatus lastFetchStatus() const { return status_; }
    FailureReason lastFetchFailureReason() const { return reason_; }
    const std::string& fetchTime() const { return fetchTime_; }
    const std::string& throttledEndTime() const { return throttledEnd_; }
    ConfigValue GetValue(const std::string& key) const;

    void Advance();

  private:
    web::WebClient* web_ = nullptr;
    std::string url_;
    int connectTimeoutMs_ = 5000, totalTimeoutMs_ = 15000;
    Dependency dependency_ = Dependency::Available;
    std::vector<std::function<void(Dependency)>> dependencyWaiting_;
    bool analytics_ = false;
    std::map<std::string, std::string> defaults_, fetched_, active_;
    FetchStatus status_ = FetchStatus::Pending;
    FailureReason reason_ = FailureReason::Unknown;
    std::string fetchTime_ = "never", throttledEnd_;
    std::vector<std::function<void(const FetchTask&)>> fetchFailing_;
};

// What the remote configuration answers: a JSON object of flags and
// values; anything else, or nested values, is refused. Public for fuzzing.
bool ParseRemoteConfig(const std::string& text, std::map<std::string, std::string>& out, std::string& error);

}  // namespace eng::sdk
