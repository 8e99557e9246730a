// Item/Resize and the Align menu: the size, place, alignment, distribution, stacking and
// flow order of the selected children of the current container, the entered container's
// own size and the selection's overlapping order. Each change is one edit scope; a dialog
// runs before the scope, so Cancel leaves the project untouched.
#include "editor/commands/Commands.h"
#include "editor/commands/FormatCommands.h"

#include "controls/DialogKit.h"
#include "dialogs/SizeDialogs.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "resources/CommandIds.h"
#include "editor/SelectionEdit.h"
#include "framework/ui/Translation.h"
#include "model/GroupItem.h"
#include "editor/commands/ItemKinds.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/RenderBudget.h"
#include "model/items/ImageItemBase.h"

#include <algorithm>

namespace {

struct AlignCommand {
    UINT id;
    const char* undo;
};
constexpr AlignCommand kAlignCommands[] = {
    {ID_ARRANGE_LEFT, "Align Left"}, {ID_ARRANGE_CENTER, "Align Center"}, {ID_ARRANGE_RIGHT, "Align Right"},
    {ID_ARRANGE_TOP, "Align Top"},   {ID_ARRANGE_MIDDLE, "Align Middle"}, {ID_ARRANGE_BOTTOM, "Align Bottom"},
};

} // namespace

// The commands of this file, defined below.
static void OnItemResize(CEditorContext& view);
static void OnAlignPosition(CEditorContext& view);
static void OnAlignStack(CEditorContext& view, bool toFront);
static void OnAlignEdge(CEditorContext& view, UINT id);
static void OnAlignSpaceEvenly(CEditorContext& view, bool across);
static void OnAlignCenterOnPage(CEditorContext& view);
static void OnAlignFitToPage(CEditorContext& view);
static void OnAlignAddToFlow(CEditorContext& view);
static void OnAlignFlowOrder(CEditorContext& view, bool first);
static void OnInsideBoxResize(CEditorContext& view);
static void OnAlignOverlapping(CEditorContext& view);

void RegisterArrangeCommands(CEditorContext& view)
{
    CEditorContext* v = &view;
    auto cmd = [v](UINT id, std::function<void()> handler) { v->OnCommand(id, std::move(handler)); };
    cmd(ID_ITEM_RESIZE, [v] { OnItemResize(*v); });
    cmd(ID_ARRANGE_POSITION, [v] { OnAlignPosition(*v); });
    cmd(ID_ARRANGE_SEND_TO_BACK, [v] { OnAlignStack(*v, false); });
    cmd(ID_ARRANGE_BRING_TO_FRONT, [v] { OnAlignStack(*v, true); });
    for (const AlignCommand& a : kAlignCommands) {
        const UINT id = a.id;
        cmd(id, [v, id] { OnAlignEdge(*v, id); });
    }
    cmd(ID_ARRANGE_SPACE_ACROSS, [v] { OnAlignSpaceEvenly(*v, true); });
    cmd(ID_ARRANGE_SPACE_DOWN, [v] { OnAlignSpaceEvenly(*v, false); });
    cmd(ID_ARRANGE_CENTER_ON_PAGE, [v] { OnAlignCenterOnPage(*v); });
    cmd(ID_ARRANGE_FIT_TO_PAGE, [v] { OnAlignFitToPage(*v); });
    cmd(ID_ARRANGE_ADD_TO_FLOW, [v] { OnAlignAddToFlow(*v); });
    cmd(ID_ARRANGE_FLOW_FIRST, [v] { OnAlignFlowOrder(*v, true); });
    cmd(ID_ARRANGE_FLOW_LAST, [v] { OnAlignFlowOrder(*v, false); });
    cmd(ID_CONTAINER_RESIZE, [v] { OnInsideBoxResize(*v); });
    cmd(ID_ARRANGE_OVERLAPPING, [v] { OnAlignOverlapping(*v); });

    auto selected = [v](CCmdUI* ui) { OnUpdateItemCommand(*v, ui); };
    for (UINT id : {UINT(ID_ITEM_RESIZE), UINT(ID_ARRANGE_POSITION), UINT(ID_ARRANGE_SEND_TO_BACK),
                    UINT(ID_ARRANGE_BRING_TO_FRONT), UINT(ID_ARRANGE_CENTER_ON_PAGE), UINT(ID_ARRANGE_FIT_TO_PAGE),
                    UINT(ID_ARRANGE_FLOW_FIRST), UINT(ID_ARRANGE_FLOW_LAST), UINT(ID_ARRANGE_OVERLAPPING)})
        view.OnUpdateCommand(id, selected);
    for (const AlignCommand& a : kAlignCommands)
        view.OnUpdateCommand(a.id, selected);
    auto several = [v](CCmdUI* ui) { ui->Enable(v->CurrentContainer() && v->CountSelected() > 1); };
    view.OnUpdateCommand(ID_ARRANGE_SPACE_ACROSS, several);
    view.OnUpdateCommand(ID_ARRANGE_SPACE_DOWN, several);
    view.OnUpdateCommand(ID_ARRANGE_ADD_TO_FLOW, [v](CCmdUI* ui) {
        const std::vector<CItem*> items = v->GetSelectedItems();
        ui->Enable(v->CurrentContainer()
                   && std::any_of(items.begin(), items.end(), [](const CItem* i) { return i->m_bPositioned != 0; }));
    });
    view.OnUpdateCommand(ID_CONTAINER_RESIZE, [v](CCmdUI* ui) { ui->Enable(v->CurrentContainer() != nullptr); });
}

