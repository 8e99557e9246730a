// The edit under way, the history's own: its start (what is kept to tell at its end whether
// anything changed), the record it takes first and its widening to the whole site, and its
// end (layout, upload states, the new state, the canvas's stale looks, the record that
// stays). The record's bytes are written through document/SnapshotWriting.h.
#include "document/EditHistory.h"

#include "document/ProjectFormat.h"
#include "document/SnapshotWriting.h"
#include "framework/core/CArchive.h"
#include "model/CanvasLooks.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/Item.h"
#include "model/ItemChanges.h"
#include "model/Page.h"
#include "model/Translate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

// A group, form or master entered: its record is marked as a page's or a band's is, and its
// Undo reads back only what its step changed (a slider, its frames bound to it, is written
// whole).
bool IsMarkedBox(const CItem* container)
{
    const auto* box = dynamic_cast<const CGroupItem*>(container);
    return box && !dynamic_cast<const CPage*>(box) && !dynamic_cast<const CHeaderFooterItem*>(box)
        && box->TakesStateOf(*box);
}

} // namespace

CUndoRecord* CEditHistory::NewestIf(std::uint64_t serial) const
{
    CUndoRecord* head = m_records.GetHead();
    return serial != 0 && head && head->m_nSerial == serial ? head : nullptr;
}

const CUndoRecord* CEditHistory::BaseRecord(std::uint64_t serial) const
{
    if (m_undoneBase && serial != 0 && m_undoneBase->m_nSerial == serial)
        return m_undoneBase.get();
    return NewestIf(serial);
}

void CEditHistory::KeepSpareMarks(std::vector<CItemBytes>& marks)
{
    if (marks.capacity() > m_spareMarks.capacity())
        m_spareMarks.swap(marks);
}

void CEditHistory::DropUndoneBase()
{
    if (!m_undoneBase || m_shared.record == m_undoneBase->m_nSerial)
        return;
    // (its memory, for the next record to be written into)
    m_records.KeepSpare(std::move(m_undoneBase->m_state));
    m_undoneBase.reset();
}

CItem* CEditHistory::RecordedObject(CDocumentSide& doc, const CUndoRecord& record)
{
    if (record.m_nItemId != 0)
        return doc.FindItemById(record.m_nItemId);
    // mostly a page, band or master: found without walking their items
    if (CItem* top = doc.FindObjectById(record.m_nContainerId))
        return top;
    return doc.FindItemById(record.m_nContainerId);
}

CEditHistory::Entry CEditHistory::Enter(CDocumentSide& doc, bool unsnapshotted)
{
    Entry entry;
    entry.outermost = !IsEditing();
    if (entry.outermost) {
        ResetEdit();
        // Room for what a gesture names, made before anything changes: naming an item
        // between the edit's start and its first change must not fail for want of memory
        // (a Cancel would then have to read the record back, and could fail too).
        m_edit.m_touched.reserve(kNamedRoom);
        m_edit.m_gone.reserve(kNamedRoom);
        // The shared base holds while nothing changed items that no stamp names; what this
        // edit changes is told at its end, where the base is replaced (KeepSharedBase).
        m_edit.m_bShareable = m_shared.record != 0 && m_shared.epoch == Epoch();
        // The outline of the site's settings is kept, or (for an edit no snapshot will
        // hold) the whole project as its file holds it.
        m_edit.m_bKeptWhole = unsnapshotted;
        try {
            CSnapshotBuffer buffer;
            {
                CArchive ar(&buffer.File(), CArchive::store, 65536);
                doc.WriteState(ar, unsnapshotted);
                ar.Close();
            }
            buffer.CopyTo(m_edit.m_kept);
        } catch (const std::exception&) {
            m_edit.m_kept.Free(); // the edit then counts as a change, whatever it does
        }
    }
    ++m_nDepth;
    entry.rollback = m_rollback.size();
    return entry;
}

