/*
 * Builds three small dialogs that edit plain members for their opener: a picture's mouse-over hue,
 * brightness, saturation and colorize colour; a shape's over colours, fill and border; and a text
 * shadow's offsets, blur and colour. Each dialog lays out its controls from a static row table
 * through BuildDialog, wires its buttons with OnNotify, and moves values between controls and
 * members in DoDataExchange. Every Delete button overwrites members with fixed values and closes
 * with IDOK, so the opener reads them as an accepted result.
 */
#include "dialogs/OverColorDialogs.h"
#include "dialogs/ItemExchange.h"

#include "controls/ColorControl.h"
#include "framework/ui/DataExchange.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QSlider>

namespace {
// The three Custom rows have no widget of their own; the factory passed in the DImageOverColor
// constructor makes a slider for each. Index 0 of kState is the over state and 1 the normal state,
// as m_nState reads them.
const DlgControl kImageOverColorControls[] = {
    {IDC_STATIC, DlgKind::Static, "Hue:", nullptr, 0},
    {DImageOverColor::kHue, DlgKind::Custom, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Brightness:", nullptr, 0},
    {DImageOverColor::kBrightness, DlgKind::Custom, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Saturation:", nullptr, 0},
    {DImageOverColor::kSaturation, DlgKind::Custom, nullptr, nullptr, kDlgBeside},
    {DImageOverColor::kColorize, DlgKind::Color, "Colorize", nullptr, kDlgNoColor},
    {DImageOverColor::kState, DlgKind::Combo, nullptr, "Apply to over state|Apply to normal state", 0},
    {DImageOverColor::kDelete, DlgKind::Button, "Delete", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault | kDlgBeside},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The leading "|" gives each combo an empty first entry at index 0, which stands for leaving the
// value unchanged; so Border index 1 is "none" and indices 2 to 11 are 1 to 10 px.
const DlgControl kShapeOverColorControls[] = {
    {DShapeOverColor::kLineColor, DlgKind::Color, "Line Color", nullptr, kDlgNoColor},
    {DShapeOverColor::kFillColor, DlgKind::Color, "Fill Color", nullptr, kDlgNoColor},
    {DShapeOverColor::kTextColor, DlgKind::Color, "Text Color", nullptr, kDlgNoColor},
    {IDC_STATIC, DlgKind::Static, "Fill:", nullptr, 0},
    {DShapeOverColor::kFill, DlgKind::Combo, nullptr, "|Flat|3D|Inset", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Border:", nullptr, 0},
    {DShapeOverColor::kBorder, DlgKind::Combo, nullptr, "|none|1 px|2 px|3 px|4 px|5 px|6 px|7 px|8 px|9 px|10 px",
     kDlgBeside},
    {DShapeOverColor::kDelete, DlgKind::Button, "Delete", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault | kDlgBeside},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The preset strings follow the order of TextShadowPreset and kShadowPresets, so one combo index
// selects both the enum value and the table row.
const DlgControl kTextShadowControls[] = {
    {DTextShadow::kPreset, DlgKind::Combo, nullptr,
     "No Shadow|Custom Shadow|Black Shadow|Dark Glow|White Glow|Red Glow|Martian Glow|UV Glow", 0},
    {IDC_STATIC, DlgKind::Static, "Delta X:", nullptr, 0},
    {DTextShadow::kDeltaX, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Delta Y:", nullptr, 0},
    {DTextShadow::kDeltaY, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Blur:", nullptr, 0},
    {DTextShadow::kBlur, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {DTextShadow::kColor, DlgKind::Color, "Shadow Color", nullptr, 0},
    {DTextShadow::kDelete, DlgKind::Button, "Delete", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault | kDlgBeside},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// The sliders get their ranges before the first exchange places them.
QWidget* MakeSlider(CDialog& dlg, int minimum, int maximum)
{
    // Parented to the dialog, so Qt's widget tree owns and deletes the slider.
    auto* slider = new QSlider(Qt::Horizontal, &dlg);
    slider->setRange(minimum, maximum);
    slider->setMinimumWidth(200);
    return slider;
}

// One row per preset: the colour, offsets and blur it writes into the controls when chosen.
struct ShadowPreset {
    bool keeps; // "No Shadow" leaves every value as it stands
    COLORREF color;
    int dx, dy, blur;
};
// Colours as COLORREF, red in the low byte.
const ShadowPreset kShadowPresets[SHADOW_PRESET_COUNT] = {
    {true, 0, 0, 0, 0},         {false, 0x808080, 5, 5, 5}, // Custom Shadow
    {false, 0x000000, 5, 5, 5},                             // Black Shadow
    {false, 0x000000, 0, 0, 5},                             // Dark Glow
    {false, 0xFFFFFF, 0, 0, 5},                             // White Glow
    {false, 0x0000FF, 0, 0, 5},                             // Red Glow
    {false, 0x00FF00, 0, 0, 5},                             // Martian Glow
    {false, 0xFF0000, 0, 0, 5},                             // UV Glow
};
} // namespace

const DlgTemplate kImageOverColorTemplate{253, "Over Color", true, kImageOverColorControls};
const DlgTemplate kShapeOverColorTemplate{320, "Over Color", true, kShapeOverColorControls};
const DlgTemplate kTextShadowTemplate{386, "Text Shadow", true, kTextShadowControls};

// ---- DImageOverColor

DImageOverColor::DImageOverColor(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kImageOverColorTemplate, [](CDialog& dlg, const DlgControl& row) {
        // Only kHue gets -180..180; every other Custom row, here kBrightness and kSaturation, gets
        // -100..100, matching the ranges of m_nHue, m_nBrightness and m_nSaturation.
        return row.id == kHue ? MakeSlider(dlg, -180, 180) : MakeSlider(dlg, -100, 100);
    });
    OnNotify(kDelete, BN_CLICKED, [this] { OnDelete(); });
}

void DImageOverColor::DoDataExchange(CDataExchange* pDX)
{
    DDX_Slider(pDX, kHue, m_nHue);
    DDX_Slider(pDX, kBrightness, m_nBrightness);
    DDX_Slider(pDX, kSaturation, m_nSaturation);
    DdxUserData(pDX, kColorize, m_crColorize);
    DDX_CBIndex(pDX, kState, m_nState);
}

void DImageOverColor::OnDelete()
{
    // No over effect: the neutral shift and no adjustment.
    m_crColorize = 0xFF808080;
    m_nHue = m_nBrightness = m_nSaturation = 0;
    EndDialog(IDOK);
}

// ---- DShapeOverColor

DShapeOverColor::DShapeOverColor(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kShapeOverColorTemplate);
    OnNotify(kDelete, BN_CLICKED, [this] { OnDelete(); });
}

void DShapeOverColor::DoDataExchange(CDataExchange* pDX)
{
    DdxUserData(pDX, kLineColor, m_crLine);
    DdxUserData(pDX, kFillColor, m_crFill);
    DdxUserData(pDX, kTextColor, m_crText);
    DDX_CBIndex(pDX, kFill, m_nFill);
    DDX_CBIndex(pDX, kBorder, m_nBorder);
}

void DShapeOverColor::OnDelete()
{
    // All three colours get the same value, and both combos return to index 0, the empty
    // "unchanged" entry.
    m_crLine = m_crFill = m_crText = 0xFFFFFFFF;
    m_nFill = m_nBorder = 0;
    EndDialog(IDOK);
}

// ---- DTextShadow

DTextShadow::DTextShadow(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kTextShadowTemplate);
    OnNotify(kPreset, CBN_SELCHANGE, [this] { OnPresetChanged(); });
    OnNotify(kDelete, BN_CLICKED, [this] { OnDelete(); });
}

BOOL DTextShadow::OnInitDialog()
{
    // Done before the base init so the combo is never given an index it lacks; a stored 9, for
    // example, shows as "No Shadow".
    if (m_nPreset < 0 || m_nPreset >= SHADOW_PRESET_COUNT)
        m_nPreset = SHADOW_NONE;
    return CDialog::OnInitDialog();
}

void DTextShadow::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, kPreset, m_nPreset);
    DDX_Text(pDX, kDeltaX, m_nDeltaX);
    DDV_Distance(pDX, m_nDeltaX);
    DDX_Text(pDX, kDeltaY, m_nDeltaY);
    DDV_Distance(pDX, m_nDeltaY);
    DDX_Text(pDX, kBlur, m_nBlur);
    DDV_MinMaxInt(pDX, m_nBlur, 0, 1000);
    DdxUserData(pDX, kColor, m_crColor);
}

void DTextShadow::OnPresetChanged()
{
    // Reads the combo itself rather than m_nPreset, which changes only at the next exchange; the
    // members take the preset's values when OK runs the exchange.
    auto* list = qobject_cast<QComboBox*>(GetDlgItem(kPreset));
    const int index = list ? list->currentIndex() : -1;
    // "No Shadow" and any index outside the table leave the current values in place; every other
    // preset overwrites colour, offsets and blur, so Dark Glow (index 3) shows 0, 0 and blur 5.
    if (index < 0 || index >= SHADOW_PRESET_COUNT || kShadowPresets[index].keeps)
        return;
    const ShadowPreset& p = kShadowPresets[index];
    // The colour goes through the button's own SetColor because it is not a text field; a control
    // of another type is skipped.
    if (auto* color = dynamic_cast<CColorButton*>(GetDlgItem(kColor)))
        color->SetColor(p.color);
    SetDlgItemInt(kDeltaX, p.dx);
    SetDlgItemInt(kDeltaY, p.dy);
    SetDlgItemInt(kBlur, p.blur);
}

void DTextShadow::OnDelete()
{
    // Only the offsets and blur are zeroed; the preset index and colour keep their values when the
    // dialog closes with IDOK.
    m_nDeltaX = m_nDeltaY = m_nBlur = 0;
    EndDialog(IDOK);
}
