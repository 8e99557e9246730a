/*
 * Implements the project window frame: a site tree on the left, the page view on the right, a
 * ruler strip along the top and a draggable divider between the two. RecalcLayout places both
 * children by hand from m_nTreeWidth. The mouse handlers change that width while the divider is
 * dragged and store it in the profile on release, and the constructor reads it back. PaintStrip
 * draws the ruler, whose zero follows the view's left edge plus m_nRulerOffset. Both preview
 * commands go through PreparePreview, which finds a page and a folder in a temporary directory the
 * frame keeps for its lifetime.
 */
#include "app/ChildFrame.h"
#include "framework/ui/EventGuard.h"

#include "controls/HtmlView.h"
#include "app/SiteTreeCtrl.h"
#include "document/KJDoc.h"
#include "editor/KJView.h"
#include "resources/CommandIds.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Profile.h"
#include "model/Page.h"
#include "framework/core/Dc.h"
#include "framework/ui/DocView.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QPainter>
#include <QtWidgets/QLayout>
#include <algorithm>
#include <cstdlib>

CChildFrame::CChildFrame()
{
    setObjectName(QStringLiteral("CChildFrame"));
    OnCommand(ID_PAGE_PREVIEW, [this] { OnPagePreview(); });
    OnCommand(ID_PAGE_PREVIEW_BROWSER, [this] { OnPagePreviewInBrowser(); });
    setMouseTracking(true);
    // With this flag Qt does not clear the background, so PaintStrip has to cover what the
    // children leave exposed: the ruler rows and the divider strip.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The tree keeps the width the user last dragged it to.
    m_nTreeWidth = std::clamp(GetProfileInt("Settings", "TreeWidth", m_nTreeWidth), int(kMinTreeWidth), 2000);
}

CChildFrame::~CChildFrame() = default;

CString CChildFrame::FrameTitle() const
{
    const CDocument* doc = GetActiveDocument();
    const CString title = CMDIChildWnd::FrameTitle();
    // A modified project shows a trailing asterisk in the frame title.
    return doc && doc->IsModified() ? title + "*" : title;
}

BOOL CChildFrame::OnCreateClient(CView* view)
{
    // The tree is created before the base class sets up the view, so RecalcLayout finds both
    // children in place.
    m_pSiteTree = new CSiteTreeCtrl(this);
    m_pSiteTree->show();
    if (!CMDIChildWnd::OnCreateClient(view))
        return FALSE;
    delete layout(); // the frame places tree and view itself
    view->setParent(this);
    view->show();
    RecalcLayout();
    return TRUE;
}

QTreeWidget* CChildFrame::GetSiteTree() const { return m_pSiteTree; }

void CChildFrame::RecalcLayout()
{
    // With a width of 1000 and a tree width of 200, the tree spans x 0 to 198 and the view starts
    // at 202 with width 798. Columns 199 to 201 are the divider, the same span InSplitterGap
    // accepts.
    const int h = std::max(0, height() - kRulerHeight);
    if (m_pSiteTree)
        m_pSiteTree->setGeometry(0, kRulerHeight, std::max(1, m_nTreeWidth - 1), h);
    if (CView* view = GetActiveView())
        view->setGeometry(m_nTreeWidth + 2, kRulerHeight, std::max(1, width() - m_nTreeWidth - 2), h);
    update();
}

void CChildFrame::SetTreeWidth(int width)
{
    // Only a lower bound is applied here. The constructor also caps the stored width at 2000, but
    // a drag can go past that.
    m_nTreeWidth = std::max(kMinTreeWidth, width);
    RecalcLayout();
}

int CChildFrame::RulerZeroX() const
{
    const CView* view = GetActiveView();
    // Before a view exists, this falls back to the x where RecalcLayout would place it.
    return (view ? view->x() : m_nTreeWidth + 2) + m_nRulerOffset;
}

BOOL CChildFrame::SetRulerText(const CString& text)
{
    // Skipping an unchanged text avoids a repaint. The counter below counts only real changes.
    if (text == m_strRulerText)
        return TRUE;
    m_strRulerText = text;
    ++m_nRulerTextRepaints;
    // Unlike RepaintRulerStrip, this repaints at once rather than waiting for the next paint.
    repaint(QRect(1, 1, 2999, 15));
    return TRUE;
}

