// FTP upload throughput to a loopback server: 50 MB in 50 files of 1 MB.
//   Paced:  one 16384-byte block per 10 ms tick, as the transfer dialogs send it;
//   Blocks: one 16384-byte block per call, calls back to back (the class's cost per block);
//   Raw:    1 MB per call (the class without the block rule);
//   Upload: the site upload's own transfer (folder, then file by file, one block per step,
//           each file confirmed) with steps back to back; paced, it is bound like Paced.
//   Curl:   the curl command line (-T) uploading the same files to the same server.
// The explorer's transfer dialogs (its own modal loop and timer, as the user runs them):
//   ExplorerUpload / ExplorerDownload: one file of 200 MB, beside `curl -T` / `curl -o`;
//   ExplorerSmallFiles: a folder of 200 files of 1 kB, beside one `curl -T "{...}"`.
//   A 5 ms timer runs throughout; "longest_gap_ms" is the longest time it did not fire.
//   ExplorerUploadAsUserWaits: one file of 20 MB from the Upload command of a connected
//   window to its end (the progress window closed and the server pane listed again), as
//   the user waits, beside `curl -T`; ExplorerUploadData times the transfer dialog alone.
// Each of ours runs beside curl, alternated round by round, both timed by the same wall
// clock from connecting (curl: from its start) to the last file confirmed; medians of
// each and the ratio ("x_curl" = curl's time / ours, above 1: ours faster).
#include "Alternate.h"

#include "document/Upload.h"
#include "framework/ui/Dialog.h"
#include "ftpexplorer/FileEntry.h"
#include "ftpexplorer/FtpDialogs.h"
#include "ftpexplorer/FtpIds.h"
#include "ftpexplorer/FtpShell.h"
#include "ftpexplorer/FileListView.h"
#include "ftpexplorer/VFDoc.h"
#include "framework/core/MessageBox.h"
#include "framework/net/CFtpConnection.h"
#include "framework/net/CInternetFile.h"
#include "framework/net/CInternetSession.h"
#include "support/FtpServer.h"

#include <benchmark/benchmark.h>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kFiles = 50;
constexpr int kFileSize = 1 << 20;
constexpr double kTotalMB = double(kFiles) * kFileSize / (1 << 20);

struct Setup {
    testsupport::FtpServer server;
    QTemporaryDir local;
    std::vector<QByteArray> data;
    QStringList curlArgs;
    bool ok = false;

    Setup()
    {
        if (!server.Start() || !local.isValid())
            return;
        QStringList names;
        for (int i = 0; i < kFiles; ++i) {
            QByteArray d = testsupport::RandomBytes(kFileSize, unsigned(i));
            QFile f(local.filePath(QStringLiteral("f%1.bin").arg(i)));
            if (!f.open(QIODevice::WriteOnly) || f.write(d) != d.size())
                return;
            data.push_back(std::move(d));
            names << f.fileName();
        }
        QDir(server.Root()).mkpath(QStringLiteral("curl"));
        QString url = QStringLiteral("ftp://127.0.0.1:%1/curl/").arg(server.Port());
        curlArgs =
            QStringList{QStringLiteral("-s"),
                        QStringLiteral("-S"),
                        QStringLiteral("--user"),
                        QStringLiteral("%1:%2").arg(testsupport::FtpServer::kUser, testsupport::FtpServer::kPassword),
                        QStringLiteral("-T"),
                        QStringLiteral("{") + names.join(QLatin1Char(',')) + QStringLiteral("}"),
                        url};
        ok = true;
    }

    // One upload of every file by the curl command, start-up included; seconds.
    double Curl() const
    {
        const double start = benchpair::WallSeconds();
        const int r = QProcess::execute(QStringLiteral("curl"), curlArgs);
        const double t = benchpair::WallSeconds() - start;
        return r == 0 ? t : 0.0;
    }
};

Setup& Shared()
{
    static Setup s;
    return s;
}

enum class Mode { Paced, Blocks, Raw };

