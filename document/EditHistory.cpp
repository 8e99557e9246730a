#include "document/EditHistory.h"

#include "document/ProjectFormat.h"
#include "document/SnapshotWriting.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/Exceptions.h"

#include "model/CanvasLooks.h"
#include "model/FillStyle.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/Item.h"
#include "model/ItemFactory.h"
#include "model/ItemChanges.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/SiteObject.h"
#include "model/Translate.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <typeinfo>
#include <unordered_map>

namespace {
// The children of fresh (a page, band or master read from a record) whose bytes equal those
// of the child of live bearing the same serial, as (fresh index, live index): the step taken
// back left them as they were, so the live objects stay, with their pictures and looks.
// The pairs are written, each side through one archive.
std::vector<std::pair<std::size_t, std::size_t>> UnchangedChildren(const CGroupItem& live, const CGroupItem& fresh)
{
    const auto& was = live.GetChildren();
    const auto& read = fresh.GetChildren();
    std::vector<std::pair<std::size_t, std::size_t>> same, written;
    if (was.empty() || read.empty())
        return same;
    // a serial borne twice keeps neither object: which is which is not known
    constexpr std::size_t kTwice = ~std::size_t(0);
    std::unordered_map<int, std::size_t> bySerial;
    bySerial.reserve(was.size());
    for (std::size_t i = 0; i < was.size(); ++i)
        if (const auto [at, first] = bySerial.emplace(was[i]->m_nSerial, i); !first)
            at->second = kTwice;
    std::vector<char> taken(was.size(), 0);
    same.reserve(read.size());
    for (std::size_t j = 0; j < read.size(); ++j) {
        const auto found = bySerial.find(read[j]->m_nSerial);
        if (found == bySerial.end() || found->second == kTwice || taken[found->second])
            continue;
        const std::size_t i = found->second;
        const CItem& before = *was[i];
        const CItem& now = *read[j];
        if (typeid(before) != typeid(now))
            continue;
        taken[i] = 1;
        written.emplace_back(j, i);
    }
    if (written.empty())
        return same;
    // each side written once through one archive, where each child's bytes end noted
    const auto write = [&](bool live, CSnapshotBuffer& buffer) {
        std::vector<std::uint64_t> ends;
        ends.reserve(written.size() + 1);
        CArchive ar(&buffer.File(), CArchive::store, 65536);
        ends.push_back(ar.GetStoredCount());
        for (const auto& [j, i] : written) {
            CItem& item = live ? *was[i] : *read[j];
            item.Serialize(ar, project::kMemoryVersion);
            item.SerializeExtra(ar, project::kMemoryVersion);
            ends.push_back(ar.GetStoredCount());
        }
        ar.Close();
        return ends;
    };
    CSnapshotBuffer wasBytes, readBytes;
    const std::vector<std::uint64_t> wasEnds = write(true, wasBytes);
    const std::vector<std::uint64_t> readEnds = write(false, readBytes);
    for (std::size_t k = 0; k < written.size(); ++k) {
        const std::uint64_t size = wasEnds[k + 1] - wasEnds[k];
        if (size == readEnds[k + 1] - readEnds[k]
            && std::memcmp(wasBytes.Data() + wasEnds[k], readBytes.Data() + readEnds[k], std::size_t(size)) == 0)
            same.push_back(written[k]);
    }
    return same;
}

// Whether item, written now, gives the bytes its record and extra values hold (an item of a
// box a layout stamped again without changing it). Not asked of a box (what it holds is
// compared by what it holds).
bool WritesAsRecorded(CItem& item, const BYTE* record, std::size_t recordSize, const BYTE* extras,
                      std::size_t extrasSize)
{
    if (item.AsGroup())
        return false;
    shared_snapshots::CountCompared(1);
    CSnapshotBuffer written;
    std::uint64_t recordEnd = 0, end = 0;
    {
        CArchive ar(&written.File(), CArchive::store, 4096);
        item.Serialize(ar, project::kMemoryVersion);
        recordEnd = ar.GetStoredCount();
        item.SerializeExtra(ar, project::kMemoryVersion);
        end = ar.GetStoredCount();
        ar.Close();
    }
    return recordEnd == recordSize && end - recordEnd == extrasSize
        && std::memcmp(written.Data(), record, recordSize) == 0
        && std::memcmp(written.Data() + recordEnd, extras, extrasSize) == 0;
}

// A new object of the kind a record holds (a master is no item the factory makes).
CItem* MadeOfKind(int type) { return type == ITEM_MASTER ? new CMasterItem : CreateItem(type); }

// Whether two fills hold the same bytes (both null, too).
bool SameFill(CFillStyle* a, CFillStyle* b) { return !a || !b ? a == b : a->SameBytesAs(*b); }
} // namespace

