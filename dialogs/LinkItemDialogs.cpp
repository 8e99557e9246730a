/*
 * Provides three dialogs. DLinkItem edits a link item's text and its normal and hover styles
 * through local copies, and its buttons open DLink, DBullet, the padding, border and fill editors,
 * and DDefaultLinkStyle. DDefaultLinkStyle edits a CLinkStyle in a copy and writes it to m_pStyle
 * only on a confirmed OK. DLinkItem keeps that result in m_pendingStyle and puts it into the
 * document's styles when its own data is saved. DBullet picks a bullet picture by list row and
 * exchanges its colour, shading and shadow directly on the item.
 */
#include "dialogs/LinkItemDialogs.h"
#include "dialogs/ItemExchange.h"
#include "dialogs/Background.h"
#include "framework/ui/Translation.h"

#include "controls/ColorControl.h"
#include "controls/DialogKit.h"
#include "dialogs/CodeView.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/SmallItemDialogs.h"
#include "dialogs/EffectDialogs.h"
#include "document/KJDoc.h"
#include "framework/ui/DataExchange.h"
#include "framework/core/Dc.h"
#include "model/Dib.h"
#include "model/Item.h"
#include "model/items/LinkItem.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtGui/QPainter>

#include <iterator>

namespace {

// Combo entries are separated by |, and the combo index is what gets stored: here index 0 is
// normal, 1 is bold and 2 is the empty trailing entry.
#define BOLD_ENTRIES "normal|bold|"
#define ITALIC_ENTRIES "normal|italic|"
// The leading | makes index 0 an empty entry, so no underline is 1, underlined is 2 and
// strike-through is 3. The default style table below has no empty entry, so the same words have
// other indices there.
#define DECORATION_ENTRIES "|no underline|underlined|strike-through"

// Face, size and transition time are editable combos: their lists are only suggestions, and any
// typed text is exchanged.
const DlgControl kLinkItemControls[] = {
    {DLinkItem::kText, DlgKind::Edit, nullptr, nullptr, 0},
    {DLinkItem::kAllowTags, DlgKind::Check, "Allow Tags < >", nullptr, 0},
    {DLinkItem::kDestination, DlgKind::Button, "Destination Address", nullptr, kDlgBeside},
    {DLinkItem::kStyle, DlgKind::Button, "Style", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "Normal Style", nullptr, 0},
    {DLinkItem::kColor, DlgKind::Color, "Font Color", nullptr, kDlgNoColor},
    {DLinkItem::kFace, DlgKind::EditCombo, nullptr,
     "Verdana|Arial|Times|Courier|Tahoma|Georgia|Lucida Sans Unicode|Lucida Console|Palatino Linotype|Comic Sans MS|"
     "Trebuchet MS|Arial Black",
     kDlgBeside},
    {DLinkItem::kSize, DlgKind::EditCombo, nullptr,
     "7|8|9|10|11|12|13|14|15|16|17|18|19|20|22|24|26|28|30|32|36|38|42|48|56|64|72", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "pt", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Bold:", nullptr, 0},
    {DLinkItem::kBold, DlgKind::Combo, nullptr, BOLD_ENTRIES, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Italic:", nullptr, kDlgBeside},
    {DLinkItem::kItalic, DlgKind::Combo, nullptr, ITALIC_ENTRIES, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Underline:", nullptr, kDlgBeside},
    {DLinkItem::kUnderline, DlgKind::Combo, nullptr, DECORATION_ENTRIES, kDlgBeside},
    {DLinkItem::kBackground, DlgKind::Button, "Background", nullptr, 0},
    {DLinkItem::kPadding, DlgKind::Button, "Padding", nullptr, kDlgBeside},
    {DLinkItem::kBorder, DlgKind::Button, "Border", nullptr, kDlgBeside},
    {DLinkItem::kBullet, DlgKind::Button, "Bullet", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "Over Style", nullptr, 0},
    {DLinkItem::kOverColor, DlgKind::Color, "Font Color", nullptr, kDlgNoColor},
    {DLinkItem::kOverBorderColor, DlgKind::Color, "Border Color", nullptr, kDlgBeside | kDlgNoColor},
    {IDC_STATIC, DlgKind::Static, "Bold:", nullptr, 0},
    {DLinkItem::kOverBold, DlgKind::Combo, nullptr, BOLD_ENTRIES, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Italic:", nullptr, kDlgBeside},
    {DLinkItem::kOverItalic, DlgKind::Combo, nullptr, ITALIC_ENTRIES, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Underline:", nullptr, kDlgBeside},
    {DLinkItem::kOverUnderline, DlgKind::Combo, nullptr, DECORATION_ENTRIES, kDlgBeside},
    {DLinkItem::kOverBackground, DlgKind::Button, "Background", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Transition Time:", nullptr, kDlgBeside},
    {DLinkItem::kTransitionTime, DlgKind::EditCombo, nullptr, "0.0|0.1|0.2|0.5|1.0|1.5|2.0|3.0", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "s.", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

const DlgControl kBulletControls[] = {
    {DBullet::kBullets, DlgKind::List, nullptr, nullptr, 0},
    {DBullet::kColor, DlgKind::Color, "Color", nullptr, 0},
    {DBullet::kShading, DlgKind::Combo, nullptr, "Flat|Outset|Inset|Backlit|Frontlit", kDlgBeside},
    {DBullet::kShadow, DlgKind::Check, "Shadow", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// The third entry of each bold and italic list here is a single space, so index 2 shows as blank.
const DlgControl kDefaultLinkStyleControls[] = {
    {DDefaultLinkStyle::kColor, DlgKind::Color, "Font Color", nullptr, 0},
    {DDefaultLinkStyle::kBackColor, DlgKind::Color, "Background Color", nullptr, kDlgBeside | kDlgNoColor},
    {DDefaultLinkStyle::kOverColor, DlgKind::Color, "Over Color", nullptr, kDlgNoColor},
    {DDefaultLinkStyle::kOverBackColor, DlgKind::Color, "Over Background Color", nullptr, kDlgBeside | kDlgNoColor},
    {IDC_STATIC, DlgKind::Static, "Bold:", nullptr, 0},
    {DDefaultLinkStyle::kBold, DlgKind::Combo, nullptr, "normal|bold| ", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Over Bold:", nullptr, kDlgBeside},
    {DDefaultLinkStyle::kOverBold, DlgKind::Combo, nullptr, "normal|bold| ", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Italic:", nullptr, 0},
    {DDefaultLinkStyle::kItalic, DlgKind::Combo, nullptr, "normal|italic| ", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Over Italic:", nullptr, kDlgBeside},
    {DDefaultLinkStyle::kOverItalic, DlgKind::Combo, nullptr, "normal|italic| ", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Underline:", nullptr, 0},
    {DDefaultLinkStyle::kUnderline, DlgKind::Combo, nullptr, "none|underlined|strike-through", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Over Underline:", nullptr, kDlgBeside},
    {DDefaultLinkStyle::kOverUnderline, DlgKind::Combo, nullptr, "none|underlined|strike-through", kDlgBeside},
    {IDC_STATIC, DlgKind::Static,
     "All links in the project will have the above style. To modify the visual style of a link you can also apply a "
     "class to links or modify individual properties of a link.",
     nullptr, 0},
    {DDefaultLinkStyle::kViewCode, DlgKind::Custom, nullptr, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// The names of the bullet pictures, by index (names repeat; the index is stored).
const char* const kBulletNames[] = {
    "<none>",  "Circle",     "Square",    "Next",  "Previous", "Down",   "Up",      "Box",    "FF",
    "Rev",     "Down",       "Left",      "Up",    "Right",    "Circle", "Square",  "Plus",   "Minus",
    "Page",    "Check",      "Disc",      "Video", "Email",    "Home",   "Chat",    "Close",  "Zoom",
    "More",    "Mobile",     "Squares",   "Star",  "RSS",      "MP3",    "Gallery", "Folder", "Download",
    "Buy Now", "Small Rect", "Small Dot", "Arrow", "Next",
};

QPixmap BulletPixmap(int index)
{
    CDib picture;
    if (index <= 0 || !RenderItemIcon(picture, index, 0x000000, 0, 0))
        return {};
    QImage image(picture.GetWidth(), picture.GetHeight(), QImage::Format_ARGB32);
    // The image starts transparent so the parts DrawTransparent leaves alone stay see-through. The
    // painter's scope ends before the conversion, so painting is finished by then.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        CDC dc(&p);
        picture.DrawTransparent(&dc, 0, 0);
    }
    return QPixmap::fromImage(image);
}

} // namespace

const DlgTemplate kLinkItemTemplate = {163, "Link", true, kLinkItemControls};
const DlgTemplate kBulletTemplate = {322, "Bullet", true, kBulletControls};
const DlgTemplate kDefaultLinkStyleTemplate = {305, "Default Link Style", true, kDefaultLinkStyleControls};

// ---- DDefaultLinkStyle

DDefaultLinkStyle::DDefaultLinkStyle(QWidget* parent) : CDialog(parent)
{
    // The factory is called for the table's one custom control, kViewCode, and returns the View
    // Code button in its place.
    BuildDialog(*this, kDefaultLinkStyleTemplate,
                [](CDialog& dlg, const DlgControl&) -> QWidget* { return CreateViewCodeButton(&dlg, kViewCode); });
    OnNotify(kViewCode, BN_CLICKED, [this] { OnViewCode(); });
}

BOOL DDefaultLinkStyle::OnInitDialog()
{
    if (m_pStyle)
        m_edit = *m_pStyle;
    return CDialog::OnInitDialog();
}

void DDefaultLinkStyle::DoDataExchange(CDataExchange* pDX)
{
    // The exchange runs on a copy, and on save m_edit takes the new values only after all ten
    // exchanges.
    CLinkStyle s = m_edit;
    DdxUserData(pDX, kColor, s.m_crColor);
    DdxUserData(pDX, kBackColor, s.m_crBack);
    DdxUserData(pDX, kOverColor, s.m_crHoverColor);
    DdxUserData(pDX, kOverBackColor, s.m_crHoverBack);
    DDX_CBIndex(pDX, kBold, s.m_nBold);
    DDX_CBIndex(pDX, kItalic, s.m_nItalic);
    DDX_CBIndex(pDX, kUnderline, s.m_nDecoration);
    DDX_CBIndex(pDX, kOverBold, s.m_nHoverBold);
    DDX_CBIndex(pDX, kOverItalic, s.m_nHoverItalic);
    DDX_CBIndex(pDX, kOverUnderline, s.m_nHoverDecoration);
    if (!pDX->m_bSaveAndValidate)
        return;
    m_edit = s;
}

void DDefaultLinkStyle::OnOK()
{
    CDialog::OnOK();
    // Only the confirmed dialog reaches the record; View Code works on the copy.
    if (m_pStyle && IsEnded() && GetResult() == IDOK)
        *m_pStyle = m_edit;
}

void DDefaultLinkStyle::OnViewCode()
{
    // UpdateData(TRUE) puts the current, unconfirmed control values into m_edit, so the code shown
    // matches the dialog; m_pStyle is not touched.
    if (!UpdateData(TRUE))
        return;
    DCodeView view(this);
    view.m_strText = m_edit.WriteCss("a");
    view.DoModal();
}

// ---- DBullet

DBullet::DBullet(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kBulletTemplate); }

BOOL DBullet::OnInitDialog()
{
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kBullets));
    list->setIconSize(QSize(17, 17));
    // Rows are added in kBulletNames order, so a row number is the index stored in m_nIcon. The
    // stored bullet is selected only after the base initialisation, and only when it is a valid
    // row.
    for (int i = 0; i < int(std::size(kBulletNames)); ++i)
        new QListWidgetItem(QIcon(BulletPixmap(i)), QString::fromUtf8(kBulletNames[i]), list);
    CDialog::OnInitDialog();
    if (m_pItem && m_pItem->m_nIcon >= 0 && m_pItem->m_nIcon < list->count())
        list->setCurrentRow(m_pItem->m_nIcon);
    return TRUE;
}

void DBullet::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pItem)
        return;
    // There is no working copy here: colour, shading and shadow are written straight into the item
    // on save.
    DdxUserData(pDX, kColor, m_pItem->m_crIcon);
    DDX_CBIndex(pDX, kShading, m_pItem->m_nIconShading);
    DDX_Check(pDX, kShadow, m_pItem->m_bIconShadow);
    if (!pDX->m_bSaveAndValidate)
        return;
    // No row selected keeps the item's bullet.
    const int row = qobject_cast<QListWidget*>(GetDlgItem(kBullets))->currentRow();
    if (row >= 0)
        m_pItem->m_nIcon = row;
}

// ---- DLinkItem

DLinkItem::DLinkItem(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kLinkItemTemplate);
    // the face and the size follow the colour in their row: named for a screen reader here
    GetDlgItem(kFace)->setAccessibleName(UiTranslate("Font").ToQString());
    GetDlgItem(kSize)->setAccessibleName(UiTranslate("Font Size").ToQString());
    // DLink is given the item's own m_link, so its OK or Delete changes the link directly,
    // whatever this dialog answers later.
    OnNotify(kDestination, BN_CLICKED, [this] {
        if (!m_pItem)
            return;
        DLink dlg(this);
        dlg.m_pDoc = m_pDoc;
        dlg.m_pLink = &m_pItem->m_link;
        dlg.DoModal();
    });
    OnNotify(kStyle, BN_CLICKED, [this] { OnStyle(); });
    // Padding and border are edited on the item at once, outside this dialog's exchange.
    OnNotify(kPadding, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemPadding(m_pItem, this);
    });
    OnNotify(kBorder, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemBorders(m_pItem);
    });
    // The link's own background and its background under the mouse. A link not placed yet
    // has no pages to mark: its opener's change marks them.
    auto background = [this](bool hover) {
        if (!m_pItem)
            return;
        // The hover fill comes from m_hoverFill.Edit() and the normal one from FillOf. The item's
        // text, converted to UTF-8, fills the %s of the caption.
        CFillStyle* fill = hover ? &m_pItem->m_hoverFill.Edit() : &FillOf(*m_pItem);
        CString text;
        m_pItem->m_strText.ToUtf8(text);
        const CString caption = UiTranslateWithName(hover ? "Link Over Background : %s" : "Link Background : %s", text);
        EditFill(m_pDoc, fill, caption.GetString(), this, FillTargetOf(m_pDoc, *m_pItem));
    };
    // Both buttons capture a copy of the same lambda, which holds this.
    OnNotify(kBackground, BN_CLICKED, [background] { background(false); });
    OnNotify(kOverBackground, BN_CLICKED, [background] { background(true); });
    OnNotify(kBullet, BN_CLICKED, [this] {
        if (!m_pItem)
            return;
        DBullet dlg(this);
        dlg.m_pItem = m_pItem;
        dlg.DoModal();
    });
}

BOOL DLinkItem::OnInitDialog()
{
    CDialog::OnInitDialog();
    // These enable states are set after the base initialisation, on the built controls. The text
    // box is disabled when m_bTextLocked is set, both fill buttons when there is no item, and
    // Style when there is no document.
    EnableDlgItem(kText, !m_bTextLocked);
    EnableDlgItem(kBackground, m_pItem != nullptr);
    EnableDlgItem(kOverBackground, m_pItem != nullptr);
    EnableDlgItem(kStyle, m_pDoc != nullptr);
    return TRUE;
}

void DLinkItem::OnStyle()
{
    if (!m_pDoc)
        return;
    // The site's style changes only when this dialog is confirmed.
    CLinkStyle edit = m_pendingStyle ? *m_pendingStyle : m_pDoc->m_styles.m_link;
    DDefaultLinkStyle dlg(this);
    dlg.m_pStyle = &edit;
    // A cancelled style dialog leaves m_pendingStyle as it was; DoDataExchange applies the pending
    // style on save.
    if (dlg.DoModal() == IDOK)
        m_pendingStyle = edit;
}

void DLinkItem::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pItem)
        return;
    CLinkItem& i = *m_pItem;
    // Every member is first copied into a local, so the item is assigned only at the end of a
    // save, after all exchanges and the font size check.
    CWString text = i.m_strText;
    CString face = i.m_strFontFace, size;
    int allowTags = i.m_bRawText, bold = i.m_nBold, italic = i.m_nItalic, decoration = i.m_nDecoration;
    int hoverBold = i.m_nHoverBold, hoverItalic = i.m_nHoverItalic, hoverDecoration = i.m_nHoverDecoration;
    COLORREF color = i.m_crText, hoverColor = i.m_crLinkHoverText;
    COLORREF hoverBorder = i.m_crLinkHoverBorder;
    double transition = i.m_dTransition;
    // A font size of 0 or less is shown as an empty box.
    if (!pDX->m_bSaveAndValidate && i.m_nFontSize > 0)
        size.Format("%d", i.m_nFontSize);
    DDX_TextW(pDX, kText, text);
    DDX_Check(pDX, kAllowTags, allowTags);
    DdxUserData(pDX, kColor, color);
    DDX_CBString(pDX, kFace, face);
    DDX_CBString(pDX, kSize, size);
    DDX_CBIndex(pDX, kBold, bold);
    DDX_CBIndex(pDX, kItalic, italic);
    DDX_CBIndex(pDX, kUnderline, decoration);
    DdxUserData(pDX, kOverColor, hoverColor);
    DdxUserData(pDX, kOverBorderColor, hoverBorder);
    DDX_CBIndex(pDX, kOverBold, hoverBold);
    DDX_CBIndex(pDX, kOverItalic, hoverItalic);
    DDX_CBIndex(pDX, kOverUnderline, hoverDecoration);
    DDX_Text(pDX, kTransitionTime, transition);
    if (!pDX->m_bSaveAndValidate)
        return;
    int points = 0;
    // Example: "12" stores 12 and "abc" stores 0. The number is then checked by DDV_FontSize
    // against the range from minus to plus kMaxFontSize.
    if (!ParseInt(size, points))
        points = 0; // no number: stored as 0, shown empty next time
    // PrepareCtrl makes the size box the control the range check refers to, since the last control
    // exchanged was the transition time.
    pDX->PrepareCtrl(kSize);
    DDV_FontSize(pDX, points);
    i.m_strText = text;
    i.m_bRawText = allowTags;
    i.m_crText = color;
    i.m_strFontFace = face;
    i.m_nFontSize = points;
    i.m_nBold = bold;
    i.m_nItalic = italic;
    i.m_nDecoration = decoration;
    i.m_crLinkHoverText = hoverColor;
    i.m_crLinkHoverBorder = hoverBorder;
    i.m_nHoverBold = hoverBold;
    i.m_nHoverItalic = hoverItalic;
    i.m_nHoverDecoration = hoverDecoration;
    i.m_dTransition = transition;
    // The pending style reaches the document only here, on a save with an item. It is not cleared,
    // so each later save writes it again and sets m_bDefaultStyleChanged.
    if (m_pendingStyle && m_pDoc) {
        m_pDoc->m_styles.m_link = *m_pendingStyle;
        m_bDefaultStyleChanged = 1;
    }
}
