#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// A freshly started asynchronous load takes at least this many frames, so a
// progress bar is seen moving even for a small scene.
constexpr int kMinAsyncFrames = 3;
// Objects an asynchronous load builds per frame.
constexpr int kAsyncBudget = 200;

void ForEachIn(const std::vector<ObjectRef>& list, const std::function<void(GameObject&)>& visit) {
    for (const auto& o : list) {
        if (!o->alive()) continue;
        visit(*o);
        ForEachIn(o->children(), visit);
    }
}

GameObject* FirstIn(const std::vector<ObjectRef>& list, const std::function<bool(GameObject&)>& match,
                    bool activeOnly) {
    for (const auto& o : list) {
        if (!o->alive() || (activeOnly && !o->activeSelf())) continue;
        if (match(*o)) return o.get();
        if (GameObject* found = FirstIn(o->children(), match, activeOnly)) return found;
    }
    return nullptr;
}

}  // namespace

World::World() = default;

World::~World() {
    Shutdown();
}

// --- objects -------------------------------------------------------------------

ObjectRef World::CreateObject(std::string name, GameObject* parent) {
    ENG_ASSERT_THREAD(thread_, "CreateObject");
    auto o = std::make_shared<GameObject>(*this, std::move(name));
    Spawn(o, parent);
    return o;
}

ObjectRef World::CreateDetached(std::string name) {
    ENG_ASSERT_THREAD(thread_, "CreateDetached");
    return std::make_shared<GameObject>(*this, std::move(name));
}

void World::EnterWorld(GameObject& object) {
    object.inWorld_ = true;
    for (auto& child : object.children_)
        EnterWorld(*child);
}

void World::Spawn(const ObjectRef& root, GameObject* parent) {
    ENG_ASSERT_THREAD(thread_, "Spawn");
    ENG_REFUSE_IF(!root, "Spawn: no object given");
    // In the world twice, it would be stepped twice and destroyed twice.
    ENG_REFUSE_IF(root->inWorld_, "Spawn: " + root->Path() +
                                      " is already in the world; refused (Spawn takes a detached object: "
                                      "CreateDetached, or Instantiate a copy)");
    ENG_REFUSE_IF(root->dead_, "Spawn: " + root->Path() + " was destroyed; refused (Instantiate a new one)");
    EnterWorld(*root);
    root->parent_ = parent;
    if (parent) {
        parent->children_.push_back(root);
    } else {
        roots_.push_back(root);
    }
    MarkStructureChanged();
    MarkOrderChanged();
    IndexTree(*root);
    if (root->activeInHierarchy()) Activate(*root);
}

void World::Destroy(GameObject& object) {
    ENG_ASSERT_THREAD(thread_, "Destroy");
    ENG_ASSERT(&object.world() == this, "Destroy: the object belongs to another world");
    if (object.dead_ || object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyObjects_.push_back(object.shared_from_this());
}

void World::Destroy(Component& component) {
    ENG_ASSERT_THREAD(thread_, "Destroy");
    if (component.dead_ || component.destroyQueued_) return;
    component.destroyQueued_ = true;
    destroyComponents_.push_back(component.shared_from_this());
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    if (root->persistent_ || !root->inWorld_) return;
    ObjectRef ref = root->shared_from_this();
    roots_.erase(std::remove(roots_.begin(), roots_.end(), ref), roots_.end());
    root->persistent_ = true;
    persistent_.push_back(ref);
    MarkStructureChanged();
    MarkOrderChanged();
}

void World::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    ForEachIn(roots_, visit);
    ForEachIn(persistent_, visit);
}

GameObject* World::FindFirst(const std::function<bool(GameObject&)>& match, bool activeOnly) const {
    if (GameObject* found = FirstIn(roots_, match, activeOnly)) return found;
    return FirstIn(persistent_, match, activeOnly);
}

GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* o = FindByPath(nameOrPath);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    return FindFirst([&](GameObject& o) { return o.name == nameOrPath; }, true);
}

GameObject* World::FindWithTag(std::string_view tag) const {
    const std::vector<GameObject*>* list = Tagged(tag);
    return list ? list->front() : nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    const std::vector<GameObject*>* list = Tagged(tag);
    return list ? *list : std::vector<GameObject*>{};
}

// --- the tag index -------------------------------------------------------------------

