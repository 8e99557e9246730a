// One mouse mode of the canvas (idle, rubber band, pressed, moving, resizing, cropping,
// guide, container edge, placing a new item). The view hands each press, move and release
// to the tool of its current drag mode; a tool keeps the points, rectangle, handle or
// guide of its own gesture and hands the gesture on by changing the mode.
#pragma once
#include "editor/tools/DragMode.h"
#include "framework/core/Geometry.h"
#include "model/Item.h"

#include <QtCore/Qt>

#include <array>
#include <memory>

class CEditorContext;
class CToolCanvas;

// One mouse message as a tool sees it.
struct ToolEvent {
    CPoint page;   // page units of the current container
    CPoint client; // pixels of the view
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    Qt::MouseButtons buttons = Qt::NoButton;

    bool Shift() const { return modifiers.testFlag(Qt::ShiftModifier); }
    bool Ctrl() const { return modifiers.testFlag(Qt::ControlModifier); }
};

// Where a tool draws its drag outline: over the client image kept at the gesture's start,
// in page units of the container.
class CToolOutline {
public:
    virtual void Frame(const CRect& rect) = 0;
    // A line through the point across the whole window: up and down when vertical.
    virtual void Line(CPoint point, bool vertical) = 0;

protected:
    ~CToolOutline() = default;
};

class CViewTool {
public:
    CViewTool(CToolCanvas& canvas, CEditorContext& editor) : m_canvas(canvas), m_editor(editor) {}
    virtual ~CViewTool() = default;
    CViewTool(const CViewTool&) = delete;
    CViewTool& operator=(const CViewTool&) = delete;

    // The tool takes the gesture (CToolCanvas::HandTo): the press that started it, or the
    // insertion of an item to place.
    virtual void OnBegin(const ToolEvent&) {}
    virtual void OnPress(const ToolEvent&) {}
    virtual void OnMove(const ToolEvent&) {}
    virtual void OnRelease(const ToolEvent&) {}
    // The gesture's outline while the tool has it.
    virtual void DrawOutline(CToolOutline&) const {}
    // Forgets the gesture (its points and what it pointed at in the model).
    virtual void Reset() {}
    // Whether the gesture points at the model object (a guide about to be deleted).
    virtual bool Holds(const void*) const { return false; }

protected:
    CToolCanvas& m_canvas;
    CEditorContext& m_editor;
};

using ViewTools = std::array<std::unique_ptr<CViewTool>, size_t(DragMode::Count)>;

// The tool of every drag mode, acting on one canvas.
// DragMode::Idle: no button held. Shows the mouse position; a press hands the gesture to
// the tool of what is under the mouse (back box, slider tab, guide, container edge,
// handle, item, space).
ViewTools MakeEditingTools(CToolCanvas& canvas, CEditorContext& editor);

// The rectangle a handle drag gives, from the rectangle at the start and the pointer:
// handle a ResizeHandle (model/Item.h), four corners then four edges. Corners keep the start's
// proportions when keepAspect (not from a zero width or height); edges mirror about the centre
// when mirror. Always normalised.
CRect HandleDragRect(const CRect& start, ResizeHandle handle, CPoint point, bool keepAspect, bool mirror);
