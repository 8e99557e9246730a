/*
 * Maps anonymous memory as whole 2 MB pages starting on a 2 MB boundary and asks the kernel to
 * back it with huge pages; outside Linux nothing is mapped. The caller keeps the returned length
 * and passes it back to UnmapLargePages.
 */
#include "framework/core/LargePages.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cstdint>

void* tessel::MapLargePages(std::size_t bytes, std::size_t& length)
{
#if defined(__linux__)
    // Keeps the rounding and the extra large page below from wrapping around.
    if (bytes > std::size_t(-1) - 2 * kLargePage)
        return nullptr;
    length = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    // Room to start on a large page; what lies before and after it is given back at once.
    const std::size_t mapped = length + kLargePage;
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(base);
    // Rounds up to the next 2 MB boundary: a base 1 MB past a boundary gives back 1 MB before
    // start and the spare 1 MB after the rounded length.
    const std::uintptr_t start = (at + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
    if (start > at)
        munmap(base, start - at);
    if (at + mapped > start + length)
        munmap(reinterpret_cast<void*>(start + length), at + mapped - (start + length));
    // Only advice: the result is not checked, and the mapping works with ordinary pages either
    // way.
    madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
#else
    (void)bytes;
    length = 0;
    return nullptr;
#endif
}

void tessel::UnmapLargePages(void* p, std::size_t length)
{
#if defined(__linux__)
    if (p && length != 0)
        munmap(p, length);
#else
    (void)p;
    (void)length;
#endif
}