bool CEditHistory::SetState(std::uint64_t state, std::uint64_t saved)
{
    const bool was = IsModified();
    m_nState = state;
    m_nSavedState = saved;
    return was != IsModified();
}

bool CEditHistory::NewState(bool recorded) { return SetState(++m_nLastState, recorded ? m_nSavedState : kUnreachable); }

void CEditHistory::RollBack(std::size_t mark)
{
    // What lies outside the snapshot goes back first, newest first, so that the snapshot
    // reads over objects that exist again (textures its fills name).
    if (m_rollback.size() > mark)
        RestoresUnknown(); // what is put back bears no stamp
    while (m_rollback.size() > mark) {
        std::function<void()> putBack = std::move(m_rollback.back());
        m_rollback.pop_back();
        putBack();
    }
}

void CEditHistory::AddRollback(std::function<void()> putBack)
{
    if (IsEditing() && putBack)
        m_rollback.push_back(std::move(putBack));
}

std::optional<CEditHistory::UndoStep> CEditHistory::NextUndo() const
{
    const CUndoRecord* head = m_records.GetHead();
    if (!head)
        return std::nullopt;
    UndoStep step;
    step.description = head->m_strDescription;
    step.serial = head->m_nItemId ? head->m_nItemId : head->m_nContainerId;
    step.wholeSite = head->m_bSite;
    step.id = head;
    return step;
}

// The canvas's looks see no change while the project is changed, and are told at its end,
// however it ends, what it made stale.
struct CEditHistory::LooksAccount {
    CDocumentSide& doc;
    const EditChange& change;
    LooksAccount(CDocumentSide& d, const EditChange& c) : doc(d), change(c) { canvas_looks::BeginChange(); }
    ~LooksAccount()
    {
        canvas_looks::EndChange();
        TellLooks(doc, change);
    }
};

