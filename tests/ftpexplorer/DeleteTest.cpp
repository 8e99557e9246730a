// Deleting the selection on the server and on the local disk.
#include "framework/core/MessageBox.h"
#include "ftpexplorer/History.h"
#include "ftpexplorer/VFDocData.h"
#include "support/FtpServer.h"
#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace delete_test {

using testsupport::FtpServer;
using testsupport::FtpServerOptions;

namespace {

// Makes the parent folders first, so a nested path like "site/img/a.png" needs one call; a failed
// ASSERT here ends only this helper, not the test.
void WriteDisk(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// The name is what follows the last '/', so "/site" gives "site"; a path without '/' makes
// ReverseFind give -1, and the whole path becomes the name.
CFileEntry Entry(const QString& path, int kind)
{
    CFileEntry e;
    e.m_strPath = CString::FromQString(path);
    e.m_strName = e.m_strPath.Mid(e.m_strPath.ReverseFind('/') + 1);
    e.m_nKind = kind;
    return e;
}

// Descriptions of the history events with the given icon, in logged order; the tests read from it
// which paths were deleted or failed.
std::vector<CString> Logged(int icon)
{
    std::vector<CString> out;
    for (const CHistoryEvent& e : GetHistoryEvents())
        if (e.m_nIcon == icon)
            out.push_back(e.m_strDescription);
    return out;
}

class Deleting : public ::testing::Test {
protected:
    // Every box is recorded with its text and flags and answered with m_answer, so no test waits
    // on a real box.
    void SetUp() override
    {
        ClearHistoryEvents();
        m_previous = SetMessageBoxHandler([this](const CString& text, const CString&, unsigned type) {
            m_boxes.emplace_back(text, type);
            return m_answer;
        });
        ASSERT_TRUE(m_local.isValid());
    }
    void TearDown() override
    {
        SetMessageBoxHandler(m_previous);
        ClearHistoryEvents();
    }
    // Connects m_doc to the test server with its fixed user and password, then clears what the
    // connect logged, so later counts hold only what the test did.
    void ConnectTo(const FtpServer& server)
    {
        m_doc.m_session.SetTimeouts(5000, 10000);
        m_doc.m_strHost = "127.0.0.1";
        m_doc.m_strUser = FtpServer::kUser;
        m_doc.m_strPassword = FtpServer::kPassword;
        m_doc.m_nPort = server.Port();
        ASSERT_EQ(m_doc.Connect(), 1);
        ClearHistoryEvents();
    }

    CVFDocData m_doc;
    QTemporaryDir m_local;
    std::vector<std::pair<CString, unsigned>> m_boxes;
    // The answer every box gets; IDOK unless a test changes it.
    int m_answer = IDOK;
    MessageBoxHandler m_previous;
};

} // namespace

TEST_F(Deleting, RemoteFoldersGoWithTheirContentsFirst)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    WriteDisk(server.LocalPath("site/index.html"), "i");
    WriteDisk(server.LocalPath("site/img/a.png"), "a");
    QDir(server.Root()).mkpath("site/empty");
    WriteDisk(server.LocalPath("keep.txt"), "k");
    WriteDisk(server.LocalPath("lone.txt"), "l");
    ConnectTo(server);
    EXPECT_TRUE(m_doc.IsRemoteFolderEmpty("/site/empty"));
    EXPECT_FALSE(m_doc.IsRemoteFolderEmpty("/site"));

    CFileEntry site = Entry("/site", CFileEntry::folder);
    CFileEntry lone = Entry("/lone.txt", CFileEntry::file);
    // The selection holds pointers to these locals, so they must outlive the delete call.
    m_doc.m_selection = {&site, &lone};
    EXPECT_TRUE(m_doc.DeleteRemoteSelection());
    EXPECT_TRUE(m_doc.m_selection.empty());
    EXPECT_FALSE(QFileInfo::exists(server.LocalPath("site")));
    EXPECT_FALSE(QFileInfo::exists(server.LocalPath("lone.txt")));
    EXPECT_TRUE(QFileInfo::exists(server.LocalPath("keep.txt")));
    // Every folder after its contents (the order within a folder is the server's), the
    // entry that followed the folder last.
    std::vector<CString> order = Logged(HISTORY_DELETED);
    // Six deletions: a.png, img, index.html, empty, site and lone.txt.
    ASSERT_EQ(order.size(), 6u);
    auto at = [&order](const char* path) {
        return std::find(order.begin(), order.end(), CString(path)) - order.begin();
    };
    EXPECT_LT(at("/site/img/a.png"), at("/site/img"));
    EXPECT_LT(at("/site/img"), at("/site"));
    EXPECT_LT(at("/site/index.html"), at("/site"));
    EXPECT_LT(at("/site/empty"), at("/site"));
    // Index 5 is the last of the six.
    EXPECT_EQ(at("/lone.txt"), 5);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(Deleting, RemoteFailureStopsLogsAndShows)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    WriteDisk(server.LocalPath("b.txt"), "b");
    ConnectTo(server);
    CFileEntry missing = Entry("/missing.txt", CFileEntry::file);
    CFileEntry b = Entry("/b.txt", CFileEntry::file);
    // "/missing.txt" comes first and fails, so the run stops before "/b.txt".
    m_doc.m_selection = {&missing, &b};
    EXPECT_FALSE(m_doc.DeleteRemoteSelection());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].first, "Can't delete: missing.txt\r\nThe server answered: 550 No such file or directory.");
    // Only the error-icon bit is checked; other flags may be set too.
    EXPECT_EQ(m_boxes[0].second & MB_ICONERROR, unsigned(MB_ICONERROR));
    EXPECT_EQ(Logged(HISTORY_ERROR), std::vector<CString>{"/missing.txt"});
    EXPECT_TRUE(QFileInfo::exists(server.LocalPath("b.txt"))) << "went on after the failure";
}

