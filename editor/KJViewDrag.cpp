// Editing on the canvas: snapping, drop zones, the drag feedback over the image kept at
// drag start, moving and copying the selection, and where a new item goes.
#include "dialogs/CreateItemDialog.h"
#include "document/EditLayout.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/KJView.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/ui/Frames.h"
#include "framework/ui/WinApp.h"
#include "model/Clipboard.h"
#include "model/GroupItem.h"
#include "model/Page.h"
#include "framework/ui/EventGuard.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <algorithm>
#include <cstdlib>

namespace {

// A dotted one-pixel XOR line in client pixels: every other pixel inverted, so drawing
// it twice gives the image back.
void XorDots(QImage& image, int x0, int y0, int x1, int y1)
{
    const int dx = x1 > x0 ? 1 : x1 < x0 ? -1 : 0, dy = y1 > y0 ? 1 : y1 < y0 ? -1 : 0;
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; i += 2) {
        const int x = x0 + dx * i, y = y0 + dy * i;
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) {
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            row[x] ^= 0x00FFFFFFu;
        }
    }
}

// The outline of a rectangle: its left and top edges on their pixels, the right and
// bottom one pixel inside, as a rectangle is drawn. Coordinates are clipped first so that
// a line far outside the window costs nothing.
void XorRect(QImage& image, QRect r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QRect area(-2, -2, image.width() + 4, image.height() + 4);
    const QRect c = r.intersected(area);
    if (c.isEmpty())
        return;
    if (r.top() >= area.top())
        XorDots(image, c.left(), r.top(), c.right(), r.top());
    if (r.bottom() <= area.bottom())
        XorDots(image, c.left(), r.bottom(), c.right(), r.bottom());
    if (r.left() >= area.left())
        XorDots(image, r.left(), c.top() + 1, r.left(), c.bottom() - 1);
    if (r.right() <= area.right())
        XorDots(image, r.right(), c.top() + 1, r.right(), c.bottom() - 1);
}

// A tool's drag outline drawn over the kept client image.
class ClientOutline : public CToolOutline {
public:
    ClientOutline(QImage& image, const CKJView& view) : m_image(image), m_view(view) {}
    void Frame(const CRect& r) override
    {
        const CPoint tl = m_view.PageToClient(CPoint(r.left, r.top));
        const QRect box(tl.x, tl.y, r.Width(), r.Height());
        XorRect(m_image, box);
        m_drawn |= box & m_image.rect();
    }
    void Line(CPoint point, bool vertical) override
    {
        const CPoint c = m_view.PageToClient(point);
        if (vertical) {
            XorDots(m_image, c.x, 0, c.x, m_image.height() - 1);
            m_drawn |= QRect(c.x, 0, 1, m_image.height()) & m_image.rect();
        } else {
            XorDots(m_image, 0, c.y, m_image.width() - 1, c.y);
            m_drawn |= QRect(0, c.y, m_image.width(), 1) & m_image.rect();
        }
    }
    // Where the outline drew (client pixels).
    QRect Drawn() const { return m_drawn; }

private:
    QImage& m_image;
    const CKJView& m_view;
    QRect m_drawn;
};
} // namespace

// ---------------------------------------------------------------- snapping

CPoint CKJView::SnapPoint(CPoint point) const
{
    CPoint out = point;
    CKJDoc* doc = GetProject();
    if (!doc)
        return out;
    if (doc->ViewSettings().m_bGridOn) {
        // the steps are clamped to 5..100, so no step of a damaged file reaches the remainder
        out.x = point.x - point.x % GetGridStepX();
        out.y = point.y - point.y % GetGridStepY();
    }
    if (doc->ViewSettings().m_bShowGuides) {
        int bestX = 6, bestY = 6;
        for (const auto& guide : doc->m_guides) {
            const int p = guide->m_nPosition;
            if (guide->m_bVertical && point.x > p - 5 && point.x < p + 5 && std::abs(p - point.x) < bestX) {
                out.x = p;
                bestX = std::abs(p - point.x);
            }
            if (guide->m_bHorizontal && point.y > p - 5 && point.y < p + 5 && std::abs(p - point.y) < bestY) {
                out.y = p;
                bestY = std::abs(p - point.y);
            }
        }
    }
    return out;
}