void World::IndexTree(GameObject& object) {
    // A parent is in the index exactly when it is live, in the world and active
    // in the hierarchy, so a child asks its parent instead of climbing.
    const bool in = !object.dead_ && object.activeSelf_ &&
                    (object.parent_ ? object.parent_->tagSlot_ != GameObject::kNotTagged : object.inWorld_);
    const bool was = object.tagSlot_ != GameObject::kNotTagged;
    if (in && !was) Tag(object);
    if (!in && was) Untag(object);
    // An inactive child is out with its whole subtree, and stays out.
    for (const auto& child : object.children_)
        if (child->activeSelf_ || child->tagSlot_ != GameObject::kNotTagged) IndexTree(*child);
}

void World::Tag(GameObject& object) {
    TagList& list = tags_[object.tag_];
    object.tagSlot_ = list.members.size();
    list.members.push_back(&object);
    if (list.members.size() > 1) list.sorted = false;
}

// Swaps the last one into the gap: leaving is O(1) even for a tag that every
// prop of a level shares, at the cost of a sort on the next find.
void World::Untag(GameObject& object) {
    TagList& list = tags_.find(object.tag_)->second;
    const size_t slot = object.tagSlot_;
    if (slot + 1 != list.members.size()) {
        list.members[slot] = list.members.back();
        list.members[slot]->tagSlot_ = slot;
        list.sorted = false;
    }
    list.members.pop_back();
    object.tagSlot_ = GameObject::kNotTagged;
}

const std::vector<GameObject*>* World::Tagged(std::string_view tag) const {
    const auto it = tags_.find(tag);
    if (it == tags_.end() || it->second.members.empty()) return nullptr;
    TagList& list = it->second;
    if (list.members.size() > 1 && (!list.sorted || list.sortedAt != orderVersion_)) {
        NumberObjects();
        std::sort(list.members.begin(), list.members.end(),
                  [](const GameObject* a, const GameObject* b) { return a->sceneOrder_ < b->sceneOrder_; });
        for (size_t i = 0; i < list.members.size(); ++i)
            list.members[i]->tagSlot_ = i;
        list.sorted = true;
        list.sortedAt = orderVersion_;
    }
    return &list.members;
}

void World::NumberObjects() const {
    if (numberedAt_ == orderVersion_) return;
    uint64_t rank = 0;
    ForEachObject([&](GameObject& o) { o.sceneOrder_ = ++rank; });
    numberedAt_ = orderVersion_;
}

GameObject* World::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto* list : {&roots_, &persistent_})
        for (const auto& r : *list)
            if (r->alive() && r->name == head)
                if (GameObject* o = r->FindChild(rest)) return o;
    return nullptr;
}

// --- activation ------------------------------------------------------------------

