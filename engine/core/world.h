#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_source.h"
#include "engine/core/sequence.h"
#include "engine/core/time.h"

namespace eng {

// Moments at which the preference store must hold every change made so far.
enum class CommitPoint { EndOfFrame, Pause, SceneChange, Quit };

// One running game: the live scene, the objects that survive scene changes,
// the clocks, timed calls and sequences. The order of one frame is written
// once, in Frame(), and described in docs/frame.md.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    std::mt19937& random() { return random_; }
    void Seed(uint32_t seed) { random_.seed(seed); }

    // --- wiring ------------------------------------------------------------------
    void SetReflection(Reflection* r) { reflection_ = r; }
    Reflection* reflection() const { return reflection_; }
    void SetSceneSource(SceneSource* s) { sceneSource_ = s; }
    SceneSource* sceneSource() const { return sceneSource_; }
    void SetPhysics(PhysicsHook* p) { physics_ = p; }
    // Called at every commit point (the app commits the preference store there).
    std::function<void(CommitPoint)> onCommitPoint;
    // Called after each scene swap with the new scene's name.
    std::function<void(const std::string&)> onSceneLoaded;

    // Engine services (input, store, ...) that components look up by type.
    template <class T>
    void SetService(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // A service the world owns, made on first use and gone with the world:
    // for game state that outlives a scene but not the run. A process static
    // would carry it from one world into the next (one test into another).
    template <class T>
    T& OwnedService() {
        if (T* existing = service<T>()) return *existing;
        auto made = std::make_shared<T>();
        T* raw = made.get();
        owned_.push_back(std::move(made));
        SetService<T>(raw);
        return *raw;
    }

    // --- objects -------------------------------------------------------------------
    // A new active object in the live scene (under `parent` when given).
    ObjectRef CreateObject(std::string name, GameObject* parent = nullptr);
    // A new object outside the world, for builders; Spawn puts it in.
    ObjectRef CreateDetached(std::string name);
    // Puts a detached tree into the live scene and wakes it at once.
    void Spawn(const ObjectRef& root, GameObject* parent = nullptr);
    // Deferred to the end of the frame: disable, then destroy.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // The root of `object` survives scene changes from now on.
    void DontDestroyOnLoad(GameObject& object);

    const std::vector<ObjectRef>& roots() const { return roots_; }
    const std::vector<ObjectRef>& persistentRoots() const { return persistent_; }
    // Visits every live object depth-first: scene roots first, then the
    // surviving ones. This is "scene order" everywhere in the engine.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    // The first object in scene order that `match` accepts, and the walk stops
    // there. With activeOnly it goes only through active objects (those under
    // an inactive one are skipped whole): the finds below run every physics
    // step in places, so they neither walk on past a hit nor climb parents.
    GameObject* FindFirst(const std::function<bool(GameObject&)>& match, bool activeOnly) const;

    // Active objects only, like the game expects: by name or "A/B/C" path.
    GameObject* Find(std::string_view nameOrPath) const;
    // By tag, from an index of the objects active in the hierarchy: a lookup,
    // not a walk. Several with one tag come in scene order (the first one for
    // FindWithTag): the index sorts a tag's list by the objects' ranks when it
    // is asked after the hierarchy or the list changed, and ranks all objects
    // afresh (one walk) only when the hierarchy's order changed since.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // Any object, active or not, by path "/A/B/C" or "A/B/C" from a root.
    GameObject* FindByPath(std::string_view path) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    // --- scenes ----------------------------------------------------------------------
    const std::string& activeSceneName() const { return sceneName_; }
    uint64_t sceneLoadCount() const { return sceneLoads_; }
    // Replaces the scene at the end of this frame.
    void LoadScene(const std::string& name);
    // Builds over several frames, reporting progress, then replaces the scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Between frames only (launch, scripts): builds and swaps in a scene now.
    // False, with the reason logged, when it cannot load; the scene stays.
    bool LoadSceneNow(const std::string& name);
    bool loadPending() const { return pendingLoad_.has_value() || async_ != nullptr; }

    // --- the frame ---------------------------------------------------------------------
    struct FrameHooks {
        std::function<void()> input;   // pump platform input
        std::function<void()> render;  // draw the frame
    };
    void Frame(double realDt, const FrameHooks& hooks = {});
    // A frame in which the game stands still (an ad covers it, or the app is
    // away): input and drawing run, no clock moves, and no step, timed call
    // or sequence runs. Destroys and a load asked for meanwhile still happen.
    void HeldFrame(const FrameHooks& hooks = {});
    void ApplicationPause(bool paused);
    void ApplicationFocus(bool focused);
    // Ends the run: commits (Quit) and destroys every object.
    void Shutdown();
    bool shuttingDown() const { return shutDown_; }

    // --- timed calls and sequences ------------------------------------------------------
    // Runs `op` of `owner` once `ticks` fixed steps of scaled time have passed.
    void ScheduleInvoke(Component& owner, std::string_view op, int64_t ticks);
    void StartSequence(Component& owner, Sequence sequence);
    size_t pendingInvokes() const { return timers_.size(); }
    size_t runningSequences() const { return sequences_.size(); }

    // --- used by GameObject ---------------------------------------------------------------
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void MarkStructureChanged() { ++structureVersion_; }
    // Objects came, moved in the hierarchy or changed places among siblings.
    void MarkOrderChanged() { ++orderVersion_; }
    void Wake(Component& component);

  private:
    struct Timer {
        std::weak_ptr<Component> owner;
        std::string op;
        uint64_t due;  // scaled clock units
        uint64_t order;
    };
    struct Running {
        std::weak_ptr<Component> owner;
        Sequence sequence;
        uint64_t startScaled = 0, startReal = 0;  // clock units at which the current wait began
        uint64_t startFrame = 0;                  // frame in which the current wait began
    };
    struct AsyncLoad {
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<SceneBuild> build;
        int frames = 0;
    };
    using Snapshot = std::shared_ptr<const std::vector<std::shared_ptr<Component>>>;

    Snapshot Components();
    void RunStarts();
    template <class F>
    void RunPhase(F&& step);
    void RunTimers();
    void RunSequences();
    void ArmWait(Running& r);
    bool WaitOver(Running& r);
    void EndOfFrame();
    bool ApplyPendingLoad();
    void FlushDestroys();
    void DestroyTree(GameObject& object);
    void Bury(GameObject& object);
    static void EnterWorld(GameObject& object);
    void DetachFromParent(GameObject& object);
    void SwapScene(const std::string& name, std::vector<ObjectRef> roots);
    void CancelAsync();
    void Discard(SceneBuild& build);
    void Commit(CommitPoint point);
    // The tag index: an object is in its tag's list exactly while it is alive,
    // in the world and active in the hierarchy.
    void IndexTree(GameObject& object);
    void Tag(GameObject& object);
    void Untag(GameObject& object);
    const std::vector<GameObject*>* Tagged(std::string_view tag) const;
    void NumberObjects() const;

    friend class GameObject;

    struct TagList {
        std::vector<GameObject*> members;  // each one's tagSlot_ is its index here
        bool sorted = true;                // in scene order as of orderVersion `sortedAt`
        uint64_t sortedAt = 0;
    };
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // First, so that it goes last: destroy steps may still reach a service.
    std::vector<std::shared_ptr<void>> owned_;
    // Mutable: a find sorts a list (and ranks the objects) lazily.
    mutable std::unordered_map<std::string, TagList, TagHash, std::equal_to<>> tags_;
    uint64_t orderVersion_ = 1;
    mutable uint64_t numberedAt_ = 0;

    Time time_;
    check::OwnerThread thread_;  // the main loop's: every entry point below asserts it
    uint64_t accumulator_ = 0;   // scaled clock units not yet run as fixed steps
    std::mt19937 random_{12345u};
    Reflection* reflection_ = nullptr;
    SceneSource* sceneSource_ = nullptr;
    PhysicsHook* physics_ = nullptr;
    std::unordered_map<std::type_index, void*> services_;

    std::vector<ObjectRef> roots_;
    std::vector<ObjectRef> persistent_;
    std::string sceneName_;
    uint64_t sceneLoads_ = 0;

    uint64_t structureVersion_ = 1;
    uint64_t snapshotVersion_ = 0;
    Snapshot snapshot_;

    std::vector<ObjectRef> destroyObjects_;
    std::vector<std::shared_ptr<Component>> destroyComponents_;
    std::vector<std::shared_ptr<Component>> buried_;  // dead, references not yet released

    std::vector<Timer> timers_;
    uint64_t timerOrder_ = 0;
    std::vector<std::unique_ptr<Running>> sequences_;

    std::optional<std::string> pendingLoad_;
    std::unique_ptr<AsyncLoad> async_;
    bool shutDown_ = false;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    FindFirst([&](GameObject& o) { return (found = o.GetComponent<T>()) != nullptr; }, !includeInactive);
    return found;
}

}  // namespace eng
