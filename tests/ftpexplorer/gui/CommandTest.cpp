// The panes' commands against the test server: folder trees up and down byte for byte,
// refused transfers, rename, create folder and delete on both sides.
#include "ExplorerFixture.h"

#include <QtWidgets/QProgressBar>

using namespace ftpxtest;
using testsupport::FtpServerOptions;
using testsupport::RandomBytes;

namespace {

// A tree with an empty file, a file of several blocks and a sub-folder.
void MakeTree(const QString& root)
{
    // The big file fills three 16384-byte blocks plus a partial one. The empty sub-folder checks
    // that folders with nothing in them are copied as well.
    ASSERT_TRUE(WriteFile(root + "/tree/empty.txt", QByteArray()));
    ASSERT_TRUE(WriteFile(root + "/tree/big.bin", RandomBytes(3 * 16384 + 123, 7)));
    ASSERT_TRUE(WriteFile(root + "/tree/sub/small.bin", RandomBytes(999, 8)));
    ASSERT_TRUE(QDir().mkpath(root + "/tree/sub/emptydir"));
}

} // namespace

class Commands : public ExplorerTest {};

TEST_F(Commands, FolderTreeGoesUpAndComesBackByteEqual)
{
    auto& server = StartServer();
    const QString disk = m_work.path() + "/disk";
    MakeTree(disk);
    ASSERT_TRUE(WriteFile(disk + "/single.bin", RandomBytes(40000, 9)));
    CVFDoc* doc = OpenWindow(&server, disk, "/");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->m_pConnection);

    // Selects a folder and a file together, so one upload walks a tree and sends a single file.
    doc->m_pLocalView->SelectNames({"tree", "single.bin"});
    ASSERT_TRUE(Command(doc->m_pLocalView, ID_FTP_UPLOAD));
    // Tree compares the server's whole folder with the local one.
    EXPECT_EQ(Tree(server.Root()), Tree(disk));
    EXPECT_TRUE(Logged("Uploaded: big.bin", HISTORY_UPLOADED));
    EXPECT_TRUE(Logged("Uploaded: empty.txt", HISTORY_UPLOADED));
    EXPECT_TRUE(Logged("Creating Remote Folder", HISTORY_FOLDER));
    // No message box appeared during the upload.
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(doc->m_selection.empty());
    // The server pane was listed again.
    EXPECT_EQ(Names(doc->m_pRemoteView), QStringList({"tree", "single.bin"}));

    // Down again into another folder of the local pane.
    const QString back = m_work.path() + "/back";
    ASSERT_TRUE(QDir().mkpath(back));
    doc->m_pLocalView->SetPath(Str(back));
    doc->m_pLocalView->RefreshLocalList();
    doc->m_pRemoteView->SelectNames({"tree", "single.bin"});
    ASSERT_TRUE(Command(doc->m_pRemoteView, ID_FTP_DOWNLOAD));
    EXPECT_EQ(Tree(back), Tree(disk));
    EXPECT_TRUE(Logged("Downloaded: small.bin", HISTORY_DOWNLOADED));
    EXPECT_TRUE(Logged("Creating Local Folder", HISTORY_FOLDER));
    // The local pane lists ".." first, which the remote listing above does not show.
    EXPECT_EQ(Names(doc->m_pLocalView), QStringList({"..", "tree", "single.bin"}));
    // One transfer dialog was opened for each direction, in order.
    EXPECT_EQ(m_dialogs, std::vector<CString>({"File Upload", "File Download"}));
}

TEST_F(Commands, RefusedUploadIsLoggedAsFailureNotSuccess)
{
    FtpServerOptions options;
    // The server refuses this one name, so the upload starts and then fails with a 550 reply.
    options.refuseUpload = QStringList{QStringLiteral("bad.bin")};
    auto& server = StartServer(options);
    const QString disk = m_work.path() + "/disk";
    ASSERT_TRUE(WriteFile(disk + "/bad.bin", RandomBytes(20000, 3)));
    CVFDoc* doc = OpenWindow(&server, disk, "/");
    ASSERT_NE(doc, nullptr);
    doc->m_pLocalView->SelectNames({"bad.bin"});
    ASSERT_TRUE(Command(doc->m_pLocalView, ID_FTP_UPLOAD));
    EXPECT_FALSE(Logged("Uploaded: bad.bin", HISTORY_UPLOADED));
    EXPECT_TRUE(Logged("Failed:bad.bin", HISTORY_ERROR));
    ASSERT_EQ(m_messages.size(), 1u);
    // The explorer's own text comes first, then the server's reply on a new line after CRLF.
    EXPECT_EQ(m_messages[0].text,
              CString("Error writing remote file /bad.bin\r\nThe server answered: 550 File refused by the server."));
    EXPECT_EQ(m_messages[0].type & MB_ICONERROR, unsigned(MB_ICONERROR));
}