void CEditHistory::RestoreRecord(CDocumentSide& doc, const CUndoRecord& record, UndoOutcome& outcome, bool& begun,
                                 bool replace, bool keepUnchanged)
{
    // (the shared base's marks tell of the items as long as no unknown change came since)
    const std::uint64_t epochBefore = Epoch();
    const bool sharedHeld = m_shared.epoch == epochBefore;
    RestoresUnknown();
    m_renewing = Renewing::None;
    // The older steps' accounts hold past a restore that put back only the items its step
    // changed (each read anew bears a later stamp than any account: it is written anew, or
    // read anew by its own Undo): they are kept aside, and kept when the restore was that.
    std::vector<CSharedBase> older;
    older.swap(m_olderBases);
    bool onlyItemsPutBack = false;
    // What the restore drops goes after the looks' account is closed (the copies read of the
    // items kept were never drawn: naming them would leave nothing to paint in part).
    std::unique_ptr<CItem> fresh;
    std::vector<std::unique_ptr<CItem>> spare;
    // The looks' account: only the items put back (and those taken away, named as they go)
    // when the step changed only items of a page or band, else every look; told as the
    // restore ends, however it ends.
    outcome.change.everyLook = true;
    outcome.change.items.clear();
    const LooksAccount looks(doc, outcome.change);
    std::vector<CItem*> putBack; // (the items read anew, when the others are kept)
    bool keptItems = false, laidOutBefore = false, boxInPlace = false, flowingBox = false;
    // A record of one item holds that item's bytes only: when the item is gone the record
    // restores nothing (its container must not read them). The container may be a page, a
    // band or a master, or a form or group inside any of them.
    CItem* item = record.m_bSite ? nullptr : doc.FindItemById(record.m_nItemId);
    CItem* container = record.m_bSite || record.m_nItemId != 0 ? nullptr : doc.FindItemById(record.m_nContainerId);
    CItem* target = item ? item : container;
    // Other pages' clone lists point at items the restore recreates: kept as ids meanwhile.
    doc.KeepCloneIds();
    const int counter = GetObjectCounter();
    struct CounterGuard {
        int value;
        ~CounterGuard() { SetObjectCounter(value); }
    };
    if (record.m_bSite) {
        // All or nothing: the whole record is read into new objects first (a damaged record
        // or memory running short leaves the project as it was), then put in place by moves.
        CDocumentSide::SiteRead read;
        {
            CounterGuard guard{counter}; // serials drawn for a record that fails are given back
            read = doc.ReadSiteSnapshot(record.m_state);
        }
        begun = true;
        read.putInPlace();
        SetObjectCounter(std::max(counter, doc.HighestSerial()));
        for (CItem* object : read.objects)
            doc.BindRestored(*object);
        outcome.restored = !read.objects.empty();
        outcome.container = dynamic_cast<CGroupItem*>(doc.FindObjectById(record.m_nPageId));
        // (the bytes are back, bound to the site's styles: what follows renews)
        m_renewing = Renewing::Layout;
        for (CItem* object : read.objects) {
            if (auto* page = dynamic_cast<CPage*>(object))
                doc.FixupPageAfterLoad(page, false);
            static_cast<CGroupItem*>(object)->LayoutChildren();
        }
    } else if (auto* shown = dynamic_cast<CGroupItem*>(target); shown && !item && keepUnchanged
               && PutBackChangedItems(doc, record, *shown, sharedHeld, fresh, putBack, begun)) {
        // only the items the step changed were read (and the record's own bytes)
        outcome.restored = true;
        outcome.container = shown;
        m_renewing = Renewing::Layout;
        keptItems = true;
        onlyItemsPutBack = true;
        // (a group, form or master entered took the record's state in place: it is named when
        // nothing it holds was read; one in a flow is stacked again where it stands)
        boxInPlace = !dynamic_cast<CPage*>(shown) && !dynamic_cast<CHeaderFooterItem*>(shown);
        flowingBox = boxInPlace && !shown->m_bPositioned;
        if (auto* page = dynamic_cast<CPage*>(shown)) {
            page->m_pHeaderBand = dynamic_cast<CHeaderFooterItem*>(doc.FindObjectById(page->m_nHeaderBandId));
            page->m_pFooterBand = dynamic_cast<CHeaderFooterItem*>(doc.FindObjectById(page->m_nFooterBandId));
        }
        shown->LayoutChildrenRead(putBack);
    } else if (target) {
        // All or nothing: the record is read whole into a new object of the same kind, which
        // then takes the old one's place by moves that cannot fail (an item or a box in its
        // container's list, a page, band or master by taking the new one's state). A damaged
        // record or memory running short while it is read leaves the project as it was.
        {
            CounterGuard guard{counter}; // serials drawn for a record that fails are given back
            fresh.reset(MadeOfKind(target->m_nType));
            if (!fresh)
                AfxThrowArchiveException(CArchiveException::badClass);
            doc.ReadSnapshot(*fresh, record.m_state); // throws on a damaged record
        }
        CItem* placed = nullptr;
        auto* group = dynamic_cast<CGroupItem*>(target);
        // A Cancel's record of a container is put back in place too (the container stays the
        // object the views entered), by the same moves that cannot fail.
        if (replace || (!item && group)) {
            // bound to the site's styles and classes before it stands anywhere: whatever is
            // measured against it meanwhile (or compared: its bytes) measures it as it will be
            doc.BindRestored(*fresh);
            const std::vector<CItem*> around = replace ? doc.ContainersOf(*target) : std::vector<CItem*>();
            auto* holder = around.empty() ? nullptr : dynamic_cast<CGroupItem*>(around.back());
            // A page, band or master takes the state read; a group or form in its holder too
            // (the views that entered it stay in it), a slider is put in place of the old one.
            const auto* freshAsGroup = dynamic_cast<const CGroupItem*>(fresh.get());
            const bool inPlace = !item && group && (!holder || (freshAsGroup && group->TakesStateOf(*freshAsGroup)));
            // A step that changed only items of the page, band, master or box keeps each item
            // it left as it was: the object stays where the copy read of it would stand (the
            // copy goes in its place among what is dropped). Exchanged by moves, the same
            // exchange puts each back.
            auto* freshGroup = inPlace ? dynamic_cast<CGroupItem*>(fresh.get()) : nullptr;
            std::vector<std::pair<std::size_t, std::size_t>> kept;
            bool keepFill = false;
            if (freshGroup && keepUnchanged && typeid(*freshGroup) == typeid(*group)) {
                kept = UnchangedChildren(*group, *freshGroup);
                // its own fill too, when the record holds it as it is (the window's picture of
                // the page keys on the fill it draws)
                if (SameFill(group->m_pFill.get(), freshGroup->m_pFill.get()))
                    keepFill = true;
                spare.resize(kept.size());
                putBack.reserve(freshGroup->GetChildren().size());
                std::vector<char> isKept(freshGroup->GetChildren().size(), 0);
                for (const auto& [j, i] : kept)
                    isKept[j] = 1;
                for (std::size_t j = 0; j < isKept.size(); ++j)
                    if (!isKept[j])
                        putBack.push_back(freshGroup->GetChild(int(j)));
            }
            const auto exchange = [&]() noexcept {
                if (keepFill)
                    group->m_pFill.swap(freshGroup->m_pFill);
                for (const auto& [j, i] : kept) {
                    std::unique_ptr<CItem> held;
                    freshGroup->SwapChild(j, held);
                    group->SwapChild(i, held);
                    freshGroup->SwapChild(j, held);
                }
            };
            exchange();
            std::function<void()> repoint;
            try {
                // the items kept are bound as those read are
                for (const auto& [j, i] : kept)
                    doc.BindRestored(*freshGroup->GetChild(int(j)));
                // what points at the old objects from outside moves over to the new ones with them
                repoint = doc.RepointerOf(*target, *fresh, inPlace);
            } catch (...) {
                exchange();
                throw;
            }
            begun = true;
            if (holder && !inPlace) {
                CItem* incoming = fresh.get();
                std::unique_ptr<CItem> old = holder->ReplaceChild(target, std::move(fresh));
                if (old.get() != incoming) {
                    repoint();
                    placed = incoming; // old is the object read over: it goes now
                }
            } else if (inPlace) {
                // the copies of the kept items leave the list that is dropped
                for (std::size_t k = 0; k < kept.size(); ++k)
                    group->SwapChild(kept[k].second, spare[k]);
                // (a page whose layout waits is laid out whole)
                const auto* page = dynamic_cast<const CPage*>(group);
                laidOutBefore = !page || !page->IsLayoutPending();
                if (freshGroup && group->TakeStateOf(*freshGroup)) {
                    repoint();
                    placed = group;
                    keptItems = !kept.empty();
                    boxInPlace = holder != nullptr;
                } else {
                    for (std::size_t k = 0; k < kept.size(); ++k)
                        group->SwapChild(kept[k].second, spare[k]);
                    exchange();
                    putBack.clear();
                }
            }
        }
        if (!placed) {
            // read over the object itself: a Cancel's own record of an item (its bytes were
            // read whole just now), or a place the moves do not reach (none known)
            begun = true;
            doc.ReadSnapshot(*target, record.m_state);
            doc.BindRestored(*target);
            placed = target;
        }
        item = item ? placed : nullptr;
        container = item ? nullptr : placed;
        target = placed;
        SetObjectCounter(std::max(counter, doc.HighestSerial()));
        outcome.restored = true;
        outcome.item = item;
        m_renewing = Renewing::Layout;
        if (item) {
            item->RecalcLayout();
        } else {
            if (auto* page = dynamic_cast<CPage*>(container)) {
                page->m_pHeaderBand = dynamic_cast<CHeaderFooterItem*>(doc.FindObjectById(page->m_nHeaderBandId));
                page->m_pFooterBand = dynamic_cast<CHeaderFooterItem*>(doc.FindObjectById(page->m_nFooterBandId));
            }
            outcome.container = dynamic_cast<CGroupItem*>(container);
            // the items kept were laid out in this container as it stands (its own state
            // is the record's): only those read are laid out, then all are stacked
            if (outcome.container && keptItems && laidOutBefore)
                outcome.container->LayoutChildrenRead(putBack);
            else if (outcome.container)
                outcome.container->LayoutChildren();
        }
    }
    auto* page = dynamic_cast<CPage*>(doc.FindObjectById(record.m_nPageId));
    outcome.page = page;
    m_renewing = Renewing::Clones;
    doc.RelinkPageClones();
    // (what was not read stayed, its pictures connected and its links standing)
    if (page)
        doc.FixupPageAfterLoad(page, onlyItemsPutBack);
    m_renewing = Renewing::Pictures;
    if (onlyItemsPutBack) {
        // (the textures stand: only what was read, the container's own state among it, points
        // at none yet)
        doc.ReconnectPicturesOf(target, putBack);
    } else {
        doc.ReconnectPictures();
    }
    m_renewing = Renewing::Links;
    if (onlyItemsPutBack)
        doc.UpdateItemLinksOf(putBack);
    else
        doc.UpdateItemLinks();
    // Bound and laid out as opening the project does: after a restore of only the items its
    // step changed, those were (in their container's layout), and only the clones showing
    // them are measured again (each measured again would be read anew by the next Undo).
    m_renewing = Renewing::Measure;
    if (onlyItemsPutBack)
        doc.LayOutClonesOf(putBack, flowingBox ? target : nullptr);
    else if (target)
        doc.LayOutRestored(*target);
    if (keptItems) {
        // (a box's own state is no page's: its look goes as the holder of what was read, or,
        // when nothing it holds was, named itself)
        if (boxInPlace && putBack.empty())
            putBack.push_back(target);
        outcome.change.items = std::move(putBack);
        outcome.change.everyLook = false;
    }
    m_renewing = Renewing::None;
    if (onlyItemsPutBack) {
        // (no change but the restore's own came since they were kept)
        const std::uint64_t epoch = Epoch();
        for (CSharedBase& base : older)
            if (base.epoch == epochBefore) {
                base.epoch = epoch;
                m_olderBases.push_back(std::move(base));
            }
        if (m_shared.epoch == epochBefore)
            m_shared.epoch = epoch;
    }
}

