/*
 * Starts the designer and handles its application-wide commands. InitInstance runs once: it loads
 * resources and translations, installs the server-wait idle handler, builds the project template
 * from the factories that SetDocumentType stored earlier, registers the desktop file type, creates
 * the main frame, runs the command line and may show the Welcome dialog, whose choice
 * ActOnWelcomeChoice turns into one of the command handlers. The constructor binds every command
 * to its handler. Handlers that open shipped projects go through PromptForShippedProject and
 * OpenAsCopy, which clears the path so that saving asks for a new one. DoPromptFileName puts the
 * designer's own chooser in place of the framework's file prompt.
 */
#include "app/DesignerApp.h"

#include "framework/net/CInternetSession.h"

#include "app/AppResources.h"
#include "app/Artwork.h"
#include "controls/ColorControl.h"
#include "controls/FileChooser.h"
#include "app/MainFrame.h"
#include "app/Welcome.h"
#include "app/Wizard.h"
#include "editor/ViewFrame.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Paths.h"
#include "framework/core/Profile.h"
#include "framework/ui/DocView.h"
#include "framework/ui/Shell.h"
#include "framework/ui/Translation.h"
#include "model/Translate.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <cstdlib>
#include <ctime>

#ifndef TESSEL_VERSION_MAJOR
// Used only when the build does not define a version; OnInitDialog formats these two into the
// About dialog.
#define TESSEL_VERSION_MAJOR 8
#define TESSEL_VERSION_MINOR 0
#endif

namespace {
// Addresses of the maker's pages; only their paths are fixed.
const char* const kMakerSite = "https://www.varnelo.com";
// Only the base addresses: each handler below appends its own fixed path.
const char* const kSocialSite = "https://www.facebook.com";
const char* const kKeywordSite = "https://ads.google.com";

// The three factories handed to CMultiDocTemplate in InitInstance; any of them may still be empty
// when no type was registered.
struct DocumentType {
    CMultiDocTemplate::DocFactory document;
    CMultiDocTemplate::FrameFactory frame;
    CMultiDocTemplate::ViewFactory view;
};
// A function-local static is created on first use, so SetDocumentType can fill it before
// InitInstance reads it, whatever the order in which statics are initialised.
DocumentType& RegisteredType()
{
    static DocumentType type;
    return type;
}

const char* const kProjectFilter = "Tessel Web Designer (*.kjproj)|*.kjproj||";

// Returns true only when the file was opened and written. It returns false when the file already
// holds exactly these bytes or cannot be opened for writing, so callers can act only on a real
// change.
bool WriteIfChanged(const QString& path, const QByteArray& content)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return false;
    existing.close();
    // The parent folders may not exist yet in a fresh data folder; the write would fail without
    // them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    out.write(content);
    return true;
}

// A value for the Exec key of a desktop entry: quoted with the characters the format
// reserves escaped.
QString DesktopExecQuote(const QString& program)
{
    QString q;
    // For example, a program path with a double quote in it gets the quote escaped first, then the
    // doubling below turns that one backslash into two, and the whole value is wrapped in quotes.
    for (QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            q += QLatin1Char('\\');
        q += c;
    }
    // A percent sign would otherwise start a field code such as the %f that follows the program in
    // the Exec line.
    q.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The file's own string escapes apply on top of the quoting: each backslash doubles.
    q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

// Null when the running application object is of another class.
CDesignerApp* TheDesignerApp() { return dynamic_cast<CDesignerApp*>(AfxGetApp()); }

void CDesignerApp::SetDocumentType(CMultiDocTemplate::DocFactory document, CMultiDocTemplate::FrameFactory frame,
                                   CMultiDocTemplate::ViewFactory view)
{
    // Replaces any type registered before; only the last call counts when InitInstance builds the
    // template.
    RegisteredType() = {std::move(document), std::move(frame), std::move(view)};
}

CDesignerApp::CDesignerApp() : CWinApp("Tessel Web Designer"), m_strProgramFolder(tessel::ProgramFolder())
{
    // Each command ID is bound to its handler for the life of the application object; the lambdas
    // capture this, so the bindings must not outlive it.
    OnCommand(ID_FILE_OPEN_PROJECT, [this] { OnFileOpenProject(); });
    OnCommand(ID_WEBSITE_WIZARD, [this] { OnWebsiteWizard(); });
    OnCommand(ID_FILE_TEMPLATES, [this] { OnFileTemplates(); });
    OnCommand(ID_LAUNCH_FTP, [this] { OnLaunchFtp(); });
    OnCommand(ID_HELP_CONTENTS, [this] { OnHelpContents(); });
    OnCommand(ID_GETTING_STARTED, [this] { OnGettingStarted(); });
    OnCommand(ID_HELP_EXAMPLES, [this] { OnHelpExamples(); });
    OnCommand(ID_BROWSE_BACKUPS, [this] { OnBrowseBackups(); });
    OnCommand(ID_HELP_LIKE_IT, [this] { OnHelpLikeIt(); });
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_TUTORIALS, [this] { OnTutorials(); });
    OnCommand(ID_KEYWORD_TOOL, [this] { OnKeywordTool(); });
    OnCommand(ID_DESIGN_SERVICE, [this] { OnDesignService(); });
}

