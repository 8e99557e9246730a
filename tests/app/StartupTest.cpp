/*
 * Tests for how the designer application starts and what its main window, welcome dialog, menus,
 * toolbars and project commands do. The Startup fixture builds a CDesignerApp over a temporary
 * program folder and starts it through InitInstance. Before that, it replaces modal dialogs, shell
 * opening and the file chooser with hooks. The hooks record what would be shown or opened and
 * answer from the fixture's fields. A test must therefore set welcomeAnswer or chooserAnswer
 * before the Start or SendCommand that shows the dialog. The helpers in startup_shots measure
 * window grabs, so the screenshot tests can check what the pictures show, not just that they were
 * saved.
 */
#include "framework/ui/AccessibleNames.h"
#include "support/Artifacts.h"
#include "AppTestSupport.h"
#include "app/AppResources.h"
#include "app/ChildFrame.h"
#include "app/DesignerApp.h"
#include "controls/FileChooser.h"
#include "document/EditScope.h"
#include "model/Page.h"
#include "app/MainFrame.h"
#include "app/ProjectDocument.h"
#include "app/Samples.h"
#include "app/Welcome.h"
#include "framework/core/Paths.h"
#include "framework/core/Profile.h"
#include "framework/ui/Shell.h"
#include "framework/ui/Translation.h"
#include "model/Translate.h"
#include "support/ExternalTools.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <map>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <functional>

namespace {
// Records what the welcome dialog showed at the moment the modal hook answered it. Tests reset it
// with `seen = {}` before a second Start, because choices is appended to and would otherwise hold
// two dialogs' buttons.
struct WelcomeSeen {
    bool shown = false;
    QString title;
    std::vector<std::pair<int, QString>> choices; // id and caption in tab order
    // -2 means the dialog never ran and -1 means it ran with no radio button checked. Otherwise it
    // is the index into choices, which counts radio buttons only.
    int checked = -2;
};

// Each case gets a fresh fixture, so the recorded lists start empty per test. Within one test,
// however, they keep growing across several Start calls.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removes stored settings such as the welcome choice, the recent files and the window
        // placement. This is why a test's first Start behaves as a first run, for example opening
        // maximised with the wizard preselected.
        ClearProfile();
        // A case that calls neither UseFakeProjects(true) nor RegisterProjectDocumentType runs
        // with no project type at all; the test that expects the "no project type" message relies
        // on this.
        UseFakeProjects(false); // each case registers the project type it starts with
        ASSERT_TRUE(m_programFolder.isValid());
        // Every modal dialog goes through AnswerDialog instead of running its own event loop. The
        // hook that was active before is kept so TearDown can put it back.
        m_previousModal = CDialog::SetModalHook([this](CDialog& dlg) { return AnswerDialog(dlg); });
        // The program flag chooses the list: launched programs go to programs, and documents,
        // folders and pages go to opened. Returning true reports that the desktop accepted the
        // target, so commands carry on as after a successful open.
        m_previousShell = tessel::SetShellHook([this](const CString& target, bool program) {
            (program ? programs : opened).push_back(target);
            return true;
        });
        // Every chooser shown leaves one entry in chooserTitles and one in chooserFolders, even
        // when it is cancelled. An empty chooserAnswer makes the chooser report cancel by
        // returning false.
        m_previousChooser = CFileChooser::SetDialogHook([this](CFileChooser& chooser, bool) {
            chooserTitles.push_back(chooser.GetTitle());
            chooserFolders.push_back(chooser.GetInitialFolder());
            if (chooserAnswer.isEmpty())
                return false;
            // Answers with a single chosen file and an empty folder part, as if the user had
            // picked exactly chooserAnswer.
            chooser.SetSelection(CString(), {CString::FromQString(chooserAnswer)});
            return true;
        });
    }
    // The app is destroyed before the hooks are restored, so anything shown while it shuts down
    // still reaches this fixture's hooks rather than real dialogs.
    void TearDown() override
    {
        app.reset();
        CDialog::SetModalHook(m_previousModal);
        tessel::SetShellHook(m_previousShell);
        CFileChooser::SetDialogHook(m_previousChooser);
        // Leaves no fake project type registered for whichever case runs next.
        UseFakeProjects(false);
        // Delivers events the destroyed app left queued before the next case starts.
        QApplication::processEvents();
    }

    // Only the welcome dialog is answered in detail; every other dialog gets IDCANCEL. The
    // welcomeAnswer field selects the behaviour. A negative value cancels. An index into choices
    // checks that radio button and presses OK. Any larger value presses OK with whatever the
    // dialog preselected.
    int AnswerDialog(CDialog& dlg)
    {
        if (auto* welcome = dynamic_cast<DWelcome*>(&dlg)) {
            seen.shown = true;
            seen.title = welcome->windowTitle();
            // Set before the scan, so a dialog with no checked radio button is told apart from one
            // that was never shown (-2).
            seen.checked = -1;
            int index = 0;
            // ControlIds gives the controls in tab order. Controls that are not radio buttons are
            // skipped without advancing index, so checked and choices share one numbering.
            for (int id : welcome->ControlIds())
                if (auto* r = qobject_cast<QRadioButton*>(welcome->GetDlgItem(id))) {
                    seen.choices.push_back({id, r->text()});
                    if (r->isChecked())
                        seen.checked = index;
                    ++index;
                }
            if (welcomeAnswer < 0)
                return IDCANCEL;
            // Example: welcomeAnswer 99 with seven choices reaches this branch. With no button
            // checked, it yields IDOK while choosing nothing.
            if (welcomeAnswer >= int(seen.choices.size())) { // OK as it opened
                welcome->OnOK();
                return welcome->GetResult();
            }
            // Qt radio buttons are auto-exclusive by default, so checking the chosen one clears
            // the one the dialog preselected before OnOK reads the group.
            auto* button = qobject_cast<QRadioButton*>(welcome->GetDlgItem(seen.choices[size_t(welcomeAnswer)].first));
            button->setChecked(true);
            welcome->OnOK();
            return welcome->GetResult();
        }
        return IDCANCEL;
    }

    // Builds a new application over the temporary program folder and runs InitInstance with the
    // given arguments. make_unique builds the new app before the assignment destroys the previous
    // one. Tests that need the old app's shutdown to happen first, such as the one that keeps the
    // window placement, reset app themselves.
    CDesignerApp& Start(QStringList arguments)
    {
        app = std::make_unique<CDesignerApp>();
        // The trailing slash lets tests form paths by plain concatenation, as in
        // m_strProgramFolder + "help/index.htm".
        app->m_strProgramFolder = CString::FromQString(m_programFolder.path()) + "/";
        app->m_arguments = std::move(arguments);
        // Holds InitInstance's result, which tests check with ASSERT_TRUE(started) before looking
        // at the frame.
        started = app->InitInstance();
        return *app;
    }
    CMainFrame* Frame() { return app->MainFrame(); }
    // Writes a file under the program folder, creating any folders on its path. The bytes are
    // written as given, without text-mode conversion, so the CRLF line ends of the translation
    // test reach the file unchanged.
    void WriteProgramFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_programFolder.path() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // Being a fatal assertion in a void helper, a failure returns from this helper only; the
        // calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    std::unique_ptr<CDesignerApp> app;
    BOOL started = FALSE;
    WelcomeSeen seen;
    int welcomeAnswer = -1; // cancel
    // opened and programs are filled by the shell hook, chooserTitles and chooserFolders by the
    // chooser hook. None of them is cleared by Start, so indexes count from the first command of
    // the test.
    std::vector<CString> opened, programs, chooserTitles, chooserFolders;
    // An empty value means the next file chooser is cancelled.
    QString chooserAnswer;
    // Removed with everything in it when the fixture is destroyed, so templates and samples
    // written there do not outlive the case.
    QTemporaryDir m_programFolder;