std::uint64_t CEditHistory::InsideKey(const CItem& holder, std::vector<CItem*>& inside, std::uint64_t& newest)
{
    inside.clear();
    const_cast<CItem&>(holder).CollectItems(inside);
    newest = 0;
    if (inside.empty())
        return 0;
    // (an item gone and another made at its address bears a later stamp than any before)
    constexpr std::uint64_t kPrime = 0x100000001B3u;
    std::uint64_t key = 0xCBF29CE484222325u ^ inside.size();
    for (const CItem* item : inside) {
        newest = std::max(newest, item->m_changeStamp.Value());
        key = (key ^ std::uint64_t(reinterpret_cast<std::uintptr_t>(item))) * kPrime;
        key = (key ^ (std::uint64_t(std::uint32_t(item->m_bSelected)) << 32 | std::uint32_t(item->m_nUploadState)))
            * kPrime;
    }
    return key | 1; // (never 0, which says none)
}

bool CEditHistory::StillAsMarked(const CItem& child, const CItemBytes& mark, std::vector<CItem*>& inside) const
{
    if (child.m_changeStamp.Value() > m_shared.stamp || child.m_bSelected != mark.selected
        || child.m_nUploadState != mark.upload)
        return false;
    if (!child.AsGroup())
        return mark.inside == 0;
    std::uint64_t newest = 0;
    return InsideKey(child, inside, newest) == mark.inside && newest <= m_shared.stamp;
}

