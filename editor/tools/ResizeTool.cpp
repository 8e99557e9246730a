/*
 * Resizes items by their handles. HandleDragRect computes the new rectangle from the start
 * rectangle, the handle and the mouse point, keeping proportions at corners and mirroring edges on
 * request. In CHandleTool, BeginOnHoverHandle records the hovered item and handle, and Track
 * recomputes the rectangle on each move and shows its size. The resize tool's release applies the
 * rectangle to the item under one edit scope and lays out the container's children again when
 * InvalidateSelection returns true.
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

CRect HandleDragRect(const CRect& start, ResizeHandle handle, CPoint p, bool keepAspect, bool mirror)
{
    CRect r = start;
    // Each handle moves only its own edges to the point; any other handle value leaves the start
    // rectangle unchanged.
    switch (handle) {
    case HANDLE_TOP_LEFT:
        r.left = p.x;
        r.top = p.y;
        break;
    case HANDLE_TOP_RIGHT:
        r.right = p.x;
        r.top = p.y;
        break;
    case HANDLE_BOTTOM_LEFT:
        r.left = p.x;
        r.bottom = p.y;
        break;
    case HANDLE_BOTTOM_RIGHT:
        r.right = p.x;
        r.bottom = p.y;
        break;
    case HANDLE_LEFT: r.left = p.x; break;
    case HANDLE_RIGHT: r.right = p.x; break;
    case HANDLE_TOP: r.top = p.y; break;
    case HANDLE_BOTTOM: r.bottom = p.y; break;
    default: break;
    }
    const int sw = start.Width(), sh = start.Height();
    // from a zero width or height there are no proportions to keep
    const bool corner = handle >= HANDLE_TOP_LEFT && handle <= HANDLE_BOTTOM_RIGHT;
    if (corner && keepAspect && sw != 0 && sh != 0) {
        const int w = r.Width(), h = r.Height();
        // Example: a 100 x 50 start dragged to 300 x 60 is wider than 2:1, so the width follows
        // the height: 100 * 60 / 50 = 120. A zero height counts as wider.
        const bool wider = h != 0 ? double(w) / h > double(sw) / sh : true;
        if (wider) {
            if (handle == HANDLE_TOP_LEFT || handle == HANDLE_BOTTOM_LEFT)
                r.left = r.right - sw * h / sh;
            else
                r.right = r.left + sw * h / sh;
        } else {
            // Otherwise the height follows the width, moving the top for the top corners and the
            // bottom for the bottom ones.
            if (handle == HANDLE_TOP_LEFT || handle == HANDLE_TOP_RIGHT)
                r.top = r.bottom - sh * w / sw;
            else
                r.bottom = r.top + sh * w / sw;
        }
    }
    // Mirroring applies to edge handles only: the opposite edge moves by the same amount the other
    // way, so the centre stays put. Example: left moved from 10 to 20 moves right from 110 to 100.
    if (mirror) {
        switch (handle) {
        case HANDLE_LEFT: r.right = start.right - (r.left - start.left); break;
        case HANDLE_RIGHT: r.left = start.left - (r.right - start.right); break;
        case HANDLE_TOP: r.bottom = start.bottom - (r.top - start.top); break;
        case HANDLE_BOTTOM: r.top = start.top - (r.bottom - start.bottom); break;
        default: break;
        }
    }
    // a handle dragged past the opposite edge gives the rectangle on the other side
    r.NormalizeRect();
    return r;
}

void CHandleTool::BeginOnHoverHandle()
{
    CItem* item = m_canvas.HoverItem();
    m_drag.handle = m_canvas.HoverHandle();
    m_drag.item = item;
    // Needs a hovered item; the idle tool hands over to the resize and crop modes only when
    // HoverItem returned one.
    m_drag.rect = m_drag.startRect = item->GetRect();
    m_canvas.BeginDragFeedback();
}

void CHandleTool::Track(CPoint page, bool snap, bool keepAspect, bool mirror)
{
    // The point is snapped before the rectangle is built, so the moved edges land on snapped
    // positions.
    const CPoint p = snap ? m_canvas.SnapPoint(page) : page;
    m_drag.rect = HandleDragRect(m_drag.startRect, m_drag.handle, p, keepAspect, mirror);
    m_editor.SetInfoText(CString::Formatted("%d x %d", m_drag.rect.Width(), m_drag.rect.Height()));
    m_editor.RequestRepaint();
}

namespace {
// A handle of an item; corners keep the proportions, Shift mirrors the edges.
class CResizeTool : public CHandleTool {
public:
    using CHandleTool::CHandleTool;
    void OnBegin(const ToolEvent&) override { BeginOnHoverHandle(); }
    void OnMove(const ToolEvent& event) override
    {
        m_canvas.SetViewCursor(IDC_CURSOR_RESIZE);
        Track(event.page, true, true, event.Shift());
    }
    void OnRelease(const ToolEvent&) override
    {
        CKJDoc* doc = m_editor.GetProject();
        CItem* item = m_drag.item;
        if (!doc || !item)
            return;
        const CRect r = m_drag.rect;
        CGroupItem* container = m_editor.CurrentContainer();
        // The container's snapshot: a flowing item moves its neighbours, which it restores
        // too; a placed one is named as what changed (the window repaints where it was and is).
        CEditScope scope(*doc, m_editor.CurrentPage(), container, nullptr, "Resize");
        scope.Touch(container);
        if (item->m_bPositioned)
            scope.Touch(item);
        m_editor.InvalidateSelection();
        item->SetRect(r.left, r.top, r.right, r.bottom);
        if (m_editor.InvalidateSelection())
            container->LayoutChildren();
    }
};
} // namespace

std::unique_ptr<CViewTool> MakeResizeTool(CToolCanvas& canvas, CEditorContext& editor)
{
    return std::make_unique<CResizeTool>(canvas, editor);
}
