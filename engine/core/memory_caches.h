#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// What one cache gave back: how many entries, and about how many bytes.
struct CacheFreed {
    size_t items = 0;
    size_t bytes = 0;
};

// While it lives, a cache that can be rebuilt on demand is on the list of
// what a low-memory notice drops; it leaves the list when this goes.
class CacheRegistration {
  public:
    CacheRegistration() = default;
    explicit CacheRegistration(uint64_t id) : id_(id) {}
    CacheRegistration(CacheRegistration&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    CacheRegistration& operator=(CacheRegistration&& other) noexcept;
    CacheRegistration(const CacheRegistration&) = delete;
    CacheRegistration& operator=(const CacheRegistration&) = delete;
    ~CacheRegistration();

  private:
    uint64_t id_ = 0;
};

// The one place caches register how to drop themselves, so the system's
// request for memory reaches every subsystem that holds one. `drop` empties
// the cache (its owner rebuilds what it needs when next asked) and says what
// it freed. Main thread only, like the caches themselves.
[[nodiscard]] CacheRegistration RegisterCache(std::string name, std::function<CacheFreed()> drop);

struct DroppedCache {
    std::string name;
    CacheFreed freed;
};
// Drops every registered cache, in the order they registered.
std::vector<DroppedCache> DropCaches();
// One line for the log: "freed 8.2 MB: glyph pages 2 (8.0 MB), prefabs 14".
std::string DescribeDropped(const std::vector<DroppedCache>& dropped);

}  // namespace eng
