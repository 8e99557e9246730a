#include "document/EditHistory.h"

bool CEditHistory::SetState(std::uint64_t state, std::uint64_t saved)
{
    const bool was = IsModified();
    m_nState = state;
    m_nSavedState = saved;
    return was != IsModified();
}

bool CEditHistory::NewState(bool recorded) { return SetState(++m_nLastState, recorded ? m_nSavedState : kUnreachable); }

void CEditHistory::ResetEdit()
{
    m_edit.m_touched.clear();
    m_edit.m_bSite = m_edit.m_bCss = m_edit.m_bChanged = m_edit.m_bUnnamed = false;
    m_edit.m_bRecorded = false;
    m_edit.m_nHint = 0;
    m_edit.ClearMarks();
    m_edit.m_pOwnRecord = nullptr;
    m_edit.m_settings.Free();
    m_edit.m_bKeptWhole = false;
    m_edit.m_bOutside = false;
}

void CEditHistory::RollBack(std::size_t mark)
{
    // What lies outside the snapshot goes back first, newest first, so that the snapshot
    // reads over objects that exist again (textures its fills name).
    while (m_rollback.size() > mark) {
        std::function<void()> putBack = std::move(m_rollback.back());
        m_rollback.pop_back();
        putBack();
    }
}

void CEditHistory::DropRollback()
{
    m_edit.m_bOutside = !m_rollback.empty();
    m_rollback.clear();
}