private:
    // Hooks that were active before SetUp, restored in TearDown.
    CDialog::ModalHook m_previousModal;
    tessel::ShellHook m_previousShell;
    CFileChooser::DialogHook m_previousChooser;
};
} // namespace

// With no arguments and no stored choice, the welcome dialog lists seven options and is cancelled
// by the default welcomeAnswer of -1. Cancelling must leave no project open and the main window
// maximised.
TEST_F(Startup, WithoutArgumentsShowsWelcomeWithItsSevenChoices)
{
    UseFakeProjects(true);
    Start({});
    ASSERT_TRUE(started);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, "Welcome");
    // The ids are not in ascending order: the list is compared in the tab order that ControlIds
    // yields, pairing each id with its caption.
    const std::vector<std::pair<int, QString>> expected{
        {1184, "Blank Website"},     {1185, "Website Wizard"}, {1189, "Templates"}, {1186, "Open a Project from file"},
        {1190, "Open Last Project"}, {1188, "Help"},           {1191, "Home Page"}};
    EXPECT_EQ(seen.choices, expected);
    EXPECT_EQ(seen.checked, 1) << "the wizard is preselected without a stored choice";
    // IDCANCEL because welcomeAnswer is still -1.
    EXPECT_EQ(app->m_nWelcomeResult, IDCANCEL);
    EXPECT_TRUE(app->GetOpenDocuments().empty()) << "no blank project is made";
    EXPECT_EQ(Frame()->GetSplash(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    // The stored choice is then read with a default of -7 that no choice could have, so getting -7
    // back shows that nothing was written.
    EXPECT_TRUE(Frame()->windowState() & Qt::WindowMaximized);
    // Cancel keeps the stored choice as it was.
    EXPECT_EQ(GetProfileInt("Current", "Welcome", -7), -7);
}

// The "new" argument skips the welcome dialog and opens neither a project nor a child window.
TEST_F(Startup, NewOpensNothingAndShowsNoWelcome)
{
    UseFakeProjects(true);
    Start({"new"});
    ASSERT_TRUE(started);
    EXPECT_FALSE(seen.shown);
    EXPECT_TRUE(app->GetOpenDocuments().empty());
    EXPECT_TRUE(Frame()->MdiArea()->subWindowList().isEmpty());
}

// A project path on the command line opens that project behind the splash, and the welcome dialog
// is skipped.
TEST_F(Startup, ProjectPathOpensItBehindTheSplashWithoutWelcome)
{
    UseFakeProjects(true);
    const QString project = MakeFile("Site.kjproj");
    Start({project});
    ASSERT_TRUE(started);
    EXPECT_FALSE(seen.shown);
    ASSERT_EQ(app->GetOpenDocuments().size(), 1u);
    EXPECT_EQ(app->GetOpenDocuments()[0]->GetTitle(), "Site.kjproj");
    // The recent list holds the canonical path, so a temporary folder reached through a symbolic
    // link still compares equal.
    EXPECT_EQ(app->GetRecentFiles().front(), CString::FromQString(QFileInfo(project).canonicalFilePath()));
    ASSERT_NE(Frame()->GetSplash(), nullptr);
    EXPECT_TRUE(Frame()->GetSplash()->isVisible());
    // The splash is two pixels wider and taller than its picture, 402 by 349 against 400 by 347.
    EXPECT_EQ(Frame()->GetSplash()->size(), QSize(402, 349));
    EXPECT_EQ(Frame()->GetSplash()->m_picture.size(), QSize(400, 347));
    // Firing the splash timer once must close the splash and stop the timer, so no later tick
    // arrives.
    EXPECT_TRUE(Frame()->Timers().IsRunning(ID_SPLASH_TIMER));
    // The first tick closes the splash and ends the timer.
    Frame()->Timers().Fire(ID_SPLASH_TIMER);
    EXPECT_EQ(Frame()->GetSplash(), nullptr);
    EXPECT_FALSE(Frame()->Timers().IsRunning(ID_SPLASH_TIMER));
}

// A mouse press on the splash leaves it open, while a timer call with any id closes it; 77 stands
// for an id other than the splash timer's.
TEST_F(Startup, AnyTimerTickClosesTheSplashButAClickDoesNot)
{
    UseFakeProjects(true);
    Start({MakeFile("Other.kjproj")});
    ASSERT_NE(Frame()->GetSplash(), nullptr);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Frame()->GetSplash(), &click);
    EXPECT_NE(Frame()->GetSplash(), nullptr);
    Frame()->OnTimer(77);
    EXPECT_EQ(Frame()->GetSplash(), nullptr);
}

// No project type is registered here, so opening a path must end in exactly one message box and no
// document, with the main window still shown.
TEST_F(Startup, WithoutADocumentTypeAPathGivesAClearMessageAndTheProgramRuns)
{
    MessageRecorder recorder;
    Start({MakeFile("Site.kjproj")});
    ASSERT_TRUE(started);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "This program has no project type to create or open projects with.");
    EXPECT_TRUE(app->GetOpenDocuments().empty());
    EXPECT_TRUE(Frame()->isVisible());
}

// Choice 4 is "Open Last Project" in the tab order listed above. The recent file written as File1
// is the project it opens, and the choice is stored under Current/Welcome.
TEST_F(Startup, WelcomeChoiceIsStoredAndActedOn)
{
    UseFakeProjects(true);
    const QString last = MakeFile("Last.kjproj");
    WriteProfileString("Recent File List", "File1", last.toUtf8().constData());
    welcomeAnswer = 4; // Open Last Project
    Start({});
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(GetProfileInt("Current", "Welcome", -1), 4);
    ASSERT_EQ(app->GetOpenDocuments().size(), 1u);
    EXPECT_EQ(app->GetOpenDocuments()[0]->GetTitle(), "Last.kjproj");
    // The next start preselects the stored choice.
    seen = {};
    // The second start cancels, so only the preselection is checked. That preselection is the
    // stored 4, not the wizard that a first run preselects.
    welcomeAnswer = -1;
    Start({});
    EXPECT_EQ(seen.checked, 4);
}

// "Open Last Project" with an empty recent list falls back to the Open Project chooser. The folder
// of the chosen file is stored for the next Open Project.
TEST_F(Startup, LastProjectWithoutRecentFileAsksForAProject)
{
    UseFakeProjects(true);
    welcomeAnswer = 4;
    chooserAnswer = MakeFile("Chosen.kjproj");
    Start({});
    ASSERT_EQ(chooserTitles.size(), 1u);
    EXPECT_EQ(chooserTitles[0], "Open Project");
    ASSERT_EQ(app->GetOpenDocuments().size(), 1u);
    EXPECT_EQ(app->GetOpenDocuments()[0]->GetTitle(), "Chosen.kjproj");
    // The chosen folder is kept for the next Open Project.
    EXPECT_EQ(GetProfileString("Current", "ProjectFolder"),
              CString::FromQString(QFileInfo(chooserAnswer).absolutePath()));
}

// Choices 0, 5 and 6 are Blank Website, Help and Home Page. opened is not cleared between the
// starts, so the Home Page target is the second entry.
TEST_F(Startup, WelcomeChoicesReachTheirCommands)
{
    UseFakeProjects(true);
    welcomeAnswer = 0;
    Start({});
    EXPECT_EQ(app->GetOpenDocuments().size(), 1u) << "Blank Website makes a new project";
    seen = {};
    welcomeAnswer = 5;
    Start({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], app->m_strProgramFolder + "help/index.htm");
    // A successful help open minimises the main window. The shell hook reports success, so the
    // designer steps aside here.
    EXPECT_TRUE(Frame()->windowState() & Qt::WindowMinimized) << "help minimises the designer";
    seen = {};
    welcomeAnswer = 6;
    Start({});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[1].Find("/webdesigner/tutorials/") > 0);
}

