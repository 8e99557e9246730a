/*
 * Resizes the current container by dragging its page edge. The press records the container's size
 * as a rectangle and the hovered edge. Each move reshapes the rectangle through the shared handle
 * tracking, with snapping, proportions kept at corners and Shift mirroring. The release writes the
 * new width and height back under one edit scope and lays the container out again.
 */
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "editor/tools/ToolCanvas.h"
#include "editor/tools/ToolParts.h"
#include "model/GroupItem.h"
#include "model/Page.h"

namespace {
// Ctrl on an edge strip of the container resizes the container itself; Shift mirrors.
class CContainerEdgeTool : public CHandleTool {
public:
    using CHandleTool::CHandleTool;
    void OnBegin(const ToolEvent&) override
    {
        CGroupItem* container = m_editor.CurrentContainer();
        const int w = container->m_nWidth, h = container->m_nHeight;
        m_drag.handle = m_canvas.HoverPageEdge();
        m_drag.item = container;
        // The rectangle starts at 0,0 in the container's own coordinates, so only its width and
        // height carry over.
        m_drag.rect = m_drag.startRect = CRect(0, 0, w, h);
        m_canvas.BeginDragFeedback();
    }
    void OnMove(const ToolEvent& event) override { Track(event.page, true, true, event.Shift()); }
    void OnRelease(const ToolEvent&) override
    {
        CKJDoc* doc = m_editor.GetProject();
        CGroupItem* container = m_editor.CurrentContainer();
        // The tracked rectangle belongs to the container the press saw, so a container left or
        // changed during the drag is not resized.
        if (!doc || !container || m_drag.item != container)
            return;
        CEditScope scope(*doc, m_editor.CurrentPage(), container, nullptr, "Resize");
        container->m_nWidth = m_drag.rect.Width();
        container->m_nHeight = m_drag.rect.Height();
        container->RecalcLayout();
        container->LayoutChildren();
        m_editor.RequestRepaint();
    }
};
} // namespace

std::unique_ptr<CViewTool> MakeContainerEdgeTool(CToolCanvas& canvas, CEditorContext& editor)
{
    return std::make_unique<CContainerEdgeTool>(canvas, editor);
}
