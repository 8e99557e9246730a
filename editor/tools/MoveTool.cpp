/*
 * Implements the moving phase shared by the press, placing and move tools, whose start and current
 * points live in the shared MoveGesture. TrackOutline turns each mouse point into an offset from
 * the start: locked to an axis with Shift, snapped, held where the container shows it, and used to
 * mark the drop zone under the box's top-left corner. DrawMovedOutline draws the box and the hot
 * zone. On release, the move tool either shifts or copies the selection by the offset, or
 * reinserts the items into the flow after the hot zone's item.
 */
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "editor/tools/ToolCanvas.h"
#include "editor/tools/ToolParts.h"
#include "framework/core/CString.h"
#include "model/GroupItem.h"
#include "model/Page.h"
#include "resources/CommandIds.h"

#include <algorithm>
#include <cstdlib>

void CMovePhaseTool::TrackOutline(const ToolEvent& event)
{
    MoveGesture& move = *m_move;
    auto* group = m_editor.CurrentContainer();
    if (!group)
        return;
    move.current = event.page;
    if (event.Shift()) {
        // Shift keeps the move on the axis it mostly follows
        const int dx = std::abs(move.current.x - move.start.x), dy = std::abs(move.current.y - move.start.y);
        // Example: from 10,10 to 30,15, dx 20 exceeds dy 5, so y stays 10. Equal distances lock
        // neither axis.
        if (dx < dy)
            move.current.x = move.start.x;
        else if (dy < dx)
            move.current.y = move.start.y;
    }
    CRect r = GetBoundingRect(*group);
    r.OffsetRect(move.current.x - move.start.x, move.current.y - move.start.y);
    // The drop zone is chosen by this top-left corner, taken before snapping.
    const CPoint tl(r.left, r.top);
    // The snapped point gives the offset that is checked against the container below.
    move.current += m_canvas.SnapRect(r);
    // the outline stops where the container stops showing what it holds (a form's box)
    const CPoint wanted(move.current.x - move.start.x, move.current.y - move.start.y);
    const CPoint held = ShiftShownInside(*group, GetBoundingRect(*group), wanted);
    r.OffsetRect(held.x - wanted.x, held.y - wanted.y);
    move.current = CPoint(move.start.x + held.x, move.start.y + held.y);
    const int sdx = move.current.x - move.start.x, sdy = move.current.y - move.start.y;
    m_editor.SetInfoText(CString::Formatted("L: %d, T: %d, R: %d, B: %d  [ %d x %d ]  X: %+d, Y: %+d", r.left, r.top,
                                            r.right, r.bottom, r.Width(), r.Height(), sdx, sdy));
    if (event.Ctrl())
        m_canvas.SetViewCursor(IDC_CURSOR_COPY);
    for (auto& zone : m_canvas.DragOutlines())
        zone.hot = tl.x >= zone.left && tl.x < zone.right && tl.y >= zone.top && tl.y < zone.bottom ? 1 : 0;
    m_editor.RequestRepaint();
}

void CMovePhaseTool::DrawMovedOutline(CToolOutline& outline) const
{
    if (auto* group = m_editor.CurrentContainer()) {
        CRect r = GetBoundingRect(*group);
        r.OffsetRect(m_move->current.x - m_move->start.x, m_move->current.y - m_move->start.y);
        outline.Frame(CRect(r.left, r.top, r.right + 1, r.bottom + 1));
    }
    for (const DragOutline& zone : m_canvas.DragOutlines())
        if (zone.hot)
            outline.Frame(CRect(zone.left, zone.top, zone.right, zone.bottom));
}

namespace {
// The selection's outline follows the mouse; the release moves the selection, copies it
// (Ctrl) or puts it back into the flow after the hot drop zone's item.
class CMoveTool : public CMovePhaseTool {
public:
    using CMovePhaseTool::CMovePhaseTool;
    void OnMove(const ToolEvent& event) override { TrackOutline(event); }
    void OnRelease(const ToolEvent& event) override
    {
        CKJDoc* doc = m_editor.GetProject();
        CGroupItem* container = m_editor.CurrentContainer();
        if (!doc || !container || m_editor.CountSelected() == 0)
            return;
        const int dx = m_move->current.x - m_move->start.x, dy = m_move->current.y - m_move->start.y;
        const bool copy = event.Ctrl();
        const DragOutline* target = nullptr;
        for (const auto& zone : m_canvas.DragOutlines())
            if (zone.hot)
                target = &zone;
        // With no hot zone, after stays null and the items are only shifted by the offset.
        CItem* after = target ? target->item : nullptr;
        // (listed before the edit: nothing between its start and the change may fail)
        const std::vector<CItem*> selected = target && !copy ? m_editor.GetSelectedItems() : std::vector<CItem*>();
        CEditScope scope(*doc, m_editor.CurrentPage(), container, nullptr, "Move");
        if (!target) {
            if (copy)
                m_editor.CopySelection(dx, dy, false);
            else
                m_editor.MoveSelection(dx, dy);
            container->RecalcLayout();
            return;
        }
        if (copy)
            m_editor.CopySelection(dx, dy, false); // (the copies are the selection now)
        // With Ctrl, the items to reinsert are the fresh copies, read after CopySelection made
        // them the selection; otherwise they are the list taken before the scope.
        const std::vector<CItem*> moving = copy ? m_editor.GetSelectedItems() : selected;
        std::vector<CItem*> taken;
        taken.reserve(moving.size()); // (no item detached and then dropped)
        for (CItem* item : moving)
            taken.push_back(container->DetachChild(item));
        // at stays -1 when the zone's item is not among the children left after detaching, and the
        // items then go to the front. Each insertion advances at, so the items keep their order.
        int at = -1;
        for (int i = 0; i < container->GetChildCount(); ++i)
            if (container->GetChild(i) == after)
                at = i;
        for (CItem* item : taken) {
            // Reinserted items lose their fixed position and flow with their neighbours.
            item->m_bPositioned = 0;
            container->InsertChild(++at, item);
        }
        container->RecalcLayout();
        m_editor.RequestRepaint();
    }
    void DrawOutline(CToolOutline& outline) const override { DrawMovedOutline(outline); }
};
} // namespace

std::unique_ptr<CViewTool> MakeMoveTool(CToolCanvas& canvas, CEditorContext& editor, std::shared_ptr<MoveGesture> move)
{
    return std::make_unique<CMoveTool>(canvas, editor, std::move(move));
}
