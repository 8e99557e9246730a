// The project's undo records and saved state: snapshots of an object or the whole site
// taken before an edit, the end of an edit (modified flag, upload states, looks) and
// Edit/Undo reading a record back.
#include "document/KJDoc.h"
#include "document/EditLayout.h"

#include "document/EditScope.h"
#include "document/ProjectFormat.h"
#include "framework/core/CFile.h"
#include "model/CanvasLooks.h"
#include "model/Folder.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/Item.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/Translate.h"
#include "model/items/ImageCloneItem.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
namespace {

using ByteRange = std::pair<std::uint64_t, std::uint64_t>;

// Snapshots are written through a buffer kept between them: a page of thousands of items
// writes megabytes, and memory touched for the first time costs a page fault every 4 kB.
// A snapshot written while the thread's buffer is in use gets one of its own.
thread_local std::unique_ptr<CMemFile> t_snapshotBuffer;
thread_local bool t_snapshotBufferBusy = false;

class SnapshotBuffer {
public:
    SnapshotBuffer()
    {
        if (t_snapshotBufferBusy) {
            m_own = std::make_unique<CMemFile>(4096);
            m_file = m_own.get();
            return;
        }
        if (!t_snapshotBuffer)
            t_snapshotBuffer = std::make_unique<CMemFile>(4096);
        m_file = t_snapshotBuffer.get();
        t_snapshotBufferBusy = true;
        Clear();
    }
    ~SnapshotBuffer()
    {
        if (m_own)
            return;
        t_snapshotBufferBusy = false;
        constexpr std::uint64_t kKeepAtMost = std::uint64_t(64) << 20;
        if (m_file->GetLength() > kKeepAtMost)
            t_snapshotBuffer.reset();
    }
    SnapshotBuffer(const SnapshotBuffer&) = delete;
    SnapshotBuffer& operator=(const SnapshotBuffer&) = delete;

    void Clear()
    {
        m_file->SetLength(0);
        m_file->SeekToBegin();
    }
    CMemFile& File() { return *m_file; }
    const BYTE* Data() const { return m_file->Data(); }
    std::size_t Size() const { return std::size_t(m_file->GetLength()); }

private:
    CMemFile* m_file = nullptr;
    std::unique_ptr<CMemFile> m_own;
};

// Writes an object's record and extra values in the memory layout; returns where the
// extra values begin.
std::uint64_t WriteRecord(CItem& object, CFile& file)
{
    CArchive ar(&file, CArchive::store, 4096);
    object.Serialize(ar, project::kMemoryVersion);
    const std::uint64_t extras = ar.GetStoredCount();
    object.SerializeExtra(ar, project::kMemoryVersion);
    ar.Close();
    return extras;
}

void ToBlock(const SnapshotBuffer& buffer, CDataBlock& out)
{
    CDataBlock block;
    if (!block.Assign(buffer.Data(), buffer.Size()))
        AfxThrowMemoryException();
    out.Swap(block);
}

// A file that writes into a block's memory, grown as it is written: an undo record's
// snapshot is written where the record keeps it, not into a buffer and copied from there
// (megabytes for a large page, each edit).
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
        if (end > m_block.Capacity() && !m_block.Reserve(std::max(end, m_block.Capacity() * 2)))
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

// The size of the last record written on this thread: a record with no memory to reuse
// starts with room for one like it rather than growing to it.
thread_local std::size_t t_lastRecordSize = 0;

// Writes a record of what `write` puts in an archive into out, in the memory of a record
// dropped before; a block more than twice the record's size gives it up for one that fits
// (the large memory kept for a later record).
template <typename Writing> void WriteUndoRecord(CUndoStack& stack, CDataBlock& out, const Writing& write)
{
    CDataBlock block = stack.TakeSpare();
    constexpr std::size_t kLeast = 4096;
    const std::size_t hint = std::max(kLeast, t_lastRecordSize + t_lastRecordSize / 8);
    if (block.Capacity() < hint && !block.Reserve(hint))
        AfxThrowMemoryException();
    {
        CRecordBlockFile file(block);
        write(file);
    }
    t_lastRecordSize = block.Size();
    if (block.Size() < block.Capacity() / 2) {
        CDataBlock fitting;
        if (!fitting.Refill(block.Data(), block.Size()))
            AfxThrowMemoryException();
        stack.KeepSpare(std::move(block));
        out.Swap(fitting);
        return;
    }
    out.Swap(block);
}

} // namespace

