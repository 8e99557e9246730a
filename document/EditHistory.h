// The project's edit history: the undo records, the project's state numbers (which of them
// its file holds), the edit under way and reading a record back. It owns the edit under way
// alone: it writes the record an edit takes at its start, widens it to the whole site, keeps
// what the edit touched and the bytes that tell at its end whether anything changed, and at
// the end decides which record stays, what goes stale and whether the project changed. The
// document owns one history, tells it what happens through the edit scope's door (the
// scope's functions of CKJDoc forward here) and answers its questions through
// CDocumentSide; no file outside document/ names this class or its records, and nothing
// but this class makes or drops a record of an edit.
#pragma once
#include "document/EditChange.h"
#include "document/UndoRecord.h"
#include "model/ItemChanges.h"
#include "framework/core/DataBlock.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class CArchive;
class CGroupItem;
class CItem;
class CPage;

class CEditHistory {
public:
    // What the history needs of the project, and nothing more: the document implements it,
    // and the history reaches the project only through it.
    class CDocumentSide {
    public:
        // The item of a serial anywhere in the project; the page, band or master.
        virtual CItem* FindItemById(int id) const = 0;
        virtual CItem* FindObjectById(int id) const = 0;
        // The largest serial any object of the project bears.
        virtual int HighestSerial() const = 0;
        // The pages, header bands and footer bands, and the masters, in the project's order.
        virtual void CollectRoots(std::vector<CItem*>& roots, std::vector<CItem*>& masters) const = 0;
        // Other pages' clone lists as ids while the items they point at are read anew.
        virtual void KeepCloneIds() = 0;
        // A snapshot's bytes over an object.
        virtual void ReadSnapshot(CItem& object, const CDataBlock& bytes) = 0;
        // A site record read whole into new objects (a damaged record or memory running short
        // throws, and nothing live has changed):
        // the objects of the site that take the state read, and what puts it all in place,
        // by moves that cannot fail.
        struct SiteRead {
            std::vector<CItem*> objects;
            std::function<void()> putInPlace;
        };
        virtual SiteRead ReadSiteSnapshot(const CDataBlock& bytes) = 0;
        // The bytes of a site record; with replaced given, that object's bytes are
        // replacedBytes (its record as taken before it changed) instead of its own.
        virtual void WriteSiteSnapshot(CDataBlock& out, const CItem* replaced = nullptr,
                                       const CDataBlock* replacedBytes = nullptr) = 0;
        // The whole project as its file's body holds it, or (whole false) its outline: the
        // site's own settings and the lists' serials.
        virtual void WriteState(CArchive& ar, bool whole) = 0;
        // (itemsConnected: the page's items' pictures are connected already)
        virtual void FixupPageAfterLoad(CPage* page, bool itemsConnected) = 0;
        // An object read back bound to the site's styles and classes.
        virtual void BindRestored(CItem& object) = 0;
        virtual void RelinkPageClones() = 0;
        virtual void ReconnectPictures() = 0;
        virtual void ReconnectPicturesOf(CItem* holder, const std::vector<CItem*>& objects) = 0;
        virtual void UpdateItemLinks() = 0;
        // After a restore that read only these items anew, what pointed at those they
        // replaced dropped: their links (the whole project's when that cannot be told).
        virtual void UpdateItemLinksOf(const std::vector<CItem*>& read) = 0;
        // The restored object laid out as opening the project lays it out.
        virtual void LayOutRestored(CItem& restored) = 0;
        // Items read back and laid out in their places: the clones showing them measured
        // (holder: the box in a flow holding them, which took its recorded state in place, is
        // stacked again where it stands).
        virtual void LayOutClonesOf(const std::vector<CItem*>& items, CItem* holder) = 0;
        // The containers object lies in, outermost first (its page, band or master, the
        // groups, forms, sliders and slides around it); empty for a page, band or master
        // and for an object the project no longer holds.
        virtual std::vector<CItem*> ContainersOf(const CItem& object) const = 0;
        // What points into old from outside it (other pages' clone lists, image clones), and
        // what of fresh takes each place, found now; the returned function only moves those
        // pointers over (it cannot fail), for the moment fresh replaces old (inPlace: old takes
        // fresh's state and stays).
        virtual std::function<void()> RepointerOf(const CItem& old, CItem& fresh, bool inPlace) = 0;
        // What points at the items of gone (or inside them) from outside them (other pages'
        // clone lists, image clones), found now; the returned function only drops those
        // pointers (it cannot fail), for the moment the items go (their serials' new objects
        // are linked again after).
        virtual std::function<void()> UnhookerOf(const std::vector<const CItem*>& gone) = 0;
        // The touched items laid out as opening the saved project lays them out (holder: a
        // touched box that only holds what the edit named, stacked again, not laid out whole).
        virtual void LayOutEdited(const std::vector<CItem*>& touched, bool tookItemsAway, const CItem* holder) = 0;
        // What the ending edit changed goes back to "not uploaded": the pages showing each
        // touched object, every page (site) and the stylesheet (site or stylesheet).
        virtual void MarkForUpload(const std::vector<CItem*>& touched, bool site, bool stylesheet) = 0;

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
        // What the Undo changed: the container read back when its step changed only items
        // of it (the record's account); every look, or (the container's other items stayed
        // the objects they were) the items put back or brought back.
        EditChange change;
        CString error;
        // The step was taken back whole, but memory ran short while what depends on it was
        // renewed: which parts of that wait for the next action (RenewParts bits; 0: none).
        unsigned notRenewed = 0;
    };
    // What an Undo renews once the bytes are back, as the user sees it.
    enum RenewParts : unsigned { kRenewLayout = 1, kRenewClones = 2, kRenewPictures = 4 };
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
    const CUndoStack& Records() const { return m_records; }
    bool CanUndo() const { return !m_records.IsEmpty(); }
    // Drops every record (Page/Delete, a deleted file: their records could bring back what
    // is gone).
    void ClearRecords()
    {
        m_records.Clear();
        m_shared = CSharedBase{};
        DropUndoneBase();
    }
    // A project was opened whose first page, the one shown first, takes bytes: the memory
    // its first record will be written into is had now, so that the first edit costs what
    // later ones do.
    void PrepareForEdits(std::size_t bytes);
    // Empty when there is nothing to undo.
    std::optional<UndoStep> NextUndo() const;
    // What Undo did: the outcome for the view, whether the record held the whole site (the
    // document then sends the whole site again) and whether IsModified changed its answer.
    struct Undone {
        UndoOutcome outcome;
        bool wholeSite = false;
        bool modifiedChanged = false;
    };
    // Reads the newest record back in place of the object it was taken from and takes it
    // off the list; the state becomes the one the record was taken in. A record whose
    // objects are gone is consumed without effect and leaves the saved state behind. A
    // restore that fails keeps the record: a damaged one, or memory running short while it
    // is read, changes nothing and says so; memory running short while the object is put
    // back says that Undo finishes it; once its bytes are all back, the step is taken and
    // what was not renewed waits for the next action (RenewalPending), which the outcome
    // names (notRenewed).
    Undone Undo(CDocumentSide& doc);
    // After an Undo whose bytes came back whole but whose renewal ran short of memory:
    // renews what depends on them (clone lists, bands and masters, pictures, picture clones,
    // the layout) as opening the project does, before anything else reads or changes the
    // project. True when it did (the views then repaint whole); throws, keeping it pending,
    // when memory is still short.
    bool RenewalPending() const { return m_pendingRenewal.has_value(); }
    bool Renew(CDocumentSide& doc);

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
    // The order of the calls: Enter (the outermost one begins the edit: the outline of the
    // site, or the whole project, is kept to tell at its end whether anything changed), the
    // outermost scope's record (TakeSnapshot or TakeSiteSnapshot, or NoteUnrecorded /
    // NoteUnnamed), what the scopes touch, and Leave (the last one out ends the edit) or
    // Cancel. A record is known by its serial, which trimming old records cannot change.
    bool IsEditing() const { return m_nDepth > 0; }
    // Where a scope found the edit when it began: whether it is the outermost one, and how
    // many rollback entries there were.
    struct Entry {
        bool outermost = false;
        std::size_t rollback = 0;
    };
    // unsnapshotted: no snapshot will say what the change holds (the whole project is kept).
    Entry Enter(CDocumentSide& doc, bool unsnapshotted);
    // The edit's record: a snapshot of item, or of container when item is null (page may be
    // null). With markItems, a page or band snapshotted whole also notes where each of its
    // items' bytes lie, for the looks the end makes stale. Returns the record's serial, or 0
    // when nothing was recorded (a null container). The old records the push drops are
    // dropped before the snapshot is written (their memory is the new record's); throws
    // before anything was pushed when the snapshot cannot be written.
    std::uint64_t TakeSnapshot(CItem* page, CItem* container, CItem* item, const char* description, bool markItems);
    // The edit goes on the newest record when it is step, a record of container snapshotted
    // whole (an arrow key's run): that record still holds the container as it was before the
    // run began, so one Undo takes the whole run back. Returns its serial, or 0 when step is
    // no longer the newest record or holds something else (the edit then takes its own).
    std::uint64_t ContinueRecord(const void* step, const CItem* container);
    // The edit's record holds the whole site: the site's width, margin, stretch and centre
    // settings and its two backgrounds, then every page, header band, footer band and master.
    std::uint64_t TakeSiteSnapshot(CDocumentSide& doc, CItem* page, const char* description);
    // Turns the edit's own record (own: its serial; 0 when the scope has none) into one of the
    // whole site holding the recorded object's bytes as taken and the rest of the site as it
    // is now. Returns the new record's serial, or 0 when that cannot be done (the edit then
    // counts as unrecorded: Undo cannot give the site back whole).
    std::uint64_t WidenRecordToSite(CDocumentSide& doc, std::uint64_t own);
    // A scope joined the edit whose snapshot does not hold its whole change.
    void NoteUnrecorded() { m_edit.m_bRecorded = false; }
    // A scope without a snapshot took part.
    void NoteUnnamed() { m_edit.m_bUnnamed = true; }
    // What the edit changed, named: its change stamp is renewed here, so that whatever the
    // edit writes into it after, no record made from this edit's one takes its old bytes.
    // byScope: named by a scope as the container it snapshots, the holder of its change.
    void NoteTouched(CItem* object, bool byScope = false);
    // An item the edit takes out of the project (compared, never read: it goes).
    void NoteGone(const CItem* item) { m_edit.m_gone.push_back(item); }
    void NoteSite() { m_edit.m_bSite = true; }
    void NoteStylesheet() { m_edit.m_bCss = true; }
    void NoteHint(long hint) { m_edit.m_nHint = hint > m_edit.m_nHint ? hint : m_edit.m_nHint; }
    // How the outermost edit ended: what it changed (an edit that left the project's bytes
    // as they were records no step and marks nothing), its looks already told.
    struct Ended {
        EditChange change;
        // What failed in the edit's aftermath (its layout, its upload marks): the change
        // stands as a step all the same; the caller tells its listeners, then throws it.
        std::exception_ptr failure;
    };
    // Leaves the scope; the last one out ends the edit: the touched items are laid out, what
    // changed is marked for upload, the state moves on and the canvas's looks of what
    // changed go stale. Empty while an outer scope is still open.
    std::optional<Ended> Leave(CDocumentSide& doc);
    // Cancels the scope that entered at entry: the rollback entries since then run, and
    // when it was the outermost, the edit's own record (if it still is the newest) is read
    // back and dropped and the edit forgets all it gathered. An edit that went on a record
    // (ContinueRecord) takes the record's whole step back with it, its state included.
    // Returns whether IsModified changed its answer. When the record cannot be read back
    // (memory ran short), the change stands as an edit whose record is the step Undo takes
    // back, and CancelFailed is thrown.
    // unchanged: nothing was changed since the scope entered (its constructor failed): the
    // edit's own record is dropped unread, and a record it went on stays the earlier step's.
    bool Cancel(CDocumentSide& doc, const Entry& entry, bool unchanged = false);
    struct CancelFailed {
        bool modifiedChanged;
        std::exception_ptr failure;
    };