TEST_F(Commands, RemoteRenameCreateAndDeleteTree)
{
    auto& server = StartServer();
    ASSERT_TRUE(WriteFile(server.LocalPath("old.txt"), "content"));
    ASSERT_TRUE(WriteFile(server.LocalPath("dir/sub/deep.txt"), "deep"));
    ASSERT_TRUE(WriteFile(server.LocalPath("dir/top.txt"), "top"));
    CVFDoc* doc = OpenWindow(&server, m_work.path(), "/");
    ASSERT_NE(doc, nullptr);
    CFtpView* remote = doc->m_pRemoteView;

    // Rename: refused names keep the dialog open, a good one renames on the server.
    remote->SelectNames({"old.txt"});
    // m_typedName is what the name dialog receives as the user's input.
    m_typedName = "bad/name";
    ASSERT_TRUE(Command(remote, ID_FTP_RENAME));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, CString("File names can not contain characters like / \\ : ? \" < > | *"));
    EXPECT_TRUE(QFile::exists(server.LocalPath("old.txt")));
    m_typedName = "new.txt";
    ASSERT_TRUE(Command(remote, ID_FTP_RENAME));
    EXPECT_FALSE(QFile::exists(server.LocalPath("old.txt")));
    EXPECT_EQ(ReadFile(server.LocalPath("new.txt")), QByteArray("content"));
    // After renaming, the selection follows the entry under its new path.
    ASSERT_EQ(remote->SelectedEntries().size(), 1u);
    EXPECT_EQ(remote->SelectedEntries()[0]->m_strPath, CString("/new.txt"));
    EXPECT_EQ(remote->List()->selectedItems().at(0)->text(0), QStringLiteral("new.txt"));

    // Create folder: the location names host and folder.
    m_typedName = "made";
    ASSERT_TRUE(Command(remote, ID_FTP_CREATE_FOLDER));
    // m_shownLocation holds the location text the create-folder dialog displayed.
    EXPECT_EQ(m_shownLocation, CString("127.0.0.1/"));
    EXPECT_TRUE(QFileInfo(server.LocalPath("made")).isDir());
    EXPECT_TRUE(Names(remote).contains("made"));

    // Delete a folder with contents: the folder question, then deepest first.
    m_messages.clear();
    ClearHistoryEvents();
    remote->SelectNames({"dir"});
    ASSERT_TRUE(Command(remote, ID_FTP_DELETE));
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages[0].text,
              CString("Folder(s) contain files. This action can not be undone. Do you want to "
                      "delete selected folder(s)?"));
    EXPECT_FALSE(QFileInfo::exists(server.LocalPath("dir")));
    std::vector<CString> events = Events();
    auto at = [&](const char* e) { return std::find(events.begin(), events.end(), CString(e)) - events.begin(); };
    ASSERT_LT(at("Deleted: deep.txt"), std::ptrdiff_t(events.size()));
    EXPECT_LT(at("Deleted: deep.txt"), at("Deleted: sub"));
    EXPECT_LT(at("Deleted: sub"), at("Deleted: dir"));
    EXPECT_LT(at("Deleted: top.txt"), at("Deleted: dir"));
    EXPECT_FALSE(Names(remote).contains("dir"));

    // A single file asks by name; Cancel keeps it.
    m_messages.clear();
    // Message boxes from here on are answered Cancel.
    m_boxAnswer = IDCANCEL;
    remote->SelectNames({"new.txt"});
    ASSERT_TRUE(Command(remote, ID_FTP_DELETE));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, CString("Delete new.txt?"));
    EXPECT_TRUE(QFile::exists(server.LocalPath("new.txt")));
}