// A folder the server refuses to remove: the message gives the server's own reply, and the
// folder stays.
TEST_F(Deleting, ARefusedFolderRemovalGivesTheServersReply)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    ASSERT_TRUE(QDir().mkpath(server.LocalPath("keep")));
    testsupport::FtpFaults faults;
    // Removing "keep" is answered with 550, and the message quotes that reply after "\r\n".
    faults.refuseRmdir = QStringList{QStringLiteral("keep")};
    ASSERT_TRUE(server.SetFaults(faults));
    ConnectTo(server);
    CFileEntry keep = Entry("/keep", CFileEntry::folder);
    m_doc.m_selection = {&keep};
    EXPECT_FALSE(m_doc.DeleteRemoteSelection());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].first, "Can't delete: keep\r\nThe server answered: 550 Folder removal refused by the server.");
    EXPECT_EQ(Logged(HISTORY_ERROR), std::vector<CString>{"/keep"});
    EXPECT_TRUE(QFileInfo(server.LocalPath("keep")).isDir());
}

TEST_F(Deleting, HostileRemoteNamesNeverReachOutsideTheFolder)
{
    FtpServerOptions options;
    options.hostileNames = true;
    FtpServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    // What "../escape.txt" and "../updir" would name from inside /files.
    WriteDisk(server.LocalPath("escape.txt"), "outside");
    QDir(server.Root()).mkpath("updir");
    WriteDisk(server.LocalPath("files/good.txt"), "g");
    ConnectTo(server);
    CFileEntry files = Entry("/files", CFileEntry::folder);
    m_doc.m_selection = {&files};
    // The listing of /files holds names like "../escape.txt"; they are not deleted but logged as
    // errors, yet the call returns true and /files itself goes.
    EXPECT_TRUE(m_doc.DeleteRemoteSelection());
    EXPECT_FALSE(QFileInfo::exists(server.LocalPath("files")));
    EXPECT_TRUE(QFileInfo::exists(server.LocalPath("escape.txt")));
    EXPECT_TRUE(QFileInfo::exists(server.LocalPath("updir")));
    EXPECT_FALSE(Logged(HISTORY_ERROR).empty());
}

TEST_F(Deleting, LocalTreeGoesButLinksAreNotFollowed)
{
    QString tree = m_local.filePath("tree");
    WriteDisk(tree + "/a.txt", "a");
    WriteDisk(tree + "/sub/b.txt", "b");
    WriteDisk(m_local.filePath("outside/precious.txt"), "p");
    // A link to a folder inside sub and a link to a file at the top; deleting must remove the
    // links, not what they point to.
    ASSERT_TRUE(QFile::link(m_local.filePath("outside"), tree + "/sub/link-to-outside"));
    ASSERT_TRUE(QFile::link(m_local.filePath("outside/precious.txt"), tree + "/file-link"));
    CFileEntry entry = Entry(tree, CFileEntry::folder);

    // Cancel leaves everything, selection included.
    m_answer = IDCANCEL;
    m_doc.m_selection = {&entry};
    EXPECT_FALSE(m_doc.DeleteLocalSelection());
    ASSERT_EQ(m_boxes.size(), 1u);
    // With one entry the question names it; with several it counts them, as the next test shows.
    EXPECT_EQ(m_boxes[0].first, "Delete tree?");
    // MB_DEFBUTTON2 makes Cancel the default, so Enter alone deletes nothing.
    EXPECT_EQ(m_boxes[0].second, unsigned(MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(m_doc.m_selection.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(tree + "/a.txt"));

    m_answer = IDOK;
    EXPECT_TRUE(m_doc.DeleteLocalSelection());
    EXPECT_FALSE(QFileInfo::exists(tree));
    // Six: a.txt, b.txt, link-to-outside, sub, file-link and tree.
    EXPECT_EQ(Logged(HISTORY_DELETED).size(), 6u);
    QFile precious(m_local.filePath("outside/precious.txt"));
    ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
    EXPECT_EQ(precious.readAll(), "p");
}

TEST_F(Deleting, LocalQuestionCountsItemsAndFailuresStop)
{
    WriteDisk(m_local.filePath("one.txt"), "1");
    CFileEntry missing = Entry(m_local.filePath("missing.txt"), CFileEntry::file);
    CFileEntry one = Entry(m_local.filePath("one.txt"), CFileEntry::file);
    CFileEntry up;
    up.m_strName = "..";
    up.m_nKind = CFileEntry::parent;
    // The ".." entry counts in the question's "3 item(s)" but logs nothing when deleting.
    m_doc.m_selection = {&up, &missing, &one};
    EXPECT_FALSE(m_doc.DeleteLocalSelection());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].first, "Delete 3 item(s)?");
    // The one event is the failure on missing.txt; one.txt, after it, is never reached.
    ASSERT_EQ(GetHistoryEvents().size(), 1u);
    EXPECT_EQ(GetHistoryEvents()[0].m_strEvent, "Can't remove: missing.txt");
    EXPECT_TRUE(QFileInfo::exists(m_local.filePath("one.txt")));
}

} // namespace delete_test