// Application commands that need no project: browsing backups opens a folder that must exist
// afterwards, and the FTP command launches a program. The launch goes to programs because the hook
// is called with the program flag set.
TEST_F(Startup, ApplicationCommandsOpenTheirPlaces)
{
    Start({"new"});
    ASSERT_TRUE(Frame()->SendCommand(ID_BROWSE_BACKUPS));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], tessel::AppDataFolder() + "TesselBackups");
    EXPECT_TRUE(QFileInfo(opened[0].ToQString()).isDir());
    EXPECT_TRUE(Frame()->SendCommand(ID_LAUNCH_FTP));
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_EQ(programs[0], app->m_strProgramFolder + "ftp/dravix");
    EXPECT_TRUE(Frame()->SendCommand(ID_HELP_LIKE_IT));
    // The Like It command opens a page whose address holds that path segment. The current
    // directory is then expected to be the "My Websites" folder under the documents folder.
    EXPECT_TRUE(opened.back().Find("/Varnelo") > 0);
    // "My Websites" became the current folder.
    EXPECT_EQ(QDir::currentPath() + "/", (tessel::DocumentsFolder() + "My Websites/").ToQString());
}

// A template chosen through the Templates command opens untitled, with no path, and is not added
// to the recent list.
TEST_F(Startup, TemplateOpensAsAnUntitledProjectOutsideTheRecentList)
{
    UseFakeProjects(true);
    WriteProgramFile("templates/Business.kjproj", "template");
    chooserAnswer = m_programFolder.path() + "/templates/Business.kjproj";
    Start({"new"});
    ASSERT_TRUE(Frame()->SendCommand(ID_FILE_TEMPLATES));
    EXPECT_EQ(chooserFolders.back(), app->m_strProgramFolder + "templates/");
    ASSERT_EQ(app->GetOpenDocuments().size(), 1u);
    CDocument* doc = app->GetOpenDocuments()[0];
    EXPECT_EQ(doc->GetTitle(), "Untitled Template");
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_TRUE(app->GetRecentFiles().empty());
    // Saving asks for a name rather than writing over the template.
    const QString target = TestHome() + "/files/Mine.kjproj";
    // The chooser is cancelled, so the save of a document with no path fails, and the template
    // file keeps its bytes.
    chooserAnswer.clear();
    EXPECT_FALSE(doc->DoFileSave());
    QFile original(m_programFolder.path() + "/templates/Business.kjproj");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), "template");
}

TEST_F(Startup, FormattersNeverShowExponents)
{
    // Numbers keep three significant digits, but values of 1000 or more drop their fraction
    // instead of rounding. So 999.5 rounds up to 1000, while 1000.9 and 123456.7 are cut to 1000
    // and 123456. Small values, such as 0.00001234, appear as 0.0000123 and never in exponent
    // form.
    struct Case {
        double value;
        const char* number;
    } numbers[] = {{0, "0"},         {1.5, "1.5"},         {12.345, "12.3"}, {999.4, "999"},           {999.5, "1000"},
                   {1000.9, "1000"}, {123456.7, "123456"}, {0.5, "0.5"},     {0.00001234, "0.0000123"}};
    for (const auto& c : numbers)
        EXPECT_EQ(FormatNumber(c.value), c.number) << c.value;
    // Sizes stay in bytes up to 1024 and switch to the next unit just above 1024 of the smaller
    // one, so 1024 is "1024 bytes" and 1025 is "1 kB". The number rule then applies. 999.7 MB has
    // three significant digits and rounds up to 1000, while 1023.7 MB is at least 1000 and is cut
    // to 1023.
    struct Size {
        double bytes;
        const char* text;
    } sizes[] = {{999, "999 bytes"},
                 {1000, "1000 bytes"},
                 {1024, "1024 bytes"},
                 {1025, "1 kB"},
                 {1536, "1.5 kB"},
                 {1048576, "1024 kB"},
                 {1048577, "1 MB"},
                 {1073741824.0 * 3, "3 GB"},
                 {1048576.0 * 999.7, "1000 MB"},
                 {1048576.0 * 1023.7, "1023 MB"}};
    for (const auto& s : sizes)
        EXPECT_EQ(FormatFileSize(s.bytes), s.text) << s.bytes;
}

// The translation file lines are read as key=value pairs, with "\t" escapes matching real tabs and
// ';' lines skipped. The translations reach the welcome dialog, the menu bar, the project menu,
// status prompts and toolbar tooltips. Keys without a line, such as Website Wizard, keep their
// English text.
TEST_F(Startup, TranslationFileTranslatesMenusDialogsPromptsAndTooltips)
{
    // CRLF lines and the \t escape, as the file is written on other systems.
    WriteProgramFile("lang.ini",
                     "&File=&Datei\r\n"
                     "Open Project\\tCtrl+O=Projekt \xc3\xb6"
                     "ffnen\\tCtrl+O\r\n"
                     "&Help=&Hilfe\r\n"
                     "Welcome=Willkommen\r\n"
                     "Blank Website=Leere Website\r\n"
                     "Home Page=Startseite\r\n"
                     "Create a new website project=Neues Projekt anlegen\r\n"
                     "New Project=Neues Projekt\r\n"
                     "; a comment line\r\n");
    Start({});
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, "Willkommen");
    EXPECT_EQ(seen.choices[0].second, "Leere Website");
    EXPECT_EQ(seen.choices[1].second, "Website Wizard");
    EXPECT_EQ(seen.choices[6].second, "Startseite");
    QMenuBar* bar = Frame()->menuBar();
    ASSERT_GE(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "&Datei");
    EXPECT_EQ(bar->actions().back()->text(), "&Hilfe");
    EXPECT_EQ(Frame()->MenuActionOf(ID_FILE_OPEN_PROJECT)->text(),
              QString::fromUtf8("Projekt \xc3\xb6"
                                "ffnen\tCtrl+O"));
    // The shortcut comes from the translated text after the tab, so it survives the translation.
    EXPECT_EQ(Frame()->MenuActionOf(ID_FILE_OPEN_PROJECT)->shortcut(), QKeySequence("Ctrl+O"));
    // The project menu was translated too.
    const CMenu::Item* open = app->m_pDocTemplate->m_menu.Find(ID_FILE_OPEN_PROJECT);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text,
              "Projekt \xc3\xb6"
              "ffnen\tCtrl+O");
    CString prompt;
    Frame()->GetMessageString(ID_FILE_NEW, prompt);
    EXPECT_EQ(prompt, "Neues Projekt anlegen");
    EXPECT_EQ(Frame()->ToolBars()[0]->ActionOf(ID_FILE_NEW)->toolTip(), "Neues Projekt");
}

