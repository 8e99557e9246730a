/*
 * Builds the main multi-document window: toolbars, a status bar and a menu bar made from CMenu
 * tables, with each child frame holding one view. Every QAction carries its command id as a
 * property; triggering it calls SendCommand, which runs the command's update handler first and
 * executes only when that leaves it enabled. Commands travel from the active child to its view,
 * then the view's document, then the child itself, the main frame and finally the application. A
 * 250 ms idle timer refreshes the enabled, checked and text state of menus, visible toolbars and
 * status panes. Closing asks to save, and a failure while asking keeps the windows open.
 */
#include "framework/ui/Frames.h"

#include "framework/core/PackedBitmap.h"
#include "framework/core/Profile.h"

#include "framework/ui/DocView.h"
#include "framework/ui/AccessibleNames.h"
#include "framework/ui/EventGuard.h"
#include "framework/ui/WinApp.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QStatusTipEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtCore/QPointer>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr const char* kIdProperty = "tesselCommandId";

// A null action, or one without the property, gives 0, which the updaters skip as "no command".
UINT IdOf(const QAction* action) { return action ? action->property(kIdProperty).toUInt() : 0; }

// A string resource holds two parts split at the first newline: "Open a file\nOpen" gives "Open a
// file" for index 0 and "Open" for index 1. Without a newline, index 0 is the whole string and
// index 1 is empty.
CString Part(const CString& s, int index)
{
    int nl = s.Find('\n');
    if (index == 0)
        return nl < 0 ? s : s.Left(nl);
    return nl < 0 ? CString() : s.Mid(nl + 1);
}
} // namespace

// ---- CToolBar

CToolBar::CToolBar(CMDIFrameWnd* frame, UINT id) : QToolBar(frame), m_pFrame(frame), m_nID(id)
{
    // The object name comes from the id, so bar id 5 is "ToolBar5".
    setObjectName(QStringLiteral("ToolBar%1").arg(id));
    setIconSize(QSize(16, 16));
}

void CToolBar::SetButtons(const std::vector<Button>& buttons)
{
    // The old buttons go first, so calling SetButtons again replaces the bar's content instead of
    // adding to it.
    clear();
    for (const Button& b : buttons) {
        if (b.id == ID_SEPARATOR) {
            addSeparator();
            continue;
        }
        // The button shows only its icon; its tooltip is the second part of the command's string
        // and its status-bar prompt the first part.
        QAction* a = addAction(b.icon, QString());
        a->setProperty(kIdProperty, b.id);
        const CString tip = m_pFrame->GetToolTipText(b.id);
        a->setToolTip(tip.ToQString());
        // a picture alone: a screen reader says the command's name
        if (QWidget* button = widgetForAction(a))
            button->setAccessibleName(tessel::NameFromLabel(tip.ToQString()));
        CString prompt;
        m_pFrame->GetMessageString(b.id, prompt);
        a->setStatusTip(prompt.ToQString());
        const UINT id = b.id;
        // A click goes through SendCommand, so a button whose command is disabled does nothing
        // even before the idle update has greyed it.
        tessel::GuardedConnect(a, &QAction::triggered, this, [this, id] { m_pFrame->SendCommand(id); });
    }
}

QAction* CToolBar::ActionOf(UINT id) const
{
    // Separators and foreign actions carry id 0, so only a real command id can match; the first
    // match wins.
    for (QAction* a : actions())
        if (IdOf(a) == id)
            return a;
    return nullptr;
}

// ---- CStatusBar

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent) {}

void CStatusBar::SetIndicators(const std::vector<UINT>& ids)
{
    // Old panes are removed and deleted before the new list is built; null entries stand for
    // separators and have nothing to delete.
    for (QLabel* pane : m_panes)
        if (pane) {
            removeWidget(pane);
            delete pane;
        }
    m_ids = ids;
    m_panes.clear();
    for (UINT id : ids) {
        if (id == ID_SEPARATOR) {
            // A separator keeps its index with no label: its text goes to the bar's temporary
            // message area.
            m_panes.push_back(nullptr);
            continue;
        }
        auto* pane = new QLabel(this);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        CString sizing;
        AfxLoadString(id, sizing);
        // The pane's minimum width fits its string resource plus 6 pixels, so a resource such as
        // "CAP" sizes the pane before any text is set.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(sizing.ToQString()) + 6);
        addPermanentWidget(pane);
        m_panes.push_back(pane);
    }
}