CSize CKJView::SnapRect(const CRect& rect) const
{
    CSize offset(0, 0);
    CKJDoc* doc = GetProject();
    if (!doc)
        return offset;
    if (doc->ViewSettings().m_bGridOn) {
        offset.cx = -(rect.left % GetGridStepX());
        offset.cy = -(rect.top % GetGridStepY());
    }
    if (doc->ViewSettings().m_bShowGuides) {
        int bestX = 11, bestY = 11;
        // an edge that snaps lands one unit outside the guide
        auto snap = [](int p, int low, int high, int& best, int& delta) {
            if (low > p - 10 && low < p + 10 && std::abs(p - low) < best) {
                delta = p - low - 1;
                best = std::abs(p - low);
            }
            if (high > p - 10 && high < p + 10 && std::abs(p - high) < best) {
                delta = p - high + 1;
                best = std::abs(p - high);
            }
        };
        for (const auto& guide : doc->m_guides) {
            if (guide->m_bVertical)
                snap(guide->m_nPosition, rect.left, rect.right, bestX, offset.cx);
            if (guide->m_bHorizontal)
                snap(guide->m_nPosition, rect.top, rect.bottom, bestY, offset.cy);
        }
    }
    return offset;
}

void CKJView::BuildDragOutlines()
{
    m_dragOutlines.clear();
    auto* group = m_pContainer;
    if (!group)
        return;
    for (const auto& child : group->GetChildren())
        if (!child->m_bPositioned && !child->m_bSelected) {
            const int bottom = child->m_nY + child->m_nHeight;
            m_dragOutlines.push_back({child->m_nX, bottom - 6, child->m_nX + 100, bottom + 6, 0, child.get()});
        }
    if (!m_dragOutlines.empty()) {
        const int pad = m_pContainer->m_nPadding;
        m_dragOutlines.insert(m_dragOutlines.begin(), DragOutline{pad, pad - 6, pad + 100, pad + 6, 0, nullptr});
    }
}

// ---------------------------------------------------------------- feedback

void CKJView::BeginDragFeedback()
{
    m_dragImage = RenderClient();
    m_dragImageScroll = m_scroll;
    update();
}

void CKJView::EndDragFeedback()
{
    m_dragImage = QImage();
    // The gesture's edit is being told: its hint asks for the paint, the outline included.
    if (const CKJDoc* doc = GetProject(); m_bEndingGesture && doc && doc->SendingEditHint())
        return;
    // The gesture's edit asked for the part it changed, its outline included: the window's
    // own pixels are those of before the gesture everywhere else.
    if (m_bRegionAtGestureEnd)
        update(m_shownOutline);
    else
        update();
    m_bRegionAtGestureEnd = false;
    m_shownOutline = QRect();
}

QImage CKJView::DragFeedbackImage() { return DragFeedbackImage(GatherPaintInputs()); }

QImage CKJView::DragFeedbackImage(const PaintInputs& inputs)
{
    if (m_dragMode == DragMode::Idle || m_dragImage.isNull())
        return RenderClient(inputs);
    if (m_dragImageScroll != m_scroll || m_dragImage.size() != QSize(inputs.clientW, inputs.clientH)) {
        // scrolled or resized while dragging: the kept image is taken again
        m_dragImage = RenderClient(inputs);
        m_dragImageScroll = m_scroll;
    }
    QImage image = m_dragImage;
    m_shownOutline = QRect();
    if (const CViewTool* tool = ToolFor(m_dragMode)) {
        ClientOutline outline(image, *this);
        tool->DrawOutline(outline);
        m_shownOutline = outline.Drawn();
    }
    return image;
}

void CKJView::ForgetGuide(const CGuide* guide)
{
    if (m_pHoverGuide == guide)
        m_pHoverGuide = nullptr;
    if (GestureHolds(guide))
        ClearInteraction();
}

void CKJView::ClearInteraction()
{
    m_pHoverItem = nullptr;
    m_pHoverBand = nullptr;
    m_pHoverGuide = nullptr;
    m_hoverHandle = HANDLE_NONE;
    m_hoverPageEdge = HANDLE_NONE;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    m_dragMode = DragMode::Idle;
    for (const auto& tool : m_tools)
        if (tool)
            tool->Reset();
    m_dragOutlines.clear();
    if (!m_dragImage.isNull())
        EndDragFeedback();
}

