#include "editor/KJView.h"

#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/SiteTreeNodes.h"
#include "editor/commands/Commands.h"
#include "editor/tools/ViewTool.h"
#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "framework/core/KeptState.h"
#include "framework/ui/Frames.h"
#include "framework/ui/WinApp.h"
#include "model/CanvasLooks.h"
#include "model/Clipboard.h"
#include "model/HeaderFooterItem.h"
#include "model/HtmlWriting.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/items/SliderItem.h"
#include "model/items/SymbolItem.h"
#include "framework/ui/EventGuard.h"

#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtGui/QResizeEvent>
#include <QtGui/QShowEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeWidget>
#include <algorithm>

namespace {
constexpr COLORREF kDarkGrey = RGB(64, 64, 64);
constexpr COLORREF kFrameBlue = RGB(0, 85, 229);
constexpr int kTopGap = 20; // rows kept above a tall page when centring

// One "/" at the end of a non-empty text, whatever it ended with.
CString WithOneSlash(CString text)
{
    text.TrimRight('/');
    if (!text.IsEmpty())
        text += "/";
    return text;
}

// The size label drawn beside pictures and containers: transparent, black by default.
void DrawLabel(CDC* dc, int x, int y, const CString& text, COLORREF colour = 0)
{
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(colour);
    CGdiObject* old = dc->SelectStockObject(ANSI_VAR_FONT);
    dc->TextOut(x, y, text);
    if (old)
        dc->SelectObject(old);
}

void DrawFocusFrame(CDC* dc, const int (&border)[4], int width, int height)
{
    const int l = border[SIDE_LEFT], t = border[SIDE_TOP];
    const int b = border[SIDE_BOTTOM], r = border[SIDE_RIGHT];
    if (l || t || b || r)
        dc->DrawFocusRect(CRect(l, t, width - r, height - b));
}

// What the site shows behind its pages, in box: a solid colour fills it itself (not filled
// twice); any other shows over the browser's own white, a see-through colour too, as the
// site shows it.
void PaintBrowserGround(CDC* dc, CFillStyle& site, const CRect& box)
{
    if (!site.PaintsOpaqueColor())
        dc->FillSolidRect(box, RGB(255, 255, 255));
    site.Paint(dc, box.left, box.top, box.right, box.bottom);
}

// A page opened from a file waits for its layout until it is first shown: hit tests,
// centring and the rulers read its geometry before any paint.
CPage* LaidOut(CPage* page)
{
    if (page)
        page->EnsureLayout();
    return page;
}

} // namespace

CKJView::CKJView()
{
    setObjectName(QStringLiteral("CKJView"));
    setMouseTracking(true);
    // keys reach the canvas after a click on it, whatever had the focus before
    setFocusPolicy(Qt::ClickFocus);
    setCursor(ViewCursor(IDC_CURSOR_DEFAULT));
    m_tools = MakeEditingTools(*this, *this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {m_hBar, m_vBar}) {
        bar->setSingleStep(16);
        tessel::GuardedConnect(bar, &QScrollBar::valueChanged, this, [this](int) {
            if (m_bSyncingBars)
                return;
            ScrollToPosition(CPoint(m_hBar->value(), m_vBar->value()));
        });
    }
    LayoutScrollBars();

    RegisterViewCommands(*this);
    RegisterEditCommands(*this);
    RegisterGuideCommands(*this);
    // clipboard and arrangement
    RegisterClipboardCommands(*this);
    RegisterArrangeCommands(*this);
    RegisterInsertCommands(*this); // item insertion
    RegisterFormatCommands(*this);
    RegisterActionCommands(*this);
    RegisterPageCommands(*this); // pages, folders, masters and site
    RegisterSiteCommands(*this);
    RegisterPageBackgroundCommands(*this);
    RegisterImageCommands(*this); // Image menu and Edit/Paste Into
    RegisterItemCommands(*this);  // item properties
}

CKJView::~CKJView() = default;

void SendEditHintsToViews(CKJDoc& project, CDocument& document)
{
    project.m_onEdited = [&document](long hint) { document.UpdateAllViews(nullptr, hint); };
}

CKJDoc* CKJView::GetProject() const
{
    auto* holder = dynamic_cast<CProjectHolder*>(GetDocument());
    return holder ? &holder->Project() : nullptr;
}

CViewFrame* CKJView::GetFrameWnd() const
{
    if (m_pFrame)
        return m_pFrame;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CViewFrame*>(w))
            return frame;
    return nullptr;
}

// ---------------------------------------------------------------- start and hints

void CKJView::OnInitialUpdate()
{
    CKJDoc* doc = GetProject();
    m_pCurrentPage = LaidOut(doc && !doc->m_pages.empty() ? doc->m_pages.front().get() : nullptr);
    m_pContainer = m_pCurrentPage;
    m_navigation.clear();
    m_pShownPicture = nullptr;
    if (CViewFrame* frame = GetFrameWnd()) {
        frame->SetRulerOffset(GetPageOrigin().x - m_scroll.x);
        frame->RepaintRulerStrip(-2000, 0, 2000, 14);
    }
    FillSiteTree();
    // The centring waits until the window has its final size.
    tessel::GuardedLater(this, [this] { CenterPage(); });
}

