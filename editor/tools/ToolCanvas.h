// What a mouse tool may do to the canvas besides what CEditorContext offers: the hover
// state of the last hit test, snapping, drop zones, the cursor, the drag outline and
// handing the gesture to the tool of another mode. Tools (editor/tools/) act through this
// and CEditorContext only, so that a tool can be read without knowing how the view
// paints, scrolls or turns Qt's messages into tool events.
#pragma once
#include "editor/tools/DragMode.h"
#include "model/Item.h"
#include "framework/core/Geometry.h"
#include "framework/core/Types.h"

#include <vector>

class CItem;
struct ToolEvent;

// Where a dragged selection can go back into the flow: one zone under each flowing,
// unselected child and one at the flow's start (page units of the container).
struct DragOutline {
    int left = 0, top = 0, right = 0, bottom = 0;
    int hot = 0;
    CItem* item = nullptr; // the child a drop goes after; null for the start
};

class CToolCanvas {
public:
    // ---- what the last hit test found under the mouse
    virtual CItem* HoverItem() const = 0;
    // The handle (1..8) of a selected item, or 0.
    virtual ResizeHandle HoverHandle() const = 0;
    // The edge strip of the container under the mouse (HANDLE_TOP, _BOTTOM, _LEFT, _RIGHT) or
    // HANDLE_NONE.
    virtual ResizeHandle HoverPageEdge() const = 0;

    // ---- the way back out of an entered container
    virtual bool CanLeaveContainer() const = 0;
    virtual void LeaveContainer() = 0;

    // ---- snapping: a point to the grid and to a guide within 5 units; the offset that puts
    // a rectangle's top-left on the grid or an edge beside a guide within 10 units
    virtual CPoint SnapPoint(CPoint point) const = 0;
    virtual CSize SnapRect(const CRect& rect) const = 0;

    // ---- drop zones of a move, built when it starts; a tool marks the hot one
    virtual void BuildDragOutlines() = 0;
    virtual std::vector<DragOutline>& DragOutlines() = 0;

    // ---- selection by a rectangle (nothing is deselected)
    virtual void SelectItemsInRect(CRect rect) = 0;

    // ---- feedback: the cursor, and the client image kept so that a drag paints only its
    // outline (CViewTool::DrawOutline) until the gesture ends
    virtual void SetViewCursor(UINT id) = 0;
    virtual void BeginDragFeedback() = 0;

    // ---- the gesture: the next message goes to the tool of mode; HandTo also lets that
    // tool begin with this event (CViewTool::OnBegin)
    virtual void SetDragMode(DragMode mode) = 0;
    virtual void HandTo(DragMode mode, const ToolEvent& event) = 0;

protected:
    ~CToolCanvas() = default;
};