// Command strings hold a prompt, then optionally a newline and a tooltip. An id with no string
// gives empty texts, and so does id 0. A tooltip of 100 characters comes back cut to 79.
TEST_F(Startup, PromptsAndTooltipsFromCommandStrings)
{
    Start({"new"});
    CMainFrame* f = Frame();
    AfxRegisterString(40990, "Only a prompt, no tooltip");
    AfxRegisterString(40991, ("Prompt\n" + std::string(100, 'x')).c_str());
    // ID_FILE_TEMPLATES has a prompt but no tooltip part, so its tip is empty, like that of the
    // registered prompt-only string.
    struct Case {
        UINT id;
        const char* prompt;
        const char* tip;
    } cases[] = {{ID_FILE_NEW, "Create a new website project", "New Project"},
                 {ID_FILE_TEMPLATES, "Open folder with built-in templates", ""},
                 {40990, "Only a prompt, no tooltip", ""},
                 {40999, "", ""}};
    for (const auto& c : cases) {
        CString prompt;
        f->GetMessageString(c.id, prompt);
        EXPECT_EQ(prompt, c.prompt) << c.id;
        EXPECT_EQ(f->GetToolTipText(c.id), c.tip) << c.id;
    }
    EXPECT_EQ(f->GetToolTipText(40991), CString(std::string(79, 'x')));
    EXPECT_EQ(f->GetToolTipText(0), "");
    // The toolbars carry them.
    EXPECT_EQ(f->ToolBars()[0]->ActionOf(ID_FILE_SAVE)->toolTip(), "Save");
    ASSERT_NE(f->ToolBars()[0]->ActionOf(ID_PREVIEW_ONLINE), nullptr);
    EXPECT_EQ(f->ToolBars()[0]->ActionOf(ID_PREVIEW_ONLINE)->toolTip(), "Preview Online");
    EXPECT_EQ(f->ToolBars()[1]->ActionOf(ID_INSERT_IMAGE)->statusTip(), "Insert an image");
    // A button shows a picture alone: a screen reader says its command's name.
    int buttons = 0;
    // Every toolbar button must have an accessible name, equal to its action's tooltip. Separators
    // are skipped and not counted.
    for (CToolBar* bar : f->ToolBars())
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                continue;
            ++buttons;
            QWidget* button = bar->widgetForAction(a);
            ASSERT_NE(button, nullptr);
            EXPECT_FALSE(tessel::AccessibleNameOf(*button).isEmpty()) << a->toolTip().toStdString();
            EXPECT_EQ(tessel::AccessibleNameOf(*button), a->toolTip());
        }
    EXPECT_GT(buttons, 40);
    // Each bar is named by what its buttons do, not by a number: the bar of the Insert
    // commands "Insert", that of the form fields "Form Fields".
    const std::map<UINT, std::string> barOf = {{ID_FILE_SAVE, "Standard"},
                                               {ID_INSERT_IMAGE, "Insert"},
                                               {ID_FORM_INPUT, "Form Fields"},
                                               {ID_INSERT_YOUTUBE, "Actions and Media"}};
    // Each command is looked up across all toolbars. The bar holding it is the last match, and it
    // must carry the expected title both as its window title and as its accessible name.
    for (const auto& [command, name] : barOf) {
        const CToolBar* holding = nullptr;
        for (CToolBar* bar : f->ToolBars())
            if (bar->ActionOf(command))
                holding = bar;
        ASSERT_NE(holding, nullptr) << name;
        EXPECT_EQ(holding->windowTitle().toStdString(), name);
        // AccessibleNameOf takes a non-const widget, hence the cast on the bar found through a
        // const pointer.
        EXPECT_EQ(tessel::AccessibleNameOf(*const_cast<CToolBar*>(holding)).toStdString(), name);
    }
}

// Four toolbars, each with its control id and its dock area at the same index of ids and areas.
// The second bar may not be docked at the top.
TEST_F(Startup, MainWindowHasItsBarsWhereTheyBelong)
{
    Start({"new"});
    CMainFrame* f = Frame();
    ASSERT_EQ(f->ToolBars().size(), 4u);
    const UINT ids[] = {128, 171, 235, 135};
    const Qt::ToolBarArea areas[] = {Qt::TopToolBarArea, Qt::LeftToolBarArea, Qt::LeftToolBarArea,
                                     Qt::RightToolBarArea};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(f->ToolBars()[i]->GetDlgCtrlID(), ids[i]);
        EXPECT_EQ(f->toolBarArea(f->ToolBars()[i]), areas[i]);
    }
    EXPECT_FALSE(f->ToolBars()[1]->isAreaAllowed(Qt::TopToolBarArea));
    EXPECT_EQ(f->GetStatusBar()->GetCount(), 2);
    EXPECT_EQ(f->GetStatusBar()->GetItemID(1), UINT(ID_INDICATOR_SELECTION_PANE));
    // The find bar exists from the start but stays hidden until it is asked for.
    ASSERT_NE(f->GetFindBar(), nullptr);
    EXPECT_FALSE(f->GetFindBar()->isVisible());
    // Without a project the project commands are off and the application's are on.
    f->UpdateCmdUI();
    // After UpdateCmdUI with no project open, project commands such as Insert Image are disabled,
    // while New and Help Contents remain enabled.
    EXPECT_FALSE(f->ToolBars()[1]->ActionOf(ID_INSERT_IMAGE)->isEnabled());
    EXPECT_TRUE(f->ToolBars()[0]->ActionOf(ID_FILE_NEW)->isEnabled());
    EXPECT_TRUE(f->ToolBars()[0]->ActionOf(ID_HELP_CONTENTS)->isEnabled());
}

// The find bar's size depends on the mode flags; the calls run in order because the LM_LENGTHY
// call changes the stored docked size. Stretching along a side gives 32767 on that side and keeps
// the stored size on the other. LM_LENGTHY with 120 sets the height to 120 and stores it in
// m_sizeDocked, so the plain length call that follows yields 300 by 120. LM_MRUWIDTH then returns
// that same last size.
TEST_F(Startup, FindBarLayoutFollowsItsModes)
{
    Start({"new"});
    CFindBar* bar = Frame()->GetFindBar();
    bar->m_sizeDocked = bar->m_sizeFloating = QSize(500, 80);
    EXPECT_EQ(bar->CalcDynamicLayout(0, CFindBar::LM_HORZDOCK | CFindBar::LM_STRETCH | CFindBar::LM_HORZ),
              QSize(32767, 80));
    EXPECT_EQ(bar->CalcDynamicLayout(0, CFindBar::LM_VERTDOCK | CFindBar::LM_STRETCH), QSize(500, 32767));
    EXPECT_EQ(bar->CalcDynamicLayout(0, CFindBar::LM_VERTDOCK), QSize(500, 80));
    EXPECT_EQ(bar->CalcDynamicLayout(120, CFindBar::LM_LENGTHY), QSize(500, 120));
    EXPECT_EQ(bar->m_sizeDocked, QSize(500, 120));
    EXPECT_EQ(bar->CalcDynamicLayout(300, 0), QSize(300, 120));
    EXPECT_EQ(bar->CalcDynamicLayout(0, CFindBar::LM_MRUWIDTH), QSize(300, 120));
}

namespace startup_shots {
// Where a widget stands in a picture of the window holding it.
QRect PlaceIn(const QWidget* widget, const QWidget* window)
{
    // mapTo requires window to be an ancestor of widget; the rectangle then has the widget's size
    // at its offset in the window's coordinates.
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Counts distinct pixel values, alpha included. Screenshot tests use it to tell an area with
// pictures or text from a flat fill.
int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Counts pixels of exactly this colour, with no tolerance. QColor::rgb() gives an opaque value on
// both sides, so alpha never decides a match.
int PixelsOf(const QImage& image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).rgb() == colour.rgb();
    return n;
}
} // namespace startup_shots

// The splash timer is fired before the grab so the splash is not in the picture. Each toolbar must
// lie wholly inside the grab with more than 12 colours, and the project's child window must cover
// over half the width and height.
TEST_F(Startup, ScreenshotOfTheMainWindowWithAProject)
{
    UseFakeProjects(true);
    Start({MakeFile("My Website.kjproj")});
    Frame()->Timers().Fire(ID_SPLASH_TIMER);
    // a window of its own size, not the offscreen screen's maximised square
    Frame()->showNormal();
    Frame()->resize(1280, 800);
    Frame()->UpdateCmdUI();
    QApplication::processEvents();
    const QImage shot = Frame()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(testsupport::ArtifactPath("screenshots/corvane-main.png")));
    // The picture shows every toolbar whole with its command pictures, and the project's
    // window in the work area beside them.
    ASSERT_GE(Frame()->ToolBars().size(), 3u);
    for (const CToolBar* bar : Frame()->ToolBars()) {
        ASSERT_TRUE(bar->isVisible());
        const QRect place = startup_shots::PlaceIn(bar, Frame());
        EXPECT_TRUE(shot.rect().contains(place)) << "a toolbar is cut off";
        EXPECT_GT(startup_shots::DistinctColours(shot.copy(place)), 12) << "a toolbar shows no pictures";
    }
    CMDIChildWnd* child = Frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->isVisible());
    const QRect project = startup_shots::PlaceIn(child, Frame()).intersected(shot.rect());
    EXPECT_GT(project.width(), shot.width() / 2) << "the project's window is not in view";
    EXPECT_GT(project.height(), shot.height() / 2);
}