// ---------------------------------------------------------------- size and place

static void OnItemResize(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    auto* group = view.CurrentContainer();
    CItem* first = view.GetSelectedItem();
    if (!doc || !group || !first)
        return;
    const bool picture = KindHas(first->m_nType, kKindPictureBox);
    int width = 0, height = 0, widthMode = 0, heightMode = 0;
    if (picture) {
        DResize dlg(view.DialogParent());
        dlg.m_strCaption.Format("%s : %s", UiTranslate("Resize").GetString(), first->Describe().GetString());
        const auto* base = dynamic_cast<const CImageItemBase*>(first);
        dlg.m_nWidth = base ? base->m_nRenderWidth : first->m_nWidth;
        dlg.m_nHeight = base ? base->m_nRenderHeight : first->m_nHeight;
        dlg.m_bKeepProportions = KindHas(first->m_nType, kKindKeepsProportions) ? 1 : 0;
        if (dlg.DoModal() != IDOK)
            return;
        width = dlg.m_nWidth;
        height = dlg.m_nHeight;
    } else {
        DBoxResize dlg(view.DialogParent());
        dlg.m_strCaption.Format("%s : %s", UiTranslate("Size").GetString(), first->Describe().GetString());
        dlg.m_nWidth = first->m_nWidth;
        dlg.m_nHeight = first->m_nHeight;
        dlg.m_nWidthMode = first->m_nWidthMode;
        dlg.m_nHeightMode = first->m_nHeightMode;
        if (dlg.DoModal() != IDOK)
            return;
        width = dlg.m_nWidth;
        height = dlg.m_nHeight;
        widthMode = dlg.m_nWidthMode;
        heightMode = dlg.m_nHeightMode;
    }
    const std::vector<CItem*> items = view.GetSelectedItems();
    // One item: its own snapshot; several: the container's, so that Undo gives all back.
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), items.size() > 1 ? nullptr : first, "Resize");
    scope.Touch(view.CurrentContainer());
    view.InvalidateSelection();
    for (CItem* item : items) {
        const CRect r = item->GetRect();
        if (picture) {
            // the centre stays; an odd pixel goes to the right or bottom
            const int dw = width - r.Width(), dh = height - r.Height();
            item->SetRect(r.left - dw / 2, r.top - dh / 2, r.right + dw / 2 + dw % 2, r.bottom + dh / 2 + dh % 2);
        } else {
            item->m_nWidthMode = widthMode;
            item->m_nHeightMode = heightMode;
            item->SetRect(r.left, r.top, r.left + width, r.top + height);
        }
    }
    if (view.InvalidateSelection()) {
        group->LayoutChildren();
        view.RedrawNow();
    } else
        view.RequestRepaint();
}