// ---------------------------------------------------------------- selection changes

void CKJView::SelectItemsInRect(CRect rect)
{
    rect.NormalizeRect();
    auto* group = m_pContainer;
    if (!group)
        return;
    auto in = [&rect](int x, int y) { return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom; };
    for (const auto& child : group->GetChildren())
        if (in(child->m_nX, child->m_nY) && in(child->m_nX + child->m_nWidth, child->m_nY + child->m_nHeight))
            SelectItem(child.get());
}

void CKJView::MoveSelection(int dx, int dy)
{
    CKJDoc* doc = GetProject();
    auto* group = m_pContainer;
    if (!doc || !group)
        return;
    if (CountSelected() == 0)
        return;
    // a form shows its fields only within its box: they are held there
    const CPoint shift = ShiftShownInside(*group, GetBoundingRect(*group), CPoint(dx, dy));
    dx = shift.x;
    dy = shift.y;
    // Joins the gesture's scope (an arrow key's, a drop's); alone it takes its own snapshot.
    // (the selection is walked, not listed: nothing between the scope and the move may fail)
    CEditScope scope(*doc, m_pCurrentPage, m_pContainer, nullptr, "Move");
    int flowing = InvalidateSelection();
    for (const auto& child : group->GetChildren())
        if (child->m_bSelected) {
            child->m_bPositioned = 1;
            child->m_nX += dx;
            child->m_nY += dy;
        }
    // Placed items moved alone: they are what changed. An item that left the flow moved
    // those after it too, which the container's snapshot tells item by item.
    if (!flowing)
        for (const auto& child : group->GetChildren())
            if (child->m_bSelected)
                scope.Touch(child.get());
    // An item that left the flow moves those that followed it: the container is stacked
    // again. (A placed text that moved wraps where what is left of its container ends: the
    // edit's end lays out each item it names as its container lays out a child.)
    if (flowing)
        m_pContainer->RecalcLayout();
}

void CKJView::NudgeSelection(int dx, int dy)
{
    CKJDoc* doc = GetProject();
    if (!doc || !m_pContainer || CountSelected() == 0)
        return;
    // A run goes on the step its first press made while nothing else took a step since:
    // one Undo takes the run back, to the saved state when the run began there.
    const bool running = m_pArrowRunContainer == m_pContainer && m_pArrowRunRecord;
    CEditScope scope(*doc, CEditScope::Continue{running ? m_pArrowRunRecord : nullptr}, m_pCurrentPage, m_pContainer,
                     "Move");
    MoveSelection(dx, dy);
    m_pArrowRunContainer = m_pContainer;
    const std::optional<CKJDoc::UndoStep> step = doc->NextUndo();
    m_pArrowRunRecord = step ? step->id : nullptr;
}

void CKJView::CopySelection(int dx, int dy, bool asClones)
{
    CKJDoc* doc = GetProject();
    auto* group = m_pContainer;
    if (!doc || !group || CountSelected() == 0)
        return;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        WriteSelection(*group, ar, asClones);
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.Bytes();
    // Joins the gesture's scope (a drop's, Duplicate's); the copies are named as they come.
    CEditScope scope(*doc, m_pCurrentPage, m_pContainer, nullptr, "Copy");
    InvalidateSelection();
    DeselectAll();
    const std::size_t before = group->GetChildren().size();
    {
        CMemFile in(bytes.data(), bytes.size());
        CArchive ar(&in, CArchive::load);
        // the copies carry the selected flag of their originals
        int counter = doc->ItemCounter();
        PasteItems(*group, ar, counter, true); // (after the items there)
        doc->SetItemCounter(counter);
    }
    doc->UpdateItemLinks();
    std::vector<CItem*> copies;
    for (std::size_t i = before; i < group->GetChildren().size(); ++i)
        copies.push_back(group->GetChildren()[i].get());
    LayOutAdded(*doc, *group, copies); // (not the rest of the container)
    for (CItem* copy : copies)
        scope.Touch(copy);
    MoveSelection(dx, dy);
    InvalidateSelection();
}

