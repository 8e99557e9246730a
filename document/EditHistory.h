// The project's edit history: the undo records, the project's state numbers (which of them
// its file holds), the bookkeeping of the edit under way (its depth, what it touched, what
// Cancel puts back, what was kept to tell at its end whether anything changed) and reading
// a record back. The document owns one; the edit scope reaches it through the document's
// functions, a restore reaches the project through CDocumentSide, and no file outside
// document/ names this class or its records.
#pragma once
#include "document/UndoRecord.h"
#include "framework/core/DataBlock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CGroupItem;
class CItem;
class CPage;

class CEditHistory {
public:
    // Where an item's record and extra values lie in a snapshot's bytes.
    struct CItemBytes {
        const CItem* item;
        std::uint64_t recordBegin, recordEnd, extrasBegin, extrasEnd;
    };

    // What the outermost edit under way has gathered; cleared at its end or on Cancel.
    struct CEdit {
        std::vector<CItem*> m_touched;
        bool m_bSite = false, m_bCss = false, m_bChanged = false;
        bool m_bUnnamed = false; // a scope without a snapshot took part
        long m_nHint = 0;
        // The page or band the outermost scope snapshots whole, the undo record holding that
        // snapshot, and where each of its items' bytes lie in it: at the end the items whose
        // bytes differ are the ones changed.
        const CItem* m_pMarked = nullptr;
        const CUndoRecord* m_pRecord = nullptr;
        std::vector<CItemBytes> m_marks;
        // The undo record the outermost scope of the edit pushed (null when none), what was
        // kept of the project when it began (the outline, or the whole project: m_bKeptWhole;
        // empty when nothing was), and whether changes outside the snapshot were registered
        // for Cancel.
        const CUndoRecord* m_pOwnRecord = nullptr;
        CDataBlock m_settings;
        bool m_bKeptWhole = false;
        bool m_bOutside = false;
        bool m_bRecorded = false; // the outermost scope of the edit took a snapshot

        void ClearMarks()
        {
            m_pMarked = nullptr;
            m_pRecord = nullptr;
            m_marks.clear();
        }
    };

    // What restoring a record needs of the project, and nothing more: the document
    // implements it, and the history reaches the project only through it.
    class CDocumentSide {
    public:
        // The item of a serial anywhere in the project; the page, band, master or item.
        virtual CItem* FindItemById(int id) const = 0;
        virtual CItem* FindObjectById(int id) const = 0;
        // The largest serial any object of the project bears.
        virtual int HighestSerial() const = 0;
        // Other pages' clone lists as ids while the items they point at are read anew.
        virtual void KeepCloneIds() = 0;
        // A snapshot's bytes over an object, and a site record's (live false: into scratch
        // objects only; returns the objects read over).
        virtual void ReadSnapshot(CItem& object, const CDataBlock& bytes) = 0;
        virtual std::vector<CItem*> ReadSiteSnapshot(const CDataBlock& bytes, bool live) = 0;
        virtual void FixupPageAfterLoad(CPage* page) = 0;
        // An object read back bound to the site's styles and classes.
        virtual void BindRestored(CItem& object) = 0;
        virtual void RelinkPageClones() = 0;
        virtual void ReconnectPictures() = 0;
        virtual void UpdateItemLinks() = 0;
        // The restored object laid out as opening the project lays it out.
        virtual void LayOutRestored(CItem& restored) = 0;

    protected:
        ~CDocumentSide() = default;
    };

    // What Edit/Undo did, for the view: the restored item or container and the page the
    // record names (each null when not found), or the message of a damaged record.
    struct UndoOutcome {
        bool consumed = false;
        bool restored = false; // something was read back
        CItem* item = nullptr;
        CGroupItem* container = nullptr; // a page, band, master or entered box
        CPage* page = nullptr;
        CString error;
    };
    // The newest undo step, for the Undo command: what it is called, the serial of the object
    // it reads back (the item, or the container) and whether it holds the whole site; id
    // tells one step from another while it is kept.
    struct UndoStep {
        CString description;
        int serial = 0;
        bool wholeSite = false;
        const void* id = nullptr;
    };

    // --- the records ------------------------------------------------------------------
    CUndoStack& Records() { return m_records; }
    const CUndoStack& Records() const { return m_records; }
    // Empty when there is nothing to undo.
    std::optional<UndoStep> NextUndo() const;
    // What Undo did: the outcome for the view, whether the record held the whole site (the
    // document then sends the whole site again) and whether IsModified changed its answer.
    struct Undone {
        UndoOutcome outcome;
        bool wholeSite = false;
        bool modifiedChanged = false;
    };
    // Takes the newest record off the list and reads it back over the object it was taken
    // from; the state becomes the one the record was taken in. A record whose objects are
    // gone is consumed without effect and leaves the saved state behind; a damaged one
    // changes nothing and gives its message.
    Undone Undo(CDocumentSide& doc);
    // Reads record over its object; the outcome names what was restored. Throws on a
    // damaged record before anything changed.
    void RestoreRecord(CDocumentSide& doc, const CUndoRecord& record, UndoOutcome& outcome);

    // --- the states -------------------------------------------------------------------
    // The current state, the one the file holds (kUnreachable when no undo can give it
    // back); each returns whether IsModified changed its answer.
    static constexpr std::uint64_t kUnreachable = ~std::uint64_t(0);
    bool IsModified() const { return m_nState != m_nSavedState; }
    std::uint64_t State() const { return m_nState; }
    std::uint64_t SavedState() const { return m_nSavedState; }
    bool SetState(std::uint64_t state, std::uint64_t saved);
    // A new state after a change; recorded false also leaves the saved state behind for good.
    bool NewState(bool recorded);

    // --- the edit under way -------------------------------------------------------------
    bool IsEditing() const { return m_nDepth > 0; }
    void Enter() { ++m_nDepth; }
    // True when that was the outermost scope.
    bool Leave() { return --m_nDepth == 0; }
    CEdit& Edit() { return m_edit; }
    const CEdit& Edit() const { return m_edit; }
    // Forgets everything the edit gathered (its kept bytes included).
    void ResetEdit();
    // The end of the outermost edit, once the document has done with what it gathered:
    // an edit that changed nothing drops the record it pushed, and all it gathered is
    // forgotten. Returns its update hint.
    long FinishEdit(bool changedNothing);
    // Where a scope found the edit when it began: whether it is the outermost one, and how
    // many undo records and rollback entries there were.
    struct Entry {
        bool outermost = false;
        std::size_t records = 0, rollback = 0;
    };
    // Cancels the scope that entered at entry: the rollback entries since then run, and
    // when it was the outermost, its record (if it took one) is read back and dropped and
    // the edit forgets all it gathered.
    void CancelEdit(CDocumentSide& doc, const Entry& entry, bool recorded);

    // The rollback journal: what Cancel puts back that no snapshot holds, oldest first.
    void AddRollback(std::function<void()> putBack) { m_rollback.push_back(std::move(putBack)); }
    std::size_t RollbackCount() const { return m_rollback.size(); }
    // Runs the entries after the first mark ones, newest first, and drops them.
    void RollBack(std::size_t mark);
    // The change stands: the journal is dropped; whether it held anything is kept.
    void DropRollback();

private:
    CUndoStack m_records;
    std::uint64_t m_nState = 0, m_nSavedState = 0, m_nLastState = 0;
    int m_nDepth = 0;
    std::vector<std::function<void()>> m_rollback;
    CEdit m_edit;
};
