/*
 * Defines small dialogs for item effects and layout values. Each is built by BuildDialog from a
 * control table and moves its members to and from the controls in DoDataExchange, with range
 * checks. Combo lists are exchanged by index, so those members hold positions in the lists. Some
 * buttons end a dialog with their own result codes for the caller to act on. Borders are edited in
 * a property sheet of five DBorder pages, one for all sides and one for each side; a side that set
 * nothing stays unset unless its page is changed.
 */
#include "dialogs/EffectDialogs.h"
#include "model/SizeLimits.h"
#include "dialogs/ItemExchange.h"

#include "controls/ColorControl.h"
#include "dialogs/DialogTables.h"
#include "framework/ui/DataExchange.h"
#include "model/Item.h"

#include <QtWidgets/QComboBox>

namespace {
constexpr const char* kVisibleInPreview = "Visible in Preview only.";
// In this list each index equals its value, so the drop-shadow distance and radius read as pixel
// counts.
constexpr const char* kZeroTo20 = "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20";

const DlgControl kBodyMarginControls[] = {
    {IDC_STATIC, DlgKind::Static, "Margin:", nullptr, 0},
    {DBodyMargin::kMargin, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The style list starts with an empty entry, and its index goes straight into m_nStyle. The width
// list can be edited and is exchanged as text, so values not in the list are also accepted.
const DlgControl kBorderControls[] = {
    {IDC_STATIC, DlgKind::Static, "Border:", nullptr, 0},
    {DBorder::kStyle, DlgKind::Combo, nullptr, "|none|solid|dashed|dotted|double|inset|outset", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Border Size:", nullptr, 0},
    {DBorder::kWidth, DlgKind::EditCombo, nullptr, "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|18|20|24|32", kDlgBeside},
    {DBorder::kColor, DlgKind::Color, "Border Color", nullptr, 0},
};
const DlgControl kBorderRadiusControls[] = {
    {IDC_STATIC, DlgKind::Static, "Radius:", nullptr, 0},
    {DBorderRadius::kRadius, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, kVisibleInPreview, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// Index 0 is "No Shadow", and indices 1 to 7 pick rows of kShadowPresets.
const DlgControl kBoxShadowControls[] = {
    {DBoxShadow::kPreset, DlgKind::Combo, nullptr,
     "No Shadow|Custom Shadow|Black Shadow|Dark Glow|White Glow|Red Glow|Martian Glow|UV Glow", 0},
    {IDC_STATIC, DlgKind::Static, "Delta X:", nullptr, 0},
    {DBoxShadow::kDeltaX, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Delta Y:", nullptr, 0},
    {DBoxShadow::kDeltaY, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Blur:", nullptr, 0},
    {DBoxShadow::kBlur, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Intensity:", nullptr, 0},
    {DBoxShadow::kIntensity, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {DBoxShadow::kColor, DlgKind::Color, "Shadow Color", nullptr, 0},
    {DBoxShadow::kDelete, DlgKind::Button, "Delete", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgBeside | kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The index is stored, so an m_nColumns of 0 means one column.
const DlgControl kColumnsControls[] = {
    {IDC_STATIC, DlgKind::Static, "Columns:", nullptr, 0},
    {DColumns::kColumns, DlgKind::Combo, nullptr, "1|2|3|4|5|6|7|8|9|10", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Gap:", nullptr, 0},
    {DColumns::kGap, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, kVisibleInPreview, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kCropControls[] = {
    {IDC_STATIC, DlgKind::Static, "New Size:", nullptr, 0},
    {DCrop::kAnchor, DlgKind::Combo, nullptr,
     "Keep Image Center|Keep Image Left Side|Keep Image Right Side|Keep Image Top Side|Keep Image Bottom Side|"
     "Keep Top Left Corner|Keep Top Right Corner|Keep Bottom Left Corner|Keep Bottom Right Corner",
     kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Width:", nullptr, 0},
    {DCrop::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Height:", nullptr, 0},
    {DCrop::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DCrop::kSelectArea, DlgKind::Button, "Select Area", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgBeside | kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kDropShadowControls[] = {
    {DDropShadow::kEnable, DlgKind::Check, "Enable", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Distance:", nullptr, 0},
    {DDropShadow::kDistance, DlgKind::Combo, nullptr, kZeroTo20, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Radius:", nullptr, 0},
    {DDropShadow::kRadius, DlgKind::Combo, nullptr, kZeroTo20, kDlgBeside},
    {DDropShadow::kColor, DlgKind::Color, "Color", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kDuplicateControls[] = {
    {IDC_STATIC, DlgKind::Static, "Step X:", nullptr, 0},
    {DDuplicate::kStepX, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Step Y:", nullptr, 0},
    {DDuplicate::kStepY, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Count:", nullptr, 0},
    {DDuplicate::kCount, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DDuplicate::kCloneImage, DlgKind::Check, "Clone image", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// Index 0 "None" disables the edge checks and the distance, and 1 or 2 enables them.
const DlgControl kEdgeFadeoutControls[] = {
    {DEdgeFadeout::kKind, DlgKind::Combo, nullptr, "None|Linear|Radial", 0},
    {DEdgeFadeout::kLeftEdge, DlgKind::Check, "Left Edge", nullptr, 0},
    {DEdgeFadeout::kRightEdge, DlgKind::Check, "Right Edge", nullptr, kDlgBeside},
    {DEdgeFadeout::kTopEdge, DlgKind::Check, "Top Edge", nullptr, 0},
    {DEdgeFadeout::kBottomEdge, DlgKind::Check, "Bottom Edge", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Distance:", nullptr, 0},
    {DEdgeFadeout::kDistance, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "%", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The empty name label is filled with m_strName in OnInitDialog.
const DlgControl kFileNodeControls[] = {
    {DFileNode::kName, DlgKind::Static, "", nullptr, 0},
    {DFileNode::kDelete, DlgKind::Button, "Delete", nullptr, 0},
    {DFileNode::kReload, DlgKind::Button, "Reload", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgBeside | kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

struct ShadowPreset {
    // The colour of a preset and the four values it writes into the Delta X, Delta Y, Blur and
    // Intensity fields.
    COLORREF color;
    int dx, dy, blur, intensity;
};
// Entries 1 to 7 of the preset list; entry 0 ("No Shadow") changes nothing.
constexpr ShadowPreset kShadowPresets[] = {
    {0x808080, 5, 5, 5, 0}, {0x000000, 5, 5, 5, 2}, {0x000000, 0, 0, 5, 2}, {0xFFFFFF, 0, 0, 5, 2},
    {0x0000FF, 0, 0, 5, 2}, {0x00FF00, 0, 0, 5, 2}, {0xFF0000, 0, 0, 5, 2},
};
} // namespace

const DlgTemplate kBodyMarginTemplate{193, "Body Margin", true, kBodyMarginControls};
const DlgTemplate kBorderTemplate{143, "Border", true, kBorderControls};
const DlgTemplate kBorderRadiusTemplate{380, "Border Radius", true, kBorderRadiusControls};
const DlgTemplate kBoxShadowTemplate{385, "Box Shadow", false, kBoxShadowControls};
const DlgTemplate kColumnsTemplate{382, "Columns", true, kColumnsControls};
const DlgTemplate kCropTemplate{256, "Crop", true, kCropControls};
const DlgTemplate kDropShadowTemplate{215, "Drop Shadow", true, kDropShadowControls};
const DlgTemplate kDuplicateTemplate{217, "Duplicate", true, kDuplicateControls};
const DlgTemplate kEdgeFadeoutTemplate{222, "Edge Fadeout", true, kEdgeFadeoutControls};
const DlgTemplate kFileNodeTemplate{344, "File", false, kFileNodeControls};

// ---- DBodyMargin

DBodyMargin::DBodyMargin(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kBodyMarginTemplate); }

void DBodyMargin::DoDataExchange(CDataExchange* pDX)
{
    // The margin is limited to 0 to 1200 pixels.
    DDX_Text(pDX, kMargin, m_nMargin);
    DDV_MinMaxInt(pDX, m_nMargin, 0, 1200);
}

// ---- DBorder

DBorder::DBorder(const char* caption) : CPropertyPage(caption)
{
    BuildDialog(*this, kBorderTemplate);
    m_bTranslateOnInit = false; // the sheet translates its pages
    setMinimumWidth(520);       // room for the five tabs
    // Changing the style shows or hides the width and colour at once, before any data exchange.
    OnNotify(kStyle, CBN_SELCHANGE, [this] { UpdateControls(); });
}

BOOL DBorder::OnInitDialog()
{
    // UpdateControls runs after the base call and reads the style combo as it stands at that
    // point.
    CPropertyPage::OnInitDialog();
    UpdateControls();
    return TRUE;
}

void DBorder::DoDataExchange(CDataExchange* pDX)
{
    // The width is exchanged through a local int and checked with DDV_Distance, then written into
    // m_side at the end, after the style.
    DdxUserData(pDX, kColor, m_side.m_color);
    int width = m_side.m_nWidth;
    DDX_Text(pDX, kWidth, width);
    DDV_Distance(pDX, width);
    DDX_CBIndex(pDX, kStyle, m_side.m_nStyle);
    m_side.m_nWidth = width;
}

void DBorder::UpdateControls()
{
    // Only line styles, whose index is kBorderSolid or more, enable the width and show the colour
    // swatch and its caption.
    const int style = qobject_cast<QComboBox*>(GetDlgItem(kStyle))->currentIndex();
    const bool line = style >= kBorderSolid;
    EnableDlgItem(kWidth, line);
    GetDlgItem(kColor)->setVisible(line);
    GetDlgItem(kColor)->parentWidget()->setVisible(line); // the swatch with its caption
    BOOL ok = FALSE;
    // Choosing a line style while the width reads 0 sets the width to 1, so the border does not
    // open with no width.
    if (line && GetDlgItemInt(kWidth, &ok) == 0)
        SetDlgItemText(kWidth, "1");
}

// ---- DBorderRadius, DColumns

DBorderRadius::DBorderRadius(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kBorderRadiusTemplate); }
void DBorderRadius::DoDataExchange(CDataExchange* pDX)
{
    // The radius is checked by DDV_Distance like the shadow values.
    DDX_Text(pDX, kRadius, m_nRadius);
    DDV_Distance(pDX, m_nRadius);
}

DColumns::DColumns(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kColumnsTemplate); }
void DColumns::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, kColumns, m_nColumns);
    DDX_Text(pDX, kGap, m_nGap);
    DDV_MinMaxInt(pDX, m_nGap, 0, kMaxLayoutDistance); // as a paragraph's read holds it
}

// ---- DBoxShadow

DBoxShadow::DBoxShadow(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kBoxShadowTemplate);
    OnNotify(kPreset, CBN_SELCHANGE, [this] { OnPreset(); });
    OnNotify(kDelete, BN_CLICKED, [this] { OnDelete(); });
}

void DBoxShadow::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, kPreset, m_nPreset);
    DDX_Text(pDX, kDeltaX, m_nDeltaX);
    DDV_Distance(pDX, m_nDeltaX);
    DDX_Text(pDX, kDeltaY, m_nDeltaY);
    DDV_Distance(pDX, m_nDeltaY);
    DDX_Text(pDX, kBlur, m_nBlur);
    DDV_Distance(pDX, m_nBlur);
    DDX_Text(pDX, kIntensity, m_nIntensity);
    DDV_Distance(pDX, m_nIntensity);
    DdxUserData(pDX, kColor, m_crColor);
}

void DBoxShadow::OnPreset()
{
    // An index of 0 or past the table leaves the fields alone. Otherwise index i uses
    // kShadowPresets[i - 1], so 2 ("Black Shadow") writes black with 5, 5, 5, 2. Only the controls
    // change here; the members take the values when the data exchange runs at OK.
    const int index = qobject_cast<QComboBox*>(GetDlgItem(kPreset))->currentIndex();
    if (index < 1 || index > int(std::size(kShadowPresets)))
        return;
    const ShadowPreset& p = kShadowPresets[index - 1];
    // The colour is set only when the control is a CColorButton.
    if (auto* swatch = dynamic_cast<CColorButton*>(GetDlgItem(kColor)))
        swatch->SetColor(p.color);
    SetDlgItemInt(kDeltaX, p.dx);
    SetDlgItemInt(kDeltaY, p.dy);
    SetDlgItemInt(kBlur, p.blur);
    SetDlgItemInt(kIntensity, p.intensity);
}

void DBoxShadow::OnDelete()
{
    // Delete zeroes the four distances and ends with IDOK, so the caller receives a shadow with no
    // offset, blur or intensity.
    m_nDeltaX = m_nDeltaY = m_nBlur = m_nIntensity = 0;
    EndDialog(IDOK);
}

// ---- DCrop

DCrop::DCrop(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kCropTemplate);
    // Select Area ends the dialog with its own code, so the caller can tell it apart from OK and
    // Cancel.
    OnNotify(kSelectArea, BN_CLICKED, [this] { EndDialog(IDR_CROP_SELECT_AREA); });
}

void DCrop::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, kAnchor, m_nAnchor);
    DDX_Text(pDX, kWidth, m_nWidth);
    // The caller must set m_nMaxWidth and m_nMaxHeight before DoModal; both sizes must be at least
    // 1.
    DDV_MinMaxInt(pDX, m_nWidth, 1, m_nMaxWidth);
    DDX_Text(pDX, kHeight, m_nHeight);
    DDV_MinMaxInt(pDX, m_nHeight, 1, m_nMaxHeight);
}

// ---- DDropShadow

DDropShadow::DDropShadow(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kDropShadowTemplate); }

void DDropShadow::DoDataExchange(CDataExchange* pDX)
{
    // Distance and radius are stored as list indices, which equal their values from 0 to 20.
    DDX_Check(pDX, kEnable, m_bEnable);
    DDX_CBIndex(pDX, kDistance, m_nDistance);
    DDX_CBIndex(pDX, kRadius, m_nRadius);
    DdxUserData(pDX, kColor, m_crColor);
}

// ---- DDuplicate

DDuplicate::DDuplicate(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kDuplicateTemplate); }

BOOL DDuplicate::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Clone image can be changed only when the caller set m_bCloneAllowed; its stored value is
    // still exchanged.
    EnableDlgItem(kCloneImage, m_bCloneAllowed != 0);
    return TRUE;
}

void DDuplicate::DoDataExchange(CDataExchange* pDX)
{
    // The steps may go from -5000 to 5000, so duplicates can run left or up; the count runs from 1
    // to 1000.
    DDX_Text(pDX, kStepX, m_nStepX);
    DDV_MinMaxInt(pDX, m_nStepX, -5000, 5000);
    DDX_Text(pDX, kStepY, m_nStepY);
    DDV_MinMaxInt(pDX, m_nStepY, -5000, 5000);
    DDX_Text(pDX, kCount, m_nCount);
    DDV_MinMaxInt(pDX, m_nCount, 1, 1000);
    DDX_Check(pDX, kCloneImage, m_bCloneImage);
}

// ---- DEdgeFadeout

DEdgeFadeout::DEdgeFadeout(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kEdgeFadeoutTemplate);
    OnNotify(kKind, CBN_SELCHANGE, [this] { UpdateControls(); });
}

BOOL DEdgeFadeout::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateControls();
    return TRUE;
}

void DEdgeFadeout::DoDataExchange(CDataExchange* pDX)
{
    // All four edge checks are exchanged whatever the kind is.
    DDX_Check(pDX, kLeftEdge, m_bLeft);
    DDX_Check(pDX, kRightEdge, m_bRight);
    DDX_Check(pDX, kTopEdge, m_bTop);
    DDX_Check(pDX, kBottomEdge, m_bBottom);
    DDX_CBIndex(pDX, kKind, m_nKind);
    DDX_Text(pDX, kDistance, m_nDistance);
    // The distance counts only for the kinds that use it, where it can be edited.
    if (m_nKind == 1 || m_nKind == 2)
        DDV_MinMaxInt(pDX, m_nDistance, 1, 100);
}

void DEdgeFadeout::UpdateControls()
{
    // The same rule as DoDataExchange: only kinds 1 and 2 make the edges and the distance
    // editable.
    const int kind = qobject_cast<QComboBox*>(GetDlgItem(kKind))->currentIndex();
    const BOOL on = kind == 1 || kind == 2;
    for (int id : {kLeftEdge, kRightEdge, kTopEdge, kBottomEdge, kDistance})
        EnableDlgItem(id, on);
}

// ---- DFileNode

DFileNode::DFileNode(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kFileNodeTemplate);
    // Delete and Reload end the dialog with their own codes for the caller to act on.
    OnNotify(kDelete, BN_CLICKED, [this] { EndDialog(IDR_FILE_DELETE); });
    OnNotify(kReload, BN_CLICKED, [this] { EndDialog(IDR_FILE_RELOAD); });
}

BOOL DFileNode::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The name is set after the base call.
    SetDlgItemText(kName, m_strName);
    return TRUE;
}

// ---- Borders sheet

int EditBorders(CBorderSide* sides)
{
    // The order of the captions follows the side indices of sides, with BORDER_ALL first.
    static const char* const kCaptions[BORDER_COUNT] = {"All Border", "Left Border", "Top Border", "Right Border",
                                                        "Bottom Border"};
    // The sheet holds pointers to these pages, so they must outlive DoModal.
    DBorder pages[BORDER_COUNT];
    CPropertySheet sheet("Borders");
    // A side that sets nothing opens on what it shows: the all-sides border for one side,
    // no border for all sides. Left as it opened, it still sets nothing.
    CBorderSide none;
    none.m_nStyle = kBorderNone;
    CBorderSide shown[BORDER_COUNT];
    for (int i = 0; i < BORDER_COUNT; ++i) {
        // A side that is not set shows the all-sides border when that is set, and no border
        // otherwise. For example, a left side that is not set, with the all-sides border set to
        // solid, opens showing solid.
        const bool fromAll = i != BORDER_ALL && sides[BORDER_ALL].m_nStyle != kBorderNotSet;
        shown[i] = sides[i].m_nStyle != kBorderNotSet ? sides[i] : fromAll ? sides[BORDER_ALL] : none;
        pages[i].m_strCaption = kCaptions[i];
        pages[i].m_side = shown[i];
        sheet.AddPage(&pages[i]);
    }
    // On Cancel the sides are left untouched and 0 is returned.
    if (sheet.DoModal() != IDOK)
        return 0;
    // A side that was set always takes its page's value. A side that was not set takes it only
    // when the page differs from what it showed, which relies on CBorderSide's operator==.
    for (int i = 0; i < BORDER_COUNT; ++i)
        if (sides[i].m_nStyle != kBorderNotSet || !(pages[i].m_side == shown[i]))
            sides[i] = pages[i].m_side;
    return 1;
}

int EditItemBorders(CItem* item)
{
    // A null item or a cancelled sheet returns 0 without recomputing the layout.
    if (!item || !EditBorders(item->m_borders))
        return 0;
    item->RecalcLayout();
    return 1;
}
