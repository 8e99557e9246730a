/*
 * Handles a press when no gesture is running and hands it to the tool of the matching mode; the
 * editing tool set, one tool per mode, is also built here. The press is tested in a fixed order:
 * the back box of an entered container, a slider's tabs, a guide, a Ctrl press on the page edge,
 * an item's handle, then an item or empty space. Moves in this mode only show the page
 * coordinates.
 */
#include "editor/EditorContext.h"
#include "editor/tools/ToolCanvas.h"
#include "editor/tools/ToolParts.h"
#include "framework/core/CString.h"
#include "model/GroupItem.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/items/SliderItem.h"

namespace {
class CIdleTool : public CViewTool {
public:
    using CViewTool::CViewTool;
    void OnPress(const ToolEvent& event) override
    {
        CGroupItem* container = m_editor.CurrentContainer();
        const CPoint p = event.page;
        const int w = container->m_nWidth, h = container->m_nHeight;
        // the back box right of an entered container's name line
        if (p.x > w - 16 && p.y > -16 && p.x < w && p.y < -4 && container != m_editor.CurrentPage()
            && m_canvas.CanLeaveContainer()) {
            m_canvas.LeaveContainer();
            return;
        }
        // a slider's tabs, 24 units apart: the gap right of a tab still opens its slide
        if (auto* slider = dynamic_cast<CSliderItem*>(container); slider && p.y >= h + 4 && p.y <= h + 24 && p.x >= 0) {
            // Example: p.x = 50 gives tab 50 / 24 = 2, so x from 48 to 71 opens the third frame.
            // An index past the frames, or an empty frame, falls through to the later tests.
            const int i = p.x / 24;
            if (i < int(slider->m_frames.size()) && slider->m_frames[size_t(i)]) {
                m_editor.EnterContainer(slider->m_frames[size_t(i)].get());
                return;
            }
        }
        if (m_editor.HoverGuide()) {
            m_canvas.HandTo(DragMode::Guide, event);
            return;
        }
        if (m_canvas.HoverPageEdge() && event.Ctrl()) {
            m_canvas.HandTo(DragMode::ContainerEdge, event);
            return;
        }
        CItem* hover = m_canvas.HoverItem();
        if (m_canvas.HoverHandle() != HANDLE_NONE && hover) {
            // Ctrl on an image's handle crops; on any other item, or without Ctrl, the handle
            // resizes.
            m_canvas.HandTo(hover->m_nType == ITEM_IMAGE && event.Ctrl() ? DragMode::Cropping : DragMode::Resizing,
                            event);
            return;
        }
        // Without Shift, a press on an unselected item makes it the only selection. A press on an
        // item that is already selected keeps the whole selection, so all of it can be moved.
        if (!event.Shift()) {
            if (hover) {
                if (!hover->m_bSelected)
                    m_editor.DeselectAll();
                m_editor.SelectItem(hover);
                m_canvas.HandTo(DragMode::Pressed, event);
                return;
            }
            m_editor.DeselectAll();
            m_canvas.HandTo(DragMode::RubberBand, event);
            return;
        }
        // With Shift, the item's selection toggles and no gesture starts; Shift on empty space
        // does nothing.
        if (hover) {
            hover->m_bSelected = hover->m_bSelected ? 0 : 1;
            m_editor.InvalidateHandles(hover);
        }
    }

    void OnMove(const ToolEvent& event) override
    {
        m_editor.SetInfoText(CString::Formatted("%d,%d", event.page.x, event.page.y));
    }
};
} // namespace

ViewTools MakeEditingTools(CToolCanvas& canvas, CEditorContext& editor)
{
    // pressing, placing and moving are phases of one move: they share its points
    auto move = std::make_shared<MoveGesture>();
    ViewTools tools;
    auto set = [&tools](DragMode mode, std::unique_ptr<CViewTool> tool) { tools[size_t(mode)] = std::move(tool); };
    set(DragMode::Idle, std::make_unique<CIdleTool>(canvas, editor));
    set(DragMode::RubberBand, MakeRubberBandTool(canvas, editor));
    set(DragMode::Pressed, MakePressTool(canvas, editor, move));
    set(DragMode::Moving, MakeMoveTool(canvas, editor, move));
    set(DragMode::Resizing, MakeResizeTool(canvas, editor));
    set(DragMode::Cropping, MakeCropTool(canvas, editor));
    set(DragMode::Guide, MakeGuideTool(canvas, editor));
    set(DragMode::ContainerEdge, MakeContainerEdgeTool(canvas, editor));
    set(DragMode::Placing, MakePlacingTool(canvas, editor, move));
    return tools;
}