CDesignerApp::~CDesignerApp()
{
    // Documents close before the main window is deleted, because their frames live inside it.
    CloseAllDocuments(TRUE);
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    // The handler captured a raw pointer to the wait object, and that member is destroyed only
    // after this body, so the handler has to be removed here first.
    if (m_pServerWait)
        AfxSetInternetIdleHandler(nullptr);
}

CMainFrame* CDesignerApp::MainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

BOOL CDesignerApp::InitInstance()
{
#ifdef TESSEL_HAS_WEB
    // before anything can open a preview
    AllowWebEngineForRoot();
#endif
    // Resources and translations come first: the menus built below are translated from them.
    LoadAppResources();
    tessel::SetMessageBoxCaption(m_pszAppName);
    // The key names the place in the profile where every later GetProfileString and
    // WriteProfileInt reads and writes.
    SetRegistryKey("Varnelo");
    LoadTranslations(m_strProgramFolder + "lang.ini");
    SetTranslationLookup(LookupTranslation);
    std::srand(unsigned(std::time(nullptr)));
    LoadStdProfileSettings(8);
    RegisterColorButtonClass();
    // Its cancel action aborts the pending internet wait; the idle handler below keeps the window
    // answering while a server call blocks.
    m_pServerWait = std::make_unique<CServerWait>("Waiting for the server...", [] { AfxCancelInternetWait(); });
    AfxSetInternetIdleHandler([wait = m_pServerWait.get()] { wait->Idle(); });

    const DocumentType& type = RegisteredType();
    // Built from whatever SetDocumentType stored; when nothing was registered the factories are
    // empty and the designer still starts.
    m_pDocTemplate = new CMultiDocTemplate(IDR_KJTYPE, type.document, type.frame, type.view);
    m_pDocTemplate->m_menu = MakeProjectMenu();
    TranslateMenu(m_pDocTemplate->m_menu);
    AddDocTemplate(m_pDocTemplate);
    // Passes this executable's own path, so the desktop entry starts the program that is running
    // now.
    RegisterShellFileTypes(CString::FromQString(QCoreApplication::applicationFilePath()));

    auto* frame = new CMainFrame;
    m_pMainWnd = frame;
    // A nonzero result means the frame could not be created; m_pMainWnd is cleared so the
    // destructor does not delete it a second time.
    if (frame->OnCreate() != 0) {
        delete frame;
        m_pMainWnd = nullptr;
        return FALSE;
    }
    frame->setWindowIcon(QIcon(QPixmap::fromImage(ProgramIcon(64))));
    CMenu menu = MakeMainMenu();
    TranslateMenu(menu);
    frame->SetDefaultMenu(menu);
    frame->OnUpdateFrameTitle();

    CCommandLineInfo info;
    ParseCommandLine(info, m_arguments);
    // An explicit "new" starts with nothing open and no Welcome dialog.
    const bool explicitNew = m_arguments.contains(QStringLiteral("new"));
    // The splash is shown before ProcessShellCommand opens the file, so it is visible while the
    // project loads.
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen)
        frame->ShowSplash();
    // A FileNew command opens no empty project at start: it becomes FileNothing, and the Welcome
    // dialog below is shown instead, unless "new" was given.
    if (info.m_nShellCommand == CCommandLineInfo::FileNew)
        info.m_nShellCommand = CCommandLineInfo::FileNothing;
    // A failed shell command, such as a file that does not open, ends the start with FALSE.
    if (!ProcessShellCommand(info))
        return FALSE;

    // The frame is shown only after the command line was processed, with any project it opened
    // already in place.
    frame->ShowPlaced();
    frame->UpdateCmdUI();

    // "My Websites" in the documents folder is where file dialogs start.
    m_strWorkingFolder = tessel::DocumentsFolder() + "My Websites/";
    // The folder is created and made current, so relative paths and the file dialogs start there.
    QDir().mkpath(m_strWorkingFolder.ToQString());
    QDir::setCurrent(m_strWorkingFolder.ToQString());

    m_strHelpFile = m_strProgramFolder + "help/index.htm";
    m_strExamplesFolder = m_strProgramFolder + "examples/";

    // The dialog appears only when the command line opened nothing; with "new", or with a file to
    // open, it is skipped.
    if (info.m_nShellCommand == CCommandLineInfo::FileNothing && !explicitNew) {
        DWelcome welcome;
        m_nWelcomeResult = welcome.DoModal();
        if (m_nWelcomeResult == IDOK) {
            // The last project is read before anything else runs, since the choice may open files
            // and reorder the recent list.
            const CString last = GetProfileString("Recent File List", "File1");
            // The choice is kept in the profile under "Current"/"Welcome" whenever the dialog ends
            // with OK.
            WriteProfileInt("Current", "Welcome", welcome.choice);
            ActOnWelcomeChoice(welcome.choice, last);
        }
    }
    return TRUE;
}