// An index out of range gives 0, not an error.
UINT CStatusBar::GetItemID(int index) const { return index >= 0 && index < GetCount() ? m_ids[size_t(index)] : 0; }

void CStatusBar::SetPaneText(int index, const CString& text)
{
    if (index < 0 || index >= GetCount())
        return;
    // The text of a separator index goes to the temporary message area, where it stays until
    // another message replaces it.
    if (QLabel* pane = m_panes[size_t(index)])
        pane->setText(text.ToQString());
    else
        showMessage(text.ToQString());
}

CString CStatusBar::GetPaneText(int index) const
{
    if (index < 0 || index >= GetCount())
        return CString();
    if (QLabel* pane = m_panes[size_t(index)])
        return CString::FromQString(pane->text());
    return CString::FromQString(currentMessage());
}

// ---- CMDIChildWnd

CMDIChildWnd::CMDIChildWnd() { setAttribute(Qt::WA_DeleteOnClose, false); }

CMDIChildWnd::~CMDIChildWnd()
{
    // The view is detached here so its document stops listing it before the frame and its view are
    // deleted.
    if (m_pView && m_pView->GetDocument())
        m_pView->SetDocument(nullptr);
}

BOOL CMDIChildWnd::OnCreateClient(CView* view)
{
    m_pView = view;
    // The layout belongs to the frame and holds the view with no margins, so the view fills the
    // whole frame.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return TRUE;
}

CDocument* CMDIChildWnd::GetActiveDocument() const { return m_pView ? m_pView->GetDocument() : nullptr; }

BOOL CMDIChildWnd::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* pUI)
{
    // Once DestroyFrame has started, this frame answers no command.
    if (m_bDestroying) // closed: the main frame and the application answer instead
        return FALSE;
    // The view goes first, and through it the document; the child's own map only gets what both
    // leave unhandled.
    if (m_pView && m_pView->OnCmdMsg(id, mode, pUI))
        return TRUE;
    return DispatchOwn(id, mode, pUI);
}

CString CMDIChildWnd::FrameTitle() const
{
    const CDocument* doc = GetActiveDocument();
    return doc ? doc->GetTitle() : CString();
}

void CMDIChildWnd::OnUpdateFrameTitle()
{
    // The frame's own title, then the QMdiSubWindow wrapping it, take the document's title; the
    // walk up then refreshes the nearest main frame's "name - [title]" caption.
    setWindowTitle(FrameTitle().ToQString());
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowTitle(windowTitle());
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* main = dynamic_cast<CMDIFrameWnd*>(w)) {
            main->OnUpdateFrameTitle();
            break;
        }
}

void CMDIChildWnd::DestroyFrame()
{
    if (m_bDestroying)
        return;
    // The flag is set before anything else, so commands and close requests that arrive while the
    // frame is still alive see it at once.
    m_bDestroying = true;
    if (m_pView)
        m_pView->SetDocument(nullptr);
    // Inside the MDI area, the sub-window wrapping the frame is hidden and deleted, taking the
    // frame with it; a frame outside one deletes itself. In both cases deletion waits for the
    // event loop.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->hide();
        sub->deleteLater();
    } else {
        hide();
        deleteLater();
    }
}

