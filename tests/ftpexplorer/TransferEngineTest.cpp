// Uploads and downloads of files and folder trees against a real FTP server.
#include "framework/core/MessageBox.h"
#include "framework/net/CInternetSession.h"
#include "ftpexplorer/History.h"
#include "ftpexplorer/TransferEngine.h"
#include "support/FtpServer.h"
#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <map>
#include <random>
#include <sys/stat.h>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace transfer_engine_test {

using testsupport::FtpFaults;
using testsupport::FtpServer;
using testsupport::FtpServerOptions;
using testsupport::RandomBytes;

namespace {

// Writes data to path after making any missing parent folders. A failed open ends only this
// helper, since a gtest ASSERT in a void function returns from that function, so the calling test
// goes on and fails later on the missing or wrong file.
void WriteDisk(const QString& path, const QByteArray& data)
{
    // mkpath makes every missing level at once, so callers can name files several folders deep, as
    // MakeSite does with images/icons.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // The path is streamed into the failure message so a failed write names the file it could not
    // create.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// Relative path -> contents ("<dir>" for folders), symbolic links not followed.
std::map<QString, QByteArray> Tree(const QString& root)
{
    // Keys are paths relative to root, so two trees under different roots compare equal with ==.
    // std::map keeps the keys sorted, so the comparison does not depend on the order in which the
    // iterator finds entries.
    std::map<QString, QByteArray> out;
    // Hidden and System bring in dot-files and special files such as pipes. Without the
    // FollowSymlinks flag the iterator does not descend through a link, so a link to its own
    // folder cannot make the walk loop.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString path = it.next();
        QFileInfo info = it.fileInfo();
        QString rel = QDir(root).relativeFilePath(path);
        // The link test comes first because QFileInfo answers isDir and isFile for a link's
        // target. In any other order a link to a folder would read as "<dir>". Entries that are
        // none of the three, such as pipes, sockets or devices, become "<special>".
        if (info.isSymLink())
            out[rel] = "<link>";
        else if (info.isDir())
            out[rel] = "<dir>";
        else if (info.isFile()) {
            // A file that cannot be opened gives an empty readAll, so it would compare equal to an
            // empty file.
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            out[rel] = f.readAll();
        } else
            out[rel] = "<special>";
    }
    return out;
}

// The tree the transfers move: nested folders, an empty file, block-sized files, blanks.
void MakeSite(const QString& root)
{
    // Names with spaces ("photo one.jpg", "empty folder"), a zero-byte file and an empty folder
    // test the awkward cases. block.bin and b.png differ in size by one byte. The second argument
    // of RandomBytes differs for each file, so no two files share contents.
    WriteDisk(root + "/index.html", "<p>home</p>");
    WriteDisk(root + "/empty.txt", "");
    WriteDisk(root + "/block.bin", RandomBytes(16384, 1));
    WriteDisk(root + "/images/photo one.jpg", RandomBytes(100001, 2));
    WriteDisk(root + "/images/icons/a.png", RandomBytes(500, 3));
    WriteDisk(root + "/images/icons/b.png", RandomBytes(16385, 4));
    // The folder is made without any file in it, so only the folder itself has to travel. The site
    // then holds 5 top items, 2 in images and 2 in icons.
    QDir().mkpath(root + "/empty folder");
}

// Messages, and apart from them the questions before a file is replaced (answered Yes).
struct Recorder {
    // Every box that is not a Yes/No/All/Cancel question is kept here, with its text and type
    // flags. Tests check both the wording and the icon bit.
    std::vector<std::pair<CString, unsigned>> boxes;
    // Texts of the replace questions. Each is answered Yes, so transfers go on and replace the
    // file.
    std::vector<CString> questions;
    // The handler that was set before this one. The destructor puts it back, so Recorders have to
    // end in the reverse order of their creation, as scoped locals do.
    MessageBoxHandler previous;
    Recorder()
    {
        // The lambda captures this, so the Recorder must stay where it is while its handler is
        // set. Only the low four bits of the type are compared, so flags kept in higher bits do
        // not hide a question.
        previous = SetMessageBoxHandler([this](const CString& text, const CString&, unsigned type) {
            if ((type & 0xF) == MB_YESNOALLCANCEL) {
                questions.push_back(text);
                return int(IDYES);
            }
            // Every other box is answered OK at once, so the engine is never held up waiting for a
            // user.
            boxes.emplace_back(text, type);
            return int(IDOK);
        });
    }
    ~Recorder() { SetMessageBoxHandler(previous); }
};

// Collects, in log order, the event text of every history entry that has the given icon. Tests
// count these per kind, for example HISTORY_UPLOADED against the number of files sent.
std::vector<CString> Events(int icon)
{
    std::vector<CString> out;
    for (const CHistoryEvent& e : GetHistoryEvents())
        if (e.m_nIcon == icon)
            out.push_back(e.m_strEvent);
    return out;
}

// Returns true when any history entry's event text matches exactly. "Failed:x" has no space while
// "Uploaded: x" has one, so each check must spell the form it expects.
bool Logged(const char* event)
{
    for (const CHistoryEvent& e : GetHistoryEvents())
        if (e.m_strEvent == event)
            return true;
    return false;
}

// Gives each test one FTP session and a fresh local temporary folder. The history log is cleared
// before and after each test, so events from one test never reach another.
class Transfers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearHistoryEvents();
        // gtest skips the test body after a fatal failure in SetUp, so a temporary folder that
        // could not be made stops the test before any path built from it is used.
        ASSERT_TRUE(m_local.isValid());
    }
    void TearDown() override { ClearHistoryEvents(); }

    // Timeouts are set on the shared session on each call, so a test that connects with 2000 ms
    // gets quick errors from a stalled server. A later call with the defaults resets them. The
    // connection goes to the loopback address on the server's port with the fixture's fixed user
    // and password. The caller owns it through the unique_ptr.
    std::unique_ptr<CFtpConnection> Connect(const FtpServer& server, long connectMs = 5000, long responseMs = 10000)
    {
        m_session.SetTimeouts(connectMs, responseMs);
        return std::unique_ptr<CFtpConnection>(
            m_session.GetFtpConnection("127.0.0.1", FtpServer::kUser, FtpServer::kPassword, server.Port(), TRUE));
    }

    // Runs the engine as its dialog does: Start, then Tick while the timer runs.
    static CTransferEngine::Result Run(CTransferEngine& engine, int* ticks = nullptr)
    {
        // Start can finish at once, for example with no entries or no connection, and then no Tick
        // runs.
        CTransferEngine::Result r = engine.Start();
        int n = 0;
        while (r == CTransferEngine::running) {
            // While the engine reports running, its timer must be on, and once the run ends it
            // must be off. This matches the dialog, which calls Tick from that timer.
            EXPECT_TRUE(engine.TimerRunning());
            r = engine.Tick();
            // Guards against an engine that never ends. After 100000 ticks the run counts as
            // cancelled, so the test fails instead of hanging, and ticks is left unset.
            if (++n > 100000)
                return CTransferEngine::cancelled;
        }
        EXPECT_FALSE(engine.TimerRunning());
        if (ticks)
            *ticks = n;
        return r;
    }

    // Builds one transfer entry. The name is the part after the last '/'. The kind is file or
    // folder. The target is the folder the entry goes into: it ends in '/', or is "" for the login
    // folder, as LoginFolderElsewhereTakesRelativeTargets shows. size is the listed size and stays
    // 0 unless given.
    static CFileEntry Entry(const QString& path, int kind, const CString& target, std::uint64_t size = 0)
    {
        CFileEntry e;
        e.m_strPath = CString::FromQString(path);
        e.m_strName = e.m_strPath.Mid(e.m_strPath.ReverseFind('/') + 1);
        e.m_nKind = kind;
        e.m_strTarget = target;
        e.m_nSize = size;
        return e;
    }

    // One session serves all of a test's connections, and each connection gets the timeouts last
    // set by Connect.
    CInternetSession m_session{"test"};
    // Deleted with all its contents when the fixture is destroyed, so local files never outlive a
    // test.
    QTemporaryDir m_local;
};

} // namespace

