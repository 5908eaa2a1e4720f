#pragma once

#include <cstddef>
#include <functional>

namespace eng {

// Runs body(0) .. body(count - 1) spread over the machine's cores and returns
// when all are done. For start-up work made of independent pure pieces
// (textures, atlas cells): each call may touch only what its index owns, and
// nothing it calls may use the world, the log or anything else main-thread only.
void ParallelFor(size_t count, const std::function<void(size_t)>& body);

}  // namespace eng
