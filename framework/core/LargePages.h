// Memory of megabytes mapped in 2 MB pages where the kernel gives them: the first touch of
// each 4 kB page costs tens of microseconds on a virtual machine, a stall of tens of
// milliseconds for a block of megabytes written at once; a 2 MB page costs one such touch.
#pragma once
#include <cstddef>

namespace tessel {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

// A mapping of at least bytes starting on a large page, advised for large pages, its
// length (whole large pages) in length; null when none can be had (Linux only: elsewhere
// always null). Given back with munmap(p, length), or in part from a large page on.
void* MapLargePages(std::size_t bytes, std::size_t& length);
// Gives back the mapping at p of length bytes.
void UnmapLargePages(void* p, std::size_t length);

} // namespace tessel
