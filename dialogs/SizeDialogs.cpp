/*
 * Builds the size, placement and page value dialogs from static control tables and moves their
 * values between controls and public members through DoDataExchange. Each constructor calls
 * BuildDialog with its template before it touches any control, then hooks notifications. The
 * opener fills the public members, and the OnInitDialog overrides call the base first and then set
 * what the members alone can't, such as the proportion ratio or a caption. CProportionLink, a
 * member of DResize, DBoxResize and DMetafileRaster, rewrites one size edit while the user types
 * in the other. DDX_BoxSide handles spacing records, pairing each side's value with a set flag.
 */
#include "dialogs/SizeDialogs.h"
#include "dialogs/ItemExchange.h"

#include "dialogs/DialogTables.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "framework/ui/EventGuard.h"

#include <QtWidgets/QLineEdit>

namespace {
// Note line for settings whose effect shows only in preview; the opacity table puts it under its
// edit.
constexpr const char* kVisibleInPreview = "Visible in Preview only.";

// Each edit takes its id from the class enum, and DoDataExchange reaches the controls by those
// ids, so an id changed here must change there too.
const DlgControl kResizeControls[] = {
    {IDC_STATIC, DlgKind::Static, "Width:", nullptr, 0},
    {DResize::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Height:", nullptr, 0},
    {DResize::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {DResize::kKeepProportions, DlgKind::Check, "Keep proportions", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The mode combos list their choices separated by '|', and DDX_CBIndex exchanges the position, so
// "fixed" is 0 and "maximum" 3 in m_nWidthMode and m_nHeightMode. Reordering the strings changes
// what stored numbers mean.
const DlgControl kBoxResizeControls[] = {
    {IDC_STATIC, DlgKind::Static, "Width:", nullptr, 0},
    {DBoxResize::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {DBoxResize::kWidthMode, DlgKind::Combo, nullptr, "fixed width|automatic width|minimum width|maximum width",
     kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Height:", nullptr, 0},
    {DBoxResize::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {DBoxResize::kHeightMode, DlgKind::Combo, nullptr, "fixed height|automatic height|minimum height|maximum height",
     kDlgBeside},
    {DBoxResize::kKeepProportions, DlgKind::Check, "Keep proportions", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// Width and height of the raster size; the constructor links them in height-over-width proportion.
const DlgControl kMetafileRasterControls[] = {
    {DMetafileRaster::kWidth, DlgKind::Edit, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "X", nullptr, kDlgBeside},
    {DMetafileRaster::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DMetafileRaster::kAntialiased, DlgKind::Check, "Antialiased", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kPageWidthControls[] = {
    {IDC_STATIC, DlgKind::Static, "Width:", nullptr, 0},
    {DPageWidth::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// Same mode list order as the box resize table, so DPageHeight::m_nHeightMode uses the same 0 to 3
// numbering.
const DlgControl kPageHeightControls[] = {
    {IDC_STATIC, DlgKind::Static, "Height:", nullptr, 0},
    {DPageHeight::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {DPageHeight::kHeightMode, DlgKind::Combo, nullptr, "fixed height|automatic height|minimum height|maximum height",
     kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// An editable combo: the eleven entries are presets, and whatever is typed still goes through
// DOpacity's 0 to 100 check.
const DlgControl kOpacityControls[] = {
    {IDC_STATIC, DlgKind::Static, "Opacity:", nullptr, 0},
    {DOpacity::kOpacity, DlgKind::EditCombo, nullptr, "0|10|20|30|40|50|60|70|80|90|100", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "%", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, kVisibleInPreview, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kOverlappingControls[] = {
    {IDC_STATIC, DlgKind::Static, "Z-Index:", nullptr, 0},
    {DOverlapping::kZIndex, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Positive z-index brings item to front, negative z-index sends items behind.",
     nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kTabIndexControls[] = {
    {IDC_STATIC, DlgKind::Static, "Tab Index:", nullptr, 0},
    {DTabIndex::kTabIndex, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The overall padding edit comes first, then one edit per side, each exchanged by DDX_BoxSide.
const DlgControl kPaddingControls[] = {
    {IDC_STATIC, DlgKind::Static, "Padding:", nullptr, 0},
    {DPadding::kPadding, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Left:", nullptr, 0},
    {DPadding::kLeft, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Top:", nullptr, 0},
    {DPadding::kTop, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Right:", nullptr, 0},
    {DPadding::kRight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Bottom:", nullptr, 0},
    {DPadding::kBottom, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The two radios must stay in this order, with the group flag on kInFlow: DDX_Radio stores the
// checked one's position counted from kInFlow.
const DlgControl kPositionControls[] = {
    {DPosition::kInFlow, DlgKind::Radio, "Item in the flow", nullptr, kDlgGroup},
    {DPosition::kMoveable, DlgKind::Radio, "Moveable item", nullptr, 0},
    {IDC_STATIC, DlgKind::Group, "Coordinates:", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "X:", nullptr, 0},
    {DPosition::kX, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Y:", nullptr, 0},
    {DPosition::kY, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static,
     "Item in the flow will be positioned automatically starting from the top of the page and placing items each "
     "below other. Moveable item can be positioned with mouse cursor.",
     nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// OK and Cancel only: a dialog of plain members.
template <class D> void Build(D& dlg, const DlgTemplate& table) { BuildDialog(dlg, table); }
} // namespace

const DlgTemplate kResizeTemplate{370, "Resize", true, kResizeControls};
const DlgTemplate kBoxResizeTemplate{131, "Resize", true, kBoxResizeControls};
const DlgTemplate kMetafileRasterTemplate{226, "Metafile Raster", true, kMetafileRasterControls};
const DlgTemplate kPageWidthTemplate{355, "Page Width", true, kPageWidthControls};
const DlgTemplate kPageHeightTemplate{356, "Page Height", true, kPageHeightControls};
const DlgTemplate kOpacityTemplate{381, "Opacity", true, kOpacityControls};
const DlgTemplate kOverlappingTemplate{368, "Overlapping", true, kOverlappingControls};
const DlgTemplate kTabIndexTemplate{376, "Tab Index", true, kTabIndexControls};
const DlgTemplate kPaddingTemplate{303, "Padding", true, kPaddingControls};
const DlgTemplate kPositionTemplate{138, "Position", true, kPositionControls};

// ---- CProportionLink

void CProportionLink::Attach(CDialog& dlg, int widthId, int heightId, bool widthOverHeight)
{
    // Both edits are looked up by id, so Attach needs the controls that BuildDialog creates. The
    // lambdas capture the dialog by reference and use it as the connection context; in every shown
    // use the link is a member of that dialog.
    m_bWidthOverHeight = widthOverHeight;
    // textEdited comes from the user only: what the program writes does not echo.
    tessel::GuardedConnect(qobject_cast<QLineEdit*>(dlg.GetDlgItem(widthId)), &QLineEdit::textEdited, &dlg,
                           [this, &dlg, widthId, heightId] { Follow(dlg, widthId, heightId, true); });
    // Typing in the height edit passes fromWidth false, so Follow multiplies or divides the other
    // way round.
    tessel::GuardedConnect(qobject_cast<QLineEdit*>(dlg.GetDlgItem(heightId)), &QLineEdit::textEdited, &dlg,
                           [this, &dlg, widthId, heightId] { Follow(dlg, heightId, widthId, false); });
}

void CProportionLink::SetRatio(int width, int height)
{
    // Example: SetRatio(800, 600) stores 1.333 with width over height, and 0.75 with height over
    // width. A zero denominator stores 0, which turns Follow off until the next SetRatio.
    if (m_bWidthOverHeight)
        m_dRatio = height != 0 ? double(width) / double(height) : 0;
    else
        m_dRatio = width != 0 ? double(height) / double(width) : 0;
}

void CProportionLink::Follow(CDialog& dlg, int fromId, int toId, bool fromWidth)
{
    // The 0 test also keeps the divisions below from dividing by zero.
    if (!m_bActive || m_dRatio == 0)
        return;
    BOOL ok = FALSE;
    const int value = dlg.GetDlgItemInt(fromId, &ok);
    if (!ok)
        return;
    double other;
    // Worked example with ratio 1.333 (800 by 600): typing width 400 gives 400 / 1.333 = 300 for
    // height; typing height 300 gives 300 * 1.333 = 400 for width.
    if (m_bWidthOverHeight) // r = width / height
        other = fromWidth ? value / m_dRatio : value * m_dRatio;
    else // r = height / width
        other = fromWidth ? value * m_dRatio : value / m_dRatio;
    // int(other) is undefined outside int's range, so such results are dropped and the other edit
    // keeps its text.
    if (!(other > -2147483648.0 && other < 2147483648.0))
        return;
    // int() truncates toward zero, so 333.9 is written as 333.
    dlg.SetDlgItemInt(toId, int(other));
}

// ---- DResize, DBoxResize

DResize::DResize(QWidget* parent) : DResize(parent, 0)
{
    // The delegating constructor builds nothing, so each class builds its own table here;
    // DBoxResize uses the same constructor to put its wider table in place instead.
    BuildDialog(*this, kResizeTemplate);
    SetUpProportions();
}

DResize::DResize(QWidget* parent, int) : CDialog(parent) {}

void DResize::SetUpProportions()
{
    m_link.Attach(*this, kWidth, kHeight, true);
    // Keeps m_bKeepProportions and the link's switch in step with the box on each click;
    // OnInitDialog sets the starting state.
    OnNotify(kKeepProportions, BN_CLICKED, [this] {
        m_bKeepProportions = IsDlgButtonChecked(kKeepProportions);
        m_link.m_bActive = m_bKeepProportions != 0;
    });
}

BOOL DResize::OnInitDialog()
{
    CDialog::OnInitDialog();
    // An empty caption keeps the template title.
    if (!m_strCaption.IsEmpty())
        setWindowTitle(m_strCaption.ToQString());
    // The ratio is taken only here, from the m_nWidth and m_nHeight the opener set; typing later
    // never changes it.
    m_link.SetRatio(m_nWidth, m_nHeight);
    m_link.m_bActive = m_bKeepProportions != 0;
    return TRUE;
}

void DResize::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kWidth, m_nWidth);
    // Both sides must be whole numbers from 1 to 3000 px.
    DDV_MinMaxInt(pDX, m_nWidth, 1, 3000);
    DDX_Text(pDX, kHeight, m_nHeight);
    DDV_MinMaxInt(pDX, m_nHeight, 1, 3000);
    DDX_Check(pDX, kKeepProportions, m_bKeepProportions);
}

DBoxResize::DBoxResize(QWidget* parent) : DResize(parent, 0)
{
    BuildDialog(*this, kBoxResizeTemplate);
    SetUpProportions();
}

void DBoxResize::DoDataExchange(CDataExchange* pDX)
{
    // Base first, so width, height and proportions are exchanged before the two mode combos.
    DResize::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kWidthMode, m_nWidthMode);
    DDX_CBIndex(pDX, kHeightMode, m_nHeightMode);
}

// ---- DMetafileRaster

DMetafileRaster::DMetafileRaster(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kMetafileRasterTemplate);
    // Height over width. There is no checkbox here, so m_bActive keeps its default of true and the
    // link works from the start. Example: 1000 by 500 gives 0.5, and typing width 600 writes
    // height 300.
    m_link.Attach(*this, kWidth, kHeight, false);
}

BOOL DMetafileRaster::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_link.SetRatio(m_nWidth, m_nHeight);
    return TRUE;
}

void DMetafileRaster::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kWidth, m_nWidth);
    // The raster limit is 2000 per side, lower than the 3000 in DResize.
    DDV_MinMaxInt(pDX, m_nWidth, 1, 2000);
    DDX_Text(pDX, kHeight, m_nHeight);
    DDV_MinMaxInt(pDX, m_nHeight, 1, 2000);
    DDX_Check(pDX, kAntialiased, m_bAntialiased);
}

// ---- Page values, opacity, z-index, tab index

DPageWidth::DPageWidth(QWidget* parent) : CDialog(parent) { Build(*this, kPageWidthTemplate); }
void DPageWidth::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kWidth, m_nWidth); }

DPageHeight::DPageHeight(QWidget* parent) : CDialog(parent) { Build(*this, kPageHeightTemplate); }
void DPageHeight::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kHeight, m_nHeight);
    DDX_CBIndex(pDX, kHeightMode, m_nHeightMode);
}

DOpacity::DOpacity(QWidget* parent) : CDialog(parent) { Build(*this, kOpacityTemplate); }
void DOpacity::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kOpacity, m_nOpacity);
    // Typed or picked, the value must be a percentage from 0 to 100.
    DDV_MinMaxInt(pDX, m_nOpacity, 0, 100);
}

DOverlapping::DOverlapping(QWidget* parent) : CDialog(parent) { Build(*this, kOverlappingTemplate); }
// Any integer is taken, negative too; the dialog's note says the sign decides front or behind.
void DOverlapping::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kZIndex, m_nZIndex); }

DTabIndex::DTabIndex(QWidget* parent) : CDialog(parent) { Build(*this, kTabIndexTemplate); }
void DTabIndex::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kTabIndex, m_nTabIndex); }

// ---- DPadding

DPadding::DPadding(QWidget* parent) : CDialog(parent) { Build(*this, kPaddingTemplate); }

BOOL DPadding::OnInitDialog()
{
    CDialog::OnInitDialog();
    // With an item name the title becomes, for example, "Padding : Header"; only the word is
    // translated, not the name.
    if (!m_strName.IsEmpty())
        setWindowTitle((UiTranslate("Padding") + " : " + m_strName).ToQString());
    return TRUE;
}

// One side: shown only when its flag is set; an empty edit clears the flag.
void DDX_BoxSide(CDataExchange* pDX, int id, std::int32_t& flag, std::int32_t& value)
{
    QWidget* w = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        // An unset side shows blank whatever value it holds.
        SetWindowText(w, flag ? CString::Formatted("%d", int(value)) : CString());
        return;
    }
    CString text = GetWindowText(w);
    // Trimmed first, so an edit holding only spaces also counts as empty.
    text.Trim();
    if (text.IsEmpty()) {
        flag = 0;
        value = 0;
        return;
    }
    int v = 0;
    // Parsed into a local, and flag and value are written only after DDV_Distance has checked it.
    DDX_Text(pDX, id, v);
    DDV_Distance(pDX, v);
    flag = 1;
    value = v;
}

void DPadding::DoDataExchange(CDataExchange* pDX)
{
    // The overall value goes straight into m_nPadding; only the sides go through the copy.
    DDX_TextBlankZero(pDX, kPadding, m_nPadding);
    DDV_Distance(pDX, m_nPadding);
    // Sides are stored only when every one was accepted.
    CBoxSpacing box = m_padding;
    DDX_BoxSide(pDX, kLeft, box.m_bLeft, box.m_nLeft);
    DDX_BoxSide(pDX, kTop, box.m_bTop, box.m_nTop);
    DDX_BoxSide(pDX, kRight, box.m_bRight, box.m_nRight);
    DDX_BoxSide(pDX, kBottom, box.m_bBottom, box.m_nBottom);
    // When loading, DDX_BoxSide leaves the copy unchanged, so this writes back the same record.
    m_padding = box;
}

// ---- DPosition

DPosition::DPosition(QWidget* parent) : CDialog(parent)
{
    Build(*this, kPositionTemplate);
    // Each radio click recomputes m_nPlacement and the X/Y enable state.
    OnNotify(kInFlow, BN_CLICKED, [this] { UpdateControls(); });
    OnNotify(kMoveable, BN_CLICKED, [this] { UpdateControls(); });
}

BOOL DPosition::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Runs after the base initialisation so it reads the radios as they stand when the dialog
    // opens.
    UpdateControls();
    return TRUE;
}

void DPosition::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kX, m_nX);
    DDV_Distance(pDX, m_nX);
    DDX_Text(pDX, kY, m_nY);
    DDV_Distance(pDX, m_nY);
    // X and Y are exchanged and checked even when the item is in the flow and their edits are
    // disabled.
    DDX_Radio(pDX, kInFlow, m_nPlacement);
}

void DPosition::UpdateControls()
{
    // Only kMoveable is read: anything but a checked Moveable radio counts as in the flow.
    m_nPlacement = IsDlgButtonChecked(kMoveable) ? 1 : 0;
    EnableDlgItem(kX, m_nPlacement == 1);
    EnableDlgItem(kY, m_nPlacement == 1);
}
