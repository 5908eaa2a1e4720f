/*
 * Spreads indices over threads through a shared counter, so a thread that finishes early simply
 * takes the next one.
 */
#include "engine/core/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace eng {

void ParallelFor(size_t count, const std::function<void(size_t)>& body) {
    // hardware_concurrency may return 0, hence the minimum of 1; a count of 0 starts no threads.
    const size_t workers = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;)
            body(i);
    };
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; ++w)
        threads.emplace_back(work);
    work();  // the calling thread takes its share
    for (auto& t : threads)
        t.join();
}

}  // namespace eng