void World::Wake(Component& c) {
    if (c.dead_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have disabled it, deactivated its object or destroyed it.
    if (c.enabled_ && !c.enableDelivered_ && !c.dead_ && c.object_->activeInHierarchy()) {
        c.enableDelivered_ = true;
        c.OnEnable();
    }
}

void World::Activate(GameObject& object) {
    if (object.dead_ || !object.inWorld_ || !object.activeInHierarchy()) return;
    // Copies, because a wake step may add components or children.
    const auto components = object.components_;
    for (const auto& c : components)
        Wake(*c);
    const auto children = object.children_;
    for (const auto& child : children)
        if (child->activeSelf_) Activate(*child);
}

void World::Deactivate(GameObject& object) {
    if (object.dead_) return;
    const auto components = object.components_;
    for (const auto& c : components)
        if (c->enableDelivered_) {
            c->enableDelivered_ = false;
            c->RunDisable();
        }
    const auto children = object.children_;
    for (const auto& child : children)
        if (child->activeSelf_) Deactivate(*child);
}

// --- phases ------------------------------------------------------------------------

World::Snapshot World::Components() {
    if (snapshotVersion_ != structureVersion_ || !snapshot_) {
        auto list = std::make_shared<std::vector<std::shared_ptr<Component>>>();
        ForEachObject([&](GameObject& o) {
            for (const auto& c : o.components_)
                list->push_back(c);
        });
        snapshot_ = std::move(list);
        snapshotVersion_ = structureVersion_;
    }
    return snapshot_;
}

void World::RunStarts() {
    const Snapshot snap = Components();
    for (const auto& c : *snap)
        if (c->enableDelivered_ && !c->started_ && !c->dead_) {
            c->started_ = true;
            c->Start();
        }
}

// Runs one step on every started, enabled component of an active object, in
// scene order. Iterates a snapshot that holds the components, so a step that
// adds, disables or destroys things never invalidates the loop.
template <class F>
void World::RunPhase(F&& step) {
    const Snapshot snap = Components();
    for (const auto& c : *snap)
        if (c->enableDelivered_ && c->started_ && !c->dead_) step(*c);
}

void World::Frame(double realDt, const FrameHooks& hooks) {
    ENG_ASSERT_THREAD(thread_, "Frame");
    ENG_ASSERT(realDt >= 0 && std::isfinite(realDt), "Frame: a frame lasts a finite, non-negative time");
    if (shutDown_) return;
    time_.frameReal_ = static_cast<uint64_t>(SecondsToUnits(realDt));
    time_.frameScaled_ = static_cast<uint64_t>(SecondsToUnits(realDt * time_.timeScale));
    time_.real_ += time_.frameReal_;
    time_.scaled_ += time_.frameScaled_;
    ++time_.frameCount_;

    // 1. Input.
    if (hooks.input) hooks.input();

    // 2. Fixed steps, each followed by the physics step and its callbacks.
    accumulator_ += time_.frameScaled_;
    int steps = 0;
    while (accumulator_ >= static_cast<uint64_t>(kUnitsPerTick)) {
        if (steps == time_.maxFixedStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        accumulator_ -= kUnitsPerTick;
        ++steps;
        time_.inFixedStep_ = true;
        RunStarts();
        RunPhase([](Component& c) { c.FixedUpdate(); });
        if (physics_) {
            physics_->Step(Time::fixedDeltaTime());
            physics_->DeliverCallbacks();
        }
        ++time_.fixedStepCount_;
        time_.inFixedStep_ = false;
    }

    // 3. Frame steps.
    RunStarts();
    RunPhase([](Component& c) { c.Update(); });

    // 4. Timed calls and sequences that are due.
    RunTimers();
    RunSequences();

    // 5. Late frame steps.
    RunPhase([](Component& c) { c.LateUpdate(); });

    // 6. Rendering.
    if (hooks.render) hooks.render();

    // 7. End of frame: destroys, scene changes, the store's commit.
    EndOfFrame();
}

void World::HeldFrame(const FrameHooks& hooks) {
    ENG_ASSERT_THREAD(thread_, "HeldFrame");
    if (shutDown_) return;
    time_.frameReal_ = time_.frameScaled_ = 0;
    if (hooks.input) hooks.input();
    if (hooks.render) hooks.render();
    FlushDestroys();
    if (pendingLoad_) ApplyPendingLoad();
    Commit(CommitPoint::EndOfFrame);
}

void World::ApplicationPause(bool paused) {
    const Snapshot snap = Components();
    for (const auto& c : *snap)
        if (c->enableDelivered_ && !c->dead_) c->OnApplicationPause(paused);
    if (paused) Commit(CommitPoint::Pause);
}

void World::ApplicationFocus(bool focused) {
    const Snapshot snap = Components();
    for (const auto& c : *snap)
        if (c->enableDelivered_ && !c->dead_) c->OnApplicationFocus(focused);
}

// --- timed calls and sequences ------------------------------------------------------

void World::ScheduleInvoke(Component& owner, std::string_view op, int64_t ticks) {
    ENG_ASSERT_THREAD(thread_, "Invoke");
    ENG_ASSERT(!op.empty(), "Invoke: a timed call names its operation");
    const uint64_t due = time_.scaled_ + static_cast<uint64_t>(std::max<int64_t>(0, ticks)) * kUnitsPerTick;
    timers_.push_back({owner.weak_from_this(), std::string(op), due, timerOrder_++});
}

void World::RunTimers() {
    if (timers_.empty()) return;
    // One pass: due calls move out, calls of dead owners drop, the rest stay
    // in order. Nothing is allocated in a frame in which nothing is due.
    std::vector<Timer> due;
    size_t kept = 0;
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = timers_[i];
        const auto owner = t.owner.lock();
        if (!owner || owner->dead_) continue;
        if (t.due <= time_.scaled_) {
            due.push_back(std::move(t));
        } else {
            if (kept != i) timers_[kept] = std::move(t);
            ++kept;
        }
    }
    timers_.resize(kept);
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& t : due) {
        auto owner = t.owner.lock();
        if (!owner || owner->dead_) continue;
        std::string error;
        if (!reflection_ || !reflection_->CallOperation(*owner, t.op, error))
            log::Error("timed call '" + t.op + "' on " + owner->gameObject().Path() + " failed: " + error);
    }
}

