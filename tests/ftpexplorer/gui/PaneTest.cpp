// The two panes: sort order, listing and folder navigation, offscreen, locally and against
// the test server.
#include "ExplorerFixture.h"

#include <QtCore/QStandardPaths>
#include <QtGui/QMouseEvent>

using namespace ftpxtest;
using testsupport::FtpServerOptions;

namespace {

// Builds an entry for the CompareEntries cases: a parent entry gets the path "..", any other kind
// gets "/x/" plus its name, so Entry("beta", CFileEntry::folder, 0, 50) has the path "/x/beta".
// The size is 64-bit, so it can hold 5000000000.
CFileEntry Entry(const char* name, int kind, std::uint64_t size, std::time_t time)
{
    CFileEntry e;
    e.m_strName = name;
    e.m_strPath = kind == CFileEntry::parent ? CString("..") : CString("/x/") + name;
    e.m_nKind = kind;
    e.m_nSize = size;
    e.m_time = time;
    return e;
}

} // namespace

// Only the sign of CompareEntries is checked. Column 0 is the name, 1 the size and 2 the time.
// ".." comes first in each of those columns, and names compare without case, so "Alpha.txt" and
// "alpha.TXT" are equal. Sizes sort largest first, and 5000000000 against 10 only orders right if
// the 64-bit sizes are compared whole, not cut to 32 bits. In the size column a folder's 0 puts it
// after the file. Times sort newest first, so 100 comes before 20. Column 7 is not a sort column
// and gives 0.
TEST(PaneSort, CompareEntriesFollowsEachColumnsDirection)
{
    const CFileEntry up = Entry("..", CFileEntry::parent, 0, 0);
    const CFileEntry dirB = Entry("beta", CFileEntry::folder, 0, 50);
    const CFileEntry fileA = Entry("Alpha.txt", CFileEntry::file, 10, 100);
    const CFileEntry fileA2 = Entry("alpha.TXT", CFileEntry::file, 10, 100);
    const CFileEntry fileZ = Entry("zeta.bin", CFileEntry::file, 5000000000ull, 20);
    struct Case {
        const CFileEntry* a;
        const CFileEntry* b;
        int column;
        int sign;
    } cases[] = {
        {&up, &dirB, 0, -1},     {&fileZ, &up, 1, 1},     {&up, &fileA, 2, -1},    // ".." first in every column
        {&dirB, &fileA, 0, -1},  {&fileA, &dirB, 0, 1},                            // folders before files by name
        {&fileA, &fileZ, 0, -1}, {&fileA, &fileA2, 0, 0},                          // names without case
        {&fileZ, &fileA, 1, -1}, {&fileA, &fileZ, 1, 1},  {&fileA, &fileA2, 1, 0}, // larger first (64-bit)
        {&dirB, &fileA, 1, 1},                                                     // folders (size 0) at the end
        {&fileA, &dirB, 2, -1},  {&fileZ, &fileA, 2, 1},  {&fileA, &fileA2, 2, 0}, // newer first
        {&fileA, &fileZ, 7, 0},                                                    // any other column: equal
    };
    for (const Case& c : cases) {
        int r = CFileListView::CompareEntries(c.a, c.b, c.column);
        // CompareEntries may return a result of any size, so it is folded to -1, 0 or 1 before it
        // is matched with the expected sign.
        int sign = r < 0 ? -1 : (r > 0 ? 1 : 0);
        EXPECT_EQ(sign, c.sign) << c.a->m_strName.GetString() << " vs " << c.b->m_strName.GetString() << " column "
                                << c.column;
    }
}

// Each LocalPane test gets a fresh disk folder and a window opened on it with no server, so the
// server pane has no connection. The folder holds files of 2, 5000 and 300 bytes whose names start
// in mixed case, a folder zdir holding inner.txt, and an empty folder Adir.
class LocalPane : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        m_root = m_work.path() + QStringLiteral("/disk");
        ASSERT_TRUE(WriteFile(m_root + "/b-small.txt", "12"));
        ASSERT_TRUE(WriteFile(m_root + "/A-large.bin", QByteArray(5000, 'x')));
        ASSERT_TRUE(WriteFile(m_root + "/c-mid.txt", QByteArray(300, 'y')));
        ASSERT_TRUE(WriteFile(m_root + "/zdir/inner.txt", "in"));
        ASSERT_TRUE(QDir().mkpath(m_root + "/Adir"));
        m_doc = OpenWindow(nullptr, m_root);
        ASSERT_NE(m_doc, nullptr);
        m_local = m_doc->m_pLocalView;
        ASSERT_NE(m_local, nullptr);
    }
    // m_root has no trailing slash, while the paths the pane and the document store end in "/",
    // which is why the checks append one.
    QString m_root;
    CVFDoc* m_doc = nullptr;
    CLocalView* m_local = nullptr;
};