std::unique_ptr<CFtpConnection> Connect(CInternetSession& session, Setup& s)
{
    return std::unique_ptr<CFtpConnection>(session.GetFtpConnection(
        "127.0.0.1", testsupport::FtpServer::kUser, testsupport::FtpServer::kPassword, s.server.Port(), TRUE));
}

// One upload of every file through the connection class; seconds from connecting.
double UploadOnce(Setup& s, Mode mode)
{
    const double start = benchpair::WallSeconds();
    CInternetSession session("bench");
    std::unique_ptr<CFtpConnection> ftp = Connect(session, s);
    const int step = mode == Mode::Raw ? (1 << 20) : 16384;
    auto tick = std::chrono::steady_clock::now();
    for (int i = 0; i < kFiles; ++i) {
        std::unique_ptr<CInternetFile> file(ftp->OpenFile(CString::Formatted("ours%d.bin", i), GENERIC_WRITE));
        const QByteArray& d = s.data[size_t(i)];
        for (int pos = 0; pos < d.size(); pos += step) {
            if (mode == Mode::Paced) {
                tick += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(tick);
            }
            file->Write(d.constData() + pos, UINT(std::min(step, int(d.size()) - pos)));
        }
        file->Close();
    }
    ftp->Close();
    return benchpair::WallSeconds() - start;
}

void RunPair(benchmark::State& state, const benchpair::Step& ours)
{
    Setup& s = Shared();
    if (!s.ok) {
        state.SkipWithError("FTP server or curl not available");
        return;
    }
    benchpair::Pair p;
    for (auto _ : state)
        p = benchpair::Alternate(int(state.range(0)), ours, [&] { return s.Curl(); });
    if (p.peer <= 0) {
        state.SkipWithError("curl failed");
        return;
    }
    benchpair::Report(state, p, "curl", double(kFiles) * kFileSize);
}

void RunUpload(benchmark::State& state, Mode mode)
{
    RunPair(state, [mode] { return UploadOnce(Shared(), mode); });
}

void BM_FtpUploadPaced(benchmark::State& state) { RunUpload(state, Mode::Paced); }

void BM_SiteUploadSteps(benchmark::State& state)
{
    Setup& s = Shared();
    std::vector<CPublishFile> entries(kFiles + 1);
    std::vector<int> states(kFiles + 1, kUploadListed);
    std::vector<CPublishFile*> queue;
    entries[0].m_strRemoteName = "site";
    entries[0].m_bDirectory = 1;
    for (int i = 0; i <= kFiles; ++i) {
        if (i > 0) {
            entries[size_t(i)].m_strRemoteName = CString::Formatted("site/f%d.bin", i - 1);
            entries[size_t(i)].m_strLocalPath =
                CString::FromQString(s.local.filePath(QStringLiteral("f%1.bin").arg(i - 1)));
        }
        entries[size_t(i)].m_pUploadState = &states[size_t(i)];
        queue.push_back(&entries[size_t(i)]);
    }
    RunPair(state, [&] {
        const double start = benchpair::WallSeconds();
        CInternetSession session("bench");
        std::unique_ptr<CFtpConnection> ftp = Connect(session, s);
        CFileUploader up(queue, ftp, "/");
        CFileUploader::Status status = up.Begin();
        while (status == CFileUploader::Running)
            status = up.Step();
        const double t = benchpair::WallSeconds() - start;
        return status == CFileUploader::Finished ? t : 0.0;
    });
}
void BM_FtpUploadBlocks(benchmark::State& state) { RunUpload(state, Mode::Blocks); }

// ---- The explorer's dialogs

constexpr int kBigSize = 200 << 20;
constexpr int kSmallFiles = 200;

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench_ftp";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

struct ExplorerSetup {
    testsupport::FtpServer server;
    QTemporaryDir local;
    QString big, back, small;
    QStringList curlAuth;
    QString url;
    bool ok = false;