void CKJView::OnUpdate(CView*, long hint, void* hintObject)
{
    CKJDoc* project = GetProject();
    const bool editEnded = project && project->SendingEditHint();
    // An inserted item follows the mouse until the click: neither the end of the edit
    // that put it in nor that of one changing it meanwhile ends that. The placing keeps no
    // pointer into the project (the item is the selection), so it begins again from the
    // item as the edit left it, unless the edit shows another page.
    const bool placing = editEnded && m_dragMode == DragMode::Placing && hint != HINT_SET_PAGE;
    CGroupItem* const placingIn = m_pContainer;
    // Whatever changed may have taken items the view points at with it, and changed how
    // the rest look (an edit's repaint is asked for below: perhaps of a part only).
    ForgetGonePointers();
    if (!(editEnded && hint == HINT_REPAINT))
        update();
    if (editEnded) {
        m_bLooksSettled = true;      // the edit made stale the looks it changed
        m_bRepaintAfterEdit = false; // (its hint asks for the paint)
    } else
        canvas_looks::Invalidate();
    SyncScrollRanges(); // a page that grew or shrank
    if (placing && m_pContainer == placingIn && CountSelected() > 0)
        PlaceSelectionWithMouse();
    switch (hint) {
    case HINT_REPAINT:
        // After an edit the window repaints when it next paints: the command has redrawn the
        // whole view at once where its change needs that (the flow moved).
        if (const std::optional<QRegion> region = editEnded ? EditedClientRegion() : std::nullopt)
            update(*region); // (the window keeps the rest of its pixels)
        else if (editEnded)
            update();
        else
            RedrawNow();
        break;
    case HINT_FILL_TREE: FillSiteTree(); break;
    case HINT_SET_PAGE: SetCurrentPage(static_cast<CItem*>(hintObject)); break;
    case HINT_CENTER:
        if (m_pCurrentPage)
            CenterPage();
        break;
    case HINT_TEXTURES: RefreshTextureEntries(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- coordinates and scrolling

CSize CKJView::GetCanvasSize() const
{
    if (!m_pContainer)
        return CSize(kCanvasSize, kCanvasSize);
    // Half the standard size around the content: room for the bands and the grey border.
    const std::int64_t w = std::int64_t(m_pContainer->m_nWidth) + kCanvasSize / 2;
    const std::int64_t h = std::int64_t(std::max(GetContentHeight(), m_pContainer->m_nHeight)) + kCanvasSize / 2;
    constexpr std::int64_t kMost = 1 << 28; // scroll positions stay far from int's end
    return CSize(int(std::clamp<std::int64_t>(w, kCanvasSize, kMost)),
                 int(std::clamp<std::int64_t>(h, kCanvasSize, kMost)));
}

CPoint CKJView::GetPageOrigin() const
{
    const CSize canvas = GetCanvasSize();
    if (!m_pContainer)
        return CPoint(canvas.cx / 2, canvas.cy / 2);
    return CPoint((canvas.cx - m_pContainer->m_nWidth) / 2, (canvas.cy - m_pContainer->m_nHeight) / 2);
}

CPoint CKJView::ClientToPage(CPoint client) const
{
    const CPoint origin = GetPageOrigin();
    return CPoint(client.x + m_scroll.x - origin.x, client.y + m_scroll.y - origin.y);
}

CPoint CKJView::PageToClient(CPoint page) const
{
    const CPoint origin = GetPageOrigin();
    return CPoint(page.x + origin.x - m_scroll.x, page.y + origin.y - m_scroll.y);
}

CSize CKJView::GetClientSize() const
{
    return CSize(std::max(0, width() - m_vBar->sizeHint().width()),
                 std::max(0, height() - m_hBar->sizeHint().height()));
}

void CKJView::ScrollToPosition(CPoint position)
{
    SyncScrollRanges(); // the page may have grown or another shows
    const CSize client = GetClientSize(), canvas = GetCanvasSize();
    position.x = std::clamp(position.x, 0, std::max(0, canvas.cx - client.cx));
    position.y = std::clamp(position.y, 0, std::max(0, canvas.cy - client.cy));
    const bool horizontal = position.x != m_scroll.x;
    m_scroll = position;
    m_bSyncingBars = true;
    m_hBar->setValue(m_scroll.x);
    m_vBar->setValue(m_scroll.y);
    m_bSyncingBars = false;
    update();
    if (horizontal)
        SyncFrameRuler();
}

void CKJView::CenterOnPoint(CPoint point)
{
    const CSize client = GetClientSize();
    ScrollToPosition(CPoint(point.x - client.cx / 2, point.y - client.cy / 2));
}

void CKJView::LayoutScrollBars()
{
    const int bw = m_vBar->sizeHint().width(), bh = m_hBar->sizeHint().height();
    m_hBar->setGeometry(0, height() - bh, std::max(0, width() - bw), bh);
    m_vBar->setGeometry(width() - bw, 0, bw, std::max(0, height() - bh));
    ScrollToPosition(m_scroll); // new ranges; keeps the position inside them
}

void CKJView::SyncScrollRanges()
{
    const CSize client = GetClientSize(), canvas = GetCanvasSize();
    const int hMax = std::max(0, canvas.cx - client.cx), vMax = std::max(0, canvas.cy - client.cy);
    if (m_hBar->maximum() == hMax && m_vBar->maximum() == vMax && m_hBar->pageStep() == std::max(1, client.cx)
        && m_vBar->pageStep() == std::max(1, client.cy))
        return;
    m_bSyncingBars = true;
    m_hBar->setRange(0, hMax);
    m_vBar->setRange(0, vMax);
    m_hBar->setPageStep(std::max(1, client.cx));
    m_vBar->setPageStep(std::max(1, client.cy));
    m_bSyncingBars = false;
}

void CKJView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    LayoutScrollBars();
    KeepPageInView();
    update(); // all of it: a window tiled paints the part it had before, not what it gained
}

void CKJView::showEvent(QShowEvent* event)
{
    CView::showEvent(event);
    // A window shown again (restored, tiled) may have missed its sizes while hidden.
    LayoutScrollBars();
    KeepPageInView();
}

void CKJView::KeepPageInView()
{
    if (!m_pContainer || m_pShownPicture)
        return;
    // The page stays in the middle across; a page that fits is centred downwards too,
    // a taller one keeps its top line unless that left the window.
    const CSize client = GetClientSize();
    const int contentTop = GetPageOrigin().y + GetContentTop();
    const int contentBottom = contentTop + GetContentHeight();
    int y;
    if (GetContentHeight() <= client.cy)
        y = CenteredY(client.cy);
    else if (m_scroll.y > contentBottom - client.cy || m_scroll.y + client.cy <= contentTop + kTopGap)
        y = CenteredY(client.cy);
    else
        y = m_scroll.y + client.cy / 2;
    CenterOnPoint(CPoint(CenteredX(client.cx), y));
    SyncFrameRuler();
}

void CKJView::wheelEvent(QWheelEvent* event)
{
    const QPoint steps = event->angleDelta() / 120 * 48;
    ScrollToPosition(CPoint(m_scroll.x - steps.x(), m_scroll.y - steps.y()));
    event->accept();
}

CKJView::PageBox CKJView::ComputePageBox() const
{
    PageBox box;
    CKJDoc* doc = GetProject();
    const CPage* page = m_pCurrentPage;
    if (!doc || !page)
        return box;
    const CHeaderFooterItem* header = page->m_pHeaderBand;
    const CHeaderFooterItem* footer = page->m_pFooterBand;
    const int margin = doc->SiteLook().m_nPageMargin;
    const int pw = page->m_nWidth;
    box.width = std::max({pw, header ? header->m_nWidth : 0, footer ? footer->m_nWidth : 0}) + 224;
    // Page and bands are stacked divs with automatic margins: no gap between them, the
    // body's margin around them.
    box.height = page->m_nHeight + 2 * margin;
    for (const CHeaderFooterItem* band : {header, footer})
        if (band)
            box.height += band->m_nHeight;
    box.left = -margin - (box.width - 2 * margin - pw) / 2;
    box.top = -margin;
    if (header)
        box.top -= header->m_nHeight;
    // The frames grow to the right and downwards from the same corner.
    if (doc->ViewSettings().m_nPreviewFrame == 1) {
        box.width = std::max(box.width, 1024);
        box.height = std::max(box.height, 768);
    } else if (doc->ViewSettings().m_nPreviewFrame == 2) {
        box.width = std::max(box.width, 640);
        box.height = std::max(box.height, 480);
    }
    return box;
}

int CKJView::GetContentTop() const
{
    if (!m_pContainer)
        return 0;
    if (m_pContainer != m_pCurrentPage || !m_pCurrentPage)
        return -20; // the container's name line
    CKJDoc* doc = GetProject();
    const int frame = doc && doc->ViewSettings().m_nPreviewFrame == 1 ? 24
        : doc && doc->ViewSettings().m_nPreviewFrame == 2             ? 60
                                                                      : 0;
    return ComputePageBox().top - frame;
}

int CKJView::GetContentHeight() const
{
    if (!m_pContainer)
        return 0;
    if (m_pContainer != m_pCurrentPage || !m_pCurrentPage)
        return m_pContainer->m_nHeight - GetContentTop();
    CKJDoc* doc = GetProject();
    const int frame = doc && doc->ViewSettings().m_nPreviewFrame == 1 ? 28
        : doc && doc->ViewSettings().m_nPreviewFrame == 2             ? 60
                                                                      : 0;
    const PageBox box = ComputePageBox();
    return box.top + box.height + frame - GetContentTop();
}

// ---------------------------------------------------------------- navigation

void CKJView::RequestRepaint()
{
    const CKJDoc* doc = GetProject();
    if (!doc || !doc->IsEditing()) {
        update();
        return;
    }
    if (m_bRepaintAfterEdit)
        return;
    m_bRepaintAfterEdit = true;
    tessel::GuardedLater(this, [this] {
        if (m_bRepaintAfterEdit) {
            m_bRepaintAfterEdit = false;
            update();
        }
    });
}

bool CKJView::EditOpen() const
{
    const CKJDoc* doc = GetProject();
    return doc && doc->IsEditing();
}

void CKJView::RedrawNow()
{
    // Asked for within an open edit, the paint waits for the edit's end, which asks for where
    // the edit changed the window (what it named, and whatever moved or grew), or for all of
    // it where that is not known: an edit paints once.
    if (EditOpen()) {
        ++m_nRedrawCount;
        RequestRepaint();
        return;
    }
    // Asked for after a change: an open edit names what it changes at its end, one that
    // ended since the last paint has; anything else could have changed every look.
    if (!m_bLooksSettled && !canvas_looks::ChangeOpen())
        canvas_looks::Invalidate();
    ++m_nRedrawCount;
    // (whole, when the window next paints: a command that asks more than once, and the end
    // of the edit before it, paint once)
    update();
}

void CKJView::EnterContainer(CGroupItem* container)
{
    if (!container || container == m_pContainer)
        return;
    ClearInteraction();
    m_navigation.push_back(m_pContainer);
    m_pContainer = container;
    if (container->m_nType == ITEM_PAGE)
        m_pCurrentPage = LaidOut(static_cast<CPage*>(container));
    m_pShownPicture = nullptr;
    CenterPage();
}

std::vector<CGroupItem*> CKJView::ContainerChain() const
{
    std::vector<CGroupItem*> chain = m_navigation;
    chain.push_back(m_pContainer);
    return chain;
}

void CKJView::SetContainerChain(std::vector<CGroupItem*> chain)
{
    m_pContainer = chain.empty() ? nullptr : chain.back();
    if (!chain.empty())
        chain.pop_back();
    m_navigation = std::move(chain);
}

void CKJView::EndDragMode()
{
    if (m_dragMode == DragMode::Idle)
        return;
    m_dragMode = DragMode::Idle;
    update(); // (the window showed the gesture's outline over the picture taken at its start)
}

void CKJView::ResetViewPointers()
{
    ForgetGonePointers();
    update(); // what a restore read back is painted anew
}

void CKJView::ForgetGonePointers()
{
    ClearInteraction();

    CKJDoc* doc = GetProject();
    if (!doc)
        return;
    auto isTop = [doc](const CItem* object) {
        auto in = [object](const auto& list) {
            return std::any_of(list.begin(), list.end(), [object](const auto& o) { return o.get() == object; });
        };
        return in(doc->m_pages) || in(doc->m_masters) || in(doc->m_headerBands) || in(doc->m_footerBands);
    };
    // Every item of the project is listed only for a pointer that is no page, band or
    // master (mostly the view is on a page): a page of 10,000 items is an edit's cost.
    CItemList items;
    bool listed = false;
    auto alive = [&](const CItem* object) {
        if (!object)
            return false;
        if (isTop(object))
            return true;
        if (!listed) {
            doc->CollectAllItems(items);
            listed = true;
        }
        return std::find(items.begin(), items.end(), object) != items.end();
    };
    if (m_pCurrentPage && !isTop(m_pCurrentPage))
        m_pCurrentPage = LaidOut(doc->m_pages.empty() ? nullptr : doc->m_pages.front().get());
    std::erase_if(m_navigation, [&](CItem* c) { return !alive(c); });
    if (m_pContainer && !alive(m_pContainer)) {
        m_pContainer = m_navigation.empty() ? static_cast<CGroupItem*>(m_pCurrentPage) : m_navigation.back();
        if (!m_navigation.empty())
            m_navigation.pop_back();
    }
}

void CKJView::LeaveContainer()
{
    if (m_navigation.empty())
        return;
    ClearInteraction();
    CGroupItem* back = m_navigation.back();
    m_navigation.pop_back();
    m_pContainer = back;
    if (back && back->m_nType == ITEM_PAGE) {
        m_pCurrentPage = LaidOut(static_cast<CPage*>(back));
        if (CViewFrame* frame = GetFrameWnd())
            if (QTreeWidget* tree = frame->GetSiteTree())
                if (QTreeWidgetItem* node = FindNode(tree, back))
                    tree->setCurrentItem(node);
    }
    CenterPage();
}

void CKJView::SetCurrentPage(CItem* page)
{
    if (!page || page->m_nType != ITEM_PAGE)
        return;
    // the same page again still ends what the mouse was doing on it
    ClearInteraction();
    if (page == m_pCurrentPage && page == m_pContainer)
        return;
    m_navigation.clear();
    m_pCurrentPage = LaidOut(static_cast<CPage*>(page));
    m_pContainer = static_cast<CPage*>(page);
    m_pShownPicture = nullptr;
    m_dragMode = DragMode::Idle;
    CenterPage(); // another page may be of another size
}

void CKJView::ShowPicture(CPicture* picture)
{
    m_pShownPicture = picture;
    if (picture) {
        m_navigation.clear();
        m_pCurrentPage = nullptr;
        m_pContainer = nullptr;
    }
    RedrawNow();
}

int CKJView::CenteredY(int clientHeight) const
{
    const int height = GetContentHeight();
    const int contentTop = GetPageOrigin().y + GetContentTop();
    // Too tall for the window: its top stays in view, a little below the window's top.
    if (height > clientHeight)
        return contentTop - kTopGap + clientHeight / 2;
    // The page with its bands (and frame) is centred as a whole, so nothing is cut off.
    if (m_pContainer == m_pCurrentPage)
        return contentTop + height / 2;
    return GetCanvasSize().cy / 2;
}

int CKJView::CenteredX(int clientWidth) const
{
    // A view narrower than the page shows the page's left edge, where its content starts,
    // with a little grey before it: its middle would leave the left part out of sight,
    // as if under the site tree (a window made smaller too).
    constexpr int kLeftMargin = 16;
    return std::min(GetCanvasSize().cx / 2, GetPageOrigin().x - kLeftMargin + clientWidth / 2);
}

void CKJView::CenterPage()
{
    if (!m_pContainer)
        return;
    const CSize client = GetClientSize();
    CenterOnPoint(CPoint(CenteredX(client.cx), CenteredY(client.cy)));
    SyncFrameRuler();
    RedrawNow();
}

bool CKJView::EnsureCurrentContainer()
{
    CKJDoc* doc = GetProject();
    if (!m_pContainer && doc && !doc->m_pages.empty())
        SetCurrentPage(doc->m_pages.front().get());
    return m_pContainer != nullptr;
}

void CKJView::ShowPageAfresh(CItem* page)
{
    m_navigation.clear();
    m_pContainer = nullptr;
    m_pCurrentPage = nullptr;
    SetCurrentPage(page);
}

void CKJView::SyncFrameRuler()
{
    CViewFrame* frame = GetFrameWnd();
    if (!frame)
        return;
    frame->SetRulerOffset(GetPageOrigin().x - m_scroll.x);
    frame->RepaintRulerStrip(-2000, 18, 2000, 32);
    frame->SetRulerText(m_strInfoText);
}

void CKJView::SetInfoText(const CString& text)
{
    m_strInfoText = text;
    if (CViewFrame* frame = GetFrameWnd())
        frame->SetRulerText(text);
}

// ---------------------------------------------------------------- view state

void CKJView::FillSiteTree()
{
    CKJDoc* doc = GetProject();
    CViewFrame* frame = GetFrameWnd();
    QTreeWidget* tree = frame ? frame->GetSiteTree() : nullptr;
    if (!doc || !tree)
        return;
    ::FillSiteTree(*tree, *doc);
}

void CKJView::RefreshTextureEntries()
{
    CKJDoc* doc = GetProject();
    CViewFrame* frame = GetFrameWnd();
    if (doc && frame && frame->GetSiteTree())
        AddTextureNodes(*frame->GetSiteTree(), *doc);
}

int CKJView::GetGridStepX() const
{
    CKJDoc* doc = GetProject();
    return std::clamp(doc ? doc->ViewSettings().m_nGridX : kMinGridStep, kMinGridStep, kMaxGridStep);
}

int CKJView::GetGridStepY() const
{
    CKJDoc* doc = GetProject();
    return std::clamp(doc ? doc->ViewSettings().m_nGridY : kMinGridStep, kMinGridStep, kMaxGridStep);
}

// ---------------------------------------------------------------- painting

QImage CKJView::RenderClient() { return RenderClient(GatherPaintInputs()); }

QImage CKJView::RenderClient(const PaintInputs& inputs)
{
    const QSize size(std::max(1, inputs.clientW), std::max(1, inputs.clientH));
    // (An image a caller still holds is left to it.)
    if (m_clientImage.size() != size || !m_clientImage.isDetached())
        m_clientImage = QImage(size, QImage::Format_RGB32);
    FillGround(QRect(QPoint(0, 0), size), inputs);
    {
        CDC dc(&m_clientImage);
        Paint(&dc, inputs);
    }
    return m_clientImage;
}

void CKJView::FillGround(const QRect& area, const PaintInputs& in)
{
    // The page's box is filled opaquely by the page's own drawing: the grey goes only
    // around it (each fill of the client is a pass over all its pixels).
    QRegion grey(area);
    if (const std::optional<QRect> page = OpaquePageBox(in))
        grey -= *page;
    QPainter painter(&m_clientImage);
    for (const QRect& part : grey)
        painter.fillRect(part, QColor(64, 64, 64));
}

void CKJView::RenderClientRegion(const QRect& region, const PaintInputs& in)
{
    FillGround(region, in);
    // Drawn from scratch within the region: the page's look is neither used nor changed.
    const canvas_looks::CWindowRegionPaint regionPaint;
    CDC dc(&m_clientImage);
    dc.IntersectClipRect(region.left(), region.top(), region.right() + 1, region.bottom() + 1);
    Paint(&dc, in);
}

CKJView::PaintInputs CKJView::GatherPaintInputs() const
{
    PaintInputs in;
    in.doc = GetProject();
    in.picture = m_pShownPicture;
    in.container = m_pContainer;
    in.page = m_pCurrentPage;
    in.navigation = m_navigation.size();
    const CSize client = GetClientSize();
    in.clientW = client.cx;
    in.clientH = client.cy;
    const CPoint origin = GetPageOrigin();
    in.originX = origin.x - m_scroll.x;
    in.originY = origin.y - m_scroll.y;
    if (m_pContainer) {
        in.containerW = m_pContainer->m_nWidth;
        in.containerH = m_pContainer->m_nHeight;
    }
    CKJDoc* doc = in.doc;
    if (!doc)
        return in;
    const CViewSettings& view = doc->ViewSettings();
    in.frame = view.m_nPreviewFrame;
    if (view.m_bGridOn) {
        in.gridX = GetGridStepX();
        in.gridY = GetGridStepY();
    }
    if (view.m_bShowGuides)
        for (const auto& guide : doc->m_guides)
            in.guides.push_back({guide->m_nPosition, bool(guide->m_bVertical), bool(guide->m_bHorizontal)});
    in.siteGround = doc->m_websiteBackground.DrawingKey();
    in.allPagesGround = doc->m_allPagesBackground.DrawingKey();
    in.stretch = doc->SiteLook().m_bStretchToBrowser != 0;
    if (CPage* page = m_pCurrentPage) {
        in.box = ComputePageBox();
        in.pageW = page->m_nWidth;
        in.pageH = page->m_nHeight;
        for (int side = 0; side < 4; ++side)
            in.borders[side] = page->m_nEffBorder[side];
        in.headerInFront = page->m_nHeaderZIndex > 0; // raised over the page (a menu in the band)
        in.header = page->m_pHeaderBand;
        in.footer = page->m_pFooterBand;
        if (in.header) {
            in.headerW = in.header->m_nWidth;
            in.headerH = in.header->m_nHeight;
        }
        if (in.footer) {
            in.footerW = in.footer->m_nWidth;
            in.footerH = in.footer->m_nHeight;
        }
        if (in.frame == 1) {
            in.title = page->m_title.ToQString();
            in.address =
                WithOneSlash(doc->Publishing().m_strRootUrl) + WithOneSlash(GetFolderPath(page)) + page->GetFileName();
        }
    }
    return in;
}

QRegion CKJView::HandlesBox() const
{
    std::vector<QRect> boxes;
    if (!m_pContainer || m_pShownPicture)
        return QRegion();
    for (const auto& child : m_pContainer->GetChildren())
        if (child->m_bSelected) {
            QRect box;
            for (int n = HANDLE_TOP_LEFT; n <= HANDLE_LAST; ++n)
                box |= PageRectToClient(child->GetHandleRect(n)).adjusted(-1, -1, 1, 1);
            boxes.push_back(box);
        }
    const CSize client = GetClientSize();
    return canvas_looks::DamageRegion(boxes, QRect(0, 0, std::max(1, client.cx), std::max(1, client.cy)));
}

std::optional<QRegion> CKJView::EditedClientRegion()
{
    CKJDoc* doc = GetProject();
    // The items named lie in what the view shows: the page, or the box it shows entered.
    if (!doc || !kept_state::On(KeptState::WindowRegions) || !m_shownKey || m_pShownPicture || !m_pContainer
        || (m_dragMode != DragMode::Idle && !m_bEndingGesture) || !doc->EditBeingTold()
        || doc->EditBeingTold()->NamedItemsOf() != m_pContainer)
        return std::nullopt;
    const PaintInputs inputs = GatherPaintInputs();
    if (!(*m_shownKey == inputs))
        return std::nullopt;
    const QRect whole(0, 0, inputs.clientW, inputs.clientH);
    if (whole.isEmpty() || m_clientImage.size() != whole.size())
        return std::nullopt;
    const QPoint origin(inputs.originX, inputs.originY);
    const std::optional<QRegion> region = m_pContainer == m_pCurrentPage
        ? m_pCurrentPage->CanvasRegionSinceWindowPaint(origin, whole, whole.size(), inputs.box.width)
        : EnteredBoxRegionSinceWindowPaint(*m_pContainer, origin, whole, whole.size());
    if (!region)
        return std::nullopt;
    // (the handles of the selection as the window shows it and as it stands now; a gesture
    // ending asks for where its outline showed as it ends: EndDragFeedback)
    m_bRegionAtGestureEnd = m_bEndingGesture;
    return (*region | m_shownHandles | HandlesBox()) & whole;
}

std::optional<QRect> CKJView::OpaquePageBox(const PaintInputs& in)
{
    if (in.picture || !in.container || in.container != in.page || !in.doc)
        return std::nullopt;
    if (in.box.width <= 0 || in.box.height <= 0)
        return std::nullopt;
    return QRect(in.box.left + in.originX, in.box.top + in.originY, in.box.width, in.box.height);
}

void CKJView::paintEvent(QPaintEvent* event)
{
    const PaintInputs inputs = GatherPaintInputs();
    const QRect whole(0, 0, std::max(1, inputs.clientW), std::max(1, inputs.clientH));
    const QRegion asked = event->region() & whole;
    QPainter painter(this);
    // Asked for a part (an edit's region): only that is drawn, from scratch, each of its
    // rectangles on its own (two items far apart: two small areas); the window keeps the rest.
    if (asked != QRegion(whole) && m_dragMode == DragMode::Idle && kept_state::On(KeptState::WindowRegions)
        && m_clientImage.size() == whole.size() && m_clientImage.isDetached()) {
        const QRegion parts = asked.rectCount() > canvas_looks::kDamageRects ? QRegion(asked.boundingRect()) : asked;
        for (const QRect& part : parts) {
            RenderClientRegion(part, inputs);
            painter.drawImage(part, m_clientImage, part);
        }
    } else {
        const QImage image = DragFeedbackImage(inputs);
        painter.drawImage(0, 0, image);
    }
    painter.fillRect(QRect(width() - m_vBar->width(), height() - m_hBar->height(), m_vBar->width(), m_hBar->height()),
                     palette().window());
    m_shownKey = inputs;
    m_shownHandles = HandlesBox();
}

void CKJView::OnDraw(CDC* dc) { Paint(dc, GatherPaintInputs()); }

void CKJView::Paint(CDC* dc, const PaintInputs& in)
{
    m_bLooksSettled = false;
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetViewportOrg(in.originX, in.originY);
    dc->SetViewportExt(1, 1);
    dc->SetWindowExt(1, 1);
    if (in.picture)
        DrawPicture(dc, in);
    else if (!in.container)
        DrawNoContainer(dc, in);
    else if (in.container == in.page)
        DrawPage(dc, in);
    else
        DrawContainer(dc, in);
    if (!in.container || in.picture)
        return;
    DrawGrid(dc, in);
    // (the handles' boxes are the region's own part: m_shownHandles and HandlesBox)
    for (const auto& child : in.container->GetChildren())
        if (child->m_bSelected)
            child->DrawHandles(dc);
    DrawGuides(dc, in);
}

void CKJView::DrawPicture(CDC* dc, const PaintInputs& in)
{
    CDib& dib = in.picture->m_rendering.IsValid() ? in.picture->m_rendering : in.picture->m_picture;
    const int w = dib.IsValid() ? dib.GetWidth() : 0, h = dib.IsValid() ? dib.GetHeight() : 0;
    if (dib.IsValid())
        dib.DrawTransparent(dc, -w / 2, -h / 2);
    DrawLabel(dc, 0, -16, CString::Formatted(" [ %d x %d ]", w, h));
}

void CKJView::DrawNoContainer(CDC* dc, const PaintInputs& in)
{
    CKJDoc* doc = in.doc;
    if (!doc)
        return;
    CFillStyle& fill = doc->m_websiteBackground;
    const bool transparent = tessel::ColorIsUnset(fill.m_crColor);
    CString label = transparent ? CString("Transparent") : ColorToHtml(fill.m_crColor);
    if (!transparent)
        dc->FillSolidRect(-3000, -3000, 6000, 6000, fill.m_crColor & 0xFFFFFF);
    CDib* picture = nullptr;
    if (fill.m_nKind == CFillStyle::KindPicture && fill.m_pPicture)
        picture = fill.m_pPicture->m_rendering.IsValid() ? &fill.m_pPicture->m_rendering : &fill.m_pPicture->m_picture;
    else if (fill.m_nKind == CFillStyle::KindGradient && fill.m_bitmap->IsValid())
        picture = &fill.m_bitmap.Edit();
    if (picture && picture->IsValid()) {
        picture->DrawTransparent(dc, 0, 0);
        label += CString::Formatted(" [ %d x %d ]", picture->GetWidth(), picture->GetHeight());
    }
    DrawLabel(dc, 0, -16, label);
}

void CKJView::DrawPage(CDC* dc, const PaintInputs& in)
{
    CKJDoc* doc = in.doc;
    CPage* page = in.page;
    if (!doc || !page)
        return;
    CHeaderFooterItem* header = in.header;
    CHeaderFooterItem* footer = in.footer;
    const int pw = in.pageW, ph = in.pageH;
    const int left = in.box.left, top = in.box.top, width = in.box.width, height = in.box.height;

    if (in.frame == 1) {
        dc->FillSolidRect(left - 4, top - 24, width + 4, 24, kFrameBlue);
        dc->FillSolidRect(left - 4, top - 24, 4, height + 48, kFrameBlue);
        dc->FillSolidRect(left + width, top - 24, 4, height + 48, kFrameBlue);
        dc->FillSolidRect(left - 4, top + height + 24, width + 8, 4, kFrameBlue);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(0, 0, 0));
        dc->TextOut(left + 3, top - 20, in.title);
        dc->SetTextColor(RGB(255, 255, 255));
        dc->TextOut(left + 2, top - 21, in.title);
        // The window buttons are Wingdings codes; the Symbol item's mapping turns them
        // into the characters the fonts here have.
        CFont symbols;
        symbols.CreatePointFont(140, "Wingdings", dc);
        LOGFONT symbolFace{};
        symbols.GetLogFont(&symbolFace);
        const QString buttons = SymbolGlyphText(symbolFace, 'y') + SymbolGlyphText(symbolFace, 'x');
        CFont* oldFont = dc->SelectObject(&symbols);
        dc->SetTextColor(RGB(0, 0, 0));
        dc->TextOut(left + width - 37, top - 21, buttons);
        dc->SetTextColor(RGB(255, 255, 255));
        dc->TextOut(left + width - 38, top - 22, buttons);
        dc->SelectObject(oldFont);
        for (int i = 0; i < 24; ++i) {
            const int g = 192 + 2 * i;
            dc->FillSolidRect(left, top + height + i, width, 1, RGB(g, g, g));
        }
        dc->FillSolidRect(left, top + height, width, 1, RGB(122, 122, 122));
        DrawLabel(dc, left + 2, top + height + 6, in.address);
    } else if (in.frame == 2) {
        CPen pen(PS_SOLID, 6, RGB(222, 222, 222));
        CPen* oldPen = dc->SelectObject(&pen);
        CGdiObject* oldBrush = dc->SelectStockObject(BLACK_BRUSH);
        dc->RoundRect(left - 60, top - 60, left + width + 60, top + height + 60, 24, 24);
        dc->SelectStockObject(BLACK_PEN);
        if (oldBrush)
            dc->SelectObject(oldBrush);
        (void)oldPen;
    }

    PaintBrowserGround(dc, doc->m_websiteBackground, CRect(left, top, left + width, top + height));

    int x0 = 0, x1 = pw;
    if (in.stretch) {
        x0 = (pw - width) / 2;
        x1 = x0 + width;
    }
    doc->m_allPagesBackground.Paint(dc, x0, 0, x1, ph);

    auto paintHeader = [&] {
        const int saved = dc->SaveDC();
        dc->OffsetViewportOrg((pw - in.headerW) / 2, -in.headerH);
        header->DrawOnCanvas(dc, width);
        dc->RestoreDC(saved);
    };
    if (header && !in.headerInFront)
        paintHeader();
    {
        const int saved = dc->SaveDC();
        page->DrawCanvas(dc, width); // fill, masters, items and the objects cloned onto it
        dc->RestoreDC(saved);
    }
    DrawFocusFrame(dc, in.borders, pw, ph);
    if (footer) {
        const int saved = dc->SaveDC();
        dc->OffsetViewportOrg((pw - in.footerW) / 2, ph);
        footer->DrawOnCanvas(dc, width);
        dc->RestoreDC(saved);
    }
    if (header && in.headerInFront)
        paintHeader();
}

void CKJView::DrawContainer(CDC* dc, const PaintInputs& in)
{
    CKJDoc* doc = in.doc;
    CGroupItem* container = in.container;
    const int w = in.containerW, h = in.containerH;
    const bool master = container->m_nType == ITEM_MASTER && doc;
    if (master) {
        // A master shows on its pages over the colour and picture the site shows behind them.
        PaintBrowserGround(dc, doc->m_websiteBackground, CRect(0, 0, w + 1, h + 1));
    } else if (container->m_pFill && tessel::ColorIsUnset(container->m_pFill->m_crColor)) {
        // Checkerboard: what shows through a transparent container.
        dc->FillCheckerRect(CRect(0, 0, w + 1, h + 1), 4, RGB(255, 255, 255), RGB(204, 204, 204));
    }
    if (master) {
        doc->m_allPagesBackground.Paint(dc, 0, 0, w + 1, h + 1);
        // and over them the colour and picture of the first page that shows it (a style
        // that colours every page gives its pages their own fill, not the site's)
        for (const auto& page : doc->m_pages) {
            if (page->m_pMaster1 != container && page->m_pMaster2 != container)
                continue;
            if (!tessel::ColorIsUnset(page->m_crLayoutBack))
                dc->FillSolidRect(0, 0, w + 1, h + 1, page->m_crLayoutBack & 0xFFFFFF);
            if (page->m_pFill)
                page->m_pFill->Paint(dc, 0, 0, w + 1, h + 1);
            break;
        }
    }
    dc->SetBkMode(TRANSPARENT);
    CGdiObject* oldFont = dc->SelectStockObject(ANSI_VAR_FONT);
    // One numbered tab under the slider per slide.
    if (auto* slider = dynamic_cast<CSliderItem*>(container))
        for (int i = 0; i < int(slider->m_frames.size()); ++i) {
            dc->FillSolidRect(24 * i, h + 4, 20, 20, RGB(255, 255, 255));
            dc->SetTextColor(RGB(0, 0, 0));
            CRect r(24 * i, h + 8, 24 * i + 20, h + 24);
            dc->DrawText(CString::Formatted("%d", i + 1), &r, DT_CENTER | DT_SINGLELINE);
        }
    dc->SetTextColor(RGB(255, 255, 255));
    dc->TextOut(0, -20, CString::Formatted("%s [ %d x %d ]", container->m_strName.GetString(), w, h));
    if (oldFont)
        dc->SelectObject(oldFont);
    if (in.navigation != 0) {
        dc->FillSolidRect(w - 15, -19, 15, 15, RGB(255, 255, 255));
        CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
        dc->MoveTo(w - 12, -16);
        dc->LineTo(w - 3, -7);
        dc->MoveTo(w - 4, -16);
        dc->LineTo(w - 13, -7);
        if (oldPen)
            dc->SelectObject(oldPen);
    }
    const int saved = dc->SaveDC();
    DrawEnteredBox(dc, *container); // (what it drew kept, for the region after an edit)
    dc->RestoreDC(saved);
    DrawFocusFrame(dc, container->m_nEffBorder, w, h);
}

void CKJView::DrawGrid(CDC* dc, const PaintInputs& in)
{
    const int stepX = in.gridX, stepY = in.gridY;
    QImage* image = stepX > 0 && stepY > 0 ? dc->Image() : nullptr;
    if (!image)
        return;
    const CPoint origin = dc->GetViewportOrg();
    for (int y = stepY; y < in.containerH; y += stepY) {
        const int dy = y + origin.y;
        if (dy < 0 || dy >= image->height())
            continue;
        auto* row = reinterpret_cast<QRgb*>(image->scanLine(dy));
        for (int x = stepX; x < in.containerW; x += stepX) {
            const int dx = x + origin.x;
            if (dx >= 0 && dx < image->width())
                row[dx] ^= 0x00FFFFFFu;
        }
    }
}

void CKJView::DrawGuides(CDC* dc, const PaintInputs& in)
{
    if (in.guides.empty())
        return;
    CPen pen(PS_DOT, 1, RGB(0, 0, 255));
    CPen* oldPen = dc->SelectObject(&pen);
    for (const PaintInputs::GuideLine& guide : in.guides) {
        const int p = guide.position;
        if (guide.vertical) {
            dc->MoveTo(p, -6000);
            dc->LineTo(p, 6000);
        }
        if (guide.horizontal) {
            dc->MoveTo(-6000, p);
            dc->LineTo(6000, p);
        }
    }
    dc->SelectObject(oldPen);
}
