// One mouse mode of the canvas (idle, rubber band, moving, resizing, cropping, guide,
// container edge, placing a new item). The view hands each press, move and release to
// the tool of its current drag mode; a tool changes the mode to pass the gesture on.
#pragma once
#include "editor/tools/DragMode.h"
#include "framework/core/Geometry.h"
#include "framework/core/Types.h"

#include <memory>

class CKJView;

// Key state flags of a mouse message.
enum : UINT { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8 };

class CViewTool {
public:
    virtual ~CViewTool() = default;
    // Points are client coordinates of the view (CKJView::HitTest turns them into page units).
    virtual void OnPress(CKJView& view, UINT flags, CPoint point) = 0;
    virtual void OnMove(CKJView& view, UINT flags, CPoint point) = 0;
    virtual void OnRelease(CKJView& view, UINT flags, CPoint point) = 0;
};

// DragMode::Idle: no button held. Shows the mouse position; a press starts the gesture of
// what is under the mouse (back box, slider tab, guide, container edge, handle, item, space).
std::unique_ptr<CViewTool> MakeIdleTool();
std::unique_ptr<CViewTool> MakeRubberBandTool();    // DragMode::RubberBand
std::unique_ptr<CViewTool> MakePressTool();         // DragMode::Pressed
std::unique_ptr<CViewTool> MakeMoveTool();          // DragMode::Moving
std::unique_ptr<CViewTool> MakeResizeTool();        // DragMode::Resizing
std::unique_ptr<CViewTool> MakeCropTool();          // DragMode::Cropping
std::unique_ptr<CViewTool> MakeGuideTool();         // DragMode::Guide
std::unique_ptr<CViewTool> MakeContainerEdgeTool(); // DragMode::ContainerEdge
std::unique_ptr<CViewTool> MakePlacingTool();       // DragMode::Placing
// Registers the tool of every drag mode on the view.
void RegisterEditingTools(CKJView& view);

// The rectangle a handle drag gives, from the rectangle at the start and the pointer:
// handle a ResizeHandle (model/Item.h), four corners then four edges. Corners keep the start's
// proportions when keepAspect (not from a zero width or height); edges mirror about the centre
// when mirror. Always normalised.
CRect HandleDragRect(const CRect& start, int handle, CPoint point, bool keepAspect, bool mirror);
// The pointer move of resizing, cropping and dragging a container edge: the rectangle from the handle, its size as info text.
void TrackHandleDrag(CKJView& view, bool snap, bool keepAspect, bool mirror);
// The outline move of moving and placing: shift lock, snapping, info text and drop zones.
void TrackSelectionOutline(CKJView& view, UINT flags, CPoint pagePoint);
