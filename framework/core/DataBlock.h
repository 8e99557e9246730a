// An owned block of bytes that knows its length: the raw data of site objects
// (picture source bytes, movies, attached files) and other heap blocks whose size is
// their length.
#pragma once
#include "framework/core/Types.h"
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

class CDataBlock {
public:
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
        m_data.reset(p);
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
    // which case the block is as it was.
    bool Reserve(std::size_t capacity)
    {
        if (capacity <= m_capacity)
            return true;
        BYTE* p = new (std::nothrow) BYTE[capacity];
        if (!p)
            return false;
        if (m_size)
            std::memcpy(p, m_data.get(), m_size);
        m_data.reset(p);
        m_capacity = capacity;
        return true;
    }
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
    std::unique_ptr<BYTE[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