// A rename, a new folder or a delete the server refuses: the message gives the server's
// reply after the explorer's own text, and the server keeps what it had.
TEST_F(Commands, RefusedRemoteCommandsGiveTheServersReply)
{
    FtpServerOptions options;
    // Folder creation is refused through the start options, while rename and delete faults are set
    // after the server is running.
    options.refuseMkdir = QStringList{QStringLiteral("made")};
    auto& server = StartServer(options);
    ASSERT_TRUE(WriteFile(server.LocalPath("old.txt"), "content"));
    testsupport::FtpFaults faults;
    faults.refuseRename = true;
    faults.refuseDelete = QStringList{QStringLiteral("old.txt")};
    ASSERT_TRUE(server.SetFaults(faults));
    CVFDoc* doc = OpenWindow(&server, m_work.path(), "/");
    ASSERT_NE(doc, nullptr);
    CFtpView* remote = doc->m_pRemoteView;
    remote->SelectNames({"old.txt"});
    m_typedName = "new.txt";
    ASSERT_TRUE(Command(remote, ID_FTP_RENAME));
    m_typedName = "made";
    ASSERT_TRUE(Command(remote, ID_FTP_CREATE_FOLDER));
    remote->SelectNames({"old.txt"});
    ASSERT_TRUE(Command(remote, ID_FTP_DELETE));
    // Four boxes in order: the rename error, the create error, the delete question and the delete
    // error.
    ASSERT_EQ(m_messages.size(), 4u);
    EXPECT_EQ(m_messages[0].text,
              CString("Can't rename file /old.txt to /new.txt\r\nThe server answered: 550 Rename "
                      "refused by the server."));
    EXPECT_EQ(m_messages[1].text,
              CString("Create directory failed.\r\nThe server answered: 550 Folder refused by the server."));
    EXPECT_EQ(m_messages[2].text, CString("Delete old.txt?"));
    EXPECT_EQ(m_messages[3].text,
              CString("Can't delete: old.txt\r\nThe server answered: 550 Delete refused by the server."));
    EXPECT_EQ(ReadFile(server.LocalPath("old.txt")), QByteArray("content"));
    EXPECT_FALSE(QFileInfo::exists(server.LocalPath("made")));
    EXPECT_FALSE(QFileInfo::exists(server.LocalPath("new.txt")));
}

TEST_F(Commands, LocalRenameNeverReplacesAndDeleteRemovesTrees)
{
    const QString disk = m_work.path() + "/disk";
    ASSERT_TRUE(WriteFile(disk + "/a.txt", "A"));
    ASSERT_TRUE(WriteFile(disk + "/b.txt", "B"));
    ASSERT_TRUE(WriteFile(disk + "/gone/inner/x.txt", "x"));
    const QString outside = m_work.path() + "/outside";
    ASSERT_TRUE(WriteFile(outside + "/keep.txt", "keep"));
    // A link inside the folder to be deleted points outside it, to check that deleting follows no
    // link.
    ASSERT_TRUE(QFile::link(outside, disk + "/gone/link"));
    CVFDoc* doc = OpenWindow(nullptr, disk);
    ASSERT_NE(doc, nullptr);
    m_messages.clear();
    CLocalView* local = doc->m_pLocalView;

    struct Case {
        const char* typed;
        bool renamed;
        const char* message; // start of the message shown, "" for none
    } cases[] = {
        {"b.txt", false, "Can't rename file "},                  // an existing name is never replaced
        {"", false, "Please specify the new name of the file."}, // refused by the dialog
        {"a.txt", false, ""},                                    // the same name changes nothing
        {"c.txt", true, ""},
    };
    // Each case starts again from a.txt. The loop stops once it is renamed, because a.txt then no
    // longer exists to select.
    for (const Case& c : cases) {
        m_messages.clear();
        local->SelectNames({"a.txt"});
        m_typedName = c.typed;
        ASSERT_TRUE(Command(local, ID_FTP_RENAME)) << c.typed;
        EXPECT_EQ(QFile::exists(disk + "/c.txt"), c.renamed) << c.typed;
        // b.txt keeps its content in every case, including when its own name was typed.
        EXPECT_EQ(ReadFile(disk + "/b.txt"), QByteArray("B")) << c.typed;
        if (*c.message) {
            ASSERT_EQ(m_messages.size(), 1u) << c.typed;
            EXPECT_EQ(m_messages[0].text.Find(c.message), 0) << m_messages[0].text.GetString();
        } else {
            EXPECT_TRUE(m_messages.empty()) << c.typed;
        }
        if (c.renamed)
            break;
    }
    EXPECT_TRUE(Names(local).contains("c.txt"));

    // Create a folder, then delete it with the tree: the link goes, its target stays.
    m_typedName = "newdir";
    ASSERT_TRUE(Command(local, ID_FTP_CREATE_FOLDER));
    EXPECT_TRUE(QFileInfo(disk + "/newdir").isDir());
    EXPECT_TRUE(Names(local).contains("newdir"));
    m_messages.clear();
    local->SelectNames({"gone", "newdir"});
    ASSERT_TRUE(Command(local, ID_FTP_DELETE));
    ASSERT_EQ(m_messages.size(), 1u);
    // With more than one item selected, the question gives a count instead of a name.
    EXPECT_EQ(m_messages[0].text, CString("Delete 2 item(s)?"));
    EXPECT_FALSE(QFileInfo::exists(disk + "/gone"));
    EXPECT_FALSE(QFileInfo::exists(disk + "/newdir"));
    EXPECT_EQ(ReadFile(outside + "/keep.txt"), QByteArray("keep"));
    EXPECT_EQ(Names(local), QStringList({"..", "b.txt", "c.txt"}));
}