void CEditHistory::PrepareForEdits(std::size_t bytes) { PrepareUndoMemory(m_records, bytes); }

std::uint64_t CEditHistory::PushOwn(std::unique_ptr<CUndoRecord> record)
{
    m_edit.m_pMarked = nullptr;
    m_edit.m_bMarkedBox = false;
    m_edit.m_nMarkedRecord = 0;
    m_edit.m_marks.clear();
    m_edit.m_nOwnRecord = m_records.Push(std::move(record));
    m_edit.m_bRecorded = true;
    return m_edit.m_nOwnRecord;
}

std::uint64_t CEditHistory::TakeSnapshot(CItem* page, CItem* container, CItem* item, const char* description,
                                         bool markItems)
{
    if (!container)
        return 0;
    auto record = std::make_unique<CUndoRecord>();
    record->m_nItemId = item ? item->m_nSerial : 0;
    record->m_nContainerId = container->m_nSerial;
    record->m_nPageId = page ? page->m_nSerial : 0;
    const bool pageOrBand = dynamic_cast<CPage*>(container) || dynamic_cast<CHeaderFooterItem*>(container);
    const bool markedBox = !item && IsMarkedBox(container);
    const bool wholeBody = !item && (pageOrBand || markedBox);
    const bool share = wholeBody && shared_snapshots::Enabled();
    const CUndoRecord* base =
        share && m_edit.m_bShareable && m_shared.container == container ? BaseRecord(m_shared.record) : nullptr;
    // The records the push drops go first, so that the new one is written into their memory
    // (a page's record of megabytes would otherwise take fresh memory until the stack's bound
    // is reached); a failure here throws before anything is pushed. A record made from the
    // one before is written first: the push drops that one only afterwards.
    if (!base)
        m_records.Trim();
    // (the memory of marks no base holds any more: a page's of thousands of items is mapped
    // and touched afresh otherwise)
    std::vector<CItemBytes> where = std::move(m_spareMarks);
    m_spareMarks = {};
    where.clear();
    bool marked = false;
    if ((markItems || share) && wholeBody) {
        // One pass writes the snapshot and tells where each item's bytes lie in it.
        m_edit.m_nStampBefore = item_changes::LastStamp();
        marked = WriteMarkedSnapshot(*container, base, record->m_state, where);
    } else {
        WriteUndoBytes(m_records, record->m_state,
                       [&](CFile& file) { WriteObjectRecord(item ? *item : *container, file); });
    }
    record->m_strDescription = Translate(description ? description : "");
    record->m_nStateBefore = m_nState;
    const std::uint64_t serial = PushOwn(std::move(record));
    if (!item && !wholeBody && dynamic_cast<CGroupItem*>(container))
        m_edit.m_pRecordedBox = container;
    if (marked) {
        // The bytes stay in the record, which stays the newest while the edit lasts.
        m_edit.m_marks.swap(where);
        m_edit.m_pMarked = container;
        m_edit.m_nMarkedRecord = serial;
        m_edit.m_bMarkedForLooks = markItems;
        m_edit.m_bMarkedBox = markedBox;
    }
    return serial;
}

