/*
 * Sums record sizes, trims the oldest records to fit a byte limit while keeping the largest
 * dropped block's memory, and gives each pushed record a serial.
 */
#include "document/UndoRecord.h"

std::size_t CUndoStack::GetTotalSize() const
{
    std::size_t sum = 0;
    for (const auto& r : m_records)
        sum += r->GetSize();
    return sum;
}

void CUndoStack::Trim(std::size_t limit)
{
    std::size_t sum = GetTotalSize();
    // Walks from the back, the oldest: sizes 6, 3, 4 MB (newest first) and a 10 MB limit give 13,
    // drop 4, stop at 9.
    while (!m_records.empty() && sum > limit) {
        sum -= m_records.back()->GetSize();
        CDataBlock& dropped = m_records.back()->m_state;
        // Only a larger block replaces the spare; the smaller one goes with the popped record.
        if (dropped.Capacity() > m_spare.Capacity())
            m_spare.Swap(dropped);
        m_records.pop_back();
    }
}

std::uint64_t CUndoStack::Push(std::unique_ptr<CUndoRecord> record, std::size_t limit)
{
    if (!record)
        return 0;
    Trim(limit);
    // Serials start at 1, so the 0 returned for a null record never names a pushed one.
    record->m_nSerial = ++m_nLastSerial;
    m_records.push_front(std::move(record));
    return m_nLastSerial;
}

std::unique_ptr<CUndoRecord> CUndoStack::PopHead()
{
    if (m_records.empty())
        return nullptr;
    std::unique_ptr<CUndoRecord> r = std::move(m_records.front());
    m_records.pop_front();
    return r;
}

void CUndoStack::DiscardHead()
{
    if (!m_records.empty())
        m_records.pop_front();
}

void CUndoStack::Clear()
{
    m_records.clear();
    m_spare.Free();
    m_second.Free();
}
