// The Website menu's commands reach the project: export writes the site into the chosen
// folder and opens it; the upload commands have their handlers.
#include "app/AppResources.h"
#include "controls/FileChooser.h"
#include "app/ProjectDocument.h"
#include "dialogs/Upload.h"
#include "dialogs/UploadConnect.h"
#include "model/Page.h"
#include "framework/ui/CmdTarget.h"
#include "framework/ui/Shell.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {
// A new project "My Site" whose export folder is chosen as a fresh temporary folder, and
// what the desktop was asked to open (with opening on, the shell hook records it).
struct Exporting {
    QTemporaryDir dir;
    CProjectDocument doc;
    const CString chosen = CString::FromQString(dir.path());
    tessel::FolderHook oldFolder;
    tessel::ShellHook oldShell;
    std::vector<CString> opened;

    Exporting()
    {
        EXPECT_TRUE(doc.OnNewDocument());
        doc.SetTitle("My Site");
        oldFolder = tessel::SetFolderBrowserHook([this](const CString&, CString& out) {
            out = chosen;
            return true;
        });
        oldShell = tessel::SetShellHook([this](const CString& target, bool) {
            opened.push_back(target);
            return true;
        });
    }
    ~Exporting()
    {
        tessel::SetFolderBrowserHook(oldFolder);
        tessel::SetShellHook(oldShell);
    }
};
} // namespace

TEST(WebsiteCommands, ExportToFolderWritesTheSiteAndOpensIt)
{
    Exporting e;
    QTemporaryDir& dir = e.dir;
    CProjectDocument& doc = e.doc;
    const CString& chosen = e.chosen;
    const std::vector<CString>& opened = e.opened;
    EXPECT_TRUE(ExecuteCommand(&doc, ID_EXPORT_TO_FOLDER));

    // The site goes into a folder named after the project, inside the chosen one.
    QDir site(dir.filePath(QStringLiteral("My Site")));
    ASSERT_TRUE(site.exists()) << dir.path().toStdString();
    // The home page under its own file name (a new site's page may be PHP).
    const QString home = doc.Project().m_pages.front()->GetFileName().ToQString();
    EXPECT_TRUE(home.startsWith(QStringLiteral("index.")));
    EXPECT_TRUE(QFile::exists(site.filePath(home))) << site.entryList().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QFile::exists(site.filePath(QStringLiteral("styles.css"))));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(QDir(opened[0].ToQString()).canonicalPath(), site.canonicalPath());
    // The folder is remembered in the project.
    EXPECT_EQ(doc.Project().Export().m_strExportFolder.Left(chosen.GetLength()), chosen);
}