    ExplorerSetup()
    {
        if (!server.Start() || !local.isValid())
            return;
        // 200 MB of a random megabyte over and over: the link's speed, not the generator's.
        const QByteArray block = testsupport::RandomBytes(1 << 20, 7);
        big = local.filePath(QStringLiteral("big.bin"));
        QFile f(big), g(server.LocalPath(QStringLiteral("big.bin")));
        if (!f.open(QIODevice::WriteOnly) || !g.open(QIODevice::WriteOnly))
            return;
        for (int i = 0; i < kBigSize / block.size(); ++i)
            if (f.write(block) != block.size() || g.write(block) != block.size())
                return;
        f.close();
        g.close();
        back = local.filePath(QStringLiteral("back"));
        small = local.filePath(QStringLiteral("small"));
        if (!QDir().mkpath(back) || !QDir().mkpath(small))
            return;
        for (int i = 0; i < kSmallFiles; ++i) {
            QFile s(small + QStringLiteral("/s%1.txt").arg(i));
            if (!s.open(QIODevice::WriteOnly) || s.write(testsupport::RandomBytes(1024, unsigned(i))) != 1024)
                return;
        }
        QDir(server.Root()).mkpath(QStringLiteral("curl"));
        QDir(server.Root()).mkpath(QStringLiteral("up"));
        curlAuth =
            QStringList{QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("--user"),
                        QStringLiteral("%1:%2").arg(testsupport::FtpServer::kUser, testsupport::FtpServer::kPassword)};
        url = QStringLiteral("ftp://127.0.0.1:%1/").arg(server.Port());
        ok = true;
    }

    double Curl(const QStringList& args) const
    {
        const double start = benchpair::WallSeconds();
        const int r = QProcess::execute(QStringLiteral("curl"), curlAuth + args);
        const double t = benchpair::WallSeconds() - start;
        return r == 0 ? t : 0.0;
    }
};

ExplorerSetup& Explorer()
{
    EnsureApplication();
    static ExplorerSetup s;
    return s;
}

// One transfer through the explorer's dialog from connecting to its end; seconds (0 when it
// failed). longestGap: the longest time the 5 ms timer did not fire, in ms.
double ExplorerTransfer(ExplorerSetup& s, bool upload, CFileEntry entry, double& longestGap)
{
    QTimer ticker;
    QElapsedTimer since;
    int fired = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (fired++ > 0)
            longestGap = std::max(longestGap, double(since.nsecsElapsed()) / 1e6);
        since.start();
    });
    const double start = benchpair::WallSeconds();
    ticker.start(5);
    CInternetSession session("bench");
    std::unique_ptr<CFtpConnection> ftp(session.GetFtpConnection(
        "127.0.0.1", testsupport::FtpServer::kUser, testsupport::FtpServer::kPassword, s.server.Port(), TRUE));
    std::unique_ptr<CTransferDlg> dlg;
    if (upload)
        dlg = std::make_unique<CUploadDlg>(ftp.get());
    else
        dlg = std::make_unique<CDownloadDlg>(ftp.get());
    dlg->Engine().AddEntry(&entry);
    const CDialog::ModalHook previous = CDialog::SetModalHook(nullptr);
    // A later round replaces what the one before sent.
    const MessageBoxHandler box = SetMessageBoxHandler([](const CString&, const CString&, unsigned) { return IDYES; });
    const int result = dlg->DoModal();
    SetMessageBoxHandler(box);
    CDialog::SetModalHook(previous);
    ftp->Close();
    return result == IDOK ? benchpair::WallSeconds() - start : 0.0;
}

void RunExplorer(benchmark::State& state, bool upload, CFileEntry entry, const QStringList& curlArgs, double bytes)
{
    ExplorerSetup& s = Explorer();
    if (!s.ok) {
        state.SkipWithError("FTP server or curl not available");
        return;
    }
    double longestGap = 0;
    benchpair::Pair p;
    for (auto _ : state)
        p = benchpair::Alternate(
            int(state.range(0)), [&] { return ExplorerTransfer(s, upload, entry, longestGap); },
            [&] { return s.Curl(curlArgs); });
    if (p.peer <= 0 || p.ours <= 0) {
        state.SkipWithError("a transfer failed");
        return;
    }
    benchpair::Report(state, p, "curl", bytes);
    state.counters["longest_gap_ms"] = longestGap;
}

