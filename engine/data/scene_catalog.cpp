/*
 * Keeps the scenes under their names and turns a requested one into a build: its text is fetched,
 * parsed and checked, then handed to SceneFileBuild. ParseAhead can do the parsing early on a
 * worker, and the next Begin uses up that result or drops it. A scene that fails to parse is
 * logged and yields a null build.
 */
#include "engine/data/scene_catalog.h"

#include "engine/core/log.h"
#include "engine/data/json_reader.h"
#include "engine/data/scene_build.h"

namespace eng {

bool ReadTextFile(const std::string& path, std::string& out) {
    std::string error;
    return ReadDataFile(path, out, error);
}

void SceneCatalog::AddFile(const std::string& name, const std::string& path) {
    // Adding a known name again replaces its source but keeps its place in the order.
    if (!entries_.count(name)) order_.push_back(name);
    entries_[name] = {path, nullptr};
}

void SceneCatalog::AddGenerated(const std::string& name, Generator generator) {
    if (!entries_.count(name)) order_.push_back(name);
    entries_[name] = {"", std::move(generator)};
}

const std::string& SceneCatalog::first() const {
    // Static, so the returned reference stays valid when there are no scenes.
    static const std::string none;
    return order_.empty() ? none : order_.front();
}

bool SceneCatalog::Text(const std::string& name, std::string& text, std::string& where,
                        std::string& error) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return error = "scene '" + name + "' is not in the build", false;
    if (it->second.generator) {
        where = "generated scene '" + name + "'";
        text = it->second.generator(name);
        return true;
    }
    where = it->second.path;
    if (!ReadDataFile(it->second.path, text, error)) return error = "scene '" + name + "': " + error, false;
    return true;
}

bool SceneCatalog::Parse(const std::string& name, SceneDesc& desc, std::string& error) const {
    std::string text, where;
    return Text(name, text, where, error) && ParseSceneFile(text, where, registry_, desc, error);
}

void SceneCatalog::ParseAhead(const std::string& name) {
    // Replacing an earlier parse waits for it, as a future from std::async blocks when destroyed.
    ahead_ = std::make_unique<Ahead>();
    ahead_->name = name;
    ahead_->parsed = std::async(std::launch::async, [this, name] {
        // Holds back what the worker logs, so that Begin can write it on its own thread.
        log::Hold hold;
        Parsed p;
        p.ok = Parse(name, p.desc, p.error);
        p.held = hold.Take();
        return p;
    });
}

std::unique_ptr<SceneBuild> SceneCatalog::Begin(World& world, const std::string& name) {
    Parsed p;
    if (ahead_ && ahead_->name == name) {
        p = ahead_->parsed.get();
        log::Replay(p.held);
    } else {
        p.ok = Parse(name, p.desc, p.error);
    }
    ahead_.reset();  // taken, or of a scene not wanted now (waits for it to end)
    if (!p.ok) {
        log::Error(p.error + " (load refused, the current scene stays)");
        return nullptr;
    }
    return std::make_unique<SceneFileBuild>(world, registry_, std::move(p.desc));
}

}  // namespace eng