bool CEditHistory::PutBackChangedItems(CDocumentSide& doc, const CUndoRecord& record, CGroupItem& group,
                                       bool sharedHeld, std::unique_ptr<CItem>& fresh, std::vector<CItem*>& putBack,
                                       bool& begun)
{
    const std::vector<CItemBytes>& marks = m_shared.marks;
    if (!sharedHeld || m_shared.record != record.m_nSerial || m_shared.container != &group || marks.empty())
        return false;
    // (a page whose layout waits is read whole, and laid out whole; a page's, a band's and an
    // entered group's, form's or master's record have marks)
    const auto* page = dynamic_cast<const CPage*>(&group);
    if ((page && page->IsLayoutPending())
        || (!page && !dynamic_cast<const CHeaderFooterItem*>(&group) && !group.TakesStateOf(group)))
        return false;
    // The items' bytes lie one after another in the record, each after its type code and the
    // first after their count, their extra values one after another too: the container's own
    // bytes are the record without them (and a count of none).
    const std::size_t size = record.m_state.Size();
    const CItemBytes& first = marks.front();
    const CItemBytes& last = marks.back();
    if (first.recordBegin < 8 || last.recordEnd > first.extrasBegin || last.extrasEnd > size)
        return false;
    for (std::size_t j = 0; j < marks.size(); ++j) {
        const CItemBytes& m = marks[j];
        const std::uint64_t recordAt = j == 0 ? first.recordBegin : marks[j - 1].recordEnd + 4;
        const std::uint64_t extrasAt = j == 0 ? first.extrasBegin : marks[j - 1].extrasEnd;
        if (m.recordBegin != recordAt || m.recordEnd < m.recordBegin || m.extrasBegin != extrasAt
            || m.extrasEnd < m.extrasBegin)
            return false;
    }
    const BYTE* bytes = record.m_state.Data();
    const std::size_t countAt = std::size_t(first.recordBegin - 8);
    CDataBlock own;
    {
        CMemFile file;
        file.Write(bytes, countAt);
        const BYTE none[4] = {0, 0, 0, 0};
        file.Write(none, sizeof(none));
        file.Write(bytes + last.recordEnd, std::size_t(first.extrasBegin - last.recordEnd));
        file.Write(bytes + last.extrasEnd, std::size_t(size - last.extrasEnd));
        const std::vector<BYTE> written = file.Bytes();
        if (!own.Assign(written.data(), written.size()))
            throw std::bad_alloc();
    }
    const auto& children = group.GetChildren();
    constexpr std::size_t kNone = ~std::size_t(0);
    // (in a group or form entered, a layout may stamp an item it left as it was)
    const bool box = !page && !dynamic_cast<const CHeaderFooterItem*>(&group);
    std::unordered_map<const CItem*, std::size_t> liveAt;
    const auto near = [&](std::size_t j, const CItem* item) -> std::size_t {
        for (const std::size_t i : {j, j + 1, j - 1})
            if (i < children.size() && children[i].get() == item)
                return i;
        return kNone;
    };
    const auto lookUp = [&](const CItem* item) -> std::size_t {
        if (liveAt.empty())
            for (std::size_t i = 0; i < children.size(); ++i)
                liveAt.emplace(children[i].get(), i);
        const auto at = liveAt.find(item);
        return at == liveAt.end() ? kNone : at->second;
    };
    const auto sameSerialNear = [&](std::size_t j, int serial) -> std::size_t {
        for (const std::size_t i : {j, j + 1, j - 1})
            if (i < children.size() && children[i]->m_nSerial == serial)
                return i;
        return kNone;
    };
    // Where each item the record holds stands now: mostly in the same place, or next to it
    // (one gone before it, or one put before it), itself or the object an Undo before read
    // anew there (by its serial); looked up only while some live item is found nowhere near
    // (what the step took away is no live item, and is not looked for).
    std::vector<std::size_t> liveOf(marks.size(), kNone);
    {
        std::vector<char> located(children.size(), 0);
        std::size_t unlocatedLive = children.size();
        std::vector<std::size_t> far;
        for (std::size_t j = 0; j < marks.size(); ++j) {
            const CItemBytes& m = marks[j];
            std::size_t i = near(j, m.item);
            if (i != kNone && children[i]->m_nSerial != m.serial)
                i = kNone; // (another item made at the freed address)
            if (i == kNone)
                i = sameSerialNear(j, m.serial);
            if (i == kNone || located[i]) {
                far.push_back(j);
                continue;
            }
            liveOf[j] = i;
            located[i] = 1;
            --unlocatedLive;
        }
        for (const std::size_t j : far) {
            if (unlocatedLive == 0)
                break;
            std::size_t i = lookUp(marks[j].item);
            if (i != kNone && (children[i]->m_nSerial != marks[j].serial || located[i]))
                i = kNone;
            if (i != kNone) {
                liveOf[j] = i;
                located[i] = 1;
                --unlocatedLive;
            }
        }
    }
    std::vector<std::unique_ptr<CItem>> list(marks.size()); // the children the record gives
    std::vector<std::size_t> from(marks.size(), kNone);     // the live child kept in each place
    std::vector<char> used(children.size(), 0);
    std::vector<CItem*> read;
    // the items read whose live selves' rendered looks they take (the step only moved them)
    std::vector<std::pair<std::size_t, std::size_t>> samePicture;
    CItemList inside;
    {
        // serials drawn for the objects read are given back: each bears its own, from the record
        const int counter = GetObjectCounter();
        struct CounterGuard {
            int value;
            ~CounterGuard() { SetObjectCounter(value); }
        } guard{counter};
        // the container's own state, read into a new object of its kind, bound before it
        // holds anything
        fresh.reset(MadeOfKind(group.m_nType));
        if (!fresh)
            return false;
        const CItem& made = *fresh;
        if (typeid(made) != typeid(group))
            return false;
        doc.ReadSnapshot(*fresh, own);
        doc.BindRestored(*fresh);
        for (std::size_t j = 0; j < marks.size(); ++j) {
            const CItemBytes& m = marks[j];
            // A live item is as the record holds it when no stamp names it or an item inside
            // it since the record was written (an item made at a freed address bears a later
            // stamp), and it holds what it held.
            const std::size_t i = liveOf[j];
            // (the object an Undo before read anew in the marked one's place: kept too when
            // it writes the bytes the record holds)
            const bool replaced = i != kNone && children[i].get() != m.item;
            if (i != kNone && !used[i]) {
                CItem& child = *children[i];
                if ((!replaced && StillAsMarked(child, m, inside))
                    || ((box || replaced) && child.m_bSelected == m.selected && child.m_nUploadState == m.upload
                        && WritesAsRecorded(child, bytes + m.recordBegin, std::size_t(m.recordEnd - m.recordBegin),
                                            bytes + m.extrasBegin, std::size_t(m.extrasEnd - m.extrasBegin)))) {
                    from[j] = i;
                    used[i] = 1;
                    continue;
                }
            }
            // read from its own bytes: its type code and record, then its extra values
            {
                CMemFile file(bytes + m.recordBegin - 4, std::size_t(m.recordEnd - m.recordBegin + 4));
                CArchive ar(&file, CArchive::load, 4096);
                list[j] = ReadTypedItem(ar, project::kMemoryVersion);
            }
            if (!list[j])
                AfxThrowArchiveException(CArchiveException::badClass);
            {
                CMemFile file(bytes + m.extrasBegin, std::size_t(m.extrasEnd - m.extrasBegin));
                CArchive ar(&file, CArchive::load, 4096);
                list[j]->SerializeExtra(ar, project::kMemoryVersion);
            }
            doc.BindRestored(*list[j]);
            read.push_back(list[j].get());
            if (i != kNone && !used[i] && children[i]->DrawsSamePictureAs(*list[j]))
                samePicture.emplace_back(j, i);
        }
    }
    auto& freshGroup = static_cast<CGroupItem&>(*fresh);
    // what goes: the live items not kept, and what points at them from outside
    std::vector<const CItem*> gone;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (!used[i])
            gone.push_back(children[i].get());
    const std::function<void()> unhook = doc.UnhookerOf(gone);
    // its own fill stays the object it is when the record holds it as it is (the window's
    // picture of the page keys on the fill it draws)
    const bool keepFill = SameFill(group.m_pFill.get(), freshGroup.m_pFill.get());
    putBack.reserve(putBack.size() + read.size());
    // From here by moves only: the kept items into their places among those read, the whole
    // state taken (what stood goes, with the items not kept, named to the looks as they go).
    begun = true;
    for (const auto& [j, i] : samePicture)
        list[j]->SwapPictures(*children[i]);
    for (std::size_t j = 0; j < marks.size(); ++j)
        if (from[j] != kNone)
            group.SwapChild(from[j], list[j]);
    freshGroup.SwapChildren(list);
    if (keepFill)
        group.m_pFill.swap(freshGroup.m_pFill);
    unhook();
    if (!group.TakeStateOf(freshGroup))
        std::terminate(); // (the same kind: checked above)
    putBack.insert(putBack.end(), read.begin(), read.end());
    return true;
}