    // The rollback journal: what Cancel puts back that no snapshot holds, oldest first.
    // Outside an edit nothing is registered.
    void AddRollback(std::function<void()> putBack);

private:
    // Where an item's record and extra values lie in a snapshot's bytes.
    struct CItemBytes {
        const CItem* item;
        std::uint64_t recordBegin, recordEnd, extrasBegin, extrasEnd;
        // what the item's selection and upload state were when written (they change
        // outside edits)
        int selected = 0, upload = 0;
        // which items it held then, with their selections and upload states (InsideKey;
        // 0: none)
        std::uint64_t inside = 0;
        // its serial: the object an Undo read anew in its place bears it too
        int serial = 0;
    };
    // A key of the items holder holds (into inside), which they are, in their order, with
    // their selections and upload states, and (newest) the latest stamp among them: what
    // changes inside a group is stamped on the items changed, not on the group. 0: none.
    static std::uint64_t InsideKey(const CItem& holder, std::vector<CItem*>& inside, std::uint64_t& newest);
    // The record the next snapshot of its page or band may take its unchanged items' bytes
    // from: the last edit's own, valid while nothing changed items that no stamp names.
    struct CSharedBase {
        const CItem* container = nullptr;
        std::uint64_t record = 0; // its serial; 0 none
        std::uint64_t stamp = 0;  // the last stamp given before its bytes were written
        std::uint64_t epoch = 0;  // Epoch() when the edit ended
        std::vector<CItemBytes> marks;
    };
    // Items an edit may name before its room for names grows (made when it begins).
    static constexpr std::size_t kNamedRoom = 16;
    // What the outermost edit under way has gathered; cleared at its end or on Cancel.
    struct CEdit {
        std::vector<CItem*> m_touched;
        std::vector<const CItem*> m_gone; // (NoteGone)
        bool m_bSite = false, m_bCss = false;
        bool m_bUnnamed = false; // a scope without a snapshot took part
        long m_nHint = 0;
        // The container the first scope snapshotted, and how often the scopes named it as the
        // holder of their change (not as changed itself: NoteTouched's byScope).
        const CItem* m_pScopeNamed = nullptr;
        std::size_t m_nScopeNamed = 0;
        // The page or band the outermost scope snapshots whole, the serial of the record
        // holding that snapshot, and where each of its items' bytes lie in it: at the end the
        // items whose bytes differ are the ones changed.
        const CItem* m_pMarked = nullptr;
        // A box (a form, a group) the outermost scope snapshotted whole, unmarked: its items
        // named are what changed in it, as with a page's.
        const CItem* m_pRecordedBox = nullptr;
        std::uint64_t m_nMarkedRecord = 0;
        std::vector<CItemBytes> m_marks;
        // The serial of the record the outermost scope pushed (0 when none), what was kept
        // of the project when it began (the outline, or the whole project: m_bKeptWhole;
        // empty when nothing was), and whether changes outside the snapshot were registered
        // for Cancel.
        std::uint64_t m_nOwnRecord = 0;
        CDataBlock m_kept;
        bool m_bKeptWhole = false;
        bool m_bOutside = false;
        bool m_bRecorded = false; // the outermost scope of the edit took a snapshot
        // The shared base was valid when the edit began; the last stamp given before the
        // marked snapshot was written.
        bool m_bShareable = false;
        std::uint64_t m_nStampBefore = 0;
        bool m_bMarkedForLooks = false; // the marks also tell the looks what changed
        bool m_bMarkedBox = false;      // what is marked is a group, form or master entered
        // The edit goes on a record taken by an edit before it (ContinueRecord).
        bool m_bContinued = false;
    };
    // Writes the page or band's record into out, its items' bytes marked in where: from the
    // shared base where it holds them unchanged (base non-null), else written whole. False
    // when the marks could not be had.
    bool WriteMarkedSnapshot(CItem& container, const CUndoRecord* base, CDataBlock& out,
                             std::vector<CItemBytes>& where);
    // Keeps the ending edit's record as the shared base when it may serve as one.
    void KeepSharedBase(bool changed);
    // The page or band whose items, each named, are all the edit under way changed, in its own
    // record (nothing of the site, the styles or outside that record, nothing unnamed); else null.
    const CItem* OnlyNamedItemsOf() const;
    // The same, also for a box entered whose record holds no marks (what the views read).
    const CItem* NamedItemsContainer() const;
    // Whether the edit named an item other than container, or took one away.
    bool NamedItemsBesides(const CItem* container) const;
    // The group, form or master entered that the ending edit named only as the holder of the
    // items it named (laid out as their holder, not whole); null when there is none.
    const CItem* HolderOnlyBox() const;