TEST_F(Startup, WelcomeDialogPicture)
{
    // The dialog is built and initialised without being run, so no modal hook takes part, and it
    // is grabbed as it stands.
    DWelcome welcome;
    welcome.OnInitDialog();
    const QImage img = welcome.grab().toImage();
    img.save(testsupport::ArtifactPath("screenshots/corvane-welcome.png"));
    // The dialog's grab must be at least 693 pixels wide. A pixel near the top left must not be
    // white, which is the banner; a pixel at the right edge halfway down must be white, which is
    // the area of the choices.
    EXPECT_GE(img.width(), 693);
    // The banner on top, the choices on white below it.
    EXPECT_NE(img.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(img.width() - 3, img.height() / 2), QColor(Qt::white));
}

TEST_F(Startup, DesktopEntryAndProjectTypeAreRegistered)
{
    // The program path contains a space and a '$'. Under the desktop-entry rules such a path is
    // quoted and '$' is escaped with a backslash, which the file's own string escaping doubles. So
    // the Exec line holds two backslashes before $1, followed by %f for the file to open.
    CDesignerApp::RegisterShellFileTypes("/opt/tessel $1/corvane");
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The data location must lie under the test home, so the desktop entry, MIME package and icon
    // are written there and not into a real user's folders.
    ASSERT_TRUE(data.startsWith(TestHome()));
    QFile desktop(data + "/applications/tessel-web-designer.desktop");
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(desktop.readAll());
    EXPECT_TRUE(entry.contains("Exec=\"/opt/tessel \\\\$1/corvane\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("MimeType=application/x-tessel-project;\n"));
    QFile mime(data + "/mime/packages/x-tessel-project.xml");
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QByteArray xml = mime.readAll();
    EXPECT_TRUE(xml.contains("<mime-type type=\"application/x-tessel-project\">"));
    EXPECT_TRUE(xml.contains("<glob pattern=\"*.kjproj\"/>"));
    EXPECT_FALSE(QImage(data + "/icons/hicolor/64x64/apps/tessel-web-designer.png").isNull());
}

TEST(HelpPage, IsValidHtml)
{
    // The source folder comes from the environment when set, otherwise from the compile-time
    // default, so the test also runs outside the build script.
    QString source = QString::fromUtf8(qgetenv("TESSEL_SOURCE_DIR"));
    if (source.isEmpty())
        source = QStringLiteral(TESSEL_SOURCE_DIR_DEFAULT);
    QFile page(source + "/data/help/index.htm");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    // TidyErrors must report nothing for the shipped help page.
    EXPECT_EQ(testsupport::TidyErrors(page.readAll()), QByteArray());
}

// A new project from the real project type has one home page and a generated title. Save asks for
// a name through the chooser, writes the file and clears the modified flag. A change to the
// project marks the document modified.
TEST_F(Startup, ProjectsAreMadeSavedAndReopened)
{
    RegisterProjectDocumentType();
    Start({"new"});
    ASSERT_TRUE(Frame()->SendCommand(ID_FILE_NEW));
    ASSERT_EQ(app->GetOpenDocuments().size(), 1u);
    auto* doc = dynamic_cast<CProjectDocument*>(app->GetOpenDocuments()[0]);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Untitled1");
    EXPECT_EQ(doc->Project().m_pages.size(), 1u) << "a new project has its home page";
    // Save asks for a name; the file is written there.
    const QString path = TestHome() + "/files/Saved.kjproj";
    chooserAnswer = path;
    ASSERT_TRUE(Frame()->SendCommand(ID_FILE_SAVE));
    EXPECT_GT(QFileInfo(path).size(), 20);
    EXPECT_EQ(doc->GetPathName(), CString::FromQString(path));
    EXPECT_EQ(doc->Project().GetPathName(), CString::FromQString(path));
    EXPECT_FALSE(doc->IsModified());
    // A change of the project is a change of the document.
    doc->Project().SetModifiedFlag(true);
    EXPECT_TRUE(doc->IsModified());
    {
        // Answering "No" to the one save prompt closes without saving; the reopened file still has
        // its single page.
        MessageRecorder dontSave(IDNO);
        ASSERT_TRUE(Frame()->SendCommand(ID_FILE_CLOSE));
        EXPECT_EQ(dontSave.messages.size(), 1u);
    }
    EXPECT_TRUE(app->GetOpenDocuments().empty());
    CDocument* again = app->OpenDocumentFile(CString::FromQString(path));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(static_cast<CProjectDocument*>(again)->Project().m_pages.size(), 1u);
}

// A save followed by an undo is itself unsaved change. The modified flag and the '*' in both
// window titles must follow it step by step.
TEST_F(Startup, UndoAfterSaveIsAChangeThatTheTitleAndCloseKnow)
{
    RegisterProjectDocumentType();
    Start({"new"});
    ASSERT_TRUE(Frame()->SendCommand(ID_FILE_NEW));
    CMDIChildWnd* child = Frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* doc = dynamic_cast<CProjectDocument*>(child->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    CKJDoc& project = doc->Project();
    CPage* page = project.m_pages[0].get();
    ASSERT_GT(page->GetChildCount(), 0);
    chooserAnswer = TestHome() + "/files/Undone.kjproj";
    ASSERT_TRUE(Frame()->SendCommand(ID_FILE_SAVE));
    ASSERT_FALSE(doc->IsModified());
    // "name*" in the window's title, and in the main window's after the program's name in
    // brackets, as a maximised window shows it: the name once, the mark once
    auto marked = [&] {
        // The child title is the file name, with '*' while modified. The main title is the
        // program's name followed by the child title in brackets, so the mark appears once there
        // too.
        const bool own = child->windowTitle() == QStringLiteral("Undone.kjproj*");
        EXPECT_TRUE(own || child->windowTitle() == QStringLiteral("Undone.kjproj"))
            << child->windowTitle().toStdString();
        EXPECT_EQ(Frame()->windowTitle().toStdString(),
                  QStringLiteral("Tessel Web Designer - [%1]").arg(child->windowTitle()).toStdString());
        return own;
    };
    EXPECT_FALSE(marked());
    auto move = [&] {
        // a recorded change, as the arrow keys make it
        CEditScope scope(project, page, page, nullptr, "Move");
        // The change is made while the edit scope is alive; the scope names the step "Move" for
        // the undo history.
        page->GetChild(0)->m_nX += 10;
    };
    // Traced in order: a move marks the project, save clears it, and undo after the save marks it
    // again because the state now differs from the saved one. A second save clears it, another
    // move marks it, and the undo of that move returns to the saved state and clears it.
    struct Step {
        const char* name;
        UINT command; // 0: the move
        bool modified;
    } steps[] = {
        {"move", 0, true},
        {"save", ID_FILE_SAVE, false},
        {"undo after the save", ID_EDIT_UNDO, true},
        {"save again", ID_FILE_SAVE, false},
        {"another move", 0, true},
        {"undo back to the saved state", ID_EDIT_UNDO, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.command)
            ASSERT_TRUE(Frame()->SendCommand(s.command));
        else
            move();
        EXPECT_EQ(doc->IsModified(), s.modified);
        EXPECT_EQ(marked(), s.modified);
    }
    // Undone after a save: Close and Exit ask.
    move();
    // Move, save, undo: the project differs from its saved state. Exit's SaveAllModified asks and
    // is cancelled, Close asks and is cancelled, and that makes the two messages.
    ASSERT_TRUE(Frame()->SendCommand(ID_FILE_SAVE));
    ASSERT_TRUE(Frame()->SendCommand(ID_EDIT_UNDO));
    {
        MessageRecorder keep(IDCANCEL);
        EXPECT_FALSE(app->SaveAllModified()) << "Exit stays";
        ASSERT_TRUE(Frame()->SendCommand(ID_FILE_CLOSE));
        EXPECT_EQ(keep.messages.size(), 2u);
    }
    ASSERT_EQ(app->GetOpenDocuments().size(), 1u) << "Cancel keeps the window";
    // Back at the saved state Close asks nothing.
    move();
    // This move and undo cancel each other before the save. The later move and undo then end at
    // exactly the saved state, so Close asks nothing.
    ASSERT_TRUE(Frame()->SendCommand(ID_EDIT_UNDO));
    ASSERT_TRUE(Frame()->SendCommand(ID_FILE_SAVE));
    move();
    ASSERT_TRUE(Frame()->SendCommand(ID_EDIT_UNDO));
    {
        MessageRecorder none(IDCANCEL);
        ASSERT_TRUE(Frame()->SendCommand(ID_FILE_CLOSE));
        EXPECT_TRUE(none.messages.empty());
    }
    EXPECT_TRUE(app->GetOpenDocuments().empty());
}

// The template file is written by the designer itself, with OnNewDocument and OnSaveDocument, and
// its bytes are kept. Opening it through Templates and saving must go through the chooser to a new
// file and leave those bytes unchanged.
TEST_F(Startup, ProjectTemplateSavesUnderANewNameAndLeavesTheTemplate)
{
    RegisterProjectDocumentType();
    Start({"new"});
    // A template made by the designer itself.
    const QString templ = m_programFolder.path() + "/templates/Business.kjproj";
    QDir().mkpath(QFileInfo(templ).absolutePath());
    {
        CProjectDocument maker;
        ASSERT_TRUE(maker.OnNewDocument());
        ASSERT_TRUE(maker.OnSaveDocument(CString::FromQString(templ)));
    }
    QFile original(templ);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    chooserAnswer = templ;
    ASSERT_TRUE(Frame()->SendCommand(ID_FILE_TEMPLATES));
    ASSERT_EQ(app->GetOpenDocuments().size(), 1u);
    auto* doc = static_cast<CProjectDocument*>(app->GetOpenDocuments()[0]);
    EXPECT_EQ(doc->GetTitle(), "Untitled Template");
    EXPECT_TRUE(doc->Project().GetPathName().IsEmpty());
    const QString mine = TestHome() + "/files/FromTemplate.kjproj";
    chooserAnswer = mine;
    chooserTitles.clear();
    ASSERT_TRUE(Frame()->SendCommand(ID_FILE_SAVE));
    EXPECT_EQ(chooserTitles.size(), 1u) << "Save asked for a name";
    EXPECT_TRUE(QFileInfo::exists(mine));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
}

TEST_F(Startup, ExampleAndTemplateProjectsOpenWithTheirPages)
{
    const CString folder = CString::FromQString(m_programFolder.path()) + "/";
    // Writes the installed examples and templates into the temporary program folder. Each must
    // open with the page count given in cases.
    ASSERT_TRUE(WriteSampleProjects(folder));
    struct Case {
        const char* file;
        size_t pages;
    } cases[] = {{"examples/Tutorial.kjproj", 7},
                 {"templates/Business.kjproj", 4},
                 {"templates/Photography.kjproj", 4},
                 {"templates/Restaurant.kjproj", 4},
                 {"templates/Festival.kjproj", 4}};
    for (const auto& c : cases) {
        CProjectDocument doc;
        ASSERT_TRUE(doc.OnOpenDocument(folder + c.file)) << c.file;
        EXPECT_EQ(doc.Project().m_pages.size(), c.pages) << c.file;
    }
    // Help > Getting Started opens the tutorial.
    RegisterProjectDocumentType();
    Start({"new"});
    // Getting Started must open the tutorial written above, titled by its file name.
    ASSERT_TRUE(Frame()->SendCommand(ID_GETTING_STARTED));
    ASSERT_EQ(app->GetOpenDocuments().size(), 1u);
    EXPECT_EQ(app->GetOpenDocuments()[0]->GetTitle(), "Tutorial.kjproj");
}

// Help/Getting Started and Help/Examples open copies of the installed projects: no path,
// so Save asks where, and the installed files stay as they were. A window that has the
// file open in place keeps its path.
TEST_F(Startup, GettingStartedAndExamplesOpenCopiesThatSaveElsewhere)
{
    const CString folder = CString::FromQString(m_programFolder.path()) + "/";
    ASSERT_TRUE(WriteSampleProjects(folder));
    const QString tutorial = m_programFolder.path() + "/examples/Tutorial.kjproj";
    QFile shipped(tutorial);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray before = shipped.readAll();
    shipped.close();
    RegisterProjectDocumentType();
    Start({"new"});
    // the tutorial opened in place first, as File/Open would
    CDocument* inPlace = app->OpenDocumentFile(CString::FromQString(tutorial));
    ASSERT_NE(inPlace, nullptr);
    struct Case {
        const char* what;
        UINT command;
        const char* saveAs;
    } cases[] = {{"Getting Started", ID_GETTING_STARTED, "MyTutorial.kjproj"},
                 {"Examples", ID_HELP_EXAMPLES, "MyExample.kjproj"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t open = app->GetOpenDocuments().size();
        // A snapshot of the recent list, which opening a copy must leave unchanged.
        const std::vector<CString> recent = app->GetRecentFiles();
        // Set in case the command shows a file chooser, so it would receive the installed
        // tutorial.
        chooserAnswer = tutorial;
        chooserTitles.clear();
        ASSERT_TRUE(Frame()->SendCommand(c.command));
        ASSERT_EQ(app->GetOpenDocuments().size(), open + 1) << "a window of its own";
        auto* doc = static_cast<CProjectDocument*>(app->GetOpenDocuments().back());
        EXPECT_EQ(doc->GetTitle(), "Tutorial.kjproj");
        EXPECT_TRUE(doc->GetPathName().IsEmpty());
        EXPECT_TRUE(doc->Project().GetPathName().IsEmpty());
        EXPECT_EQ(doc->Project().m_pages.size(), 7u);
        EXPECT_EQ(app->GetRecentFiles(), recent) << "the installed file is not a recent project";
        // Ctrl+S asks where, and writes there
        CPublishSettings publish = doc->Project().Publishing();
        // A change of the copy's own before the save, so the save would have something to write
        // over the installed file if it went there.
        publish.m_strAnalytics = "<!-- mine -->";
        doc->Project().SetPublishing(publish);
        const QString mine = TestHome() + "/files/" + QString::fromLatin1(c.saveAs);
        chooserAnswer = mine;
        chooserTitles.clear();
        ASSERT_TRUE(Frame()->SendCommand(ID_FILE_SAVE));
        EXPECT_EQ(chooserTitles.size(), 1u) << "Save asked for a name";
        EXPECT_TRUE(QFileInfo::exists(mine));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        EXPECT_EQ(shipped.readAll(), before) << "the installed tutorial is unchanged";
        shipped.close();
    }
    EXPECT_EQ(inPlace->GetPathName(), CString::FromQString(QFileInfo(tutorial).canonicalFilePath()));
}

// A stored choice of 9 matches no radio button, so nothing is preselected. The answer 99 then
// presses OK with nothing checked. The result is IDOK, the stored choice becomes -1, and no
// project, page or chooser is opened.
TEST_F(Startup, StoredChoiceOutsideTheGroupSelectsNothingAndBeginsNothing)
{
    UseFakeProjects(true);
    WriteProfileInt("Current", "Welcome", 9);
    welcomeAnswer = 99;
    Start({});
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.checked, -1);
    EXPECT_EQ(app->m_nWelcomeResult, IDOK);
    EXPECT_EQ(GetProfileInt("Current", "Welcome", 0), -1);
    EXPECT_TRUE(app->GetOpenDocuments().empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(chooserTitles.empty());
}

TEST_F(Startup, ScreenshotOfTheDesignerWithTheTutorialOpen)
{
    const CString folder = CString::FromQString(m_programFolder.path()) + "/";
    ASSERT_TRUE(WriteSampleProjects(folder));
    RegisterProjectDocumentType();
    // The tutorial is given on the command line, so it opens behind the splash, which the timer
    // tick then closes.
    Start({(folder + "examples/Tutorial.kjproj").ToQString()});
    ASSERT_EQ(app->GetOpenDocuments().size(), 1u);
    Frame()->Timers().Fire(ID_SPLASH_TIMER);
    CMDIChildWnd* child = Frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetActiveView(), nullptr);
    EXPECT_EQ(child->GetActiveDocument(), app->GetOpenDocuments()[0]);
    // a window of its own size, not the offscreen screen's maximised square
    Frame()->showNormal();
    Frame()->resize(1280, 800);
    Frame()->UpdateCmdUI();
    QApplication::processEvents();
    const QImage shot = Frame()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // the README's picture (tools/docs-screenshot.sh copies it to docs/designer.png)
    EXPECT_TRUE(shot.save(testsupport::ArtifactPath("screenshots/corvane-project.png")));
    // The picture shows the tutorial's home page on the canvas: its header band across the
    // top in the tutorial's light blue, on the page's own off-white, with the welcome texts.
    const QRect canvas = startup_shots::PlaceIn(child->GetActiveView(), Frame()).intersected(shot.rect());
    ASSERT_GT(canvas.width(), 600) << "the canvas is hardly in view";
    const QImage page = shot.copy(canvas);
    EXPECT_GT(startup_shots::PixelsOf(page, QColor(222, 233, 245)), 20000) << "no header band";
    EXPECT_GT(startup_shots::PixelsOf(page, QColor(250, 250, 247)), 100000) << "no page";
    EXPECT_GT(startup_shots::DistinctColours(page), 200) << "no texts or pictures on the page";
    // and the site tree beside it lists the tutorial's pages
    auto* frame = dynamic_cast<CChildFrame*>(child);
    ASSERT_NE(frame, nullptr);
    QTreeWidget* tree = frame->GetSiteTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->isVisible());
    EXPECT_TRUE(shot.rect().contains(startup_shots::PlaceIn(tree, Frame()))) << "the site tree is cut off";
    // The site tree's item texts are joined, and each page title must occur somewhere in them.
    QStringList listed;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        listed << (*it)->text(0);
    for (const char* title : {"Placing", "Texts", "Pictures", "Links", "Forms", "Publishing"})
        EXPECT_TRUE(listed.join(QLatin1Char('|')).contains(QLatin1String(title)))
            << title << " is not in " << listed.join(QLatin1Char('|')).toStdString();
}

TEST_F(Startup, MainWindowPlacementIsKeptBetweenRuns)
{
    // ClearProfile in SetUp makes this a first run, which opens maximised.
    Start({"new"});
    ASSERT_TRUE(started);
    EXPECT_TRUE(Frame()->isMaximized()) << "the first run opens maximised";
    Frame()->showNormal();
    Frame()->setGeometry(80, 90, 900, 640);
    QApplication::processEvents();
    const QSize kept = Frame()->size();
    // The window is closed and the app destroyed before the next Start, so the placement is stored
    // before the new app reads it.
    Frame()->close();
    app.reset();
    Start({"new"});
    ASSERT_TRUE(started);
    EXPECT_FALSE(Frame()->isMaximized());
    // A window left normal reopens normal with the kept size, and a maximised one reopens
    // maximised.
    EXPECT_EQ(Frame()->size(), kept);
    // A maximised window opens maximised again.
    Frame()->showMaximized();
    QApplication::processEvents();
    Frame()->close();
    app.reset();
    Start({"new"});
    EXPECT_TRUE(Frame()->isMaximized());
}

TEST_F(Startup, AboutShowsTheVersionAndTheBrowserCommand)
{
    Start({"new"});
    // The BROWSER variable is saved here and restored after the loop, since each case sets its own
    // value.
    const QByteArray browser = qgetenv("BROWSER");
    const struct {
        const char* env;
        const char* command;
    } cases[] = {{"", "xdg-open"}, {"firefox", "firefox"}};
    for (const auto& c : cases) {
        qputenv("BROWSER", c.env);
        std::vector<CString> texts;
        // A local hook replaces the fixture's for one About dialog, collecting its three texts,
        // and the previous hook is restored straight after.
        const auto previous = CDialog::SetModalHook([&](CDialog& dlg) {
            if (dynamic_cast<DAbout*>(&dlg))
                texts = {dlg.GetDlgItemText(DAbout::kProgramVersion), dlg.GetDlgItemText(DAbout::kToolkitVersion),
                         dlg.GetDlgItemText(DAbout::kDefaultBrowser)};
            return IDOK;
        });
        EXPECT_TRUE(Frame()->SendCommand(ID_APP_ABOUT));
        CDialog::SetModalHook(previous);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0], CString("Tessel Web Designer 8.0.0.0"));
        // QT_VERSION_STR is the Qt version the test was compiled against.
        EXPECT_EQ(texts[1], CString("Built with Qt " QT_VERSION_STR));
        EXPECT_EQ(texts[2], CString(c.command));
        for (const CString& t : texts)
            EXPECT_EQ(t.Find("<test>"), -1) << "no placeholder";
    }
    qputenv("BROWSER", browser);
}