TEST_F(Transfers, FolderTreeUpAndDownByteEqual)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    auto ftp = Connect(server);
    QString site = m_local.filePath("site");
    MakeSite(site);
    WriteDisk(m_local.filePath("single file.txt"), "alone");
    // The remote parent must exist before the upload. The upload itself makes /pub/site and the
    // folders below it.
    ASSERT_TRUE(ftp->CreateDirectory("/pub"));

    // The Recorder is made before both engines, so it catches boxes from the upload and from the
    // later download.
    Recorder boxes;
    CFileEntry folder = Entry(site, CFileEntry::folder, "/pub/");
    CFileEntry single = Entry(m_local.filePath("single file.txt"), CFileEntry::file, "/pub/", 5);
    {
        // The engine lives in its own scope, so it is destroyed before the server tree is read.
        CTransferEngine up(CTransferEngine::upload, ftp.get());
        up.AddEntry(&folder);
        up.AddEntry(&single);
        EXPECT_EQ(Run(up), CTransferEngine::finishedOk);
        // Every folder and file counts: 2 given + 5 items in site + 2 in images + 2 in icons.
        EXPECT_EQ(up.GetTotal(), 11);
        EXPECT_EQ(up.GetCurrent(), 11);
    }
    EXPECT_TRUE(boxes.boxes.empty());
    // The local site tree is the expected result for both directions.
    auto expected = Tree(site);
    EXPECT_EQ(Tree(server.LocalPath("pub/site")), expected);
    EXPECT_EQ(Tree(server.LocalPath("pub")).at("single file.txt"), "alone");
    // There are 7 uploads (the six files of site plus the single file) and 4 folder events (site,
    // images, icons and empty folder).
    EXPECT_EQ(Events(HISTORY_UPLOADED).size(), 7u);
    EXPECT_EQ(Events(HISTORY_FOLDER).size(), 4u);
    EXPECT_TRUE(Events(HISTORY_ERROR).empty());

    // Depth first: a folder's contents come before the entries that followed it, and the
    // items of one folder in reverse order.
    std::vector<CString> order;
    // Folder events are keyed by their description, which is the remote path, and files by their
    // event text. This lets both kinds be compared in one ordered list.
    for (const CHistoryEvent& e : GetHistoryEvents())
        if (e.m_nIcon == HISTORY_UPLOADED || e.m_nIcon == HISTORY_FOLDER)
            order.push_back(e.m_nIcon == HISTORY_FOLDER ? "D " + e.m_strDescription : e.m_strEvent);
    std::vector<CString> wanted = {"D /pub/site",
                                   "Uploaded: index.html",
                                   "D /pub/site/images",
                                   "Uploaded: photo one.jpg",
                                   "D /pub/site/images/icons",
                                   "Uploaded: b.png",
                                   "Uploaded: a.png",
                                   "Uploaded: empty.txt",
                                   "D /pub/site/empty folder",
                                   "Uploaded: block.bin",
                                   "Uploaded: single file.txt"};
    EXPECT_EQ(order, wanted);

    // And back into another folder.
    ClearHistoryEvents();
    // A new empty folder receives the download, and the remote folder arrives inside it as
    // back/site.
    QString back = m_local.filePath("back");
    ASSERT_TRUE(QDir().mkdir(back));
    CFileEntry remote = Entry("/pub/site", CFileEntry::folder, CString::FromQString(back) + "/");
    {
        CTransferEngine down(CTransferEngine::download, ftp.get());
        down.AddEntry(&remote);
        EXPECT_EQ(Run(down), CTransferEngine::finishedOk);
    }
    EXPECT_EQ(Tree(back + "/site"), expected);
    // The download gives six events, one for each file of site; the single file is not part of
    // this download.
    EXPECT_EQ(Events(HISTORY_DOWNLOADED).size(), 6u);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Transfers, ProgressTextsPerBlock)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    auto ftp = Connect(server);
    // The expected texts fix kBlockSize at 262144. So kSize = 2 × 262144 + 40000 = 564288, and the
    // file goes in three blocks: two whole ones and a tail of 40000 bytes.
    constexpr unsigned kBlock = CTransferEngine::kBlockSize;
    constexpr unsigned kSize = 2 * kBlock + 40000;
    WriteDisk(m_local.filePath("data.bin"), RandomBytes(kSize, 5));
    CFileEntry e = Entry(m_local.filePath("data.bin"), CFileEntry::file, "");
    CTransferEngine up(CTransferEngine::upload, ftp.get());
    up.SetTickBudget(std::chrono::milliseconds(0)); // one block per tick, to see each step
    // The engine reads time only through this clock, so the elapsed time, and with it the rate, is
    // whatever the test sets in now.
    std::time_t now = 1000;
    up.SetClock([&now] { return now; });
    up.AddEntry(&e);
    ASSERT_EQ(up.Start(), CTransferEngine::running);
    EXPECT_EQ(up.GetFileSize(), kSize);
    ASSERT_EQ(up.Tick(), CTransferEngine::running);
    EXPECT_EQ(up.GetBytesDone(), kBlock);
    // 262144 of 564288 is 46.45 %, which shows as 46. With no time elapsed yet, the status text
    // has no rate line.
    EXPECT_EQ(up.GetPercent(), 46);
    EXPECT_EQ(up.GetStatusText(), "File name: data.bin\r\nFile size: 564288\r\nBytes sent: 262144");
    EXPECT_EQ(up.GetCountText(), "File 1 of 1");
    // Two seconds later, 524288 bytes in 2 s is 262144 bytes a second, shown as 256 kB/sec with
    // 1024 bytes to a kB.
    now = 1002;
    ASSERT_EQ(up.Tick(), CTransferEngine::running);
    // 524288 of 564288 is 92.9 %, which shows as 92, so the percentage is cut off rather than
    // rounded.
    EXPECT_EQ(up.GetPercent(), 92);
    EXPECT_EQ(up.GetStatusText(),
              "File name: data.bin\r\nFile size: 564288\r\nBytes sent: 524288\r\nTransfer Rate: 256 kB/sec");
    ASSERT_EQ(up.Tick(), CTransferEngine::running);
    // Every byte has been sent, yet the Uploaded event comes only with the tick that returns
    // finishedOk.
    EXPECT_EQ(up.GetPercent(), 100);
    EXPECT_FALSE(Logged("Uploaded: data.bin")) << "logged before the end of the file";
    EXPECT_EQ(up.Tick(), CTransferEngine::finishedOk);
    EXPECT_TRUE(Logged("Uploaded: data.bin"));
    // The description gives the byte count, the full local path and the remote name, with three
    // spaces before From and before To.
    EXPECT_EQ(GetHistoryEvents().back().m_strDescription,
              CString("564288 bytes sent OK   From: ") + CString::FromQString(m_local.filePath("data.bin"))
                  + "   To: data.bin");
    EXPECT_EQ(QFileInfo(server.LocalPath("data.bin")).size(), kSize);
}