    // Reads record back in place of its object; the outcome names what was restored. A
    // record is read whole into new objects first: a damaged one, or memory running short
    // while it is read, throws before anything changed. begun turns true once the project
    // is being changed (a failure after it leaves the object restored but what depends on it
    // perhaps not renewed). replace false: read over the object in place (a Cancel's own
    // record, written moments ago, over the containers the views entered). keepUnchanged (the
    // step changed only items of its page, band or master): the items whose bytes the record
    // holds as they are now stay the objects they are, with their pictures and looks, and
    // only the others are read anew, taken away or brought back.
    void RestoreRecord(CDocumentSide& doc, const CUndoRecord& record, UndoOutcome& outcome, bool& begun, bool replace,
                       bool keepUnchanged);
    // Whether child still has the bytes the shared base's mark holds for it: no stamp names
    // it or an item inside it since the base was written (an item made at a freed address
    // bears a later one), it holds the items it held, and its selection and upload state and
    // theirs are as written (they change outside edits). inside: room for the items inside.
    bool StillAsMarked(const CItem& child, const CItemBytes& mark, std::vector<CItem*>& inside) const;
    // The quick Undo of record over group (a page or band whose step changed only named
    // items, the record the shared base, whose marks say where each item's bytes lie): the
    // container's own bytes are read into fresh, each item the marks say is as the record
    // holds it is kept, the others are read from their own bytes (listed in putBack), and
    // group takes fresh's state with them (the live items the record does not hold go).
    // False, having changed nothing, when the marks do not tell; throws (nothing changed)
    // when the record cannot be read. begun turns true once the project is being changed.
    bool PutBackChangedItems(CDocumentSide& doc, const CUndoRecord& record, CGroupItem& group, bool sharedHeld,
                             std::unique_ptr<CItem>& fresh, std::vector<CItem*>& putBack, bool& begun);
    // The newest record when its serial is serial (0 never is), else null.
    CUndoRecord* NewestIf(std::uint64_t serial) const;
    // The record the shared base names: the newest, or the one the last Undo took back.
    const CUndoRecord* BaseRecord(std::uint64_t serial) const;
    // Pushes a record of the edit: it is stamped with the state it gives back and becomes
    // the edit's own; the marks of a snapshot before are dropped. Returns its serial.
    std::uint64_t PushOwn(std::unique_ptr<CUndoRecord> record);
    // The object a record snapshots (the item, or the container), or null when gone.
    static CItem* RecordedObject(CDocumentSide& doc, const CUndoRecord& record);
    // Whether the ending edit left the project's bytes as they were: what its snapshot holds
    // and the site's own settings (the outline kept when it began) are unchanged, or, for an
    // edit without a snapshot that marked nothing changed, the whole project is; and nothing
    // outside them was put in the rollback journal. False whenever that cannot be told.
    bool LeftBytesAlone(CDocumentSide& doc);
    // Whether an item the edit touched no longer has the bytes the page's snapshot noted for
    // it, or an item came or went: then the edit surely changed the project. False says
    // nothing (the page's own settings and untouched items are not looked at).
    bool TouchedItemsChanged(const CItem& object, const CUndoRecord& record) const;
    // Which canvas looks the ending edit made stale, into change: those of the items it
    // changed, or all.
    void AccountLooks(CDocumentSide& doc, EditChange& change);
    // Tells the canvas's looks what change made stale (every look when that cannot be told).
    static void TellLooks(CDocumentSide& doc, const EditChange& change) noexcept;
    struct LooksAccount;
    // Which of items no longer have the bytes they had in the snapshot before (each item's
    // record and extra values at its marks there).
    static std::vector<bool> DifferFrom(const std::vector<CItem*>& items, const std::vector<const CItemBytes*>& marks,
                                        const CDataBlock& before);
    // Runs the rollback entries after the first mark ones, newest first, and drops them.
    void RollBack(std::size_t mark);
    // Forgets everything the edit gathered (its kept bytes included).
    void ResetEdit() { m_edit = CEdit{}; }