bool CEditHistory::WriteMarkedSnapshot(CItem& container, const CUndoRecord* base, CDataBlock& out,
                                       std::vector<CItemBytes>& where)
{
    const auto& group = static_cast<CGroupItem&>(container);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> records, extras;
    std::vector<std::optional<CChildByteMarks::CKnownBytes>> taken;
    // The base's marks, found by item: mostly the items stand in the same order.
    const std::vector<CItemBytes>& marks = m_shared.marks;
    std::size_t next = 0;
    std::unordered_map<const CItem*, std::size_t> byItem;
    // (the base's mark each child's bytes were taken with, in the children's order)
    constexpr std::size_t kNone = ~std::size_t(0);
    std::vector<std::size_t> markOf;
    markOf.reserve(group.GetChildren().size());
    CItemList inside;
    const auto known = [&](const CItem& child) -> std::optional<CChildByteMarks::CKnownBytes> {
        std::size_t at = next;
        if (at + 1 < marks.size() && marks[at].item != &child && marks[at + 1].item == &child) {
            ++at; // (the item before it went: a Delete, a Cut)
        } else if (at >= marks.size() && byItem.empty()) {
            return std::nullopt; // after every item there, each met in its order: new (a Paste)
        } else if (at >= marks.size() || marks[at].item != &child) {
            if (byItem.empty())
                for (std::size_t i = 0; i < marks.size(); ++i)
                    byItem.emplace(marks[i].item, i);
            const auto found = byItem.find(&child);
            if (found == byItem.end())
                return std::nullopt; // new since
            at = found->second;
        }
        next = at + 1;
        const CItemBytes& m = marks[at];
        // Changed since the base was written (an edit's Touch renews the stamp too), or an
        // item inside it (what changes inside is stamped on the items changed): written anew.
        if (!StillAsMarked(child, m, inside))
            return std::nullopt;
        const std::size_t size = base->m_state.Size();
        if (m.recordBegin > m.recordEnd || m.recordEnd > size || m.extrasBegin > m.extrasEnd || m.extrasEnd > size)
            return std::nullopt;
        const BYTE* bytes = base->m_state.Data();
        markOf.back() = at;
        return CChildByteMarks::CKnownBytes{bytes + m.recordBegin, std::size_t(m.recordEnd - m.recordBegin),
                                            bytes + m.extrasBegin, std::size_t(m.extrasEnd - m.extrasBegin)};
    };
    const auto knownMarked = [&](const CItem& child) {
        markOf.push_back(kNone);
        return known(child);
    };
    WriteUndoBytes(m_records, out, [&](CFile& file) {
        CChildByteMarks childMarks(group);
        if (base)
            childMarks.m_known = knownMarked;
        WriteObjectRecord(container, file);
        records.swap(childMarks.m_records);
        extras.swap(childMarks.m_extras);
        taken.swap(childMarks.m_taken);
    });
    const auto& children = group.GetChildren();
    if (records.size() != children.size() || extras.size() != children.size())
        return false;
    where.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        // A child taken from the base is as its mark says (checked just now): not read again.
        if (i < markOf.size() && markOf[i] != kNone) {
            const CItemBytes& m = marks[markOf[i]];
            where.push_back({m.item, records[i].first, records[i].second, extras[i].first, extras[i].second, m.selected,
                             m.upload, m.inside, m.serial});
            continue;
        }
        const CItem& child = *children[i];
        std::uint64_t newest = 0;
        where.push_back({&child, records[i].first, records[i].second, extras[i].first, extras[i].second,
                         child.m_bSelected, child.m_nUploadState,
                         child.AsGroup() ? InsideKey(child, inside, newest) : 0, child.m_nSerial});
    }
    if (!base)
        return true;
    const auto reused = std::uint64_t(std::count_if(taken.begin(), taken.end(), [](const auto& t) { return bool(t); }));
    shared_snapshots::Count(reused, children.size() - reused);
    return true;
}

const CItem* CEditHistory::OnlyNamedItemsOf() const
{
    if (!m_edit.m_pMarked || m_edit.m_bSite || m_edit.m_bCss || m_edit.m_bUnnamed || m_edit.m_bOutside
        || !m_edit.m_bRecorded)
        return nullptr;
    // An edit that named only the page or band tells nothing of which of its items changed.
    return NamedItemsBesides(m_edit.m_pMarked) ? m_edit.m_pMarked : nullptr;
}

bool CEditHistory::NamedItemsBesides(const CItem* container) const
{
    return !m_edit.m_gone.empty() || std::any_of(m_edit.m_touched.begin(), m_edit.m_touched.end(), [&](const CItem* t) {
        return t != container;
    });
}

