/*
 * Builds the table dialogs from control tables and exchanges their fields with the table model.
 * DTable lists m_pItem's rows, each list line carrying a raw pointer to its CTableRow, so add,
 * edit and delete find the model row by pointer, not by index. Rows are edited in DRecord, which
 * shows one label and edit per column up to kTableMaxCells. Header clicks open DTableColumn, and
 * the font and background buttons copy fields into DFont and DBackground and back on OK. Column
 * widths the user drags are copied to the model by StoreWidths before OK and before a record is
 * edited.
 */
#include "dialogs/TableDialogs.h"

#include "controls/ColorControl.h"
#include "controls/DialogKit.h"
#include "dialogs/Background.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/ItemExchange.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/FillStyle.h"
#include "model/items/TableItem.h"
#include "framework/ui/EventGuard.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// DDX_CBIndex exchanges the index, not the text, so in kOneTo24 index 0 is the entry 1, while in
// kZeroTo20 index and value coincide.
constexpr const char* kOneTo24 = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24";
constexpr const char* kZeroTo20 = "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20";

const DlgControl kCreateTableControls[] = {
    {IDC_STATIC, DlgKind::Static, "Table Name:", nullptr, 0},
    {DCreateTable::kName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Columns:", nullptr, 0},
    {DCreateTable::kColumns, DlgKind::Combo, nullptr, kOneTo24, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Rows:", nullptr, 0},
    {DCreateTable::kRows, DlgKind::Combo, nullptr, kOneTo24, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The records list's Custom row gets its CReportList from the factory in the DTable constructor.
// Header Align starts with an empty entry, so its index 0 is blank, while Align's index 0 is Left.
const DlgControl kTableControls[] = {
    {DTable::kRecords, DlgKind::Custom, nullptr, nullptr, 0},
    {DTable::kAdd, DlgKind::Button, "Add", nullptr, 0},
    {DTable::kDelete, DlgKind::Button, "Delete", nullptr, kDlgBeside},
    {DTable::kEdit, DlgKind::Button, "Edit", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Table Name:", nullptr, 0},
    {DTable::kName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DTable::kShowHeader, DlgKind::Check, "Show Header", nullptr, kDlgBeside},
    {DTable::kHeaderStyle, DlgKind::Button, "Header Style", nullptr, 0},
    {DTable::kFont, DlgKind::Button, "Font", nullptr, kDlgBeside},
    {DTable::kBorders, DlgKind::Button, "Borders", nullptr, kDlgBeside},
    {DTable::kBackground, DlgKind::Button, "Table Background", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Cell Padding:", nullptr, 0},
    {DTable::kCellPadding, DlgKind::Combo, nullptr, kZeroTo20, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Cell Spacing:", nullptr, kDlgBeside},
    {DTable::kCellSpacing, DlgKind::Combo, nullptr, kZeroTo20, kDlgBeside},
    {DTable::kHeaderBackColor, DlgKind::Color, "Header Background", nullptr, 0},
    {DTable::kCellBackColor, DlgKind::Color, "Cell Background", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Align:", nullptr, 0},
    {DTable::kAlign, DlgKind::Combo, nullptr, "Left|Right|Center", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Header Align:", nullptr, kDlgBeside},
    {DTable::kHeaderAlign, DlgKind::Combo, nullptr, "|Left|Center|Right", kDlgBeside},
    {DTable::kAllowTags, DlgKind::Check, "Allow Tags  < >", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kTableColumnControls[] = {
    {IDC_STATIC, DlgKind::Static, "Column Name:", nullptr, 0},
    {DTableColumn::kName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Width:", nullptr, 0},
    {DTableColumn::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Align:", nullptr, 0},
    {DTableColumn::kAlign, DlgKind::Combo, nullptr, "|Left|Center|Right", kDlgBeside},
    {DTableColumn::kBold, DlgKind::Check, "Bold", nullptr, 0},
    {DTableColumn::kItalic, DlgKind::Check, "Italic", nullptr, kDlgBeside},
    {DTableColumn::kTextColor, DlgKind::Color, "Font Color", nullptr, 0},
    {DTableColumn::kBackColor, DlgKind::Color, "Background Color", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The 24 label and edit pairs are added by DRecord itself.
const DlgControl kRecordControls[] = {
    {DRecord::kTextColor, DlgKind::Color, "Font Color", nullptr, 0},
    {DRecord::kBackColor, DlgKind::Color, "Background Color", nullptr, kDlgBeside},
    {DRecord::kBold, DlgKind::Check, "Bold", nullptr, 0},
    {DRecord::kItalic, DlgKind::Check, "Italic", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Caps the columns used at kTableMaxCells, the number of label and edit pairs DRecord builds, so a
// table with more columns shows and edits only the first kTableMaxCells.
int ColumnCount(const CTableItem& table) { return std::min(int(table.m_columns.size()), kTableMaxCells); }

} // namespace

const DlgTemplate kCreateTableTemplate{290, "Create Table", true, kCreateTableControls};
const DlgTemplate kTableTemplate{291, "Table", true, kTableControls};
const DlgTemplate kTableColumnTemplate{333, "Column", true, kTableColumnControls};
const DlgTemplate kRecordTemplate{292, "", true, kRecordControls};

// 22 per column over a base of 104, never below 240: 5 columns give 214, so 240; 10 columns give
// 324.
int RecordDialogHeight(int columns) { return std::max(22 * columns + 104, 240); }

// ---- DCreateTable

DCreateTable::DCreateTable(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kCreateTableTemplate); }

void DCreateTable::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kName, m_strName);
    DDX_CBIndex(pDX, kColumns, m_nColumns);
    DDX_CBIndex(pDX, kRows, m_nRows);
    if (pDX->m_bSaveAndValidate) {
        // the lists offer 1 to 24: a table never has more columns than a row has cells
        m_nColumns = std::clamp(m_nColumns, 0, kTableMaxCells - 1);
        m_nRows = std::clamp(m_nRows, 0, kTableMaxCells - 1);
    }
}

// ---- DTableColumn

DTableColumn::DTableColumn(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kTableColumnTemplate); }

void DTableColumn::DoDataExchange(CDataExchange* pDX)
{
    // m_pColumn must point at the column before the dialog opens; the exchange reads from and
    // writes straight into that column.
    CTableColumn& c = *m_pColumn;
    DDX_TextW(pDX, kName, c.m_strHeader);
    DDX_Text(pDX, kWidth, c.m_nWidth);
    DDV_MinMaxInt(pDX, c.m_nWidth, 0, 15000);
    DDX_CBIndex(pDX, kAlign, c.m_nAlign);
    DDX_Check(pDX, kBold, c.m_bBold);
    DDX_Check(pDX, kItalic, c.m_bItalic);
    DdxUserData(pDX, kTextColor, c.m_crText);
    DdxUserData(pDX, kBackColor, c.m_crBack);
}

// ---- DRecord

DRecord::DRecord(QWidget* parent) : CDialog(parent)
{
    // The template's controls come first; the returned grid is used below only if the dialog's
    // layout is not a box.
    QGridLayout* grid = BuildDialog(*this, kRecordTemplate);
    (void)grid;
    // the pairs go above the colour row: a grid of their own in front of the built one
    auto* pairs = new QGridLayout;
    // All kTableMaxCells pairs are made up front and hidden; OnInitDialog shows only as many as
    // the table has columns, so one dialog serves any table.
    for (int i = 0; i < kTableMaxCells; ++i) {
        QLabel* label = CreateStatic(kFirstCaption + i, "");
        QLineEdit* edit = CreateEdit(kFirstCell + i);
        edit->setMaxLength(std::numeric_limits<int>::max()); // a cell keeps any length
        edit->setMinimumWidth(320);
        label->hide();
        edit->hide();
        pairs->addWidget(label, i, 0);
        pairs->addWidget(edit, i, 1);
    }
    // A box layout gets the pairs at position 0, above the template's rows; otherwise they go in a
    // new last row of the grid spanning all its columns.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertLayout(0, pairs);
    else if (grid)
        grid->addLayout(pairs, grid->rowCount(), 0, 1, -1);
}

BOOL DRecord::OnInitDialog()
{
    // m_pTable, m_pRow and m_strCaption must be set before the dialog opens.
    CDialog::OnInitDialog();
    setWindowTitle(UiTranslate(m_strCaption).ToQString());
    const int columns = ColumnCount(*m_pTable);
    for (int i = 0; i < columns; ++i) {
        SetDlgItemText(kFirstCaption + i, CString(m_pTable->m_columns[std::size_t(i)]->m_strHeader.GetUtf8()));
        GetDlgItem(kFirstCaption + i)->show();
        GetDlgItem(kFirstCell + i)->show();
        // A null cell leaves its edit empty; the cell is created only when the dialog saves.
        if (m_pRow->m_cells[i])
            qobject_cast<QLineEdit*>(GetDlgItem(kFirstCell + i))->setText(m_pRow->m_cells[i]->ToQString());
    }
    // Only the height follows the column count; the width stays as built.
    resize(width(), RecordDialogHeight(columns));
    return TRUE;
}

void DRecord::DoDataExchange(CDataExchange* pDX)
{
    // Cells are read from the edits only when saving; filling the edits is done in OnInitDialog,
    // since they are not bound through DDX.
    if (pDX->m_bSaveAndValidate) {
        const int columns = ColumnCount(*m_pTable);
        for (int i = 0; i < columns; ++i) {
            // Missing cells are created here, so after a save each shown column has a non-null
            // cell, even when its text is empty.
            if (!m_pRow->m_cells[i])
                m_pRow->m_cells[i] = std::make_unique<CWString>();
            m_pRow->m_cells[i]->SetQString(qobject_cast<QLineEdit*>(GetDlgItem(kFirstCell + i))->text());
        }
    }
    DdxUserData(pDX, kTextColor, m_pRow->m_crText);
    DdxUserData(pDX, kBackColor, m_pRow->m_crBack);
    DDX_Check(pDX, kBold, m_pRow->m_bBold);
    DDX_Check(pDX, kItalic, m_pRow->m_bItalic);
}

// ---- DTable

DTable::DTable(QWidget* parent) : CDialog(parent)
{
    // The records list gets a minimum size, custom context-menu requests and a clickable header
    // whose sections open the column dialog.
    BuildDialog(*this, kTableTemplate, [](CDialog& dlg, const DlgControl& row) {
        auto* list = new CReportList(&dlg, row.id);
        list->setMinimumSize(560, 220);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        list->header()->setSectionsClickable(true);
        return list;
    });
    CReportList* list = List();
    tessel::GuardedConnect(list, &QWidget::customContextMenuRequested, this,
                           [this](const QPoint& at) { OnContextMenu(at); });
    tessel::GuardedConnect(list->header(), &QHeaderView::sectionClicked, this, [this](int index) { OnColumn(index); });
    OnNotify(kRecords, LVN_ITEMCHANGED, [this] { UpdateButtons(); });
    // A double-click on a row edits it, as the Edit button does.
    OnNotify(kRecords, LVN_DBLCLK, [this] { OnEdit(); });
    OnNotify(kAdd, BN_CLICKED, [this] { OnAdd(); });
    OnNotify(kDelete, BN_CLICKED, [this] { OnDelete(); });
    OnNotify(kEdit, BN_CLICKED, [this] { OnEdit(); });
    OnNotify(kHeaderStyle, BN_CLICKED, [this] { OnFont(true); });
    OnNotify(kFont, BN_CLICKED, [this] { OnFont(false); });
    OnNotify(kBackground, BN_CLICKED, [this] { OnBackground(); });
    // "Borders" has no action of its own
    KeepColorSwatches(*this, {kHeaderBackColor, kCellBackColor});
}

CReportList* DTable::List() const { return static_cast<CReportList*>(GetDlgItem(kRecords)); }

BOOL DTable::OnInitDialog()
{
    CDialog::OnInitDialog();
    CReportList* list = List();
    const int columns = ColumnCount(*m_pItem);
    for (int c = 0; c < columns; ++c) {
        const CTableColumn& column = *m_pItem->m_columns[std::size_t(c)];
        // The column is inserted with an empty title; its header text is set through headerItem on
        // the next line.
        list->InsertColumn(c, "", column.m_nWidth);
        list->headerItem()->setText(c, column.m_strHeader.ToQString());
    }
    for (const auto& record : m_pItem->m_rows) {
        // Each line stores its CTableRow's address as item data, which the other handlers use to
        // find the model row.
        const int row = list->InsertItem(CString(), -1, std::intptr_t(record.get()));
        SetRowTexts(row, *record);
    }
    UpdateButtons();
    return TRUE;
}

void DTable::SetRowTexts(int row, const CTableRow& record)
{
    QTreeWidgetItem* line = List()->topLevelItem(row);
    // A null cell shows as empty text.
    for (int i = 0; i < ColumnCount(*m_pItem); ++i)
        line->setText(i, record.m_cells[i] ? record.m_cells[i]->ToQString() : QString());
}

void DTable::UpdateButtons()
{
    const bool selected = !List()->GetSelectedRows().empty();
    EnableDlgItem(kDelete, selected);
    EnableDlgItem(kEdit, selected);
}

void DTable::DoDataExchange(CDataExchange* pDX)
{
    CTableItem& t = *m_pItem;
    DDX_Text(pDX, kName, t.m_strName);
    DDX_Check(pDX, kShowHeader, t.m_bHeaderShown);
    DDX_CBIndex(pDX, kCellPadding, t.m_nCellPadding);
    DDX_CBIndex(pDX, kCellSpacing, t.m_nSpacing);
    DdxUserData(pDX, kHeaderBackColor, t.m_crHeaderBack);
    DdxUserData(pDX, kCellBackColor, t.m_crRowBack);
    DDX_CBIndex(pDX, kAlign, t.m_nBlockAlign);
    DDX_CBIndex(pDX, kHeaderAlign, t.m_nHeaderAlign);
    DDX_Check(pDX, kAllowTags, t.m_bRawText);
}

void DTable::StoreWidths()
{
    CReportList* list = List();
    // Only columns both the model and the list have are copied, in case their counts differ.
    const int columns = std::min(ColumnCount(*m_pItem), list->columnCount());
    for (int c = 0; c < columns; ++c)
        m_pItem->m_columns[std::size_t(c)]->m_nWidth = list->columnWidth(c);
}

void DTable::OnOK()
{
    // Widths are copied before the base OnOK closes the dialog.
    StoreWidths();
    CDialog::OnOK();
}

void DTable::OnAdd(bool before)
{
    // The record is made before the dialog so DRecord fills it directly; on Cancel the unique_ptr
    // frees it and nothing changes.
    auto record = std::make_unique<CTableRow>();
    DRecord dlg(this);
    dlg.m_pTable = m_pItem;
    dlg.m_pRow = record.get();
    dlg.m_strCaption = "New Record";
    if (dlg.DoModal() != IDOK)
        return;
    CReportList* list = List();
    const std::vector<int> selected = list->GetSelectedRows();
    auto& rows = m_pItem->m_rows;
    int listRow = list->GetItemCount();
    // added keeps the address, since record is moved into m_rows below.
    CTableRow* added = record.get();
    // With a selection the record goes before or after the selected record, found by its pointer,
    // or first or last if that record is not in m_rows; without one it is appended. Selected row 2
    // gives list row 2 before, 3 after.
    if (!selected.empty()) {
        const int at = selected.front();
        const auto* chosen = reinterpret_cast<const CTableRow*>(list->GetItemData(at));
        auto found = std::find_if(rows.begin(), rows.end(), [chosen](const auto& r) { return r.get() == chosen; });
        if (before)
            rows.insert(found == rows.end() ? rows.begin() : found, std::move(record));
        else
            rows.insert(found == rows.end() ? rows.end() : found + 1, std::move(record));
        listRow = before ? at : at + 1;
    } else
        rows.push_back(std::move(record));
    // The line starts with no text and is filled by SetRowTexts once its item data is set.
    auto* line = new QTreeWidgetItem;
    list->insertTopLevelItem(listRow, line);
    list->SetItemData(listRow, std::intptr_t(added));
    SetRowTexts(listRow, *added);
}

void DTable::OnEdit()
{
    CReportList* list = List();
    const std::vector<int> selected = list->GetSelectedRows();
    if (selected.empty())
        return;
    auto* record = reinterpret_cast<CTableRow*>(list->GetItemData(selected.front()));
    if (!record)
        return;
    StoreWidths();
    DRecord dlg(this);
    dlg.m_pTable = m_pItem;
    dlg.m_pRow = record;
    dlg.m_strCaption = "Edit Record";
    if (dlg.DoModal() == IDOK)
        SetRowTexts(selected.front(), *record);
}

void DTable::OnDelete()
{
    CReportList* list = List();
    const std::vector<int> selected = list->GetSelectedRows();
    if (selected.empty())
        return;
    const auto* record = reinterpret_cast<const CTableRow*>(list->GetItemData(selected.front()));
    auto& rows = m_pItem->m_rows;
    // The model row is found before the list line is deleted; erasing its unique_ptr frees the
    // record, and a record missing from m_rows only loses its line.
    auto found = std::find_if(rows.begin(), rows.end(), [record](const auto& r) { return r.get() == record; });
    delete list->takeTopLevelItem(selected.front());
    if (found != rows.end())
        rows.erase(found);
    UpdateButtons();
}

void DTable::OnColumn(int index)
{
    // Header clicks past the model's columns, or past kTableMaxCells, are ignored.
    if (index < 0 || index >= ColumnCount(*m_pItem))
        return;
    CTableColumn& column = *m_pItem->m_columns[std::size_t(index)];
    DTableColumn dlg(this);
    dlg.m_pColumn = &column;
    if (dlg.DoModal() != IDOK)
        return;
    // After OK the list shows the new title and width at once.
    List()->headerItem()->setText(index, column.m_strHeader.ToQString());
    List()->setColumnWidth(index, column.m_nWidth);
}

std::unique_ptr<QMenu> DTable::CreateRowMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const struct {
        UINT id;
        const char* text;
    } entries[] = {{ID_TABLE_DELETE, "Delete"},
                   {ID_TABLE_INSERT_BEFORE, "Insert Before"},
                   {ID_TABLE_INSERT_AFTER, "Insert After"},
                   {ID_TABLE_EDIT, "Edit"}};
    for (const auto& e : entries)
        menu->addAction(QString::fromUtf8(e.text))->setData(int(e.id));
    TranslateMenu(menu.get());
    return menu;
}

void DTable::OnRowCommand(UINT id)
{
    switch (id) {
    case ID_TABLE_DELETE: OnDelete(); break;
    case ID_TABLE_INSERT_BEFORE: OnAdd(true); break;
    case ID_TABLE_INSERT_AFTER: OnAdd(false); break;
    case ID_TABLE_EDIT: OnEdit(); break;
    default: break;
    }
}

void DTable::OnContextMenu(const QPoint& at)
{
    // The menu opens only with a selected row, since each command works on the selection.
    if (List()->GetSelectedRows().empty())
        return;
    const std::unique_ptr<QMenu> menu = CreateRowMenu();
    // at is in the viewport's coordinates; a dismissed menu returns null and runs nothing.
    if (QAction* chosen = menu->exec(List()->viewport()->mapToGlobal(at)))
        OnRowCommand(UINT(chosen->data().toInt()));
}

void DTable::OnFont(bool header)
{
    CTableItem& t = *m_pItem;
    DFont dlg(this);
    // The references pick the header or body fields once, so one copy-in and copy-back serves both
    // buttons; the decoration value travels in DFont's m_nUnderline.
    CString& face = header ? t.m_strHeaderFace : t.m_strFontFace;
    CString& web = header ? t.m_strHeaderWebFont : t.m_strWebFont;
    int& size = header ? t.m_nHeaderSize : t.m_nFontSize;
    int& bold = header ? t.m_bHeaderBold : t.m_nBold;
    int& italic = header ? t.m_bHeaderItalic : t.m_nItalic;
    int& decoration = header ? t.m_nHeaderDecoration : t.m_nDecoration;
    COLORREF& color = header ? t.m_crHeaderText : t.m_crText;
    dlg.m_strFace = face;
    dlg.m_strWebFont = web;
    dlg.m_nSize = size;
    dlg.m_nBold = bold;
    dlg.m_nItalic = italic;
    dlg.m_nUnderline = decoration;
    dlg.m_crColor = color;
    // On Cancel the table keeps its old values.
    if (dlg.DoModal() != IDOK)
        return;
    face = dlg.m_strFace;
    web = dlg.m_strWebFont;
    size = dlg.m_nSize;
    bold = dlg.m_nBold;
    italic = dlg.m_nItalic;
    decoration = dlg.m_nUnderline;
    color = dlg.m_crColor;
}

void DTable::OnBackground()
{
    CFillStyle& fill = FillOf(*m_pItem);
    DBackground dlg(this);
    dlg.m_pFill = &fill;
    dlg.m_pDoc = m_pDoc;
    dlg.m_strCaption =
        CString::Formatted(UiTranslate("Table Background : %s").GetString(), m_pItem->m_strName.GetString());
    // A width or height of 0 or less falls back to 100 for the pattern size.
    dlg.m_nPatternWidth = m_pItem->m_nWidth > 0 ? m_pItem->m_nWidth : 100;
    dlg.m_nPatternHeight = m_pItem->m_nHeight > 0 ? m_pItem->m_nHeight : 100;
    if (dlg.DoModal() != IDOK)
        return;
    fill.Render(true);
    fill.m_nUploadState = 0;
}