CMDIChildWnd* CMDIChildWnd::FrameOf(const QWidget* view)
{
    // The search starts at the parent and returns the nearest enclosing child frame, or null when
    // the widget sits in none.
    for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(w))
            return frame;
    return nullptr;
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    // A frame that is already going away closes without asking again.
    if (m_bDestroying) {
        event->accept();
        return;
    }
    CDocument* doc = GetActiveDocument();
    // A failure while asking (saving, say) keeps the window and the project open.
    bool close = false;
    // The close is refused when asking failed or the document answered FALSE; a frame without a
    // document closes freely.
    if (!tessel::GuardEvent([&] { close = !doc || doc->CanCloseFrame(this); }) || !close) {
        event->ignore();
        return;
    }
    event->accept();
    // OnCloseDocument destroys every frame of the document, this one included.
    if (doc)
        tessel::GuardEvent([&] { doc->OnCloseDocument(); }); // destroys this frame too
}

// ---- CMDIFrameWnd

CMDIFrameWnd::CMDIFrameWnd() : m_pMdi(new QMdiArea(this)), m_timers([this](UINT id) { OnTimer(id); })
{
    setCentralWidget(m_pMdi);
    m_pMdi->setViewMode(QMdiArea::SubWindowView);
    // Switching the active window can change which template's menu applies and the bracketed
    // title.
    tessel::GuardedConnect(m_pMdi, &QMdiArea::subWindowActivated, this, [this] {
        RecalcMenu();
        OnUpdateFrameTitle();
    });
    OnCommand(ID_VIEW_STATUS_BAR, [this] {
        if (m_pStatusBar)
            m_pStatusBar->setVisible(!m_pStatusBar->isVisible());
    });
    OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) {
        ui->Enable(m_pStatusBar != nullptr);
        ui->SetCheck(m_pStatusBar && m_pStatusBar->isVisible() ? 1 : 0);
    });
    // Shows or hides every toolbar at once.
    OnCommand(ID_VIEW_TOOLBAR, [this] {
        // The toggle follows the visible bars: if any is visible all are hidden, otherwise all are
        // shown. With two bars, one visible, both are hidden.
        bool anyVisible = false;
        for (CToolBar* bar : m_toolBars)
            anyVisible = anyVisible || bar->isVisible();
        for (CToolBar* bar : m_toolBars)
            bar->setVisible(!anyVisible);
    });
    OnUpdateCommand(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) {
        bool anyVisible = false;
        for (CToolBar* bar : m_toolBars)
            anyVisible = anyVisible || bar->isVisible();
        // The menu item is enabled only when at least one toolbar exists, and checked while any of
        // them is visible.
        ui->Enable(!m_toolBars.empty());
        ui->SetCheck(anyVisible ? 1 : 0);
    });
    OnCommand(ID_WINDOW_CASCADE, [this] { m_pMdi->cascadeSubWindows(); });
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { m_pMdi->tileSubWindows(); });
    // Arrange and Tile Horizontally both tile the open windows.
    OnCommand(ID_WINDOW_ARRANGE, [this] { m_pMdi->tileSubWindows(); });
    // The window-layout commands from ID_WINDOW_ARRANGE to ID_WINDOW_TILE_HORZ are enabled only
    // while at least one child window is open.
    OnUpdateCommandRange(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_HORZ,
                         [this](CCmdUI* ui) { ui->Enable(!m_pMdi->subWindowList().isEmpty()); });

    m_idleTimer = new QTimer(this);
    tessel::GuardedConnect(m_idleTimer, &QTimer::timeout, this, [this] {
        // working memory of large pictures unused for a while goes back to the system
        tessel::ReleaseSparePixels();
        // Hidden windows skip the UI update; the spare pixel memory is released either way.
        if (isVisible())
            UpdateCmdUI();
    });
    m_idleTimer->start(250);
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    // Qt closes the child windows after this object is gone: their signals must not reach it.
    m_pMdi->disconnect(this);
    m_idleTimer->stop();
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    // When no window is current or active (the main window lacks focus, say), the last one in the
    // MDI list counts as active, so commands still reach a child.
    QMdiSubWindow* sub = m_pMdi->currentSubWindow();
    if (!sub)
        sub = m_pMdi->activeSubWindow();
    if (!sub && !m_pMdi->subWindowList().isEmpty())
        sub = m_pMdi->subWindowList().constLast();
    return sub ? dynamic_cast<CMDIChildWnd*>(sub->widget()) : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::Children() const
{
    std::vector<CMDIChildWnd*> children;
    // Sub-windows that wrap something other than a CMDIChildWnd are left out.
    for (QMdiSubWindow* sub : m_pMdi->subWindowList())
        if (auto* child = dynamic_cast<CMDIChildWnd*>(sub->widget()))
            children.push_back(child);
    return children;
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* child)
{
    QMdiSubWindow* sub = m_pMdi->addSubWindow(child);
    // The sub-window deletes itself on close, unlike the child frame, whose own deletion goes
    // through DestroyFrame.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(child->windowTitle());
    sub->showMaximized();
    m_pMdi->setActiveSubWindow(sub);
    RecalcMenu();
    OnUpdateFrameTitle();
}