TEST_F(Transfers, OneTickMovesManyBlocksAndFiles)
{
    // With the tick's time budget, a tick is not one block: a file of many blocks and a
    // row of small files need far fewer ticks than blocks and files, in both directions.
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    auto ftp = Connect(server);
    // The file is 12 whole blocks plus 7 bytes, so a thirteenth read carries the tail. The 40
    // small files range from 100 to 139 bytes.
    const QByteArray big = RandomBytes(12 * CTransferEngine::kBlockSize + 7, 21);
    WriteDisk(m_local.filePath("up/big.bin"), big);
    for (int i = 0; i < 40; ++i)
        WriteDisk(m_local.filePath(QStringLiteral("up/small%1.txt").arg(i)), RandomBytes(100 + i, unsigned(i)));
    CFileEntry folder = Entry(m_local.filePath("up"), CFileEntry::folder, "/");
    Recorder boxes;
    int upTicks = 0, downTicks = 0;
    {
        CTransferEngine up(CTransferEngine::upload, ftp.get());
        // 500 ms is the time a single tick may spend. Within it, the tick moves on through blocks
        // and files.
        up.SetTickBudget(std::chrono::milliseconds(500));
        up.AddEntry(&folder);
        EXPECT_EQ(Run(up, &upTicks), CTransferEngine::finishedOk);
    }
    const auto expected = Tree(m_local.filePath("up"));
    EXPECT_EQ(Tree(server.LocalPath("up")), expected);
    ASSERT_TRUE(QDir().mkdir(m_local.filePath("down")));
    CFileEntry remote = Entry("/up", CFileEntry::folder, CString::FromQString(m_local.filePath("down")) + "/");
    {
        CTransferEngine down(CTransferEngine::download, ftp.get());
        down.SetTickBudget(std::chrono::milliseconds(500));
        down.AddEntry(&remote);
        EXPECT_EQ(Run(down, &downTicks), CTransferEngine::finishedOk);
    }
    EXPECT_EQ(Tree(m_local.filePath("down/up")), expected);
    EXPECT_TRUE(boxes.boxes.empty());
    // 12 blocks and 41 files each way: one block or file per tick would take over 50.
    EXPECT_LT(upTicks, 20);
    EXPECT_LT(downTicks, 20);
}

TEST_F(Transfers, EmptyFileTakesOneTickAndSixtyFourBitSizesShow)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    auto ftp = Connect(server);
    WriteDisk(m_local.filePath("zero"), "");
    CFileEntry e = Entry(m_local.filePath("zero"), CFileEntry::file, "/");
    {
        CTransferEngine up(CTransferEngine::upload, ftp.get());
        up.AddEntry(&e);
        ASSERT_EQ(up.Start(), CTransferEngine::running);
        // A zero-byte file finishes on the first tick after Start. Its percentage reads 0 even
        // though its size is zero.
        EXPECT_EQ(up.Tick(), CTransferEngine::finishedOk);
        EXPECT_EQ(up.GetPercent(), 0);
    }
    EXPECT_TRUE(QFileInfo::exists(server.LocalPath("zero")));
    // The first 15 characters are "0 bytes sent OK", the same form as the 564288-byte description
    // in ProgressTextsPerBlock.
    EXPECT_EQ(GetHistoryEvents().back().m_strDescription.Left(15), "0 bytes sent OK");

    // A listed size beyond 4 GB (a sparse file) is carried whole into the progress.
    QDir(server.Root()).mkpath("big");
    {
        QFile big(server.LocalPath("big/huge.iso"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // 5368709123 is above 2^32 = 4294967296. A size held in 32 bits would show as 5368709123 −
        // 4294967296 = 1073741827. resize makes the file sparse, so it takes no real disk space.
        ASSERT_TRUE(big.resize(5368709123LL));
    }
    // The folder is downloaded into the local temporary folder, which already holds "zero" from
    // the first half of this test.
    CFileEntry folder = Entry("/big", CFileEntry::folder, CString::FromQString(m_local.path()) + "/");
    CTransferEngine down(CTransferEngine::download, ftp.get());
    down.AddEntry(&folder);
    ASSERT_EQ(down.Start(), CTransferEngine::running);
    ASSERT_EQ(down.Tick(), CTransferEngine::running);
    EXPECT_EQ(down.GetFileSize(), 5368709123ull);
    EXPECT_EQ(down.GetPercent(), 0);
    EXPECT_NE(down.GetStatusText().Find("File size: 5368709123"), -1) << down.GetStatusText().GetString();
    // The file is cancelled before its end, so no download event is logged. The engine itself is
    // destroyed when the test ends.
    down.Cancel();
    EXPECT_FALSE(Logged("Downloaded: huge.iso"));
}

TEST_F(Transfers, HostileServerNamesAreSkippedAndLogged)
{
    FtpServerOptions options;
    // With hostileNames the server's listing holds names containing "..", '/' or a backslash, as
    // the Failed checks below show.
    options.hostileNames = true;
    FtpServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    auto ftp = Connect(server);
    WriteDisk(server.LocalPath("files/good.txt"), "good");
    QString target = m_local.filePath("in");
    ASSERT_TRUE(QDir().mkdir(target));
    Recorder boxes;
    CFileEntry folder = Entry("/files", CFileEntry::folder, CString::FromQString(target) + "/");
    {
        CTransferEngine down(CTransferEngine::download, ftp.get());
        down.AddEntry(&folder);
        // Each bad name is a failure in the log, yet the run still returns finishedOk and shows no
        // box.
        EXPECT_EQ(Run(down), CTransferEngine::finishedOk);
    }
    std::map<QString, QByteArray> want{{"files", "<dir>"}, {"files/good.txt", "good"}};
    EXPECT_EQ(Tree(target), want);
    // Nothing escaped beside the target.
    EXPECT_EQ(Tree(m_local.path()).size(), 3u);
    for (const char* name : {"Failed:../escape.txt", "Failed:sub/inner.txt", "Failed:..\\win.txt", "Failed:../updir"})
        EXPECT_TRUE(Logged(name)) << name;
    EXPECT_TRUE(Logged("Downloaded: good.txt"));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Transfers, SymbolicLinksAndSpecialFilesAreNeverFollowed)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    auto ftp = Connect(server);
    QString site = m_local.filePath("site");
    WriteDisk(site + "/real.txt", "real");
    WriteDisk(m_local.filePath("outside.txt"), "outside");
    // link.txt points outside the site, loop points at the site itself, and pipe is a FIFO.
    // Following the first would copy outside.txt, following the second would recurse, and reading
    // the third could block.
    ASSERT_TRUE(QFile::link(m_local.filePath("outside.txt"), site + "/link.txt"));
    ASSERT_TRUE(QFile::link(site, site + "/loop")); // a link to its own folder
    ASSERT_EQ(mkfifo(QFile::encodeName(site + "/pipe").constData(), 0600), 0);
    // Target "" puts the site in the login folder, which here is the server root.
    CFileEntry folder = Entry(site, CFileEntry::folder, "");
    Recorder boxes;
    {
        CTransferEngine up(CTransferEngine::upload, ftp.get());
        up.AddEntry(&folder);
        EXPECT_EQ(Run(up), CTransferEngine::finishedOk);
    }
    std::map<QString, QByteArray> want{{"real.txt", "real"}};
    // Only real.txt arrives. The link, the loop and the pipe are each logged as failures, and the
    // run still returns finishedOk.
    EXPECT_EQ(Tree(server.LocalPath("site")), want);
    EXPECT_TRUE(Logged("Failed:link.txt"));
    EXPECT_TRUE(Logged("Failed:loop"));
    EXPECT_TRUE(Logged("Failed:pipe"));
}

