// Drag and drop: entries between the panes of one or two windows, and files from other
// programs onto the server pane. A drop on a window's server pane always goes through that
// window's connection.
#include "ExplorerFixture.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>

using namespace ftpxtest;
using testsupport::RandomBytes;

// Fixture for the drop cases; its one helper sends the desktop's drag events to a pane and then
// runs the event loop, so each test only has to build the drag data and check files on disk and on
// the servers.
class Dropping : public ExplorerTest {
protected:
    // Drops data on a pane as the desktop would deliver it, then lets the transfer run.
    void DropOn(CFileListView* pane, const QMimeData& data)
    {
        // The events go to the list's viewport, since an item view receives its drag and drop
        // events there and not on the view widget.
        QWidget* viewport = pane->List()->viewport();
        // An enter event comes before the drop, in the same order the desktop sends them, so the
        // pane can decide whether it takes the data; both events use the same point inside the
        // list.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        // Transfers themselves run to their end inside the fixture's modal-dialog answer; this
        // pump handles whatever the drop queued around them.
        Pump(100);
    }
};

// Two servers and two windows: entries dragged from window a's local pane onto window b's server
// pane must land on b's server in /incoming/, and a's server must stay empty.
TEST_F(Dropping, LocalEntriesDroppedOnAnotherWindowGoThroughItsConnection)
{
    auto& first = StartServer();
    auto& second = StartServer();
    const QString diskA = m_work.path() + "/a", diskB = m_work.path() + "/b";
    ASSERT_TRUE(WriteFile(diskA + "/up.bin", RandomBytes(20000, 1)));
    ASSERT_TRUE(WriteFile(diskA + "/folder/in.txt", "inside"));
    ASSERT_TRUE(QDir().mkpath(diskB));
    // The folder must exist before window b opens, because b's remote folder is /incoming/.
    ASSERT_TRUE(QDir().mkpath(second.LocalPath("incoming")));
    CVFDoc* a = OpenWindow(&first, diskA, "/", QStringLiteral("a.ftp"));
    CVFDoc* b = OpenWindow(&second, diskB, "/incoming/", QStringLiteral("b.ftp"));
    ASSERT_TRUE(a && b && a->m_pConnection && b->m_pConnection);

    a->m_pLocalView->SelectNames({"up.bin", "folder"});
    std::unique_ptr<QMimeData> data = a->m_pLocalView->MakeDragData();
    // The server pane of the other window accepts local entries before anything is dropped.
    EXPECT_TRUE(b->m_pRemoteView->CanAcceptDrop(data.get()));
    EXPECT_FALSE(b->m_pLocalView->CanAcceptDrop(data.get())); // local to local is no transfer
    DropOn(b->m_pRemoteView, *data);

    // ReadFile gives "<missing>" for an absent file, so an upload that never happened fails this
    // comparison.
    EXPECT_EQ(ReadFile(second.LocalPath("incoming/up.bin")), ReadFile(diskA + "/up.bin"));
    EXPECT_EQ(ReadFile(second.LocalPath("incoming/folder/in.txt")), QByteArray("inside"));
    EXPECT_TRUE(Tree(first.Root()).empty()); // nothing went to the dragging window's server
    // The server pane lists its new contents after the drop, ".." first and then the names sorted.
    EXPECT_EQ(Names(b->m_pRemoteView), QStringList({"..", "folder", "up.bin"}));
    EXPECT_TRUE(a->m_selection.empty());
    EXPECT_TRUE(b->m_selection.empty());
}

// Window b has no server, so its connection file names a port nothing listens on; the file can
// only reach b's folder through window a's connection.
TEST_F(Dropping, ServerEntriesDroppedOnALocalPaneComeDownIntoItsFolder)
{
    auto& server = StartServer();
    ASSERT_TRUE(WriteFile(server.LocalPath("pub/down.bin"), RandomBytes(33000, 2)));
    const QString diskA = m_work.path() + "/a", diskB = m_work.path() + "/b";
    ASSERT_TRUE(QDir().mkpath(diskA));
    ASSERT_TRUE(QDir().mkpath(diskB));
    CVFDoc* a = OpenWindow(&server, diskA, "/pub/", QStringLiteral("a.ftp"));
    CVFDoc* b = OpenWindow(nullptr, diskB, "", QStringLiteral("b.ftp"));
    ASSERT_TRUE(a && b && a->m_pConnection);
    a->m_pRemoteView->SelectNames({"down.bin"});
    std::unique_ptr<QMimeData> data = a->m_pRemoteView->MakeDragData();
    DropOn(b->m_pLocalView, *data);
    EXPECT_EQ(ReadFile(diskB + "/down.bin"), ReadFile(server.LocalPath("pub/down.bin")));
    // The dragging window's own local folder gets nothing.
    EXPECT_FALSE(QFile::exists(diskA + "/down.bin"));
    EXPECT_TRUE(Names(b->m_pLocalView).contains("down.bin"));
}

