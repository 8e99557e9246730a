/*
 * Builds the explorer's user interface on the framework's MDI classes: the string table, both
 * menus, the main frame with its toolbar, path bar and status bar, the connection child frame with
 * its two panes, and the application object. InitInstance registers the strings through
 * CreateMainWindow before any menu is translated or window is built, then shows the connections
 * picker or carries out the command line. Commands in a connection window go first to the active
 * pane, so one command id acts on the local or the server list depending on where the user works.
 * The server-wait object is reached through a global idle handler, which must be unhooked before
 * that object is destroyed.
 */
#include "ftpexplorer/FtpShell.h"

#include "framework/net/CInternetSession.h"
#include "ftpexplorer/FtpIcons.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Paths.h"
#include "framework/core/Profile.h"
#include "framework/ui/Shell.h"
#include "framework/ui/Translation.h"
#include "ftpexplorer/FileListView.h"
#include "ftpexplorer/FtpDialogs.h"
#include "ftpexplorer/FtpTranslate.h"
#include "ftpexplorer/FtpUiTranslate.h"
#include "ftpexplorer/History.h"
#include "ftpexplorer/VFDoc.h"
#include "framework/ui/EventGuard.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtGui/QScreen>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace {

// The connection document's template string, registered below under IDR_FTP_CONNECTION for the
// template built in CreateMainWindow.
constexpr const char* kDocString =
    "\nFTP-\nFTP Connection\nFTP Connections (*.ftp)\n.ftp\nFTP.Connection\nFTP Connection";

// Icons come from the running style, so they follow the platform theme.
QIcon StdIcon(QStyle::StandardPixmap p) { return QApplication::style()->standardIcon(p); }

} // namespace

void RegisterFtpResources()
{
    // Must run before any menu is translated or toolbar is built, which is why CreateMainWindow
    // calls it first. Texts with a newline hold a longer prompt followed by a short name.
    AfxRegisterStrings({
        {IDR_FTP_CONNECTION, kDocString},
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {ID_FILE_NEW, "Create a new connection\nNew Connection"},
        {ID_FILE_OPEN, "Open an existing connection\nOpen Connection"},
        {ID_FILE_SAVE, "Save the connection details\nSave Connection"},
        {ID_FILE_SAVE_AS, "Save the connection details under a new name\nSave As"},
        {ID_FILE_CLOSE, "Close the connection window\nClose"},
        {ID_APP_EXIT, "Quit the program\nExit"},
        {ID_APP_ABOUT, "Display program information and version\nAbout"},
        {ID_FTP_PROFILES, "Choose one of the recent connections\nConnections"},
        {ID_FTP_SELECT_FOLDER, "Select the local folder\nSelect Folder"},
        {ID_FTP_REFRESH, "List both folders again\nRefresh"},
        {ID_FTP_PROPERTIES, "Change the connection details\nConnection Properties"},
        {ID_FTP_CONNECT, "Connect to the server\nConnect"},
        {ID_FTP_HISTORY, "Show the history of this session\nHistory"},
        {ID_FTP_DISCONNECT, "Disconnect from the server\nDisconnect"},
        {ID_FTP_UPLOAD, "Send files to the server\nUpload to the Server"},
        {ID_FTP_DOWNLOAD, "Receive files from the server\nDownload from the Server"},
        {ID_FTP_CREATE_FOLDER, "Create a new folder\nCreate Folder"},
        {ID_FTP_RENAME, "Rename the selected file or folder\nRename"},
        {ID_FTP_DELETE, "Delete the selected files and folders\nDelete"},
        {ID_FTP_HELP, "Open the help\nHelp"},
        {ID_FTP_EDIT, "Open the file with its program\nEdit"},
        {ID_FTP_DESKTOP, "List the desktop folder\nDesktop"},
        {ID_FTP_MY_DOCUMENTS, "List the documents folder\nMy Documents"},
        {ID_FTP_MY_PICTURES, "List the pictures folder\nMy Pictures"},
        {ID_FTP_MY_MUSIC, "List the music folder\nMy Music"},
        {ID_FTP_MY_VIDEO, "List the videos folder\nMy Video"},
        {ID_FTP_INDICATOR_CAPS, "CAP"},
        {ID_FTP_INDICATOR_NUM, "NUM"},
        {ID_FTP_INDICATOR_SCRL, "SCRL"},
        {IDS_FTP_CANT_ACCESS, "Can't access file %s"},
        {IDS_FTP_CANT_RENAME, "Can't rename file %s to %s"},
    });
}

