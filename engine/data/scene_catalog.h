#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_source.h"
#include "engine/data/scene_file.h"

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
    // Reads and checks the scene on a worker thread, for the first scene of a
    // start while the window opens; Begin() of it then waits for that, and
    // writes what the reading logged. No scene may be added while it runs.
    void ParseAhead(const std::string& name);

    // The file text of a scene, or false with a message.
    bool Text(const std::string& name, std::string& text, std::string& where, std::string& error) const;

  private:
    struct Entry {
        std::string path;
        Generator generator;
    };
    // The text read and checked, or the line that says why not. Touches only
    // the entries and the registry, so a worker may run it.
    bool Parse(const std::string& name, SceneDesc& desc, std::string& error) const;
    struct Parsed {
        bool ok = false;
        SceneDesc desc;
        std::string error;
        std::vector<log::Entry> held;  // logged while it was read on a worker
    };

    const Registry& registry_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> order_;
    struct Ahead {
        std::string name;
        std::future<Parsed> parsed;
    };
    std::unique_ptr<Ahead> ahead_;  // last: a running parse ends before the entries go
};

// Reads a whole file within the data size limit; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace eng