TEST_F(Startup, ABrowserThatCannotStartIsNamedInAMessage)
{
    Start({"new"});
    const QByteArray browser = qgetenv("BROWSER");
    qputenv("BROWSER", "");
    // A shell hook that always reports failure. TearDown restores the hook saved in SetUp, so this
    // one needs no restore of its own.
    tessel::SetShellHook([this](const CString& target, bool) {
        opened.push_back(target);
        return false; // the desktop refuses
    });
    const struct {
        UINT id;
        CString target;
    } cases[] = {
        {ID_BROWSE_BACKUPS, tessel::AppDataFolder() + "TesselBackups"},
        {ID_HELP_CONTENTS, app->m_strProgramFolder + "help/index.htm"},
        {ID_HELP_LIKE_IT, CString()},
    };
    for (const auto& c : cases) {
        MessageRecorder messages;
        Frame()->showNormal();
        opened.clear();
        EXPECT_TRUE(Frame()->SendCommand(c.id)) << c.id;
        ASSERT_EQ(opened.size(), 1u) << c.id;
        // The Like It entry has an empty target in cases, so its address is not compared. The
        // message must still name xdg-open and the target that was tried.
        if (!c.target.IsEmpty()) {
            EXPECT_EQ(opened[0], c.target);
        }
        ASSERT_EQ(messages.messages.size(), 1u) << c.id;
        const CString& text = messages.messages[0].text;
        EXPECT_GE(text.Find("xdg-open"), 0) << text.GetString();
        EXPECT_GE(text.Find(opened[0]), 0) << text.GetString();
        EXPECT_FALSE(Frame()->isMinimized()) << "the designer stays in view when nothing opened";
    }
    qputenv("BROWSER", browser);
}