void CMDIFrameWnd::ActivateChild(CMDIChildWnd* child)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget()))
        m_pMdi->setActiveSubWindow(sub);
}

void CMDIFrameWnd::SetDefaultMenu(const CMenu& menu)
{
    m_defaultMenu = menu;
    // m_defaultMenu keeps the same address, so the shown-menu pointer is cleared to force
    // RecalcMenu to rebuild from the new content.
    m_shownMenu = nullptr;
    RecalcMenu();
}

void CMDIFrameWnd::RecalcMenu(bool rebuild)
{
    const CMenu* menu = &m_defaultMenu;
    // The active child's template menu takes over when it has items; otherwise the default menu is
    // shown.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->m_pTemplate && !child->m_pTemplate->m_menu.items.empty())
        menu = &child->m_pTemplate->m_menu;
    // The menu bar is rebuilt only when another menu is due or rebuild is asked, since rebuilding
    // deletes every action and connection.
    if (menu == m_shownMenu && !rebuild)
        return;
    m_shownMenu = menu;
    BuildMenuBar(*menu);
}

namespace {
QList<QKeySequence> KeysOf(const std::vector<CMenu::Accel>& accelerators, UINT id)
{
    QList<QKeySequence> keys;
    // An id may have several accelerators; each becomes one shortcut of the same action.
    for (const auto& a : accelerators)
        if (a.id == id)
            keys.push_back(QKeySequence::fromString(QString::fromLatin1(a.keys), QKeySequence::PortableText));
    return keys;
}

void AddItems(CMDIFrameWnd* frame, QMenu* menu, const std::vector<CMenu::Item>& items,
              const std::vector<CMenu::Accel>& accelerators)
{
    for (const auto& item : items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        if (item.isPopup) {
            QMenu* sub = menu->addMenu(item.text.ToQString());
            AddItems(frame, sub, item.popup, accelerators);
            // Each submenu updates its own items as it opens, in addition to the idle refresh.
            tessel::GuardedConnect(sub, &QMenu::aboutToShow, frame, [frame, sub] { frame->UpdateMenuActions(sub); });
            continue;
        }
        if (item.id == ID_FILE_MRU_FILE1) {
            // The recent-file list takes the place of its first entry.
            CWinApp* app = AfxGetApp();
            const auto recent = app ? app->GetRecentFiles() : std::vector<CString>();
            // With no recent files, the entry appears disabled under its own text.
            if (recent.empty()) {
                QAction* a = menu->addAction(item.text.ToQString());
                a->setEnabled(false);
                continue;
            }
            for (size_t i = 0; i < recent.size(); ++i) {
                // Entries are numbered from 1 with a mnemonic: three recent files become "&1 …",
                // "&2 …", "&3 …" with ids ID_FILE_MRU_FILE1, +1 and +2.
                QAction* a = menu->addAction(QStringLiteral("&%1 ").arg(i + 1) + recent[i].ToQString());
                const UINT id = ID_FILE_MRU_FILE1 + UINT(i);
                a->setProperty(kIdProperty, id);
                tessel::GuardedConnect(a, &QAction::triggered, frame, [frame, id] { frame->SendCommand(id); });
            }
            continue;
        }
        const QString text = item.text.ToQString();
        QAction* a = menu->addAction(text);
        a->setProperty(kIdProperty, item.id);
        // The accelerator table wins; a key written only in the menu text still works.
        if (const QList<QKeySequence> keys = KeysOf(accelerators, item.id); !keys.isEmpty()) {
            a->setShortcuts(keys);
        } else if (const int tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
            QKeySequence key = QKeySequence::fromString(text.mid(tab + 1), QKeySequence::PortableText);
            if (!key.isEmpty())
                a->setShortcut(key);
        }
        CString prompt;
        frame->GetMessageString(item.id, prompt);
        a->setStatusTip(prompt.ToQString());
        const UINT id = item.id;
        tessel::GuardedConnect(a, &QAction::triggered, frame, [frame, id] { frame->SendCommand(id); });
    }
}
} // namespace

