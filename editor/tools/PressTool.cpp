#include "editor/EditorContext.h"
#include "editor/tools/ToolCanvas.h"
#include "editor/tools/ToolParts.h"

#include <cstdlib>

namespace {
// Pressed on an item. A move of more than 4 units either way starts moving the
// selection; a release before that changes nothing.
class CPressTool : public CMovePhaseTool {
public:
    using CMovePhaseTool::CMovePhaseTool;
    void OnBegin(const ToolEvent& event) override
    {
        m_move->start = m_move->current = event.page;
        m_canvas.BuildDragOutlines();
    }
    void OnMove(const ToolEvent& event) override
    {
        const CPoint p = event.page;
        if (std::abs(p.x - m_move->start.x) <= 4 && std::abs(p.y - m_move->start.y) <= 4)
            return;
        m_move->current = p;
        m_canvas.SetDragMode(DragMode::Moving);
        m_canvas.BeginDragFeedback();
    }
};
} // namespace

std::unique_ptr<CViewTool> MakePressTool(CToolCanvas& canvas, CEditorContext& editor, std::shared_ptr<MoveGesture> move)
{
    return std::make_unique<CPressTool>(canvas, editor, std::move(move));
}