const CItem* CEditHistory::HolderOnlyBox() const
{
    // The box entered whose items the edit named: its scopes named the box as their holder; a
    // command that changed the box itself names it once more. (A master is a project's tree:
    // the layout of its items' edits never lays it out whole.)
    const CItem* box = m_edit.m_pMarked;
    if (!IsMarkedBox(box) || m_edit.m_bSite || m_edit.m_bCss || m_edit.m_bUnnamed || !NamedItemsBesides(box))
        return nullptr;
    const auto named = std::size_t(std::count(m_edit.m_touched.begin(), m_edit.m_touched.end(), box));
    return box == m_edit.m_pScopeNamed && named == m_edit.m_nScopeNamed ? box : nullptr;
}

const CItem* CEditHistory::NamedItemsContainer() const
{
    if (const CItem* marked = OnlyNamedItemsOf())
        return marked;
    const CItem* box = m_edit.m_pRecordedBox;
    if (!box || m_edit.m_pMarked || m_edit.m_bSite || m_edit.m_bCss || m_edit.m_bUnnamed || m_edit.m_bOutside
        || !m_edit.m_bRecorded || m_edit.m_bContinued || !NewestIf(m_edit.m_nOwnRecord))
        return nullptr;
    // every item named lies in the box: the box itself only for its layout
    if (!NamedItemsBesides(box))
        return nullptr;
    std::unordered_set<const CItem*> inBox;
    for (const auto& child : static_cast<const CGroupItem*>(box)->GetChildren())
        inBox.insert(child.get());
    for (const CItem* t : m_edit.m_touched)
        if (t != box && !inBox.count(t))
            return nullptr;
    return box;
}

void CEditHistory::KeepSharedBase(bool changed)
{
    CSharedBase below = std::move(m_shared);
    m_shared = CSharedBase{};
    // An edit that changed nothing leaves no record: the base of the one below stays.
    if (!changed && below.record != 0 && below.record != m_edit.m_nOwnRecord && below.epoch == Epoch()) {
        m_shared = std::move(below);
        return;
    }
    if (!changed || !shared_snapshots::Enabled() || !OnlyNamedItemsOf() || m_edit.m_nMarkedRecord != m_edit.m_nOwnRecord
        || !NewestIf(m_edit.m_nOwnRecord))
        return;
    // the base of the record below stays at hand: this one's step may yet change nothing
    // (a record an Undo took back is below none)
    const bool undone = m_undoneBase && below.record == m_undoneBase->m_nSerial;
    if (below.record != 0 && !undone && below.record != m_edit.m_nMarkedRecord && below.epoch == Epoch()) {
        if (m_olderBases.size() == kOlderBases) {
            KeepSpareMarks(m_olderBases.front().marks);
            m_olderBases.erase(m_olderBases.begin());
        }
        m_olderBases.push_back(std::move(below));
    } else {
        KeepSpareMarks(below.marks);
    }
    m_shared.container = m_edit.m_pMarked;
    m_shared.record = m_edit.m_nMarkedRecord;
    m_shared.stamp = m_edit.m_nStampBefore;
    m_shared.epoch = Epoch();
    m_shared.marks = std::move(m_edit.m_marks);
}

void CEditHistory::TakeOlderBase()
{
    const CUndoRecord* head = m_records.GetHead();
    while (!m_olderBases.empty()) {
        CSharedBase base = std::move(m_olderBases.back());
        m_olderBases.pop_back();
        if (m_shared.record == 0 && head && base.record == head->m_nSerial && base.epoch == Epoch()) {
            m_shared = std::move(base);
            return;
        }
        KeepSpareMarks(base.marks);
    }
}

void CEditHistory::NoteTouched(CItem* object, bool byScope)
{
    m_edit.m_touched.push_back(object);
    if (byScope && !m_edit.m_pScopeNamed)
        m_edit.m_pScopeNamed = object;
    if (byScope && object == m_edit.m_pScopeNamed)
        ++m_edit.m_nScopeNamed;
    object->m_changeStamp.Renew();
}

