#include "editor/KJView.h"
#include "editor/tools/ViewTool.h"

namespace {
// Placing: a just inserted item follows the mouse; the next press makes it a move
// that the release commits.
class CPlacingTool : public CViewTool {
public:
    void OnPress(CKJView& view, UINT, CPoint) override { view.m_drag.mode = DragMode::Moving; }
    void OnMove(CKJView& view, UINT flags, CPoint) override { TrackSelectionOutline(view, flags, view.m_mousePoint); }
    void OnRelease(CKJView&, UINT, CPoint) override {}
};
} // namespace

std::unique_ptr<CViewTool> MakePlacingTool() { return std::make_unique<CPlacingTool>(); }
