/*
 * Builds the page-title dialog from its control table and exchanges the title, description and
 * keywords as wide strings with their edits. When the dialog opens, a caption set beforehand
 * replaces the window title.
 */
#include "dialogs/TitleDialog.h"

#include "framework/ui/DataExchange.h"

namespace {
const DlgControl kTitleControls[] = {
    {IDC_STATIC, DlgKind::Static, "Title:", nullptr, 0},
    {DTitle::kTitle, DlgKind::Edit, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Page Description in Search Results:", nullptr, 0},
    {DTitle::kDescription, DlgKind::MultiEdit, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Keywords (optional):", nullptr, 0},
    {DTitle::kKeywords, DlgKind::Edit, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Title and description of the page will show in Google search results.", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
} // namespace

const DlgTemplate kTitleTemplate{141, "Title", true, kTitleControls};

DTitle::DTitle(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kTitleTemplate); }

BOOL DTitle::OnInitDialog()
{
    CDialog::OnInitDialog();
    // m_strCaption must be set before DoModal to take effect. An empty caption keeps the
    // template's "Title".
    if (!m_strCaption.IsEmpty())
        setWindowTitle(m_strCaption.ToQString());
    return TRUE;
}

void DTitle::DoDataExchange(CDataExchange* pDX)
{
    // The members are CWString, so the wide-text exchange carries them without narrowing.
    DDX_TextW(pDX, kTitle, m_title);
    DDX_TextW(pDX, kDescription, m_description);
    DDX_TextW(pDX, kKeywords, m_keywords);
}
