/*
 * Draws a selection band from the press point to the mouse and, on release, asks the canvas to
 * select the items inside it. Both points are kept between calls until Reset clears them.
 */
#include "editor/EditorContext.h"
#include "editor/tools/ToolCanvas.h"
#include "editor/tools/ToolParts.h"
#include "framework/core/CString.h"

#include <cstdlib>

namespace {
// A band from the press point; the release selects what lies wholly inside.
class CRubberBandTool : public CViewTool {
public:
    using CViewTool::CViewTool;
    void OnBegin(const ToolEvent& event) override
    {
        // Both points start at the press, so a release without a move selects within an empty
        // rectangle.
        m_start = m_current = event.page;
        m_canvas.BeginDragFeedback();
    }
    void OnMove(const ToolEvent& event) override
    {
        m_current = event.page;
        // The band's size, whichever way it was drawn.
        const CSize size = m_current - m_start;
        m_editor.SetInfoText(CString::Formatted("%d x %d", std::abs(size.cx), std::abs(size.cy)));
        m_editor.RequestRepaint();
    }
    void OnRelease(const ToolEvent&) override
    {
        // The corners are passed as drawn, possibly inverted; only the outline normalises its own
        // copy.
        m_canvas.SelectItemsInRect(CRect(m_start.x, m_start.y, m_current.x, m_current.y));
        m_editor.InvalidateSelection();
    }
    void DrawOutline(CToolOutline& outline) const override
    {
        CRect band(m_start.x, m_start.y, m_current.x, m_current.y);
        band.NormalizeRect();
        outline.Frame(band);
    }
    void Reset() override { m_start = m_current = CPoint(); }

private:
    CPoint m_start, m_current;
};
} // namespace

std::unique_ptr<CViewTool> MakeRubberBandTool(CToolCanvas& canvas, CEditorContext& editor)
{
    return std::make_unique<CRubberBandTool>(canvas, editor);
}