TEST(WebsiteCommands, ExportTellsAFailedGenerationOrAFailingOpener)
{
    Exporting e;
    {
        // A file where the site's folder would go: nothing is generated, nothing opened.
        QFile blocker(e.dir.filePath(QStringLiteral("My Site")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MessageRecorder messages;
        EXPECT_TRUE(ExecuteCommand(&e.doc, ID_EXPORT_TO_FOLDER));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text.Find("The website could not be generated."), 0)
            << messages.messages[0].text.GetString();
        EXPECT_TRUE(e.opened.empty());
        ASSERT_TRUE(QFile::remove(blocker.fileName()));
    }
    {
        // Generated, but the folder does not open: the opener's command is named.
        FailingOpener opener;
        MessageRecorder messages(IDYES);
        EXPECT_TRUE(ExecuteCommand(&e.doc, ID_EXPORT_TO_FOLDER));
        ASSERT_TRUE(FailingOpener::WaitForMessages(messages, 2));
        const CString& text = messages.messages[1].text;
        EXPECT_GE(text.Find(CString::FromQString(opener.Program())), 0) << text.GetString();
        EXPECT_GE(text.Find("My Site"), 0) << text.GetString();
        EXPECT_GE(text.Find("exit status 3"), 0) << text.GetString();
        EXPECT_TRUE(QFile::exists(e.dir.filePath(QStringLiteral("My Site/styles.css"))));
    }
}

// A finished export says where the site went and offers to open it; No opens nothing.
TEST(WebsiteCommands, FinishedExportSaysWhereTheSiteIs)
{
    for (int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        Exporting e;
        MessageRecorder messages(answer);
        EXPECT_TRUE(ExecuteCommand(&e.doc, ID_EXPORT_TO_FOLDER));
        ASSERT_EQ(messages.messages.size(), 1u);
        const CString where = e.chosen + "/My Site";
        EXPECT_EQ(messages.messages[0].text,
                  CString::Formatted("The website was written to %s.\n\nOpen the folder now?", where.GetString()));
        EXPECT_EQ(messages.messages[0].type & 0xF, unsigned(MB_YESNO));
        EXPECT_TRUE(QFile::exists(e.dir.filePath(QStringLiteral("My Site/styles.css"))));
        EXPECT_EQ(e.opened.size(), answer == IDYES ? 1u : 0u);
    }
}

TEST(WebsiteCommands, CancelledFolderChoiceWritesNothing)
{
    CProjectDocument doc;
    ASSERT_TRUE(doc.OnNewDocument());
    auto oldFolder = tessel::SetFolderBrowserHook([](const CString&, CString&) { return false; });
    bool opened = false;
    auto oldShell = tessel::SetShellHook([&](const CString&, bool) { return opened = true; });
    ExecuteCommand(&doc, ID_EXPORT_TO_FOLDER);
    tessel::SetFolderBrowserHook(oldFolder);
    tessel::SetShellHook(oldShell);
    EXPECT_FALSE(opened);
}

TEST(WebsiteCommands, UploadCommandsAreHandledByTheProject)
{
    CProjectDocument doc;
    for (UINT id : {ID_WEBSITE_UPLOAD, ID_WEBSITE_UPLOAD_ALL, ID_WEBSITE_LOGIN, ID_WEBSITE_BROWSE, ID_EXPORT_TO_FOLDER})
        EXPECT_TRUE(doc.OnCmdMsg(id, CmdMode::Probe, nullptr)) << id;
}

TEST(WebsiteCommands, BrowseLoginAndAnotherExportFolderAreChangesOfTheProject)
{
    struct Case {
        const char* name;
        UINT id;
    } cases[] = {
        {"Website/Browse with another root address", ID_WEBSITE_BROWSE},
        {"Website/Login with another user and password", ID_WEBSITE_LOGIN},
        {"Export to Folder into another folder", ID_EXPORT_TO_FOLDER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exporting e;
        CKJDoc& project = e.doc.Project();
        project.SetModifiedFlag(false);
        // the login is refused at once; the export's question is answered No
        MessageRecorder messages(IDNO);
        CDialog::ModalHook previous = CDialog::SetModalHook([](CDialog& dlg) {
            if (auto* browse = dynamic_cast<DBrowse*>(&dlg))
                browse->m_strUrl = "http://example.org/site/";
            if (auto* login = dynamic_cast<DConnect*>(&dlg)) {
                login->m_settings.m_strServer = "127.0.0.1";
                login->m_settings.m_nPort = 1;
                login->m_settings.m_strUser = "someone";
                login->m_settings.m_strPassword = "secret";
            }
            return IDOK;
        });
        EXPECT_TRUE(ExecuteCommand(&e.doc, c.id));
        CDialog::SetModalHook(previous);
        EXPECT_TRUE(e.doc.IsModified()) << "Close must ask";
        if (c.id == ID_WEBSITE_BROWSE) {
            EXPECT_EQ(project.Publishing().m_strRootUrl, "http://example.org/site/");
        }
        if (c.id == ID_WEBSITE_LOGIN) {
            EXPECT_EQ(project.Ftp().m_strUser, "someone");
            EXPECT_EQ(project.Ftp().m_strPassword, "secret");
        }
        if (c.id == ID_EXPORT_TO_FOLDER) {
            EXPECT_EQ(project.Export().m_strExportFolder, e.chosen + "/");
        }
    }
}
