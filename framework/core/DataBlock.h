// An owned block of bytes that knows its length: the raw data of site objects
// (picture source bytes, movies, attached files) and other heap blocks whose size is
// their length.
#pragma once
#include "framework/core/LargePages.h"
#include "framework/core/Types.h"
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

namespace tessel {
// Frees a CDataBlock's heap memory, or unmaps its mapping (length != 0).
struct BlockMemoryDeleter {
    std::size_t length = 0;
    void operator()(BYTE* p) const;
};
} // namespace tessel

class CDataBlock {
public:
    // Where Reserve takes memory from: the heap, or a mapping of the block's own in large
    // pages (tessel::MapLargePages) for bytes of megabytes written at once; the heap where
    // no mapping can be had.
    enum class Memory { Heap, Mapped };
    // The size mapped blocks are rounded to.
    static constexpr std::size_t kLargePage = tessel::kLargePage;

    CDataBlock() = default;
    CDataBlock(const void* data, std::size_t size) { Assign(data, size); }
    CDataBlock(const CDataBlock& o) { Assign(o.m_data.get(), o.m_size); }
    CDataBlock(CDataBlock&& o) noexcept : m_data(std::move(o.m_data)), m_size(o.m_size), m_capacity(o.m_capacity)
    {
        o.m_size = o.m_capacity = 0;
    }
    CDataBlock& operator=(const CDataBlock& o)
    {
        if (this != &o) {
            CDataBlock t(o);
            Swap(t);
        }
        return *this;
    }
    CDataBlock& operator=(CDataBlock&& o) noexcept
    {
        m_data = std::move(o.m_data);
        m_size = o.m_size;
        m_capacity = o.m_capacity;
        o.m_size = o.m_capacity = 0;
        return *this;
    }

    BYTE* Data() { return m_data.get(); }
    const BYTE* Data() const { return m_data.get(); }
    std::size_t Size() const { return m_size; }
    bool IsEmpty() const { return m_size == 0; }

    // Allocates a block of size bytes (contents undefined); false when memory is short,
    // in which case the old contents are kept.
    bool Allocate(std::size_t size)
    {
        if (size == 0) {
            Free();
            return true;
        }
        BYTE* p = new (std::nothrow) BYTE[size];
        if (!p)
            return false;
        m_data = std::unique_ptr<BYTE[], Deleter>(p);
        m_size = m_capacity = size;
        return true;
    }
    bool Assign(const void* data, std::size_t size)
    {
        CDataBlock t;
        if (!t.Allocate(size))
            return false;
        if (size)
            std::memcpy(t.m_data.get(), data, size);
        Swap(t);
        return true;
    }
    // Holds a copy of size bytes at data in the memory the block already has, when that is
    // large enough and at most twice the size (memory of megabytes taken anew would be
    // mapped fresh, a page fault every 4 kB), else in a new block with an eighth more room;
    // false when memory is short, in which case the old contents are kept.
    bool Refill(const void* data, std::size_t size)
    {
        if (size == 0 || size > m_capacity || size < m_capacity / 2) {
            CDataBlock t;
            if (!t.Allocate(size + size / 8))
                return false;
            t.m_size = size;
            Swap(t);
        }
        if (size)
            std::memcpy(m_data.get(), data, size);
        m_size = size;
        return true;
    }
    // The bytes the block's memory holds (at least Size()).
    std::size_t Capacity() const { return m_capacity; }
    // Memory for at least `capacity` bytes, the bytes held kept: for bytes written into the
    // block where it keeps them (SetSize), not copied there; false when memory is short, in
    // which case the block is as it was. New memory is of the kind asked for (a mapping is
    // rounded up to whole large pages), or the heap's when no mapping can be had.
    bool Reserve(std::size_t capacity, Memory memory = Memory::Heap);
    // Whether the memory is a mapping of the block's own.
    bool IsMapped() const { return m_data && m_data.get_deleter().length != 0; }
    // A mapped block gives back the pages of its mapping past the bytes it holds, rounded
    // up to a large page (pages never touched cost no memory, but they count as taken);
    // a heap block stays as it is.
    void TrimMapping();
    // The block holds the first `size` bytes of its memory (at most Capacity()).
    void SetSize(std::size_t size) { m_size = size < m_capacity ? size : m_capacity; }
    void Free()
    {
        m_data.reset();
        m_size = m_capacity = 0;
    }
    void Swap(CDataBlock& o) noexcept
    {
        std::swap(m_data, o.m_data);
        std::swap(m_size, o.m_size);
        std::swap(m_capacity, o.m_capacity);
    }

private:
    using Deleter = tessel::BlockMemoryDeleter;
    std::unique_ptr<BYTE[], Deleter> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