void CMDIFrameWnd::BuildMenuBar(const CMenu& menu)
{
    QMenuBar* bar = menuBar();
    // clear() removes every top-level menu before the new ones are added.
    bar->clear();
    for (const auto& item : menu.items) {
        // Only popups become menu-bar entries; top-level command items are skipped.
        if (!item.isPopup)
            continue;
        QMenu* popup = bar->addMenu(item.text.ToQString());
        AddItems(this, popup, item.popup, menu.accelerators);
        tessel::GuardedConnect(popup, &QMenu::aboutToShow, this, [this, popup] { UpdateMenuActions(popup); });
        // The menu whose text, with its ampersands removed, is exactly "Window" also lists the
        // open windows each time it opens.
        if (QString(item.text.ToQString()).remove(QLatin1Char('&')) == QLatin1String("Window"))
            tessel::GuardedConnect(popup, &QMenu::aboutToShow, this, [this, popup] { ListWindows(popup); });
    }
    // Keys of commands that have no menu entry act through hidden actions of the window.
    for (QAction* a : m_keyActions)
        delete a;
    m_keyActions.clear();
    for (const auto& accel : menu.accelerators) {
        // An accelerator whose command already has a menu entry is carried by that entry's action,
        // so no hidden action is made for it.
        if (menu.Find(accel.id))
            continue;
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence::fromString(QString::fromLatin1(accel.keys), QKeySequence::PortableText));
        a->setProperty(kIdProperty, accel.id);
        const UINT id = accel.id;
        tessel::GuardedConnect(a, &QAction::triggered, this, [this, id] { SendCommand(id); });
        addAction(a);
        m_keyActions.push_back(a);
    }
}

void CMDIFrameWnd::ListWindows(QMenu* menu)
{
    // The open windows follow the menu's own entries, the active one checked.
    static const char* const kListed = "tesselWindowList";
    // Entries listed last time carry the marker property and are removed first, so opening the
    // menu again does not pile them up.
    for (QAction* a : menu->actions())
        if (a->property(kListed).toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    const QList<QMdiSubWindow*> windows = m_pMdi->subWindowList();
    if (windows.isEmpty())
        return;
    menu->addSeparator()->setProperty(kListed, true);
    int n = 0;
    for (QMdiSubWindow* sub : windows) {
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()));
        a->setProperty(kListed, true);
        a->setCheckable(true);
        a->setChecked(sub == m_pMdi->activeSubWindow());
        // The QPointer lets a click on a window closed after the menu was filled do nothing.
        QPointer<QMdiSubWindow> target(sub);
        tessel::GuardedConnect(a, &QAction::triggered, this, [this, target] {
            if (target)
                m_pMdi->setActiveSubWindow(target);
        });
    }
}

void CMDIFrameWnd::PostCommand(UINT id)
{
    // The command runs later from the event loop, under the guard, and is dropped if the frame is
    // destroyed first.
    tessel::GuardedLater(this, [this, id] { SendCommand(id); });
}