std::uint64_t CEditHistory::ContinueRecord(const void* step, const CItem* container)
{
    const CUndoRecord* head = m_records.GetHead();
    if (!step || !container || head != step || head->m_bSite || head->m_nItemId != 0
        || head->m_nContainerId != container->m_nSerial || m_edit.m_nOwnRecord != 0)
        return 0;
    m_edit.m_nOwnRecord = head->m_nSerial;
    m_edit.m_bRecorded = true;
    m_edit.m_bContinued = true;
    // Where the container's items lie in the record was kept at the end of the edit before
    // (the shared base): the end of this one reads them to tell what changed.
    if (m_edit.m_bShareable && m_shared.record == head->m_nSerial && m_shared.container == container) {
        m_edit.m_pMarked = container;
        m_edit.m_nMarkedRecord = head->m_nSerial;
        m_edit.m_marks = m_shared.marks;
        m_edit.m_bMarkedForLooks = true;
        m_edit.m_bMarkedBox = IsMarkedBox(container);
        m_edit.m_nStampBefore = m_shared.stamp;
    } else {
        // (an Undo of another step came between: where the items lie in the record is not
        // known, but the record is still the container's whole, so an edit that names only
        // its items keeps the step's account)
        m_edit.m_pMarked = container;
        m_edit.m_nMarkedRecord = head->m_nSerial;
    }
    return head->m_nSerial;
}

std::uint64_t CEditHistory::TakeSiteSnapshot(CDocumentSide& doc, CItem* page, const char* description)
{
    auto record = std::make_unique<CUndoRecord>();
    record->m_bSite = true;
    record->m_nPageId = page ? page->m_nSerial : 0;
    // The view's chain is cut at the container the record names: here the page, so that
    // nothing it entered (read anew with the rest) is kept.
    record->m_nContainerId = record->m_nPageId;
    // a failure here throws before anything is pushed or trimmed
    doc.WriteSiteSnapshot(record->m_state);
    record->m_strDescription = Translate(description ? description : "");
    record->m_nStateBefore = m_nState;
    return PushOwn(std::move(record));
}

std::uint64_t CEditHistory::WidenRecordToSite(CDocumentSide& doc, std::uint64_t own)
{
    // Only the edit's own record of a page, band or master snapshot, still the newest, can
    // stand whole in a site record; without it Undo cannot give the site back whole.
    const CUndoRecord* head = NewestIf(own);
    CItem* container =
        head && !head->m_bSite && head->m_nItemId == 0 ? doc.FindObjectById(head->m_nContainerId) : nullptr;
    if (!container) {
        m_edit.m_bRecorded = false;
        return 0;
    }
    auto site = std::make_unique<CUndoRecord>();
    site->m_bSite = true;
    site->m_nPageId = head->m_nPageId;
    site->m_nContainerId = head->m_nPageId;
    site->m_strDescription = head->m_strDescription;
    site->m_nStateBefore = head->m_nStateBefore;
    // The container has changed already: its old bytes come from its own record.
    doc.WriteSiteSnapshot(site->m_state, container, &head->m_state);
    m_records.DiscardHead();
    return PushOwn(std::move(site));
}

