#include "framework/core/DataBlock.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cstdint>

namespace {

#if defined(__linux__)
// A mapping of at least bytes, starting on a large page, advised for large pages; null when
// none can be had. Its length is rounded up to whole large pages.
BYTE* MapLargePages(std::size_t bytes, std::size_t& length)
{
    constexpr std::size_t page = CDataBlock::kLargePage;
    if (bytes > std::size_t(-1) - 2 * page)
        return nullptr;
    length = (bytes + page - 1) / page * page;
    // Room to start on a large page; what lies before and after it is given back at once.
    const std::size_t mapped = length + page;
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(base);
    const std::uintptr_t start = (at + page - 1) & ~std::uintptr_t(page - 1);
    if (start > at)
        munmap(base, start - at);
    if (at + mapped > start + length)
        munmap(reinterpret_cast<void*>(start + length), at + mapped - (start + length));
    madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<BYTE*>(start);
}
#endif

} // namespace

void tessel::BlockMemoryDeleter::operator()(BYTE* p) const
{
#if defined(__linux__)
    if (length != 0) {
        munmap(p, length);
        return;
    }
#endif
    delete[] p;
}

bool CDataBlock::Reserve(std::size_t capacity, Memory memory)
{
    if (capacity <= m_capacity)
        return true;
#if defined(__linux__)
    if (memory == Memory::Mapped) {
        std::size_t length = 0;
        // A mapping refused (the process's limit of mappings or of address space) leaves
        // the heap, whose memory may still be had.
        if (BYTE* p = MapLargePages(capacity, length)) {
            if (m_size)
                std::memcpy(p, m_data.get(), m_size);
            m_data = std::unique_ptr<BYTE[], Deleter>(p, Deleter{length});
            m_capacity = length;
            return true;
        }
    }
#else
    (void)memory;
#endif
    BYTE* p = new (std::nothrow) BYTE[capacity];
    if (!p)
        return false;
    if (m_size)
        std::memcpy(p, m_data.get(), m_size);
    m_data = std::unique_ptr<BYTE[], Deleter>(p);
    m_capacity = capacity;
    return true;
}

void CDataBlock::TrimMapping()
{
#if defined(__linux__)
    if (!IsMapped())
        return;
    const std::size_t keep = m_size == 0 ? kLargePage : (m_size + kLargePage - 1) / kLargePage * kLargePage;
    if (keep >= m_capacity)
        return;
    munmap(m_data.get() + keep, m_capacity - keep);
    m_capacity = keep;
    m_data.get_deleter().length = keep;
#endif
}
