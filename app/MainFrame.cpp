/*
 * Builds the designer's main window and two helper widgets: a splash picture and a hidden Find
 * list. OnCreate lays out four toolbars from command-id lists, names each bar, adds the status bar
 * and the Find bar, and starts a two-second timer. ShowSplash puts the splash on screen, and the
 * first OnTimer tick deletes it. GetMessageString and GetToolTipText both read one string-table
 * entry and split it at its first newline into a prompt and a tooltip. Event handlers run their
 * work inside tessel::GuardEvent.
 */
#include "app/MainFrame.h"

#include "app/AppResources.h"
#include "app/Artwork.h"
#include "framework/ui/DocView.h"
#include "framework/ui/EventGuard.h"
#include "framework/ui/Translation.h"
#include "framework/ui/WinApp.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

namespace {
constexpr int kMaxTipChars = 79;
}

// ---- CSplashWnd

CSplashWnd::CSplashWnd() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Tessel Web Designer"));
    // The frame owns the splash and deletes it itself in OnTimer or its destructor. If Qt deleted
    // it on close, m_pSplash would be left pointing at a freed widget.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(402, 349);
    setCursor(Qt::ArrowCursor);
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    tessel::GuardEvent(
        [&] {
            QPainter p(this);
            // The dark fill is painted first and the picture is drawn at (1,1), so any area the
            // picture leaves uncovered shows this colour. With a null picture the window is plain
            // fill.
            p.fillRect(rect(), QColor(0x30, 0x3a, 0x4a));
            if (!m_picture.isNull())
                p.drawImage(QPoint(1, 1), m_picture);
        },
        tessel::FailureNotice::Later);
}

// Clicking the splash does nothing: only the frame's timer closes it.
void CSplashWnd::mousePressEvent(QMouseEvent*) {}

// ---- CFindBar