std::optional<CEditHistory::Ended> CEditHistory::Leave(CDocumentSide& doc)
{
    if (--m_nDepth > 0)
        return std::nullopt;
    // The change stands: the journal is dropped; whether it held anything is kept.
    m_edit.m_bOutside = !m_rollback.empty();
    m_rollback.clear();
    Ended ended;
    EditChange& change = ended.change;
    // The change stands from here, whatever fails after: its step, state and marks are had.
    try {
        // as opening the saved project lays it out
        doc.LayOutEdited(m_edit.m_touched, !m_edit.m_gone.empty(), HolderOnlyBox());
    } catch (...) {
        ended.failure = std::current_exception();
    }
    // An edit that left the project's bytes as they were is no change: it records no step,
    // marks nothing and sends no hint.
    const bool nothing = !ended.failure && LeftBytesAlone(doc);
    // An edit that went on an earlier record compares with what stood before that record's
    // step: it changed what the edit before it left, and when the step as a whole changed
    // nothing, the step goes and the state is the one before it.
    const bool stepUndone = m_edit.m_bContinued && nothing;
    change.changed = !nothing || m_edit.m_bContinued;
    if (change.changed) {
        try {
            doc.MarkForUpload(m_edit.m_touched, m_edit.m_bSite, m_edit.m_bCss);
        } catch (...) {
            if (!ended.failure)
                ended.failure = std::current_exception();
        }
        // A change its snapshot holds can be undone back to the saved state; any other
        // leaves that state behind.
        if (stepUndone)
            change.modifiedChanged = SetState(NewestIf(m_edit.m_nOwnRecord)->m_nStateBefore, m_nSavedState);
        else
            change.modifiedChanged = NewState(m_edit.m_bRecorded);
    }
    // What changed, made once: every reader below and the views read this value.
    try {
        AccountLooks(doc, change);
    } catch (const std::exception&) {
        change.everyLook = true; // (comparing needs memory too) what changed is not known
    }
    if (ended.failure)
        change.everyLook = true; // (laid out in part: what changed is not known)
    if (change.everyLook)
        change.items.clear();
    change.container = change.changed && !ended.failure ? NamedItemsContainer() : nullptr;
    change.hint = m_edit.m_nHint;
    TellLooks(doc, change);
    // The step's account, for what refreshes after its Undo: only items of its container while
    // every edit of the step said so (of a page, band or master, whose record holds marks, or
    // of a box entered, whose record its Undo compares item by item).
    if (CUndoRecord* record = nothing ? nullptr : NewestIf(m_edit.m_nOwnRecord)) {
        const bool ownMarks = change.container == m_edit.m_pMarked && m_edit.m_nMarkedRecord == m_edit.m_nOwnRecord;
        const bool ownBox = !m_edit.m_pMarked && change.container == m_edit.m_pRecordedBox;
        record->m_bOnlyItems =
            change.container && (ownMarks || ownBox) && (!m_edit.m_bContinued || record->m_bOnlyItems);
    }
    try {
        KeepSharedBase(change.changed && !stepUndone);
    } catch (const std::exception&) {
        m_shared = CSharedBase{}; // (the next record is written whole)
    }
    if (nothing && NewestIf(m_edit.m_nOwnRecord)) {
        m_records.DiscardHead();
        TakeOlderBase();
    }
    DropUndoneBase();
    ResetEdit();
    return ended;
}

void CEditHistory::TellLooks(CDocumentSide& doc, const EditChange& change) noexcept
{
    if (change.everyLook) {
        canvas_looks::Invalidate();
        return;
    }
    if (change.items.empty())
        return; // nothing any look shows changed
    try {
        std::vector<CItem*> roots, masters;
        doc.CollectRoots(roots, masters);
        canvas_looks::InvalidateItems(change.items, roots, masters);
    } catch (...) {
        canvas_looks::Invalidate(); // (naming needs memory too)
    }
}

std::vector<bool> CEditHistory::DifferFrom(const std::vector<CItem*>& items,
                                           const std::vector<const CItemBytes*>& marks, const CDataBlock& before)
{
    // All are written one after another through one archive into the kept buffer and
    // compared with their old bytes.
    CSnapshotBuffer buffer;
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
        const CItemBytes& m = *marks[i];
        differ[i] = !same(m.recordBegin, m.recordEnd, now[i][0], now[i][1])
            || !same(m.extrasBegin, m.extrasEnd, now[i][1], now[i][2]);
    }
    return differ;
}

