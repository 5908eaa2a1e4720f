#pragma once

#include <map>
#include <string>

#include "engine/core/component.h"

namespace eng {
class Registry;
namespace sdk {
class Backend;
}
}  // namespace eng

// Fetches the remote configuration once per run and publishes the two
// app-open flags; when the fetch has ended, however it ended, it starts the
// app-open listener. Lives on the surviving services object.
class RemoteConfigLoader : public eng::Component {
  public:
    static inline bool is_initialized = false;  // initialisation has run in this run of the app

    std::map<std::string, std::string> defaults;
    // Each holds its own name as text.
    std::string KVM407_openapp_flag = "KVM407_openapp_flag";
    std::string KVM407_openapp_background_flag = "KVM407_openapp_background_flag";

    void Start() override;
    void delaystart();
    void iniliaze();
    void FetchDataAsync();
    bool getRemoteValue(const std::string& key);

    static void Register(eng::Registry& registry);

  private:
    eng::sdk::Backend* Backend() const;
    void FetchComplete(bool canceled, bool faulted);
};