    CUndoStack m_records;
    std::uint64_t m_nState = 0, m_nSavedState = 0, m_nLastState = 0;
    int m_nDepth = 0;
    std::vector<std::function<void()>> m_rollback;
    CEdit m_edit;
    CSharedBase m_shared;
    // The bases of records below the shared base's, newest last (a few): when the record above
    // goes (a step that changed nothing, an Undo that put back only its step's items), the one
    // below is the base again while nothing changed items that no stamp names: its own Undo
    // reads back only the items its step changed too.
    std::vector<CSharedBase> m_olderBases;
    static constexpr std::size_t kOlderBases = 8;
    // Items of this project may have changed that no stamp names: a change of the kind
    // anywhere (upload states set), or a restore of this project's history. Another
    // project's restore leaves this one's bases standing.
    std::uint64_t m_nRestores = 0;
    std::uint64_t Epoch() const { return item_changes::Epoch() + m_nRestores; }
    void RestoresUnknown() { ++m_nRestores; }
    // After the newest record went: the base of the record now newest, when it is kept.
    void TakeOlderBase();
    // The record the last Undo took back, while no record left has a base of its own (the
    // Undo emptied the stack, or the older bases did not reach so far): the project stands as
    // it holds it but for what its Undo read anew, so the next record takes the unchanged
    // items' bytes from it. Goes once the shared base names another record.
    std::unique_ptr<CUndoRecord> m_undoneBase;
    void DropUndoneBase();
    // The memory of the largest marks no base holds any more, for the next snapshot's.
    std::vector<CItemBytes> m_spareMarks;
    void KeepSpareMarks(std::vector<CItemBytes>& marks);
    // While RestoreRecord renews what depends on the bytes it put back: the part under way
    // (none while the bytes are not all back, or once it ended).
    enum class Renewing { None, Layout, Clones, Pictures, Links, Measure };
    Renewing m_renewing = Renewing::None;
    // What the next action renews: the record's objects, by serial.
    struct PendingRenewal {
        bool site = false;
        int pageId = 0, itemId = 0, containerId = 0;
    };
    std::optional<PendingRenewal> m_pendingRenewal;
};
