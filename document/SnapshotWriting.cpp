#include "document/SnapshotWriting.h"

#include "document/ProjectFormat.h"
#include "document/UndoRecord.h"
#include "framework/core/CArchive.h"
#include "model/Item.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cstring>

namespace {

// A plain pointer: a thread_local with a destructor has the C library register that
// destructor on the thread's first use, and the C library ends the process when that
// registration finds no memory. Made with new, a buffer that cannot be had is an ordinary
// failure (the edit is refused). The main thread's buffer lives as long as the process.
thread_local CMemFile* t_snapshotBuffer = nullptr;
thread_local bool t_snapshotBufferBusy = false;

// The size of the last record written on this thread: a record with no memory to reuse
// starts with room for one like it rather than growing to it.
thread_local std::size_t t_lastRecordSize = 0;

// Records from this size on are written into memory mapped in large pages: a page's record
// of megabytes touched 4 kB at a time was most of the first edits after an open.
constexpr std::size_t kMapFrom = std::size_t(1) << 20;

// Set by tests: every record's memory is refused.
std::atomic<bool> g_recordMemoryFails{false};

// Memory for at least bytes, mapped from kMapFrom on.
bool ReserveRecordMemory(CDataBlock& block, std::size_t bytes)
{
    if (g_recordMemoryFails.load(std::memory_order_relaxed))
        return false;
    return block.Reserve(bytes, bytes >= kMapFrom ? CDataBlock::Memory::Mapped : CDataBlock::Memory::Heap);
}

// A copy of size bytes at data in memory of its size; throws when memory runs out.
CDataBlock RecordMemoryCopy(const BYTE* data, std::size_t size)
{
    CDataBlock block;
    if (!ReserveRecordMemory(block, size))
        AfxThrowMemoryException();
    if (size != 0)
        std::memcpy(block.Data(), data, size);
    block.SetSize(size);
    return block;
}

// A file that writes into a block's memory, grown as it is written.
class CRecordBlockFile final : public CFile {
public:
    explicit CRecordBlockFile(CDataBlock& block) : m_block(block) { m_block.SetSize(0); }
    void Close() override {}
    void Abort() override {}
    void Flush() override {}
    UINT Read(void*, UINT) override { return 0; }
    void Write(const void* buf, UINT count) override
    {
        if (!count)
            return;
        const std::size_t end = m_pos + count;
        if (end > m_block.Capacity() && !ReserveRecordMemory(m_block, std::max(end, m_block.Capacity() * 2)))
            AfxThrowMemoryException();
        std::memcpy(m_block.Data() + m_pos, buf, count);
        m_pos = end;
        if (end > m_block.Size())
            m_block.SetSize(end);
    }
    std::uint64_t Seek(std::int64_t offset, UINT from) override
    {
        const std::int64_t base = from == begin ? 0 : std::int64_t(from == current ? m_pos : m_block.Size());
        if (base + offset < 0 || std::uint64_t(base + offset) > m_block.Size())
            throw CFileException(CFileException::badSeek, 0, m_path);
        m_pos = std::size_t(base + offset);
        return m_pos;
    }
    std::uint64_t GetPosition() const override { return m_pos; }
    std::uint64_t GetLength() const override { return m_block.Size(); }
    void SetLength(std::uint64_t length) override
    {
        if (length > m_block.Size())
            throw CFileException(CFileException::badSeek, 0, m_path);
        m_block.SetSize(std::size_t(length));
        m_pos = std::min(m_pos, std::size_t(length));
    }

private:
    CDataBlock& m_block;
    std::size_t m_pos = 0;
};

} // namespace

CSnapshotBuffer::CSnapshotBuffer()
{
    if (t_snapshotBufferBusy) {
        m_own = std::make_unique<CMemFile>(4096);
        m_file = m_own.get();
        return;
    }
    if (!t_snapshotBuffer)
        t_snapshotBuffer = new CMemFile(4096);
    m_file = t_snapshotBuffer;
    t_snapshotBufferBusy = true;
    m_file->SetLength(0);
    m_file->SeekToBegin();
}

