/*
 * Holds the out-of-line parts of CDataBlock's memory handling. A nonzero length in the deleter
 * marks a block as a large-page mapping, which is unmapped; a zero length marks a heap array.
 */
#include "framework/core/DataBlock.h"

#include "framework/core/LargePages.h"

void tessel::BlockMemoryDeleter::operator()(BYTE* p) const
{
    if (length != 0) {
        tessel::UnmapLargePages(p, length);
        return;
    }
    delete[] p;
}

bool CDataBlock::Reserve(std::size_t capacity, Memory memory)
{
    // Memory that is already large enough is kept whatever kind it is, so asking for Mapped does
    // not move a heap block.
    if (capacity <= m_capacity)
        return true;
    if (memory == Memory::Mapped) {
        std::size_t length = 0;
        // A mapping refused (the process's limit of mappings or of address space, or no
        // mappings here) leaves the heap, whose memory may still be had.
        if (auto* p = static_cast<BYTE*>(tessel::MapLargePages(capacity, length))) {
            if (m_size)
                std::memcpy(p, m_data.get(), m_size);
            m_data = std::unique_ptr<BYTE[], Deleter>(p, Deleter{length});
            m_capacity = length;
            return true;
        }
    }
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
    if (!IsMapped())
        return;
    // Rounds the size up to whole large pages and keeps at least one page: one byte keeps one
    // page.
    const std::size_t keep = m_size == 0 ? kLargePage : (m_size + kLargePage - 1) / kLargePage * kLargePage;
    if (keep >= m_capacity)
        return;
    tessel::UnmapLargePages(m_data.get() + keep, m_capacity - keep);
    m_capacity = keep;
    // The deleter's length must follow the trimmed mapping, so that destruction unmaps only the
    // pages still mapped.
    m_data.get_deleter().length = keep;
}