CFileEntry ExplorerEntry(const QString& path, int kind, const CString& target, std::uint64_t size)
{
    CFileEntry e;
    e.m_strPath = CString::FromQString(path);
    e.m_strName = e.m_strPath.Mid(e.m_strPath.ReverseFind('/') + 1);
    e.m_nKind = kind;
    e.m_nSize = size;
    e.m_strTarget = target;
    return e;
}

void BM_ExplorerUpload(benchmark::State& state)
{
    ExplorerSetup& s = Explorer();
    RunExplorer(state, true, ExplorerEntry(s.big, CFileEntry::file, "/up/", kBigSize),
                {QStringLiteral("-T"), s.big, s.url + QStringLiteral("curl/big.bin")}, kBigSize);
}

void BM_ExplorerDownload(benchmark::State& state)
{
    ExplorerSetup& s = Explorer();
    RunExplorer(
        state, false,
        ExplorerEntry(QStringLiteral("/big.bin"), CFileEntry::file, CString::FromQString(s.back) + "/", kBigSize),
        {QStringLiteral("-o"), s.back + QStringLiteral("/curl.bin"), s.url + QStringLiteral("big.bin")}, kBigSize);
}

void BM_ExplorerSmallFiles(benchmark::State& state)
{
    ExplorerSetup& s = Explorer();
    QStringList names;
    for (int i = 0; i < kSmallFiles; ++i)
        names << s.small + QStringLiteral("/s%1.txt").arg(i);
    RunExplorer(state, true, ExplorerEntry(s.small, CFileEntry::folder, "/", 0),
                {QStringLiteral("-T"), QStringLiteral("{") + names.join(QLatin1Char(',')) + QStringLiteral("}"),
                 s.url + QStringLiteral("curl/")},
                double(kSmallFiles) * 1024);
}
void BM_FtpUploadRaw(benchmark::State& state) { RunUpload(state, Mode::Raw); }

// ---- The explorer as the user runs it: a connected window, the file selected in the
// local pane, the Upload command.

constexpr int kUserFileSize = 20 << 20;

struct UserWaitSetup {
    testsupport::FtpServer server;
    QTemporaryDir work;
    std::unique_ptr<dravix::CFtpApp> app;
    CVFDoc* doc = nullptr;
    QString file;
    QString url;
    bool ok = false;

