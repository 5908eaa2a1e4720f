#pragma once

#include <memory>
#include <vector>

namespace eng {

namespace detail {

// What a connection needs of the listener list it belongs to, whatever the
// event's arguments.
struct SlotBase {
    bool removed = false;  // flagged so a raise in progress skips it
};
class SlotList {
  public:
    virtual ~SlotList() = default;
    virtual void Erase(const SlotBase* slot) = 0;
};

}  // namespace detail

// One listener of an event, disconnected when this is dropped or replaced.
// Movable, not copyable: exactly one owner decides when the listener leaves.
// Safe in either order of destruction: once the event is gone, dropping the
// connection does nothing.
class [[nodiscard]] ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(std::weak_ptr<detail::SlotList> list, std::weak_ptr<detail::SlotBase> slot)
        : list_(std::move(list)), slot_(std::move(slot)) {}
    ScopedConnection(ScopedConnection&& other) noexcept = default;
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            list_ = std::move(other.list_);
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Disconnect(); }

    void Disconnect() {
        auto list = list_.lock();
        auto slot = slot_.lock();
        list_.reset();
        slot_.reset();
        if (list && slot) list->Erase(slot.get());
    }
    // False once disconnected, or when the event itself is gone.
    bool connected() const {
        auto slot = slot_.lock();
        return slot && !slot->removed && !list_.expired();
    }

  private:
    std::weak_ptr<detail::SlotList> list_;
    std::weak_ptr<detail::SlotBase> slot_;
};

// Several connections dropped together (a component's, on disable or destroy).
class Connections {
  public:
    void Add(ScopedConnection connection) { held_.push_back(std::move(connection)); }
    void Clear() {
        // Moved out first: a disconnect never runs code that could add here,
        // but the list stays consistent even if it did.
        auto held = std::move(held_);
        held_.clear();
    }
    size_t size() const { return held_.size(); }

  private:
    std::vector<ScopedConnection> held_;
};

}  // namespace eng