CEditHistory::Undone CEditHistory::Undo(CDocumentSide& doc)
{
    Undone undone;
    UndoOutcome& outcome = undone.outcome;
    // The record stays on the list until it was read back: a restore that fails leaves the
    // project as it was and the step to undo.
    const CUndoRecord* head = m_records.GetHead();
    if (!head)
        return undone;
    undone.wholeSite = head->m_bSite;
    bool begun = false; // the restore began to change the project
    try {
        RestoreRecord(doc, *head, outcome, begun, true, head->m_bOnlyItems);
    } catch (const std::exception& e) { // archive errors and exhaustion alike
        const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
        const Renewing renewing = std::exchange(m_renewing, Renewing::None);
        if (!begun || renewing == Renewing::None) {
            outcome = UndoOutcome{};
            if (!begun)
                outcome.error = Translate(memory ? "The change could not be undone: there was not enough memory. "
                                                   "Nothing was changed."
                                                 : "The change could not be undone: its record is damaged. Nothing "
                                                   "was changed.");
            else
                // (the object was being put back: the step stays, and its Undo reads the
                // record over it again)
                outcome.error = Translate("The change was not undone whole: there was not enough memory. Choose "
                                          "Undo again to finish it.");
            outcome.restored = begun;
            return undone;
        }
        // The bytes are back whole: the step is taken back as below. What depends on them and
        // was not renewed waits for the next action, which renews it before anything reads the
        // project (Renew); till then the window shows the page as it is laid out, and every
        // look is stale.
        m_pendingRenewal = PendingRenewal{head->m_bSite, head->m_nPageId, head->m_nItemId, head->m_nContainerId};
        UndoOutcome taken;
        taken.restored = true;
        taken.item = outcome.item;
        taken.container = outcome.container;
        taken.page = outcome.page;
        switch (renewing) {
        case Renewing::Layout:
        case Renewing::Clones:
        case Renewing::Pictures: taken.notRenewed = kRenewLayout | kRenewClones | kRenewPictures; break;
        case Renewing::Links: taken.notRenewed = kRenewClones | kRenewLayout; break;
        default: taken.notRenewed = kRenewLayout; break;
        }
        outcome = std::move(taken);
    }
    outcome.consumed = true;
    std::unique_ptr<CUndoRecord> record = m_records.PopHead();
    if (!outcome.restored) {
        // Nothing was read back, so the project is not the state the record was taken in.
        undone.modifiedChanged = NewState(false);
        return undone;
    }
    undone.modifiedChanged = SetState(record->m_nStateBefore, m_nSavedState);
    outcome.change.container = record->m_bOnlyItems && !record->m_bSite ? outcome.container : nullptr;
    // The step below takes the account it kept, for its own Undo and the next edit's record;
    // when it kept none, the record taken back stays the next record's base (the project
    // stands as it holds it: what the Undo read anew bears later stamps).
    DropUndoneBase();
    if (m_shared.record == record->m_nSerial) {
        CSharedBase taken = std::move(m_shared);
        m_shared = CSharedBase{};
        TakeOlderBase();
        if (m_shared.record == 0 && taken.epoch == Epoch()) {
            m_shared = std::move(taken);
            m_undoneBase = std::move(record);
        } else {
            KeepSpareMarks(taken.marks);
        }
    }
    if (record) // (its memory, for the next record to be written into)
        m_records.KeepSpare(std::move(record->m_state));
    outcome.change.changed = true;
    outcome.change.modifiedChanged = undone.modifiedChanged;
    return undone;
}

