// The page editor view: one page (or an entered container, or one site picture) on a
// fixed 6000 x 6000 canvas with the page's bands, master, items, grid, guides and
// selection handles; container navigation; the view state every command relies on.
#pragma once
#include "editor/EditorContext.h"
#include "editor/ViewFrame.h"
#include "editor/tools/DragMode.h"
#include "editor/tools/ToolCanvas.h"
#include "editor/tools/ViewTool.h"
#include "resources/CommandIds.h"
#include "framework/core/Geometry.h"
#include "framework/ui/DocView.h"
#include "framework/ui/Resources.h"
#include "document/SiteSettings.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtGui/QRegion>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CDC;
class CDib;
class CGuide;
class CHeaderFooterItem;
class CItem;
class CKJDoc;
class QImage;
class CPage;
class CPicture;
class CSiteObject;
class QCursor;
class QMenu;
class QScrollBar;
class CTextStyle;

class CKJView : public CView, public CEditorContext, public CToolCanvas {
public:
    static constexpr int kCanvasSize = 6000;

    CKJView();
    ~CKJView() override;

    // The project the framework document holds (a view shows no other).
    CKJDoc* GetProject() const override;
    // The child frame (ruler strip and site tree): the one set directly, else the parent.
    CViewFrame* GetFrameWnd() const override;
    QWidget* DialogParent() override { return this; }
    void SetFrame(CViewFrame* frame) { m_pFrame = frame; }

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, long hint, void* hintObject) override;

    // Paints the whole canvas as seen through the view's scroll position.
    void OnDraw(CDC* dc);
    // The view painted into an image of its client size.
    QImage RenderClient();
    CPoint GetPageOrigin() const;
    // The scrollable area: kCanvasSize square, larger for a page that needs more room
    // (so that a tall page can be scrolled to its top and bottom).
    CSize GetCanvasSize() const;
    // Canvas position of a client point and back (page units of the container).
    CPoint ClientToPage(CPoint client) const;
    CPoint PageToClient(CPoint page) const;

    // Navigation.
    void EnterContainer(CGroupItem* container) override;
    void LeaveContainer() override;
    bool CanLeaveContainer() const override { return !m_navigation.empty(); }
    // The containers entered on the way to the current one, the page first.
    const std::vector<CGroupItem*>& Navigation() const { return m_navigation; }
    void SetCurrentPage(CItem* page) override;
    void ShowPicture(CPicture* picture) override;
    std::vector<CGroupItem*> ContainerChain() const override;
    void SetContainerChain(std::vector<CGroupItem*> chain) override;
    void CenterPage() override;
    void SyncFrameRuler() override;

    // Command files (editor/commands/) register their handlers on the view.
    void OnCommand(UINT id, std::function<void()> handler) override { CCmdTarget::OnCommand(id, std::move(handler)); }
    void OnUpdateCommand(UINT id, std::function<void(CCmdUI*)> handler) override
    {
        CCmdTarget::OnUpdateCommand(id, std::move(handler));
    }
    void RunCommand(UINT id) override { ExecuteCommand(this, id); }
    void UpdateCommandState(CCmdUI& ui) override { UpdateCommand(this, ui); }

    // Forgets every pointer into the model the view keeps besides page and container
    // (hover, drag, guide) and drops containers that no longer exist, after a change
    // that may have deleted or recreated items.
    void ResetViewPointers() override;
    // ResetViewPointers without the repaint.
    void ForgetGonePointers();

    // Selection: a flag on each child of the current container; only those children are
    // ever selected. Selecting is view state, not an edit.
    CItem* GetSelectedItem() const override;
    std::vector<CItem*> GetSelectedItems() const override;
    int CountSelected() const override;
    void SelectItem(CItem* item) override;
    void DeselectAll() override;
    // Repaint requests for an item (grown by extra units), its handles, the selection
    // (1 when a selected child flows, and then the whole view), the selection's handles.
    void InvalidateItem(CItem* item, int extra = 0) override;
    void InvalidateHandles(CItem* item) override;
    int InvalidateSelection() override;
    void InvalidateSelectionHandles();
    // Hover state (item, handle, band, page edge, guide) of a client point.
    void HitTest(CPoint client);
    CItem* HoverItem() const override { return m_pHoverItem; }
    ResizeHandle HoverHandle() const override { return m_hoverHandle; }
    ResizeHandle HoverPageEdge() const override { return m_hoverPageEdge; }
    CHeaderFooterItem* HoverBand() const { return m_pHoverBand; }
    // The cursor the hover state asks for (resize on a handle, crop with Ctrl on a picture's).
    UINT HoverCursor() const;
    // After a key changed what lies under the resting mouse (items moved, selected or
    // deleted, Ctrl or Shift down or up): hover state, cursor and info text anew.
    void RefreshHover();

    // The selection taken out and deleted (see CEditorContext).
    int DeleteSelectedItems() override;
    void ForgetItem(const CItem* item) override
    {
        if (m_pHoverItem == item)
            m_pHoverItem = nullptr;
    }

    // The clipboard's items and this project (see CEditorContext).
    bool ClipboardItemsInProject() const override { return m_nClipboardFlag != 0; }
    void SetClipboardItemsInProject(bool inProject) override { m_nClipboardFlag = inProject ? 1 : 0; }
    void ForgetShiftDown() override { m_bShiftDown = 0; }
    QWidget* CanvasWidget() override { return this; }

    // ---------------------------------------------------------------- canvas editing
    // (KJViewDrag.cpp, tools/, commands/GuideCommands.cpp)

    // Puts a new item (owned by the caller until now) into the current container: into
    // the flow at the place the user picks when the container has one, else absolutely,
    // centred when it has no position; with place, the item then follows the mouse until
    // the next press (DragMode::Placing). The caller's edit scope holds the change.
    void AddItemToPage(CItem* item, bool place) override;
    // The new item, the selection, follows the mouse until the next press.
    void PlaceSelectionWithMouse();
    // Centres the item in the container (negative when it is larger).
    void CenterInContainer(CItem* item) override;
    // Copies the selection into the container, the copies selected and moved by (dx, dy);
    // with asClones picture items are copied as Image Clones. No undo step of its own.
    void CopySelection(int dx, int dy, bool asClones) override;
    // Moves the selected children by (dx, dy), taking flowing ones out of the flow.
    void MoveSelection(int dx, int dy) override;
    // Selects every child lying wholly inside the rectangle (nothing is deselected).
    void SelectItemsInRect(CRect rect) override;

    // Snapping (page units of the container): a pointer to the grid and to a guide within
    // 5 units; the offset that puts a rectangle's top-left on the grid or an edge beside
    // a guide within 10 units.
    CPoint SnapPoint(CPoint point) const override;
    CSize SnapRect(const CRect& rect) const override;
    // Where a dragged selection can go back into the flow (see DragOutline).
    void BuildDragOutlines() override;
    std::vector<DragOutline>& DragOutlines() override { return m_dragOutlines; }

    // Drag feedback: the client image kept when a drag starts, shown with the drag's
    // outline over it, so that a mouse move paints no item.
    void BeginDragFeedback() override;
    void EndDragFeedback();
    QImage DragFeedbackImage();
    // Forgets hover, drag and drop zones, ending a drag (DragMode::Idle,
    // capture released); run whenever the container or its items may have changed.
    void ClearInteraction() override;
    void EndDragMode() override;
    // Which tool has the mouse.
    DragMode GetDragMode() const { return m_dragMode; }
    void SetDragMode(DragMode mode) override { m_dragMode = mode; }
    void HandTo(DragMode mode, const ToolEvent& event) override;
    // Whether a tool's gesture points at the model object (kept after the gesture ends,
    // until the interaction is cleared).
    bool GestureHolds(const void* object) const;
    // Arrow keys: one "Move" undo step for a run of them; ends at another key, a press
    // or a command.
    void NudgeSelection(int dx, int dy);
    void EndArrowRun() { m_pArrowRunContainer = nullptr; }
    // Runs the command once the current event has been handled, through the main window
    // when there is one.
    void PostViewCommand(UINT id) override;
    void OnDoubleClick(CPoint client);
    BOOL OnCmdMsg(UINT id, CmdMode mode, CCmdUI* pUI) override;
    // Mouse modes: the tool of each drag mode.
    CViewTool* ToolFor(DragMode mode) const;
    // The canvas cursors 130 (default), 131 (copy), 136 (resize), 137 (crop).
    static const QCursor& ViewCursor(UINT id);
    void SetViewCursor(UINT id) override;
    void SetEdgeCursor(ResizeHandle edge);
    // The canvas cursor last chosen; 0 for an edge cursor.
    UINT CursorId() const { return m_nCursor; }

    // The context menu (menu 166): the popup for the hover state, built with its entries'
    // states; null for item kinds without a popup.
    int ContextPopupIndex() const;
    QMenu* CreateContextPopup(int index, QWidget* parent);
    void OnRightButtonDown(CPoint client, QPoint global);
    // Where commands of the context menu go: the main window when this view is active.
    CCmdTarget* CommandRoute();
    // The popup the last right press built; -1 when it built none.
    int LastContextPopup() const { return m_nLastContextPopup; }
    // Tests build the popup without running it.
    void SetContextMenuModal(bool modal) { m_bContextMenuModal = modal; }

    // The first page made current when nothing is; false when there is none.
    bool EnsureCurrentContainer() override;

    // View state.
    void FillSiteTree() override;
    void RefreshTextureEntries() override;
    void SetInfoText(const CString& text) override;
    const CString& InfoText() const { return m_strInfoText; }
    // The place of a new item in the flow that the insert dialog offers first.
    int LastInsertPosition() const { return m_nLastInsertPosition; }
    void SetLastInsertPosition(int choice) { m_nLastInsertPosition = choice; }
    // Counts whole-view redraws (tests check that nothing was redrawn).
    int RedrawCount() const { return m_nRedrawCount; }

    // Grid steps as painted and snapped to: the stored values within 5..100.
    int GetGridStepX() const override;
    int GetGridStepY() const override;

    // Scrolling of the canvas.
    CPoint GetScrollPosition() const { return m_scroll; }
    void ScrollToPosition(CPoint position);
    // The scroll bars' ranges from the canvas size (kept when unchanged).
    void SyncScrollRanges();
    void CenterOnPoint(CPoint point);
    CSize GetClientSize() const;
    // The topmost row the container's painting uses, relative to its own top.
    int GetContentTop() const;
    int GetContentHeight() const;

    // The editor as commands see it.
    CPage* CurrentPage() const override { return m_pCurrentPage; }
    CGroupItem* CurrentContainer() const override { return m_pContainer; }
    CPicture* ShownPicture() const override { return m_pShownPicture; }
    CGuide* HoverGuide() const override { return m_pHoverGuide; }
    void ForgetGuide(const CGuide* guide) override;
    void RedrawNow() override;
    // An edit of the project is under way (its end asks for the paint).
    bool EditOpen() const;
    void ShowPageAfresh(CItem* page) override;
    // Within an edit the edit's end asks for what it changed (perhaps a part); a repaint
    // asked for meanwhile is made only when the edit ends without asking for one.
    void RequestRepaint() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // A failed event leaves no gesture going.
    void OnEventFailed() override;

