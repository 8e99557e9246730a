#include "framework/core/HeapGrowth.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tessel {

namespace {

#if defined(__GLIBC__) && defined(__linux__)
constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kWorthIt = std::size_t(16) << 20;
// The C library's own defaults for the two settings changed here.
constexpr int kDefaultTopPad = 128 * 1024;
constexpr int kDefaultTrimThreshold = 128 * 1024;
// Below the smallest threshold at which the C library maps a block of its own.
constexpr std::size_t kProbe = 64 * 1024;
#endif

} // namespace

CHeapGrowth::CHeapGrowth([[maybe_unused]] std::size_t bytes)
{
#if defined(__GLIBC__) && defined(__linux__)
    if (bytes < kWorthIt || bytes > (std::size_t(1) << 30))
        return;
    bytes = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    // freed blocks go back to the top, not to the kernel, until the read is over
    if (mallopt(M_TRIM_THRESHOLD, int(2 * bytes)) != 1 || mallopt(M_TOP_PAD, int(bytes)) != 1)
        return;
    m_bActive = true;
    auto* const before = static_cast<char*>(sbrk(0));
    if (before == reinterpret_cast<char*>(-1))
        return;
    // A few blocks use up what the top holds, so that the heap grows once by the pad.
    void* probes[8] = {};
    int n = 0;
    while (n < 8 && static_cast<char*>(sbrk(0)) == before)
        probes[n++] = std::malloc(kProbe);
    for (int i = 0; i < n; ++i)
        std::free(probes[i]);
    auto* const after = static_cast<char*>(sbrk(0));
    const auto from = (reinterpret_cast<std::uintptr_t>(before) + kLargePage - 1) & ~(kLargePage - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(after) & ~(kLargePage - 1);
    if (after != reinterpret_cast<char*>(-1) && to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

CHeapGrowth::~CHeapGrowth()
{
#if defined(__GLIBC__) && defined(__linux__)
    if (!m_bActive)
        return;
    mallopt(M_TOP_PAD, kDefaultTopPad);
    mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
#endif
}

} // namespace tessel