// The main window's menu, used when no connection window is active; none of its commands needs a
// connection.
CMenu FtpMainMenu()
{
    CMenu m;
    m.items = {
        CMenu::Popup("&Connection",
                     {CMenu::Command("&New\tCtrl+N", ID_FILE_NEW), CMenu::Command("&Open...\tCtrl+O", ID_FILE_OPEN),
                      CMenu::Command("&Profiles...", ID_FTP_PROFILES), CMenu::Separator(),
                      CMenu::Command("Recent File", ID_FILE_MRU_FILE1), CMenu::Separator(),
                      CMenu::Command("E&xit", ID_APP_EXIT)}),
        CMenu::Popup("&View",
                     {CMenu::Command("&Toolbar", ID_VIEW_TOOLBAR), CMenu::Command("&Status Bar", ID_VIEW_STATUS_BAR),
                      CMenu::Command("&History", ID_FTP_HISTORY)}),
        CMenu::Popup("&Help", {CMenu::Command("Contents\tF1", ID_FTP_HELP), CMenu::Command("&About...", ID_APP_ABOUT)}),
    };
    return m;
}

// The menu each connection window brings through the template; CreateMainWindow translates it once
// when it is attached.
CMenu FtpConnectionMenu()
{
    CMenu m;
    m.items = {
        CMenu::Popup("&File",
                     {CMenu::Command("&New\tCtrl+N", ID_FILE_NEW), CMenu::Command("&Open...\tCtrl+O", ID_FILE_OPEN),
                      CMenu::Command("&Close", ID_FILE_CLOSE), CMenu::Command("&Save\tCtrl+S", ID_FILE_SAVE),
                      CMenu::Command("Save &As...", ID_FILE_SAVE_AS), CMenu::Separator(),
                      CMenu::Command("&Profiles...", ID_FTP_PROFILES), CMenu::Separator(),
                      CMenu::Command("Recent File", ID_FILE_MRU_FILE1), CMenu::Separator(),
                      CMenu::Command("E&xit", ID_APP_EXIT)}),
        CMenu::Popup("&Connection",
                     {CMenu::Command("&Connect...", ID_FTP_CONNECT),
                      CMenu::Command("&Disconnect...", ID_FTP_DISCONNECT),
                      CMenu::Command("&Properties...", ID_FTP_PROPERTIES)}),
        CMenu::Popup("&Browse",
                     {CMenu::Command("&Select Folder", ID_FTP_SELECT_FOLDER), CMenu::Command("Desktop", ID_FTP_DESKTOP),
                      CMenu::Command("My Documents", ID_FTP_MY_DOCUMENTS),
                      CMenu::Command("My Pictures", ID_FTP_MY_PICTURES), CMenu::Command("My Music", ID_FTP_MY_MUSIC),
                      CMenu::Command("My Video", ID_FTP_MY_VIDEO)}),
        CMenu::Popup("&Manage",
                     {CMenu::Command("Upload File", ID_FTP_UPLOAD), CMenu::Command("Download File", ID_FTP_DOWNLOAD),
                      CMenu::Separator(), CMenu::Command("Create Folder", ID_FTP_CREATE_FOLDER),
                      CMenu::Command("Rename\tF2", ID_FTP_RENAME), CMenu::Command("Delete\tDel", ID_FTP_DELETE)}),
        CMenu::Popup("&View",
                     {CMenu::Command("&Toolbar", ID_VIEW_TOOLBAR), CMenu::Command("&Status Bar", ID_VIEW_STATUS_BAR),
                      CMenu::Command("&Refresh", ID_FTP_REFRESH), CMenu::Command("&History", ID_FTP_HISTORY)}),
        CMenu::Popup("&Window",
                     {CMenu::Command("&Cascade", ID_WINDOW_CASCADE), CMenu::Command("&Tile", ID_WINDOW_TILE_HORZ),
                      CMenu::Command("&Arrange Icons", ID_WINDOW_ARRANGE)}),
        CMenu::Popup("&Help", {CMenu::Command("Contents\tF1", ID_FTP_HELP), CMenu::Command("&About...", ID_APP_ABOUT)}),
    };
    return m;
}

