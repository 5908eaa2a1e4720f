/*
 * Turns prefab paths into parsed scene descriptions, caches them and builds live objects from
 * them; it also copies objects that are already live. Load looks in the cache, then among the
 * prefabs made ahead, and otherwise parses on the calling thread. A worker and a Load agree on who
 * makes a prefab through one atomic flag per path, and finished results pass between them under
 * the batch's mutex. The cache and the list of batches have no lock, so loading and dropping
 * belong on one thread. Sources must be in place before LoadAhead starts, because the worker reads
 * them unlocked.
 */
#include "engine/data/resources.h"

#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/scene_build.h"
#include "engine/data/scene_catalog.h"

namespace eng {

// Replaces an earlier source with the same prefix. The null generator is what tells Parse to read
// a file.
void Resources::AddFolder(const std::string& prefix, const std::string& directory) {
    sources_[prefix] = {directory, nullptr};
}

Resources::Resources(const Registry& registry) : registry_(registry) {}

void Resources::AddGenerator(const std::string& prefix, Generator generator) {
    sources_[prefix] = {"", std::move(generator)};
}

// Splits at the first slash: "CARS/Jeep_03" gives prefix "CARS" and name "Jeep_03", read from
// Jeep_03.json in that folder unless the source is a generator. A path without a slash uses the
// source added under the empty prefix. Failures come back as text and are not logged here, so Load
// can report them on its own thread.
Resources::Parsed Resources::Parse(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto src = sources_.find(prefix);
    // Names are single path segments: "CARS/../x" must not reach outside the folder.
    if (src == sources_.end() || name.empty() || name.find('/') != std::string::npos || name == "." ||
        name == "..")
        return {nullptr, "resource '" + path + "' not found"};
    std::string text, where;
    if (src->second.generator) {
        auto generated = src->second.generator(name);
        if (!generated) return {nullptr, "resource '" + path + "' not found"};
        text = std::move(*generated);
        where = "resource '" + path + "'";
    } else {
        where = src->second.directory + "/" + name + ".json";
        if (!ReadTextFile(where, text))
            return {nullptr, "resource '" + path + "' not found (no file '" + where + "')"};
    }
    auto desc = std::make_shared<SceneDesc>();
    std::string error;
    if (!ParseSceneFile(text, where, registry_, *desc, error)) return {nullptr, error};
    // The check comes before the resize, which would otherwise add an empty root to a scene that
    // has none.
    if (desc->roots.empty()) return {nullptr, "resource '" + path + "' holds no object"};
    desc->roots.resize(1);
    return {std::move(desc), {}};
}

// All arrays get their full size before the worker starts, so none is resized while two threads
// use it. The flags in `claimed` start out false.
void Resources::LoadAhead(std::vector<std::string> paths) {
    auto batch = std::make_unique<AheadBatch>();
    const size_t n = paths.size();
    batch->paths = std::move(paths);
    batch->claimed = std::make_unique<std::atomic<bool>[]>(n);
    batch->taken.assign(n, false);
    batch->results.resize(n);
    batch->made.assign(n, false);
    // The batch itself stays at this address when its unique_ptr moves into ahead_, so the worker
    // can keep a plain pointer.
    AheadBatch* b = batch.get();
    // One worker: the work is short beside the wait it hides, and more
    // threads would only contend with the driver's loading for the memory map.
    batch->done = std::async(std::launch::async, [this, b, n] {
        for (size_t i = 0; i < n; ++i) {
            // exchange sets the flag and returns its old value in one step, so just one side sees
            // false and makes the prefab.
            if (b->claimed[i].exchange(true)) continue;
            Parsed parsed;
            {
                // Collects what Parse logs on this thread; the entries travel with the result, and
                // Load replays them.
                log::Hold hold;
                parsed = Parse(b->paths[i]);
                parsed.held = hold.Take();
            }
            {
                // The result is stored before `made` is set, both under the lock, so a waiter that
                // sees the flag finds a complete result.
                const std::lock_guard lock(b->mutex);
                b->results[i] = std::move(parsed);
                b->made[i] = true;
            }
            b->madeOne.notify_all();
        }
    });
    ahead_.push_back(std::move(batch));
}

// Claiming every path makes the worker pass over those it has not begun. Destroying a future from
// std::async then blocks until the worker has returned, so the batch is not freed under it.
void Resources::DropAhead() {
    for (const auto& batch : ahead_)
        for (size_t i = 0; i < batch->paths.size(); ++i)
            batch->claimed[i] = true;
    ahead_.clear();  // waits for the one the worker was making
}

std::optional<Resources::Parsed> Resources::TakeAhead(const std::string& path) {
    for (const auto& batch : ahead_) {
        AheadBatch& b = *batch;
        for (size_t i = 0; i < b.paths.size(); ++i) {
            // Taken once: one that failed is made again when next asked for, like any other.
            if (b.taken[i] || b.paths[i] != path) continue;
            b.taken[i] = true;
            // The worker had not begun this one. The claim made here turns it away, and the empty
            // result sends Load to parse the prefab itself.
            if (!b.claimed[i].exchange(true)) return std::nullopt;
            std::unique_lock lock(b.mutex);
            // The wait releases the mutex so the worker can store its result. The predicate covers
            // a result that was ready before the wait and wakeups meant for other paths.
            b.madeOne.wait(lock, [&] { return b.made[i]; });
            return std::move(b.results[i]);
        }
    }
    return std::nullopt;
}

// Only successes are cached, so a missing or bad prefab is tried and logged again at each request.
std::shared_ptr<const SceneDesc> Resources::Load(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    std::optional<Parsed> ahead = TakeAhead(path);
    Parsed parsed = ahead ? std::move(*ahead) : Parse(path);
    // Comes before the error line, so messages keep the order in which they arose. The list is
    // empty for a prefab parsed on this thread.
    log::Replay(parsed.held);
    if (!parsed.desc) {
        log::Error(parsed.error);
        return nullptr;
    }
    cache_[path] = parsed.desc;
    return parsed.desc;
}

// Does a full load: a prefab that exists ends up in the cache, and a missing one writes an error
// to the log.
bool Resources::Exists(const std::string& path) {
    return Load(path) != nullptr;
}

ObjectRef Resources::Instantiate(World& world, const std::string& path, const glm::vec3& position,
                                 const glm::quat& rotation, GameObject* parent) {
    auto desc = Load(path);
    if (!desc) return nullptr;
    auto roots = BuildScene(world, registry_, *desc);
    // Parse accepts no description without a root and trims the rest, so there is one root to
    // take.
    ObjectRef root = roots.front();
    // Placed before Spawn, so the object already has its position and rotation when it enters the
    // world.
    root->transform().localPosition = position;
    root->transform().localRotation = rotation;
    world.Spawn(root, parent);
    return root;
}

namespace {

// Swaps references to copied objects and components for their copies, going into nested lists.
// References that lead outside the copied tree, null references and plain values come back as they
// are: [inner, outer] becomes [copy of inner, outer].
Value Remap(const Value& v, const std::unordered_map<const GameObject*, ObjectRef>& objects,
            const std::unordered_map<const Component*, std::shared_ptr<Component>>& components) {
    if (v.IsObject() && v.AsObject()) {
        auto it = objects.find(v.AsObject().get());
        return it == objects.end() ? v : Value(it->second);
    }
    if (v.IsComponent() && v.AsComponent()) {
        auto it = components.find(v.AsComponent().get());
        return it == components.end() ? v : Value(it->second);
    }
    if (v.IsList()) {
        Value::List l;
        for (const auto& e : v.AsList())
            l.push_back(Remap(e, objects, components));
        return Value(std::move(l));
    }
    return v;
}

}  // namespace

// Works in two passes: the first creates all objects and components, the second copies the fields.
// A field may refer to something later in the tree, so the maps must be complete before any
// reference is translated.
ObjectRef Clone(World& world, const Registry& registry, const GameObject& original, GameObject* parent) {
    std::unordered_map<const GameObject*, ObjectRef> objects;
    std::unordered_map<const Component*, std::shared_ptr<Component>> components;
    std::vector<std::pair<const Component*, Component*>> pairs;

    std::function<ObjectRef(const GameObject&, GameObject*)> copy = [&](const GameObject& src,
                                                                        GameObject* into) {
        ObjectRef o = world.CreateDetached(src.name);
        o->SetTag(src.tag());
        o->layer = src.layer;
        o->SetActive(src.activeSelf());
        o->transform().localPosition = src.transform().localPosition;
        o->transform().localRotation = src.transform().localRotation;
        o->transform().localScale = src.transform().localScale;
        if (into) o->SetParent(into, false);
        objects[&src] = o;
        for (const auto& c : src.components()) {
            // A dead component gets no entry in the map, so a reference to it is not redirected.
            if (!c->alive()) continue;
            auto dup = registry.Create(registry.TypeNameOf(*c));
            if (!dup) continue;  // unregistered types cannot be copied
            dup->SetEnabled(c->enabled());
            o->AddComponent(dup);
            components[c.get()] = dup;
            pairs.emplace_back(c.get(), dup.get());
        }
        for (const auto& child : src.children())
            if (child->alive()) copy(*child, o.get());
        return o;
    };
    ObjectRef root = copy(original, nullptr);
    for (auto [src, dst] : pairs) {
        // Not null here: a pair exists only if Create found the type by its registered name.
        const TypeInfo* info = registry.TypeOf(*src);
        for (const auto& f : info->fields) {
            if (f.kind.kind == Kind::BindingList) {
                // A copied button calls the copies inside its tree, like other references.
                if (!f.getBindings || !f.setBindings) continue;
                Bindings bindings = f.getBindings(*src);
                for (auto& b : bindings)
                    if (auto it = objects.find(b.object.get()); b.object && it != objects.end())
                        b.object = it->second;
                f.setBindings(*dst, std::move(bindings));
                continue;
            }
            std::string error;
            // A value the setter refuses is passed over without a message, and the copy keeps what
            // it was constructed with.
            f.set(*dst, Remap(f.get(*src), objects, components), error);
        }
    }
    // The copied root has no parent yet, so the local values taken over in the first pass give way
    // to the original's position() and rotation(). The scale remains the copied localScale.
    root->transform().localPosition = original.transform().position();
    root->transform().localRotation = original.transform().rotation();
    world.Spawn(root, parent);
    return root;
}

}  // namespace eng