// Two refusals: a disconnected server pane ignores the drop silently, and a connected one whose
// server has stopped shows one message and starts no transfer.
TEST_F(Dropping, ServerPaneWithoutWorkingConnectionRefusesTheDrop)
{
    auto& server = StartServer();
    const QString disk = m_work.path() + "/a";
    ASSERT_TRUE(WriteFile(disk + "/up.bin", "data"));
    CVFDoc* a = OpenWindow(&server, disk, "/");
    ASSERT_TRUE(a && a->m_pConnection);
    a->m_pLocalView->SelectNames({"up.bin"});
    std::unique_ptr<QMimeData> data = a->m_pLocalView->MakeDragData();

    // Disconnected: the pane is disabled and takes no drop.
    ASSERT_TRUE(Command(a->m_pRemoteView, ID_FTP_DISCONNECT));
    // Cleared so that only messages from the drop itself are counted.
    m_messages.clear();
    DropOn(a->m_pRemoteView, *data);
    // Every modal dialog is recorded in m_dialogs, so an empty list means no transfer dialog was
    // opened.
    EXPECT_TRUE(m_dialogs.empty());

    // Connected, but the server went away: refused with a message, no transfer started.
    ASSERT_TRUE(Command(a->m_pRemoteView, ID_FTP_CONNECT));
    ASSERT_TRUE(a->m_pRemoteView->isEnabled());
    // The server stops after the connect, so the window still treats itself as connected when the
    // drop arrives.
    server.Stop();
    m_messages.clear();
    a->m_pLocalView->SelectNames({"up.bin"});
    DropOn(a->m_pRemoteView, *data);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, CString("You have to connect to the server to upload files."));
    EXPECT_TRUE(m_dialogs.empty());
    EXPECT_TRUE(Tree(server.Root()).empty());
}

// URLs from another program are refused by the local pane; on the server pane they upload, and a
// folder is uploaded with its contents.
TEST_F(Dropping, FilesFromOtherProgramsUploadToTheServerPaneOnly)
{
    auto& server = StartServer();
    const QString outside = m_work.path() + "/elsewhere";
    ASSERT_TRUE(WriteFile(outside + "/photo.jpg", RandomBytes(50000, 4)));
    ASSERT_TRUE(WriteFile(outside + "/album/one.txt", "one"));
    ASSERT_TRUE(QDir().mkpath(m_work.path() + "/disk"));
    CVFDoc* doc = OpenWindow(&server, m_work.path() + "/disk", "/");
    ASSERT_TRUE(doc && doc->m_pConnection);
    QMimeData data;
    // Local file URLs are how a file manager delivers dragged files and folders.
    data.setUrls({QUrl::fromLocalFile(outside + "/photo.jpg"), QUrl::fromLocalFile(outside + "/album")});
    EXPECT_FALSE(doc->m_pLocalView->CanAcceptDrop(&data));
    DropOn(doc->m_pLocalView, data);
    EXPECT_TRUE(Tree(server.Root()).empty());
    EXPECT_TRUE(Tree(m_work.path() + "/disk").empty());
    DropOn(doc->m_pRemoteView, data);
    // Tree compares relative paths and contents, so "album/", "album/one.txt" and "photo.jpg" must
    // all match exactly.
    EXPECT_EQ(Tree(server.Root()), Tree(outside));
    EXPECT_TRUE(doc->m_selection.empty());
}

