/*
 * Builds the Grid dialog from its control table and exchanges the grid switch, the ruler switch
 * and the two steps with the dialog's fields. The step boxes are enabled only while the grid check
 * box is ticked.
 */
#include "dialogs/GridDialog.h"

#include "dialogs/DialogTables.h"
#include "framework/ui/DataExchange.h"

namespace {
const DlgControl kGridControls[] = {
    {DGrid::kGridOn, DlgKind::Check, "Enable Grid", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "X:", nullptr, 0},
    {DGrid::kStepX, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Y:", nullptr, 0},
    {DGrid::kStepY, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DGrid::kShowRulers, DlgKind::Check, "Show rulers", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
} // namespace

const DlgTemplate kGridTemplate{265, "Grid", true, kGridControls};

DGrid::DGrid(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kGridTemplate);
    OnNotify(kGridOn, BN_CLICKED, [this] { UpdateEnabled(); });
}

BOOL DGrid::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Runs after the base init so that the step boxes match the check box as the dialog opens.
    // After that, the click handler keeps them in step.
    UpdateEnabled();
    return TRUE;
}

void DGrid::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, kGridOn, m_bGridOn);
    DDX_Check(pDX, kShowRulers, m_bShowGuides);
    DDX_Text(pDX, kStepX, m_nGridX);
    // When saving, a step outside 5..100 fails validation with a CUserException, the same way the
    // Image Button dialog's Apply sees it.
    DDV_MinMaxInt(pDX, m_nGridX, 5, 100);
    DDX_Text(pDX, kStepY, m_nGridY);
    DDV_MinMaxInt(pDX, m_nGridY, 5, 100);
}

void DGrid::UpdateEnabled()
{
    const BOOL on = IsDlgButtonChecked(kGridOn) ? TRUE : FALSE;
    EnableDlgItem(kStepX, on);
    EnableDlgItem(kStepY, on);
}