namespace {
QAction* FindAction(const QList<QAction*>& actions, UINT id)
{
    for (QAction* a : actions) {
        // The search goes depth first into submenus; an action that opens a submenu never matches
        // itself.
        if (a->menu()) {
            if (QAction* found = FindAction(a->menu()->actions(), id))
                return found;
        } else if (IdOf(a) == id)
            return a;
    }
    return nullptr;
}
} // namespace

QAction* CMDIFrameWnd::MenuActionOf(UINT id) const { return FindAction(menuBar()->actions(), id); }

void CMDIFrameWnd::ApplyUpdate(QAction* action, const CCmdUI& ui)
{
    action->setEnabled(ui.m_bEnabled);
    // A negative check value means the command has no check state, so a previously checkable
    // action loses its check mark and checkability.
    if (ui.m_nCheck >= 0) {
        action->setCheckable(true);
        action->setChecked(ui.m_nCheck != 0);
    } else if (action->isCheckable()) {
        action->setChecked(false);
        action->setCheckable(false);
    }
    // Text is replaced only when the update handler set some; otherwise the built text stays.
    if (ui.m_bTextSet)
        action->setText(ui.m_strText.ToQString());
}

void CMDIFrameWnd::UpdateMenuActions(QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        const UINT id = IdOf(a);
        // Separators, submenu openers and untagged actions (the window list, the empty recent-file
        // placeholder) are not commands.
        if (a->isSeparator() || a->menu() || id == 0)
            continue;
        CCmdUI ui(id);
        UpdateCommand(this, ui);
        ApplyUpdate(a, ui);
    }
}

CToolBar* CMDIFrameWnd::AddBar(UINT id, const std::vector<CToolBar::Button>& buttons, Qt::ToolBarArea area,
                               Qt::ToolBarAreas allowed)
{
    auto* bar = new CToolBar(this, id);
    bar->SetButtons(buttons);
    bar->setAllowedAreas(allowed);
    // Bars docked left or right run vertically; top and bottom bars run horizontally.
    bar->setOrientation(area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea ? Qt::Vertical : Qt::Horizontal);
    addToolBar(area, bar);
    m_toolBars.push_back(bar);
    return bar;
}

CStatusBar* CMDIFrameWnd::CreateStatusBar(const std::vector<UINT>& indicators)
{
    m_pStatusBar = new CStatusBar(this);
    setStatusBar(m_pStatusBar);
    m_pStatusBar->SetIndicators(indicators);
    // The new bar starts with the idle message.
    SetMessageText(0);
    return m_pStatusBar;
}

BOOL CMDIFrameWnd::GetMessageString(UINT id, CString& text) const
{
    // A command with no string resource gives FALSE and leaves the text to AfxLoadString.
    if (!AfxLoadString(id, text))
        return FALSE;
    text = Part(text, 0);
    return TRUE;
}

CString CMDIFrameWnd::GetToolTipText(UINT id) const
{
    CString s;
    // Id 0 (separators, untagged actions) has no tooltip.
    if (id == 0 || !AfxLoadString(id, s))
        return CString();
    return Part(s, 1);
}

void CMDIFrameWnd::SetMessageText(UINT id)
{
    if (!m_pStatusBar)
        return;
    CString text;
    // Id 0 stands for "no command", which shows the idle message.
    GetMessageString(id ? id : UINT(AFX_IDS_IDLEMESSAGE), text);
    m_pStatusBar->showMessage(text.ToQString());
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* pUI)
{
    // The active child goes first; only what it leaves unhandled reaches the frame's own map and
    // then the application.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, mode, pUI))
        return TRUE;
    if (DispatchOwn(id, mode, pUI))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, mode, pUI);
}

BOOL CMDIFrameWnd::SendCommand(UINT id)
{
    CCmdUI ui(id);
    UpdateCommand(this, ui);
    // A disabled command is refused with FALSE, which also stops shortcuts of greyed commands.
    if (!ui.m_bEnabled)
        return FALSE;
    return ExecuteCommand(this, id);
}