TEST_F(Transfers, RefusedFileAtTheEndIsAFailureNotAnUpload)
{
    FtpServerOptions options;
    // The server refuses to store any file of this name.
    options.refuseUpload = {"refused.html"};
    FtpServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    auto ftp = Connect(server);
    WriteDisk(m_local.filePath("site/refused.html"), RandomBytes(20000, 8));
    WriteDisk(m_local.filePath("site/a.html"), "a");
    CFileEntry folder = Entry(m_local.filePath("site"), CFileEntry::folder, "/");
    Recorder boxes;
    {
        CTransferEngine up(CTransferEngine::upload, ftp.get());
        up.AddEntry(&folder);
        // One refused file cancels the whole run.
        EXPECT_EQ(Run(up), CTransferEngine::cancelled);
    }
    EXPECT_TRUE(Logged("Failed:refused.html"));
    EXPECT_FALSE(Logged("Uploaded: refused.html"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first,
              "Error writing remote file /site/refused.html\r\nThe server answered: 550 File refused by the server.");
    // The box carries the error icon as well as the server's reply after the local text.
    EXPECT_EQ(boxes.boxes[0].second & MB_ICONERROR, unsigned(MB_ICONERROR));
    // No file of the refused name, complete or partial, remains on the server.
    EXPECT_FALSE(QFileInfo::exists(server.LocalPath("site/refused.html")));
}

// The server refuses the store command itself, or stops the file part way when its disk
// fills: the message and the history give the server's own reply after the system's text,
// and the file on the server stays as it was.
TEST_F(Transfers, ARefusedStoreOrAStoppedFileGivesTheServersReply)
{
    // Each case from UploadStops gives a fault set for big.bin, whether a server file is being
    // replaced, and the reply the server gives.
    for (const testsupport::UploadStop& c : testsupport::UploadStops()) {
        SCOPED_TRACE(c.what);
        ClearHistoryEvents();
        FtpServer server;
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        QDir().mkpath(server.LocalPath("site"));
        // In the replacing cases the server already holds "the old file", which must survive
        // unchanged.
        if (c.replacing)
            WriteDisk(server.LocalPath("site/big.bin"), "the old file");
        WriteDisk(m_local.filePath("big.bin"), RandomBytes(400000, 12));
        // The faults are set before connecting, so they apply from the first command of the
        // upload.
        ASSERT_TRUE(server.SetFaults(c.Faults(QStringLiteral("big.bin"))));
        auto ftp = Connect(server);
        ASSERT_TRUE(ftp);
        CFileEntry file = Entry(m_local.filePath("big.bin"), CFileEntry::file, "/site/");
        Recorder boxes;
        {
            CTransferEngine up(CTransferEngine::upload, ftp.get());
            up.AddEntry(&file);
            EXPECT_EQ(Run(up), CTransferEngine::cancelled);
        }
        ASSERT_EQ(boxes.boxes.size(), 1u);
        const CString expected =
            CString("Error writing remote file /site/big.bin\r\nThe server answered: ") + c.Reply();
        // Only the start of the text is compared, because more text may follow the server's reply.
        EXPECT_EQ(boxes.boxes[0].first.Left(expected.GetLength()), expected) << boxes.boxes[0].first.GetString();
        EXPECT_TRUE(Logged("Failed:big.bin"));
        EXPECT_FALSE(Logged("Uploaded: big.bin"));
        // An empty map means the site folder is empty, so no partial file was left behind.
        EXPECT_EQ(Tree(server.LocalPath("site")),
                  (c.replacing ? std::map<QString, QByteArray>{{"big.bin", "the old file"}}
                               : std::map<QString, QByteArray>{}));
    }
}

TEST_F(Transfers, DroppedConnectionIsAFailure)
{
    // The server drops the connection 50000 bytes into the file, in either direction.
    FtpServerOptions options;
    // The drop comes 50000 bytes into the 400000-byte file.
    options.disconnectAfter = 50000;
    FtpServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const QByteArray data = RandomBytes(400000, 9);
    WriteDisk(m_local.filePath("big.bin"), data);
    // The same data is put on the server so the download case has a file to fetch.
    WriteDisk(server.LocalPath("remote.bin"), data);
    const CString local = CString::FromQString(m_local.path()) + "/";
    struct Case {
        CTransferEngine::Direction direction;
        CFileEntry entry;
        const char* failed;
        const char* done;
    } cases[] = {
        {CTransferEngine::upload, Entry(m_local.filePath("big.bin"), CFileEntry::file, ""), "Failed:big.bin",
         "Uploaded: big.bin"},
        {CTransferEngine::download, Entry("/remote.bin", CFileEntry::file, local, 400000), "Failed:remote.bin",
         "Downloaded: remote.bin"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.failed);
        ClearHistoryEvents();
        // Each case gets a new connection, because the previous one was dropped by the server.
        auto ftp = Connect(server);
        Recorder boxes;
        CTransferEngine engine(c.direction, ftp.get());
        engine.AddEntry(&c.entry);
        EXPECT_EQ(Run(engine), CTransferEngine::cancelled);
        EXPECT_TRUE(Logged(c.failed));
        EXPECT_FALSE(Logged(c.done));
        EXPECT_EQ(boxes.boxes.size(), 1u);
    }
}

TEST_F(Transfers, FailuresToOpenEitherSideAreLoggedAndShown)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    auto ftp = Connect(server);
    WriteDisk(m_local.filePath("ok.txt"), "ok");
    struct Case {
        CTransferEngine::Direction direction;
        CFileEntry entry;
        CString message;
    };
    // The local path has no trailing slash, so each message adds its own "/".
    CString local = CString::FromQString(m_local.path());
    std::vector<Case> cases = {
        {CTransferEngine::upload, Entry(m_local.filePath("missing.txt"), CFileEntry::file, "/"),
         "Error reading local file " + local + "/missing.txt"},
        {CTransferEngine::upload, Entry(m_local.filePath("ok.txt"), CFileEntry::file, "/no/such/folder/"),
         "Error writing remote file /no/such/folder/ok.txt\r\nThe server answered: 550 No such file or directory."},
        {CTransferEngine::download, Entry("/missing.txt", CFileEntry::file, local + "/"),
         "Error reading remote file /missing.txt\r\nThe server answered: 550 No such file or directory."},
        {CTransferEngine::download, Entry("/x.txt", CFileEntry::file, local + "/no/such/folder/"),
         "Error writing local file " + local + "/no/such/folder/x.txt"},
    };
    // x.txt exists on the server, so the fourth case fails on writing the local file and not on
    // reading the remote one.
    WriteDisk(server.LocalPath("x.txt"), "x");
    for (Case& c : cases) {
        SCOPED_TRACE(c.message.GetString());
        ClearHistoryEvents();
        Recorder boxes;
        CTransferEngine engine(c.direction, ftp.get());
        engine.AddEntry(&c.entry);
        // Every failure to open either side cancels the run with exactly one box.
        EXPECT_EQ(Run(engine), CTransferEngine::cancelled);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].first, c.message);
        ASSERT_FALSE(GetHistoryEvents().empty());
        // The last history event is the error, with the same text as the box.
        EXPECT_EQ(GetHistoryEvents().back().m_nIcon, HISTORY_ERROR);
        EXPECT_EQ(GetHistoryEvents().back().m_strDescription, c.message);
    }
}

