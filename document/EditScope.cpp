#include "document/EditScope.h"

#include "document/KJDoc.h"
#include "model/CanvasLooks.h"
#include "model/SiteObject.h"

#include <algorithm>

CEditScope::CEditScope(CKJDoc& doc, CItem* page, CItem* container, CItem* item, const char* description) : m_doc(doc)
{
    Begin(container == nullptr);
    // The snapshot of a whole container also says what of it was there: for the canvas's looks.
    if (m_bOutermost)
        m_bRecorded = m_doc.RecordUndo(page, container, item, description, !item && canvas_looks::Enabled());
    if (m_bRecorded) {
        m_pRecord = m_doc.m_undo.GetHead();
        m_doc.m_pEditOwnRecord = m_doc.m_undo.GetHead();
    }
    m_doc.m_bEditRecorded = m_doc.m_bEditRecorded || m_bRecorded;
    Touch(item ? item : container);
}

CEditScope::CEditScope(CKJDoc& doc, WholeSite, CItem* page, const char* description) : m_doc(doc)
{
    Begin(false);
    if (m_bOutermost) {
        m_doc.RecordSiteUndo(page, description);
        m_bRecorded = m_doc.m_bEditRecorded = true;
        m_pRecord = m_doc.m_pEditOwnRecord = m_doc.m_undo.GetHead();
    } else {
        // the outer scope's snapshot does not hold the rest of the site
        m_doc.m_bEditRecorded = false;
    }
    TouchSite();
}

CEditScope::CEditScope(CKJDoc& doc) : m_doc(doc)
{
    Begin(true);
    m_doc.m_bEditUnnamed = true; // no snapshot says what it changes
}

void CEditScope::Begin(bool unsnapshotted)
{
    m_bOutermost = m_doc.m_nEditDepth == 0;
    if (m_bOutermost)
        m_doc.BeginEdit(unsnapshotted);
    ++m_doc.m_nEditDepth;
    canvas_looks::BeginChange(); // the canvas uses no look of a project being changed
    m_nObjectCounter = GetObjectCounter();
    m_nPageCounter = m_doc.m_nPageCounter;
    m_nItemCounter = m_doc.m_nItemCounter;
    m_nImageCounter = m_doc.m_nImageCounter;
    m_nUndoCount = m_doc.m_undo.GetCount();
    m_nRollbackMark = m_doc.m_editRollback.size();
    // An edit is a change: the outermost scope marks the project at its end.
    m_doc.m_bEditChanged = m_doc.m_bEditChanged || m_bOutermost;
}

CEditScope::~CEditScope()
{
    if (m_bCancelled)
        return;
    canvas_looks::EndChange();
    if (--m_doc.m_nEditDepth == 0) {
        m_doc.m_bEditOutside = !m_doc.m_editRollback.empty();
        m_doc.m_editRollback.clear(); // the change stands
        m_doc.EndEdit();
    }
}

void CEditScope::Touch(CItem* object)
{
    if (object && !m_bCancelled)
        m_doc.m_editTouched.push_back(object);
}

void CEditScope::TouchSite()
{
    if (!m_bCancelled)
        m_doc.m_bEditSite = true;
}

void CEditScope::TouchStylesheet()
{
    if (!m_bCancelled)
        m_doc.m_bEditCss = true;
}

void CEditScope::SetHint(long hint)
{
    if (!m_bCancelled && hint > m_doc.m_nEditHint)
        m_doc.m_nEditHint = hint;
}

void CEditScope::WidenToSite()
{
    if (m_bCancelled)
        return;
    TouchSite();
    // Without a record of our own that can grow, Undo can not give the site back whole.
    CUndoRecord* head = m_doc.m_undo.GetHead();
    const bool ours = m_bOutermost && m_bRecorded && head && head == m_pRecord;
    if (!ours || !m_doc.WidenUndoToSite(head))
        m_doc.m_bEditRecorded = false;
    else
        m_pRecord = m_doc.m_pEditOwnRecord = m_doc.m_undo.GetHead();
}

void CEditScope::Cancel()
{
    if (m_bCancelled)
        return;
    m_bCancelled = true;
    --m_doc.m_nEditDepth;
    canvas_looks::EndChange();
    canvas_looks::Invalidate(); // what is put back is not named
    // What lies outside the snapshot goes back first, newest first, so that the snapshot
    // reads over objects that exist again (textures its fills name).
    while (m_doc.m_editRollback.size() > m_nRollbackMark) {
        std::function<void()> putBack = std::move(m_doc.m_editRollback.back());
        m_doc.m_editRollback.pop_back();
        putBack();
    }
    if (!m_bOutermost)
        return; // the outer scope decides about the whole change
    if (m_bRecorded && m_doc.m_undo.GetCount() > m_nUndoCount) {
        std::unique_ptr<CUndoRecord> record = m_doc.m_undo.PopHead();
        CKJDoc::UndoOutcome ignored;
        // our own record, written moments ago: it reads back whole
        m_doc.RestoreRecord(*record, ignored);
    }
    // Names and serials drawn during the change are given back.
    SetObjectCounter(std::max(m_nObjectCounter, m_doc.HighestSerial()));
    m_doc.m_nPageCounter = m_nPageCounter;
    m_doc.m_nItemCounter = m_nItemCounter;
    m_doc.m_nImageCounter = m_nImageCounter;
    m_doc.m_editTouched.clear();
    m_doc.m_bEditSite = m_doc.m_bEditCss = m_doc.m_bEditChanged = m_doc.m_bEditUnnamed = false;
    m_doc.m_bEditRecorded = false;
    m_doc.m_nEditHint = 0;
    m_doc.m_pEditMarked = nullptr;
    m_doc.m_pEditRecord = nullptr;
    m_doc.m_editMarks.clear();
    m_doc.m_pEditOwnRecord = nullptr;
    m_doc.m_editSettings.Free();
    m_doc.m_bEditKeptWhole = false;
    m_doc.m_bEditOutside = false;
}
