#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "editor/tools/ToolCanvas.h"
#include "editor/tools/ToolParts.h"
#include "model/GroupItem.h"
#include "model/Page.h"
#include "model/items/ImageItem.h"
#include "resources/CommandIds.h"

namespace {
// Ctrl on a handle of an image; the release cuts the picture to the rectangle.
// No snapping, no proportions, no mirroring.
class CCropTool : public CHandleTool {
public:
    using CHandleTool::CHandleTool;
    void OnBegin(const ToolEvent&) override { BeginOnHoverHandle(); }
    void OnMove(const ToolEvent& event) override
    {
        m_canvas.SetViewCursor(IDC_CURSOR_CROP);
        Track(event.page, false, false, false);
    }
    void OnRelease(const ToolEvent&) override
    {
        CKJDoc* doc = m_editor.GetProject();
        auto* image = dynamic_cast<CImageItem*>(m_drag.item);
        if (!doc || !image)
            return;
        const CRect r = m_drag.rect;
        const CRect was = image->GetRect();
        if (r.Width() < 1 || r.Height() < 1 || was.Width() < 1 || was.Height() < 1)
            return;
        CGroupItem* container = m_editor.CurrentContainer();
        // (as a resize: the container's snapshot, a placed picture named)
        CEditScope scope(*doc, m_editor.CurrentPage(), container, nullptr, "Crop");
        scope.Touch(container);
        if (image->m_bPositioned)
            scope.Touch(image);
        m_editor.InvalidateSelection();
        // the rectangle in picture pixels: the picture may be shown scaled
        const int pw = image->m_picture.IsValid() ? image->m_picture.GetWidth() : was.Width();
        const int ph = image->m_picture.IsValid() ? image->m_picture.GetHeight() : was.Height();
        auto px = [&](int x) { return int((long long)(x - was.left) * pw / was.Width()); };
        auto py = [&](int y) { return int((long long)(y - was.top) * ph / was.Height()); };
        CropImage(*image, px(r.left), py(r.top), px(r.right), py(r.bottom));
        image->RecalcLayout();
        image->SetRect(r.left, r.top, r.right, r.bottom);
        if (m_editor.InvalidateSelection())
            container->LayoutChildren();
    }
};
} // namespace

std::unique_ptr<CViewTool> MakeCropTool(CToolCanvas& canvas, CEditorContext& editor)
{
    return std::make_unique<CCropTool>(canvas, editor);
}