static void OnAlignPosition(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    auto* group = view.CurrentContainer();
    CItem* first = view.GetSelectedItem();
    if (!doc || !group || !first)
        return;
    const CRect b = GetBoundingRect(*group);
    DPosition dlg(view.DialogParent());
    dlg.m_nX = b.left;
    dlg.m_nY = b.top;
    dlg.m_nPlacement = first->m_bPositioned ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return;
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Move To");
    view.InvalidateSelection();
    if (dlg.m_nX != b.left || dlg.m_nY != b.top)
        view.MoveSelection(dlg.m_nX - b.left, dlg.m_nY - b.top);
    bool changed = false;
    ChangeEachSelected(scope, view, [&](CItem& item) {
        if (item.m_bPositioned == dlg.m_nPlacement)
            return false;
        item.m_bPositioned = dlg.m_nPlacement;
        changed = true;
        return true;
    });
    if (changed) {
        view.CurrentContainer()->RecalcLayout();
        view.RedrawNow();
    }
    view.InvalidateSelection();
    view.RequestRepaint();
}

static void OnAlignStack(CEditorContext& view, bool toFront)
{
    CKJDoc* doc = view.GetProject();
    auto* group = view.CurrentContainer();
    if (!doc || !group)
        return;
    view.InvalidateSelection();
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr,
                     toFront ? "Bring to Front" : "Send to Back");
    bool flowChanged = false;
    std::vector<CItem*> moved;
    for (CItem* item : view.GetSelectedItems()) {
        if (!item->m_bPositioned)
            flowChanged = true;
        item->m_bPositioned = 1;
        moved.push_back(group->DetachChild(item));
    }
    // what it changed is named: the items moved in the order, or the whole container when
    // one left the flow (those after it moved up)
    if (flowChanged)
        scope.Touch(group);
    else
        for (CItem* item : moved)
            scope.Touch(item);
    // the moved children keep their order, all behind or all in front of the others
    if (toFront)
        for (CItem* item : moved)
            group->AddChild(item);
    else
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            group->InsertChild(0, *it);
    if (flowChanged) {
        view.CurrentContainer()->RecalcLayout();
        view.RedrawNow();
    } else {
        view.InvalidateSelection();
        view.RequestRepaint();
    }
}

// ---------------------------------------------------------------- alignment and distribution

static void OnAlignEdge(CEditorContext& view, UINT id)
{
    CKJDoc* doc = view.GetProject();
    auto* group = view.CurrentContainer();
    if (!doc || !group)
        return;
    const char* undo = "Align";
    for (const AlignCommand& a : kAlignCommands)
        if (a.id == id)
            undo = a.undo;
    const std::vector<CItem*> items = view.GetSelectedItems();
    const int w = view.CurrentContainer()->m_nWidth, h = view.CurrentContainer()->m_nHeight;
    const int* inset = view.CurrentContainer()->m_nInset;
    const CRect full(0, 0, w, h);
    const CRect inner(inset[SIDE_LEFT], inset[SIDE_TOP], w - inset[SIDE_RIGHT], h - inset[SIDE_BOTTOM]);
    CRect r = GetBoundingRect(*group);
    if (items.size() == 1) {
        // a lone item goes to the inner edge first, and from there to the outer one
        const CItem& item = *items.front();
        switch (id) {
        case ID_ARRANGE_LEFT: r = item.m_nX == inner.left ? full : inner; break;
        case ID_ARRANGE_RIGHT: r = item.m_nX + item.m_nWidth == inner.right ? full : inner; break;
        case ID_ARRANGE_TOP: r = item.m_nY == inner.top ? full : inner; break;
        case ID_ARRANGE_BOTTOM: r = item.m_nY + item.m_nHeight == inner.bottom ? full : inner; break;
        default: r = full; break;
        }
    }
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, undo);
    view.InvalidateSelection();
    bool leftFlow = false;
    for (CItem* item : items) {
        if (!item->m_bPositioned)
            leftFlow = true;
        item->m_bPositioned = 1;
        switch (id) {
        case ID_ARRANGE_LEFT: item->m_nX = r.left; break;
        case ID_ARRANGE_CENTER: item->m_nX = r.left + (r.Width() - item->m_nWidth) / 2; break;
        case ID_ARRANGE_RIGHT: item->m_nX = r.right - item->m_nWidth; break;
        case ID_ARRANGE_TOP: item->m_nY = r.top; break;
        case ID_ARRANGE_MIDDLE: item->m_nY = r.top + (r.Height() - item->m_nHeight) / 2; break;
        case ID_ARRANGE_BOTTOM: item->m_nY = r.bottom - item->m_nHeight; break;
        default: break;
        }
    }
    // what it changed is named: the items aligned, or the whole container when one left the
    // flow (those after it moved up)
    if (leftFlow)
        scope.Touch(group);
    else
        for (CItem* item : items)
            scope.Touch(item);
    // an item that left the flow moves the ones that followed it, and a text that moved
    // wraps where what is left of its container ends
    view.CurrentContainer()->RecalcLayout();
    if (leftFlow)
        view.RedrawNow();
    view.InvalidateSelection();
    view.RequestRepaint();
}