bool CEditHistory::Renew(CDocumentSide& doc)
{
    if (!m_pendingRenewal)
        return false;
    const PendingRenewal pending = *m_pendingRenewal;
    RestoresUnknown();
    EditChange every; // (every look: what the layout moves is not told item by item)
    const LooksAccount looks(doc, every);
    // As the Undo would have ended: each part may run again (the clone lists are relinked
    // from the ids kept when the Undo began; nothing changed the project since).
    std::vector<CItem*> roots, masters;
    if (pending.site)
        doc.CollectRoots(roots, masters);
    roots.insert(roots.end(), masters.begin(), masters.end());
    doc.RelinkPageClones();
    for (CItem* root : roots)
        if (auto* page = dynamic_cast<CPage*>(root))
            doc.FixupPageAfterLoad(page, false);
    if (auto* page = pending.site ? nullptr : dynamic_cast<CPage*>(doc.FindObjectById(pending.pageId)))
        doc.FixupPageAfterLoad(page, false);
    doc.ReconnectPictures();
    doc.UpdateItemLinks();
    if (!pending.site) {
        CItem* target = pending.itemId != 0 ? doc.FindItemById(pending.itemId)
            : pending.containerId != 0      ? doc.FindItemById(pending.containerId)
                                            : nullptr;
        if (target)
            roots.push_back(target);
    }
    for (CItem* root : roots) {
        if (auto* group = dynamic_cast<CGroupItem*>(root))
            group->LayoutChildren();
        else
            root->RecalcLayout();
        doc.LayOutRestored(*root);
    }
    m_pendingRenewal.reset();
    return true;
}