TEST_F(Startup, AnOpenerThatFailsIsToldForEveryCommandThatOpens)
{
    Start({"new"});
    // FailingOpener makes every open end with a failing program. The message arrives later, so it
    // is awaited, and it must name the program and its exit status 3.
    FailingOpener opener;
    for (UINT id :
         {ID_BROWSE_BACKUPS, ID_HELP_CONTENTS, ID_HELP_LIKE_IT, ID_TUTORIALS, ID_KEYWORD_TOOL, ID_DESIGN_SERVICE}) {
        MessageRecorder messages;
        Frame()->showNormal();
        EXPECT_TRUE(Frame()->SendCommand(id)) << id;
        ASSERT_TRUE(FailingOpener::WaitForMessages(messages)) << id;
        const CString& text = messages.messages[0].text;
        EXPECT_GE(text.Find(CString::FromQString(opener.Program()) + " \""), 0) << text.GetString();
        EXPECT_GE(text.Find("exit status 3"), 0) << text.GetString();
        // After the further events, exactly one message is still expected, so a failure is
        // reported only once per command.
        QApplication::processEvents();
        EXPECT_EQ(messages.messages.size(), 1u) << id;
        EXPECT_FALSE(Frame()->isMinimized()) << "the designer stays in view when nothing opened";
    }
}