void CKJDoc::WriteSnapshot(CItem& object, CDataBlock& out)
{
    SnapshotBuffer buffer;
    WriteRecord(object, buffer.File());
    ToBlock(buffer, out);
}

void CKJDoc::ReadSnapshot(CItem& object, const CDataBlock& bytes)
{
    CMemFile file(bytes.Data(), bytes.Size());
    CArchive ar(&file, CArchive::load, 4096);
    object.Serialize(ar, project::kMemoryVersion);
    object.SerializeExtra(ar, project::kMemoryVersion);
}

bool CKJDoc::RecordUndo(CItem* page, CItem* container, CItem* item, const char* description, bool markItems)
{
    if (!container)
        return false;
    auto record = std::make_unique<CUndoRecord>();
    record->m_nItemId = item ? item->m_nSerial : 0;
    record->m_nContainerId = container->m_nSerial;
    record->m_nPageId = page ? page->m_nSerial : 0;
    // a failure here throws before anything is pushed or trimmed
    m_history.Edit().m_pMarked = nullptr;
    m_history.Edit().m_pRecord = nullptr;
    m_history.Edit().m_marks.clear();
    std::vector<CItemBytes> where;
    bool marked = false;
    const bool wholeBody = !item && (dynamic_cast<CPage*>(container) || dynamic_cast<CHeaderFooterItem*>(container));
    if (markItems && wholeBody) {
        // One pass writes the snapshot and tells where each item's bytes lie in it.
        const auto& group = static_cast<CGroupItem&>(*container);
        std::vector<ByteRange> records, extras;
        WriteUndoRecord(m_history.Records(), record->m_state, [&](CFile& file) {
            CChildByteMarks marks(group);
            WriteRecord(*container, file);
            records.swap(marks.m_records);
            extras.swap(marks.m_extras);
        });
        const auto& children = group.GetChildren();
        if (records.size() == children.size() && extras.size() == children.size()) {
            where.reserve(children.size());
            for (std::size_t i = 0; i < children.size(); ++i)
                where.push_back(
                    {children[i].get(), records[i].first, records[i].second, extras[i].first, extras[i].second});
            marked = true;
        }
    } else {
        WriteUndoRecord(m_history.Records(), record->m_state,
                        [&](CFile& file) { WriteRecord(item ? *item : *container, file); });
    }
    record->m_strDescription = Translate(description ? description : "");
    record->m_nStateBefore = m_history.State();
    const CUndoRecord* pushed = record.get();
    m_history.Records().Push(std::move(record));
    if (marked) {
        // The bytes stay in the record, which stays the newest while the edit lasts.
        m_history.Edit().m_marks.swap(where);
        m_history.Edit().m_pMarked = container;
        m_history.Edit().m_pRecord = pushed;
    }
    return true;
}

void CKJDoc::RecordSiteUndo(CItem* page, const char* description)
{
    auto record = std::make_unique<CUndoRecord>();
    record->m_bSite = true;
    record->m_nPageId = page ? page->m_nSerial : 0;
    // The view's chain is cut at the container the record names: here the page, so that
    // nothing it entered (read anew with the rest) is kept.
    record->m_nContainerId = record->m_nPageId;
    // a failure here throws before anything is pushed or trimmed
    WriteSiteSnapshot(record->m_state);
    record->m_strDescription = Translate(description ? description : "");
    record->m_nStateBefore = m_history.State();
    m_history.Edit().m_pMarked = nullptr;
    m_history.Edit().m_pRecord = nullptr;
    m_history.Edit().m_marks.clear();
    m_history.Records().Push(std::move(record));
}