TEST_F(LocalPane, ListsFoldersFirstThenSortsByHeaderClick)
{
    // Folders come after ".." and before files, and both groups are ordered by name without case:
    // "A-large.bin" precedes "b-small.txt" and "Adir" precedes "zdir".
    EXPECT_EQ(Names(m_local), QStringList({"..", "Adir", "zdir", "A-large.bin", "b-small.txt", "c-mid.txt"}));
    EXPECT_EQ(m_doc->m_strLocalFolder, Str(m_root + "/"));
    // Size column: largest first, ".." stays on top, folders (size 0) fall to the end.
    m_local->List()->header()->sectionClicked(CFileListView::colSize);
    Pump();
    QStringList bySize = Names(m_local);
    // Sizes of 5000, 300 and 2 bytes give this order. Only the first four rows are checked, since
    // the two folders, both of size 0, follow in an order this test does not fix.
    EXPECT_EQ(bySize.mid(0, 4), QStringList({"..", "A-large.bin", "c-mid.txt", "b-small.txt"}));
    EXPECT_EQ(m_local->SortColumn(), int(CFileListView::colSize));
    // Size texts: bytes for files, empty for folders.
    QTreeWidgetItem* large = m_local->List()->topLevelItem(1);
    EXPECT_EQ(large->text(CFileListView::colSize), QStringLiteral("5000"));
    // Row 5 is the last of the six rows and one of the two folders, whose size cell is left blank.
    EXPECT_TRUE(m_local->List()->topLevelItem(5)->text(CFileListView::colSize).isEmpty());
    // A second click keeps the direction.
    m_local->List()->header()->sectionClicked(CFileListView::colSize);
    // Clicking the same header again leaves the order as it was instead of reversing it.
    EXPECT_EQ(Names(m_local), bySize);
}

TEST_F(LocalPane, WalksIntoFoldersAndBackUp)
{
    m_local->SelectNames({"zdir"});
    m_local->ActivateSelection();
    EXPECT_EQ(m_local->GetPath(), Str(m_root + "/zdir/"));
    EXPECT_EQ(Names(m_local), QStringList({"..", "inner.txt"}));
    EXPECT_EQ(m_doc->m_strLocalFolder, Str(m_root + "/zdir/"));
    // Entering a folder also moves the process's working directory, which QDir reports without the
    // trailing slash.
    EXPECT_EQ(QDir::currentPath(), m_root + "/zdir");
    // ".." goes up; Backspace does the same.
    m_local->SelectNames({".."});
    m_local->ActivateSelection();
    EXPECT_EQ(m_local->GetPath(), Str(m_root + "/"));
    m_local->SelectNames({"zdir"});
    m_local->ActivateSelection();
    // sendEvent delivers the key straight to the list widget, so no focus is needed; from zdir it
    // goes up to the disk folder just as ".." did.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(m_local->List(), &back);
    EXPECT_EQ(m_local->GetPath(), Str(m_root + "/"));
    // A file is opened with its program.
    m_local->SelectNames({"b-small.txt"});
    m_local->ActivateSelection();
    // Activating a file does not change the folder; the fixture records the file handed to the
    // system's opener, with its full path, in m_shellOpened.
    ASSERT_EQ(m_shellOpened.size(), 1u);
    EXPECT_EQ(m_shellOpened[0], Str(m_root + "/b-small.txt"));
}