// A real message box runs its own event loop while the user reads it: the designer must not
// step aside meanwhile (a minimised window takes its box with it), and it steps aside only
// for what opened.
TEST_F(Startup, TheDesignerStepsAsideOnlyForAPageThatOpened)
{
    // runs the event loop until done says so, or for at most ms
    auto runUntil = [](const std::function<bool()>& done, int ms) {
        // QDeadlineTimer counts from now, so each call waits at most ms from its own start.
        QDeadlineTimer until(ms);
        while (!done() && !until.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    };
    Start({"new"});
    const CString help = app->m_strProgramFolder + "help/index.htm";
    {
        FailingOpener opener;
        struct Shown {
            CString text;
            bool windowInView = false;
        };
        std::vector<Shown> shown;
        // This handler keeps the message box open for 3 seconds while still running events, as a
        // user reading would. It then records whether the main window was still in view.
        const MessageBoxHandler previous = SetMessageBoxHandler([&](const CString& text, const CString&, unsigned) {
            // read for longer than an opener is given to fail
            runUntil([] { return false; }, 3000);
            shown.push_back({text, !Frame()->isMinimized()});
            return IDOK;
        });
        for (UINT id : {ID_HELP_CONTENTS, ID_TUTORIALS}) {
            SCOPED_TRACE(id);
            shown.clear();
            Frame()->showNormal();
            EXPECT_TRUE(Frame()->SendCommand(id));
            runUntil([&] { return !shown.empty(); }, 15000);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_TRUE(shown[0].windowInView) << "the message is in view while it is read";
            EXPECT_FALSE(Frame()->isMinimized());
            // it says why and what to do
            const CString& text = shown[0].text;
            EXPECT_GE(text.Find("exit status 3"), 0) << text.GetString();
            if (id == ID_HELP_CONTENTS) {
                EXPECT_GE(text.Find("\"" + help + "\" yourself"), 0) << text.GetString();
            }
            // The advice depends on whether the program runs as root, and ShellRunsAsRoot chooses
            // which phrase must appear.
            EXPECT_GE(text.Find(ShellRunsAsRoot() ? "as an ordinary user" : "default"), 0) << text.GetString();
        }
        SetMessageBoxHandler(previous);
    }
    // an opener that works: the designer steps aside for what it opened
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("working-opener"));
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
        script.close();
        // The script needs the owner's execute permission to run as the opener.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // TESSEL_OPENER points the real opener at the script. Clearing the shell hook lets the command
    // reach it; the cleared hook is put back at the end.
    testsupport::ScopedEnvVar env("TESSEL_OPENER", program.toUtf8().constData());
    const tessel::ShellHook hook = tessel::SetShellHook(nullptr);
    MessageRecorder messages;
    Frame()->showNormal();
    EXPECT_TRUE(Frame()->SendCommand(ID_HELP_CONTENTS));
    runUntil([&] { return Frame()->isMinimized(); }, 10000);
    EXPECT_TRUE(Frame()->isMinimized()) << "help opened: the designer steps aside";
    EXPECT_TRUE(messages.messages.empty());

    // an opener still at work when the designer stepped aside that fails later (a browser
    // started, then refusing): the designer comes back with the message
    {
        QFile script(program);
        // Truncate drops the old script before the slower one is written. That one sleeps 3
        // seconds and then exits with status 4.
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\nsleep 3\nexit 4\n");
    }
    bool inViewWithMessage = false;
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const CString&, const CString&, unsigned) {
        inViewWithMessage = !Frame()->isMinimized();
        return IDOK;
    });
    Frame()->showNormal();
    EXPECT_TRUE(Frame()->SendCommand(ID_HELP_CONTENTS));
    // The opener is still running after a moment, so the designer minimises. When it fails later,
    // the window comes back, and the message box finds it in view.
    runUntil([&] { return Frame()->isMinimized(); }, 10000);
    EXPECT_TRUE(Frame()->isMinimized()) << "still at work after a moment: taken as opened";
    runUntil([&] { return !Frame()->isMinimized(); }, 10000);
    EXPECT_TRUE(inViewWithMessage);
    EXPECT_FALSE(Frame()->isMinimized());
    SetMessageBoxHandler(previous);
    tessel::SetShellHook(hook);
    Frame()->showNormal();
}

TEST_F(Startup, WindowMenuListsTheOpenProjectsAndViewMenuHasItsKeys)
{
    const CString folder = CString::FromQString(m_programFolder.path()) + "/";
    ASSERT_TRUE(WriteSampleProjects(folder));
    RegisterProjectDocumentType();
    // Two projects open, the tutorial from the command line and then Business. The Window menu is
    // found by its text without the '&' marker.
    Start({(folder + "examples/Tutorial.kjproj").ToQString()});
    ASSERT_NE(app->OpenDocumentFile(folder + "templates/Business.kjproj"), nullptr);
    Frame()->Timers().Fire(ID_SPLASH_TIMER);
    QApplication::processEvents();
    QMenu* window = nullptr;
    for (QAction* a : Frame()->menuBar()->actions())
        if (a->menu() && a->text().remove(QLatin1Char('&')) == QLatin1String("Window"))
            window = a->menu();
    ASSERT_NE(window, nullptr);
    // The menu is refilled on each aboutToShow. Showing it twice must still list each project
    // once.
    for (int shown = 0; shown < 2; ++shown) { // opened twice: listed once
        emit window->aboutToShow();
        QStringList listed;
        QString checked;
        // Project entries are the ones that start with '&' followed by a digit. The checked one
        // must be the project opened last.
        for (QAction* a : window->actions())
            if (a->text().startsWith(QLatin1Char('&')) && a->text().at(1).isDigit()) {
                listed << a->text();
                if (a->isChecked())
                    checked = a->text();
            }
        ASSERT_EQ(listed.size(), 2) << listed.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(listed[0].startsWith(QLatin1String("&1 ")) && listed[0].contains(QLatin1String("Tutorial")));
        EXPECT_TRUE(listed[1].startsWith(QLatin1String("&2 ")) && listed[1].contains(QLatin1String("Business")));
        EXPECT_EQ(checked, listed[1]) << "the project opened last is active";
    }
    const struct {
        UINT id;
        const char* text;
        const char* key;
    } entries[] = {
        {ID_VIEW_CENTER, "Center", ""},
        {ID_VIEW_BROWSER_FRAME, "Browser Frame", ""},
        {ID_VIEW_MOBILE_FRAME, "Mobile Device Frame", ""},
        {ID_VIEW_NEXT_PAGE, "Next Page", "PgDown"},
        {ID_VIEW_PREVIOUS_PAGE, "Previous Page", "PgUp"},
        {ID_VIEW_GRID, "Grid", ""},
    };
    // Each View entry starts with its text, and its shortcut, written in portable form, must equal
    // the key given; an empty key means no shortcut.
    for (const auto& e : entries) {
        QAction* a = Frame()->MenuActionOf(e.id);
        ASSERT_NE(a, nullptr) << e.text;
        EXPECT_TRUE(a->text().startsWith(QLatin1String(e.text))) << a->text().toStdString();
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(e.key)) << e.text;
    }
}