CFindBar::CFindBar(QWidget* parent) : QWidget(parent), m_list(new QTreeWidget(this))
{
    setWindowTitle(QStringLiteral("Find"));
    m_list->setObjectName(QStringLiteral("1078"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({UiTranslate("Item").ToQString(), UiTranslate("Page").ToQString()});
    m_list->header()->resizeSection(0, 400);
    m_list->header()->resizeSection(1, 100);
    // The template's size: 513 x 79 dialog units.
    m_sizeDocked = m_sizeFloating = QSize(770, 128);
}

// Docked requests with LM_STRETCH return 32767 along the requested axis (width when LM_HORZ is
// set). Other docked requests return the docked size. For floating requests, length is the new
// height under LM_LENGTHY and otherwise the new width; it is stored in m_sizeFloating, and also in
// m_sizeDocked while m_bChangeDockedSize is set. Example: LM_LENGTHY with length 200 and floating
// size 770x128 stores 770x200 and returns it.
QSize CFindBar::CalcDynamicLayout(int length, unsigned mode)
{
    if (mode & (LM_HORZDOCK | LM_VERTDOCK)) {
        if (mode & LM_STRETCH)
            return (mode & LM_HORZ) ? QSize(32767, m_sizeDocked.height()) : QSize(m_sizeDocked.width(), 32767);
        return m_sizeDocked;
    }
    if (mode & LM_MRUWIDTH)
        return m_sizeFloating;
    if (mode & LM_LENGTHY) {
        m_sizeFloating.setHeight(length);
        if (m_bChangeDockedSize)
            m_sizeDocked.setHeight(length);
        return QSize(m_sizeFloating.width(), length);
    }
    m_sizeFloating.setWidth(length);
    if (m_bChangeDockedSize)
        m_sizeDocked.setWidth(length);
    return QSize(length, m_sizeFloating.height());
}

void CFindBar::resizeEvent(QResizeEvent* event)
{
    tessel::GuardEvent([&] {
        // The list always fills the whole bar.
        m_list->setGeometry(rect());
        QWidget::resizeEvent(event);
    });
}

// ---- CMainFrame

CMainFrame::CMainFrame() { setAcceptDrops(true); }

// Deletes the splash only when the timer never fired; otherwise m_pSplash is already null.
CMainFrame::~CMainFrame() { delete m_pSplash; }

int CMainFrame::OnCreate()
{
    setObjectName(QStringLiteral("CMainFrame"));
    const std::vector<CToolBar::Button> top{
        {ID_FILE_NEW, CommandIcon(ID_FILE_NEW)},
        {ID_FILE_OPEN_PROJECT, CommandIcon(ID_FILE_OPEN_PROJECT)},
        {ID_FILE_SAVE, CommandIcon(ID_FILE_SAVE)},
        {ID_SEPARATOR, {}},
        {ID_EDIT_CUT, CommandIcon(ID_EDIT_CUT)},
        {ID_EDIT_COPY, CommandIcon(ID_EDIT_COPY)},
        {ID_EDIT_PASTE, CommandIcon(ID_EDIT_PASTE)},
        {ID_EDIT_UNDO, CommandIcon(ID_EDIT_UNDO)},
        {ID_SEPARATOR, {}},
        {ID_ITEM_FONT, CommandIcon(ID_ITEM_FONT)},
        {ID_ITEM_TEXT_COLOR, CommandIcon(ID_ITEM_TEXT_COLOR)},
        {ID_LARGER_FONT, CommandIcon(ID_LARGER_FONT)},
        {ID_SMALLER_FONT, CommandIcon(ID_SMALLER_FONT)},
        {ID_BOLD, CommandIcon(ID_BOLD)},
        {ID_ITALIC, CommandIcon(ID_ITALIC)},
        {ID_UNDERLINE, CommandIcon(ID_UNDERLINE)},
        {ID_SEPARATOR, {}},
        {ID_ALIGN_LEFT, CommandIcon(ID_ALIGN_LEFT)},
        {ID_ALIGN_CENTER, CommandIcon(ID_ALIGN_CENTER)},
        {ID_ALIGN_RIGHT, CommandIcon(ID_ALIGN_RIGHT)},
        {ID_SEPARATOR, {}},
        {ID_PAGE_PREVIEW, CommandIcon(ID_PAGE_PREVIEW)},
        {ID_PAGE_PREVIEW_BROWSER, CommandIcon(ID_PAGE_PREVIEW_BROWSER)},
        {ID_WEBSITE_UPLOAD, CommandIcon(ID_WEBSITE_UPLOAD)},
        {ID_PREVIEW_ONLINE, CommandIcon(ID_PREVIEW_ONLINE)},
        {ID_SEPARATOR, {}},
        {ID_HELP_CONTENTS, CommandIcon(ID_HELP_CONTENTS)},
    };
    // Builds the button list with icons for bars that have no separators.
    auto buttons = [](std::initializer_list<UINT> ids) {
        std::vector<CToolBar::Button> b;
        for (UINT id : ids)
            b.push_back({id, CommandIcon(id)});
        return b;
    };
    // The top bar starts at the top and may go to any area. Each side bar is given only its own
    // side.
    AddBar(IDR_MAINFRAME, top, Qt::TopToolBarArea, Qt::AllToolBarAreas);
    AddBar(IDR_TOOLBAR_LEFT,
           buttons({ID_INSERT_PARAGRAPH, ID_INSERT_TEXT, ID_INSERT_HEADING, ID_INSERT_LINK, ID_INSERT_ARTISTIC,
                    ID_INSERT_IMAGE, ID_INSERT_BUTTON, ID_INSERT_MENU, ID_INSERT_SHAPE, ID_INSERT_GROUP,
                    ID_INSERT_SCROLLAREA}),
           Qt::LeftToolBarArea, Qt::LeftToolBarArea);
    AddBar(IDR_TOOLBAR_FORMS,
           buttons({ID_FORM_NEW, ID_FORM_INPUT, ID_FORM_LIST, ID_FORM_DROPDOWN, ID_FORM_TEXTAREA, ID_FORM_CHECKBOX,
                    ID_FORM_RADIO, ID_FORM_SUBMIT}),
           Qt::LeftToolBarArea, Qt::LeftToolBarArea);
    AddBar(IDR_TOOLBAR_RIGHT,
           buttons({ID_ACTION_ONCLICK, ID_ACTION_LINK, ID_INSERT_FLASH, ID_INSERT_YOUTUBE, ID_INSERT_VIDEO,
                    ID_INSERT_PHP, ID_INSERT_MARQUEE, ID_INSERT_TAB, ID_INSERT_GRADIENT}),
           Qt::RightToolBarArea, Qt::RightToolBarArea);
    // Each bar named by what its buttons do (a screen reader says it; the bars' menu lists it).
    const struct {
        UINT id;
        const char* name;
    } barNames[] = {{IDR_MAINFRAME, "Standard"},
                    {IDR_TOOLBAR_LEFT, "Insert"},
                    {IDR_TOOLBAR_FORMS, "Form Fields"},
                    {IDR_TOOLBAR_RIGHT, "Actions and Media"}};
    // Bars are matched to names by control id. A bar whose id matches no entry keeps its existing
    // title.
    for (CToolBar* bar : ToolBars())
        for (const auto& named : barNames)
            if (UINT(bar->GetDlgCtrlID()) == named.id) {
                bar->setWindowTitle(UiTranslate(named.name).ToQString());
                bar->setAccessibleName(bar->windowTitle());
            }
    // Two panes: the ID_SEPARATOR slot, then the selection pane.
    CreateStatusBar({ID_SEPARATOR, ID_INDICATOR_SELECTION_PANE});

    m_pFindBar = new CFindBar(this);
    m_pFindBar->setObjectName(QStringLiteral("777"));
    m_pFindBar->setWindowTitle(UiTranslate("Find").ToQString());
    // The bar gets zero size and stays hidden. It exists so its list can be reached through
    // GetFindBar.
    m_pFindBar->setGeometry(0, 0, 0, 0);
    m_pFindBar->hide();

    // The splash lasts about 2000 ms from the frame's creation, whenever ShowSplash is called.
    SetTimer(ID_SPLASH_TIMER, 2000);
    return 0;
}

void CMainFrame::ShowSplash()
{
    // While a splash exists, repeated calls do nothing.
    if (m_pSplash)
        return;
    m_pSplash = new CSplashWnd;
    m_pSplash->m_picture = SplashPicture();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres on the primary screen. With no primary screen, the splash keeps its default
        // position.
        m_pSplash->move(area.x() + (area.width() - 400) / 2, area.y() + (area.height() - 347) / 2);
    }
    m_pSplash->show();
    m_pSplash->repaint(); // on screen before the project loads
}

void CMainFrame::OnTimer(UINT)
{
    // Any tick ends the splash.
    if (m_pSplash) {
        delete m_pSplash;
        m_pSplash = nullptr;
    }
    // The timer is stopped even when there was no splash, so it fires at most once per SetTimer.
    KillTimer(ID_SPLASH_TIMER);
}

BOOL CMainFrame::GetMessageString(UINT id, CString& text) const
{
    CString s;
    // The entry has the form "prompt\ntooltip", and the prompt is the text before the first
    // newline. Example: "Opens a project\nOpen" gives "Opens a project". An entry without a
    // newline is used whole. A missing entry yields the translation of an empty string and FALSE.
    const BOOL found = AfxLoadString(id, s);
    if (found) {
        const int nl = s.Find('\n');
        if (nl >= 0)
            s = s.Left(nl);
    }
    text = UiTranslate(s);
    return found;
}

CString CMainFrame::GetToolTipText(UINT id) const
{
    CString s;
    // Id 0 or a missing entry gives an empty tip.
    if (id == 0 || !AfxLoadString(id, s))
        return CString();
    const int nl = s.Find('\n');
    // An entry without a newline gives an empty tip, so a prompt is never shown as a tooltip.
    s = nl < 0 ? CString() : s.Mid(nl + 1);
    s = UiTranslate(s);
    // The tooltip holds at most 79 characters (whole characters, never half of one).
    QString q = s.ToQString();
    if (q.size() > kMaxTipChars)
        s = CString::FromQString(q.left(kMaxTipChars));
    return s;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    tessel::GuardEvent(
        [&] {
            // Only drags carrying URLs are accepted. Refusing the others means Qt sends no drop
            // for them.
            if (event->mimeData()->hasUrls())
                event->acceptProposedAction();
        },
        tessel::FailureNotice::Later);
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Each file opens on its own: one that fails is told, the others still open.
    QList<QUrl> urls;
    // If reading the URLs fails, the drop is left unaccepted.
    if (!tessel::GuardEvent([&] { urls = event->mimeData()->urls(); }))
        return;
    for (const QUrl& url : urls)
        tessel::GuardEvent([&] {
            // URLs that are not local files are skipped without notice.
            if (url.isLocalFile())
                app->OpenDocumentFile(CString::FromQString(url.toLocalFile()));
        });
    // The drop is accepted even when some files failed to open.
    event->acceptProposedAction();
}