// Null before the application exists or when its main window is of another class, so callers must
// check the result.
dravix::CMainFrame* FtpMainFrame()
{
    CWinApp* app = AfxGetApp();
    return app ? dynamic_cast<dravix::CMainFrame*>(app->m_pMainWnd) : nullptr;
}

namespace dravix {

// ---- CChildFrame

CChildFrame::CChildFrame() = default;

BOOL CChildFrame::OnCreateClient(CView* view)
{
    // The template's view must be a CFtpView; any other view fails creation before the base class
    // builds anything.
    m_pRemote = dynamic_cast<CFtpView*>(view);
    if (!m_pRemote || !CMDIChildWnd::OnCreateClient(view))
        return FALSE;
    // The base class placed the view directly in the frame's layout; it is taken out so the
    // splitter can hold it.
    layout()->removeWidget(view);
    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pLocal = new CLocalView(m_pSplitter);
    m_pSplitter->addWidget(m_pLocal);
    m_pSplitter->addWidget(view);
    // The local pane starts 500 pixels wide; the server pane takes the rest.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    // With stretch 0 on the left, the server pane gets all extra width, both now and on later
    // resizes; its 100 is only a starting share.
    m_pSplitter->setSizes({500, 100});
    layout()->addWidget(m_pSplitter);
    // Both panes share one document, so the local and server lists see the same connection state.
    m_pLocal->SetDocument(view->GetDocument());
    m_pLocal->OnInitialUpdate();
    // The local pane starts active, so commands reach it until the user moves to the server pane.
    m_pActive = m_pLocal;
    // F6 and Shift+F6 move to the other pane.
    for (QKeySequence key : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)}) {
        auto* shortcut = new QShortcut(key, this);
        // Scoped to this frame and its children, so with several connection windows open, F6 acts
        // only in the one that has focus.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        tessel::GuardedConnect(shortcut, &QShortcut::activated, this, [this] { NextPane(); });
    }
    return TRUE;
}

void CChildFrame::NextPane()
{
    // From the local pane the next one is the server pane; from the server pane, or when no pane
    // is active yet, it is the local pane.
    CFileListView* next = m_pActive == m_pLocal ? static_cast<CFileListView*>(m_pRemote) : m_pLocal;
    // A disabled target is skipped: the active pane stays as it was and focus does not move.
    if (!next || !next->isEnabled())
        return;
    SetActivePane(next);
    next->List()->setFocus();
}

void CChildFrame::SetActivePane(CFileListView* pane)
{
    // Any other widget is ignored, so m_pActive is only ever null or one of this frame's two
    // panes.
    if (pane == m_pLocal || pane == m_pRemote)
        m_pActive = pane;
}

BOOL CChildFrame::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* pUI)
{
    // Until OnCreateClient has set a pane, the framework's active view is asked instead.
    CView* pane = m_pActive ? static_cast<CView*>(m_pActive) : GetActiveView();
    if (pane && pane->OnCmdMsg(id, mode, pUI))
        return TRUE;
    // The frame's own routing takes the command only when the pane does not handle it.
    return DispatchOwn(id, mode, pUI);
}

// ---- CMainFrame

CMainFrame::CMainFrame() = default;

