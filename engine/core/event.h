#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

// A multicast event raised synchronously in subscription order.
//
// - Adding the same listener twice adds it twice; removing removes one.
// - Raising with no listeners does nothing.
// - Listeners may add or remove (themselves or others) while it is being raised:
//   each listener present when the raise began is called at most once, and not
//   at all if it was removed before its turn; listeners added meanwhile wait
//   for the next raise.
//
// A listener is identified by a key (usually the subscribing object) plus a
// tag telling apart several handlers of one object, so that Remove finds it.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    void Add(const void* key, int tag, Handler handler) {
        listeners_.push_back(std::make_shared<Entry>(Entry{key, tag, std::move(handler), false}));
    }
    // Member-function form: event.Add(this, &CarController::FinishDedect__OnFinishLine).
    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        Add(object, TagOf(method), [object, method](Args... args) { (object->*method)(args...); });
    }
    bool Remove(const void* key, int tag) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if ((*it)->key == key && (*it)->tag == tag) {
                (*it)->removed = true;
                listeners_.erase(it);
                return true;
            }
        return false;
    }
    template <class T>
    bool Remove(T* object, void (T::*method)(Args...)) {
        return Remove(object, TagOf(method));
    }

    void Raise(Args... args) const {
        if (listeners_.empty()) return;
        const auto snapshot = listeners_;  // entries removed meanwhile are flagged
        for (const auto& e : snapshot)
            if (!e->removed) e->handler(args...);
    }

    size_t size() const { return listeners_.size(); }
    void Clear() {
        for (auto& e : listeners_)
            e->removed = true;
        listeners_.clear();
    }

  private:
    struct Entry {
        const void* key;
        int tag;
        Handler handler;
        bool removed;
    };

    // Member-function pointers cannot be ordered or hashed portably; give each
    // distinct one a small number the first time it is seen.
    template <class M>
    static int TagOf(M method) {
        static std::vector<M> seen;
        auto it = std::find(seen.begin(), seen.end(), method);
        if (it != seen.end()) return static_cast<int>(it - seen.begin());
        seen.push_back(method);
        return static_cast<int>(seen.size() - 1);
    }

    std::vector<std::shared_ptr<Entry>> listeners_;
};

}  // namespace eng