static void OnAlignSpaceEvenly(CEditorContext& view, bool across)
{
    CKJDoc* doc = view.GetProject();
    auto* group = view.CurrentContainer();
    if (!doc || !group)
        return;
    std::vector<CItem*> items = view.GetSelectedItems();
    const int n = int(items.size());
    if (n < 2)
        return;
    const CRect r = GetBoundingRect(*group);
    view.InvalidateSelection();
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr,
                     across ? "Space Evenly Across" : "Space Evenly Down");
    auto pos = [across](const CItem* i) { return across ? i->m_nX : i->m_nY; };
    auto extent = [across](const CItem* i) { return across ? i->m_nWidth : i->m_nHeight; };
    // by position; the same position keeps the child order
    std::stable_sort(items.begin(), items.end(), [&](const CItem* a, const CItem* b) { return pos(a) < pos(b); });
    long long total = 0;
    for (const CItem* item : items)
        total += extent(item);
    const long long span = across ? r.Width() : r.Height();
    const int gap = int((span - total) / (n - 1));
    int at = across ? r.left : r.top;
    for (CItem* item : items) {
        (across ? item->m_nX : item->m_nY) = at;
        at += extent(item) + gap;
        scope.Touch(item);
    }
    group->RecalcLayout(); // a text that moved wraps where what is left of its container ends
    view.InvalidateSelection();
    view.RequestRepaint();
}

static void OnAlignCenterOnPage(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    auto* group = view.CurrentContainer();
    if (!doc || !group)
        return;
    const CRect r = GetBoundingRect(*group);
    const int dx = view.CurrentContainer()->m_nWidth / 2 - (r.left + r.right) / 2;
    const int dy = view.CurrentContainer()->m_nHeight / 2 - (r.top + r.bottom) / 2;
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Center on Page");
    view.InvalidateSelection();
    ChangeEachSelected(scope, view, [dx, dy](CItem& item) {
        item.m_nX += dx;
        item.m_nY += dy;
    });
    group->RecalcLayout(); // a text that moved wraps where what is left of its container ends
    view.InvalidateSelection();
    view.RequestRepaint();
}

// The item over the container's whole box. A kind drawn as a picture sized by its font (an
// artistic text, a symbol) may come out larger than the box asked: it is asked for less, in
// proportion, until it fits. The size is the command's, not the user's: a drawing reduced
// to stay within the budget is not told.
static void FitWithin(CItem& item, int width, int height)
{
    const render_budget::CQuietReductions quiet;
    item.SetRect(0, 0, width, height);
    auto* picture = dynamic_cast<CImageItemBase*>(&item);
    if (!picture)
        return;
    picture->EnsureRendered();
    for (int tries = 0; tries < 24 && (item.m_nWidth > width || item.m_nHeight > height); ++tries) {
        const double scale = std::min(double(width) / item.m_nWidth, double(height) / item.m_nHeight);
        const int w = std::clamp(int(item.m_nWidth * scale), 1, std::max(1, item.m_nWidth - 1));
        const int h = std::clamp(int(item.m_nHeight * scale), 1, std::max(1, item.m_nHeight - 1));
        item.SetRect(0, 0, w, h);
        picture->EnsureRendered();
        if (w == 1 || h == 1)
            break;
    }
}