    UserWaitSetup()
    {
        if (!server.Start() || !work.isValid())
            return;
        const QString local = work.filePath(QStringLiteral("local"));
        QDir().mkpath(local);
        QDir(server.Root()).mkpath(QStringLiteral("up"));
        QDir(server.Root()).mkpath(QStringLiteral("curl"));
        file = local + QStringLiteral("/user.bin");
        QFile f(file);
        const QByteArray block = testsupport::RandomBytes(1 << 20, 11);
        if (!f.open(QIODevice::WriteOnly))
            return;
        for (int i = 0; i < kUserFileSize / block.size(); ++i)
            if (f.write(block) != block.size())
                return;
        f.close();
        // The server pane shows a folder of a few dozen files, as a site's folder would.
        for (int i = 0; i < 40; ++i) {
            QFile other(server.LocalPath(QStringLiteral("up/page%1.html").arg(i)));
            if (!other.open(QIODevice::WriteOnly) || other.write(testsupport::RandomBytes(3000, unsigned(i))) != 3000)
                return;
        }
        url = QStringLiteral("ftp://127.0.0.1:%1/curl/user.bin").arg(server.Port());
        CVFDocData data;
        data.m_strHost = "127.0.0.1";
        data.m_strUser = testsupport::FtpServer::kUser;
        data.m_strPassword = testsupport::FtpServer::kPassword;
        data.m_nPort = server.Port();
        data.m_strRemoteFolder = "/up";
        data.m_strLocalFolder = CString::FromQString(local) + "/";
        const CString ftpFile = CString::FromQString(work.filePath(QStringLiteral("bench.ftp")));
        data.SaveFtpFile(ftpFile);
        app = std::make_unique<dravix::CFtpApp>();
        if (!app->CreateMainWindow())
            return;
        app->m_pMainWnd->resize(1100, 600);
        app->m_pMainWnd->show();
        doc = dynamic_cast<CVFDoc*>(app->OpenDocumentFile(ftpFile));
        QElapsedTimer waited;
        waited.start();
        while (doc && !doc->m_pConnection && waited.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ok = doc && doc->m_pConnection;
    }

    // One Upload command from a click to its end; seconds (0 when the file did not arrive whole).
    double Upload()
    {
        QFile::remove(server.LocalPath(QStringLiteral("up/user.bin"))); // a new file each round
        QCoreApplication::processEvents();
        const MessageBoxHandler previous =
            SetMessageBoxHandler([](const CString&, const CString&, unsigned) { return int(IDCANCEL); });
        const CDialog::ModalHook hook = CDialog::SetModalHook(nullptr);
        const double start = benchpair::WallSeconds();
        doc->m_pLocalView->SelectNames({QStringLiteral("user.bin")});
        if (auto* frame = dynamic_cast<dravix::CChildFrame*>(CMDIChildWnd::FrameOf(doc->m_pLocalView))) {
            app->m_pMainWnd->ActivateChild(frame);
            frame->SetActivePane(doc->m_pLocalView);
        }
        app->m_pMainWnd->SendCommand(ID_FTP_UPLOAD);
        const double t = benchpair::WallSeconds() - start;
        CDialog::SetModalHook(hook);
        SetMessageBoxHandler(previous);
        return QFileInfo(server.LocalPath(QStringLiteral("up/user.bin"))).size() == kUserFileSize ? t : 0.0;
    }

    double Curl() const
    {
        const double start = benchpair::WallSeconds();
        const int r = QProcess::execute(
            QStringLiteral("curl"),
            {QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("--user"),
             QStringLiteral("%1:%2").arg(testsupport::FtpServer::kUser, testsupport::FtpServer::kPassword),
             QStringLiteral("-T"), file, url});
        const double t = benchpair::WallSeconds() - start;
        return r == 0 ? t : 0.0;
    }
};

UserWaitSetup& UserWait()
{
    EnsureApplication();
    static UserWaitSetup s;
    return s;
}

void BM_ExplorerUploadAsUserWaits(benchmark::State& state)
{
    UserWaitSetup& s = UserWait();
    if (!s.ok) {
        state.SkipWithError("FTP server, curl or the explorer's window not available");
        return;
    }
    benchpair::Pair p;
    for (auto _ : state)
        p = benchpair::Alternate(
            int(state.range(0)), [&] { return s.Upload(); }, [&] { return s.Curl(); });
    if (p.peer <= 0 || p.ours <= 0) {
        state.SkipWithError("a transfer failed");
        return;
    }
    benchpair::Report(state, p, "curl", kUserFileSize);
}

// The same file through the transfer dialog alone (connecting included), beside the same curl.
void BM_ExplorerUploadData(benchmark::State& state)
{
    UserWaitSetup& s = UserWait();
    ExplorerSetup& e = Explorer();
    if (!s.ok || !e.ok) {
        state.SkipWithError("FTP server, curl or the explorer's window not available");
        return;
    }
    double longestGap = 0;
    benchpair::Pair p;
    for (auto _ : state)
        p = benchpair::Alternate(
            int(state.range(0)),
            [&] {
                QFile::remove(e.server.LocalPath(QStringLiteral("up/user.bin"))); // a new file, as above
                return ExplorerTransfer(e, true, ExplorerEntry(s.file, CFileEntry::file, "/up/", kUserFileSize),
                                        longestGap);
            },
            [&] { return s.Curl(); });
    if (p.peer <= 0 || p.ours <= 0) {
        state.SkipWithError("a transfer failed");
        return;
    }
    benchpair::Report(state, p, "curl", kUserFileSize);
}

} // namespace

// Argument: rounds of each side.
BENCHMARK(BM_FtpUploadBlocks)->Arg(5)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FtpUploadRaw)->Arg(5)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteUploadSteps)->Arg(5)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplorerUpload)->Arg(5)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplorerDownload)->Arg(5)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplorerUploadAsUserWaits)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplorerUploadData)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplorerSmallFiles)->Arg(5)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FtpUploadPaced)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
