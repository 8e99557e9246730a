/*
 * Builds the Image Button dialog around a live preview and writes each control change straight
 * into the CImageButtonItem, which is then rendered again so the preview repaints. After actions
 * that touch several fields at once (font, quick style, size preset), RefreshControls copies the
 * item back into the controls. Data exchange and Apply take the label and size, with the size
 * checked against 1..3000. The combo boxes, check boxes and colour buttons are table-driven:
 * ComboField and kColorFields map each control id to the item field it edits.
 * EditImageButtonProperties runs the dialog inside an edit scope with a closing step that renders
 * the item.
 */
#include "dialogs/ImageButtonDialog.h"
#include "framework/ui/EventGuard.h"

#include "controls/ColorControl.h"
#include "controls/FontChooser.h"
#include "dialogs/ArtisticTextDialogs.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/ScopedEdit.h"
#include "document/NewItemDefaults.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "framework/core/Dc.h"
#include "model/Dib.h"
#include "model/items/ImageButtonItem.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

// The width and height range, shared by data exchange and Apply.
constexpr int kMinSide = 1, kMaxSide = 3000;
// The id of the custom preview control; BuildDialog's factory makes the widget for it.
constexpr int kPreviewId = 3000;

const DlgControl kImageButtonControls[] = {
    {kPreviewId, DlgKind::Custom, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Label:", nullptr, 0},
    {DImageButton::kLabel, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Size:", nullptr, 0},
    {DImageButton::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "x", nullptr, kDlgBeside},
    {DImageButton::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DImageButton::kApply, DlgKind::Button, "Apply", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Border:", nullptr, 0},
    {DImageButton::kBorderStyle, DlgKind::Combo, nullptr, "Flat|3D|Inset", kDlgBeside},
    {DImageButton::kBorderWidth, DlgKind::Combo, nullptr, "none|1 px|2 px|3 px|4 px|5 px|6 px|7 px|8 px|9 px|10 px",
     kDlgBeside},
    {DImageButton::kLineColor, DlgKind::Button, "Line Color", nullptr, kDlgBeside},
    {DImageButton::kHairline, DlgKind::Check, "Hairline", nullptr, 0},
    {DImageButton::kHairlineColor, DlgKind::Button, "...", nullptr, kDlgBeside},
    {DImageButton::kGlass, DlgKind::Check, "Glass", nullptr, kDlgBeside},
    {DImageButton::kInnerShadow, DlgKind::Check, "Shadow", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Shape:", nullptr, 0},
    {DImageButton::kShape, DlgKind::Combo, nullptr, "Rectangle|Circle|Rounded Edges|Rounded|Rounded Full", kDlgBeside},
    {DImageButton::kFillStyle, DlgKind::Combo, nullptr, "Flat|3D|Inset", kDlgBeside},
    {DImageButton::kFillColor, DlgKind::Button, "Fill Color", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Font:", nullptr, 0},
    {DImageButton::kFont, DlgKind::Button, "", nullptr, kDlgBeside},
    {DImageButton::kTextStyle, DlgKind::Combo, nullptr, "Flat|Drop shadow|Inset|Outset", kDlgBeside},
    {DImageButton::kFontColor, DlgKind::Button, "Font Color", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Quick Style:", nullptr, 0},
    {DImageButton::kQuickStyle, DlgKind::Combo, nullptr,
     "Black |White|Red |Blue|Green|Yellow|Orange|Navy|Pink|Fire|Fresh|Dream|Metal|Sport", kDlgBeside},
    {DImageButton::kSizePreset, DlgKind::Combo, nullptr, "|XXS|XS|Small|Medium|Large|XL|XXL", kDlgBeside},
    {DImageButton::kLink, DlgKind::Button, "Link", nullptr, 0},
    {DImageButton::kShadow, DlgKind::Button, "Shadow", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
};

// Indexed from 1 by ButtonSizePresetAt because entry 0 of the size combo is blank. Index 3,
// "Small", gives 64 x 32 with a caption 12 high.
const ButtonSizePreset kSizePresets[] = {
    {32, 16, 6}, {48, 24, 10}, {64, 32, 12}, {92, 46, 16}, {128, 64, 18}, {164, 82, 24}, {256, 128, 32},
};

// The controls that need an item; OK does not.
const int kItemControls[] = {DImageButton::kFillColor,     DImageButton::kApply,       DImageButton::kFont,
                             DImageButton::kFontColor,     DImageButton::kLineColor,   DImageButton::kInnerShadow,
                             DImageButton::kHairline,      DImageButton::kGlass,       DImageButton::kShape,
                             DImageButton::kFillStyle,     DImageButton::kWidth,       DImageButton::kHeight,
                             DImageButton::kTextStyle,     DImageButton::kBorderWidth, DImageButton::kBorderStyle,
                             DImageButton::kHairlineColor, DImageButton::kLabel,       DImageButton::kQuickStyle,
                             DImageButton::kSizePreset,    DImageButton::kLink,        DImageButton::kShadow};

// The item field behind each combo box and check box.
int* ComboField(CImageButtonItem& item, int id)
{
    // Check boxes are stored as 0/1 ints too, so one lookup serves OnCombo, OnCheck and
    // RefreshControls. Any id outside the switch gives null, and each caller passes only ids
    // listed in it.
    switch (id) {
    case DImageButton::kBorderStyle: return &item.m_nFrameShading;
    case DImageButton::kBorderWidth: return &item.m_nFrameWidth;
    case DImageButton::kShape: return &item.m_nFrameShape;
    case DImageButton::kFillStyle: return &item.m_nInteriorShading;
    case DImageButton::kTextStyle: return &item.m_nCaptionStyle;
    case DImageButton::kHairline: return &item.m_bHairline;
    case DImageButton::kGlass: return &item.m_bGlass;
    case DImageButton::kInnerShadow: return &item.m_bInnerShadow;
    default: return nullptr;
    }
}

// A colour button, the title of its colour chooser, and a pointer to the item colour it edits.
struct ColorField {
    int id;
    const char* title;
    COLORREF CImageButtonItem::*field;
};
const ColorField kColorFields[] = {
    {DImageButton::kLineColor, "Line Color", &CImageButtonItem::m_crFrame},
    {DImageButton::kHairlineColor, "Hairline Color", &CImageButtonItem::m_crHairline},
    {DImageButton::kFillColor, "Fill Color", &CImageButtonItem::m_crSecond},
    {DImageButton::kFontColor, "Text Color", &CImageButtonItem::m_crText},
};

} // namespace

const DlgTemplate kImageButtonTemplate = {200, "Image Button", true, kImageButtonControls};

const ButtonSizePreset* ButtonSizePresetAt(int index)
{
    // Index 0, a negative index or one past the seven entries gives null, which OnSizePreset
    // treats as no change.
    if (index < 1 || index > int(std::size(kSizePresets)))
        return nullptr;
    return &kSizePresets[index - 1];
}

CString ButtonFontText(const CImageButtonItem& item)
{
    CString text;
    // lfHeight is negative for a character height in pixels. MulDiv scales it by 3/4 from pixels
    // to points, and the minus sign makes it positive: -16 gives 12pt.
    text.Format("%s, %dpt", item.m_lf.lfFaceName, -MulDiv(item.m_lf.lfHeight, 3, 4));
    return text;
}

// ---- CButtonPreviewWnd

CButtonPreviewWnd::CButtonPreviewWnd(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(170);
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CButtonPreviewWnd::paintEvent(QPaintEvent*)
{
    // GuardEvent keeps an exception thrown while drawing from leaving the paint event.
    tessel::GuardEvent(
        [&] {
            QPainter p(this);
            p.fillRect(rect(), Qt::white);
            p.setPen(Qt::gray);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
            if (!m_pItem)
                return;
            // State 0 is the picture the preview shows. Without a valid picture only the white box
            // and grey frame remain.
            CDib& picture = m_pItem->StateBitmap(0);
            if (!picture.IsValid())
                return;
            CDC dc(&p);
            // The picture is centred: a 128-wide picture in a 400-wide preview starts at x = 136.
            picture.DrawTransparent(&dc, (width() - picture.GetWidth()) / 2, (height() - picture.GetHeight()) / 2);
        },
        tessel::FailureNotice::Later);
}

// ---- DImageButton

DImageButton::DImageButton(QWidget* parent) : CDialog(parent)
{
    // The table has only one Custom control, the preview, so this factory runs once and m_pPreview
    // is set before RefreshControls uses it.
    BuildDialog(*this, kImageButtonTemplate, [this](CDialog&, const DlgControl&) -> QWidget* {
        m_pPreview = new CButtonPreviewWnd(this);
        return m_pPreview;
    });
    // what shares a row with the shape, the font and the quick style, named for a screen
    // reader by its row's label and what it chooses there
    GetDlgItem(kFillStyle)->setAccessibleName(UiTranslate("Shape fill").ToQString());
    GetDlgItem(kTextStyle)->setAccessibleName(UiTranslate("Font effect").ToQString());
    GetDlgItem(kSizePreset)->setAccessibleName(UiTranslate("Quick Style size").ToQString());
    // Every combo box and check box goes through the one handler for its kind, with the control id
    // captured to find the item field.
    for (int id : {kBorderStyle, kBorderWidth, kShape, kFillStyle, kTextStyle})
        OnNotify(id, CBN_SELCHANGE, [this, id] { OnCombo(id); });
    for (int id : {kHairline, kGlass, kInnerShadow})
        OnNotify(id, BN_CLICKED, [this, id] { OnCheck(id); });
    for (const ColorField& c : kColorFields)
        OnNotify(c.id, BN_CLICKED, [this, id = c.id] { OnColor(id); });
    OnNotify(kFont, BN_CLICKED, [this] { OnFont(); });
    OnNotify(kApply, BN_CLICKED, [this] { OnApply(); });
    OnNotify(kQuickStyle, CBN_SELCHANGE, [this] { OnQuickStyle(); });
    OnNotify(kSizePreset, CBN_SELCHANGE, [this] { OnSizePreset(); });
    OnNotify(kLabel, EN_KILLFOCUS, [this] { OnLabel(); });
    OnNotify(kLink, BN_CLICKED, [this] { OnLink(); });
    OnNotify(kShadow, BN_CLICKED, [this] { OnShadow(); });
}

BOOL DImageButton::OnInitDialog()
{
    // Four digits: the sizes run up to 3000.
    for (int id : {kWidth, kHeight})
        qobject_cast<QLineEdit*>(GetDlgItem(id))->setMaxLength(4);
    qobject_cast<QLineEdit*>(GetDlgItem(kLabel))->setMaxLength(6500);
    CDialog::OnInitDialog();
    // Fills the controls from the item, or only disables them when there is no item.
    RefreshControls();
    return TRUE;
}

void DImageButton::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pItem)
        return;
    // Exchanged through copies so that a refused size leaves the item untouched: DDV throws before
    // the write-back.
    CWString label = m_pItem->m_strText;
    int width = m_pItem->m_nRenderWidth, height = m_pItem->m_nRenderHeight;
    DDX_TextW(pDX, kLabel, label);
    DDX_Text(pDX, kWidth, width);
    DDV_MinMaxInt(pDX, width, kMinSide, kMaxSide);
    DDX_Text(pDX, kHeight, height);
    DDV_MinMaxInt(pDX, height, kMinSide, kMaxSide);
    // Loading ends here; only saving writes back to the item.
    if (!pDX->m_bSaveAndValidate)
        return;
    // Renders and lays out only when the label or size really changed, so OK on an untouched
    // dialog does no rendering.
    const bool changed =
        !(label == m_pItem->m_strText) || width != m_pItem->m_nRenderWidth || height != m_pItem->m_nRenderHeight;
    m_pItem->m_strText = label;
    m_pItem->m_nRenderWidth = width;
    m_pItem->m_nRenderHeight = height;
    if (changed)
        Rerender(true);
}

void DImageButton::RefreshControls()
{
    const bool on = m_pItem != nullptr;
    for (int id : kItemControls)
        EnableDlgItem(id, on);
    // The link belongs to a plain image button; a payment button posts its own form.
    EnableDlgItem(kLink, on && m_pItem->m_nType == ITEM_IMAGE_BUTTON);
    // The preview follows the same item, or shows plain white when there is none.
    m_pPreview->m_pItem = m_pItem;
    m_pPreview->update();
    if (!on)
        return;
    for (int id : {kBorderStyle, kBorderWidth, kShape, kFillStyle, kTextStyle}) {
        auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id));
        const int v = *ComboField(*m_pItem, id);
        // A stored value beyond the combo's entries shows no selection rather than a wrong one.
        // For example, border width 12 in the 11-entry list shows blank.
        combo->setCurrentIndex(v >= 0 && v < combo->count() ? v : -1);
    }
    for (int id : {kHairline, kGlass, kInnerShadow})
        CheckDlgButton(id, *ComboField(*m_pItem, id) ? 1 : 0);
    SetDlgItemText(kLabel, m_pItem->m_strText.GetUtf8());
    SetDlgItemInt(kWidth, m_pItem->m_nRenderWidth);
    SetDlgItemInt(kHeight, m_pItem->m_nRenderHeight);
    SetDlgItemText(kFont, ButtonFontText(*m_pItem));
}

void DImageButton::Rerender(bool layout)
{
    if (!m_pItem)
        return;
    // Render(0) redraws state 0, the picture the preview paints. The layout is recalculated only
    // when the caller asks, as the size-changing actions do.
    m_pItem->Render(0);
    if (layout)
        m_pItem->RecalcLayout();
    m_pPreview->update();
}

void DImageButton::OnCombo(int id)
{
    if (!m_pItem)
        return;
    *ComboField(*m_pItem, id) = std::max(0, qobject_cast<QComboBox*>(GetDlgItem(id))->currentIndex());
    Rerender();
}

void DImageButton::OnCheck(int id)
{
    if (!m_pItem)
        return;
    *ComboField(*m_pItem, id) = IsDlgButtonChecked(id) ? 1 : 0;
    Rerender();
}

void DImageButton::OnColor(int id)
{
    if (!m_pItem)
        return;
    // Finds the button's entry in kColorFields. The chosen colour is stored and rendered only when
    // the chooser returns true.
    for (const ColorField& c : kColorFields) {
        if (c.id != id)
            continue;
        COLORREF color = m_pItem->*c.field;
        if (ChooseColorDlg(color, UiTranslate(c.title), FALSE)) {
            m_pItem->*c.field = color;
            Rerender();
        }
    }
}

void DImageButton::OnFont()
{
    if (!m_pItem)
        return;
    // Renders and refills the controls after the chooser whatever it returns, which also renews
    // the Font button's caption.
    ChooseFontDlg(m_pItem->m_lf, this);
    Rerender();
    RefreshControls();
}

void DImageButton::OnApply()
{
    if (!m_pItem)
        return;
    // The same range as OK: a refused size stores nothing.
    CDataExchange dx(this, TRUE);
    int width = 0, height = 0;
    try {
        DDX_Text(&dx, kWidth, width);
        DDV_MinMaxInt(&dx, width, kMinSide, kMaxSide);
        DDX_Text(&dx, kHeight, height);
        DDV_MinMaxInt(&dx, height, kMinSide, kMaxSide);
    } catch (const CUserException&) {
        return;
    }
    m_pItem->m_nRenderWidth = width;
    m_pItem->m_nRenderHeight = height;
    Rerender(true);
}

void DImageButton::OnQuickStyle()
{
    if (!m_pItem)
        return;
    // ApplyButtonPreset can change many fields, so the item is laid out and the controls refilled
    // afterwards.
    ApplyButtonPreset(*m_pItem, qobject_cast<QComboBox*>(GetDlgItem(kQuickStyle))->currentIndex());
    Rerender(true);
    RefreshControls();
}

void DImageButton::OnSizePreset()
{
    if (!m_pItem)
        return;
    const ButtonSizePreset* preset =
        ButtonSizePresetAt(qobject_cast<QComboBox*>(GetDlgItem(kSizePreset))->currentIndex());
    if (!preset)
        return;
    m_pItem->m_nRenderWidth = preset->width;
    m_pItem->m_nRenderHeight = preset->height;
    // Stored negative, as a character height. Index 3, "Small", gives 64 x 32 with lfHeight -12,
    // which the Font caption shows as 9pt.
    m_pItem->m_lf.lfHeight = -preset->fontHeight;
    Rerender(true);
    RefreshControls();
}

void DImageButton::OnLabel()
{
    if (!m_pItem)
        return;
    CWString label;
    label.SetQString(GetDlgItemText(kLabel).ToQString());
    // Runs on focus loss; an unchanged label skips the render.
    if (label == m_pItem->m_strText)
        return;
    m_pItem->m_strText = label;
    Rerender();
}

void DImageButton::OnLink()
{
    // The same rule that enables the Link button in RefreshControls: plain image buttons only.
    if (!m_pItem || m_pItem->m_nType != ITEM_IMAGE_BUTTON)
        return;
    DLink dlg(this);
    dlg.m_pDoc = m_pDoc;
    dlg.m_pLink = &m_pItem->m_link;
    // The link dialog is given the item's link by address; its result is not used here.
    dlg.DoModal();
}

void DImageButton::OnShadow()
{
    if (!m_pItem)
        return;
    // The shadow is part of the rendered picture, so the preview renders it too.
    if (EditItemDropShadow(*m_pItem, this))
        Rerender(true);
}

int EditImageButtonProperties(CKJDoc& doc, CItem* page, CItem* container, CImageButtonItem* item)
{
    DImageButton dlg;
    dlg.m_pItem = item;
    dlg.m_pDoc = &doc;
    // The closing step renders the item. Only a plain image button has its look saved as the
    // defaults, so payment buttons never become them.
    return RunInEditScope(doc, page, container, item, "Image Button Properties", dlg, [&] {
        item->Render(0);
        if (item->m_nType == ITEM_IMAGE_BUTTON)
            SaveNewItemDefaults(*item);
    });
}