static void OnAlignFitToPage(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    auto* group = view.CurrentContainer();
    if (!doc || !group)
        return;
    CWaitCursor wait;
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Fit to Page");
    view.InvalidateSelection();
    ChangeEachSelected(scope, view, [&view](CItem& item) {
        view.InvalidateItem(&item);
        view.InvalidateHandles(&item);
        FitWithin(item, view.CurrentContainer()->m_nWidth, view.CurrentContainer()->m_nHeight);
        view.InvalidateItem(&item);
        view.InvalidateHandles(&item);
    });
    view.InvalidateSelection();
    view.RequestRepaint();
}

// ---------------------------------------------------------------- flow, box size, overlapping

static void OnAlignAddToFlow(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    auto* group = view.CurrentContainer();
    if (!doc || !group)
        return;
    const std::vector<CItem*> items = view.GetSelectedItems();
    if (std::none_of(items.begin(), items.end(), [](const CItem* i) { return i->m_bPositioned != 0; }))
        return;
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Add to Flow");
    for (CItem* item : items) {
        item->m_bPositioned = 0;
        // named: the edit's end lays each out as opening the saved project does (a heading
        // flowing takes the container's width, its text laid out anew)
        scope.Touch(item);
    }
    // (the edit's end repaints where the items and what flows after them stood and stand)
    view.CurrentContainer()->RecalcLayout();
}

static void OnAlignFlowOrder(CEditorContext& view, bool first)
{
    CKJDoc* doc = view.GetProject();
    auto* group = view.CurrentContainer();
    if (!doc || !group)
        return;
    const std::vector<CItem*> selected = view.GetSelectedItems();
    for (CItem* item : selected)
        view.InvalidateHandles(item); // (the edit's end repaints where they and what flows stood)
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr,
                     first ? "Flow as First" : "Flow as Last");
    std::vector<CItem*> moved;
    moved.reserve(selected.size()); // (nothing between the edit's start and its change asks for memory)
    for (CItem* item : selected) {
        item->m_bPositioned = 0;
        moved.push_back(group->DetachChild(item));
        scope.Touch(item); // laid out at the edit's end as opening the saved project does
    }
    if (first)
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            group->InsertChild(0, *it);
    else
        for (CItem* item : moved)
            group->AddChild(item);
    // (the edit's end repaints where the items and what flows after them stood and stand)
    view.CurrentContainer()->RecalcLayout();
}

static void OnInsideBoxResize(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc || !view.CurrentContainer())
        return;
    DBoxResize dlg(view.DialogParent());
    dlg.m_strCaption = view.CurrentContainer()->m_strName;
    dlg.m_nWidth = view.CurrentContainer()->m_nWidth;
    dlg.m_nHeight = view.CurrentContainer()->m_nHeight;
    dlg.m_nWidthMode = view.CurrentContainer()->m_nWidthMode;
    dlg.m_nHeightMode = view.CurrentContainer()->m_nHeightMode;
    if (dlg.DoModal() != IDOK)
        return;
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Resize");
    view.CurrentContainer()->m_nWidth = dlg.m_nWidth;
    view.CurrentContainer()->m_nHeight = dlg.m_nHeight;
    view.CurrentContainer()->m_nWidthMode = dlg.m_nWidthMode;
    view.CurrentContainer()->m_nHeightMode = dlg.m_nHeightMode;
    view.CurrentContainer()->RecalcLayout();
    if (view.CurrentPage() && view.CurrentContainer() != view.CurrentPage()) {
        scope.Touch(view.CurrentPage());
        view.CurrentPage()->RecalcLayout();
    }
    view.RedrawNow();
}

static void OnAlignOverlapping(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CItem* first = view.GetSelectedItem();
    if (!doc || !view.CurrentContainer() || !first)
        return;
    DOverlapping dlg(view.DialogParent());
    dlg.m_nZIndex = first->m_nZIndex;
    if (dlg.DoModal() != IDOK)
        return;
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Overlapping");
    ChangeEachSelected(scope, view, [&](CItem& item) {
        item.m_nZIndex = dlg.m_nZIndex;
        view.InvalidateItem(&item);
    });
    view.RequestRepaint();
}
