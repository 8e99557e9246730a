/*
 * Builds the Artistic Text and Symbol dialogs from control tables and gives both the same look
 * handling through DLetterDialogBase. Each constructor builds its template and connects the
 * fill-kind and line rules, which show or hide the second colour, "2 Way" and each line's colour
 * and style from the combo selections. OnInitDialog applies both rules once, so the first view
 * matches the loaded values. Data exchange copies the item's fields into locals, exchanges and
 * checks them, and writes them back only when saving; LookFields carries pointers to the fields
 * each item class has by name. EditLetterItem runs a dialog through RunInEditScope with a step
 * that renders the item and saves its look as the defaults for new items.
 */
#include "dialogs/ArtisticTextDialogs.h"

#include "controls/ColorControl.h"
#include "controls/FontChooser.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/ScopedEdit.h"
#include "document/NewItemDefaults.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/SymbolItem.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace {

// Combo entries are split on "|". The selected index is the fill kind: 0 is the solid fill and 1
// to 5 are the gradients, which is the range ApplyFillKindRule tests.
#define FILL_KINDS "Solid Fill|Gradient Down|Gradient Right|Gradient Circular|Gradient Up|Gradient Left"
#define STYLES_3D "Flat|Outset|Inset|Bar|Metal|Glass"
// The index of each width entry equals its width in pixels: "None" is 0 and "7 px" is 7.
// ApplyLineRule treats any index above 0 as a line that is drawn.
#define WIDTHS_10 "None|1 px|2 px|3 px|4 px|5 px|6 px|7 px|8 px|9 px|10 px"
// String-literal concatenation appends 11 to 20 px to the ten-pixel list, so the index still
// equals the width.
#define WIDTHS_20 WIDTHS_10 "|11 px|12 px|13 px|14 px|15 px|16 px|17 px|18 px|19 px|20 px"