void CChildFrame::RepaintRulerStrip(int, int top, int, int bottom)
{
    // The strip spans the whole frame width whatever the page offset. (Painted when the
    // window next paints: asked for within an edit, a paint now would draw the canvas under
    // it before the edit's end.)
    update(QRect(0, top, width(), std::max(0, bottom - top)));
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    tessel::GuardEvent([&] {
        CMDIChildWnd::resizeEvent(event);
        // Always: the window state of a frame inside an MDI window says nothing about its
        // size, and a skipped layout left the view at its old (or no) size.
        RecalcLayout();
    });
}

void CChildFrame::paintEvent(QPaintEvent*)
{
    tessel::GuardEvent(
        [&] {
            CDC dc(this);
            PaintStrip(&dc);
        },
        tessel::FailureNotice::Later);
}

void CChildFrame::PaintStrip(CDC* dc)
{
    dc->SetBkMode(TRANSPARENT);
    // The grey bar is 8 pixels wide and centred on the divider, four pixels either side of the
    // tree edge.
    dc->FillSolidRect(m_nTreeWidth - 4, kRulerHeight, 8, 2000, RGB(0xC0, 0xC0, 0xC0));

    CFont labelFont, textFont;
    labelFont.CreatePointFont(80, "Verdana", dc);
    textFont.CreatePointFont(100, "Verdana", dc);
    CFont* oldFont = dc->SelectObject(&textFont);

    for (int row = 0; row < kRulerHeight; ++row) {
        // Rows 0 to 15 go from 255 down to 225, and row 16 continues at 224, so the ruler shading
        // has no step where the formula changes.
        const int g = row < 16 ? 255 - 2 * row : 192 + 2 * row;
        dc->FillSolidRect(-2000, row, 4000 + std::max(0, width()), 1, RGB(g, g, g));
    }
    dc->FillSolidRect(0, 0, 1, 32, RGB(0x80, 0x80, 0x80));
    dc->FillSolidRect(0, 0, std::max(2000, width()), 1, RGB(0x80, 0x80, 0x80));

    CRect client(0, 0, width(), height());
    dc->DrawText(m_strRulerText, &client, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);

    dc->SelectObject(&labelFont);
    const int saved = dc->SaveDC();
    // Moving the origin to the ruler zero lets the ticks use page coordinates. RestoreDC below
    // undoes the origin and the text alignment.
    dc->SetViewportOrg(RulerZeroX(), 0);
    dc->SetTextAlign(TA_RIGHT);
    dc->SetTextColor(RGB(0, 0, 0));
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    auto tick = [dc](int x, int from) {
        dc->MoveTo(x, from);
        dc->LineTo(x, kRulerHeight);
    };
    // Ticks every 100 start at y 22, halfway ticks at 28 and ticks every 10 at 30, all ending at
    // the ruler's bottom.
    for (int x = -2000; x <= 1900; x += 100)
        tick(x, 22);
    for (int x = -1950; x <= 1950; x += 100)
        tick(x, 28);
    for (int x = -1980; x <= 1990; x += 10)
        tick(x, 30);
    // With right alignment, each label ends 2 pixels left of its tick, and negative positions show
    // their absolute value.
    for (int x = -1900; x <= 1900; x += 100)
        dc->TextOut(x - 2, 18, CString::Formatted("%d", std::abs(x)));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    dc->SelectObject(&red);
    dc->MoveTo(0, 22);
    dc->LineTo(0, 22 + 32);
    if (oldPen)
        dc->SelectObject(oldPen);
    dc->RestoreDC(saved);
    dc->SelectObject(oldFont);
}

bool CChildFrame::InSplitterGap(QPoint at) const
{
    // Only the strip between tree and view: a press the view leaves unhandled reaches
    // the frame too, and must not move the divider.
    if (at.y() <= kRulerHeight || at.x() < m_nTreeWidth - 1 || at.x() >= m_nTreeWidth + 2)
        return false;
    const QWidget* child = childAt(at);
    return !child
        || (child != m_pSiteTree && child != GetActiveView() && !m_pSiteTree->isAncestorOf(child)
            && !(GetActiveView() && GetActiveView()->isAncestorOf(child)));
}

