/*
 * Builds small item dialogs from control tables and exchanges their values with item records that
 * the opener assigns through pointer members. Most DoDataExchange methods return at once when that
 * pointer is null, and several copy the item's fields into locals, exchange those and then write
 * them back. The master and div dialogs open further dialogs from their buttons (page height,
 * fill, borders, padding, resize), and these change the master or item as soon as they are
 * confirmed. EditItemPadding is the shared entry point for padding, used from the div dialog.
 */
#include "dialogs/SmallItemDialogs.h"

#include "dialogs/Background.h"
#include "dialogs/EditText.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/SizeDialogs.h"
#include "document/KJDoc.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/FillStyle.h"
#include "model/GroupItem.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/items/InputFieldItem.h"
#include "model/items/ListItem.h"
#include "model/items/MarqueeItem.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <climits>
#include <memory>

namespace {
const DlgControl kGoToPageControls[] = {
    {DGoToPage::kPages, DlgKind::List, nullptr, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The radios are in H1 to H6 order with the group flag on the first, so DDX_Radio stores 0 for H1
// through 5 for H6.
const DlgControl kHeadingControls[] = {
    {DHeading::kText, DlgKind::Edit, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Group, "Heading Size:", nullptr, 0},
    {DHeading::kLevelH1, DlgKind::Radio, "Largest <H1>", nullptr, kDlgGroup},
    {DHeading::kLevelH2, DlgKind::Radio, "Large <H2>", nullptr, 0},
    {DHeading::kLevelH3, DlgKind::Radio, "Medium <H3>", nullptr, 0},
    {DHeading::kLevelH4, DlgKind::Radio, "Small <H4>", nullptr, 0},
    {DHeading::kLevelH5, DlgKind::Radio, "Smaller <H5>", nullptr, 0},
    {DHeading::kLevelH6, DlgKind::Radio, "Smallest <H6>", nullptr, 0},
    {DHeading::kAllowTags, DlgKind::Check, "Allow Tags < >", nullptr, 0},
    {IDC_STATIC, DlgKind::Static,
     "Headings provide hints for search engines about the content of your website. Enter most popular keywords "
     "and search phrases inside headings to improve your rank in search results.",
     nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The type combo's order gives m_nInputType: Text 0, Password 1, Date 2, E-mail 3.
const DlgControl kInputFieldControls[] = {
    {IDC_STATIC, DlgKind::Static, "Item name:", nullptr, 0},
    {DInputField::kName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Initial Value:", nullptr, 0},
    {DInputField::kInitialValue, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Type:", nullptr, 0},
    {DInputField::kType, DlgKind::Combo, nullptr, "Text|Password|Date|E-mail", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Placeholder:", nullptr, 0},
    {DInputField::kPlaceholder, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DInputField::kReadOnly, DlgKind::Check, "Readonly", nullptr, 0},
    {DInputField::kRequired, DlgKind::Check, "Required field", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Reminder Message:", nullptr, 0},
    {DInputField::kReminderMessage, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Allowed Signs:", nullptr, 0},
    {DInputField::kAllowedSigns, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Forbidden Signs:", nullptr, 0},
    {DInputField::kForbiddenSigns, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Required Signs:", nullptr, 0},
    {DInputField::kRequiredSigns, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Maximum Length:", nullptr, 0},
    {DInputField::kMaxLength, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "characters", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Minimum Length:", nullptr, 0},
    {DInputField::kMinLength, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "characters", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Error Message:", nullptr, 0},
    {DInputField::kErrorMessage, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The numbering order is the m_nStyle index, from "image" at 0 to "roman" at 9; the spacing index
// equals the number shown, 0 to 20.
const DlgControl kListControls[] = {
    {DList::kText, DlgKind::MultiEdit, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Numbering:", nullptr, 0},
    {DList::kNumbering, DlgKind::Combo, nullptr,
     "image|decimal|disc|circle|square|lower greek|upper greek|small letters|capitalics|roman", kDlgBeside},
    {DList::kBullet, DlgKind::Button, "Bullet", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Item Spacing:", nullptr, 0},
    {DList::kItemSpacing, DlgKind::Combo, nullptr, "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20", kDlgBeside},
    {DList::kAllowTags, DlgKind::Check, "Allow Tags < >", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kMarginsControls[] = {
    {IDC_STATIC, DlgKind::Static, "Left:", nullptr, 0},
    {DMargins::kLeft, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Top:", nullptr, 0},
    {DMargins::kTop, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Right:", nullptr, 0},
    {DMargins::kRight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Bottom:", nullptr, 0},
    {DMargins::kBottom, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static,
     "Minimum space from the item to adjacent item has effect only when the item is placed in the flow. Margins "
     "have no effect when the item is positioned at x,y coordinate.",
     nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// Iterations index 0 is "Infinite" and index k means k runs, as stored in m_nLoop.
const DlgControl kMarqueeControls[] = {
    {DMarquee::kEditText, DlgKind::Button, "Edit", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Speed:", nullptr, 0},
    {DMarquee::kSpeed, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px/step", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Iterations:", nullptr, 0},
    {DMarquee::kIterations, DlgKind::Combo, nullptr, "Infinite|1|2|3|4|5|6|7|8|9|10", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Direction:", nullptr, 0},
    {DMarquee::kDirection, DlgKind::Combo, nullptr, "from Right to Left|from Left to Right", kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kMasterControls[] = {
    {IDC_STATIC, DlgKind::Static, "Item name:", nullptr, 0},
    {DMaster::kName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DMaster::kHeight, DlgKind::Button, "Height", nullptr, 0},
    {DMaster::kBackground, DlgKind::Button, "Background", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The scrollbar choices map to m_nOverflow indices 0 to 3 in this order.
const DlgControl kDivControls[] = {
    {IDC_STATIC, DlgKind::Static, "Item name:", nullptr, 0},
    {DDiv::kName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Scrollbars:", nullptr, 0},
    {DDiv::kScrollbars, DlgKind::Combo, nullptr,
     "No scrollbars, clip contents outside visible area|Enable scrollbars automatically|Show both scrollbars|"
     "No scrollbars, show contents outside visible area",
     kDlgBeside},
    {DDiv::kBackground, DlgKind::Button, "Background", nullptr, 0},
    {DDiv::kBorders, DlgKind::Button, "Borders", nullptr, kDlgBeside},
    {DDiv::kPadding, DlgKind::Button, "Padding", nullptr, kDlgBeside},
    {DDiv::kSize, DlgKind::Button, "Size", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// A length shown only when above 0; an empty box reads back as 0, a negative one is refused.
void DDX_Length(CDataExchange* pDX, int id, int& value)
{
    if (!pDX->m_bSaveAndValidate) {
        // A negative stored value is shown as 0, so -1 looks the same as 0.
        int shown = value > 0 ? value : 0;
        DDX_TextBlankZero(pDX, id, shown);
        return;
    }
    // Saving reads the edit straight into value, then refuses anything below 0.
    DDX_TextBlankZero(pDX, id, value);
    DDV_MinMaxInt(pDX, value, 0, INT_MAX);
}
} // namespace

const DlgTemplate kGoToPageTemplate{304, "Go To Page", true, kGoToPageControls};
const DlgTemplate kHeadingTemplate{174, "Heading", true, kHeadingControls};
const DlgTemplate kInputFieldTemplate{152, "Input Field", true, kInputFieldControls};
const DlgTemplate kListTemplate{167, "List", true, kListControls};
const DlgTemplate kMarginsTemplate{136, "Margins", true, kMarginsControls};
const DlgTemplate kMarqueeTemplate{219, "Marquee", true, kMarqueeControls};
const DlgTemplate kMasterTemplate{358, "Master", true, kMasterControls};
const DlgTemplate kDivTemplate{307, "Div", true, kDivControls};

// ---- DGoToPage

DGoToPage::DGoToPage(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kGoToPageTemplate);
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kPages));
    // Selecting a row chooses its page; a double click only selects, as a single one does.
    OnListSelection(list, this, [this, list](int row) {
        // Each row carries its CPage pointer in Qt::UserRole, set in OnInitDialog; row -1 (no
        // selection) clears m_pPage.
        m_pPage = row >= 0 ? static_cast<CPage*>(list->item(row)->data(Qt::UserRole).value<void*>()) : nullptr;
    });
}

BOOL DGoToPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kPages));
    // Without a page list the dialog opens empty and m_pPage is left as it was.
    if (m_pPages) {
        for (CPage* page : *m_pPages) {
            // Constructed with the list as parent, the item is appended to it and owned by it.
            auto* entry = new QListWidgetItem(page->m_title.ToQString(), list);
            entry->setData(Qt::UserRole, QVariant::fromValue<void*>(page));
        }
    }
    return TRUE;
}

// ---- DHeading

DHeading::DHeading(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kHeadingTemplate); }

void DHeading::DoDataExchange(CDataExchange* pDX)
{
    DDX_TextW(pDX, kText, m_text);
    DDX_Radio(pDX, kLevelH1, m_nLevel);
    DDX_Check(pDX, kAllowTags, m_bAllowTags);
}

// ---- DInputField

DInputField::DInputField(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kInputFieldTemplate); }

void DInputField::DoDataExchange(CDataExchange* pDX)
{
    // Without an item nothing is loaded or stored.
    if (!m_pItem)
        return;
    CInputFieldItem& item = *m_pItem;
    // Saving goes into a copy of the values first, so a refused field stores nothing.
    CString name = item.m_strName;
    CWString text = item.m_strText, placeholder = item.m_wstrPlaceholder, reminder = item.m_strRequiredMessage;
    CWString allowed = item.m_strAllowedChars, forbidden = item.m_strForbiddenChars, required = item.m_strRequiredChars,
             error = item.m_strRuleMessage;
    int type = item.m_nInputType, readOnly = item.m_bReadOnly, isRequired = item.m_bRequired;
    int maxLength = item.m_nMaxLength, minLength = item.m_nMinLength;

    DDX_Text(pDX, kName, name);
    DDX_TextW(pDX, kInitialValue, text);
    DDX_CBIndex(pDX, kType, type);
    DDX_TextW(pDX, kPlaceholder, placeholder);
    DDX_Check(pDX, kReadOnly, readOnly);
    DDX_Check(pDX, kRequired, isRequired);
    DDX_TextW(pDX, kReminderMessage, reminder);
    DDX_TextW(pDX, kAllowedSigns, allowed);
    DDX_TextW(pDX, kForbiddenSigns, forbidden);
    DDX_TextW(pDX, kRequiredSigns, required);
    DDX_Length(pDX, kMaxLength, maxLength);
    DDX_Length(pDX, kMinLength, minLength);
    // A maximum of 0 is not compared, so min 10 with max 5 is refused while min 10 with max 0
    // passes.
    if (pDX->m_bSaveAndValidate && maxLength > 0 && minLength > maxLength) {
        AfxMessageBox(UiTranslate("The minimum length cannot be greater than the maximum length."));
        pDX->Fail();
    }
    DDX_TextW(pDX, kErrorMessage, error);
    // Loading ends here and leaves the item as it was.
    if (!pDX->m_bSaveAndValidate)
        return;
    item.m_strName = name;
    item.m_strText = text;
    item.m_nInputType = type;
    item.m_wstrPlaceholder = placeholder;
    item.m_bReadOnly = readOnly;
    item.m_bRequired = isRequired;
    item.m_strRequiredMessage = reminder;
    item.m_strAllowedChars = allowed;
    item.m_strForbiddenChars = forbidden;
    item.m_strRequiredChars = required;
    item.m_nMaxLength = maxLength;
    item.m_nMinLength = minLength;
    item.m_strRuleMessage = error;
}

void DInputField::OnOK()
{
    // Reads the edit before CDialog::OnOK, so the check sees what the user typed; an empty name or
    // a missing document skips it.
    CString name = GetDlgItemText(kName);
    // CheckItemName asks the user itself; true means the name was refused.
    if (!name.IsEmpty() && m_pDoc && m_pDoc->CheckItemName(name, m_pItem, m_pGroup))
        return;
    CDialog::OnOK();
}

// ---- DList

DList::DList(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kListTemplate); }

BOOL DList::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The bullet dialog is not part of this build yet: the button stays disabled.
    EnableDlgItem(kBullet, FALSE);
    return TRUE;
}

void DList::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pItem)
        return;
    // Written straight into the list item, with no copy.
    DDX_TextW(pDX, kText, m_pItem->m_strText);
    DDX_CBIndex(pDX, kNumbering, m_pItem->m_nStyle);
    DDX_CBIndex(pDX, kItemSpacing, m_pItem->m_nLineSpacing);
    DDX_Check(pDX, kAllowTags, m_pItem->m_bRawText);
}

// ---- DMargins

DMargins::DMargins(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kMarginsTemplate);
    for (int id : {kLeft, kTop, kRight, kBottom}) {
        auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id));
        // Digits only, so no minus sign can be typed; the empty match is allowed, and DDX_BoxSide
        // reads an empty side as unset. The edit owns the validator as its parent.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
}

void DMargins::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pMargin)
        return;
    // Works on a copy that is written back after all four sides; when loading, the copy stays
    // unchanged.
    CBoxSpacing box = *m_pMargin;
    DDX_BoxSide(pDX, kLeft, box.m_bLeft, box.m_nLeft);
    DDX_BoxSide(pDX, kTop, box.m_bTop, box.m_nTop);
    DDX_BoxSide(pDX, kRight, box.m_bRight, box.m_nRight);
    DDX_BoxSide(pDX, kBottom, box.m_bBottom, box.m_nBottom);
    *m_pMargin = box;
}

// ---- DMarquee

DMarquee::DMarquee(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kMarqueeTemplate);
    OnNotify(kEditText, BN_CLICKED, [this] {
        if (!m_pItem)
            return;
        // Opens the text editor modally on the same item and document.
        DEditText dlg(this);
        dlg.m_pItem = m_pItem;
        dlg.m_pDoc = m_pDoc;
        dlg.DoModal();
    });
}

void DMarquee::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pItem)
        return;
    // Copied into locals, exchanged, then written back; when loading, the locals keep the item's
    // values.
    int speed = m_pItem->m_nScrollAmount, loop = m_pItem->m_nLoop, direction = m_pItem->m_nDirection;
    DDX_Text(pDX, kSpeed, speed);
    DDX_CBIndex(pDX, kIterations, loop);
    DDX_CBIndex(pDX, kDirection, direction);
    m_pItem->m_nScrollAmount = speed;
    m_pItem->m_nLoop = loop;
    m_pItem->m_nDirection = direction;
}

// ---- DMaster

DMaster::DMaster(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kMasterTemplate);
    OnNotify(kHeight, BN_CLICKED, [this] { OnHeight(); });
    OnNotify(kBackground, BN_CLICKED, [this] {
        // Only with a fill record. Without a master, the fill is edited for the opener's target at
        // 100 by 100.
        if (m_pFill)
            EditFill(m_pDoc, m_pFill, "Master Background", this,
                     m_pMaster ? FillTargetOf(m_pDoc, *m_pMaster) : FillTarget::Opener(),
                     m_pMaster ? m_pMaster->m_nWidth : 100, m_pMaster ? m_pMaster->m_nHeight : 100);
    });
}

BOOL DMaster::OnInitDialog()
{
    CDialog::OnInitDialog();
    // without a fill record there is nothing to edit
    EnableDlgItem(kBackground, m_pFill != nullptr);
    return TRUE;
}

void DMaster::DoDataExchange(CDataExchange* pDX)
{
    // Without a master the name edit is neither filled nor read.
    if (m_pMaster)
        DDX_Text(pDX, kName, m_pMaster->m_strName);
}

void DMaster::OnHeight()
{
    if (!m_pMaster)
        return;
    DPageHeight dlg(this);
    dlg.m_nHeight = m_pMaster->m_nHeight;
    dlg.m_nHeightMode = m_pMaster->m_nHeightMode;
    // Cancel leaves the master untouched; OK writes height and mode to it at once, even if this
    // dialog is cancelled afterwards.
    if (dlg.DoModal() != IDOK)
        return;
    m_pMaster->m_nHeight = dlg.m_nHeight;
    m_pMaster->m_nHeightMode = dlg.m_nHeightMode;
}

// ---- DDiv

DDiv::DDiv(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kDivTemplate);
    OnNotify(kBorders, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemBorders(m_pItem);
    });
    OnNotify(kPadding, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemPadding(m_pItem, this);
    });
    OnNotify(kSize, BN_CLICKED, [this] { OnSize(); });
    OnNotify(kBackground, BN_CLICKED, [this] {
        if (!m_pItem)
            return;
        // FillOf gives the item's fill record, which EditFill edits in place using the div's
        // current size.
        EditFill(m_pDoc, &FillOf(*m_pItem), "Background", this, FillTargetOf(m_pDoc, *m_pItem), m_pItem->m_nWidth,
                 m_pItem->m_nHeight);
    });
}

BOOL DDiv::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Background needs an item; Borders, Padding and Size simply do nothing without one.
    EnableDlgItem(kBackground, m_pItem != nullptr);
    return TRUE;
}

void DDiv::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pItem)
        return;
    CString name = m_pItem->m_strName;
    int overflow = m_pItem->m_nOverflow;
    DDX_Text(pDX, kName, name);
    DDX_CBIndex(pDX, kScrollbars, overflow);
    m_pItem->m_strName = name;
    m_pItem->m_nOverflow = overflow;
}

void EditItemPadding(CItem* item, QWidget* parent)
{
    DPadding dlg(parent);
    // item must not be null. Without a padding record the dialog keeps its default sides.
    if (item->m_pPadding)
        dlg.m_padding = *item->m_pPadding;
    dlg.m_nPadding = item->m_nPadding;
    dlg.m_strName = item->m_strName;
    if (dlg.DoModal() != IDOK)
        return;
    // The record is created only on OK, so cancelling leaves an item without padding as it was.
    if (!item->m_pPadding)
        item->m_pPadding = std::make_unique<CBoxSpacing>();
    *item->m_pPadding = dlg.m_padding;
    item->m_nPadding = dlg.m_nPadding;
}

void DDiv::OnSize()
{
    if (!m_pItem)
        return;
    // m_bKeepProportions is not set here, so keep proportions starts off and the link stays
    // inactive until the user checks it.
    DResize dlg(this);
    dlg.m_strCaption = UiTranslateWithName("Resize : %s", m_pItem->m_strName);
    dlg.m_nWidth = m_pItem->m_nWidth;
    dlg.m_nHeight = m_pItem->m_nHeight;
    // Only OK copies the new size to the item.
    if (dlg.DoModal() != IDOK)
        return;
    m_pItem->m_nWidth = dlg.m_nWidth;
    m_pItem->m_nHeight = dlg.m_nHeight;
}