// ---------------------------------------------------------------- a new item

void CKJView::CenterInContainer(CItem* item)
{
    if (!item || !m_pContainer)
        return;
    item->m_nX = (m_pContainer->m_nWidth - item->m_nWidth) / 2;
    item->m_nY = (m_pContainer->m_nHeight - item->m_nHeight) / 2;
}

void CKJView::AddItemToPage(CItem* item, bool place)
{
    std::unique_ptr<CItem> owned(item);
    CKJDoc* doc = GetProject();
    auto* group = m_pContainer;
    if (!owned || !doc || !group)
        return;
    ClearInteraction();
    // Joins the insert's scope; alone it takes its own snapshot. The new item is named once
    // it stands in the container.
    CEditScope scope(*doc, m_pCurrentPage, m_pContainer, nullptr, "Insert");
    const auto& children = group->GetChildren();
    const int flowCount =
        int(std::count_if(children.begin(), children.end(), [](const auto& c) { return !c->m_bPositioned; }));
    if (flowCount > 0) {
        CItem* selected = GetSelectedItem();
        DCreateItem dlg(this);
        dlg.m_nChoice = m_nLastInsertPosition;
        if ((dlg.m_nChoice == 2 || dlg.m_nChoice == 3) && !selected)
            dlg.m_nChoice = 4;
        dlg.m_nFlowCount = flowCount;
        dlg.m_bSelected = selected ? 1 : 0;
        if (dlg.DoModal() == IDOK && dlg.m_nChoice >= 0 && dlg.m_nChoice <= 3 && (dlg.m_nChoice < 2 || selected)) {
            int at = 0;
            const int n = group->GetChildCount();
            int selectedAt = 0;
            while (selectedAt < n && group->GetChild(selectedAt) != selected)
                ++selectedAt;
            switch (dlg.m_nChoice) {
            case 0: at = 0; break;
            case 1: at = n; break;
            case 2: at = selectedAt; break;
            default: at = std::min(n, selectedAt + 1); break;
            }
            CItem* raw = owned.release();
            raw->m_bPositioned = 0;
            group->InsertChild(at, raw);
            scope.Touch(raw);
            m_nLastInsertPosition = dlg.m_nChoice;
            // laid out as the open lays it out: a block in the flow takes the inner width
            group->LayoutChild(*raw);
            m_pContainer->RecalcLayout();
            // the new item alone is selected, as a placed one is
            InvalidateSelection();
            DeselectAll();
            raw->m_bSelected = 1;
            RedrawNow();
            return;
        }
    }
    CItem* raw = owned.release();
    group->AddChild(raw);
    scope.Touch(raw);
    // Laid out as the open lays it out: a box's children in it, a width from the container.
    group->LayoutChild(*raw);
    if (raw->m_nX == 0 && raw->m_nY == 0)
        CenterInContainer(raw);
    // A kind that starts in the flow (Audio, Categories) stands where the flow puts it and
    // follows the mouse from there; a placed text wraps where what is left of the container
    // ends.
    group->RecalcLayout();
    InvalidateSelection();
    DeselectAll();
    raw->m_bSelected = 1;
    InvalidateSelection();
    update();
    if (place)
        PlaceSelectionWithMouse();
}

void CKJView::PlaceSelectionWithMouse()
{
    // the selection follows the mouse from where it is now until the next press; no drop
    // zone of an earlier drag
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    HandTo(DragMode::Placing,
           MakeToolEvent(CPoint(mouse.x(), mouse.y()), QGuiApplication::keyboardModifiers(),
                         QGuiApplication::mouseButtons()));
}

// ---------------------------------------------------------------- commands and clicks

void CKJView::PostViewCommand(UINT id)
{
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd) {
        app->m_pMainWnd->PostCommand(id);
        return;
    }
    tessel::GuardedLater(this, [this, id] { ExecuteCommand(this, id); });
}

BOOL CKJView::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* pUI)
{
    if (mode == CmdMode::Execute) {
        EndArrowRun();
        // what an Undo short of memory could not renew is renewed before any command runs
        if (CKJDoc* doc = GetProject())
            doc->RenewAfterUndo();
    }
    return CView::OnCmdMsg(id, mode, pUI);
}