TEST_F(Dropping, ReplacingAServerFileIsAskedFirst)
{
    const QString outside = m_work.path() + "/elsewhere";
    const QByteArray newA = RandomBytes(40000, 21), newB = RandomBytes(30000, 22);
    const QByteArray oldA = RandomBytes(35000, 23), oldB = RandomBytes(25000, 24);
    ASSERT_TRUE(WriteFile(outside + "/a.bin", newA));
    ASSERT_TRUE(WriteFile(outside + "/b.bin", newB));
    ASSERT_TRUE(QDir().mkpath(m_work.path() + "/disk"));
    // Each case answers every replace question the same way, against a fresh server that holds the
    // old contents of both files.
    const struct {
        int answer;
        size_t questions; // a question per file, but one for Yes to All and none after Cancel
        bool replaced;
    } cases[] = {{IDNO, 2, false}, {IDYES, 2, true}, {IDYESTOALL, 1, true}, {IDCANCEL, 1, false}};
    for (const auto& c : cases) {
        auto& server = StartServer();
        ASSERT_TRUE(WriteFile(server.LocalPath("a.bin"), oldA));
        ASSERT_TRUE(WriteFile(server.LocalPath("b.bin"), oldB));
        // The file name comes from the answer, so each case opens its own connection file.
        CVFDoc* doc = OpenWindow(&server, m_work.path() + "/disk", "/", QStringLiteral("w%1.ftp").arg(c.answer));
        ASSERT_TRUE(doc && doc->m_pConnection);
        m_messages.clear();
        // The message box handler returns this value for every box.
        m_boxAnswer = c.answer;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(outside + "/a.bin"), QUrl::fromLocalFile(outside + "/b.bin")});
        DropOn(doc->m_pRemoteView, data);
        ASSERT_EQ(m_messages.size(), c.questions) << c.answer;
        for (const Message& m : m_messages) {
            // The low four bits of the type hold the button set.
            EXPECT_EQ(m.type & 0xF, unsigned(MB_YESNOALLCANCEL));
            EXPECT_EQ(m.caption, CString("Varnelo FTP"));
        }
        // The first question names a.bin because it is first in the URL list, with its remote
        // path.
        EXPECT_EQ(m_messages[0].text, CString("The file /a.bin already exists. Do you want to replace it?"));
        EXPECT_EQ(ReadFile(server.LocalPath("a.bin")), c.replaced ? newA : oldA) << c.answer;
        EXPECT_EQ(ReadFile(server.LocalPath("b.bin")), c.replaced ? newB : oldB) << c.answer;
        // Two files means the transfer left no temporary or partial file behind.
        EXPECT_EQ(Tree(server.Root()).size(), 2u) << "nothing else was written";
    }
    // A new file is not asked about.
    auto& server = StartServer();
    CVFDoc* doc = OpenWindow(&server, m_work.path() + "/disk", "/", QStringLiteral("new.ftp"));
    ASSERT_TRUE(doc && doc->m_pConnection);
    m_messages.clear();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(outside + "/a.bin")});
    DropOn(doc->m_pRemoteView, data);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(ReadFile(server.LocalPath("a.bin")), newA);
}

TEST_F(Dropping, ReplacingALocalFileByADownloadIsAskedFirst)
{
    auto& server = StartServer();
    const QByteArray remote = RandomBytes(20000, 31);
    ASSERT_TRUE(WriteFile(server.LocalPath("pub/down.bin"), remote));
    const QString disk = m_work.path() + "/disk";
    ASSERT_TRUE(WriteFile(disk + "/down.bin", "local"));
    CVFDoc* doc = OpenWindow(&server, disk, "/pub/");
    ASSERT_TRUE(doc && doc->m_pConnection);
    // Both answers run against the same window: after IDNO the local file still holds "local", so
    // the second drop asks again.
    for (int answer : {IDNO, IDYES}) {
        m_messages.clear();
        m_boxAnswer = answer;
        doc->m_pRemoteView->SelectNames({"down.bin"});
        std::unique_ptr<QMimeData> data = doc->m_pRemoteView->MakeDragData();
        DropOn(doc->m_pLocalView, *data);
        ASSERT_EQ(m_messages.size(), 1u) << answer;
        EXPECT_EQ(m_messages[0].text,
                  CString::Formatted("The file %s/down.bin already exists. Do you want to replace it?",
                                     Str(disk).GetString()));
        EXPECT_EQ(ReadFile(disk + "/down.bin"), answer == IDYES ? remote : QByteArray("local")) << answer;
    }
}