int CDesignerApp::ExitInstance() { return CWinApp::ExitInstance(); }

void CDesignerApp::ActOnWelcomeChoice(int choice, const CString& lastProject)
{
    // The numbers follow the order of the Welcome dialog's choices; any other value does nothing.
    switch (choice) {
    case 0: OnFileNew(); break;
    case 1: OnWebsiteWizard(); break;
    case 2: OnFileTemplates(); break;
    case 3: OnFileOpenProject(); break;
    case 4:
        // Without a recent project there is nothing to reopen: ask for one instead.
        if (lastProject.IsEmpty())
            OnFileOpenProject();
        else
            OpenDocumentFile(lastProject);
        break;
    case 5: OnHelpContents(); break;
    case 6: OnTutorials(); break;
    default: break;
    }
}

void CDesignerApp::OnFileOpenProject()
{
    CFileChooser chooser;
    chooser.SetFilter(kProjectFilter);
    // Several projects can be picked at once; each one opens in its own window in the loop below.
    chooser.AddFlags(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ALLOWMULTISELECT);
    chooser.LoadFolder("Current", "ProjectFolder");
    chooser.SetTitle(Translate("Open Project"));
    if (!chooser.DoOpen())
        return;
    // The folder is stored only after the user confirmed, so a cancelled dialog keeps the previous
    // one.
    chooser.SaveFolder("Current", "ProjectFolder");
    for (const CString& path : chooser.GetPathNames())
        OpenDocumentFile(path);
}

// The wizard builds its site into a new project window, which stays open whatever the
// wizard's end.
void CDesignerApp::OnWebsiteWizard()
{
    // Without a document template no project window can be made, and the command does nothing.
    if (!m_pDocTemplate)
        return;
    CDocument* doc = m_pDocTemplate->OpenDocumentFile(nullptr);
    // The wizard runs only when the new document holds a project; otherwise the new empty window
    // simply stays.
    if (auto* holder = dynamic_cast<CProjectHolder*>(doc))
        RunWebsiteWizard(*doc, holder->Project());
}