void World::StartSequence(Component& owner, Sequence sequence) {
    ENG_ASSERT_THREAD(thread_, "StartSequence");
    if (!sequence.valid() || owner.dead_) return;
    auto r = std::make_unique<Running>();
    r->owner = owner.weak_from_this();
    r->sequence = std::move(sequence);
    r->sequence.Resume();  // runs to its first wait, like a direct call would
    if (r->sequence.done()) return;
    ArmWait(*r);
    sequences_.push_back(std::move(r));
}

void World::ArmWait(Running& r) {
    r.startScaled = time_.scaled_;
    r.startReal = time_.real_;
    r.startFrame = time_.frameCount_;
}

bool World::WaitOver(Running& r) {
    const SequenceWait& w = r.sequence.wait();
    switch (w.kind) {
        case SequenceWait::Kind::None:
            return true;
        case SequenceWait::Kind::ScaledTicks:
            return time_.scaled_ - r.startScaled >=
                   static_cast<uint64_t>(std::max<int64_t>(0, w.ticks)) * kUnitsPerTick;
        case SequenceWait::Kind::RealTicks:
            return time_.real_ - r.startReal >=
                   static_cast<uint64_t>(std::max<int64_t>(0, w.ticks)) * kUnitsPerTick;
        // Counted from the frame the wait began in, so a wait begun in this
        // frame's steps (before the sequence phase) still lasts into the next one.
        case SequenceWait::Kind::Frames:
            return time_.frameCount_ - r.startFrame >= static_cast<uint64_t>(w.frames);
        case SequenceWait::Kind::Condition:
            return !w.condition || w.condition();
    }
    return true;
}

void World::RunSequences() {
    // Sequences started during this phase already ran their first step.
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        Running& r = *sequences_[i];
        auto owner = r.owner.lock();
        if (!owner || owner->dead_ || r.sequence.done()) continue;
        if (!WaitOver(r)) continue;
        r.sequence.Resume();
        if (!r.sequence.done()) ArmWait(r);
    }
    std::erase_if(sequences_, [](const std::unique_ptr<Running>& r) {
        auto owner = r->owner.lock();
        return !owner || owner->dead_ || r->sequence.done();
    });
}

// --- end of frame -------------------------------------------------------------------

void World::LoadScene(const std::string& name) {
    ENG_ASSERT_THREAD(thread_, "LoadScene");
    pendingLoad_ = name;
    CancelAsync();
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    ENG_ASSERT_THREAD(thread_, "LoadSceneAsync");
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    std::unique_ptr<SceneBuild> build = sceneSource_ ? sceneSource_->Begin(*this, name) : nullptr;
    if (!build) {
        if (!sceneSource_) log::Error("scene '" + name + "' cannot load: no scene source");
        op->failed = true;
        op->isDone = true;
        return op;
    }
    // The latest request wins, whichever kind it is.
    CancelAsync();
    pendingLoad_.reset();
    async_ = std::make_unique<AsyncLoad>(AsyncLoad{op, std::move(build), 0});
    return op;
}

void World::EndOfFrame() {
    FlushDestroys();

    if (pendingLoad_) {
        ApplyPendingLoad();
    } else if (async_) {
        AsyncLoad& a = *async_;
        ++a.frames;
        if (!a.build->done() && !a.build->Step(kAsyncBudget)) {
            CancelAsync();
        } else {
            const float frameShare = std::min(1.0f, static_cast<float>(a.frames) / kMinAsyncFrames);
            a.op->progress = 0.9f * std::min(a.build->progress(), frameShare);
            if (a.build->done() && a.frames >= kMinAsyncFrames) {
                auto op = a.op;
                auto roots = a.build->TakeRoots();
                async_.reset();
                SwapScene(op->sceneName, std::move(roots));
                op->progress = 1.0f;
                op->isDone = true;
            }
        }
    }

    Commit(CommitPoint::EndOfFrame);
}

bool World::ApplyPendingLoad() {
    const std::string name = std::move(*pendingLoad_);
    pendingLoad_.reset();
    std::unique_ptr<SceneBuild> build = sceneSource_ ? sceneSource_->Begin(*this, name) : nullptr;
    if (!build && !sceneSource_) log::Error("scene '" + name + "' cannot load: no scene source");
    bool ok = build != nullptr;
    while (ok && !build->done())
        ok = build->Step(1 << 30);
    if (ok) SwapScene(name, build->TakeRoots());
    if (!ok && build) Discard(*build);
    return ok;
}

bool World::LoadSceneNow(const std::string& name) {
    FlushDestroys();
    LoadScene(name);
    const bool ok = ApplyPendingLoad();
    Commit(CommitPoint::SceneChange);
    return ok;
}