bool CEditHistory::TouchedItemsChanged(const CItem& object, const CUndoRecord& record) const
{
    if (m_edit.m_pMarked != &object || m_edit.m_nMarkedRecord != record.m_nSerial || m_edit.m_marks.empty())
        return false;
    const auto& children = static_cast<const CGroupItem&>(object).GetChildren();
    if (children.size() != m_edit.m_marks.size())
        return true; // an item came or went
    std::vector<CItem*> items;
    std::vector<const CItemBytes*> marks;
    // the few items touched looked up, the page's marks walked once
    std::unordered_map<const CItem*, CItem*> touched;
    for (CItem* t : m_edit.m_touched)
        if (t != &object)
            touched.emplace(t, t);
    for (const CItemBytes& mark : m_edit.m_marks)
        if (const auto found = touched.find(mark.item); found != touched.end()) {
            items.push_back(found->second);
            marks.push_back(&mark);
        }
    if (items.empty())
        return false;
    const std::vector<bool> differ = DifferFrom(items, marks, record.m_state);
    return std::find(differ.begin(), differ.end(), true) != differ.end();
}

bool CEditHistory::LeftBytesAlone(CDocumentSide& doc)
{
    if (m_edit.m_kept.IsEmpty() || m_edit.m_bOutside || m_edit.m_bCss)
        return false;
    try {
        if (m_edit.m_nOwnRecord != 0) {
            // The snapshot must hold the whole change: then its bytes tell.
            const CUndoRecord* record = NewestIf(m_edit.m_nOwnRecord);
            if (!record || m_edit.m_bKeptWhole || !m_edit.m_bRecorded || m_edit.m_bUnnamed
                || (m_edit.m_bSite && !record->m_bSite))
                return false;
            if (record->m_bSite) {
                CDataBlock site;
                doc.WriteSiteSnapshot(site);
                if (site.Size() != record->m_state.Size()
                    || (site.Size() != 0 && std::memcmp(site.Data(), record->m_state.Data(), site.Size()) != 0))
                    return false;
            } else {
                CItem* object = RecordedObject(doc, *record);
                if (!object)
                    return false;
                if (TouchedItemsChanged(*object, *record))
                    return false; // the usual edit: told without writing the page again
                // What was touched lies in the object snapshotted, or is a container holding
                // it, touched for its layout and upload state: a record restores only its
                // object, so a change it holds changes nothing else but what the layout
                // derives from the object. Anything else touched is a change the snapshot
                // cannot tell of. (The touched may name objects gone since: only compared.)
                std::unordered_set<const CItem*> inside{object};
                CItemList items;
                object->CollectItems(items);
                inside.insert(items.begin(), items.end());
                std::vector<CItem*> around;
                bool aroundKnown = false;
                for (const CItem* touched : m_edit.m_touched) {
                    if (inside.count(touched))
                        continue;
                    if (!aroundKnown) {
                        around = doc.ContainersOf(*object);
                        aroundKnown = true;
                    }
                    if (std::find(around.begin(), around.end(), touched) == around.end())
                        return false;
                }
                CSnapshotBuffer objectNow;
                WriteObjectRecord(*object, objectNow.File());
                if (!objectNow.Equals(record->m_state))
                    return false;
            }
        } else if (!m_edit.m_bKeptWhole || !m_edit.m_touched.empty() || m_edit.m_bSite) {
            return false; // marked changed, and nothing kept to say it was not
        }
        CSnapshotBuffer now;
        {
            CArchive ar(&now.File(), CArchive::store, 65536);
            doc.WriteState(ar, m_edit.m_bKeptWhole);
            ar.Close();
        }
        return now.Equals(m_edit.m_kept);
    } catch (const std::exception&) {
        return false;
    }
}