TEST_F(Transfers, CancelInTheMiddleLogsNothingForThatFile)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    auto ftp = Connect(server);
    // 200000 bytes is under one 262144-byte block, so one tick carries all of the data, yet the
    // file has not ended.
    WriteDisk(m_local.filePath("long.bin"), RandomBytes(200000, 10));
    CFileEntry e = Entry(m_local.filePath("long.bin"), CFileEntry::file, "");
    {
        CTransferEngine up(CTransferEngine::upload, ftp.get());
        up.SetTickBudget(std::chrono::milliseconds(0)); // the file's one block, not its end
        up.AddEntry(&e);
        ASSERT_EQ(up.Start(), CTransferEngine::running);
        ASSERT_EQ(up.Tick(), CTransferEngine::running);
        // Cancel stops the timer at once, and the half-finished file leaves no history event.
        up.Cancel();
        EXPECT_FALSE(up.TimerRunning());
    }
    EXPECT_TRUE(GetHistoryEvents().empty());
    // The connection serves the next transfer.
    WriteDisk(m_local.filePath("next.txt"), "next");
    CFileEntry n = Entry(m_local.filePath("next.txt"), CFileEntry::file, "");
    // The same connection serves again, so the cancel must have left it usable for a new transfer.
    CTransferEngine again(CTransferEngine::upload, ftp.get());
    again.AddEntry(&n);
    EXPECT_EQ(Run(again), CTransferEngine::finishedOk);
    EXPECT_TRUE(Logged("Uploaded: next.txt"));
}

TEST_F(Transfers, LoginFolderElsewhereTakesRelativeTargets)
{
    FtpServerOptions options;
    // After login the server's current folder is /home/user.
    options.loginDir = "/home/user";
    FtpServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    auto ftp = Connect(server);
    WriteDisk(m_local.filePath("f.txt"), "f");
    CFileEntry rel = Entry(m_local.filePath("f.txt"), CFileEntry::file, "");
    // Target "" is taken relative to the login folder and "/" is the root, so the same file
    // arrives in two places.
    CFileEntry abs = Entry(m_local.filePath("f.txt"), CFileEntry::file, "/");
    CTransferEngine up(CTransferEngine::upload, ftp.get());
    up.AddEntry(&rel);
    up.AddEntry(&abs);
    EXPECT_EQ(Run(up), CTransferEngine::finishedOk);
    EXPECT_TRUE(QFileInfo::exists(server.LocalPath("home/user/f.txt")));
    EXPECT_TRUE(QFileInfo::exists(server.LocalPath("f.txt")));
}

TEST_F(Transfers, NoConnectionEndsWithCancel)
{
    WriteDisk(m_local.filePath("f.txt"), "f");
    CFileEntry e = Entry(m_local.filePath("f.txt"), CFileEntry::file, "");
    // A null connection with an entry cancels the run.
    CTransferEngine up(CTransferEngine::upload, nullptr);
    up.AddEntry(&e);
    EXPECT_EQ(Run(up), CTransferEngine::cancelled);
    CTransferEngine nothing(CTransferEngine::upload, nullptr);
    // A null entry also cancels the run.
    nothing.AddEntry(nullptr);
    EXPECT_EQ(Run(nothing), CTransferEngine::cancelled);
    CTransferEngine empty(CTransferEngine::download, nullptr);
    // With no entries at all, the run finishes OK without needing a connection.
    EXPECT_EQ(Run(empty), CTransferEngine::finishedOk);
}

// Uploads against a server with faults switched on: what is logged as uploaded, what is
// shown, and that the next upload (fault gone) puts every byte there.
TEST_F(Transfers, UploadsTrustOnlyWhatTheServerHolds)
{
    struct Case {
        const char* name;
        FtpFaults faults;
        CTransferEngine::Result result;
        const char* message; // the one message shown, "" for none
        bool aUploaded;      // "Uploaded: a.txt" logged
        bool bUploaded;      // "Uploaded: b.bin" logged
    };
    FtpFaults truncate;
    truncate.truncate = QStringList{QStringLiteral("b.bin")};
    FtpFaults truncateNoSize = truncate;
    truncateNoSize.refuseSize = true;
    FtpFaults noSize;
    noSize.refuseSize = true;
    FtpFaults drop;
    drop.dropAfter = 30000;
    FtpFaults stall;
    // The server never answers the STOR command.
    stall.stall = QStringList{QStringLiteral("STOR")};
    const Case cases[] = {
        // A folder's files go in reverse name order: b.bin first, a.txt after it.
        {"226 for a truncated file", truncate, CTransferEngine::cancelled, "Error writing remote file /up/b.bin", false,
         false},
        {"truncated, SIZE refused", truncateNoSize, CTransferEngine::cancelled, "Error writing remote file /up/b.bin",
         false, false},
        {"SIZE refused, files whole", noSize, CTransferEngine::finishedOk, "", true, true},
        {"dropped mid-transfer", drop, CTransferEngine::cancelled, "Error writing remote file /up/b.bin", false, false},
        {"STOR never answered", stall, CTransferEngine::cancelled, "Error writing remote file /up/b.bin", false, false},
    };
    // b.bin goes first in reverse name order. A failure on it cancels the run before a.txt is
    // sent, which is why aUploaded is false in every failing case.
    WriteDisk(m_local.filePath("up/a.txt"), "alpha");
    WriteDisk(m_local.filePath("up/b.bin"), RandomBytes(100000, 21));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearHistoryEvents();
        FtpServer server;
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        ASSERT_TRUE(server.SetFaults(c.faults));
        // With 2000 ms timeouts, the stalled STOR ends in an error within the response timeout
        // instead of holding up the test.
        auto ftp = Connect(server, 2000, 2000);
        CFileEntry folder = Entry(m_local.filePath("up"), CFileEntry::folder, "/");
        {
            Recorder boxes;
            CTransferEngine up(CTransferEngine::upload, ftp.get());
            up.AddEntry(&folder);
            EXPECT_EQ(Run(up), c.result);
            // An empty message means no box is expected for this case.
            if (*c.message) {
                ASSERT_EQ(boxes.boxes.size(), 1u);
                EXPECT_EQ(boxes.boxes[0].first, c.message);
            } else {
                EXPECT_TRUE(boxes.boxes.empty());
            }
        }
        EXPECT_EQ(Logged("Uploaded: a.txt"), c.aUploaded);
        EXPECT_EQ(Logged("Uploaded: b.bin"), c.bUploaded);
        // Failed:b.bin is logged exactly when b.bin was not uploaded.
        EXPECT_EQ(Logged("Failed:b.bin"), !c.bUploaded);
        if (c.bUploaded) {
            EXPECT_EQ(Tree(server.LocalPath("up")), Tree(m_local.filePath("up")));
        } else {
            EXPECT_FALSE(QFileInfo::exists(server.LocalPath("up/b.bin"))) << "no short file stays on the server";
        }

        // The fault gone: the same upload again puts every byte there.
        ASSERT_TRUE(server.SetFaults({}));
        ClearHistoryEvents();
        auto again = Connect(server);
        Recorder boxes;
        // The folder entry is reused, and b.bin must now arrive whole even though an earlier
        // attempt failed on this server.
        CTransferEngine up(CTransferEngine::upload, again.get());
        up.AddEntry(&folder);
        EXPECT_EQ(Run(up), CTransferEngine::finishedOk);
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_TRUE(Logged("Uploaded: b.bin"));
        EXPECT_EQ(Tree(server.LocalPath("up")), Tree(m_local.filePath("up")));
    }
}

