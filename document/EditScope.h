// One user change to a project, from a command, a drag or a dialog. Taking a scope records
// the undo snapshot first; when the outermost scope ends the project is marked modified
// once, every page whose output the change touched goes back to "not uploaded", and the
// document's listeners get one update hint. Cancel puts back what the snapshot holds and
// drops it, so the project is as it was. Scopes taken while one is open join it. The scope
// is the only way to make an undo step: it tells the document's edit history (through the
// scope's functions of CKJDoc) what happens, and the history keeps the edit's record.
#pragma once
#include "framework/core/CString.h"

#include <cstdint>
#include <exception>

class CItem;
class CKJDoc;
class CPage;

class CEditScope {
public:
    // Snapshot of item, or of container when item is null (page may be null). A null
    // container records nothing; the change still counts.
    CEditScope(CKJDoc& doc, CItem* page, CItem* container, CItem* item, const char* description);
    // A change that goes on the newest undo step when that is step, a snapshot of container
    // (the presses of an arrow key's run after the first): the step still holds the container
    // as it was before the run, so one Undo takes the run back, the saved state included.
    // Otherwise as the first form with item null. Cancel takes the whole step back.
    struct Continue {
        const void* step;
    };
    CEditScope(CKJDoc& doc, Continue continued, CItem* page, CItem* container, const char* description);
    // A change no container snapshot can restore (site settings, text styles).
    explicit CEditScope(CKJDoc& doc);
    // A change that spans pages: the whole site is snapshotted as one undo step (every
    // page, header band, footer band and master, the site's width, margin, stretch and
    // centre settings and its two backgrounds), and every page publishes anew. page is the
    // page the view shows (may be null).
    struct WholeSite {};
    CEditScope(CKJDoc& doc, WholeSite, CItem* page, const char* description);
    // A scope left by a failure (an exception on its way out) cancels the edit when it is
    // the outermost one and holds a snapshot: a change half made never stays, and the
    // project's listeners hear of what was read back. Otherwise the change stands as made.
    ~CEditScope();
    CEditScope(const CEditScope&) = delete;
    CEditScope& operator=(const CEditScope&) = delete;

    // Whether this scope's snapshot was recorded (false when joined to an outer scope).
    bool Recorded() const { return m_bRecorded; }
    bool IsOutermost() const { return m_bOutermost; }

    // What changed: an item, group, page, band or master. The pages that show it are the
    // ones whose upload state is reset.
    void Touch(CItem* object);
    // An item the change takes out of the project, named before it goes: what showed it is
    // told without comparing what stays.
    void Gone(const CItem* item);
    // Every page (and the stylesheet) publishes something else now.
    void TouchSite();
    // The stylesheet's text changed.
    void TouchStylesheet();
    // The update hint sent at the end (the largest one asked for wins).
    void SetHint(long hint);

    // The change reaches beyond the container snapshotted (the other pages, the site's
    // settings): the snapshot becomes one of the whole site, the container's part taken
    // from before the change, so that one Undo takes all back. Call it before changing
    // anything outside the container. Every page publishes anew.
    void WidenToSite();

    // Restores what the snapshot holds, drops it, and ends the scope without marking
    // anything, whatever old records the undo list dropped meanwhile. Changes outside the
    // snapshot are the caller's to undo (the document's rollback journal).
    void Cancel();

private:
    // unsnapshotted: no snapshot will say what the change holds (the whole project is kept
    // to tell at the end whether it changed).
    void Begin(bool unsnapshotted);
    // The container the scope snapshots, named as the holder of its change: what it holds
    // that the change named is what changed in it (a command that changes the container
    // itself names it with Touch).
    void TouchHolder(CItem* container);

    CKJDoc& m_doc;
    bool m_bOutermost = false;
    bool m_bRecorded = false;
    bool m_bCancelled = false;
    // The scope was not made (its constructor failed): nothing was changed, so its Cancel
    // reads nothing back (a record it went on stays the earlier step's).
    bool m_bNotMade = false;
    // What the scope started from, for Cancel.
    int m_nObjectCounter = 0;
    int m_nPageCounter = 0, m_nItemCounter = 0, m_nImageCounter = 0;
    std::uint64_t m_nRecord = 0;     // the serial of the undo record this scope pushed
    std::size_t m_nRollbackMark = 0; // CKJDoc::OnEditCancel entries before this scope
    int m_nFailuresAtStart = std::uncaught_exceptions();
};
