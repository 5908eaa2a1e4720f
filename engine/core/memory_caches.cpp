/*
 * Keeps a list of named drop functions, each tied by id to a registration object that removes it
 * when destroyed. DropCaches runs them in list order and collects what they report, which
 * DescribeDropped turns into a single line.
 */
#include "engine/core/memory_caches.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace eng {
namespace {

struct Entry {
    uint64_t id;
    std::string name;
    std::function<CacheFreed()> drop;
};

struct List {
    std::vector<Entry> entries;
    // Starts at 1 because id 0 marks a registration that is empty or moved from.
    uint64_t nextId = 1;
};

List& Caches() {
    static List list;
    return list;
}

std::string Megabytes(size_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return buf;
}

}  // namespace

CacheRegistration& CacheRegistration::operator=(CacheRegistration&& other) noexcept {
    if (this != &other) {
        // Takes over the old id, so its destructor removes the entry this object held before. The
        // source is left with 0 and its own destructor then does nothing.
        CacheRegistration gone(id_);  // leaves the list as it goes
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

CacheRegistration::~CacheRegistration() {
    if (!id_) return;
    auto& entries = Caches().entries;
    std::erase_if(entries, [this](const Entry& e) { return e.id == id_; });
}

CacheRegistration RegisterCache(std::string name, std::function<CacheFreed()> drop) {
    List& list = Caches();
    const uint64_t id = list.nextId++;
    list.entries.push_back({id, std::move(name), std::move(drop)});
    return CacheRegistration(id);
}

std::vector<DroppedCache> DropCaches() {
    std::vector<DroppedCache> out;
    // A copy: a drop may make or end another cache's registration.
    const std::vector<Entry> entries = Caches().entries;
    for (const Entry& e : entries)
        if (e.drop) out.push_back({e.name, e.drop()});
    return out;
}

std::string DescribeDropped(const std::vector<DroppedCache>& dropped) {
    size_t total = 0;
    std::string parts;
    for (const DroppedCache& d : dropped) {
        // Bytes count towards the total even when the cache reports no items and is left out of
        // the list. A cache "a" with 2 items and 1,572,864 bytes gives "freed 1.5 MB: a 2 (1.5
        // MB)".
        total += d.freed.bytes;
        if (d.freed.items == 0) continue;
        parts += (parts.empty() ? "" : ", ") + d.name + " " + std::to_string(d.freed.items);
        if (d.freed.bytes > 0) parts += " (" + Megabytes(d.freed.bytes) + ")";
    }
    return "freed " + Megabytes(total) + (parts.empty() ? ": nothing was cached" : ": " + parts);
}

}  // namespace eng