class CancelledTransfer : public ExplorerTest {
protected:
    // Called for each modal dialog. Only the transfer dialog is handled here, and other dialogs
    // get the base answers.
    int Answer(CDialog& dlg) override
    {
        auto* transfer = dynamic_cast<CTransferDlg*>(&dlg);
        if (!transfer)
            return ExplorerTest::Answer(dlg);
        // Two blocks, then the user's Cancel.
        QDeadlineTimer until(20000);
        // Events keep being processed, so the transfer keeps running, until two blocks are done,
        // the dialog ends on its own, or 20 seconds pass.
        while (transfer->Engine().GetBytesDone() < 2 * CTransferEngine::kBlockSize && !dlg.IsEnded()
               && !until.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        // The dialog's texts are read before reject closes it.
        m_progressText = dlg.GetDlgItemText(IDC_FTP_PROGRESS_TEXT);
        m_countText = dlg.GetDlgItemText(IDC_FTP_COUNT_TEXT);
        m_percent = static_cast<QProgressBar*>(dlg.GetDlgItem(IDC_FTP_PROGRESS))->value();
        dlg.reject();
        return dlg.GetResult();
    }
    CString m_progressText, m_countText;
    int m_percent = -1;
};

TEST_F(CancelledTransfer, CancelledDownloadLeavesNoPartialFileAndLogsNothingForIt)
{
    auto& server = StartServer();
    const QString disk = m_work.path() + "/disk";
    // Large enough that a tick's budget cannot take it all at once.
    const QByteArray big = RandomBytes(64 * CTransferEngine::kBlockSize, 5);
    ASSERT_TRUE(WriteFile(disk + "/big.bin", big));
    ASSERT_TRUE(WriteFile(server.LocalPath("down.bin"), big));
    ASSERT_TRUE(WriteFile(server.LocalPath("kept.bin"), big));
    ASSERT_TRUE(WriteFile(disk + "/kept.bin", "the good local copy"));
    CVFDoc* doc = OpenWindow(&server, disk, "/");
    ASSERT_TRUE(doc && doc->m_pConnection);
    doc->m_pRemoteView->SelectNames({"down.bin"});
    ASSERT_TRUE(Command(doc->m_pRemoteView, ID_FTP_DOWNLOAD));
    // What arrived is gone with its part file: nothing at the target looks like the file.
    const auto files = Tree(disk);
    // Only the two files written before the download remain: neither down.bin nor any part file is
    // left.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].first, QStringLiteral("big.bin"));
    EXPECT_EQ(files[1].first, QStringLiteral("kept.bin"));
    EXPECT_FALSE(Logged("Downloaded: down.bin", HISTORY_DOWNLOADED));
    EXPECT_EQ(m_countText, CString("File 1 of 1"));
    EXPECT_EQ(m_progressText.Find("File name: down.bin\r\nFile size: 16777216\r\nBytes received: "), 0)
        << m_progressText.GetString();
    // Two blocks of 64 are about 3%, so at least 2 and less than 100 shows the transfer was cut
    // partway.
    EXPECT_GE(m_percent, 2);
    EXPECT_LT(m_percent, 100);
    // The pane lists the folder again and the document's selection is empty.
    EXPECT_FALSE(Names(doc->m_pLocalView).contains("down.bin"));
    EXPECT_TRUE(doc->m_selection.empty());
    EXPECT_TRUE(doc->IsConnectionAlive());

    // A cancelled download over a local file (replacing it was allowed) leaves that file as it was.
    m_boxAnswer = IDYES;
    doc->m_pRemoteView->SelectNames({"kept.bin"});
    ASSERT_TRUE(Command(doc->m_pRemoteView, ID_FTP_DOWNLOAD));
    EXPECT_EQ(ReadFile(disk + "/kept.bin"), QByteArray("the good local copy"));
    EXPECT_EQ(Tree(disk).size(), 2u);
}

TEST_F(CancelledTransfer, CancelledUploadLeavesNoPartialFileOnTheServer)
{
    const QByteArray big = RandomBytes(64 * CTransferEngine::kBlockSize, 6);
    // Where the server refuses to remove what arrived, the message names the file as incomplete.
    for (const bool refuseDelete : {false, true}) {
        m_messages.clear();
        ClearHistoryEvents();
        auto& server = StartServer();
        // What arrived stays on the server when the connection is cut, under the file's name.
        testsupport::FtpFaults faults;
        // With keepIncomplete, the bytes that arrived stay on the server under big.bin. The
        // explorer must then remove them itself.
        faults.keepIncomplete = true;
        if (refuseDelete)
            faults.refuseDelete = {"big.bin"};
        ASSERT_TRUE(server.SetFaults(faults));
        const QString disk = m_work.path() + (refuseDelete ? "/refused" : "/disk");
        ASSERT_TRUE(WriteFile(disk + "/big.bin", big));
        CVFDoc* doc =
            OpenWindow(&server, disk, "/", refuseDelete ? QStringLiteral("refused.ftp") : QStringLiteral("site.ftp"));
        ASSERT_TRUE(doc && doc->m_pConnection);
        doc->m_pLocalView->SelectNames({"big.bin"});
        ASSERT_TRUE(Command(doc->m_pLocalView, ID_FTP_UPLOAD));
        EXPECT_GE(m_percent, 2) << refuseDelete;
        EXPECT_LT(m_percent, 100) << refuseDelete;
        EXPECT_FALSE(Logged("Uploaded: big.bin", HISTORY_UPLOADED)) << refuseDelete;
        EXPECT_EQ(ReadFile(disk + "/big.bin"), big);
        if (!refuseDelete) {
            // Without the delete fault, the explorer's own removal leaves the server's folder
            // empty and shows no message.
            EXPECT_TRUE(Tree(server.Root()).empty()) << "a cut upload must not stay on the server";
            EXPECT_TRUE(m_messages.empty());
            EXPECT_FALSE(Names(doc->m_pRemoteView).contains("big.bin"));
        } else {
            const QByteArray partial = ReadFile(server.LocalPath("big.bin"));
            EXPECT_LT(partial.size(), big.size());
            ASSERT_EQ(m_messages.size(), 1u);
            EXPECT_EQ(m_messages[0].text,
                      CString("The file /big.bin on the server is incomplete and could not be removed."));
            EXPECT_TRUE(Logged("Failed:big.bin", HISTORY_ERROR));
        }
        // The connection is still usable after the cancelled transfer.
        EXPECT_TRUE(doc->IsConnectionAlive());
    }
}

TEST_F(Commands, TransferDialogRunsItsOwnModalLoop)
{
    auto& server = StartServer();
    const QString disk = m_work.path() + "/disk";
    const QByteArray bytes = RandomBytes(10 * 16384 + 5, 11);
    ASSERT_TRUE(WriteFile(disk + "/loop.bin", bytes));
    CVFDoc* doc = OpenWindow(&server, disk, "/");
    ASSERT_TRUE(doc && doc->m_pConnection);
    // No test hook: the dialog's own event loop and its 10 ms timer move the file.
    CDialog::ModalHook previous = CDialog::SetModalHook(nullptr);
    doc->m_pLocalView->SelectNames({"loop.bin"});
    const bool ran = Command(doc->m_pLocalView, ID_FTP_UPLOAD);
    CDialog::SetModalHook(previous);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ReadFile(server.LocalPath("loop.bin")), bytes);
    EXPECT_TRUE(Logged("Uploaded: loop.bin", HISTORY_UPLOADED));
}

