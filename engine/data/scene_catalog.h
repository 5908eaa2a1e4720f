#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/scene_source.h"

namespace eng {

class Registry;

// The scenes of the build, in build order (index 0 opens at launch). A scene
// comes from a file or from a generator that writes its file text, for big
// families of similar scenes.
class SceneCatalog : public SceneSource {
  public:
    using Generator = std::function<std::string(const std::string& name)>;

    explicit SceneCatalog(const Registry& registry) : registry_(registry) {}

    void AddFile(const std::string& name, const std::string& path);
    void AddGenerated(const std::string& name, Generator generator);

    const std::vector<std::string>& names() const { return order_; }
    const std::string& first() const;

    bool Has(const std::string& name) const override { return entries_.count(name) > 0; }
    std::unique_ptr<SceneBuild> Begin(World& world, const std::string& name) override;

    // The file text of a scene, or false with a message.
    bool Text(const std::string& name, std::string& text, std::string& where, std::string& error) const;

  private:
    struct Entry {
        std::string path;
        Generator generator;
    };
    const Registry& registry_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> order_;
};

// Reads a whole file within the data size limit; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace eng
