/*
 * Implements the PHP dialogs. DInsertPhp lists the translated titles of the snippets in index
 * order, and at OK builds the code for the chosen row, with the address from the profile. DPhpCode
 * and DRawPhp only hand their own templates to DCodeTextBase, which holds the code box and its
 * text.
 */
#include "dialogs/PhpDialogs.h"

#include "framework/core/Profile.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/PhpSnippets.h"

#include <QtWidgets/QListWidget>

namespace {

const DlgControl kInsertPhpControls[] = {
    {IDC_STATIC, DlgKind::Static, "Select PHP script to insert:", nullptr, 0},
    {DInsertPhp::kSnippets, DlgKind::List, nullptr, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kPhpCodeControls[] = {
    {DCodeTextBase::kCode, DlgKind::Custom, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "PHP code works only on the sever.", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kRawPhpControls[] = {
    {IDC_STATIC, DlgKind::Static, "<?php", nullptr, 0},
    {DCodeTextBase::kCode, DlgKind::Custom, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "?>", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

} // namespace

const DlgTemplate kInsertPhpTemplate = {267, "Insert PHP", true, kInsertPhpControls};
const DlgTemplate kPhpCodeTemplate = {328, "PHP Code", true, kPhpCodeControls};
const DlgTemplate kRawPhpTemplate = {340, "Raw PHP", true, kRawPhpControls};

// Falls back to a placeholder address when the profile has no "Current"/"Email" entry.
CString PhpSnippetEmail() { return GetProfileString("Current", "Email", "yourname@example.com"); }

DInsertPhp::DInsertPhp(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kInsertPhpTemplate); }

BOOL DInsertPhp::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kSnippets));
    // Rows are added in snippet order, so a row number is also the snippet's index for
    // BuildPhpSnippet.
    for (int row = 0; row < kPhpSnippetCount; ++row)
        list->addItem(UiTranslate(PhpSnippetTitle(row)).ToQString());
    // Preselects the first snippet, so OK has a row to build from without a click.
    list->setCurrentRow(0);
    return TRUE;
}

void DInsertPhp::OnOK()
{
    // Builds the code before the base OK ends the dialog; the caller reads m_strCode afterwards.
    m_strCode = BuildPhpSnippet(qobject_cast<QListWidget*>(GetDlgItem(kSnippets))->currentRow(), PhpSnippetEmail());
    CDialog::OnOK();
}

DPhpCode::DPhpCode(QWidget* parent) : DCodeTextBase(parent, kPhpCodeTemplate) {}

DRawPhp::DRawPhp(QWidget* parent) : DCodeTextBase(parent, kRawPhpTemplate) {}
