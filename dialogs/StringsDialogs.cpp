/*
 * Implements the two named-string dialogs from control tables. DStrings shows the document's
 * m_namedStrings as a two-column list, each row carrying a raw pointer to its CNamedString, and
 * DDefineString moves one key and value through data exchange. Add and Edit open a DDefineString,
 * copy its m_key and m_value into a record and redraw that row with FillRow. Delete removes both
 * the row and the owning unique_ptr, and Copy puts the key's placeholder on the clipboard. m_pDoc
 * must be set before the dialog opens, or the list stays empty and Add and Delete do nothing.
 */
#include "dialogs/StringsDialogs.h"

#include "document/KJDoc.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace {
// Rows are laid out in order; the list's Custom row has no widget here and gets its CReportList
// from the factory the DStrings constructor passes to BuildDialog.
const DlgControl kStringsControls[] = {
    {DStrings::kList, DlgKind::Custom, nullptr, nullptr, 0},
    {DStrings::kAdd, DlgKind::Button, "Add", nullptr, 0},
    {DStrings::kEdit, DlgKind::Button, "Edit", nullptr, kDlgBeside},
    {DStrings::kDelete, DlgKind::Button, "Delete", nullptr, kDlgBeside},
    {DStrings::kCopy, DlgKind::Button, "Copy to Clipboard", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Close", nullptr, kDlgBeside},
};
const DlgControl kDefineStringControls[] = {
    {IDC_STATIC, DlgKind::Static, "###", nullptr, 0},
    {DDefineString::kName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "###", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "=", nullptr, 0},
    {DDefineString::kValue, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
} // namespace

const DlgTemplate kStringsTemplate{287, "Strings", true, kStringsControls};
const DlgTemplate kDefineStringTemplate{289, "Define String", true, kDefineStringControls};

// For the key city the result is ###city###, the text FillRow shows in the Key column and OnCopy
// puts on the clipboard.
CWString NamedStringPlaceholder(const CWString& key)
{
    CWString text;
    text = "###";
    text.Append(key);
    CWString tail;
    tail = "###";
    text.Append(tail);
    return text;
}

// ---- DStrings

DStrings::DStrings(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kStringsTemplate,
                [](CDialog& dlg, const DlgControl& row) { return new CReportList(&dlg, row.id); });
    OnNotify(kAdd, BN_CLICKED, [this] { OnAdd(); });
    OnNotify(kEdit, BN_CLICKED, [this] { OnEdit(); });
    OnNotify(kDelete, BN_CLICKED, [this] { OnDelete(); });
    OnNotify(kCopy, BN_CLICKED, [this] { OnCopy(); });
    // Selection changes and plain clicks both recheck the buttons, so Edit, Delete and Copy follow
    // the selection.
    OnNotify(kList, LVN_ITEMCHANGED, [this] { SetButtons(); });
    OnNotify(kList, LVN_CLICK, [this] { SetButtons(); });
    resize(460, 320);
}

CReportList* DStrings::List() const { return static_cast<CReportList*>(GetDlgItem(kList)); }

BOOL DStrings::OnInitDialog()
{
    CDialog::OnInitDialog();
    CReportList* list = List();
    list->InsertColumn(0, "Key", 200);
    list->InsertColumn(1, "Value", 200);
    list->DeleteAllItems();
    if (m_pDoc)
        for (size_t i = 0; i < m_pDoc->m_namedStrings.size(); ++i) {
            // Each row stores its record's address as item data; FillRow reads the record back
            // from there, not from m_namedStrings.
            list->InsertItem(CString(), -1, std::intptr_t(m_pDoc->m_namedStrings[i].get()));
            FillRow(int(i));
        }
    SetButtons();
    return TRUE;
}

void DStrings::FillRow(int row)
{
    auto* record = reinterpret_cast<CNamedString*>(List()->GetItemData(row));
    // A row with no record pointer keeps its texts unchanged.
    if (!record)
        return;
    List()->SetItemText(row, 0, NamedStringPlaceholder(record->m_name).GetUtf8());
    List()->SetItemText(row, 1, record->m_value.GetUtf8());
}

void DStrings::SetButtons()
{
    const bool any = !List()->GetSelectedRows().empty();
    for (int id : {kDelete, kCopy, kEdit})
        EnableDlgItem(id, any);
}

void DStrings::OnAdd()
{
    if (!m_pDoc)
        return;
    DDefineString dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    auto record = std::make_unique<CNamedString>();
    record->m_name = dlg.m_key;
    record->m_value = dlg.m_value;
    // The pointer is taken before the move; moving the unique_ptr into the document keeps the same
    // object, so the row's item data stays valid.
    const int row = List()->InsertItem(CString(), -1, std::intptr_t(record.get()));
    m_pDoc->m_namedStrings.push_back(std::move(record));
    FillRow(row);
    SetButtons();
}

void DStrings::OnEdit()
{
    const std::vector<int> rows = List()->GetSelectedRows();
    if (rows.empty())
        return;
    // Only the first selected row is edited, and the record is changed in place, so the document
    // holds the new pair with no further copy.
    auto* record = reinterpret_cast<CNamedString*>(List()->GetItemData(rows.front()));
    if (!record)
        return;
    DDefineString dlg(this);
    dlg.m_key = record->m_name;
    dlg.m_value = record->m_value;
    if (dlg.DoModal() != IDOK)
        return;
    record->m_name = dlg.m_key;
    record->m_value = dlg.m_value;
    FillRow(rows.front());
    SetButtons();
}

void DStrings::OnDelete()
{
    const std::vector<int> rows = List()->GetSelectedRows();
    if (rows.empty() || !m_pDoc)
        return;
    const int row = rows.front();
    // The record pointer is read before the row is taken out, because the list item holding it is
    // deleted next.
    auto* record = reinterpret_cast<CNamedString*>(List()->GetItemData(row));
    delete List()->takeTopLevelItem(row);
    // the row carries its record, so the pair goes even if the list were out of step
    std::erase_if(m_pDoc->m_namedStrings, [record](const auto& s) { return s.get() == record; });
    SetButtons();
}

void DStrings::OnCopy()
{
    const std::vector<int> rows = List()->GetSelectedRows();
    if (rows.empty())
        return;
    auto* record = reinterpret_cast<CNamedString*>(List()->GetItemData(rows.front()));
    // The key's placeholder is copied, not its value.
    if (record)
        QGuiApplication::clipboard()->setText(NamedStringPlaceholder(record->m_name).ToQString());
}

// ---- DDefineString

DDefineString::DDefineString(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kDefineStringTemplate); }

// The direction follows pDX's save flag: the edits are filled from m_key and m_value, or read back
// into them.
void DDefineString::DoDataExchange(CDataExchange* pDX)
{
    DDX_TextW(pDX, kName, m_key);
    DDX_TextW(pDX, kValue, m_value);
}
