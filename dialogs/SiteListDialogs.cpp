/*
 * Implements two dialogs that edit lists of site objects. DCloneToPage lists every page of the
 * document with a state image per row: 2 for the item's own page, which cannot be toggled, 1 for
 * ticked, 0 for unticked. At OK it collects the ticked pages. DCategories edits a CCategoriesItem:
 * its styles go through DoDataExchange straight into the item, and its entries are list rows whose
 * item data is the CItemLink pointer. Add, Delete and the move buttons change only rows and
 * m_added. OK rebuilds the item's entries in row order, and Cancel drops the records made by Add.
 */
#include "dialogs/SiteListDialogs.h"
#include "dialogs/ItemExchange.h"
#include "dialogs/LinkItemDialogs.h"
#include "controls/ColorControl.h"

#include "dialogs/EffectDialogs.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/SmallItemDialogs.h"
#include "document/KJDoc.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/ItemLink.h"
#include "model/Page.h"
#include "model/items/CategoriesItem.h"
#include "framework/ui/EventGuard.h"

#include <algorithm>

namespace {
const DlgControl kCloneToPageControls[] = {
    {IDC_STATIC, DlgKind::Static, "Select pages where the item should appear", nullptr, 0},
    {DCloneToPage::kPages, DlgKind::Custom, nullptr, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The face names offered in both font boxes, separated by "|".
constexpr const char* kFaces = "Verdana|Arial|Times|Courier|Tahoma|Georgia|Lucida Sans Unicode|Lucida Console|"
                               "Palatino Linotype|Comic Sans MS|Trebuchet MS|Arial Black";
const DlgControl kCategoriesControls[] = {
    {DCategories::kText, DlgKind::Edit, nullptr, nullptr, 0},
    {DCategories::kCategories, DlgKind::Custom, nullptr, nullptr, 0},
    {DCategories::kAdd, DlgKind::Button, "Add", nullptr, 0},
    {DCategories::kEdit, DlgKind::Button, "Edit", nullptr, kDlgBeside},
    {DCategories::kDelete, DlgKind::Button, "Delete", nullptr, kDlgBeside},
    {DCategories::kBringToFront, DlgKind::Button, "Bring to Front", nullptr, 0},
    {DCategories::kSendToBack, DlgKind::Button, "Send to Back", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "Header Style", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Font:", nullptr, 0},
    {DCategories::kHeaderFace, DlgKind::EditCombo, nullptr, kFaces, kDlgBeside},
    {DCategories::kHeaderSize, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "pt", nullptr, kDlgBeside},
    {DCategories::kHeaderBold, DlgKind::Check, "Bold", nullptr, 0},
    {DCategories::kHeaderItalic, DlgKind::Check, "Italic", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Underline:", nullptr, kDlgBeside},
    {DCategories::kHeaderUnderline, DlgKind::Combo, nullptr, "|no underline|underlined|strike-through", kDlgBeside},
    {DCategories::kHeaderColor, DlgKind::Color, "Font Color", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Space:", nullptr, kDlgBeside},
    {DCategories::kHeaderSpace, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "Item Style", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Font:", nullptr, 0},
    {DCategories::kItemFace, DlgKind::EditCombo, nullptr, kFaces, kDlgBeside},
    {DCategories::kItemSize, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "pt", nullptr, kDlgBeside},
    {DCategories::kItemBold, DlgKind::Check, "Bold", nullptr, 0},
    {DCategories::kItemItalic, DlgKind::Check, "Italic", nullptr, kDlgBeside},
    {DCategories::kItemColor, DlgKind::Color, "Font Color", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Space:", nullptr, kDlgBeside},
    {DCategories::kItemSpace, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DCategories::kBullet, DlgKind::Button, "Bullet", nullptr, 0},
    {DCategories::kPadding, DlgKind::Button, "Padding", nullptr, kDlgBeside},
    {DCategories::kBorder, DlgKind::Button, "Border", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Passed to BuildDialog so that a Custom control row becomes a CReportList with the row's id.
CReportList* MakeList(CDialog& dlg, const DlgControl& row) { return new CReportList(&dlg, row.id); }

// Row data holds the CItemLink pointer stored by InsertItem; it is not owned by the row.
CItemLink* RowLink(const CReportList* list, int row) { return reinterpret_cast<CItemLink*>(list->GetItemData(row)); }
} // namespace

const DlgTemplate kCloneToPageTemplate{204, "Clone to Page", true, kCloneToPageControls};
const DlgTemplate kCategoriesTemplate{369, "Categories", true, kCategoriesControls};

// ---- DCloneToPage

DCloneToPage::DCloneToPage(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kCloneToPageTemplate, MakeList);
    // A click anywhere on a row toggles it through ToggleRow.
    tessel::GuardedConnect(List(), &QTreeWidget::itemClicked, this,
                           [this](QTreeWidgetItem* node) { ToggleRow(List()->indexOfTopLevelItem(node)); });
    resize(640, 360);
}

CReportList* DCloneToPage::List() const { return static_cast<CReportList*>(GetDlgItem(kPages)); }

BOOL DCloneToPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    CReportList* list = List();
    list->InsertColumn(0, "Page", 300);
    list->InsertColumn(1, "File", 500);
    list->DeleteAllItems();
    if (!m_pDoc)
        return TRUE;
    for (const auto& page : m_pDoc->m_pages) {
        // The own page shows 2 even if it holds a clone. Any other page starts ticked (1) if it
        // already has a clone of the item, otherwise unticked (0).
        const int state = page.get() == m_pPage ? 2 : PageHasClone(page.get(), m_pItem) ? 1 : 0;
        // The page pointer is stored as row data so that OnOK can map rows back to pages.
        const int row = list->InsertItem(page->m_title.GetUtf8(), state, std::intptr_t(page.get()));
        list->SetItemText(row, 1, page->GetFileName());
    }
    return TRUE;
}

void DCloneToPage::ToggleRow(int row)
{
    CReportList* list = List();
    if (row < 0 || row >= list->GetItemCount())
        return;
    const int image = list->GetItemImage(row);
    // The own page's row, image 2, never changes; other rows switch between 0 and 1.
    if (image == 2)
        return;
    list->SetItemImage(row, image == 1 ? 0 : 1);
}

void DCloneToPage::OnOK()
{
    // Cleared first, so a repeated OK does not add pages twice.
    m_result.clear();
    CReportList* list = List();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        auto* page = reinterpret_cast<CPage*>(list->GetItemData(row));
        // Every ticked page is collected, including those that already had a clone; the own page
        // and rows with no page are left out.
        if (list->GetItemImage(row) == 1 && page && page != m_pPage)
            m_result.push_back(page);
    }
    CDialog::OnOK();
}

// ---- DCategories

DCategories::DCategories(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kCategoriesTemplate, MakeList);
    // no label stands by the text to add and the list: named for a screen reader here
    GetDlgItem(kText)->setAccessibleName(UiTranslate("Category").ToQString());
    GetDlgItem(kCategories)->setAccessibleName(UiTranslate("Category list").ToQString());
    // each after its row's "Font:" label, told apart by the style it belongs to
    GetDlgItem(kHeaderSize)->setAccessibleName(UiTranslate("Font size of the header").ToQString());
    GetDlgItem(kItemSize)->setAccessibleName(UiTranslate("Font size of the items").ToQString());
    OnNotify(kAdd, BN_CLICKED, [this] { OnAdd(); });
    // The bullet style needs an item; the button is also disabled when there is none.
    OnNotify(kBullet, BN_CLICKED, [this] {
        if (!m_pItem)
            return;
        DBullet dlg(this);
        dlg.m_pItem = m_pItem;
        dlg.DoModal();
    });
    OnNotify(kEdit, BN_CLICKED, [this] { OnEdit(); });
    // A double-click on a row edits it, like the Edit button.
    OnNotify(kCategories, LVN_DBLCLK, [this] { OnEdit(); });
    OnNotify(kDelete, BN_CLICKED, [this] { OnDelete(); });
    OnNotify(kBringToFront, BN_CLICKED, [this] { OnMove(true); });
    OnNotify(kSendToBack, BN_CLICKED, [this] { OnMove(false); });
    // Padding and borders are edited on the item directly, outside this dialog's OK and Cancel.
    OnNotify(kPadding, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemPadding(m_pItem, this);
    });
    OnNotify(kBorder, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemBorders(m_pItem);
    });
}

// Defined here, where CItemLink is complete, because destroying m_added needs the full type; the
// header only declares it.
DCategories::~DCategories() = default;

CReportList* DCategories::List() const { return static_cast<CReportList*>(GetDlgItem(kCategories)); }

BOOL DCategories::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableDlgItem(kBullet, m_pItem != nullptr);
    CReportList* list = List();
    list->InsertColumn(0, "", 300);
    list->setHeaderHidden(true);
    list->DeleteAllItems();
    // One row per entry, in entry order, each carrying its record's pointer.
    if (m_pItem)
        for (const auto& entry : m_pItem->m_entries)
            list->InsertItem(entry->m_wstrTitle.GetUtf8(), -1, std::intptr_t(entry.get()));
    return TRUE;
}

void DCategories::DoDataExchange(CDataExchange* pDX)
{
    // Without an item there is nothing to exchange, and OK only ends the dialog.
    if (!m_pItem)
        return;
    CCategoriesItem& i = *m_pItem;
    DDX_TextW(pDX, kText, i.m_strText);
    DDX_CBString(pDX, kHeaderFace, i.m_strHeadingFace);
    DDX_TextBlankZero(pDX, kHeaderSize, i.m_nHeadingSize);
    DDV_FontSize(pDX, i.m_nHeadingSize);
    DDX_Check(pDX, kHeaderBold, i.m_nHeadingBold);
    DDX_Check(pDX, kHeaderItalic, i.m_nHeadingItalic);
    DDX_CBIndex(pDX, kHeaderUnderline, i.m_nHeadingDecoration);
    DdxUserData(pDX, kHeaderColor, i.m_crHeading);
    DdxUserData(pDX, kItemColor, i.m_crText);
    DDX_Text(pDX, kHeaderSpace, i.m_nHeadingSpacing);
    DDV_Distance(pDX, i.m_nHeadingSpacing);
    DDX_CBString(pDX, kItemFace, i.m_strFontFace);
    DDX_TextBlankZero(pDX, kItemSize, i.m_nFontSize);
    DDV_FontSize(pDX, i.m_nFontSize);
    // The boxes show bold and italic; a box left as it was keeps the record's value (0 and 2
    // both show unticked), a changed one stores 1 or 2.
    const int boldShown = i.m_nBold == 1 ? 1 : 0, italicShown = i.m_nItalic == 1 ? 1 : 0;
    int bold = boldShown, italic = italicShown;
    DDX_Check(pDX, kItemBold, bold);
    DDX_Check(pDX, kItemItalic, italic);
    DDX_Text(pDX, kItemSpace, i.m_nEntrySpacing);
    DDV_Distance(pDX, i.m_nEntrySpacing);
    if (!pDX->m_bSaveAndValidate)
        return;
    // For example, a record value of 2 shows unticked; ticking the box stores 1. A 1 that is
    // unticked becomes 2, and a 0 left unticked stays 0.
    if (bold != boldShown)
        i.m_nBold = bold ? 1 : 2;
    if (italic != italicShown)
        i.m_nItalic = italic ? 1 : 2;
}

void DCategories::OnAdd()
{
    // The record exists before DLink opens so that the dialog can fill it in.
    auto link = std::make_unique<CItemLink>();
    DLink dlg(this);
    dlg.m_pDoc = m_pDoc;
    dlg.m_pLink = link.get();
    if (dlg.DoModal() != IDOK)
        return; // the record goes with the unique pointer
    // A record left without a title gets "new item", so its row is never blank.
    if (link->m_wstrTitle.GetLength() == 0)
        link->m_wstrTitle = "new item";
    List()->InsertItem(link->m_wstrTitle.GetUtf8(), -1, std::intptr_t(link.get()));
    // m_added now owns the record. Its heap address, kept in the row, stays valid until OK hands
    // it to the item or Cancel drops it.
    m_added.push_back(std::move(link));
}

void DCategories::OnEdit()
{
    const std::vector<int> rows = List()->GetSelectedRows();
    if (rows.empty())
        return;
    // Only the first selected row is edited. DLink gets the record itself, not a copy.
    CItemLink* link = RowLink(List(), rows.front());
    DLink dlg(this);
    dlg.m_pDoc = m_pDoc;
    dlg.m_pLink = link;
    if (dlg.DoModal() == IDOK)
        List()->SetItemText(rows.front(), 0, link->m_wstrTitle.GetUtf8());
}

void DCategories::OnDelete()
{
    const std::vector<int> rows = List()->GetSelectedRows();
    if (rows.empty())
        return;
    // the record goes at OK, with every record no row names
    delete List()->takeTopLevelItem(rows.front());
}

void DCategories::OnMove(bool toTop)
{
    const std::vector<int> rows = List()->GetSelectedRows();
    if (rows.empty())
        return;
    // Takes the row out and puts it back first or last, then reselects it so the next press acts
    // on the same row.
    QTreeWidgetItem* row = List()->takeTopLevelItem(rows.front());
    if (toTop)
        List()->insertTopLevelItem(0, row);
    else
        List()->addTopLevelItem(row);
    List()->setCurrentItem(row);
}

void DCategories::OnOK()
{
    // Invalid input keeps the dialog open with nothing changed in the entries.
    if (!UpdateData(TRUE))
        return;
    if (m_pItem) {
        // Take every record out, then put back those the rows name, in row order.
        std::vector<std::unique_ptr<CItemLink>> pool = std::move(m_pItem->m_entries);
        for (auto& added : m_added)
            pool.push_back(std::move(added));
        m_added.clear();
        m_pItem->m_entries.clear();
        // For example, with entries A and B, C added, and rows C then A, the entries become C, A,
        // and B is destroyed with the pool. A row whose record is not in the pool is skipped.
        for (int row = 0; row < List()->GetItemCount(); ++row) {
            CItemLink* link = RowLink(List(), row);
            auto it = std::find_if(pool.begin(), pool.end(), [link](const auto& p) { return p.get() == link; });
            if (it != pool.end())
                m_pItem->m_entries.push_back(std::move(*it));
        }
        // what is left in the pool was deleted in the dialog and goes with it
        m_pItem->RecalcLayout();
    }
    // Data was already exchanged above, so this only closes the dialog.
    EndDialog(IDOK);
}

void DCategories::OnCancel()
{
    m_added.clear(); // records made by Add never reach the item
    CDialog::OnCancel();
}