// Uploads that replace a server file: the bytes go under a temporary name beside it, which
// takes the file's name only once the server holds them whole. Whatever cuts the upload
// short, the old file stays byte for byte, and only the temporary goes.
TEST_F(Transfers, AReplacingUploadNeverLosesTheServerFile)
{
    // none lets the run end by itself, cancel calls Cancel, drop relies on the server's fault, and
    // killServer stops the server in the middle of the upload.
    enum class Cut { none, cancel, drop, killServer };
    struct Case {
        const char* name;
        Cut cut;
        FtpFaults faults;
        CTransferEngine::Result result;
        bool replaced;       // the server file holds the new bytes afterwards
        const char* message; // a word of the one message shown, "" for none
    };
    FtpFaults keep;
    keep.keepIncomplete = true; // what arrived stays unless the client removes it
    FtpFaults drop = keep;
    // The drop comes at 600000 bytes, between the 524288 sent after two blocks and the 786432 sent
    // after three.
    drop.dropAfter = 600000;
    FtpFaults noRename = keep;
    noRename.refuseRename = true;
    FtpFaults noRenameOver = keep;
    noRenameOver.renameNoReplace = true;
    const Case cases[] = {
        {"whole", Cut::none, keep, CTransferEngine::finishedOk, true, ""},
        {"cancelled at 12 %", Cut::cancel, keep, CTransferEngine::cancelled, false, ""},
        {"connection dropped", Cut::drop, drop, CTransferEngine::cancelled, false, "Error writing remote file"},
        {"server gone", Cut::killServer, keep, CTransferEngine::cancelled, false, "Error writing remote file"},
        {"rename refused", Cut::none, noRename, CTransferEngine::finishedWithErrors, false, "refused to rename"},
        {"no rename over a file", Cut::none, noRenameOver, CTransferEngine::finishedOk, true, ""},
    };
    // The two versions differ in size as well as content, so a mix of them could not pass the byte
    // check.
    const QByteArray oldBytes = RandomBytes(3000000, 31);
    const QByteArray newBytes = RandomBytes(5000000, 32);
    WriteDisk(m_local.filePath("big.bin"), newBytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearHistoryEvents();
        FtpServer server;
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        ASSERT_TRUE(server.SetFaults(c.faults));
        WriteDisk(server.LocalPath("site/big.bin"), oldBytes);
        auto ftp = Connect(server, 2000, 2000);
        CFileEntry e = Entry(m_local.filePath("big.bin"), CFileEntry::file, "/site/");
        Recorder boxes;
        CTransferEngine::Result result = CTransferEngine::running;
        {
            CTransferEngine up(CTransferEngine::upload, ftp.get());
            up.SetTickBudget(std::chrono::milliseconds(0)); // one block a tick
            up.AddEntry(&e);
            result = up.Start();
            while (result == CTransferEngine::running) {
                // With 5000000 bytes and 262144 a block, GetPercent reads 5 and 10 after one and
                // two blocks and 15 after three. So the cancel, or the server stop, comes after
                // the third block.
                if (c.cut == Cut::cancel && up.GetPercent() >= 12) {
                    up.Cancel();
                    // Cancel returns no result here, so the loop records cancelled itself and
                    // leaves.
                    result = CTransferEngine::cancelled;
                    break;
                }
                if (c.cut == Cut::killServer && up.GetPercent() >= 12)
                    server.Stop();
                result = up.Tick();
            }
            EXPECT_FALSE(up.TimerRunning());
        }
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(boxes.questions.size(), 1u) << "the file was there: the user is asked";
        const std::map<QString, QByteArray> held = Tree(server.LocalPath("site"));
        const auto file = held.find("big.bin");
        if (file == held.end()) {
            ADD_FAILURE() << "the server file is gone";
            // Without the file there is nothing to compare, so the rest of this case is skipped.
            continue;
        }
        EXPECT_TRUE(file->second == (c.replaced ? newBytes : oldBytes)) << "the server file is not as it should be";
        // A stopped server leaves no chance to remove the temporary file, so only in that case may
        // a second file remain.
        if (c.cut != Cut::killServer) {
            EXPECT_EQ(held.size(), 1u) << "the temporary file is gone";
        }
        if (*c.message) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_GE(boxes.boxes[0].first.Find(c.message), 0) << boxes.boxes[0].first.GetString();
            if (c.faults.refuseRename) {
                // with the server's own reason
                EXPECT_GE(boxes.boxes[0].first.Find("\r\nThe server answered: 550 Rename refused by the server."), 0)
                    << boxes.boxes[0].first.GetString();
            }
        } else {
            EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].first.GetString());
        }
        // Uploaded is logged exactly when the server file holds the new bytes.
        EXPECT_EQ(Logged("Uploaded: big.bin"), c.replaced);
    }
}

