// Undo snapshots: each record holds the archive bytes of one object, written with the
// in-memory version, and the ids that say where they belong. The stack owns its records
// and is bounded by the total size of their bytes, not by their number.
#pragma once
#include "framework/core/CString.h"
#include "framework/core/DataBlock.h"
#include <cstdint>
#include <deque>
#include <memory>

class CUndoRecord {
public:
    CUndoRecord() = default;
    virtual ~CUndoRecord() = default;
    CUndoRecord(const CUndoRecord&) = delete;
    CUndoRecord& operator=(const CUndoRecord&) = delete;

    std::size_t GetSize() const { return m_state.Size(); }

    std::int32_t m_nPageId = 0;      // page (or other top object) the view showed; 0 none
    std::int32_t m_nContainerId = 0; // container recorded or holding the recorded item
    std::int32_t m_nItemId = 0;      // recorded item; 0 when the container was recorded
    // The record holds the whole site (the site's own fields, then every page, header band,
    // footer band and master), for a change that spans pages; the ids are then unused but
    // for the page.
    bool m_bSite = false;
    // Every edit of its step changed only named items of the recorded container (the
    // account each edit ended with): its Undo leaves what the container shows of its own.
    bool m_bOnlyItems = false;
    CDataBlock m_state; // the object's record, nothing else
    // Which state of the project undoing this record gives back (see CKJDoc::IsModified).
    std::uint64_t m_nStateBefore = 0;
    CString m_strDescription; // already translated
    // Given by the stack that pushed it, never twice: names the record while it is kept,
    // whatever the stack trimmed meanwhile.
    std::uint64_t m_nSerial = 0;
};

class CUndoStack {
public:
    static constexpr std::size_t kSizeLimit = 10000000;

    bool IsEmpty() const { return m_records.empty(); }
    std::size_t GetCount() const { return m_records.size(); }
    // Newest record, or null.
    CUndoRecord* GetHead() const { return m_records.empty() ? nullptr : m_records.front().get(); }
    // Record i counted from the newest (0).
    CUndoRecord* GetAt(std::size_t i) const { return i < m_records.size() ? m_records[i].get() : nullptr; }
    std::size_t GetTotalSize() const;

    // Deletes the oldest records while the total is above the limit (the caller pushes
    // afterwards, so the new record is not counted).
    void Trim(std::size_t limit = kSizeLimit);
    // Trims, then pushes the record as the newest; returns the serial it gives the record.
    std::uint64_t Push(std::unique_ptr<CUndoRecord> record, std::size_t limit = kSizeLimit);
    // Takes the newest record out of the stack (the caller restores and drops it).
    std::unique_ptr<CUndoRecord> PopHead();
    void DiscardHead();
    void Clear();
    // The memory of the largest records Trim dropped, for the next record to be written
    // straight into (its size is not known before): on a page whose records are of
    // megabytes, each new one would otherwise be memory mapped afresh and touched page by
    // page. Two are kept, the largest first: a page's record made from the one before is
    // written while that one still stands. A block handed back (KeepSpare) is kept when it
    // is larger than one of them.
    CDataBlock TakeSpare()
    {
        CDataBlock taken = std::move(m_spare);
        m_spare.Swap(m_second);
        return taken;
    }
    void KeepSpare(CDataBlock block)
    {
        if (block.Capacity() > m_second.Capacity())
            m_second.Swap(block);
        if (m_second.Capacity() > m_spare.Capacity())
            m_spare.Swap(m_second);
    }

private:
    std::deque<std::unique_ptr<CUndoRecord>> m_records; // front = newest
    CDataBlock m_spare, m_second;
    std::uint64_t m_nLastSerial = 0;
};