void CMDIFrameWnd::UpdateCmdUI()
{
    // Menu items too, so that their shortcuts follow the state of their commands.
    std::function<void(QMenu*)> updateTree = [&](QMenu* menu) {
        UpdateMenuActions(menu);
        for (QAction* a : menu->actions())
            if (a->menu())
                updateTree(a->menu());
    };
    // Every menu is walked recursively from the menu bar, so keys of closed menus are enabled and
    // disabled as their commands are.
    for (QAction* top : menuBar()->actions())
        if (top->menu())
            updateTree(top->menu());

    for (CToolBar* bar : m_toolBars) {
        // Hidden toolbars are skipped to save work; their state catches up once they are shown
        // again.
        if (!bar->isVisible())
            continue;
        for (QAction* a : bar->actions()) {
            const UINT id = IdOf(a);
            if (a->isSeparator() || id == 0)
                continue;
            CCmdUI ui(id);
            UpdateCommand(this, ui);
            ApplyUpdate(a, ui);
        }
    }
    if (m_pStatusBar)
        for (int i = 0; i < m_pStatusBar->GetCount(); ++i) {
            const UINT id = m_pStatusBar->GetItemID(i);
            if (id == ID_SEPARATOR)
                continue;
            CCmdUI ui(id);
            // A pane takes text only when its handler ran and set some. Without an active child,
            // panes without such text are cleared; while a child is active they keep their last
            // text.
            if (OnCmdMsg(id, CmdMode::Update, &ui) && ui.m_bTextSet)
                m_pStatusBar->SetPaneText(i, ui.m_strText);
            else if (!MDIGetActive())
                m_pStatusBar->SetPaneText(i, CString());
        }
}

void CMDIFrameWnd::OnUpdateFrameTitle()
{
    CWinApp* app = AfxGetApp();
    QString title = app ? app->m_pszAppName.ToQString() : QString();
    // The active window's title in brackets, as a maximised one shows it: a title that
    // holds it already is one Qt adds nothing to when it maximises the window.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->GetActiveDocument())
        title += QStringLiteral(" - [") + child->FrameTitle().ToQString() + QStringLiteral("]");
    setWindowTitle(title);
}

void CMDIFrameWnd::OnTimer(UINT) {}

void CMDIFrameWnd::SaveWindowPlacement() { WriteProfileBinary("Settings", "WindowPlacement", saveGeometry()); }

bool CMDIFrameWnd::RestoreWindowPlacement()
{
    // Nothing kept, or geometry that restoreGeometry refuses, gives false.
    const QByteArray kept = GetProfileBinary("Settings", "WindowPlacement");
    return !kept.isEmpty() && restoreGeometry(kept);
}

void CMDIFrameWnd::ShowPlaced()
{
    // Without a usable stored placement, the first show is maximised.
    if (RestoreWindowPlacement())
        show();
    else
        showMaximized();
}

void CMDIFrameWnd::closeEvent(QCloseEvent* event)
{
    // Kept before the documents close, while the window still has its place.
    tessel::GuardEvent([&] { SaveWindowPlacement(); });
    CWinApp* app = AfxGetApp();
    // A failure while saving or asking keeps the window and every project open.
    bool close = false;
    // Saving or asking that fails, or a user who cancels, leaves every document and the window
    // open.
    if (!tessel::GuardEvent([&] { close = !app || app->SaveAllModified(); }) || !close) {
        event->ignore();
        return;
    }
    // A failure while closing the documents also refuses the close.
    if (app && !tessel::GuardEvent([&] { app->CloseAllDocuments(TRUE); })) {
        event->ignore();
        return;
    }
    event->accept();
}

bool CMDIFrameWnd::event(QEvent* event)
{
    // An empty status tip, sent as the pointer leaves a menu item, puts the idle message back
    // instead of blanking the bar.
    if (event->type() == QEvent::StatusTip && static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
        tessel::GuardEvent([&] { SetMessageText(0); });
        return true;
    }
    // handled starts true, so an event whose handler failed is reported to Qt as handled.
    bool handled = true;
    tessel::GuardEvent([&] { handled = QMainWindow::event(event); });
    return handled;
}
