// What the tool files share: the handle drag of resizing, cropping and container edges,
// the move gesture of pressing, moving and placing, and each tool's maker.
#pragma once
#include "editor/tools/ViewTool.h"

#include <memory>

class CItem;

// A handle drag: the item, the handle held, the item's rectangle at the start and now.
struct HandleDrag {
    CItem* item = nullptr;
    ResizeHandle handle = HANDLE_NONE;
    CRect startRect, rect;
};

// The tools that drag a handle: the outline is the rectangle the handle gives.
class CHandleTool : public CViewTool {
public:
    using CViewTool::CViewTool;
    void DrawOutline(CToolOutline& outline) const override { outline.Frame(m_drag.rect); }
    void Reset() override { m_drag = HandleDrag{}; }
    bool Holds(const void* object) const override { return object && object == m_drag.item; }

protected:
    // The drag starts from the handle under the mouse.
    void BeginOnHoverHandle();
    // The pointer move: the rectangle from the handle, its size as info text.
    void Track(CPoint page, bool snap, bool keepAspect, bool mirror);
    HandleDrag m_drag;
};

// One move of the selection through its phases (pressed, placing, moving): where it
// started and where the pointer took it, handed from phase to phase.
struct MoveGesture {
    CPoint start, current;
};

// The tools of one move gesture's phases.
class CMovePhaseTool : public CViewTool {
public:
    CMovePhaseTool(CToolCanvas& canvas, CEditorContext& editor, std::shared_ptr<MoveGesture> move)
        : CViewTool(canvas, editor), m_move(std::move(move))
    {
    }
    void Reset() override { *m_move = MoveGesture{}; }

protected:
    // The outline move of moving and placing: shift lock, snapping, info text and drop zones.
    void TrackOutline(const ToolEvent& event);
    // The selection's outline moved as far as the pointer went, and the hot drop zone.
    void DrawMovedOutline(CToolOutline& outline) const;
    std::shared_ptr<MoveGesture> m_move;
};

std::unique_ptr<CViewTool> MakeRubberBandTool(CToolCanvas& canvas, CEditorContext& editor);
std::unique_ptr<CViewTool> MakePressTool(CToolCanvas& canvas, CEditorContext& editor,
                                         std::shared_ptr<MoveGesture> move);
std::unique_ptr<CViewTool> MakeMoveTool(CToolCanvas& canvas, CEditorContext& editor, std::shared_ptr<MoveGesture> move);
std::unique_ptr<CViewTool> MakePlacingTool(CToolCanvas& canvas, CEditorContext& editor,
                                           std::shared_ptr<MoveGesture> move);
std::unique_ptr<CViewTool> MakeResizeTool(CToolCanvas& canvas, CEditorContext& editor);
std::unique_ptr<CViewTool> MakeCropTool(CToolCanvas& canvas, CEditorContext& editor);
std::unique_ptr<CViewTool> MakeGuideTool(CToolCanvas& canvas, CEditorContext& editor);
std::unique_ptr<CViewTool> MakeContainerEdgeTool(CToolCanvas& canvas, CEditorContext& editor);