void CEditHistory::AccountLooks(CDocumentSide& doc, EditChange& change)
{
    change.everyLook = true;
    change.items.clear();
    if (m_edit.m_bSite || m_edit.m_bCss || m_edit.m_bUnnamed)
        return;
    std::vector<CItem*> changed = m_edit.m_touched;
    if (m_edit.m_pMarked && m_edit.m_bMarkedForLooks) {
        std::vector<CItem*> roots, masters; // (whether the page or band is still one of them)
        doc.CollectRoots(roots, masters);
        // The page or band snapshotted whole stands for what of it changed: the items whose
        // bytes differ (or are new). Its own settings show only in the pixels under its
        // items, which each look compares when used, and in the page's own look, whose key
        // holds them (the fingerprint of CPage::DrawCanvas: fill, raw text, masters).
        const auto in = [&](const std::vector<CItem*>& list) {
            const auto at = std::find(list.begin(), list.end(), m_edit.m_pMarked);
            return at == list.end() ? nullptr : *at;
        };
        CItem* const root = in(roots) ? in(roots) : in(masters);
        const CUndoRecord* marked = NewestIf(m_edit.m_nMarkedRecord);
        // (a box entered stands where its record's serial is found)
        CItem* const markedItem =
            m_edit.m_bMarkedBox && marked && doc.FindItemById(marked->m_nContainerId) == m_edit.m_pMarked
            ? const_cast<CItem*>(m_edit.m_pMarked)
            : root;
        if (!markedItem)
            return; // gone with the change
        changed.erase(std::remove(changed.begin(), changed.end(), m_edit.m_pMarked), changed.end());
        // An edit that marked what it changed (scope.Touch) is taken at its word: only the
        // items marked and those new since the start are stale, found without writing every
        // item of the page again (on a page of thousands, each holds at least its ink box).
        // One that marked only the page is compared item by item.
        // (the items it took away were named to the looks as they went: canvas_looks::Forget)
        const bool named = !changed.empty() || !m_edit.m_gone.empty();
        const CUndoRecord* record = NewestIf(m_edit.m_nMarkedRecord);
        if (!record)
            return; // the snapshot's bytes are gone: what changed is not known
        // Those there at the start for which something is kept: only they can be stale.
        const auto& children = static_cast<CGroupItem*>(markedItem)->GetChildren();
        std::vector<CItem*> there;
        std::vector<const CItemBytes*> thereMarks;
        there.reserve(children.size());
        thereMarks.reserve(children.size());
        // Mostly the items are those of the start, in their order, one gone here and there (a
        // Delete, a Cut) or new ones after them (a Paste): then no lookup is needed. (An item
        // taken for new that was there only has its look dropped.)
        const std::vector<CItemBytes>& marks = m_edit.m_marks;
        std::size_t same = 0, mark = 0;
        for (; same < children.size(); ++same, ++mark) {
            CItem* child = children[same].get();
            if (mark + 1 < marks.size() && marks[mark].item != child && marks[mark + 1].item == child)
                ++mark;
            else if (mark >= marks.size() || marks[mark].item != child)
                break;
            there.push_back(child);
            thereMarks.push_back(&marks[mark]);
        }
        if (same < children.size()) {
            std::unordered_map<const CItem*, const CItemBytes*> byItem;
            for (std::size_t i = mark; i < marks.size(); ++i)
                byItem.emplace(marks[i].item, &marks[i]);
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
            change.items = std::move(changed);
            change.everyLook = false;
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
        const std::vector<bool> differ = DifferFrom(kept, keptMarks, record->m_state);
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (differ[i])
                changed.push_back(kept[i]);
    }
    // A box entered (its record without marks) is named by the scope for its layout and
    // upload state; when the edit named the items it changed, all in it, that does not make the looks of
    // the others it holds stale (their pixels are their own; what lies under them each look
    // compares when used). Its own look goes as the holder of what changed.
    if (const CItem* box =
            m_edit.m_pMarked ? (m_edit.m_bMarkedBox ? m_edit.m_pMarked : nullptr) : m_edit.m_pRecordedBox;
        box && NamedItemsContainer() == box)
        changed.erase(std::remove(changed.begin(), changed.end(), box), changed.end());
    change.items = std::move(changed);
    change.everyLook = false;
}