bool CKJDoc::WidenUndoToSite(const CUndoRecord* record)
{
    CUndoRecord* head = m_history.Records().GetHead();
    if (!head || head != record || head->m_bSite || head->m_nItemId != 0)
        return false;
    // Only a page, band or master snapshot stands whole in the site record.
    CItem* container = FindObjectById(head->m_nContainerId);
    if (!container)
        return false;
    auto site = std::make_unique<CUndoRecord>();
    site->m_bSite = true;
    site->m_nPageId = head->m_nPageId;
    site->m_nContainerId = head->m_nPageId;
    site->m_strDescription = head->m_strDescription;
    site->m_nStateBefore = head->m_nStateBefore;
    // The container has changed already: its old bytes come from its own record.
    WriteSiteSnapshot(site->m_state, container, &head->m_state);
    m_history.Edit().m_pMarked = nullptr;
    m_history.Edit().m_pRecord = nullptr;
    m_history.Edit().m_marks.clear();
    m_history.Records().DiscardHead();
    m_history.Records().Push(std::move(site));
    return true;
}

void CKJDoc::WriteSiteSnapshot(CDataBlock& out, const CItem* replaced, const CDataBlock* replacedBytes)
{
    LayOutPendingPages(); // the record holds what a save would write
    SnapshotBuffer buffer;
    {
        CArchive ar(&buffer.File(), CArchive::store, 4096);
        ar << std::int32_t(m_look.m_nPageWidth) << std::int32_t(m_look.m_nPageMargin)
           << std::int32_t(m_look.m_bStretchToBrowser) << std::int32_t(m_look.m_bCenterInBrowser);
        for (CFillStyle* fill : {&m_websiteBackground, &m_allPagesBackground}) {
            fill->Serialize(ar, project::kMemoryVersion);
            fill->SerializeExtension(ar);
        }
        auto writeList = [&](const auto& list) {
            ar << std::int32_t(int(list.size()));
            for (const auto& object : list) {
                ar << std::int32_t(object->m_nSerial);
                if (object.get() == replaced && replacedBytes) {
                    ar.Write(replacedBytes->Data(), replacedBytes->Size());
                    continue;
                }
                object->Serialize(ar, project::kMemoryVersion);
                object->SerializeExtra(ar, project::kMemoryVersion);
            }
        };
        writeList(m_pages);
        writeList(m_headerBands);
        writeList(m_footerBands);
        writeList(m_masters);
        ar.Close();
    }
    ToBlock(buffer, out);
}

std::vector<CItem*> CKJDoc::ReadSiteSnapshot(const CDataBlock& bytes, bool live)
{
    CMemFile file(bytes.Data(), bytes.Size());
    CArchive ar(&file, CArchive::load, 4096);
    std::int32_t width, margin, stretch, center;
    ar >> width >> margin >> stretch >> center;
    CFillStyle scratchFills[2];
    CFillStyle* fills[2] = {live ? &m_websiteBackground : &scratchFills[0],
                            live ? &m_allPagesBackground : &scratchFills[1]};
    for (CFillStyle* fill : fills) {
        fill->Serialize(ar, project::kMemoryVersion);
        fill->SerializeExtension(ar);
    }
    std::vector<CItem*> read;
    auto readList = [&](const auto& list, const std::function<std::unique_ptr<CItem>()>& make) {
        std::int32_t n = 0;
        ar >> n;
        ar.CheckCount(n, 8);
        for (std::int32_t i = 0; i < n; ++i) {
            std::int32_t serial;
            ar >> serial;
            CItem* target = nullptr;
            if (live)
                for (const auto& object : list)
                    if (!target && object->m_nSerial == serial)
                        target = object.get();
            // an object the site no longer has is read past
            std::unique_ptr<CItem> scratch;
            if (!target) {
                scratch = make();
                target = scratch.get();
            }
            target->Serialize(ar, project::kMemoryVersion);
            target->SerializeExtra(ar, project::kMemoryVersion);
            if (!scratch)
                read.push_back(target);
        }
    };
    readList(m_pages, [] { return std::make_unique<CPage>(); });
    readList(m_headerBands, [] { return std::make_unique<CHeaderFooterItem>(); });
    readList(m_footerBands, [] { return std::make_unique<CHeaderFooterItem>(); });
    readList(m_masters, [] { return std::make_unique<CMasterItem>(); });
    if (live) {
        m_look.m_nPageWidth = width;
        m_look.m_nPageMargin = margin;
        m_look.m_bStretchToBrowser = stretch;
        m_look.m_bCenterInBrowser = center;
        for (CFillStyle* fill : fills)
            fill->Render(false);
    }
    return read;
}