CSnapshotBuffer::~CSnapshotBuffer()
{
    if (m_own)
        return;
    t_snapshotBufferBusy = false;
    constexpr std::uint64_t kKeepAtMost = std::uint64_t(64) << 20;
    if (m_file->GetLength() > kKeepAtMost) {
        delete t_snapshotBuffer;
        t_snapshotBuffer = nullptr;
    }
}

void CSnapshotBuffer::CopyTo(CDataBlock& out) const
{
    CDataBlock block = RecordMemoryCopy(Data(), Size());
    out.Swap(block);
}

bool CSnapshotBuffer::Equals(const CDataBlock& bytes) const
{
    return Size() == bytes.Size() && (Size() == 0 || std::memcmp(Data(), bytes.Data(), Size()) == 0);
}

std::uint64_t WriteObjectRecord(CItem& object, CFile& file)
{
    CArchive ar(&file, CArchive::store, 4096);
    object.Serialize(ar, project::kMemoryVersion);
    const std::uint64_t extras = ar.GetStoredCount();
    object.SerializeExtra(ar, project::kMemoryVersion);
    ar.Close();
    return extras;
}

void WriteUndoBytes(CUndoStack& stack, CDataBlock& out, const std::function<void(CFile&)>& write)
{
    if (g_recordMemoryFails.load(std::memory_order_relaxed))
        AfxThrowMemoryException(); // (before a dropped record's memory is taken and lost)
    // The memory of a record the stack dropped or, with none that holds a record like the
    // last one, new memory of that size.
    CDataBlock block = stack.TakeSpare();
    constexpr std::size_t kLeast = 4096;
    const std::size_t last = std::max(kLeast, t_lastRecordSize);
    if (block.Capacity() < last) {
        block.SetSize(0); // (nothing of it kept)
        if (!ReserveRecordMemory(block, last + last / 8))
            AfxThrowMemoryException();
    }
    {
        CRecordBlockFile file(block);
        write(file);
    }
    t_lastRecordSize = block.Size();
    block.TrimMapping();
    if (block.Size() < block.Capacity() / 2) {
        CDataBlock fitting = RecordMemoryCopy(block.Data(), block.Size());
        stack.KeepSpare(std::move(block));
        out.Swap(fitting);
        return;
    }
    out.Swap(block);
}

void PrepareUndoMemory(CUndoStack& stack, std::size_t bytes)
{
    if (bytes == 0)
        return;
    // The second edit's record, made from the first one's, is written while that one stands:
    // memory for both.
    const int blocks = shared_snapshots::Enabled() ? 2 : 1;
    for (int i = 0; i < blocks; ++i) {
        CDataBlock block;
        if (!ReserveRecordMemory(block, bytes + bytes / 8))
            return; // (the first records then find their memory as any other does)
        // Touched now, as writing the record would.
        std::memset(block.Data(), 0, block.Capacity());
        t_lastRecordSize = bytes;
        stack.KeepSpare(std::move(block));
    }
}

void SetRecordMemoryFailsForTests(bool fails) { g_recordMemoryFails.store(fails, std::memory_order_relaxed); }
namespace shared_snapshots {

namespace {
std::atomic<bool> g_enabled{true};
std::mutex g_countsMutex;
Totals g_counts;
} // namespace

void SetEnabled(bool enabled) { g_enabled = enabled; }
bool Enabled() { return g_enabled; }

Totals Counts()
{
    std::lock_guard lock(g_countsMutex);
    return g_counts;
}

void ResetCounts()
{
    std::lock_guard lock(g_countsMutex);
    g_counts = Totals{};
}

void Count(std::uint64_t taken, std::uint64_t written)
{
    std::lock_guard lock(g_countsMutex);
    ++g_counts.records;
    g_counts.taken += taken;
    g_counts.written += written;
}

void CountCompared(std::uint64_t items)
{
    std::lock_guard lock(g_countsMutex);
    g_counts.compared += items;
}

} // namespace shared_snapshots
