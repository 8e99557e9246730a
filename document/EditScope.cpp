#include "document/EditScope.h"

#include "document/KJDoc.h"
#include "framework/core/Exceptions.h"
#include "model/CanvasLooks.h"
#include "model/SiteObject.h"

#include <algorithm>

CEditScope::CEditScope(CKJDoc& doc, CItem* page, CItem* container, CItem* item, const char* description) : m_doc(doc)
{
    Begin(container == nullptr);
    // The snapshot of a whole container also says what of it was there: for the canvas's looks.
    // (naming what it touches may find no memory too: a scope not made leaves no step)
    try {
        if (m_bOutermost)
            m_nRecord = m_doc.TakeEditSnapshot(page, container, item, description, !item && canvas_looks::Enabled());
        m_bRecorded = m_nRecord != 0;
        if (item)
            Touch(item);
        else
            TouchHolder(container);
    } catch (...) {
        m_bNotMade = true;
        Cancel(); // no destructor runs for a scope not made: the edit must not stay open
        throw;
    }
}

CEditScope::CEditScope(CKJDoc& doc, Continue continued, CItem* page, CItem* container, const char* description)
    : m_doc(doc)
{
    Begin(container == nullptr);
    try {
        if (m_bOutermost) {
            m_nRecord = m_doc.ContinueEditStep(continued.step, container);
            if (m_nRecord == 0)
                m_nRecord = m_doc.TakeEditSnapshot(page, container, nullptr, description, canvas_looks::Enabled());
        }
        m_bRecorded = m_nRecord != 0;
        TouchHolder(container);
    } catch (...) {
        m_bNotMade = true;
        Cancel();
        throw;
    }
}

CEditScope::CEditScope(CKJDoc& doc, WholeSite, CItem* page, const char* description) : m_doc(doc)
{
    Begin(false);
    if (m_bOutermost) {
        try {
            m_nRecord = m_doc.TakeSiteEditSnapshot(page, description);
        } catch (...) {
            m_bNotMade = true;
            Cancel();
            throw;
        }
        m_bRecorded = true;
    } else {
        // the outer scope's snapshot does not hold the rest of the site
        m_doc.NoteEditUnrecorded();
    }
    TouchSite();
}

CEditScope::CEditScope(CKJDoc& doc) : m_doc(doc)
{
    Begin(true);
    m_doc.NoteEditUnnamed(); // no snapshot says what it changes
}

void CEditScope::Begin(bool unsnapshotted)
{
    std::size_t rollback = 0;
    m_bOutermost = m_doc.EnterEdit(unsnapshotted, rollback);
    canvas_looks::BeginChange(); // the canvas uses no look of a project being changed
    m_nObjectCounter = GetObjectCounter();
    m_nPageCounter = m_doc.PageCounter();
    m_nItemCounter = m_doc.ItemCounter();
    m_nImageCounter = m_doc.ImageCounter();
    m_nRollbackMark = rollback;
}

CEditScope::~CEditScope()
{
    if (m_bCancelled)
        return;
    if (std::uncaught_exceptions() > m_nFailuresAtStart && m_bOutermost && m_bRecorded) {
        try {
            Cancel();
            // what the views point at may have been read anew
            if (m_doc.m_onEdited)
                m_doc.m_onEdited(HINT_REPAINT);
        } catch (...) {
            // (nothing may leave a destructor while a failure is on its way; a put-back that
            // could not be made left the change standing as a step of its own, told as made)
        }
        return;
    }
    canvas_looks::EndChange();
    try {
        m_doc.LeaveEdit();
    } catch (...) {
        // The change stands; what failed is the aftermath (the listeners' refresh). Nothing
        // may leave a destructor: the event guard running the action tells it.
        tessel::NoteFailureAfterChange(std::current_exception());
    }
}

void CEditScope::Touch(CItem* object)
{
    if (object && !m_bCancelled)
        m_doc.NoteEditTouched(object);
}

void CEditScope::TouchHolder(CItem* container)
{
    if (container && !m_bCancelled)
        m_doc.NoteEditTouched(container, true);
}

void CEditScope::Gone(const CItem* item)
{
    if (item && !m_bCancelled)
        m_doc.NoteEditGone(item);
}

void CEditScope::TouchSite()
{
    if (!m_bCancelled)
        m_doc.NoteEditSite();
}

void CEditScope::TouchStylesheet()
{
    if (!m_bCancelled)
        m_doc.NoteEditStylesheet();
}

void CEditScope::SetHint(long hint)
{
    if (!m_bCancelled)
        m_doc.NoteEditHint(hint);
}

void CEditScope::WidenToSite()
{
    if (m_bCancelled)
        return;
    TouchSite();
    const std::uint64_t widened = m_doc.WidenEditSnapshot(m_bOutermost && m_bRecorded ? m_nRecord : 0);
    if (widened)
        m_nRecord = widened;
}

void CEditScope::Cancel()
{
    if (m_bCancelled)
        return;
    m_bCancelled = true;
    canvas_looks::EndChange();
    canvas_looks::Invalidate(); // what is put back is not named
    m_doc.CancelEdit(m_bOutermost, m_nRollbackMark, m_bNotMade);
    if (!m_bOutermost)
        return; // the outer scope decides about the whole change
    // Names and serials drawn during the change are given back (the highest serial standing
    // is found by a walk that may run short of memory: then none is given back).
    try {
        SetObjectCounter(std::max(m_nObjectCounter, m_doc.HighestSerial()));
    } catch (const std::exception&) {
        // (the change is taken back: only numbers stay drawn)
    }
    m_doc.SetPageCounter(m_nPageCounter);
    m_doc.SetItemCounter(m_nItemCounter);
    m_doc.SetImageCounter(m_nImageCounter);
}