void CKJDoc::BindRestored(CItem& object)
{
    // The objects read are new: their styles and classes are measured by, as after a load.
    object.SetSiteStyles(&m_styles);
    BindItemClass(object);
    CItemList inside;
    object.CollectItems(inside);
    for (CItem* i : inside)
        BindItemClass(*i);
}

void CKJDoc::KeepCloneIds()
{
    for (auto& p : m_pages) {
        p->m_cloneIds.clear();
        for (const CItem* c : p->m_clones)
            p->m_cloneIds.push_back(c->m_nSerial);
    }
}

void CKJDoc::RelinkPageClones()
{
    CItemList all;
    CollectAllItems(all);
    std::unordered_map<int, CItem*> bySerial;
    for (CItem* i : all)
        bySerial.emplace(i->m_nSerial, i); // the first of a serial, as FindItemById
    for (auto& p : m_pages) {
        std::vector<int> ids = std::move(p->m_cloneIds);
        p->m_clones.clear();
        p->m_cloneIds.clear();
        for (int id : ids)
            if (const auto found = bySerial.find(id); id != 0 && found != bySerial.end()) {
                PageAddClone(p.get(), found->second);
                p->m_cloneIds.push_back(id);
            }
    }
}

void CKJDoc::SetModifiedFlag(bool modified)
{
    if (modified)
        NewState(false);
    else
        SetState(m_history.State(), m_history.State());
}

void CKJDoc::NewState(bool recorded)
{
    if (m_history.NewState(recorded) && m_onModifiedChanged)
        m_onModifiedChanged();
}

void CKJDoc::SetState(std::uint64_t state, std::uint64_t saved)
{
    if (m_history.SetState(state, saved) && m_onModifiedChanged)
        m_onModifiedChanged();
}

int CKJDoc::HighestSerial() const
{
    int top = 0;
    CItemList all;
    CollectAllItems(all);
    for (CItem* i : all)
        top = std::max(top, i->m_nSerial);
    auto scan = [&top](const auto& list) {
        for (const auto& o : list)
            top = std::max(top, o->m_nSerial);
    };
    scan(m_pages);
    scan(m_masters);
    scan(m_headerBands);
    scan(m_footerBands);
    scan(m_folders);
    scan(m_fileRecords);
    scan(m_textures);
    return top;
}

std::vector<CPage*> CKJDoc::PagesPublishing(CItem* object) const
{
    // The top object that holds the changed one decides which pages publish it.
    CItem* top = nullptr;
    auto holds = [object](CItem* candidate) {
        if (candidate == object)
            return true;
        CItemList inside;
        candidate->CollectItems(inside);
        return std::find(inside.begin(), inside.end(), object) != inside.end();
    };
    for (auto& p : m_pages)
        if (!top && holds(p.get()))
            top = p.get();
    for (auto& b : m_headerBands)
        if (!top && holds(b.get()))
            top = b.get();
    for (auto& b : m_footerBands)
        if (!top && holds(b.get()))
            top = b.get();
    for (auto& m : m_masters)
        if (!top && holds(m.get()))
            top = m.get();
    std::vector<CPage*> pages;
    if (!top)
        return pages;
    for (auto& p : m_pages) {
        if (p.get() == top || p->m_pHeaderBand == top || p->m_pFooterBand == top || p->m_pMaster1 == top
            || p->m_pMaster2 == top)
            pages.push_back(p.get());
    }
    return pages;
}

void CKJDoc::ResetUploadStatesFor(CItem* object)
{
    const std::vector<CPage*> pages = PagesPublishing(object);
    if (pages.empty())
        return;
    object->m_nUploadState = 0;
    for (CPage* p : pages)
        p->m_nUploadState = 0;
}

void CKJDoc::WriteState(CArchive& ar, bool whole) { WriteContents(ar, whole ? Contents::Whole : Contents::Outline); }

