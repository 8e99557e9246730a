#include "editor/EditorContext.h"
#include "editor/tools/ToolCanvas.h"
#include "editor/tools/ToolParts.h"
#include "model/Item.h"

namespace {
// Placing: a just inserted item follows the mouse; the next press makes it a move
// that the release commits.
class CPlacingTool : public CMovePhaseTool {
public:
    using CMovePhaseTool::CMovePhaseTool;
    // Begun by the insertion, the item alone selected: it moves from its centre.
    void OnBegin(const ToolEvent& event) override
    {
        if (const CItem* item = m_editor.GetSelectedItem())
            m_move->start = CPoint(item->m_nX + item->m_nWidth / 2, item->m_nY + item->m_nHeight / 2);
        m_move->current = event.page;
        m_canvas.BeginDragFeedback();
    }
    void OnPress(const ToolEvent&) override { m_canvas.SetDragMode(DragMode::Moving); }
    void OnMove(const ToolEvent& event) override { TrackOutline(event); }
    void DrawOutline(CToolOutline& outline) const override { DrawMovedOutline(outline); }
};
} // namespace

std::unique_ptr<CViewTool> MakePlacingTool(CToolCanvas& canvas, CEditorContext& editor,
                                           std::shared_ptr<MoveGesture> move)
{
    return std::make_unique<CPlacingTool>(canvas, editor, std::move(move));
}
