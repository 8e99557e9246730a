#include "document/EditHistory.h"

#include "framework/core/Exceptions.h"

#include "model/CanvasLooks.h"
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
#include <exception>
#include <memory>
#include <new>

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
        item_changes::Unknown(); // what is put back bears no stamp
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

void CEditHistory::RestoreRecord(CDocumentSide& doc, const CUndoRecord& record, UndoOutcome& outcome, bool& begun,
                                 bool replace)
{
    canvas_looks::Invalidate(); // objects are read over in place
    item_changes::Unknown();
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
        for (CItem* object : read.objects) {
            if (auto* page = dynamic_cast<CPage*>(object))
                doc.FixupPageAfterLoad(page);
            doc.BindRestored(*object);
            static_cast<CGroupItem*>(object)->LayoutChildren();
        }
        outcome.restored = !read.objects.empty();
        outcome.container = dynamic_cast<CGroupItem*>(doc.FindObjectById(record.m_nPageId));
    } else if (target) {
        // All or nothing: the record is read whole into a new object of the same kind, which
        // then takes the old one's place by moves that cannot fail (an item or a box in its
        // container's list, a page, band or master by taking the new one's state). A damaged
        // record or memory running short while it is read leaves the project as it was.
        std::unique_ptr<CItem> fresh;
        {
            CounterGuard guard{counter}; // serials drawn for a record that fails are given back
            fresh.reset(target->m_nType == ITEM_MASTER ? new CMasterItem : CreateItem(target->m_nType));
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
            // measured against it meanwhile measures it as it will be
            doc.BindRestored(*fresh);
            const std::vector<CItem*> around = replace ? doc.ContainersOf(*target) : std::vector<CItem*>();
            auto* holder = around.empty() ? nullptr : dynamic_cast<CGroupItem*>(around.back());
            const bool inPlace = !holder && !item && group;
            // what points at the old objects from outside moves over to the new ones with them
            std::function<void()> repoint = doc.RepointerOf(*target, *fresh, inPlace);
            begun = true;
            if (holder) {
                CItem* incoming = fresh.get();
                std::unique_ptr<CItem> old = holder->ReplaceChild(target, std::move(fresh));
                if (old.get() != incoming) {
                    repoint();
                    placed = incoming; // old is the object read over: it goes now
                }
            } else if (inPlace) {
                if (auto* freshGroup = dynamic_cast<CGroupItem*>(fresh.get());
                    freshGroup && group->TakeStateOf(*freshGroup)) {
                    repoint();
                    placed = group;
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
        if (item) {
            item->RecalcLayout();
            outcome.item = item;
        } else {
            if (auto* page = dynamic_cast<CPage*>(container)) {
                page->m_pHeaderBand = dynamic_cast<CHeaderFooterItem*>(doc.FindObjectById(page->m_nHeaderBandId));
                page->m_pFooterBand = dynamic_cast<CHeaderFooterItem*>(doc.FindObjectById(page->m_nFooterBandId));
            }
            outcome.container = dynamic_cast<CGroupItem*>(container);
            if (outcome.container)
                outcome.container->LayoutChildren();
        }
    }
    doc.RelinkPageClones();
    if (auto* page = dynamic_cast<CPage*>(doc.FindObjectById(record.m_nPageId))) {
        doc.FixupPageAfterLoad(page);
        outcome.page = page;
    }
    doc.ReconnectPictures();
    doc.UpdateItemLinks();
    if (target)
        doc.LayOutRestored(*target); // bound and laid out as opening the project does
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
        RestoreRecord(doc, *head, outcome, begun, true);
    } catch (const std::exception& e) { // archive errors and exhaustion alike
        const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
        outcome = UndoOutcome{};
        if (!begun)
            outcome.error = Translate(memory ? "The change could not be undone: there was not enough memory. "
                                               "Nothing was changed."
                                             : "The change could not be undone: its record is damaged. Nothing "
                                               "was changed.");
        else
            // (the object is back; what depends on it was not all renewed: the step stays, and
            // its Undo reads the record over it again)
            outcome.error = Translate("The change was not undone whole: there was not enough memory. Choose Undo "
                                      "again to finish it.");
        outcome.restored = begun;
        return undone;
    }
    outcome.consumed = true;
    std::unique_ptr<CUndoRecord> record = m_records.PopHead();
    if (!outcome.restored) {
        // Nothing was read back, so the project is not the state the record was taken in.
        undone.modifiedChanged = NewState(false);
        return undone;
    }
    undone.modifiedChanged = SetState(record->m_nStateBefore, m_nSavedState);
    outcome.onlyItems = record->m_bOnlyItems && !record->m_bSite;
    return undone;
}

bool CEditHistory::Cancel(CDocumentSide& doc, const Entry& entry)
{
    --m_nDepth;
    RollBack(entry.rollback);
    if (!entry.outermost)
        return false; // the outer scope decides about the whole change
    bool modifiedChanged = false;
    // The edit's own record is known by its serial: a push that trimmed old records (the
    // count then stays the same) cannot hide it.
    if (CUndoRecord* own = NewestIf(m_edit.m_nOwnRecord)) {
        UndoOutcome ignored;
        bool begun = false;
        try {
            // our own record, written moments ago, read back over the objects in place: the
            // views keep the containers they entered across a Cancel
            RestoreRecord(doc, *own, ignored, begun, false);
        } catch (...) {
            // Not taken back whole (memory ran short while it was read, or while what depends
            // on the object put back was renewed): the change stands as an edit of its own,
            // its record the step whose Undo reads it back again.
            const std::exception_ptr failure = std::current_exception();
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
