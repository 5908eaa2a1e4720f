#pragma once

namespace eng {

// Scene loads free a whole scene and the new one's build scratch at once.
// glibc keeps much of that resident: a big freed block raises the size from
// which it maps blocks of their own, so later big buffers (meshes, terrain,
// sounds) come from the heap and leave holes there, and it gives back only
// the top of its heap. Each reload would leave the process a little bigger.

// Once at start: blocks of 256 KB and more are always mapped on their own
// and unmapped when freed, so the big buffers of a load go back whole.
void SetUpAllocator();
// After a scene load: the free pages left in the heap go back too.
void ReturnFreedMemory();
// Where the allocator returns memory by itself, both do nothing.

}  // namespace eng
