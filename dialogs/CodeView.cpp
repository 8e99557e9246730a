/*
 * Builds two read-only text viewers from control tables. Both give their box the same id, so
 * SetUpCodeEdit can set up either one. Each one places its UTF-8 text into the box at
 * OnInitDialog, so the caller fills the fields before the dialog opens.
 */
#include "dialogs/CodeView.h"

#include "dialogs/DialogTables.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QPlainTextEdit>

namespace {
const DlgControl kCodeViewControls[] = {
    {DCodeView::kCode, DlgKind::MultiEdit, nullptr, nullptr, kDlgReadOnly},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
};
const DlgControl kCssControls[] = {
    {DCss::kCode, DlgKind::MultiEdit, nullptr, nullptr, kDlgReadOnly},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// The box is looked up by DCodeView::kCode, which also serves DCss because DCss::kCode has the
// same value. The box gets the system's fixed-width font and the dialog a 640 by 480 size.
void SetUpCodeEdit(CDialog& dlg)
{
    auto* edit = qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(DCodeView::kCode));
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    dlg.resize(640, 480);
}
} // namespace

const DlgTemplate kCodeViewTemplate{140, "Code View", true, kCodeViewControls};
const DlgTemplate kCssTemplate{378, "CSS", false, kCssControls};

DCodeView::DCodeView(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kCodeViewTemplate);
    SetUpCodeEdit(*this);
}

BOOL DCodeView::OnInitDialog()
{
    CDialog::OnInitDialog();
    qobject_cast<QPlainTextEdit*>(GetDlgItem(kCode))->setPlainText(QString::fromUtf8(m_strText.GetString()));
    if (!m_strCaption.IsEmpty())
        setWindowTitle(windowTitle() + QStringLiteral(" : ") + m_strCaption.ToQString());
    return TRUE;
}

DCss::DCss(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kCssTemplate);
    SetUpCodeEdit(*this);
}

BOOL DCss::OnInitDialog()
{
    // The file name replaces the built caption "CSS" outright, not appended as in DCodeView.
    setWindowTitle(m_strFileName.ToQString());
    CDialog::OnInitDialog();
    qobject_cast<QPlainTextEdit*>(GetDlgItem(kCode))->setPlainText(QString::fromUtf8(m_strCss.GetString()));
    return TRUE;
}