// What a replacing upload sent under a temporary name and could not remove (the server
// refused to rename it over the target, and to remove it) is named as a partial upload of
// the target, not as an incomplete file: it may be whole. The next upload of that file
// removes it, and every other partial upload of it left in the folder, and nothing else.
TEST_F(Transfers, APartialUploadLeftIsNamedSoAndGoesWithTheNextUpload)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const QByteArray oldBytes = RandomBytes(300000, 41), newBytes = RandomBytes(500000, 42);
    WriteDisk(server.LocalPath("site/big.bin"), oldBytes);
    // left by uploads that never ended: one of ours for big.bin, and names that are not (a
    // user's in the pattern of other programs' partial files, ours for another file)
    const auto tempName = [](const char* target) {
        const CString path = CFtpConnection::TemporaryNameBeside(target);
        return QString::fromUtf8(path.Mid(path.ReverseFind('/') + 1).GetString());
    };
    const QStringList others = {".big.bin.part-20240101", ".big.bin.part-abcd1234", ".big.bin.part-ABCD1234",
                                ".big.bin.partial",       "big.bin.part-abcd1234",  tempName("/site/other.bin")};
    // The first name is a leftover temporary of big.bin itself, holding "left over". The second
    // upload must remove it, while every name in others must stay.
    for (const QString& name : QStringList{tempName("/site/big.bin")} + others)
        WriteDisk(server.LocalPath("site/" + name), "left over");
    WriteDisk(m_local.filePath("big.bin"), newBytes);
    FtpFaults stuck;
    stuck.refuseRename = true;
    // Rename is refused, and so is deleting big.bin's temporaries, so the new bytes stay under
    // their temporary name after the first upload.
    stuck.refuseDelete = {QStringLiteral(".big.bin.tessel-upload-*")};
    ASSERT_TRUE(server.SetFaults(stuck));
    auto ftp = Connect(server, 2000, 2000);
    // Each call builds a new entry and engine but shares the one connection.
    auto upload = [&] {
        CFileEntry e = Entry(m_local.filePath("big.bin"), CFileEntry::file, "/site/");
        CTransferEngine up(CTransferEngine::upload, ftp.get());
        up.AddEntry(&e);
        return Run(up);
    };
    {
        Recorder boxes;
        EXPECT_EQ(upload(), CTransferEngine::finishedWithErrors);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        const CString& text = boxes.boxes[0].first;
        EXPECT_GE(text.Find("The partial upload /site/.big.bin.tessel-upload-"), 0) << text.GetString();
        EXPECT_GE(text.Find(" of /site/big.bin on the server could not be removed."), 0) << text.GetString();
        EXPECT_LT(text.Find("incomplete"), 0) << text.GetString();
    }
    std::map<QString, QByteArray> held = Tree(server.LocalPath("site"));
    EXPECT_EQ(held["big.bin"], oldBytes);
    int partial = 0;
    // Files are counted by name and content, so the seeded leftover holding "left over" is not
    // counted. Exactly the one new temporary must hold newBytes.
    for (const auto& [name, bytes] : held)
        if (CFtpConnection::IsTemporaryNameOf(CString::FromQString(name), "big.bin") && bytes == newBytes)
            ++partial;
    EXPECT_EQ(partial, 1) << "the new file, whole, under its temporary name";

    // With the faults gone, the second upload can rename over big.bin and delete leftovers.
    ASSERT_TRUE(server.SetFaults({}));
    ClearHistoryEvents();
    {
        Recorder boxes;
        EXPECT_EQ(upload(), CTransferEngine::finishedOk);
        EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].first.GetString());
    }
    held = Tree(server.LocalPath("site"));
    EXPECT_EQ(held["big.bin"], newBytes);
    held.erase("big.bin");
    QStringList left;
    for (const auto& [name, bytes] : held)
        left << name;
    // Both lists are sorted because the map and the list come in different orders. The lists are
    // equal only if every temporary of big.bin is gone and every other name remains.
    QStringList expected = others;
    expected.sort();
    left.sort();
    EXPECT_EQ(left, expected);
}

// A folder the server writes to but never lists (no listing, no SIZE of its files): before
// an upload that may replace a file there the user is asked, told it could not be checked;
// No leaves the file alone, Yes replaces it whole.
TEST_F(Transfers, AFolderThatIsNeverListedStillAsksBeforeReplacing)
{
    FtpServerOptions options;
    options.unlisted = QStringList{QStringLiteral("drop")};
    FtpServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const QByteArray oldBytes = RandomBytes(70000, 41);
    const QByteArray newBytes = RandomBytes(90000, 42);
    WriteDisk(server.LocalPath("drop/report.bin"), oldBytes);
    WriteDisk(m_local.filePath("report.bin"), newBytes);
    auto ftp = Connect(server);
    std::vector<CFtpListEntry> listing;
    // ListFolder returns nonzero here. The test checks this first so the case really has no
    // listing to check against.
    ASSERT_NE(ftp->ListFolder("/drop", listing), 0u) << "the fixture must refuse the listing";
    struct Case {
        int answer;
        CTransferEngine::Result result;
        QByteArray held;
    } cases[] = {
        {IDNO, CTransferEngine::finishedOk, oldBytes},
        {IDCANCEL, CTransferEngine::cancelled, oldBytes},
        {IDYES, CTransferEngine::finishedOk, newBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ClearHistoryEvents();
        std::vector<CString> questions;
        // This handler answers every box with the case's answer, so any box counts as a question,
        // and exactly one is expected. It captures locals of this loop by reference.
        const MessageBoxHandler previous = SetMessageBoxHandler([&](const CString& text, const CString&, unsigned) {
            questions.push_back(text);
            return c.answer;
        });
        CFileEntry e = Entry(m_local.filePath("report.bin"), CFileEntry::file, "/drop/");
        CTransferEngine up(CTransferEngine::upload, ftp.get());
        up.AddEntry(&e);
        EXPECT_EQ(Run(up), c.result);
        // The old handler is restored before the ASSERTs, so a failing ASSERT cannot leave a
        // handler set that refers to this loop's locals.
        SetMessageBoxHandler(previous);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0],
                  "The server does not tell whether the file /drop/report.bin already exists. Do you want "
                  "to upload it anyway, replacing any file of that name?");
        // No leaves the old file and still finishes OK. Cancel leaves it and cancels the run. Yes
        // puts the new bytes there.
        EXPECT_EQ(Tree(server.LocalPath("drop")), (std::map<QString, QByteArray>{{"report.bin", c.held}}));
        EXPECT_EQ(Logged("Uploaded: report.bin"), c.answer == IDYES);
    }
}

