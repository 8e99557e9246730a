/*
 * Builds and runs the Menu dialog and the Menu Item dialog from static control tables. DMenu edits
 * a CMenuItem that keeps its top entries in m_topEntries and all sub entries in one flat
 * m_dropEntries vector. A sub entry belongs to the top entry whose m_nNumber it shares, and these
 * numbers are treated as top positions. Each list-widget row stores a raw pointer to its entry.
 * Every add, remove or move of a top entry shifts the sub numbers with the LevelAfter helpers,
 * then calls RecalcLayout. Double-clicks and add buttons open DMenuItem on a single CMenuEntry,
 * which it edits in place.
 */
#include "framework/ui/Translation.h"
#include "dialogs/MenuDialogs.h"
#include "model/SizeLimits.h"

#include "controls/ColorControl.h"
#include "dialogs/Background.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/FormDialogs.h"
#include "dialogs/ItemExchange.h"
#include "document/KJDoc.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/PropertySheet.h"
#include "model/FillStyle.h"
#include "model/ItemLink.h"
#include "model/items/MenuItem.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>

#include <algorithm>

namespace {

// Pipe-separated choices for the editable face combos. DDX_CBString stores the text rather than an
// index, so a face typed by hand is kept as well.
constexpr const char* kFaces = "Verdana|Arial|Times|Courier|Tahoma|Georgia|Lucida Sans Unicode|Lucida Console|"
                               "Palatino Linotype|Comic Sans MS|Trebuchet MS|Arial Black";
// DDX_CBIndex stores the position in this list, so the order fixes the stored decoration values: 0
// is no underline, 1 underlined, 2 strike-through. The same holds for the over list below.
constexpr const char* kDecorations = "no underline|underlined|strike-through";
constexpr const char* kOverDecorations = "no over underline|over underlined|over strike-through";
// The separators as the Windows-1252 characters they were: bullet 0x95, 0xBB, 0xA4, 0xB7, 0xAB.
// Filled by the dialog: "|" is one of them.
const char16_t* const kSeparators[11] = {u"",       u"|",      u":",      u"::", u"\u2022", u"\u00BB",
                                         u"\u00A4", u"\u00B7", u"\u00AB", u">",  u"<"};

// Rows are listed in layout order, and the DMenu constructor hands the table to BuildDialog. The
// separator combo has no item list here, because the constructor fills it from kSeparators so that
// combo index and m_nSeparator match.
const DlgControl kMenuControls[] = {
    {IDC_STATIC, DlgKind::Static, "Top Items:", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Sub Items:", nullptr, kDlgBeside},
    {DMenu::kTopList, DlgKind::List, nullptr, nullptr, 0},
    {DMenu::kSubList, DlgKind::List, nullptr, nullptr, kDlgBeside},
    {DMenu::kTopAdd, DlgKind::Button, "+", nullptr, 0},
    {DMenu::kTopRemove, DlgKind::Button, "-", nullptr, kDlgBeside},
    {DMenu::kTopFirst, DlgKind::Button, "Make First", nullptr, kDlgBeside},
    {DMenu::kTopLast, DlgKind::Button, "Make Last", nullptr, kDlgBeside},
    {DMenu::kSubAdd, DlgKind::Button, "+", nullptr, kDlgBeside},
    {DMenu::kSubRemove, DlgKind::Button, "-", nullptr, kDlgBeside},
    {DMenu::kSubFirst, DlgKind::Button, "Make First", nullptr, kDlgBeside},
    {DMenu::kSubLast, DlgKind::Button, "Make Last", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "Top Menu", nullptr, 0},
    {DMenu::kFace, DlgKind::EditCombo, nullptr, kFaces, 0},
    {DMenu::kSize, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "pt", nullptr, kDlgBeside},
    {DMenu::kBold, DlgKind::Check, "Bold", nullptr, kDlgBeside},
    {DMenu::kItalic, DlgKind::Check, "Italic", nullptr, kDlgBeside},
    {DMenu::kDecoration, DlgKind::Combo, nullptr, kDecorations, kDlgBeside},
    {DMenu::kColor, DlgKind::Color, "Font Color", nullptr, 0},
    {DMenu::kOverColor, DlgKind::Color, "Over Font Color", nullptr, kDlgBeside},
    {DMenu::kOverBold, DlgKind::Check, "Over Bold", nullptr, kDlgBeside},
    {DMenu::kOverItalic, DlgKind::Check, "Over Italic", nullptr, kDlgBeside},
    {DMenu::kOverDecoration, DlgKind::Combo, nullptr, kOverDecorations, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Align:", nullptr, 0},
    {DMenu::kAlign, DlgKind::Combo, nullptr, "Left|Center|Right", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Separator:", nullptr, kDlgBeside},
    {DMenu::kSeparator, DlgKind::Combo, nullptr, nullptr, kDlgBeside},
    {DMenu::kSeparatorColor, DlgKind::Color, "Separator Color", nullptr, kDlgBeside},
    {DMenu::kBackground, DlgKind::Button, "Background", nullptr, 0},
    {DMenu::kBorder, DlgKind::Button, "Border", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "Sub Menu", nullptr, 0},
    {DMenu::kSubFace, DlgKind::EditCombo, nullptr, kFaces, 0},
    {DMenu::kSubSize, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "pt", nullptr, kDlgBeside},
    {DMenu::kSubBold, DlgKind::Check, "Bold", nullptr, kDlgBeside},
    {DMenu::kSubItalic, DlgKind::Check, "Italic", nullptr, kDlgBeside},
    {DMenu::kSubDecoration, DlgKind::Combo, nullptr, kDecorations, kDlgBeside},
    {DMenu::kSubColor, DlgKind::Color, "Font Color", nullptr, 0},
    {DMenu::kSubOverColor, DlgKind::Color, "Over Font Color", nullptr, kDlgBeside},
    {DMenu::kSubOverBackColor, DlgKind::Color, "Over Background Color", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Width:", nullptr, 0},
    {DMenu::kSubWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {DMenu::kSubOverBold, DlgKind::Check, "Over Bold", nullptr, kDlgBeside},
    {DMenu::kSubOverItalic, DlgKind::Check, "Over Italic", nullptr, kDlgBeside},
    {DMenu::kSubOverDecoration, DlgKind::Combo, nullptr, kOverDecorations, kDlgBeside},
    {DMenu::kSubBackground, DlgKind::Button, "Background", nullptr, 0},
    {DMenu::kSubBorder, DlgKind::Button, "Border", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The three link radios are kNoLink, kPageLink and kUrlLink in this order. DMenuItem addresses
// them as kNoLink + i, so their position gives link kind 0, 1 and 2.
const DlgControl kMenuItemControls[] = {
    {IDC_STATIC, DlgKind::Static, "Text:", nullptr, 0},
    {DMenuItem::kText, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Tooltip:", nullptr, 0},
    {DMenuItem::kTooltip, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DMenuItem::kNoLink, DlgKind::Radio, "No Link", nullptr, kDlgGroup},
    {DMenuItem::kPageLink, DlgKind::Radio, "Go to Page:", nullptr, 0},
    {DMenuItem::kPage, DlgKind::Combo, nullptr, nullptr, kDlgBeside | kDlgInGroup},
    {DMenuItem::kUrlLink, DlgKind::Radio, "Open URL:", nullptr, 0},
    {DMenuItem::kUrl, DlgKind::Edit, nullptr, nullptr, kDlgBeside | kDlgInGroup},
    {IDC_STATIC, DlgKind::Static, "Arguments:", nullptr, 0},
    {DMenuItem::kArguments, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DMenuItem::kNewWindow, DlgKind::Check, "Open in a new window", nullptr, 0},
    {DMenuItem::kColor, DlgKind::Color, "Font Color", nullptr, 0},
    {DMenuItem::kBold, DlgKind::Check, "Bold", nullptr, kDlgBeside},
    {DMenuItem::kItalic, DlgKind::Check, "Italic", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Reads back the entry pointer that RowFor stored in the row. The row does not own the entry,
// because the unique_ptr vectors in the menu item do. QListWidget::item returns null for row -1,
// so a missing selection reaches callers as a null entry.
CMenuEntry* EntryData(QListWidgetItem* row)
{
    return row ? static_cast<CMenuEntry*>(row->data(Qt::UserRole).value<void*>()) : nullptr;
}

QListWidgetItem* RowFor(CMenuEntry* entry)
{
    // The caption is copied when the row is made, so OnEdit must set the row text again after a
    // caption changes.
    auto* row = new QListWidgetItem(entry->m_strCaption.ToQString());
    row->setData(Qt::UserRole, QVariant::fromValue<void*>(entry));
    return row;
}

// Finds an entry by pointer identity in a vector of owning pointers. If the entry is absent, the
// result equals list.size().
template <class List> std::size_t IndexOf(const List& list, const CMenuEntry* entry)
{
    // Pointer lookup is needed for the sub list, because the widget shows only one top entry's
    // subs and its row numbers differ from positions in m_dropEntries.
    return std::size_t(std::find_if(list.begin(), list.end(), [entry](const auto& e) { return e.get() == entry; })
                       - list.begin());
}

} // namespace

const DlgTemplate kMenuTemplate{261, "Menu", true, kMenuControls};
const DlgTemplate kMenuItemTemplate{262, "Menu Item", true, kMenuItemControls};

// Gives the new number of a sub entry after the top entry at 'from' moves to 'to' and the others
// close up around it. With from 3 and to 0, level 3 becomes 0 and levels 0 to 2 become 1 to 3.
// With from 1 and to 4, level 1 becomes 4 and levels 2 to 4 become 1 to 3.
int LevelAfterMove(int level, int from, int to)
{
    if (level == from)
        return to;
    if (to < from && level >= to && level < from)
        return level + 1;
    if (to > from && level > from && level <= to)
        return level - 1;
    return level;
}

// After removing the top entry at 'at', higher levels drop by one. The subs of the removed level
// are erased before this runs. For example, with at 1, level 3 becomes 2.
int LevelAfterRemove(int level, int at) { return level > at ? level - 1 : level; }
// The new top entry goes in at after + 1, so only levels past 'after' move up. For example, with
// after 1, level 2 becomes 3 and level 1 stays.
int LevelAfterInsert(int level, int after) { return level > after ? level + 1 : level; }

// ---- DMenuItem

DMenuItem::DMenuItem(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kMenuItemTemplate);
    KeepColorSwatches(*this, {kColor});
    // The radio handlers rely on the three radio ids being consecutive, starting at kNoLink.
    for (int i = 0; i < 3; ++i)
        OnNotify(kNoLink + i, BN_CLICKED, [this, i] {
            m_pEntry->m_link.m_nKind = i; // a click sets the kind at once
            UpdateControls();
        });
    // Picking a page copies that object's file name into the URL box.
    OnNotify(kPage, CBN_SELCHANGE, [this] { OnPageChosen(); });
    GetDlgItem(kUrl)->setMinimumWidth(260);
}

BOOL DMenuItem::OnInitDialog()
{
    // The page combo is filled, with the current target selected, before the base initialisation.
    FillLinkTargets(qobject_cast<QComboBox*>(GetDlgItem(kPage)), m_pDoc, m_pEntry->m_link.m_nTargetId);
    CDialog::OnInitDialog();
    // UpdateControls reads which radio is checked, so it has to run after the base initialisation.
    UpdateControls();
    return TRUE;
}

void DMenuItem::UpdateControls()
{
    // If no radio is checked, kind stays 0 and all link fields are disabled. If several were
    // checked, the last one would win.
    int kind = 0;
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(kNoLink + i))
            kind = i;
    EnableDlgItem(kPage, kind == 1);
    EnableDlgItem(kUrl, kind == 2);
    // Tooltip, arguments and new window matter only when there is a link, that is for a page (kind
    // 1) or a URL (kind 2).
    for (int id : {kTooltip, kArguments, kNewWindow})
        EnableDlgItem(id, kind == 1 || kind == 2);
}

void DMenuItem::OnPageChosen()
{
    auto* pages = qobject_cast<QComboBox*>(GetDlgItem(kPage));
    // A combo entry without data converts to 0, which the guard below treats as no page.
    const int id = int(pages->currentData().toLongLong());
    // Nothing happens without a document or for ids of 0 or less, so the URL box keeps its text.
    if (!m_pDoc || id <= 0)
        return;
    if (const CItem* object = m_pDoc->FindObjectById(id))
        SetDlgItemText(kUrl, object->GetFileName());
}

void DMenuItem::DoDataExchange(CDataExchange* pDX)
{
    CMenuEntry& e = *m_pEntry;
    DDX_TextW(pDX, kText, e.m_strCaption);
    DDX_TextW(pDX, kTooltip, e.m_link.m_wstrTitle);
    DDX_Text(pDX, kUrl, e.m_link.m_strUrl);
    DDX_Text(pDX, kArguments, e.m_link.m_strArguments);
    // A stored kind outside 0 to 2 is clamped before it sets a radio. For example, 5 shows as the
    // URL radio.
    int kind = std::clamp(int(e.m_link.m_nKind), 0, 2);
    DDX_Radio(pDX, kNoLink, kind);
    // On save, a negative radio result (no radio checked) is stored as kind 0, no link.
    if (pDX->m_bSaveAndValidate)
        e.m_link.m_nKind = kind < 0 ? 0 : kind;
    // The new-window flag passes through an int copy for DDX_Check and is written back in both
    // directions. On load, the value written back is unchanged.
    int newWindow = e.m_link.m_bNewWindow;
    DDX_Check(pDX, kNewWindow, newWindow);
    e.m_link.m_bNewWindow = newWindow;
    DdxUserData(pDX, kColor, e.m_crColor);
    DDX_Check(pDX, kBold, e.m_bBold);
    DDX_Check(pDX, kItalic, e.m_bItalic);
}

void DMenuItem::OnOK()
{
    auto* pages = qobject_cast<QComboBox*>(GetDlgItem(kPage));
    // Only a selected combo entry with a nonzero id is written to the link. Index -1 or id 0
    // leaves the link's page target untouched. This runs before the base OK handling.
    if (pages->currentIndex() >= 0) {
        const int id = int(pages->currentData().toLongLong());
        if (id != 0)
            m_pEntry->m_link.SetPageLink(id);
    }
    CDialog::OnOK();
}

// ---- DMenu

DMenu::DMenu(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kMenuTemplate);
    // the faces and sizes stand under a heading with no label of their own
    GetDlgItem(kFace)->setAccessibleName(UiTranslate("Top Menu Font").ToQString());
    GetDlgItem(kSize)->setAccessibleName(UiTranslate("Top Menu Font Size").ToQString());
    GetDlgItem(kSubFace)->setAccessibleName(UiTranslate("Sub Menu Font").ToQString());
    GetDlgItem(kSubSize)->setAccessibleName(UiTranslate("Sub Menu Font Size").ToQString());
    // The pipe list for kSeparator is empty in the table, so the combo is filled here from
    // kSeparators. Its indexes are what DDX_CBIndex exchanges with m_nSeparator.
    KeepColorSwatches(*this, {kColor, kOverColor, kSeparatorColor, kSubColor, kSubOverColor, kSubOverBackColor});
    auto* separators = qobject_cast<QComboBox*>(GetDlgItem(kSeparator));
    for (const char16_t* text : kSeparators)
        separators->addItem(QString::fromUtf16(text));
    TopList()->setMinimumSize(200, 160);
    SubList()->setMinimumSize(200, 160);
    // Changing the top selection rebuilds the sub list for the newly selected top entry.
    OnNotify(kTopList, LBN_SELCHANGE, [this] {
        FillSubs();
        UpdateButtons();
    });
    OnNotify(kSubList, LBN_SELCHANGE, [this] { UpdateButtons(); });
    OnNotify(kTopList, LBN_DBLCLK, [this] { OnEdit(true); });
    OnNotify(kSubList, LBN_DBLCLK, [this] { OnEdit(false); });
    OnNotify(kTopAdd, BN_CLICKED, [this] { OnTopAdd(); });
    OnNotify(kTopRemove, BN_CLICKED, [this] { OnTopRemove(); });
    OnNotify(kTopFirst, BN_CLICKED, [this] { OnTopMove(true); });
    OnNotify(kTopLast, BN_CLICKED, [this] { OnTopMove(false); });
    OnNotify(kSubAdd, BN_CLICKED, [this] { OnSubAdd(); });
    OnNotify(kSubRemove, BN_CLICKED, [this] { OnSubRemove(); });
    OnNotify(kSubFirst, BN_CLICKED, [this] { OnSubMove(true); });
    OnNotify(kSubLast, BN_CLICKED, [this] { OnSubMove(false); });
    OnNotify(kBackground, BN_CLICKED, [this] { OnBackground(false); });
    // The top-level border goes through EditItemBorders on the whole item. The sub level has its
    // own sheet in OnSubBorder.
    OnNotify(kBorder, BN_CLICKED, [this] { EditItemBorders(m_pItem); });
    OnNotify(kSubBackground, BN_CLICKED, [this] { OnBackground(true); });
    OnNotify(kSubBorder, BN_CLICKED, [this] { OnSubBorder(); });
}

QListWidget* DMenu::TopList() const { return qobject_cast<QListWidget*>(GetDlgItem(kTopList)); }
QListWidget* DMenu::SubList() const { return qobject_cast<QListWidget*>(GetDlgItem(kSubList)); }

CMenuEntry* DMenu::EntryOf(QListWidget* list, int row) const { return EntryData(list->item(row)); }

BOOL DMenu::OnInitDialog()
{
    // Rows are added after the base initialisation, one per top entry in m_topEntries order. The
    // sub list stays empty until a top row is selected.
    CDialog::OnInitDialog();
    for (const auto& entry : m_pItem->m_topEntries)
        TopList()->addItem(RowFor(entry.get()));
    UpdateButtons();
    return TRUE;
}

void DMenu::DoDataExchange(CDataExchange* pDX)
{
    CMenuItem& m = *m_pItem;
    DDX_CBString(pDX, kFace, m.m_strFontFace);
    DDX_FontSize(pDX, kSize, m.m_nFontSize);
    DDX_InheritFlag(pDX, kBold, m.m_nBold);
    DDX_InheritFlag(pDX, kItalic, m.m_nItalic);
    DDX_CBIndex(pDX, kDecoration, m.m_nDecoration);
    DdxUserData(pDX, kColor, m.m_crText);
    DdxUserData(pDX, kOverColor, m.m_crBarHover);
    DDX_InheritFlag(pDX, kOverBold, m.m_nBarHoverBold);
    DDX_InheritFlag(pDX, kOverItalic, m.m_nBarHoverItalic);
    DDX_CBIndex(pDX, kOverDecoration, m.m_nBarHoverDecoration);
    DDX_CBIndex(pDX, kAlign, m.m_nTextAlign);
    DDX_CBIndex(pDX, kSeparator, m.m_nSeparator);
    DdxUserData(pDX, kSeparatorColor, m.m_crSeparator);
    DDX_CBString(pDX, kSubFace, m.m_strDropFace);
    DDX_FontSize(pDX, kSubSize, m.m_nDropSize);
    DDX_InheritFlag(pDX, kSubBold, m.m_nDropBold);
    DDX_InheritFlag(pDX, kSubItalic, m.m_nDropItalic);
    DDX_CBIndex(pDX, kSubDecoration, m.m_nDropDecoration);
    DdxUserData(pDX, kSubColor, m.m_crDropText);
    DdxUserData(pDX, kSubOverColor, m.m_crDropHover);
    DdxUserData(pDX, kSubOverBackColor, m.m_crDropHighlight);
    // The sub-menu width is limited to kMaxLayoutDistance by DDX_PositiveSize.
    DDX_PositiveSize(pDX, kSubWidth, m.m_nDropWidth, kMaxLayoutDistance);
    DDX_InheritFlag(pDX, kSubOverBold, m.m_nDropHoverBold);
    DDX_InheritFlag(pDX, kSubOverItalic, m.m_nDropHoverItalic);
    DDX_CBIndex(pDX, kSubOverDecoration, m.m_nDropHoverDecoration);
}

void DMenu::FillSubs()
{
    QListWidget* subs = SubList();
    // The blocker stops the clear from raising a sub-selection change while the list is rebuilt.
    const QSignalBlocker quiet(subs);
    subs->clear();
    const CMenuEntry* top = EntryOf(TopList(), TopList()->currentRow());
    if (!top)
        return;
    // The subs keep their order in m_dropEntries, filtered to those whose number matches the
    // selected top entry.
    for (const auto& entry : m_pItem->m_dropEntries)
        if (entry->m_nNumber == top->m_nNumber)
            subs->addItem(RowFor(entry.get()));
}

void DMenu::UpdateButtons()
{
    // For example, with 3 top rows and row 0 selected, Make First is disabled and Make Last
    // enabled. With row 2 selected it is the other way round. With one row, both are disabled.
    const int top = TopList()->currentRow(), tops = TopList()->count();
    EnableDlgItem(kTopRemove, top >= 0);
    EnableDlgItem(kTopFirst, tops >= 2 && top > 0);
    EnableDlgItem(kTopLast, tops >= 2 && top >= 0 && top < tops - 1);
    // Adding a sub only needs some top entry to exist, because OnSubAdd falls back to row 0.
    EnableDlgItem(kSubAdd, tops > 0);
    const bool sub = SubList()->currentRow() >= 0;
    for (int id : {kSubRemove, kSubFirst, kSubLast})
        EnableDlgItem(id, sub);
}

// The entry is edited in place, and the result is true only when the dialog closes with OK.
bool DMenu::RunEntry(CMenuEntry& entry)
{
    DMenuItem dlg(this);
    dlg.m_pDoc = m_pDoc;
    dlg.m_pEntry = &entry;
    return dlg.DoModal() == IDOK;
}

void DMenu::OnTopAdd()
{
    auto entry = std::make_unique<CMenuEntry>();
    entry->m_strCaption = CWString(u"New Item");
    // On Cancel the new entry is never inserted and is freed when the unique_ptr goes out of
    // scope.
    if (!RunEntry(*entry))
        return;
    QListWidget* tops = TopList();
    const int at = tops->currentRow();
    CMenuEntry* added = entry.get();
    auto& list = m_pItem->m_topEntries;
    // With no selection, the entry is appended and no sub numbers change. Otherwise it goes after
    // the selected row, and subs of later tops move up. For example, with at 1 the entry lands at
    // index 2, and subs numbered 2 become 3.
    if (at < 0 || std::size_t(at) >= list.size())
        list.push_back(std::move(entry));
    else {
        list.insert(list.begin() + at + 1, std::move(entry));
        for (auto& sub : m_pItem->m_dropEntries)
            sub->m_nNumber = LevelAfterInsert(sub->m_nNumber, at);
    }
    // With no selection, the widget row is appended at the current count, which matches push_back.
    // Otherwise it goes to at + 1, as in the vector.
    const int row = at < 0 ? tops->count() : at + 1;
    {
        // Signals are blocked while the row is inserted, so no selection handler runs on the
        // half-updated menu.
        const QSignalBlocker quiet(tops);
        tops->insertItem(row, RowFor(added));
    }
    m_pItem->RecalcLayout(); // renumbers the top entries by position
    SubList()->clear();
    tops->setCurrentRow(row);
    UpdateButtons();
}

void DMenu::OnTopRemove()
{
    QListWidget* tops = TopList();
    const int at = tops->currentRow();
    auto& list = m_pItem->m_topEntries;
    if (at < 0 || std::size_t(at) >= list.size())
        return;
    // The level is read before the erase, and its sub entries are dropped with it. The renumbering
    // that follows uses 'at', treating the level as the entry's position. For example, removing at
    // 1 of four tops erases subs numbered 1 and turns subs 2 and 3 into 1 and 2.
    const int level = list[std::size_t(at)]->m_nNumber;
    list.erase(list.begin() + at);
    auto& subs = m_pItem->m_dropEntries;
    subs.erase(std::remove_if(subs.begin(), subs.end(), [level](const auto& e) { return e->m_nNumber == level; }),
               subs.end());
    for (auto& sub : subs)
        sub->m_nNumber = LevelAfterRemove(sub->m_nNumber, at);
    SubList()->clear();
    {
        const QSignalBlocker quiet(tops);
        // takeItem hands the row over to the caller, so it is deleted here. The signal blocker
        // keeps the removal from firing the selection handlers.
        delete tops->takeItem(at);
    }
    m_pItem->RecalcLayout();
    // The selection returns to the first top row, or to none when the list is empty. FillSubs is
    // called directly because the removal ran with signals blocked.
    tops->setCurrentRow(tops->count() ? 0 : -1);
    FillSubs();
    UpdateButtons();
}

void DMenu::OnTopMove(bool first)
{
    QListWidget* tops = TopList();
    const int at = tops->currentRow();
    auto& list = m_pItem->m_topEntries;
    if (at < 0 || std::size_t(at) >= list.size())
        return;
    // Moving to the front or back keeps the others in order. For example, with [A,B,C,D] and C at
    // 2 moved first, the result is [C,A,B,D] and LevelAfterMove(level, 2, 0) renumbers the subs.
    const int to = first ? 0 : int(list.size()) - 1;
    if (first)
        std::rotate(list.begin(), list.begin() + at, list.begin() + at + 1);
    else
        std::rotate(list.begin() + at, list.begin() + at + 1, list.end());
    for (auto& sub : m_pItem->m_dropEntries)
        sub->m_nNumber = LevelAfterMove(sub->m_nNumber, at, to);
    {
        const QSignalBlocker quiet(tops);
        // The widget row is moved the same way as the vector entry and stays selected. Signals are
        // blocked, so the sub list is not refilled here.
        QListWidgetItem* row = tops->takeItem(at);
        tops->insertItem(to, row);
        tops->setCurrentRow(to);
    }
    SubList()->clear();
    m_pItem->RecalcLayout();
    UpdateButtons();
}

void DMenu::OnSubAdd()
{
    QListWidget* tops = TopList();
    // With no top selected, the new sub goes under the first top entry.
    const int topRow = tops->currentRow() >= 0 ? tops->currentRow() : 0;
    CMenuEntry* top = EntryOf(tops, topRow);
    if (!top)
        return;
    auto entry = std::make_unique<CMenuEntry>();
    entry->m_strCaption = CWString(u"New Item");
    // The new sub takes the top entry's number, which is what places it under that entry in
    // FillSubs.
    entry->m_nNumber = top->m_nNumber;
    if (!RunEntry(*entry))
        return;
    QListWidget* subs = SubList();
    const int row = subs->currentRow();
    CMenuEntry* chosen = EntryOf(subs, row);
    auto& list = m_pItem->m_dropEntries;
    CMenuEntry* added = entry.get();
    // The new sub goes right after the selected sub's place in the flat vector, found by pointer.
    // For example, with [a0,b1,c0] and c0 chosen, it lands at index 3. Otherwise it is appended,
    // which still lists it last under its top.
    if (chosen)
        list.insert(list.begin() + std::ptrdiff_t(IndexOf(list, chosen)) + 1, std::move(entry));
    else
        list.push_back(std::move(entry));
    subs->insertItem(row < 0 ? subs->count() : row + 1, RowFor(added));
    m_pItem->RecalcLayout();
    UpdateButtons();
}

void DMenu::OnSubRemove()
{
    QListWidget* subs = SubList();
    const int row = subs->currentRow();
    CMenuEntry* chosen = EntryOf(subs, row);
    if (!chosen)
        return;
    auto& list = m_pItem->m_dropEntries;
    // The vector index is found by pointer, because the sub list shows only part of m_dropEntries.
    list.erase(list.begin() + std::ptrdiff_t(IndexOf(list, chosen)));
    {
        const QSignalBlocker quiet(subs);
        delete subs->takeItem(row);
    }
    m_pItem->RecalcLayout();
    UpdateButtons();
}

void DMenu::OnSubMove(bool first)
{
    QListWidget* subs = SubList();
    const int row = subs->currentRow();
    CMenuEntry* chosen = EntryOf(subs, row);
    if (!chosen)
        return;
    auto& list = m_pItem->m_dropEntries;
    const auto at = list.begin() + std::ptrdiff_t(IndexOf(list, chosen));
    // The rotation moves the entry to the front or end of the whole flat vector. Because the sub
    // list shows one top's subs in vector order, this also makes it first or last within its
    // group.
    if (first)
        std::rotate(list.begin(), at, at + 1);
    else
        std::rotate(at, at + 1, list.end());
    // The blocker lives until the function returns, so setCurrentRow below raises no selection
    // notification.
    const QSignalBlocker quiet(subs);
    QListWidgetItem* item = subs->takeItem(row);
    // After takeItem, count() is already the last index for the reinsert.
    const int to = first ? 0 : subs->count();
    subs->insertItem(to, item);
    subs->setCurrentRow(to);
}

void DMenu::OnEdit(bool top)
{
    QListWidget* list = top ? TopList() : SubList();
    const int row = list->currentRow();
    CMenuEntry* entry = EntryOf(list, row);
    // A double-click with no row selected, or a cancelled edit, changes nothing.
    if (!entry || !RunEntry(*entry))
        return;
    list->item(row)->setText(entry->m_strCaption.ToQString());
    m_pItem->RecalcLayout();
}

void DMenu::OnBackground(bool sub)
{
    // The sub level edits m_dropFill, and the top level edits the item's own fill from FillOf.
    CFillStyle& fill = sub ? m_pItem->m_dropFill : FillOf(*m_pItem);
    DBackground dlg(this);
    dlg.m_pFill = &fill;
    dlg.m_pDoc = m_pDoc;
    const bool ok = dlg.DoModal() == IDOK;
    // A cancelled top-level edit leaves the fill alone.
    if (!ok && !sub)
        return;
    // the sub level's record is rendered again whatever the dialog answered
    fill.Render(true);
    fill.m_nUploadState = 0;
}

void DMenu::OnSubBorder()
{
    // The page works on a copy of m_dropBorder, which is written back only on OK. Cancel leaves
    // the sub border as it was.
    DBorder page;
    page.m_strCaption = "Sub Menu";
    page.m_side = m_pItem->m_dropBorder;
    CPropertySheet sheet("Borders", this);
    sheet.AddPage(&page);
    if (sheet.DoModal() == IDOK)
        m_pItem->m_dropBorder = page.m_side;
}
