/*
 * Drags a guide. The press takes the guide under the mouse. Each move records the page point,
 * shows its distances to the container's edges and asks for a repaint. The release writes the
 * point's y or x into the guide under an edit scope. The held guide and point persist between
 * calls until Reset clears them, and Holds reports whether an object is the guide being dragged.
 */
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "editor/tools/ToolCanvas.h"
#include "editor/tools/ToolParts.h"
#include "framework/core/CString.h"
#include "model/Item.h"

namespace {
// A guide follows the mouse; the release puts it there. Guides are no page output: the
// project is marked modified, no page goes back to "not uploaded".
class CGuideTool : public CViewTool {
public:
    using CViewTool::CViewTool;
    void OnBegin(const ToolEvent& event) override
    {
        m_guide = m_editor.HoverGuide();
        m_current = event.page;
        m_canvas.BeginDragFeedback();
    }
    void OnMove(const ToolEvent& event) override
    {
        m_current = event.page;
        CGroupItem* container = m_editor.CurrentContainer();
        if (!m_guide || !container)
            return;
        const int x = m_current.x, y = m_current.y;
        // A guide flagged both horizontal and vertical ends up showing the left and right
        // distances, because that text is set last.
        if (m_guide->m_bHorizontal)
            m_editor.SetInfoText(CString::Formatted("T:%d  B:%d", y, container->m_nHeight - y));
        if (m_guide->m_bVertical)
            m_editor.SetInfoText(CString::Formatted("L:%d  R:%d", x, container->m_nWidth - x));
        m_editor.RequestRepaint();
    }
    void OnRelease(const ToolEvent&) override
    {
        CKJDoc* doc = m_editor.GetProject();
        if (!doc || !m_guide)
            return;
        // The press point is set in OnBegin, so a release without any move writes that point back
        // as the position.
        CEditScope scope(*doc);
        if (m_guide->m_bHorizontal)
            m_guide->m_nPosition = m_current.y;
        if (m_guide->m_bVertical)
            m_guide->m_nPosition = m_current.x;
        m_editor.RequestRepaint();
    }
    void DrawOutline(CToolOutline& outline) const override
    {
        if (!m_guide)
            return;
        if (m_guide->m_bVertical)
            outline.Line(m_current, true);
        if (m_guide->m_bHorizontal)
            outline.Line(m_current, false);
    }
    void Reset() override
    {
        m_guide = nullptr;
        m_current = CPoint();
    }
    bool Holds(const void* object) const override { return object && object == m_guide; }

private:
    // Null when the press found no guide, and then every handler returns without doing anything.
    CGuide* m_guide = nullptr; // the guide held
    CPoint m_current;          // where it goes
};
} // namespace

std::unique_ptr<CViewTool> MakeGuideTool(CToolCanvas& canvas, CEditorContext& editor)
{
    return std::make_unique<CGuideTool>(canvas, editor);
}