void CKJDoc::BeginEdit(bool unsnapshotted)
{
    m_history.Edit().m_pOwnRecord = nullptr;
    m_history.Edit().m_bOutside = false;
    m_history.Edit().m_bKeptWhole = unsnapshotted;
    m_history.Edit().m_settings.Free();
    try {
        SnapshotBuffer buffer;
        {
            CArchive ar(&buffer.File(), CArchive::store, 65536);
            WriteState(ar, unsnapshotted);
            ar.Close();
        }
        ToBlock(buffer, m_history.Edit().m_settings);
    } catch (const std::exception&) {
        m_history.Edit().m_settings.Free(); // the edit then counts as a change, whatever it does
    }
}

CItem* CKJDoc::RecordedObject(const CUndoRecord& record) const
{
    if (record.m_nItemId != 0)
        return FindItemById(record.m_nItemId);
    // mostly a page, band or master: found without walking their items
    if (CItem* top = FindObjectById(record.m_nContainerId))
        return top;
    return FindItemById(record.m_nContainerId);
}

namespace {

// Which of the items no longer have the bytes they had in the snapshot `before` (each
// item's record and extra values at its marks there): all are written one after another
// through one archive into the kept buffer and compared with their old bytes.
std::vector<bool> DifferFrom(const std::vector<CItem*>& items, const std::vector<const CKJDoc::CItemBytes*>& marks,
                             const CDataBlock& before)
{
    SnapshotBuffer buffer;
    std::vector<std::array<std::uint64_t, 3>> now;
    now.reserve(items.size());
    {
        CArchive ar(&buffer.File(), CArchive::store, 65536);
        for (CItem* item : items) {
            const std::uint64_t begin = ar.GetStoredCount();
            item->Serialize(ar, project::kMemoryVersion);
            const std::uint64_t extras = ar.GetStoredCount();
            item->SerializeExtra(ar, project::kMemoryVersion);
            now.push_back({begin, extras, ar.GetStoredCount()});
        }
        ar.Close();
    }
    const auto same = [&](std::uint64_t oldBegin, std::uint64_t oldEnd, std::uint64_t newBegin, std::uint64_t newEnd) {
        return oldBegin <= oldEnd && oldEnd <= before.Size() && oldEnd - oldBegin == newEnd - newBegin
            && std::memcmp(before.Data() + oldBegin, buffer.Data() + newBegin, std::size_t(newEnd - newBegin)) == 0;
    };
    std::vector<bool> differ(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CKJDoc::CItemBytes& m = *marks[i];
        differ[i] = !same(m.recordBegin, m.recordEnd, now[i][0], now[i][1])
            || !same(m.extrasBegin, m.extrasEnd, now[i][1], now[i][2]);
    }
    return differ;
}

} // namespace

bool CKJDoc::TouchedItemsChanged(const CItem& object, const CUndoRecord& record) const
{
    if (m_history.Edit().m_pMarked != &object || m_history.Edit().m_pRecord != &record
        || m_history.Edit().m_marks.empty())
        return false;
    const auto& children = static_cast<const CGroupItem&>(object).GetChildren();
    if (children.size() != m_history.Edit().m_marks.size())
        return true; // an item came or went
    std::vector<CItem*> items;
    std::vector<const CItemBytes*> marks;
    // the few items marked looked up, the page's marks walked once
    std::unordered_map<const CItem*, CItem*> touched;
    for (CItem* t : m_history.Edit().m_touched)
        if (t != &object)
            touched.emplace(t, t);
    for (const CItemBytes& mark : m_history.Edit().m_marks)
        if (const auto found = touched.find(mark.item); found != touched.end()) {
            items.push_back(found->second);
            marks.push_back(&mark);
        }
    if (items.empty())
        return false;
    const std::vector<bool> differ = DifferFrom(items, marks, record.m_state);
    return std::find(differ.begin(), differ.end(), true) != differ.end();
}