// Only entries with a named id are reached through GetDlgItem, OnNotify and data exchange; the
// IDC_STATIC entries are captions only.
const DlgControl kArtisticTextControls[] = {
    {IDC_STATIC, DlgKind::Static,
     "Artistic text creates image of selected font so the font displays properly on all browsers even if the font "
     "is not installed on your visitor's computer.",
     nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Text:", nullptr, 0},
    {DArtisticText::kText, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DArtisticText::kFont, DlgKind::Button, "Font", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Spacing:", nullptr, kDlgBeside},
    {DArtisticText::kSpacing, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {DArtisticText::kColor, DlgKind::Color, "Text Color", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Stretch:", nullptr, 0},
    {DArtisticText::kStretch, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "%", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Angle:", nullptr, kDlgBeside},
    {DArtisticText::kAngle, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "\xC2\xB0", nullptr, kDlgBeside},
    {DArtisticText::kFillKind, DlgKind::Combo, nullptr, FILL_KINDS, 0},
    {DArtisticText::kSecondColor, DlgKind::Color, "Bottom Color", nullptr, kDlgBeside},
    {DArtisticText::kTwoWay, DlgKind::Check, "2 Way", nullptr, kDlgBeside},
    {DArtisticText::kFaceStyle, DlgKind::Combo, nullptr, STYLES_3D, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Internal Line Width:", nullptr, 0},
    {DArtisticText::kInnerLineWidth, DlgKind::Combo, nullptr, WIDTHS_10, kDlgBeside},
    {DArtisticText::kInnerLineColor, DlgKind::Color, "Line Color", nullptr, kDlgBeside},
    {DArtisticText::kInnerLineStyle, DlgKind::Combo, nullptr, STYLES_3D, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "External Line Width:", nullptr, 0},
    {DArtisticText::kOuterLineWidth, DlgKind::Combo, nullptr, WIDTHS_10, kDlgBeside},
    {DArtisticText::kOuterLineColor, DlgKind::Color, "Line Color", nullptr, kDlgBeside},
    {DArtisticText::kOuterLineStyle, DlgKind::Combo, nullptr, STYLES_3D, kDlgBeside},
    {DArtisticText::kShadow, DlgKind::Button, "Shadow", nullptr, 0},
    {DArtisticText::kFadeout, DlgKind::Button, "Fadout", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Has the same look controls as the Artistic Text table but no text, font, spacing or fade-out.
// Here the inner width combo runs to 20 px, while the outer one stops at 10.
const DlgControl kSymbolControls[] = {
    {DSymbol::kColor, DlgKind::Color, "Fill Color", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Stretch:", nullptr, 0},
    {DSymbol::kStretch, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "%", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Angle:", nullptr, kDlgBeside},
    {DSymbol::kAngle, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "\xC2\xB0", nullptr, kDlgBeside},
    {DSymbol::kFillKind, DlgKind::Combo, nullptr, FILL_KINDS, 0},
    {DSymbol::kSecondColor, DlgKind::Color, "Bottom Color", nullptr, kDlgBeside},
    {DSymbol::kTwoWay, DlgKind::Check, "2 Way", nullptr, kDlgBeside},
    {DSymbol::kFaceStyle, DlgKind::Combo, nullptr, STYLES_3D, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Internal Line Width:", nullptr, 0},
    {DSymbol::kInnerLineWidth, DlgKind::Combo, nullptr, WIDTHS_20, kDlgBeside},
    {DSymbol::kInnerLineColor, DlgKind::Color, "Line Color", nullptr, kDlgBeside},
    {DSymbol::kInnerLineStyle, DlgKind::Combo, nullptr, STYLES_3D, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "External Line Width:", nullptr, 0},
    {DSymbol::kOuterLineWidth, DlgKind::Combo, nullptr, WIDTHS_10, kDlgBeside},
    {DSymbol::kOuterLineColor, DlgKind::Color, "Line Color", nullptr, kDlgBeside},
    {DSymbol::kOuterLineStyle, DlgKind::Combo, nullptr, STYLES_3D, kDlgBeside},
    {DSymbol::kShadow, DlgKind::Button, "Shadow", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Ranges the renderer copes with; outside them the picture would be empty or enormous.
constexpr int kMinStretch = 10, kMaxStretch = 1000;
// Spacing is checked symmetrically, so anything from -1000 to 1000 pixels passes.
constexpr int kMaxSpacing = 1000;
// The angle is in degrees and DDV_MinMaxDouble accepts -360 to 360.
constexpr double kMaxAngle = 360.0;

// A colour button stands in a box with its caption beside it; the box shows or hides both.
QWidget* ColorBox(CDialog& dlg, int id)
{
    // The parent of a colour button is the box that also holds its caption label;
    // ApplyFillKindRule searches that box for the QLabel to recaption. An unknown id gives null.
    QWidget* button = dlg.GetDlgItem(id);
    return button ? button->parentWidget() : nullptr;
}

void ShowControl(CDialog& dlg, int id, bool show)
{
    QWidget* w = dlg.GetDlgItem(id);
    // Colour buttons are hidden through their box so that the caption goes with them; other
    // controls hide themselves. A missing id gives a null pointer, dynamic_cast of null stays
    // null, and nothing is shown or hidden.
    if (dynamic_cast<CColorButton*>(w))
        w = w->parentWidget();
    if (w)
        w->setVisible(show);
}

int SelectedIndex(CDialog& dlg, int id)
{
    auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(id));
    // Gives -1 when the id is not a combo or no row is chosen. The rules then behave as for a
    // solid fill and no line.
    return combo ? combo->currentIndex() : -1;
}

} // namespace

// These are the templates that BuildDialog lays out in the two constructors.
const DlgTemplate kArtisticTextTemplate = {169, "Artistic Text", true, kArtisticTextControls};
const DlgTemplate kSymbolTemplate = {341, "Symbol", true, kSymbolControls};

bool EditItemDropShadow(CImageItemBase& item, QWidget* parent)
{
    DDropShadow dlg(parent);
    // The shadow kind collapses to on or off. For example, a kind of 2 shows as checked and comes
    // back as 1 after OK.
    dlg.m_bEnable = item.m_nShadowKind > 0 ? 1 : 0;
    dlg.m_nDistance = item.m_nShadowOffset;
    dlg.m_nRadius = item.m_nShadowBlur;
    dlg.m_crColor = item.m_crShadow;
    // On Cancel the item keeps every shadow value it had.
    if (dlg.DoModal() != IDOK)
        return false;
    item.m_nShadowKind = dlg.m_bEnable ? 1 : 0;
    item.m_nShadowOffset = dlg.m_nDistance;
    item.m_nShadowBlur = dlg.m_nRadius;
    item.m_crShadow = dlg.m_crColor;
    return true;
}

bool EditItemEdgeFadeout(CImageItemBase& item, QWidget* parent)
{
    // Uses the same pattern as the drop shadow: the six values are copied in, and they are copied
    // back only after OK.
    DEdgeFadeout dlg(parent);
    dlg.m_bLeft = item.m_nEdgeLeft;
    dlg.m_bRight = item.m_nEdgeRight;
    dlg.m_bTop = item.m_nEdgeTop;
    dlg.m_bBottom = item.m_nEdgeBottom;
    dlg.m_nDistance = item.m_nEdgeSize;
    dlg.m_nKind = item.m_nEdgeKind;
    if (dlg.DoModal() != IDOK)
        return false;
    item.m_nEdgeLeft = dlg.m_bLeft;
    item.m_nEdgeRight = dlg.m_bRight;
    item.m_nEdgeTop = dlg.m_bTop;
    item.m_nEdgeBottom = dlg.m_bBottom;
    item.m_nEdgeSize = dlg.m_nDistance;
    item.m_nEdgeKind = dlg.m_nKind;
    return true;
}

// ---- DLetterDialogBase

DLetterDialogBase::DLetterDialogBase(QWidget* parent) : CDialog(parent) {}

void DLetterDialogBase::ConnectLookHandlers()
{
    // A new fill kind re-runs only the fill rule, which shows, hides and recaptions the second
    // colour.
    OnNotify(kFillKind, CBN_SELCHANGE, [this] { ApplyFillKindRule(); });
    OnNotify(kTwoWay, BN_CLICKED, [this] { ApplyLineRule(); });
    // The line rule reads the width combos; the widths reach the item at OK.
    OnNotify(kInnerLineWidth, CBN_SELCHANGE, [this] { ApplyLineRule(); });
    OnNotify(kOuterLineWidth, CBN_SELCHANGE, [this] { ApplyLineRule(); });
    // The shadow edit writes straight into the item when OK is pressed in the sub-dialog, not at
    // this dialog's OK. When no item is set, the button does nothing.
    OnNotify(kShadow, BN_CLICKED, [this] {
        if (CImageItemBase* item = Item())
            EditItemDropShadow(*item, this);
    });
}

BOOL DLetterDialogBase::OnInitDialog()
{
    // The rules run after the base initialisation, so they see the combo selections that the base
    // initialisation leaves.
    CDialog::OnInitDialog();
    ApplyFillKindRule();
    ApplyLineRule();
    return TRUE;
}

void DLetterDialogBase::ApplyFillKindRule()
{
    // The caption index equals the fill kind. Entry 0 is never shown, because a solid fill returns
    // before the caption is set.
    static const char* const kCaptions[] = {"",          "Bottom Color", "Right Color", "Outer Color",
                                            "Top Color", "Left Color"};
    const int kind = SelectedIndex(*this, kFillKind);
    // For example, kind 3 shows the second colour captioned "Outer Color" together with "2 Way",
    // while kind 0 or -1 hides both.
    const bool gradient = kind >= 1 && kind <= 5;
    ShowControl(*this, kSecondColor, gradient);
    ShowControl(*this, kTwoWay, gradient);
    if (!gradient)
        return;
    if (QWidget* box = ColorBox(*this, kSecondColor))
        if (auto* label = box->findChild<QLabel*>())
            label->setText(UiTranslate(kCaptions[kind]).ToQString());
}

void DLetterDialogBase::ApplyLineRule()
{
    // A width index of 0 ("None") or -1 (no row) hides that line's colour and style; the two lines
    // are judged independently.
    const bool inner = SelectedIndex(*this, kInnerLineWidth) > 0, outer = SelectedIndex(*this, kOuterLineWidth) > 0;
    ShowControl(*this, kInnerLineColor, inner);
    ShowControl(*this, kInnerLineStyle, inner);
    ShowControl(*this, kOuterLineColor, outer);
    ShowControl(*this, kOuterLineStyle, outer);
}

void DLetterDialogBase::ExchangeLook(CDataExchange* pDX, CImageItemBase& item, const LookFields& f)
{
    // Saving goes through copies, so a refused value stores nothing.
    COLORREF text = item.m_crText, fill2 = *f.fill2, line = item.m_crFrame, line2 = *f.line2;
    // Every value starts as the item's current value, so loading shows the item and saving
    // overwrites only what passed its check.
    int stretch = *f.stretch, gradient = *f.gradient, twoWay = *f.twoWay, faceStyle = item.m_nInteriorShading;
    int width = item.m_nFrameWidth, lineStyle = item.m_nFrameShading;
    int width2 = *f.lineWidth2, lineStyle2 = *f.outerRelief;
    double angle = item.m_dRotation;

    DdxUserData(pDX, kColor, text);
    DDX_Text(pDX, kStretch, stretch);
    DDV_MinMaxInt(pDX, stretch, kMinStretch, kMaxStretch);
    DDX_Text(pDX, kAngle, angle);
    DDV_MinMaxDouble(pDX, angle, -kMaxAngle, kMaxAngle);
    // The combo index is stored directly as the gradient kind, 0 for solid.
    DDX_CBIndex(pDX, kFillKind, gradient);
    DdxUserData(pDX, kSecondColor, fill2);
    DDX_Check(pDX, kTwoWay, twoWay);
    DDX_CBIndex(pDX, kFaceStyle, faceStyle);
    DDX_CBIndex(pDX, kInnerLineWidth, width);
    DdxUserData(pDX, kInnerLineColor, line);
    DDX_CBIndex(pDX, kInnerLineStyle, lineStyle);
    DDX_CBIndex(pDX, kOuterLineWidth, width2);
    DdxUserData(pDX, kOuterLineColor, line2);
    DDX_CBIndex(pDX, kOuterLineStyle, lineStyle2);
    // When loading, the locals have already been pushed into the controls, so there is nothing to
    // store.
    if (!pDX->m_bSaveAndValidate)
        return;
    item.m_crText = text;
    *f.fill2 = fill2;
    item.m_crFrame = line;
    *f.line2 = line2;
    *f.stretch = stretch;
    *f.gradient = gradient;
    *f.twoWay = twoWay;
    item.m_nInteriorShading = faceStyle;
    // A width combo with no row gives -1; std::max stores that as 0, meaning no line.
    item.m_nFrameWidth = std::max(0, width);
    item.m_nFrameShading = lineStyle;
    *f.lineWidth2 = std::max(0, width2);
    *f.outerRelief = lineStyle2;
    item.m_dRotation = angle;
}

// ---- DArtisticText

DArtisticText::DArtisticText(QWidget* parent) : DLetterDialogBase(parent)
{
    // The template is built first, so the ids named by the handlers below already exist as
    // controls.
    BuildDialog(*this, kArtisticTextTemplate);
    ConnectLookHandlers();
    OnNotify(kFont, BN_CLICKED, [this] { OnFont(); });
    // Only Artistic Text has a fade-out button. Like the shadow button, it edits the item at once
    // and does nothing without an item.
    OnNotify(kFadeout, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemEdgeFadeout(*m_pItem, this);
    });
}

CImageItemBase* DArtisticText::Item() const { return m_pItem; }

DLetterDialogBase::LookFields DArtisticText::Fields() const
{
    // Dereferences m_pItem, so callers must check it first, as DoDataExchange does.
    CArtisticTextItem& i = *m_pItem;
    return {&i.m_crFill2,       &i.m_crLine2,  &i.m_nLineWidth2, &i.m_nGradient,
            &i.m_bGradient2Way, &i.m_nStretch, &i.m_nLineStyle2};
}

void DArtisticText::DoDataExchange(CDataExchange* pDX)
{
    // Without an item, nothing is exchanged either way and the controls keep the template's state.
    if (!m_pItem)
        return;
    CWString text = m_pItem->m_strText;
    int spacing = m_pItem->m_nCharExtra;
    // Text and spacing follow the same copy-then-store pattern as ExchangeLook. They are stored
    // only after ExchangeLook has also run for a save.
    DDX_TextW(pDX, kText, text);
    DDX_Text(pDX, kSpacing, spacing);
    DDV_MinMaxInt(pDX, spacing, -kMaxSpacing, kMaxSpacing);
    ExchangeLook(pDX, *m_pItem, Fields());
    if (!pDX->m_bSaveAndValidate)
        return;
    m_pItem->m_strText = text;
    m_pItem->m_nCharExtra = spacing;
}

void DArtisticText::OnFont()
{
    // ChooseFontDlg works on the item's m_lf in place.
    if (m_pItem)
        ChooseFontDlg(m_pItem->m_lf, this);
}

void DArtisticText::SaveDefaults()
{
    // Saves the item's look as it stands, so it must run after the dialog's values have reached
    // the item.
    if (m_pItem)
        SaveNewItemDefaults(*m_pItem);
}

// ---- DSymbol

DSymbol::DSymbol(QWidget* parent) : DLetterDialogBase(parent)
{
    BuildDialog(*this, kSymbolTemplate);
    ConnectLookHandlers();
}

CImageItemBase* DSymbol::Item() const { return m_pItem; }

DLetterDialogBase::LookFields DSymbol::Fields() const
{
    CSymbolItem& i = *m_pItem;
    return {&i.m_crFill2,       &i.m_crLine2,  &i.m_nLineWidth2, &i.m_nGradient,
            &i.m_bGradient2Way, &i.m_nStretch, &i.m_nLineStyle2};
}

void DSymbol::DoDataExchange(CDataExchange* pDX)
{
    if (m_pItem)
        ExchangeLook(pDX, *m_pItem, Fields());
}

void DSymbol::SaveDefaults()
{
    if (m_pItem)
        SaveNewItemDefaults(*m_pItem);
}

namespace {
template <class Dialog, class Item>
int EditLetterItem(CKJDoc& doc, CItem* page, CItem* container, Item* item, const char* description)
{
    // The dialog is built without a parent, and the item must be set before RunInEditScope shows
    // it.
    Dialog dlg;
    dlg.m_pItem = item;
    // RunInEditScope receives the step that renders the item and then saves its look as the
    // defaults; its result is returned unchanged.
    return RunInEditScope(doc, page, container, item, description, dlg, [&] {
        item->Render(0);
        dlg.SaveDefaults();
    });
}
} // namespace

int EditArtisticTextProperties(CKJDoc& doc, CItem* page, CItem* container, CArtisticTextItem* item)
{
    // Fixes the dialog type and the edit description used by the scope.
    return EditLetterItem<DArtisticText>(doc, page, container, item, "Artistic Text Properties");
}

int EditSymbolProperties(CKJDoc& doc, CItem* page, CItem* container, CSymbolItem* item)
{
    // Fixes the dialog type and the edit description used by the scope.
    return EditLetterItem<DSymbol>(doc, page, container, item, "Symbol Properties");
}
