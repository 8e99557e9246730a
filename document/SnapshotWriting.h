// How an object's bytes are written for an undo record, a Cancel or the no-change check:
// the one path every snapshot takes, so that making a record cheaper (its memory sized or
// shared) is done here. Only the document's own files use it (and tests, to make a record's
// memory fail).
#pragma once
#include "framework/core/CFile.h"
#include "framework/core/DataBlock.h"

#include <cstdint>
#include <functional>
#include <memory>

class CItem;
class CUndoStack;

// A memory file kept between snapshots on each thread: a page of thousands of items writes
// megabytes, and memory touched for the first time costs a page fault every 4 kB. A
// snapshot written while the thread's buffer is in use gets one of its own.
class CSnapshotBuffer {
public:
    CSnapshotBuffer();
    ~CSnapshotBuffer();
    CSnapshotBuffer(const CSnapshotBuffer&) = delete;
    CSnapshotBuffer& operator=(const CSnapshotBuffer&) = delete;

    CMemFile& File() { return *m_file; }
    const BYTE* Data() const { return m_file->Data(); }
    std::size_t Size() const { return std::size_t(m_file->GetLength()); }
    // A copy of what was written; throws when memory runs out.
    void CopyTo(CDataBlock& out) const;
    // Whether what was written equals bytes.
    bool Equals(const CDataBlock& bytes) const;

private:
    CMemFile* m_file = nullptr;
    std::unique_ptr<CMemFile> m_own;
};

// Writes an object's record and extra values in the memory layout; returns where the extra
// values begin.
std::uint64_t WriteObjectRecord(CItem& object, CFile& file);

// Writes what `write` puts in a file into out, the bytes of a new undo record of stack: in
// the memory of a record the stack dropped before, or a block sized like the last record
// written (its size is not known before), never into a buffer copied afterwards (megabytes
// for a large page, each edit). Memory of a megabyte and more is mapped in large pages. A
// block more than twice the record's size is given back to the stack for a later record
// and the record gets one that fits.
void WriteUndoBytes(CUndoStack& stack, CDataBlock& out, const std::function<void(CFile&)>& write);

// The memory the first record after an open is written into, had while the project is
// opened: room for a record of bytes (and an eighth more), touched now and given to the
// stack as the memory of a record dropped; a failure leaves the stack as it was.
void PrepareUndoMemory(CUndoStack& stack, std::size_t bytes);

// While set, no memory can be had for a record's bytes, as when the process is near its
// limit: writing a record throws the memory exception. For tests.
void SetRecordMemoryFailsForTests(bool fails);
// A page's undo record made from the record before it: the bytes of each item known not to
// have changed since (ItemChanges.h) are taken from there, and only the others written. On
// by default; off, every record is written whole. (The undo walk and the shared-record test
// compare what Undo gives back with the records on and off.)
namespace shared_snapshots {
void SetEnabled(bool enabled);
bool Enabled();
struct Totals {
    std::uint64_t records = 0; // records made from the one before
    std::uint64_t taken = 0;   // items whose bytes were taken from the record before
    std::uint64_t written = 0; // items of such records written anew
    // items an Undo wrote again to find them as their record holds them (a layout stamped
    // them without changing them)
    std::uint64_t compared = 0;
};
Totals Counts();
void ResetCounts();
void Count(std::uint64_t taken, std::uint64_t written);
void CountCompared(std::uint64_t items);
} // namespace shared_snapshots