void CChildFrame::mousePressEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] {
        // Only a left press inside the divider strip starts a drag. Other presses go on to the
        // base class.
        if (event->button() == Qt::LeftButton && InSplitterGap(event->position().toPoint())) {
            // The pressed button keeps the mouse with the frame until it is released.
            setCursor(Qt::SizeHorCursor);
            m_bDragging = true;
            event->accept();
            return;
        }
        CMDIChildWnd::mousePressEvent(event);
    });
}

void CChildFrame::mouseMoveEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] {
        if (m_bDragging || InSplitterGap(event->position().toPoint()))
            setCursor(Qt::SizeHorCursor);
        else
            unsetCursor();
        // While dragging, the tree edge follows the mouse x directly.
        if (m_bDragging)
            SetTreeWidth(int(event->position().x()));
    });
}

void CChildFrame::mouseReleaseEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] {
        if (m_bDragging) {
            m_bDragging = false;
            // The width is written once, at the end of the drag, not on every move. The release
            // that ends a drag is not passed on to the base class.
            WriteProfileInt("Settings", "TreeWidth", m_nTreeWidth);
            return;
        }
        CMDIChildWnd::mouseReleaseEvent(event);
    });
}

bool CChildFrame::PreparePreview(CKJView*& view, CPage*& page, CString& folder, const char* mode)
{
    view = dynamic_cast<CKJView*>(GetActiveView());
    CKJDoc* doc = view ? view->GetProject() : nullptr;
    if (!doc)
        return false;
    // With no current container, the first page of the project becomes current, so a preview has a
    // page to show.
    if (!view->CurrentContainer() && !doc->m_pages.empty())
        view->SetCurrentPage(doc->m_pages.front().get());
    page = view->CurrentPage();
    if (!page)
        return false;
    // The temporary directory is created on first use and reused by later previews in this frame.
    // Each mode gets its own subfolder.
    if (!m_previewFolder)
        m_previewFolder = std::make_unique<QTemporaryDir>();
    if (!m_previewFolder->isValid())
        return false;
    const QString path = m_previewFolder->filePath(QString::fromLatin1(mode));
    QDir().mkpath(path);
    folder = CString::FromQString(path);
    return true;
}

void CChildFrame::OnPagePreview()
{
    CKJView* view = nullptr;
    CPage* page = nullptr;
    CString folder;
    if (!PreparePreview(view, page, folder, "preview"))
        return;
    CString error;
    const CString file = GeneratePagePreview(*view->GetProject(), page, 0, folder, &error);
    // An empty file name means failure. A message is shown only if an error text came back.
    if (file.IsEmpty()) {
        if (!error.IsEmpty())
            AfxMessageBox(error, MB_ICONEXCLAMATION);
        return;
    }
    DPreview dlg(this);
    // A page 1200 pixels wide gives a content width of 1300; pages narrower than 924 get 1024.
    dlg.m_nContentWidth = std::max(1024, page->m_nWidth + 100);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int desktop = screen ? screen->availableGeometry().height() : 800;
    // A 768-pixel desktop gives a height of 668; desktops of 800 or more, or no screen at all,
    // give 700.
    dlg.m_nContentHeight = desktop < 800 ? desktop - 100 : 700;
    dlg.m_strAddress = file;
    dlg.m_strCaption = page->m_title.GetUtf8();
    dlg.DoModal();
}

void CChildFrame::OnPagePreviewInBrowser()
{
    CKJView* view = nullptr;
    CPage* page = nullptr;
    CString folder;
    if (!PreparePreview(view, page, folder, "browser"))
        return;
    CString error;
    const CString file = GeneratePagePreview(*view->GetProject(), page, 1, folder, &error);
    if (file.IsEmpty()) {
        if (!error.IsEmpty())
            AfxMessageBox(error, MB_ICONEXCLAMATION);
        return;
    }
    ShowInDefaultBrowser(file);
}