private:
    // The browser area around the current page (before the frame's minimum size) and
    // the frame's own minimum size.
    struct PageBox {
        int left = 0, top = 0, width = 0, height = 0;
        bool operator==(const PageBox&) const = default;
    };
    PageBox ComputePageBox() const;
    // After an edit: the part of the client that it changed, when only that needs painting
    // (the window keeps the rest); else nullopt.
    std::optional<QRegion> EditedClientRegion();
    // Where the selection's handles are drawn (client coordinates, a box for each selected
    // item while they are few; empty: none).
    QRegion HandlesBox() const;
    // Everything the window's paint reads but the items of the page shown and what that page
    // draws of its own (the page's region after an edit keys on those) and the selection's
    // handles (whose boxes the region holds): made once per paint, handed to every part of
    // it, and kept as the window's key. The parts below are static: they read these and
    // nothing else of the view, so whatever a paint comes to read, the next edit's end is
    // compared on. (What is drawn through the pointers: the page, its bands and the fills,
    // their state keyed here or by the page's region; a picture, no container or an entered
    // one are painted whole.)
    struct PaintInputs {
        struct GuideLine {
            int position = 0;
            bool vertical = false, horizontal = false;
            bool operator==(const GuideLine&) const = default;
        };
        CKJDoc* doc = nullptr;
        CPicture* picture = nullptr;
        CGroupItem* container = nullptr;
        CPage* page = nullptr;
        CHeaderFooterItem* header = nullptr;
        CHeaderFooterItem* footer = nullptr;
        std::size_t navigation = 0; // containers entered
        // where the container's origin stands on the client; the client's size
        int originX = 0, originY = 0, clientW = 0, clientH = 0;
        int containerW = 0, containerH = 0;
        // the page: the browser area around it, its size, borders and bands
        PageBox box;
        int pageW = 0, pageH = 0, headerW = 0, headerH = 0, footerW = 0, footerH = 0;
        int borders[4] = {0, 0, 0, 0};
        bool headerInFront = false;
        // the site: what shows behind the pages and on every page (keys of the fills)
        std::uint64_t siteGround = 0, allPagesGround = 0;
        bool stretch = false;
        // the preview frame: its kind, the page's title and address in it
        int frame = 0;
        QString title;
        CString address;
        // over it all: the grid's steps (0: none) and the guides shown
        int gridX = 0, gridY = 0;
        std::vector<GuideLine> guides;
        bool operator==(const PaintInputs&) const = default;
    };
    PaintInputs GatherPaintInputs() const;
    QImage RenderClient(const PaintInputs& inputs);
    QImage DragFeedbackImage(const PaintInputs& inputs);
    void Paint(CDC* dc, const PaintInputs& in);
    // Where DrawPage fills the client opaquely before anything else (client coordinates).
    static std::optional<QRect> OpaquePageBox(const PaintInputs& in);
    // The grey ground of the client within area, but for the page's box.
    void FillGround(const QRect& area, const PaintInputs& in);
    // The client drawn anew within region only (the rest of the image left as it is).
    void RenderClientRegion(const QRect& region, const PaintInputs& in);
    // The canvas row to put in the middle of a window of that height.
    int CenteredY(int clientHeight) const;
    // The canvas point across that a page kept in view is centred on.
    int CenteredX(int clientWidth) const;
    // After a size change: the page centred across and kept in view downwards.
    void KeepPageInView();
    void LayoutScrollBars();
    // What follows the mouse after a hit test: the tool of the drag mode (info text, its
    // cursor), then the container-edge cursor.
    void FollowMouse(const ToolEvent& event);
    // A mouse message of the widget as the tools see it.
    ToolEvent MakeToolEvent(CPoint client, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) const;
    void KeyPress(QKeyEvent* event);
    static void DrawPicture(CDC* dc, const PaintInputs& in);
    static void DrawNoContainer(CDC* dc, const PaintInputs& in);
    static void DrawPage(CDC* dc, const PaintInputs& in);
    static void DrawContainer(CDC* dc, const PaintInputs& in);
    static void DrawGrid(CDC* dc, const PaintInputs& in);
    static void DrawGuides(CDC* dc, const PaintInputs& in);

    QRect PageRectToClient(const CRect& r) const;

    CViewFrame* m_pFrame = nullptr;
    ViewTools m_tools;
    CMenu m_contextMenu;
    CPoint m_scroll;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    bool m_bSyncingBars = false;
    // The image the client is painted into, kept between paints: a new one of the client's
    // size each paint is megabytes of fresh memory. Painted anew when nobody else holds it.
    QImage m_clientImage;
    // At the window's last paint: what else its pixels depended on, and the handles' box.
    std::optional<PaintInputs> m_shownKey;
    QRegion m_shownHandles;
    // Drag feedback: the page image at drag start and the scroll position it was taken at.
    QImage m_dragImage;
    CPoint m_dragImageScroll;
    // Where the last paint drew the gesture's outline (client pixels); the release is under
    // way (its edit may ask for a part of the window); that edit asked for one.
    QRect m_shownOutline;
    bool m_bEndingGesture = false;
    bool m_bRegionAtGestureEnd = false;

    // Model pointers (never owned).
    CPicture* m_pShownPicture = nullptr;
    CGroupItem* m_pContainer = nullptr;
    CPage* m_pCurrentPage = nullptr;
    CItem* m_pHoverItem = nullptr;
    CHeaderFooterItem* m_pHoverBand = nullptr;
    CGuide* m_pHoverGuide = nullptr;
    CPoint m_mousePoint;
    std::optional<CPoint> m_lastMouseClient; // where the mouse was last seen on the canvas
    int m_bShiftDown = 0, m_bCtrlDown = 0;
    ResizeHandle m_hoverHandle = HANDLE_NONE;
    ResizeHandle m_hoverPageEdge = HANDLE_NONE;
    int m_nClipboardFlag = 0;
    CString m_strInfoText;
    int m_nLastInsertPosition = 1;
    DragMode m_dragMode = DragMode::Idle;  // whose tool has the mouse
    std::vector<CGroupItem*> m_navigation; // back = top
    int m_nRedrawCount = 0;
    // An edit ended since the last paint and made stale the canvas looks it changed.
    bool m_bLooksSettled = false;
    bool m_bRepaintAfterEdit = false; // (RequestRepaint)

    std::vector<DragOutline> m_dragOutlines;
    CItem* m_pArrowRunContainer = nullptr; // compared only, never followed
    const void* m_pArrowRunRecord = nullptr;
    UINT m_nCursor = IDC_CURSOR_DEFAULT;
    int m_nLastContextPopup = -1;
    bool m_bContextMenuModal = true;
};
