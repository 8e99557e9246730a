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

// The page beside the current one in the site tree, within its folder; null when there is
// none (the current page is the last or first of its folder, or a folder comes next).
CPage* PageBeside(const CEditorContext& view, bool forward, QTreeWidgetItem** node = nullptr)
{
    CKJDoc* doc = view.GetProject();
    CViewFrame* frame = view.GetFrameWnd();
    QTreeWidget* tree = frame ? frame->GetSiteTree() : nullptr;
    CPage* current = view.CurrentPage();
    QTreeWidgetItem* at = doc && tree && current ? FindNode(tree, current) : nullptr;
    if (!at)
        return nullptr;
    QTreeWidgetItem* parent = at->parent();
    const int next = (parent ? parent->indexOfChild(at) : tree->indexOfTopLevelItem(at)) + (forward ? 1 : -1);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    if (next < 0 || next >= count)
        return nullptr;
    QTreeWidgetItem* sibling = parent ? parent->child(next) : tree->topLevelItem(next);
    for (const auto& page : doc->m_pages)
        if (FindNode(tree, page.get()) == sibling) {
            if (node)
                *node = sibling;
            return page.get();
        }
    return nullptr;
}

// Next/Previous Page: the page beside the current one in the site tree.
void StepPage(CEditorContext& view, bool forward)
{
    QTreeWidgetItem* node = nullptr;
    CPage* page = PageBeside(view, forward, &node);
    if (!page)
        return;
    view.GetFrameWnd()->GetSiteTree()->setCurrentItem(node);
    view.SetCurrentPage(page);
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
    // greyed where there is no page to step to, instead of doing nothing
    view.OnUpdateCommand(ID_VIEW_NEXT_PAGE, [v](CCmdUI* ui) { ui->Enable(PageBeside(*v, true) != nullptr); });
    view.OnUpdateCommand(ID_VIEW_PREVIOUS_PAGE, [v](CCmdUI* ui) { ui->Enable(PageBeside(*v, false) != nullptr); });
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