BOOL CMainFrame::OnCreate()
{
    // One toolbar holding the commands that have icons, with ID_SEPARATOR entries as gaps; it can
    // be docked only at the top or the bottom.
    AddBar(IDR_FTP_MAINFRAME,
           {{ID_FILE_NEW, StdIcon(QStyle::SP_FileIcon)},
            {ID_FTP_PROFILES, StdIcon(QStyle::SP_FileDialogDetailedView)},
            {ID_FILE_OPEN, StdIcon(QStyle::SP_DialogOpenButton)},
            {ID_FILE_SAVE, StdIcon(QStyle::SP_DialogSaveButton)},
            {ID_SEPARATOR, QIcon()},
            {ID_FTP_SELECT_FOLDER, StdIcon(QStyle::SP_DirOpenIcon)},
            {ID_FTP_REFRESH, StdIcon(QStyle::SP_BrowserReload)},
            {ID_FTP_PROPERTIES, StdIcon(QStyle::SP_FileDialogInfoView)},
            {ID_FTP_CONNECT, StdIcon(QStyle::SP_DriveNetIcon)},
            {ID_FTP_HISTORY, StdIcon(QStyle::SP_FileDialogContentsView)},
            {ID_FTP_DISCONNECT, StdIcon(QStyle::SP_BrowserStop)},
            {ID_SEPARATOR, QIcon()},
            {ID_FTP_UPLOAD, StdIcon(QStyle::SP_ArrowUp)},
            {ID_FTP_DOWNLOAD, StdIcon(QStyle::SP_ArrowDown)},
            {ID_SEPARATOR, QIcon()},
            {ID_FTP_CREATE_FOLDER, StdIcon(QStyle::SP_FileDialogNewFolder)},
            {ID_FTP_RENAME, StdIcon(QStyle::SP_FileLinkIcon)},
            {ID_FTP_DELETE, StdIcon(QStyle::SP_TrashIcon)},
            {ID_FTP_HELP, StdIcon(QStyle::SP_DialogHelpButton)}},
           Qt::TopToolBarArea, Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // The path bar: the local and the server folder of the active window, read-only.
    auto* pathBar = new QToolBar(this);
    pathBar->setObjectName(QStringLiteral("pathbar"));
    pathBar->setMovable(false);
    // The fields are placed by the panes (each stands above its pane), not by a layout,
    // so that their widths never feed back into the window's size.
    auto* holder = new QWidget(pathBar);
    // An expanding width lets the holder fill the bar, and minimum width 0 keeps it from forcing
    // the window wider. The height of 29 fits a 21-pixel field with 4 pixels above and below.
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    holder->setMinimumWidth(0);
    holder->setFixedHeight(29);
    m_pLocalPath = new QLineEdit(holder);
    m_pRemotePath = new QLineEdit(holder);
    for (QLineEdit* field : {m_pLocalPath, m_pRemotePath})
        field->setReadOnly(true);
    // Starting places only; PlacePathFields moves each field above its pane once a connection
    // window is laid out.
    m_pLocalPath->setGeometry(4, 4, 300, 21);
    m_pRemotePath->setGeometry(318, 4, 300, 21);
    m_pLocalPath->setAccessibleName(QStringLiteral("Local folder"));
    m_pRemotePath->setAccessibleName(QStringLiteral("Server folder"));
    m_pLocalPath->setObjectName(QStringLiteral("1010"));
    m_pRemotePath->setObjectName(QStringLiteral("1011"));
    pathBar->addWidget(holder);
    // The break puts the path bar on its own row below the main toolbar.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, pathBar);
    FtpTranslateWindow(pathBar);
    // The first, separator, pane shows the command prompts; the other three show the key-lock
    // indicators.
    CreateStatusBar({ID_SEPARATOR, ID_FTP_INDICATOR_CAPS, ID_FTP_INDICATOR_NUM, ID_FTP_INDICATOR_SCRL});
    return TRUE;
}

BOOL CMainFrame::GetMessageString(UINT id, CString& text) const
{
    // When the base finds no text, FALSE is returned and nothing is translated.
    if (!CMDIFrameWnd::GetMessageString(id, text))
        return FALSE;
    FtpLookupTranslation(text);
    return TRUE;
}

CString CMainFrame::GetToolTipText(UINT id) const
{
    CString tip = CMDIFrameWnd::GetToolTipText(id);
    if (tip.IsEmpty())
        return tip;
    FtpLookupTranslation(tip);
    // Translated tips longer than 80 characters are cut to their first 80, so a long translation
    // cannot produce an oversized tooltip.
    return tip.GetLength() > 80 ? tip.Left(80) : tip;
}

void CMainFrame::OnUpdateFrameTitle()
{
    QString title = QStringLiteral("Varnelo FTP Explorer");
    // The document title is appended only when an MDI child is active and has a document; with a
    // document titled site.ftp, " - site.ftp" follows the program name.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->GetActiveDocument())
        title += QStringLiteral(" - ") + child->GetActiveDocument()->GetTitle().ToQString();
    setWindowTitle(title);
}

void CMainFrame::SetPathTexts(const CString& local, const CString& remote)
{
    if (!m_pLocalPath || !m_pRemotePath)
        return;
    // Each field is written only when its text changes, so repeated calls with the same paths
    // leave the field's cursor and selection alone.
    if (m_pLocalPath->text() != local.ToQString())
        m_pLocalPath->setText(local.ToQString());
    if (m_pRemotePath->text() != remote.ToQString())
        m_pRemotePath->setText(remote.ToQString());
}

void CMainFrame::PlacePathFields(const QWidget* localPane, const QWidget* remotePane)
{
    // Nothing is placed before OnCreate has made the fields, or while either field is disabled.
    if (!m_pLocalPath || !m_pRemotePath || !m_pLocalPath->isEnabled() || !m_pRemotePath->isEnabled())
        return;
    QWidget* holder = m_pLocalPath->parentWidget();
    auto place = [&](QLineEdit* field, const QWidget* pane) {
        // A missing or hidden pane leaves its field where it was.
        if (!pane || !pane->isVisible())
            return;
        // The pane's left edge in the holder's coordinates: with the pane at x 510 and the holder
        // at x 10 in the window, left is 500, and the field then starts at 504.
        const int left = pane->mapTo(this, QPoint(0, 0)).x() - holder->mapTo(this, QPoint(0, 0)).x();
        const int x = std::max(4, left + 4);
        // The width is the pane's width less 6, capped at the holder's right edge less 4 and never
        // under 20. A 490-wide pane in a 1000-wide holder gives min(484, 492) = 484.
        field->setGeometry(x, 4, std::max(20, std::min(pane->width() - 6, holder->width() - x - 4)), 21);
    };
    place(m_pLocalPath, localPane);
    place(m_pRemotePath, remotePane);
}

void CMainFrame::TranslateShownMenu() { FtpTranslateMenu(menuBar()); }

// ---- CFtpApp

CFtpApp::CFtpApp() : CWinApp("Varnelo FTP")
{
    // These commands are bound on the application object itself rather than on a connection
    // window.
    OnCommand(ID_FTP_PROFILES, [this] { OnProfiles(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpenConnections(); });
    OnCommand(ID_FTP_HISTORY, [this] { OnHistory(); });
    // History is enabled only once at least one event has been recorded.
    OnUpdateCommand(ID_FTP_HISTORY, [](CCmdUI* ui) { ui->Enable(!GetHistoryEvents().empty()); });
    OnCommand(ID_FTP_HELP, [this] { OnHelp(); });
    OnCommand(ID_APP_ABOUT, [this] { OnAbout(); });
}

CFtpApp::~CFtpApp()
{
    // Documents are closed first, while the main window they live in still exists.
    CloseAllDocuments(TRUE);
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    // The idle handler holds a raw pointer to m_pServerWait, so it is cleared here, before the
    // member is destroyed after this body runs.
    if (m_pServerWait)
        AfxSetInternetIdleHandler(nullptr);
}

BOOL CFtpApp::CreateMainWindow()
{
    // The strings must be registered before the template, the menus and the frame ask for them.
    RegisterFtpResources();
    // The framework's window and menu walkers look texts up in the explorer's map.
    SetTranslationLookup(&FtpLookupTranslation);
    // Each connection gets a CVFDoc, a CChildFrame and a CFtpView from the template; the child
    // frame's OnCreateClient then adds the local pane.
    m_pTemplate = new CMultiDocTemplate(
        IDR_FTP_CONNECTION, [] { return new CVFDoc; }, [] { return new CChildFrame; }, [] { return new CFtpView; });
    m_pTemplate->m_menu = FtpConnectionMenu();
    // Both menus are translated before they are first shown.
    FtpTranslateMenu(m_pTemplate->m_menu);
    AddDocTemplate(m_pTemplate);
    auto* main = new CMainFrame;
    m_pMainWnd = main;
    CMenu menu = FtpMainMenu();
    FtpTranslateMenu(menu);
    main->SetDefaultMenu(menu);
    // On failure the window stays in m_pMainWnd, and the destructor deletes it.
    if (!main->OnCreate())
        return FALSE;
    // The size it takes when it leaves the maximised state, in the middle of the screen.
    main->resize(1000, 700);
    // Without a primary screen, the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        main->move(screen->availableGeometry().center() - main->rect().center());
    main->OnUpdateFrameTitle();
    // The wait's cancel action aborts the pending internet wait.
    m_pServerWait = std::make_unique<CServerWait>("Waiting for the server...", [] { AfxCancelInternetWait(); });
    // The framework calls this while a connect or listing waits for the server, which keeps the
    // windows answering. The captured pointer stays valid until the destructor clears the handler.
    AfxSetInternetIdleHandler([wait = m_pServerWait.get()] { wait->Idle(); });
    return TRUE;
}

BOOL CFtpApp::InitInstance()
{
    SetRegistryKey("Varnelo");
    tessel::SetProfileApplication(QStringLiteral("Varnelo FTP"));
    SetShellProgramName("the FTP explorer"); // what its messages call it
    // Up to 20 recent files are kept; the picker lists them through GetRecentFiles.
    LoadStdProfileSettings(20);
    LoadLanguageFile(tessel::ProgramFolder() + "lang.ini");
    // Every window and dialog of the explorer carries its icon.
    QApplication::setWindowIcon(ExplorerIcon());
    if (!CreateMainWindow())
        return FALSE;
    CCommandLineInfo info;
    ParseCommandLine(info, m_arguments);
    // With no file on the command line, the picker replaces the usual blank document. Its result
    // is not checked, so Cancel still shows the main window.
    if (info.m_nShellCommand == CCommandLineInfo::FileNew) {
        RunConnectionsPicker();
    } else if (!ProcessShellCommand(info)) {
        return FALSE;
    }
    m_pMainWnd->ShowPlaced();
    // The folder the explorer worked in last time, else the user's documents.
    CString folder = GetProfileString("Current", "Directory");
    // Fallback order: the saved folder, then the documents folder, then the home folder. A saved
    // folder that has since been deleted fails setCurrent, so the documents folder is used.
    if (folder.IsEmpty() || !QDir::setCurrent(folder.ToQString())) {
        folder = tessel::DocumentsFolder();
        if (!QDir::setCurrent(folder.ToQString()))
            folder = CString::FromQString(QDir::homePath());
        QDir::setCurrent(folder.ToQString());
        // The fallback is saved at once, so the profile holds a folder that exists.
        WriteProfileString("Current", "Directory", folder);
    }
    return TRUE;
}

int CFtpApp::ExitInstance()
{
    // The folder that is current at exit is the one restored at the next start.
    WriteProfileString("Current", "Directory", CString::FromQString(QDir::currentPath()));
    return CWinApp::ExitInstance();
}

BOOL CFtpApp::RunConnectionsPicker()
{
    CConnectionsDlg dlg(GetRecentFiles(), m_pMainWnd);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // An empty result opens a blank connection through OnFileNew; otherwise the chosen recent file
    // is opened.
    if (dlg.m_strResult.IsEmpty())
        OnFileNew();
    else
        OpenDocumentFile(dlg.m_strResult);
    return TRUE;
}

void CFtpApp::OnProfiles() { RunConnectionsPicker(); }

void CFtpApp::OnFileOpenConnections()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        m_pMainWnd, TranslateText("Open Connection").ToQString(), QString(),
        TranslateText("FTP Connections (*.ftp)|*.ftp||").ToQString().section(QLatin1Char('|'), 0, 0));
    // Each chosen file opens as its own connection window; cancelling gives an empty list and
    // opens nothing.
    for (const QString& f : files)
        OpenDocumentFile(CString::FromQString(f));
}

void CFtpApp::OnHistory()
{
    CHistoryDlg dlg(m_pMainWnd);
    dlg.DoModal();
}

void CFtpApp::OnHelp()
{
    // The help page is looked for in the program's folder, with the wait cursor shown while the
    // shell opens it.
    WithWaitCursor([] { ShellOpen(tessel::ProgramFolder() + "help.htm"); });
}

void CFtpApp::OnAbout()
{
    CFtpAboutDlg dlg(m_pMainWnd);
    dlg.DoModal();
}

} // namespace dravix