bool CKJDoc::EditLeftBytesAlone()
{
    if (m_history.Edit().m_settings.IsEmpty() || m_history.Edit().m_bOutside || m_history.Edit().m_bCss)
        return false;
    try {
        if (const CUndoRecord* record = m_history.Edit().m_pOwnRecord) {
            // The snapshot must hold the whole change: then its bytes tell.
            if (m_history.Edit().m_bKeptWhole || !m_history.Edit().m_bRecorded || m_history.Edit().m_bUnnamed
                || m_history.Records().GetHead() != record || (m_history.Edit().m_bSite && !record->m_bSite))
                return false;
            CDataBlock now;
            if (record->m_bSite) {
                WriteSiteSnapshot(now);
            } else {
                CItem* object = RecordedObject(*record);
                if (!object)
                    return false;
                if (TouchedItemsChanged(*object, *record))
                    return false; // the usual edit: told without writing the page again
                // what was marked changed lies in the object snapshotted (the marks may name
                // items gone since: they are only compared)
                std::unordered_set<const CItem*> inside{object};
                CItemList items;
                object->CollectItems(items);
                inside.insert(items.begin(), items.end());
                for (const CItem* touched : m_history.Edit().m_touched)
                    if (!inside.count(touched))
                        return false;
                WriteSnapshot(*object, now);
            }
            if (now.Size() != record->m_state.Size()
                || (now.Size() != 0 && std::memcmp(now.Data(), record->m_state.Data(), now.Size()) != 0))
                return false;
        } else if (!m_history.Edit().m_bKeptWhole || !m_history.Edit().m_touched.empty() || m_history.Edit().m_bSite) {
            return false; // marked changed, and nothing kept to say it was not
        }
        SnapshotBuffer now;
        {
            CArchive ar(&now.File(), CArchive::store, 65536);
            WriteState(ar, m_history.Edit().m_bKeptWhole);
            ar.Close();
        }
        return now.Size() == m_history.Edit().m_settings.Size()
            && std::memcmp(now.Data(), m_history.Edit().m_settings.Data(), now.Size()) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

void CKJDoc::EndEdit()
{
    bool changed = m_history.Edit().m_bChanged;
    if (changed)
        LayOutEdited(*this, m_history.Edit().m_touched); // as opening the saved project lays it out
    // An edit that left the project's bytes as they were is no change: it records no step,
    // marks nothing and sends no hint.
    const bool nothing = changed && EditLeftBytesAlone();
    if (nothing)
        changed = false;
    if (changed) {
        for (CItem* object : m_history.Edit().m_touched)
            ResetUploadStatesFor(object);
        if (m_history.Edit().m_bSite)
            for (auto& p : m_pages)
                p->m_nUploadState = 0;
        if (m_history.Edit().m_bSite || m_history.Edit().m_bCss)
            m_publishState.m_nCssUploadState = 0;
        // A change its snapshot holds can be undone back to the saved state; any other
        // leaves that state behind.
        NewState(m_history.Edit().m_bRecorded);
    }
    InvalidateEditedLooks();
    const long hint = m_history.FinishEdit(nothing);
    if (changed && m_onEdited) {
        struct Sending {
            bool& flag;
            ~Sending() { flag = false; }
        } sending{m_bSendingEditHint = true};
        m_onEdited(hint);
    }
}

void CKJDoc::InvalidateEditedLooks()
{
    if (m_history.Edit().m_bSite || m_history.Edit().m_bCss || m_history.Edit().m_bUnnamed) {
        canvas_looks::Invalidate();
        return;
    }
    std::vector<CItem*> roots, masters;
    for (auto& p : m_pages)
        roots.push_back(p.get());
    for (auto& b : m_headerBands)
        roots.push_back(b.get());
    for (auto& b : m_footerBands)
        roots.push_back(b.get());
    for (auto& m : m_masters)
        masters.push_back(m.get());
    std::vector<CItem*> changed = m_history.Edit().m_touched;
    if (m_history.Edit().m_pMarked) {
        // The page or band snapshotted whole stands for what of it changed: the items whose
        // bytes differ (or are new). Its own settings show only in the pixels under its
        // items, which each look compares when used.
        const auto root = std::find(roots.begin(), roots.end(), m_history.Edit().m_pMarked);
        if (root == roots.end()) {
            canvas_looks::Invalidate(); // gone with the change
            return;
        }
        changed.erase(std::remove(changed.begin(), changed.end(), m_history.Edit().m_pMarked), changed.end());
        // An edit that marked what it changed (scope.Touch) is taken at its word: only the
        // items marked and those new since the start are stale, found without writing every
        // item of the page again (on a page of thousands, each holds at least its ink box).
        // One that marked only the page is compared item by item.
        const bool named = !changed.empty();
        if (m_history.Records().GetHead() != m_history.Edit().m_pRecord || !m_history.Edit().m_pRecord) {
            canvas_looks::Invalidate(); // the snapshot's bytes are gone: what changed is not known
            return;
        }
        // Those there at the start for which something is kept: only they can be stale.
        const auto& children = static_cast<CGroupItem*>(*root)->GetChildren();
        std::vector<CItem*> there;
        std::vector<const CItemBytes*> thereMarks;
        there.reserve(children.size());
        thereMarks.reserve(children.size());
        // Mostly the items are those of the start, in their order: then no lookup is needed.
        std::size_t same = 0;
        while (same < children.size() && same < m_history.Edit().m_marks.size()
               && children[same].get() == m_history.Edit().m_marks[same].item) {
            there.push_back(children[same].get());
            thereMarks.push_back(&m_history.Edit().m_marks[same]);
            ++same;
        }
        if (same < children.size()) {
            std::unordered_map<const CItem*, const CItemBytes*> byItem;
            for (std::size_t i = same; i < m_history.Edit().m_marks.size(); ++i)
                byItem.emplace(m_history.Edit().m_marks[i].item, &m_history.Edit().m_marks[i]);
            for (std::size_t i = same; i < children.size(); ++i) {
                CItem* child = children[i].get();
                const auto found = byItem.find(child);
                if (found == byItem.end()) {
                    changed.push_back(child);
                } else {
                    there.push_back(child);
                    thereMarks.push_back(found->second);
                }
            }
        }
        // (asked at once: one lock for the page, not one for each item)
        if (named) {
            canvas_looks::InvalidateItems(changed, roots, masters);
            return;
        }
        const std::vector<bool> holding = canvas_looks::HoldingAny(there);
        std::vector<CItem*> kept;
        std::vector<const CItemBytes*> keptMarks;
        for (std::size_t i = 0; i < there.size(); ++i)
            if (holding[i]) {
                kept.push_back(there[i]);
                keptMarks.push_back(thereMarks[i]);
            }
        const std::vector<bool> differ = DifferFrom(kept, keptMarks, m_history.Edit().m_pRecord->m_state);
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (differ[i])
                changed.push_back(kept[i]);
        if (changed.empty())
            return; // nothing any look shows changed
    }
    canvas_looks::InvalidateItems(changed, roots, masters);
}

// The history reads a record back through these functions of the document, and no other.
class CKJDoc::CHistoryDoor final : public CEditHistory::CDocumentSide {
public:
    explicit CHistoryDoor(CKJDoc& doc) : m_doc(doc) {}
    CItem* FindItemById(int id) const override { return m_doc.FindItemById(id); }
    CItem* FindObjectById(int id) const override { return m_doc.FindObjectById(id); }
    int HighestSerial() const override { return m_doc.HighestSerial(); }
    void KeepCloneIds() override { m_doc.KeepCloneIds(); }
    void ReadSnapshot(CItem& object, const CDataBlock& bytes) override { CKJDoc::ReadSnapshot(object, bytes); }
    std::vector<CItem*> ReadSiteSnapshot(const CDataBlock& bytes, bool live) override
    {
        return m_doc.ReadSiteSnapshot(bytes, live);
    }
    void FixupPageAfterLoad(CPage* page) override { m_doc.FixupPageAfterLoad(page); }
    void BindRestored(CItem& object) override { m_doc.BindRestored(object); }
    void RelinkPageClones() override { m_doc.RelinkPageClones(); }
    void ReconnectPictures() override { m_doc.ReconnectPictures(); }
    void UpdateItemLinks() override { m_doc.UpdateItemLinks(); }
    void LayOutRestored(CItem& restored) override { ::LayOutRestored(m_doc, restored); }

private:
    CKJDoc& m_doc;
};

CKJDoc::UndoOutcome CKJDoc::Undo()
{
    if (!CanUndo())
        return UndoOutcome{};
    // A page uploaded since the change holds the changed state on the server: the state
    // read back must go again. One not uploaded since keeps the state the record holds.
    std::unordered_map<const CPage*, int> uploadedSince;
    for (auto& p : m_pages)
        uploadedSince.emplace(p.get(), p->m_nUploadState);
    const int cssState = m_publishState.m_nCssUploadState;
    CFillStyle* const siteFills[] = {&m_websiteBackground, &m_allPagesBackground};
    const int fillStates[] = {m_websiteBackground.m_nUploadState, m_allPagesBackground.m_nUploadState};
    CHistoryDoor door(*this);
    const CEditHistory::Undone undone = m_history.Undo(door);
    const UndoOutcome& outcome = undone.outcome;
    if (outcome.restored) {
        std::vector<CPage*> publishing;
        if (undone.wholeSite) {
            for (auto& p : m_pages)
                publishing.push_back(p.get());
            if (cssState != 0)
                m_publishState.m_nCssUploadState = 0;
            for (int i = 0; i < 2; ++i)
                if (fillStates[i] != 0)
                    siteFills[i]->m_nUploadState = 0;
        } else if (CItem* restored = outcome.item ? outcome.item : outcome.container) {
            publishing = PagesPublishing(restored);
        }
        for (CPage* p : publishing) {
            const auto before = uploadedSince.find(p);
            if (before != uploadedSince.end() && before->second != 0)
                p->m_nUploadState = 0;
        }
    }
    if (undone.modifiedChanged && m_onModifiedChanged)
        m_onModifiedChanged();
    return outcome;
}

CKJDoc::EditEntry CKJDoc::EnterEdit(bool unsnapshotted)
{
    EditEntry entry;
    entry.outermost = !m_history.IsEditing();
    if (entry.outermost)
        BeginEdit(unsnapshotted);
    m_history.Enter();
    entry.records = m_history.Records().GetCount();
    entry.rollback = m_history.RollbackCount();
    // An edit is a change: the outermost scope marks the project at its end.
    m_history.Edit().m_bChanged = m_history.Edit().m_bChanged || entry.outermost;
    return entry;
}

void CKJDoc::LeaveEdit()
{
    if (m_history.Leave()) {
        m_history.DropRollback(); // the change stands
        EndEdit();
    }
}

const void* CKJDoc::NoteEditSnapshot(bool recorded)
{
    CEditHistory::CEdit& edit = m_history.Edit();
    if (recorded)
        edit.m_pOwnRecord = m_history.Records().GetHead();
    edit.m_bRecorded = edit.m_bRecorded || recorded;
    return recorded ? edit.m_pOwnRecord : nullptr;
}

void CKJDoc::NoteEditUnrecorded() { m_history.Edit().m_bRecorded = false; }

void CKJDoc::NoteEditUnnamed() { m_history.Edit().m_bUnnamed = true; }

void CKJDoc::NoteEditTouched(CItem* object) { m_history.Edit().m_touched.push_back(object); }

void CKJDoc::NoteEditSite() { m_history.Edit().m_bSite = true; }

void CKJDoc::NoteEditStylesheet() { m_history.Edit().m_bCss = true; }

void CKJDoc::NoteEditHint(long hint)
{
    if (hint > m_history.Edit().m_nHint)
        m_history.Edit().m_nHint = hint;
}

const void* CKJDoc::WidenEditSnapshot(const void* own)
{
    // Without a record of its own that can grow, Undo can not give the site back whole.
    CUndoRecord* head = m_history.Records().GetHead();
    if (!own || !head || head != own || !WidenUndoToSite(head)) {
        m_history.Edit().m_bRecorded = false;
        return nullptr;
    }
    return m_history.Edit().m_pOwnRecord = m_history.Records().GetHead();
}

void CKJDoc::CancelEdit(const EditEntry& entry, bool recorded)
{
    CHistoryDoor door(*this);
    m_history.CancelEdit(door, entry, recorded);
}