CString CDesignerApp::PromptForShippedProject(const CString& folder)
{
    CFileChooser chooser;
    chooser.SetFilter(kProjectFilter);
    chooser.AddFlags(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    chooser.SetInitialFolder(folder);
    // The file name field starts as the pattern, so the list shows only project files.
    chooser.SetFileName("*.kjproj");
    chooser.SetTitle(Translate("Open"));
    // Keeps the current folder on "My Websites", which InitInstance made current, instead of
    // following the chooser into the program folder.
    chooser.AddFlags(OFN_NOCHANGEDIR);
    if (!chooser.DoOpen())
        return CString();
    const auto paths = chooser.GetPathNames();
    // Only the first chosen path counts; an empty result means the user cancelled.
    return paths.empty() ? CString() : paths.front();
}

CDocument* CDesignerApp::OpenAsCopy(const CString& path, const CString& title)
{
    // An empty path is what PromptForShippedProject returns on cancel, so a cancelled prompt ends
    // here.
    if (path.IsEmpty() || !m_pDocTemplate)
        return nullptr;
    // Always a window of its own: a window that has the file open in place keeps its path.
    CDocument* doc = m_pDocTemplate->OpenDocumentFile(path, FALSE);
    if (!doc)
        return nullptr;
    // Clearing the path makes the next save ask where to write, so the file opened here is never
    // written over.
    doc->SetPathName(CString(), FALSE);
    doc->SetTitle(title);
    return doc;
}

void CDesignerApp::OnFileTemplates()
{
    // A template opens as a new project: no path, so Save asks where to put it.
    OpenAsCopy(PromptForShippedProject(m_strProgramFolder + "templates/"), Translate("Untitled Template"));
}

// The final parameter is ignored: every prompt shows the project filter.
BOOL CDesignerApp::DoPromptFileName(CString& fileName, const CString& title, UINT flags, BOOL open, CMultiDocTemplate*)
{
    CFileChooser chooser;
    chooser.SetFilter(kProjectFilter);
    chooser.AddFlags(flags);
    chooser.SetTitle(title);
    if (open) {
        if (!fileName.IsEmpty()) {
            // Open starts in the folder of the given name, with its file name already filled in.
            chooser.SetInitialFolder(tessel::FolderOf(fileName));
            chooser.SetFileName(tessel::FileNameOf(fileName));
        }
    } else {
        // Save As starts where projects are kept: the folder a project was last opened
        // from or saved to, else "My Websites"; never the folder of the last picture.
        chooser.LoadFolder("Current", "ProjectFolder");
        // A stored folder that was deleted meanwhile falls back to "My Websites".
        if (chooser.GetInitialFolder().IsEmpty() || !QFileInfo(chooser.GetInitialFolder().ToQString()).isDir())
            chooser.SetInitialFolder(m_strWorkingFolder);
        // the project's name as its file's: "Untitled" is offered as "Untitled.kjproj"
        CString name = tessel::FileNameOf(fileName);
        // A name that already contains ".kjproj" is left as it is, so the extension is never added
        // twice.
        if (!name.IsEmpty() && name.Find(".kjproj") < 0)
            name += ".kjproj";
        chooser.SetFileName(name);
    }
    if (!(open ? chooser.DoOpen() : chooser.DoSave()))
        return FALSE;
    const auto paths = chooser.GetPathNames();
    if (paths.empty())
        return FALSE;
    // Only Save As stores its folder here; OnFileOpenProject stores the folder for opening.
    if (!open)
        chooser.SaveFolder("Current", "ProjectFolder");
    fileName = paths.front();
    // A typed name without any extension gets one: "site" becomes "site.kjproj", but "site.v2"
    // keeps "v2" as its suffix and is left unchanged.
    if (!open && QFileInfo(fileName.ToQString()).suffix().isEmpty())
        fileName += ".kjproj";
    return TRUE;
}

// The examples and the tutorial open as copies too: changing them and pressing Ctrl+S asks
// where to keep the result, and the installed files stay for the next start.
void CDesignerApp::OnHelpExamples()
{
    // On cancel the path is empty and OpenAsCopy does nothing.
    const CString path = PromptForShippedProject(m_strExamplesFolder);
    OpenAsCopy(path, tessel::FileNameOf(path));
}

void CDesignerApp::OnGettingStarted()
{
    // The tutorial opens directly, without a prompt, from a fixed name in the examples folder.
    const CString path = m_strExamplesFolder + "Tutorial.kjproj";
    OpenAsCopy(path, tessel::FileNameOf(path));
}

void CDesignerApp::OnHelpContents() { ShellOpenAndStepAside(m_strHelpFile, m_pMainWnd); }

void CDesignerApp::OnLaunchFtp() { ShellStartProgram(m_strProgramFolder + "ftp/dravix"); }

CString CDesignerApp::BackupFolder()
{
    // The folder is created on every call, so callers can write into it or open it at once.
    const CString folder = tessel::AppDataFolder() + "TesselBackups";
    QDir().mkpath(folder.ToQString());
    return folder;
}

void CDesignerApp::OnBrowseBackups() { ShellOpenOrReport(BackupFolder()); }

void CDesignerApp::OnHelpLikeIt() { ShellOpenOrReport(CString(kSocialSite) + "/Varnelo"); }

void CDesignerApp::OnTutorials() { ShellOpenAndStepAside(CString(kMakerSite) + "/webdesigner/tutorials/", m_pMainWnd); }

void CDesignerApp::OnKeywordTool() { ShellOpenOrReport(CString(kKeywordSite) + "/select/KeywordToolExternal"); }

void CDesignerApp::OnDesignService() { ShellOpenOrReport(CString(kMakerSite) + "/design/"); }

void CDesignerApp::OnAppAbout()
{
    DAbout about(m_pMainWnd);
    about.DoModal();
}

void CDesignerApp::RegisterShellFileTypes(const CString& program)
{
    // Without a writable data location nothing is registered.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return;
    const QString mime = data + QStringLiteral("/mime/packages/x-tessel-project.xml");
    const QByteArray mimeXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                               "  <mime-type type=\"application/x-tessel-project\">\n"
                               "    <comment>Tessel Web Designer Project</comment>\n"
                               "    <glob pattern=\"*.kjproj\"/>\n"
                               "  </mime-type>\n"
                               "</mime-info>\n";
    const QString icon = data + QStringLiteral("/icons/hicolor/64x64/apps/tessel-web-designer.png");
    QDir().mkpath(QFileInfo(icon).absolutePath());
    // The icon is written only when missing, so an existing one is never replaced.
    if (!QFileInfo::exists(icon))
        ProgramIcon(64).save(icon, "PNG");
    const QByteArray desktop = QStringLiteral("[Desktop Entry]\n"
                                              "Type=Application\n"
                                              "Name=Tessel Web Designer\n"
                                              "Comment=Design websites and publish them\n"
                                              "Exec=%1 %f\n"
                                              "Icon=tessel-web-designer\n"
                                              "MimeType=application/x-tessel-project;\n"
                                              "Categories=Development;WebDevelopment;\n")
                                   .arg(DesktopExecQuote(program.ToQString()))
                                   .toUtf8();
    // The desktop entry is written again only when its content differs, for example when the
    // program was moved and its Exec path changed.
    WriteIfChanged(data + QStringLiteral("/applications/tessel-web-designer.desktop"), desktop);
    // The MIME database is rebuilt only when the type file actually changed. The tool is started
    // detached, so the start does not wait for it, and it is skipped when it is not installed.
    if (WriteIfChanged(mime, mimeXml)) {
        const QString update = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        if (!update.isEmpty())
            QProcess::startDetached(update, {data + QStringLiteral("/mime")});
    }
}

// ---- About

DAbout::DAbout(QWidget* parent) : CDialog(parent)
{
    // The label IDs passed to CreateStatic are the enum values that OnInitDialog later fills
    // through SetDlgItemText.
    setWindowTitle(QStringLiteral("About"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(ProgramIcon(64)));
    auto* text = new QVBoxLayout;
    text->addWidget(CreateStatic(kProgramVersion, ""));
    text->addWidget(CreateStatic(kToolkitVersion, ""));
    auto* browser = new QHBoxLayout;
    browser->addWidget(new QLabel(QStringLiteral("Default Browser:"), this));
    browser->addWidget(CreateStatic(kDefaultBrowser, ""), 1);
    text->addLayout(browser);
    text->addWidget(new QLabel(QStringLiteral("Copyright Varnelo"), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CreateButton(kUpdate, "Update"));
    buttons->addWidget(CreateButton(IDOK, "OK", true));
    OnCommand(kUpdate, [] {});
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

BOOL DAbout::OnInitDialog()
{
    CDialog::OnInitDialog();
    // QT_VERSION_STR is the Qt version this program was compiled against, not the library found at
    // run time.
    SetDlgItemText(kToolkitVersion, CString::Formatted("Built with Qt %s", QT_VERSION_STR));
    // Pages open through the desktop's command, which names no browser version here.
    SetDlgItemText(kDefaultBrowser, ShellOpenCommand());
    SetDlgItemText(
        kProgramVersion,
        CString::Formatted("Tessel Web Designer %d.%d.%d.%d", TESSEL_VERSION_MAJOR, TESSEL_VERSION_MINOR, 0, 0));
    return TRUE;
}