// Downloads of folders: a refused subfolder listing is an error in the log and in the
// result while the rest arrives; names that are not UTF-8 are made locally under one
// escaped name that the folder and the files inside share.
TEST_F(Transfers, DownloadsReportRefusedListingsAndKeepNameBytes)
{
    struct Case {
        const char* name;
        FtpFaults faults;
        CTransferEngine::Result result;
        std::vector<const char*> logged;     // events that must be in the log
        std::map<QString, QByteArray> local; // what arrives under the target
    };
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    // The root is kept as a byte string so names holding raw non-UTF-8 bytes can be built from it.
    const std::string root = server.Root().toStdString();
    // "/dl" holds a.txt, "sub/s.txt", "caf\xE9/cr\xE8me.txt" and "caf\xC3\xA9/x.txt" (UTF-8).
    ASSERT_EQ(::mkdir((root + "/dl").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root + "/dl/sub").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root + "/dl/caf\xE9").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root + "/dl/caf\xC3\xA9").c_str(), 0755), 0);
    // The ASSERT inside this lambda returns only from the lambda, and the missing file then shows
    // up in the tree comparison.
    auto put = [](const std::string& path, const QByteArray& data) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(data.constData(), 1, size_t(data.size()), f);
        std::fclose(f);
    };
    put(root + "/dl/a.txt", "a");
    put(root + "/dl/sub/s.txt", "s");
    put(root + "/dl/caf\xE9/cr\xE8me.txt", RandomBytes(20000, 31));
    put(root + "/dl/caf\xC3\xA9/x.txt", "x");
    // latin is the escaped local name the engine gives the non-UTF-8 folder (see
    // LocalNamesOfRemoteBytes). utf8 is the UTF-8 folder, whose name is kept as it is.
    const QString latin = QStringLiteral("dl/caf%E9");
    const QString utf8 = QStringLiteral("dl/caf\u00E9");
    // RandomBytes(20000, 31) gives the same bytes again here as for the remote file, so the map
    // can state the expected content.
    std::map<QString, QByteArray> whole = {{"dl", "<dir>"},     {"dl/a.txt", "a"},
                                           {"dl/sub", "<dir>"}, {"dl/sub/s.txt", "s"},
                                           {latin, "<dir>"},    {latin + "/cr%E8me.txt", RandomBytes(20000, 31)},
                                           {utf8, "<dir>"},     {utf8 + "/x.txt", "x"}};
    std::map<QString, QByteArray> withoutSub = whole;
    // Only the file is taken out: the sub folder is still made locally before its listing fails.
    withoutSub.erase("dl/sub/s.txt");
    FtpFaults refuseSub;
    refuseSub.refuseList = QStringList{QStringLiteral("sub")};
    FtpFaults refuseLatin;
    refuseLatin.refuseList = QStringList{QStringLiteral("caf\u00E9")}; // the UTF-8 folder
    std::map<QString, QByteArray> withoutUtf8 = whole;
    // The same holds for the UTF-8 folder: it exists locally, but its x.txt never arrives.
    withoutUtf8.erase(utf8 + "/x.txt");
    const Case cases[] = {
        {"every listing answered", {}, CTransferEngine::finishedOk, {"Downloaded: a.txt", "Downloaded: s.txt"}, whole},
        {"subfolder listing refused",
         refuseSub,
         CTransferEngine::finishedWithErrors,
         {"Failed:sub", "Downloaded: a.txt"},
         withoutSub},
        {"listing of a UTF-8 folder refused",
         refuseLatin,
         CTransferEngine::finishedWithErrors,
         {"Downloaded: a.txt", "Downloaded: s.txt"},
         withoutUtf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearHistoryEvents();
        ASSERT_TRUE(server.SetFaults(c.faults));
        // Each case gets a new local target, so files from a previous case never count.
        QTemporaryDir target;
        auto ftp = Connect(server);
        CFileEntry folder = Entry("/dl", CFileEntry::folder, CString::FromQString(target.path()) + "/");
        Recorder boxes;
        CTransferEngine down(CTransferEngine::download, ftp.get());
        down.AddEntry(&folder);
        EXPECT_EQ(Run(down), c.result);
        for (const char* e : c.logged)
            EXPECT_TRUE(Logged(e)) << e;
        EXPECT_EQ(Tree(target.path()), c.local);
        if (c.result == CTransferEngine::finishedOk) {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_TRUE(Events(HISTORY_ERROR).empty());
        } else {
            // One message at the end naming the folder that could not be read.
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_NE(boxes.boxes[0].first.Find("Error reading remote folder /dl/"), -1)
                << boxes.boxes[0].first.GetString();
            ASSERT_EQ(Events(HISTORY_ERROR).size(), 1u);
            // GetProblems holds the one folder that could not be read.
            EXPECT_EQ(down.GetProblems().size(), 1u);
        }
    }
}

// Downloads that the server cuts short while replying "226": the bytes are checked
// against SIZE, or the listed size when SIZE is refused; a short file never replaces the
// good local copy and leaves nothing behind. One the server stops half way with its own
// reply ("426") is told with that reply.
TEST_F(Transfers, DownloadsTrustOnlyWholeFiles)
{
    struct Case {
        const char* name;
        FtpFaults faults;
        CTransferEngine::Result result;
        // The reply is null where only the local text is shown.
        const char* reply = nullptr; // the server's, told after the system's text
    };
    FtpFaults shortSend;
    shortSend.shortSend = QStringList{QStringLiteral("b.bin")};
    FtpFaults shortNoSize = shortSend;
    shortNoSize.refuseSize = true;
    FtpFaults noSize;
    noSize.refuseSize = true;
    FtpFaults aborted;
    aborted.abortSend = QStringList{QStringLiteral("b.bin")};
    const Case cases[] = {
        {"whole", {}, CTransferEngine::finishedOk},
        {"half sent with 226", shortSend, CTransferEngine::cancelled},
        {"half sent, SIZE refused: the listed size decides", shortNoSize, CTransferEngine::cancelled},
        {"SIZE refused, file whole", noSize, CTransferEngine::finishedOk},
        {"half sent, then 426", aborted, CTransferEngine::cancelled, "426 Connection closed; transfer aborted."},
    };
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const QByteArray data = RandomBytes(100000, 41);
    WriteDisk(server.LocalPath(QStringLiteral("dl2/b.bin")), data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearHistoryEvents();
        ASSERT_TRUE(server.SetFaults(c.faults));
        QTemporaryDir target;
        // A local copy is written so the replace question always comes. The Recorder answers it
        // Yes.
        WriteDisk(QDir(target.path()).filePath(QStringLiteral("b.bin")), "the good copy");
        auto ftp = Connect(server, 2000, 2000);
        // 100000 is the listed size. When SIZE is refused, the bytes received are checked against
        // this number.
        CFileEntry file = Entry("/dl2/b.bin", CFileEntry::file, CString::FromQString(target.path()) + "/", 100000);
        Recorder boxes;
        CTransferEngine down(CTransferEngine::download, ftp.get());
        down.AddEntry(&file);
        EXPECT_EQ(Run(down), c.result);
        ASSERT_EQ(boxes.questions.size(), 1u) << "the good copy is replaced only when the user says so";
        EXPECT_EQ(boxes.questions[0],
                  "The file " + CString::FromQString(target.path())
                      + "/b.bin already exists. "
                        "Do you want to replace it?");
        if (c.result == CTransferEngine::finishedOk) {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_TRUE(Logged("Downloaded: b.bin"));
            EXPECT_EQ(Tree(target.path()), (std::map<QString, QByteArray>{{"b.bin", data}}));
            // A successful download ends readable by others.
            EXPECT_EQ(QFileInfo(QDir(target.path()).filePath(QStringLiteral("b.bin"))).permissions()
                          & QFileDevice::ReadOther,
                      QFileDevice::ReadOther);
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            // The server's reply is appended only in the 426 case. The other short files show the
            // local text alone.
            EXPECT_EQ(boxes.boxes[0].first,
                      CString("Error reading remote file /dl2/b.bin")
                          + (c.reply ? CString("\r\nThe server answered: ") + c.reply : CString()));
            EXPECT_FALSE(Logged("Downloaded: b.bin"));
            EXPECT_TRUE(Logged("Failed:b.bin"));
            // the good copy as it was, and no part file beside it
            EXPECT_EQ(Tree(target.path()), (std::map<QString, QByteArray>{{"b.bin", "the good copy"}}));
        }
    }
}

TEST(TransferNames, LocalNamesOfRemoteBytes)
{
    const struct {
        const char* remote;
        const char* local;
    } cases[] = {
        {"plain.txt", "plain.txt"},    {"caf\xC3\xA9", "caf\xC3\xA9"}, // UTF-8 stays as it is
        {"100%.txt", "100%.txt"},                                      // so does '%' in a UTF-8 name
        {"caf\xE9", "caf%E9"},                                         // Latin-1
        {"5%\xFF", "5%25%FF"},                                         // '%' escaped too, so no two names meet
        {"\xC3\xA9\xE9", "%C3%A9%E9"},                                 // mixed: the whole name escaped
        {"\xC0\xAF", "%C0%AF"},                                        // an overlong '/' never becomes one
    };
    // A name that is valid UTF-8 passes unchanged, '%' included. Any other name is escaped whole,
    // '%' as %25, so "5%\xFF" becomes "5%25%FF" and cannot meet an unescaped name. The remote name
    // is streamed so a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(CTransferEngine::LocalNameFor(c.remote), CString(c.local)) << c.remote;
}

} // namespace transfer_engine_test