TEST_F(LocalPane, ParentFolderArithmeticAndRoot)
{
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {{"/usr/share/", "/usr/"}, {"/usr/", "/"}, {"/", "/"}};
    for (const Case& c : cases) {
        m_local->SetPath(c.from);
        // GoUpLocal drops the last folder of the stored path: "/usr/share/" becomes "/usr/" and
        // "/usr/" becomes "/", while "/" stays "/" because nothing is above it.
        m_local->GoUpLocal();
        EXPECT_EQ(m_local->GetPath(), CString(c.to)) << c.from;
    }
    // The root has no "..".
    m_local->SetPath("/");
    m_local->RefreshLocalList();
    // At the file system root there is no ".." entry, yet the listing is not empty, so the root
    // was read.
    EXPECT_FALSE(Names(m_local).contains(".."));
    EXPECT_FALSE(Names(m_local).isEmpty());
    // Doubled separators are listed and stored single.
    m_local->SetPath(Str(m_root + "//zdir//"));
    m_local->RefreshLocalList();
    // The pane stores the path with one slash per separator and hands the same value to the
    // document.
    EXPECT_EQ(m_local->GetPath(), Str(m_root + "/zdir/"));
    EXPECT_EQ(m_doc->m_strLocalFolder, Str(m_root + "/zdir/"));
    // A folder that cannot be read lists nothing, not even "..".
    m_local->SetPath(Str(m_root + "/missing/"));
    m_local->RefreshLocalList();
    // A missing folder reads as nothing at all, so even ".." is absent and the pane is left empty.
    EXPECT_TRUE(Names(m_local).isEmpty());
}

TEST_F(LocalPane, ContextMenuFollowsSelection)
{
    // ContextMenuIndex is 0 with nothing selected, 2 with one file and 4 with several. The ids
    // give each menu's layout, with 0 for a separator, and only a single file adds Rename and
    // Edit.
    struct Case {
        QStringList select;
        int index;
        std::vector<UINT> ids;
    } cases[] = {
        {{}, 0, {ID_FTP_SELECT_FOLDER, ID_FTP_CREATE_FOLDER, ID_FTP_REFRESH}},
        {{"b-small.txt"},
         2,
         {ID_FTP_UPLOAD, ID_FTP_RENAME, ID_FTP_DELETE, ID_FTP_EDIT, 0, ID_FTP_SELECT_FOLDER, ID_FTP_CREATE_FOLDER,
          ID_FTP_REFRESH}},
        {{"b-small.txt", "c-mid.txt"},
         4,
         {ID_FTP_UPLOAD, ID_FTP_DELETE, 0, ID_FTP_SELECT_FOLDER, ID_FTP_CREATE_FOLDER, ID_FTP_REFRESH}},
    };
    for (const Case& c : cases) {
        m_local->SelectNames(c.select);
        EXPECT_EQ(m_local->ContextMenuIndex(), c.index);
        std::unique_ptr<QMenu> menu = m_local->BuildContextMenu();
        std::vector<UINT> ids;
        for (QAction* a : menu->actions()) {
            // A separator becomes 0 and any other action gives the command id stored in its data,
            // so the whole layout compares as one vector.
            ids.push_back(a->isSeparator() ? 0 : a->data().toUInt());
            // Without a connection Upload is greyed; the rest of the local commands work.
            if (!a->isSeparator()) {
                // The window was opened without a server, so Upload is the one disabled command.
                EXPECT_EQ(a->isEnabled(), a->data().toUInt() != ID_FTP_UPLOAD) << a->text().toStdString();
            }
        }
        EXPECT_EQ(ids, c.ids);
    }
}

// RemotePane adds nothing to the fixture; each test starts its own server and fills its folder.
class RemotePane : public ExplorerTest {};

