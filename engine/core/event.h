#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/connection.h"

namespace eng {

// A multicast signal raised synchronously in connection order.
//
// - Connecting the same listener twice makes two connections, called twice;
//   dropping one of them leaves the other.
// - Raising with no listeners does nothing.
// - Listeners may connect or disconnect (themselves or others) while it is
//   being raised: each listener present when the raise began is called at most
//   once, and not at all if it was disconnected before its turn; listeners
//   connected meanwhile wait for the next raise.
//
// Whoever owns a Signal may raise it; hand others an Event (below) so that
// they can only connect.
template <class... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    Signal() : list_(std::make_shared<List>()) {}
    // A signal is an identity its connections point at: never copied.
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() { Clear(); }

    ScopedConnection Connect(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        list_->slots.push_back(slot);
        return ScopedConnection(list_, slot);
    }
    // Member-function form: Connect(this, &CarController::FinishDedect__OnFinishLine).
    // The connection must not outlive `object`: keep it in the object.
    template <class T, class U>
    ScopedConnection Connect(T* object, void (U::*method)(Args...)) {
        return Connect([object, method](Args... args) { (object->*method)(args...); });
    }

    void Raise(Args... args) const {
        if (list_->slots.empty()) return;
        // The copy keeps every slot (and its handler) alive through the raise,
        // even one whose connection is dropped by its own handler.
        const auto snapshot = list_->slots;
        for (const auto& slot : snapshot)
            if (!slot->removed) slot->handler(args...);
    }

    size_t size() const { return list_->slots.size(); }
    void Clear() {
        for (auto& slot : list_->slots)
            slot->removed = true;
        list_->slots.clear();
    }

  private:
    struct Slot : detail::SlotBase {
        Handler handler;
    };
    struct List : detail::SlotList {
        std::vector<std::shared_ptr<Slot>> slots;
        void Erase(const detail::SlotBase* slot) override {
            auto it =
                std::find_if(slots.begin(), slots.end(), [slot](const auto& s) { return s.get() == slot; });
            if (it == slots.end()) return;
            (*it)->removed = true;
            slots.erase(it);
        }
    };

    std::shared_ptr<List> list_;
};

// An event that anyone may connect to and only `Owner` raises:
//     class GUILevelManager { static inline eng::Event<GUILevelManager> OnPause; };
// Connecting returns the connection; the listener stays until it is dropped.
template <class Owner, class... Args>
class Event {
  public:
    using Handler = typename Signal<Args...>::Handler;

    ScopedConnection Connect(Handler handler) { return signal_.Connect(std::move(handler)); }
    template <class T, class U>
    ScopedConnection Connect(T* object, void (U::*method)(Args...)) {
        return signal_.Connect(object, method);
    }
    size_t size() const { return signal_.size(); }

  private:
    friend Owner;
    void Raise(Args... args) const { signal_.Raise(args...); }
    void Clear() { signal_.Clear(); }

    Signal<Args...> signal_;
};

}  // namespace eng
