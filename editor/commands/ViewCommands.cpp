// View menu: centring, page frames, page stepping, grid; the status bar's selection pane.
#include "editor/commands/Commands.h"

#include "dialogs/GridDialog.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "editor/SiteTreeNodes.h"
#include "editor/ViewFrame.h"
#include "framework/ui/CmdTarget.h"
#include "model/GroupItem.h"
#include "model/Page.h"
#include "resources/CommandIds.h"

#include <QtWidgets/QTreeWidget>
#include <algorithm>

namespace {

// Browser Frame and Mobile Device Frame: the frame mode on, or off when it is on already.
void TogglePreviewFrame(CEditorContext& view, int mode)
{
    if (CKJDoc* doc = view.GetProject()) {
        CEditScope scope(*doc); // the frame mode is kept in the project file
        CViewSettings settings = doc->ViewSettings();
        settings.m_nPreviewFrame = settings.m_nPreviewFrame == mode ? 0 : mode;
        doc->SetViewSettings(settings);
        view.RedrawNow();
    }
}

// Next/Previous Page: the page beside the current one in the site tree.
void StepPage(CEditorContext& view, bool forward)
{
    CKJDoc* doc = view.GetProject();
    CViewFrame* frame = view.GetFrameWnd();
    QTreeWidget* tree = frame ? frame->GetSiteTree() : nullptr;
    CPage* current = view.CurrentPage();
    if (!doc || !tree || !current)
        return;
    QTreeWidgetItem* node = FindNode(tree, current);
    if (!node)
        return;
    QTreeWidgetItem* parent = node->parent();
    const int index = parent ? parent->indexOfChild(node) : tree->indexOfTopLevelItem(node);
    const int next = index + (forward ? 1 : -1);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    if (next < 0 || next >= count)
        return;
    QTreeWidgetItem* sibling = parent ? parent->child(next) : tree->topLevelItem(next);
    for (const auto& page : doc->m_pages)
        if (FindNode(tree, page.get()) == sibling) {
            tree->setCurrentItem(sibling);
            view.SetCurrentPage(page.get());
            return;
        }
}

void OnViewGrid(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    DGrid dlg(view.DialogParent());
    dlg.m_bGridOn = doc->ViewSettings().m_bGridOn;
    dlg.m_bShowGuides = doc->ViewSettings().m_bShowGuides;
    dlg.m_nGridX = view.GetGridStepX();
    dlg.m_nGridY = view.GetGridStepY();
    if (dlg.DoModal() != IDOK)
        return;
    ApplyGridSettings(view, dlg.m_bGridOn, dlg.m_bShowGuides, dlg.m_nGridX, dlg.m_nGridY);
}

void OnUpdateSelectionPane(const CEditorContext& view, CCmdUI* ui)
{
    auto* group = view.CurrentContainer();
    if (!group)
        return;
    const int n = group->CountFlaggedChildren();
    if (n == 1) {
        for (const auto& child : group->GetChildren())
            if (child->m_bSelected) {
                ui->SetText(child->Describe());
                return;
            }
    } else if (n > 1) {
        ui->SetText(CString::Formatted("%d items selected", n));
    } else {
        ui->SetText("");
    }
}

} // namespace

void ApplyGridSettings(CEditorContext& view, int gridOn, int guidesOn, int gridX, int gridY)
{
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    const int x = std::clamp(gridX, CEditorContext::kMinGridStep, CEditorContext::kMaxGridStep);
    const int y = std::clamp(gridY, CEditorContext::kMinGridStep, CEditorContext::kMaxGridStep);
    CViewSettings settings = doc->ViewSettings();
    const bool rulersWanted = guidesOn && !settings.m_bShowGuides && doc->m_guides.empty();
    settings.m_bGridOn = gridOn;
    settings.m_nGridX = x;
    settings.m_nGridY = y;
    settings.m_bShowGuides = guidesOn;
    if (!(settings == doc->ViewSettings())) {
        // the project file keeps the grid: a change of it is a change of the project
        CEditScope scope(*doc);
        doc->SetViewSettings(settings);
    }
    view.RedrawNow();
    if (rulersWanted)
        view.PostViewCommand(ID_INSERT_RULERS);
}

void RegisterViewCommands(CEditorContext& view)
{
    CEditorContext* v = &view;
    view.OnCommand(ID_VIEW_CENTER, [v] { v->CenterPage(); });
    view.OnCommand(ID_VIEW_BROWSER_FRAME, [v] { TogglePreviewFrame(*v, 1); });
    view.OnCommand(ID_VIEW_MOBILE_FRAME, [v] { TogglePreviewFrame(*v, 2); });
    view.OnCommand(ID_VIEW_NEXT_PAGE, [v] { StepPage(*v, true); });
    view.OnCommand(ID_VIEW_PREVIOUS_PAGE, [v] { StepPage(*v, false); });
    view.OnCommand(ID_VIEW_GRID, [v] { OnViewGrid(*v); });
    view.OnUpdateCommand(ID_VIEW_BROWSER_FRAME, [v](CCmdUI* ui) {
        CKJDoc* doc = v->GetProject();
        ui->Enable(TRUE);
        ui->SetCheck(doc && doc->ViewSettings().m_nPreviewFrame == 1 ? 1 : 0);
    });
    view.OnUpdateCommand(ID_VIEW_MOBILE_FRAME, [v](CCmdUI* ui) {
        CKJDoc* doc = v->GetProject();
        ui->Enable(TRUE);
        ui->SetCheck(doc && doc->ViewSettings().m_nPreviewFrame == 2 ? 1 : 0);
    });
    view.OnUpdateCommand(ID_INDICATOR_SELECTION_PANE, [v](CCmdUI* ui) { OnUpdateSelectionPane(*v, ui); });
}