void World::FlushDestroys() {
    // A destroy step may destroy more; loop until the queues stay empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& c : components) {
            if (c->dead_) continue;
            if (c->enableDelivered_) {
                c->enableDelivered_ = false;
                c->RunDisable();
            }
            c->RunDestroy();
            c->dead_ = true;
            buried_.push_back(c);
            if (c->object_) {
                auto& list = c->object_->components_;
                list.erase(std::remove(list.begin(), list.end(), c), list.end());
            }
            MarkStructureChanged();
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& o : objects)
            if (!o->dead_) DestroyTree(*o);
    }
    // Only once every destroy step of this batch ran, so that none of them
    // finds a reference of another dead component already dropped.
    const auto buried = std::move(buried_);
    buried_.clear();
    if (reflection_)
        for (const auto& c : buried)
            reflection_->DropDeadReferences(*c);
}

void World::DestroyTree(GameObject& object) {
    if (object.inWorld_ && object.activeInHierarchy()) Deactivate(object);
    std::function<void(GameObject&)> destroySteps = [&](GameObject& o) {
        const auto components = o.components_;
        for (const auto& c : components)
            if (!c->dead_) c->RunDestroy();
        const auto children = o.children_;
        for (const auto& child : children)
            destroySteps(*child);
    };
    destroySteps(object);
    DetachFromParent(object);
    Bury(object);
    MarkStructureChanged();
}

void World::DetachFromParent(GameObject& object) {
    ObjectRef self = object.shared_from_this();
    // Keep the last world pose readable through references that remain.
    const glm::vec3 pos = object.transform_.position();
    const glm::quat rot = object.transform_.rotation();
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
        object.parent_ = nullptr;
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), self), roots_.end());
        persistent_.erase(std::remove(persistent_.begin(), persistent_.end(), self), persistent_.end());
    }
    object.transform_.localPosition = pos;
    object.transform_.localRotation = rot;
}

// Marks a detached tree dead and drops the object -> component links, which
// breaks the ownership cycle (a component keeps its object readable, not the
// other way round once dead).
void World::Bury(GameObject& object) {
    object.dead_ = true;
    object.inWorld_ = false;
    if (object.tagSlot_ != GameObject::kNotTagged) Untag(object);
    for (auto& c : object.components_) {
        c->dead_ = true;
        c->enableDelivered_ = false;
        c->whileEnabled_.Clear();  // never woken components may still hold some
        c->untilDestroyed_.Clear();
        buried_.push_back(c);
    }
    object.components_.clear();
    for (auto& child : object.children_) {
        child->parent_ = nullptr;
        Bury(*child);
    }
    object.children_.clear();
}

void World::SwapScene(const std::string& name, std::vector<ObjectRef> newRoots) {
    Commit(CommitPoint::SceneChange);
    const auto old = roots_;
    for (const auto& r : old)
        if (!r->dead_) DestroyTree(*r);
    FlushDestroys();
    roots_.clear();

    sceneName_ = name;
    ++sceneLoads_;
    for (const auto& r : newRoots) {
        EnterWorld(*r);
        r->parent_ = nullptr;
        roots_.push_back(r);
    }
    MarkStructureChanged();
    MarkOrderChanged();
    // The whole new scene is found by tag before its first wake, as it was by the walk.
    for (const auto& r : newRoots)
        IndexTree(*r);
    log::Info("scene '" + name + "' loaded");
    for (const auto& r : newRoots)
        if (r->activeSelf_) Activate(*r);
    if (onSceneLoaded) onSceneLoaded(name);
}

void World::CancelAsync() {
    if (!async_) return;
    async_->op->failed = true;
    async_->op->isDone = true;
    Discard(*async_->build);
    async_.reset();
}

// A build that never reached the scene: its objects and components hold each
// other, so they are buried like destroyed ones or they would never be freed.
void World::Discard(SceneBuild& build) {
    for (const auto& r : build.TakeRoots())
        if (r) Bury(*r);
}

void World::Commit(CommitPoint point) {
    if (onCommitPoint) onCommitPoint(point);
}

void World::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    CancelAsync();
    FlushDestroys();
    for (auto* list : {&roots_, &persistent_}) {
        const auto copy = *list;
        for (const auto& r : copy)
            if (!r->dead_) DestroyTree(*r);
    }
    FlushDestroys();
    // Last, so that what destroy steps wrote is kept too.
    Commit(CommitPoint::Quit);
    roots_.clear();
    persistent_.clear();
    timers_.clear();
    sequences_.clear();
    snapshot_.reset();
    tags_.clear();
}

}  // namespace eng