bool CEditHistory::Cancel(CDocumentSide& doc, const Entry& entry, bool unchanged)
{
    --m_nDepth;
    // (what the journal puts back lies outside the record: the items are all read anew)
    const bool journal = m_rollback.size() > entry.rollback;
    RollBack(entry.rollback);
    if (!entry.outermost)
        return false; // the outer scope decides about the whole change
    bool modifiedChanged = false;
    if (unchanged) {
        // Nothing to put back: a record of its own goes unread (reading it back could fail
        // for want of memory and leave a step that changes nothing); one it went on stays
        // the earlier step's, whole.
        if (!m_edit.m_bContinued && NewestIf(m_edit.m_nOwnRecord))
            m_records.DiscardHead();
        ResetEdit();
        return false;
    }
    // The edit's own record is known by its serial: a push that trimmed old records (the
    // count then stays the same) cannot hide it.
    if (CUndoRecord* own = NewestIf(m_edit.m_nOwnRecord)) {
        UndoOutcome ignored;
        bool begun = false;
        try {
            // our own record, written moments ago, read back over the objects in place: the
            // views keep the containers they entered across a Cancel
            RestoreRecord(doc, *own, ignored, begun, false, !journal && OnlyNamedItemsOf() != nullptr);
        } catch (...) {
            // Not taken back whole (memory ran short while it was read, or while what depends
            // on the object put back was renewed): the change stands as an edit of its own,
            // its record the step whose Undo reads it back again.
            const std::exception_ptr failure = std::current_exception();
            m_renewing = Renewing::None;
            const bool changed = NewState(true);
            try {
                doc.MarkForUpload(m_edit.m_touched, m_edit.m_bSite, m_edit.m_bCss);
            } catch (...) {
                // (the pages keep their marks: the failure told is the put-back's)
            }
            ResetEdit();
            throw CancelFailed{changed, failure};
        }
        const std::unique_ptr<CUndoRecord> record = m_records.PopHead();
        // a record an earlier edit took: its whole step is taken back
        if (m_edit.m_bContinued)
            modifiedChanged = SetState(record->m_nStateBefore, m_nSavedState);
    }
    ResetEdit();
    return modifiedChanged;
}