TEST_F(RemotePane, BrowsingFromTheRootKeepsPathsAbsolute)
{
    auto& server = StartServer();
    ASSERT_TRUE(WriteFile(server.LocalPath("pub/x/deep.txt"), "deep"));
    ASSERT_TRUE(WriteFile(server.LocalPath("pub/readme.txt"), "readme"));
    ASSERT_TRUE(WriteFile(server.LocalPath("top.txt"), "top"));
    CVFDoc* doc = OpenWindow(&server, m_work.path(), "/");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->m_pConnection);
    CFtpView* remote = doc->m_pRemoteView;
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(remote->isEnabled());
    // At "/" the server pane shows no "..", and its folder still precedes its file.
    EXPECT_EQ(Names(remote), QStringList({"pub", "top.txt"})); // no ".." at "/"
    remote->SelectNames({"pub"});
    remote->ActivateSelection();
    EXPECT_EQ(remote->GetPath(), CString("/pub/"));
    EXPECT_EQ(doc->m_strRemoteFolder, CString("/pub/"));
    EXPECT_EQ(Names(remote), QStringList({"..", "x", "readme.txt"}));
    remote->SelectNames({"x"});
    remote->ActivateSelection();
    ASSERT_EQ(Names(remote), QStringList({"..", "deep.txt"}));
    // Index 1 is deep.txt, after ".."; its path is built from the pane's absolute folder
    // "/pub/x/", not from the bare name.
    EXPECT_EQ(remote->ShownEntries()[1]->m_strPath, CString("/pub/x/deep.txt"));

    struct Case {
        const char* from;
        const char* to;
    } ups[] = {{"/pub/x/", "/pub/"}, {"/pub/", "/"}, {"pub/", ""}, {"", ""}, {"/", "/"}};
    for (const Case& c : ups) {
        remote->SetPath(c.from);
        // GoUpRemote drops the last folder. An absolute path stops at "/", while the relative
        // "pub/" goes up to the empty string, which then stays empty.
        remote->GoUpRemote();
        EXPECT_EQ(remote->GetPath(), CString(c.to)) << c.from;
    }
    // The path bar names the server folder of the active window.
    remote->SetPath("/pub/");
    remote->RefreshRemoteList();
    // The path fields are filled when the main window updates its command state, so the check runs
    // after UpdateCmdUI. The server field shows an ftp URL of host and folder, and the local field
    // shows the disk folder with a slash.
    m_app->m_pMainWnd->UpdateCmdUI();
    auto* main = FtpMainFrame();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->RemotePathField()->text(), QStringLiteral("ftp://127.0.0.1/pub/"));
    EXPECT_EQ(main->LocalPathField()->text(), m_work.path() + "/");
}

TEST_F(RemotePane, LoginFolderElsewhereAndHostileNames)
{
    FtpServerOptions options;
    options.loginDir = QStringLiteral("/home/tester");
    options.hostileNames = true;
    auto& server = StartServer(options);
    ASSERT_TRUE(WriteFile(server.LocalPath("home/tester/mine.txt"), "mine"));
    // With an empty remote folder, the window starts where the server's login puts it,
    // /home/tester, which is not "/".
    CVFDoc* doc = OpenWindow(&server, m_work.path(), "");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->m_pConnection);
    CFtpView* remote = doc->m_pRemoteView;
    QStringList names = Names(remote);
    EXPECT_TRUE(names.contains("mine.txt")) << names.join(',').toStdString();
    EXPECT_FALSE(names.contains("..")); // the login folder has no parent entry
    for (const CFileEntry* e : remote->ShownEntries()) {
        // Each name still shown passes IsSafeFtpName, and mine.txt gets an absolute path built
        // from the login folder.
        EXPECT_TRUE(IsSafeFtpName(e->m_strName)) << e->m_strName.GetString();
        if (e->m_strName == "mine.txt") {
            EXPECT_EQ(e->m_strPath, CString("/home/tester/mine.txt"));
        }
    }
    // Every hostile name was refused and logged as a failure.
    int refused = 0;
    // Each refused name is counted through the history, as an entry with the error icon whose text
    // begins with "Failed:".
    for (const CHistoryEvent& e : GetHistoryEvents())
        if (e.m_nIcon == HISTORY_ERROR && e.m_strEvent.Find("Failed:") == 0)
            ++refused;
    EXPECT_GE(refused, 3);
}