TEST_F(Commands, TargetThatCannotBeOpenedIsLoggedAndShown)
{
    auto& server = StartServer();
    ASSERT_TRUE(WriteFile(server.LocalPath("clash"), "remote bytes"));
    ASSERT_TRUE(WriteFile(server.LocalPath("zz.txt"), "later"));
    const QString disk = m_work.path() + "/disk";
    // A folder with the file's name stops the downloaded file from being opened for writing.
    ASSERT_TRUE(QDir().mkpath(disk + "/clash")); // a folder where the file should go
    CVFDoc* doc = OpenWindow(&server, disk, "/");
    ASSERT_TRUE(doc && doc->m_pConnection);
    doc->m_pRemoteView->SelectNames({"clash", "zz.txt"});
    ASSERT_TRUE(Command(doc->m_pRemoteView, ID_FTP_DOWNLOAD));
    const CString expected = Str("Error writing local file " + disk + "/clash");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, expected);
    EXPECT_TRUE(Logged("Failed:clash", HISTORY_ERROR));
    EXPECT_FALSE(Logged("Downloaded: clash", HISTORY_DOWNLOADED));
    EXPECT_TRUE(QFileInfo(disk + "/clash").isDir());
    // The transfer ended there: later entries are not attempted.
    EXPECT_FALSE(QFile::exists(disk + "/zz.txt"));
}