TEST_F(RemotePane, DisconnectEmptiesAndDisablesThePane)
{
    auto& server = StartServer();
    ASSERT_TRUE(WriteFile(server.LocalPath("a.txt"), "a"));
    CVFDoc* doc = OpenWindow(&server, m_work.path(), "/");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(Names(doc->m_pRemoteView), QStringList({"a.txt"}));
    // Disconnect drops the connection, empties and disables the server pane, and logs the event in
    // the history.
    EXPECT_TRUE(Command(doc->m_pRemoteView, ID_FTP_DISCONNECT));
    EXPECT_FALSE(doc->m_pConnection);
    EXPECT_TRUE(Names(doc->m_pRemoteView).isEmpty());
    EXPECT_FALSE(doc->m_pRemoteView->isEnabled());
    EXPECT_TRUE(Logged("Disconnected: ftp://127.0.0.1", HISTORY_DISCONNECTED));
    // Disconnected: Download is refused, Connect is offered again.
    CCmdUI download(ID_FTP_DOWNLOAD), connect(ID_FTP_CONNECT);
    // UpdateCommand only asks the command's update handler for its state, which the CCmdUI
    // records; the command itself does not run.
    UpdateCommand(doc->m_pRemoteView, download);
    UpdateCommand(doc->m_pRemoteView, connect);
    EXPECT_FALSE(download.m_bEnabled);
    EXPECT_TRUE(connect.m_bEnabled);
    // Connect works again from the document's stored details and lists the same server folder.
    EXPECT_TRUE(Command(doc->m_pRemoteView, ID_FTP_CONNECT));
    EXPECT_TRUE(doc->m_pConnection);
    EXPECT_EQ(Names(doc->m_pRemoteView), QStringList({"a.txt"}));
}

namespace {
CString g_picked;
CString g_pickerStart;
// SetFolderPickerHook takes a plain function, so Pick works through these globals. It records the
// folder the picker was started in and returns g_picked as the choice.
CString Pick(const CString& start)
{
    g_pickerStart = start;
    return g_picked;
}
} // namespace

TEST_F(LocalPane, FolderPickerSpecialFoldersAndPaneSwitching)
{
    g_picked = Str(m_root + "/zdir");
    SetFolderPickerHook(&Pick);
    EXPECT_TRUE(Command(m_local, ID_FTP_SELECT_FOLDER));
    // The hook is cleared at once, so no later command reaches Pick.
    SetFolderPickerHook(nullptr);
    // The picker starts in the pane's current folder; the folder it returns, given without a
    // slash, is stored with one.
    EXPECT_EQ(g_pickerStart, Str(m_root + "/"));
    EXPECT_EQ(m_local->GetPath(), Str(m_root + "/zdir/"));
    EXPECT_EQ(Names(m_local), QStringList({"..", "inner.txt"}));

    // Documents of the user: the folder goes to the local pane.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_TRUE(WriteFile(documents + "/letter.txt", "dear"));
    // The Documents command moves the local pane to that location. The folder is created and given
    // a file first, so there is something to list.
    EXPECT_TRUE(Command(m_local, ID_FTP_MY_DOCUMENTS));
    EXPECT_EQ(m_local->GetPath(), Str(documents + "/"));
    EXPECT_EQ(Names(m_local), QStringList({"..", "letter.txt"}));

    // F6 moves between the panes only when the other one can be used.
    dravix::CChildFrame* frame = Frame(m_doc);
    ASSERT_NE(frame, nullptr);
    frame->SetActivePane(m_local);
    frame->NextPane();
    // NextPane skips a disabled pane, so with no connection the local pane stays active; once the
    // server pane is enabled, NextPane moves there.
    EXPECT_EQ(frame->GetActivePane(), m_local); // the server pane is disabled without a connection
    m_doc->m_pRemoteView->setEnabled(true);
    frame->NextPane();
    EXPECT_EQ(frame->GetActivePane(), static_cast<CFileListView*>(m_doc->m_pRemoteView));
}

TEST_F(LocalPane, DoubleClickOnAFolderWalksIntoIt)
{
    QTreeWidget* list = m_local->List();
    m_local->SelectNames({"zdir"});
    QTreeWidgetItem* row = list->selectedItems().value(0);
    ASSERT_NE(row, nullptr);
    // The row is scrolled into view so that its centre lies inside the viewport, which receives
    // the mouse events in its own coordinates.
    list->scrollToItem(row);
    const QPoint at = list->visualItemRect(row).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The events follow the order a real double click produces: press, release, double click,
    // release.
    QCoreApplication::sendEvent(list->viewport(), &press);
    QCoreApplication::sendEvent(list->viewport(), &release);
    QCoreApplication::sendEvent(list->viewport(), &twice);
    QCoreApplication::sendEvent(list->viewport(), &release);
    Pump(50);
    EXPECT_EQ(m_local->GetPath(), Str(m_root + "/zdir/"));
    EXPECT_EQ(Names(m_local), QStringList({"..", "inner.txt"}));
}
