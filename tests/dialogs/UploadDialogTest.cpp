// The upload dialogs against a real FTP server on 127.0.0.1: the file list, the block
// transfer with its progress, Stop and a second OK, failures of the server and of the
// login with their messages, the Browse dialog and the server's folder tree.
#include "dialogs/Upload.h"
#include "dialogs/UploadConnect.h"
#include "controls/DialogTemplate.h"

#include "framework/core/NumberFormat.h"

#include "document/KJDoc.h"
#include "document/Upload.h"
#include "framework/core/Profile.h"
#include "framework/net/CFtpConnection.h"
#include "framework/net/CInternetSession.h"
#include "framework/ui/ServerWait.h"
#include "framework/ui/Shell.h"
#include "model/Page.h"
#include "model/PublishContext.h"
#include "support/FtpServer.h"
#include "document/GenerateTestSupport.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <functional>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace upload_dialog_test {

using testsupport::FtpServer;
using testsupport::FtpServerOptions;

namespace {

// Gives the whole test binary one QApplication, made before the first test and deleted after the
// last; argc and argv are static because QApplication keeps referring to them for its whole life.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "test_dialogs";
        static char* argv[] = {name, nullptr};
        // Test mode must be on before anything touches the profile, which several tests below read
        // and write through GetProfileString and WriteProfileString.
        QStandardPaths::setTestModeEnabled(true); // the profile goes to a test location
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override { delete m_app; }

private:
    QApplication* m_app = nullptr;
};
// Registered during static initialisation so gtest sets it up before any test runs; gtest takes
// ownership of the environment object.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// One message box as shown: its text and its type flags, such as MB_OK or MB_ICONSTOP.
struct Message {
    CString text;
    unsigned type;
};

// Records message boxes while it lives.
struct Messages {
    // Installs a handler that records each box and answers IDOK, keeping the handler it replaced;
    // the destructor puts that one back, so nested Messages scopes restore in reverse order.
    Messages()
    {
        previous = SetMessageBoxHandler([this](const CString& text, const CString&, unsigned type) {
            list.push_back({text, type});
            return IDOK;
        });
    }
    ~Messages() { SetMessageBoxHandler(previous); }
    // The recorded texts in the order they were shown, without their types.
    std::vector<CString> Texts() const
    {
        std::vector<CString> t;
        for (const auto& m : list)
            t.push_back(m.text);
        return t;
    }
    std::vector<Message> list;
    MessageBoxHandler previous;
};

// Answers every dialog run while it lives.
struct Dialogs {
    // Same scoping for the modal hook: while it lives every DoModal calls the hook instead of
    // running an event loop, and whatever the hook returns is what DoModal returns.
    explicit Dialogs(CDialog::ModalHook hook) { previous = CDialog::SetModalHook(std::move(hook)); }
    ~Dialogs() { CDialog::SetModalHook(previous); }
    CDialog::ModalHook previous;
};

// Runs a transfer dialog tick by tick, as its timer would; false when it stalled.
bool RunTicks(CDialog& dlg, int limit = 1000000)
{
    // Each round fires the transfer timer once; if the timer has stopped while the dialog is still
    // open nothing more would happen, so a stall is reported. The limit bounds a transfer that
    // never ends.
    for (int i = 0; i < limit && !dlg.IsEnded(); ++i) {
        if (!dlg.Timers().IsRunning(kTransferTimer))
            return false;
        dlg.Timers().Fire(kTransferTimer);
    }
    return dlg.IsEnded();
}

// A hook whose OK was refused leaves the dialog open; this reports that as otherwise, IDCANCEL by
// default, as if the user had closed it.
int Result(CDialog& dlg, int otherwise = IDCANCEL) { return dlg.IsEnded() ? dlg.GetResult() : otherwise; }

// A file that cannot be opened reads as the marker text, so a failing comparison shows which side
// was absent.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Points the document at the local test server: loopback address, the server's port and user,
// passive mode and folder /public_html; the password defaults to the server's so a case can pass a
// wrong one. The settings are edited as a copy and stored back with SetFtp.
void SetServer(CKJDoc& doc, const FtpServer& server, const char* password = FtpServer::kPassword)
{
    CFtpSettings ftp = doc.Ftp();
    ftp.m_strServer = "127.0.0.1";
    ftp.m_strUser = FtpServer::kUser;
    ftp.m_strPassword = password;
    ftp.m_strFolder = "/public_html";
    ftp.m_nPort = server.Port();
    ftp.m_bPassive = 1;
    doc.SetFtp(ftp);
}

// A sample site ready for upload: sample pages with pictures, titled Sample, written by
// GenerateForUpload into a temporary folder removed with the object; all is handed on to that
// call.
struct Site {
    CKJDoc doc;
    QTemporaryDir folder;
    CPublishContext context;
    explicit Site(bool all = true)
    {
        gentest::BuildSampleSite(doc);
        gentest::GivePicturesToImages(doc);
        doc.SetTitle("Sample");
        EXPECT_TRUE(GenerateForUpload(doc, context, all, folder));
    }
    // Relative paths of the generated output, in the same form FilesUnder gives for a server
    // folder, so the two lists compare directly.
    QStringList Files() const { return gentest::FilesUnder(context.m_strOutputFolder.ToQString()); }
};

// Every entry marked uploaded is on the server as it is on disk.
void ExpectMarkedAreOnServer(const CPublishContext& context, const QString& serverFolder)
{
    // Only entries marked done that are not directories are compared byte for byte; entries still
    // queued may be absent from the server and are skipped.
    for (const auto& f : context.GetFiles())
        if (*f->m_pUploadState == kUploadDone && !f->m_bDirectory) {
            EXPECT_EQ(Bytes(serverFolder + QLatin1Char('/') + f->m_strRemoteName.ToQString()),
                      Bytes(f->m_strLocalPath.ToQString()))
                << f->m_strRemoteName.GetString();
        }
}

} // namespace

// The DUpload list and folder text are read and OK starts the transfer; the transfer dialog is
// ticked to its end while progress and texts are sampled; then the server folder, every upload
// state and the single summary message are checked.
TEST(UploadDialog, SendsTheListedFilesWithProgressAndReportsTheTotal)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QDir(server.Root()).mkpath(QStringLiteral("public_html"));
    Site site;
    SetServer(site.doc, server);
    site.doc.SetModifiedFlag(false);
    Messages messages;
    std::vector<QString> rows;
    QString folderText;
    std::vector<int> percents;
    QString lastStatus, lastCount;
    // The hook is reached for DUpload and then, from inside its OnOK, for DFileUpload, so both
    // branches run within one UploadFiles call.
    Dialogs dialogs([&](CDialog& dlg) -> int {
        if (auto* up = dynamic_cast<DUpload*>(&dlg)) {
            // Each row is recorded as its first column, the remote path, and its second, the size,
            // joined by '|'.
            auto* list = static_cast<QTreeWidget*>(up->GetDlgItem(IDC_UPLOAD_LIST));
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows.push_back(list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1));
            folderText = up->GetDlgItemText(IDC_UPLOAD_FOLDER).ToQString();
            up->OnOK();
            return Result(dlg);
        }
        if (auto* transfer = dynamic_cast<DFileUpload*>(&dlg)) {
            auto* progress = static_cast<QProgressBar*>(transfer->GetDlgItem(IDC_TRANSFER_PROGRESS));
            // Fires until the dialog ends or its timer stops; progress is sampled after every
            // tick, the last one included.
            while (!dlg.IsEnded() && dlg.Timers().IsRunning(kTransferTimer)) {
                dlg.Timers().Fire(kTransferTimer);
                percents.push_back(progress->value());
                // Status and count are read only while the dialog is still open, so they are those
                // of the last live tick.
                if (!dlg.IsEnded()) {
                    lastStatus = transfer->GetDlgItemText(IDC_TRANSFER_STATUS).ToQString();
                    lastCount = transfer->GetDlgItemText(IDC_TRANSFER_COUNT).ToQString();
                }
            }
            return Result(dlg);
        }
        ADD_FAILURE() << "unexpected dialog";
        return IDCANCEL;
    });
    // FALSE asks for the summary message at the end; the stop test passes TRUE and gets none.
    ASSERT_TRUE(UploadFiles(site.doc, site.context, FALSE));

    // The list shows the last file first, with sizes of files above 0 bytes.
    const int n = site.context.GetFileCount();
    // Rows run in reverse order of the context: with three files, row 0 shows file 2, row 1 file 1
    // and row 2 file 0.
    ASSERT_EQ(int(rows.size()), n);
    for (int i = 0; i < n; ++i) {
        const CPublishFile& f = site.context.GetFile(n - 1 - i);
        EXPECT_TRUE(rows[size_t(i)].startsWith(QLatin1Char('/') + f.m_strRemoteName.ToQString() + QLatin1Char('|')));
        // A row ends with '|', an empty size column, exactly when its entry has 0 bytes.
        EXPECT_EQ(rows[size_t(i)].endsWith(QLatin1Char('|')), f.m_nSize == 0);
    }
    EXPECT_EQ(folderText, QStringLiteral("Remote Folder: /public_html"));
    // Progress within 0..100, texts naming the file and the count.
    ASSERT_FALSE(percents.empty());
    for (int p : percents)
        EXPECT_TRUE(p >= 0 && p <= 100) << p;
    EXPECT_TRUE(lastStatus.startsWith(QStringLiteral("From: "))) << lastStatus.toStdString();
    EXPECT_TRUE(lastStatus.contains(QStringLiteral("\r\nTo: /public_html/")));
    EXPECT_TRUE(lastStatus.contains(QStringLiteral("\r\nBytes sent: ")));
    EXPECT_TRUE(lastCount.startsWith(QStringLiteral("File "))) << lastCount.toStdString();
    EXPECT_TRUE(lastCount.endsWith(QStringLiteral(" of %1").arg(n))) << lastCount.toStdString();

    // The server holds the site; the summary counts every entry.
    EXPECT_EQ(gentest::FilesUnder(server.LocalPath(QStringLiteral("public_html"))), site.Files());
    ExpectMarkedAreOnServer(site.context, server.LocalPath(QStringLiteral("public_html")));
    // The sizes of all entries are summed and must match the total that the summary formats with
    // FormatFileSize next to the count n.
    std::uint64_t bytes = 0;
    for (const auto& f : site.context.GetFiles()) {
        EXPECT_EQ(*f->m_pUploadState, kUploadDone);
        bytes += f->m_nSize;
    }
    ASSERT_EQ(messages.list.size(), 1u);
    EXPECT_EQ(messages.list[0].text,
              CString::Formatted("Uploaded %d files ( %s ).", n, FormatFileSize(double(bytes)).GetString()));
    EXPECT_EQ(messages.list[0].type, unsigned(MB_OK));
    // The modified flag was cleared before the upload, so this shows the upload itself marked the
    // document modified.
    EXPECT_TRUE(site.doc.IsModified());
}

// Stop in the middle: "Upload not complete.", the Upload dialog stays, and OK again
// reconnects and finishes on a fresh connection.
TEST(UploadDialog, StopThenOkAgainFinishes)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QDir(server.Root()).mkpath(QStringLiteral("public_html"));
    Site site;
    SetServer(site.doc, server);
    Messages messages;
    int transfers = 0;
    CFtpConnection* firstConnection = nullptr;
    std::vector<int> statesAfterStop;
    // The DUpload branch presses OK twice: the first run is stopped by the DFileUpload branch and
    // leaves the dialog open, and the entries' states are recorded between the two runs.
    Dialogs dialogs([&](CDialog& dlg) -> int {
        if (auto* up = dynamic_cast<DUpload*>(&dlg)) {
            up->OnOK();
            EXPECT_FALSE(dlg.IsEnded());
            // The connection left by the stopped run must still be held by the dialog.
            firstConnection = up->m_pConnection.get();
            EXPECT_NE(firstConnection, nullptr);
            for (const auto& f : site.context.GetFiles())
                statesAfterStop.push_back(*f->m_pUploadState);
            up->OnOK();
            return Result(dlg);
        }
        if (dynamic_cast<DFileUpload*>(&dlg)) {
            // The first transfer gets three ticks and then Stop; the second runs to its end.
            if (++transfers == 1) {
                for (int i = 0; i < 3 && !dlg.IsEnded(); ++i)
                    dlg.Timers().Fire(kTransferTimer);
                EXPECT_FALSE(dlg.IsEnded());
                // reject is the path the Stop button takes; it must also stop the transfer timer,
                // or ticks would continue after the dialog closed.
                dlg.reject(); // Stop
                EXPECT_FALSE(dlg.Timers().IsRunning(kTransferTimer));
                return Result(dlg);
            }
            RunTicks(dlg);
            return Result(dlg);
        }
        return IDCANCEL;
    });
    // TRUE: quiet, so only the stop message is shown and no summary follows.
    ASSERT_TRUE(UploadFiles(site.doc, site.context, TRUE));
    EXPECT_EQ(transfers, 2);
    ASSERT_GE(messages.list.size(), 1u);
    EXPECT_EQ(messages.list[0].text, CString("Upload not complete."));
    EXPECT_EQ(messages.list[0].type, unsigned(MB_ICONSTOP));
    EXPECT_EQ(messages.list.size(), 1u); // quiet: no summary
    // After Stop some entries were still queued; none of them was marked.
    EXPECT_NE(std::count(statesAfterStop.begin(), statesAfterStop.end(), int(kUploadListed)), 0);
    EXPECT_EQ(gentest::FilesUnder(server.LocalPath(QStringLiteral("public_html"))), site.Files());
    for (const auto& f : site.context.GetFiles())
        EXPECT_EQ(*f->m_pUploadState, kUploadDone);
}

// A server that fails: the dialog tells it and stays open; Cancel leaves the document's
// settings; nothing is marked that is not on the server; a later upload finishes.
TEST(UploadDialog, ServerFailuresAreReportedAndALaterUploadFinishes)
{
    // Each case starts a failing server and runs one upload that must fail with a message naming
    // the cause; the files that server did receive are then carried to a working server and the
    // rest uploaded.
    struct Case {
        const char* name;
        FtpServerOptions options;
        const char* firstMessage;
    };
    // refuseFolder starts empty; it is filled per site with the name of a generated folder.
    FtpServerOptions refuseFile;
    refuseFile.refuseUpload << QStringLiteral("styles.css");
    FtpServerOptions refuseFolder;
    FtpServerOptions cut;
    cut.disconnectAfter = 100;
    const Case cases[] = {
        {"file refused", refuseFile, "Error uploading file: /public_html/styles.css"},
        {"folder refused", refuseFolder, "Error uploading file: /public_html/"},
        {"dropped", cut, "Error "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site site(false);
        FtpServerOptions options = c.options;
        // The folder to refuse comes from the generated site: the last path segment of its first
        // directory entry.
        if (std::string(c.name) == "folder refused") {
            for (const auto& f : site.context.GetFiles())
                if (f->m_bDirectory) {
                    options.refuseMkdir << f->m_strRemoteName.ToQString().section(QLatin1Char('/'), -1);
                    break;
                }
            ASSERT_FALSE(options.refuseMkdir.isEmpty());
        }
        FtpServer failing(options);
        ASSERT_TRUE(failing.Start()) << failing.Error().constData();
        QDir(failing.Root()).mkpath(QStringLiteral("public_html"));
        SetServer(site.doc, failing);
        // The document's folder carries a trailing slash; the dialog's own copy is changed below
        // and must not reach the document.
        CFtpSettings ftp = site.doc.Ftp();
        ftp.m_strFolder = "/public_html/";
        site.doc.SetFtp(ftp);
        Messages messages;
        bool stayedOpen = false;
        Dialogs dialogs([&](CDialog& dlg) -> int {
            if (auto* up = dynamic_cast<DUpload*>(&dlg)) {
                // The failed OK leaves the dialog open, so Result gives IDCANCEL and the edited
                // folder is dropped with the dialog.
                up->m_settings.m_strFolder = "/public_html"; // edited, then cancelled
                up->OnOK();
                stayedOpen = !dlg.IsEnded();
                return Result(dlg);
            }
            if (dynamic_cast<DFileUpload*>(&dlg)) {
                RunTicks(dlg);
                return Result(dlg);
            }
            return IDCANCEL;
        });
        // The failed upload returns false after two messages: the cause, whose start is compared
        // with the case's prefix, and then the incomplete notice.
        EXPECT_FALSE(UploadFiles(site.doc, site.context, FALSE));
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(site.doc.Ftp().m_strFolder, CString("/public_html/"));
        ASSERT_EQ(messages.list.size(), 2u);
        EXPECT_EQ(messages.list[0].text.Left(int(strlen(c.firstMessage))), CString(c.firstMessage))
            << messages.list[0].text.GetString();
        EXPECT_EQ(messages.list[1].text, CString("Upload not complete."));
        // Whatever was marked done reached the server despite the failure, while at least one
        // entry is still queued.
        ExpectMarkedAreOnServer(site.context, failing.LocalPath(QStringLiteral("public_html")));
        int queued = 0;
        for (const auto& f : site.context.GetFiles())
            queued += *f->m_pUploadState == kUploadListed;
        EXPECT_GT(queued, 0);

        // Later, to a server that works: the next Website/Upload lists what is missing.
        FtpServer good;
        ASSERT_TRUE(good.Start()) << good.Error().constData();
        QDir(good.Root()).mkpath(QStringLiteral("public_html"));
        // Copies the files and folders the failing server received onto the good server, as if the
        // same account were reached again.
        for (const QString& rel : gentest::FilesUnder(failing.LocalPath(QStringLiteral("public_html")))) {
            const QString from = failing.LocalPath(QStringLiteral("public_html/") + rel);
            const QString to = good.LocalPath(QStringLiteral("public_html/") + rel);
            if (QFileInfo(from).isDir())
                QDir().mkpath(to);
            else
                QFile::copy(from, to);
        }
        SetServer(site.doc, good);
        messages.list.clear();
        QTemporaryDir again;
        CPublishContext next;
        // A new generation with all false must list exactly the entries still queued, no more and
        // no fewer.
        ASSERT_TRUE(GenerateForUpload(site.doc, next, false, again));
        // The sample site keeps PHP items on pages that do not run PHP: generation says so,
        // once, before the upload; the upload itself has nothing more to say.
        ASSERT_EQ(messages.list.size(), 1u);
        EXPECT_TRUE(messages.list[0].text.Find("is not published: the page's extension does not run PHP") >= 0)
            << messages.list[0].text.GetString();
        messages.list.clear();
        EXPECT_EQ(next.GetFileCount(), queued);
        // TRUE: quiet, so a full success shows no message at all.
        ASSERT_TRUE(UploadFiles(site.doc, next, TRUE));
        EXPECT_TRUE(messages.list.empty());
        EXPECT_EQ(gentest::FilesUnder(good.LocalPath(QStringLiteral("public_html"))), site.Files());
        // Every generated file, the carried-over ones included, must be on the good server byte
        // for byte.
        for (const QString& rel : site.Files()) {
            const QString local = site.context.m_strOutputFolder.ToQString() + QLatin1Char('/') + rel;
            if (QFileInfo(local).isFile()) {
                EXPECT_EQ(Bytes(good.LocalPath(QStringLiteral("public_html/") + rel)), Bytes(local))
                    << rel.toStdString();
            }
        }
    }
}

// Each case leaves one stop message and no connection while DUpload stays open; the password must
// never appear in a message.
TEST(UploadDialog, LoginProblemsGiveTheirMessagesAndKeepTheDialogOpen)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    // A loopback port with nothing listening, so the connection itself fails and gives the Login
    // Failed message.
    const int freePort = testsupport::FreeLoopbackPort();
    struct Case {
        const char* server;
        const char* user;
        const char* password;
        int port; // 0: the test server's
        const char* message;
        bool loginShown;
    };
    // The DConnect login dialog must appear only for the empty server and the empty password,
    // where the hook cancels it; every other case fails straight away with its message.
    const Case cases[] = {
        {"127.0.0.1", "tester", "wrong", 0, "Invalid password or username (tester) on server 127.0.0.1.", false},
        {"127.0.0.1", "tester", "secret", freePort, "Login Failed: 127.0.0.1.", false},
        {"", "tester", "secret", 0, "Enter the name of the server", true},
        {"127.0.0.1", "", "secret", 0, "Enter username", false},
        {"127.0.0.1", "tester", "", 0, "Invalid password or username (tester) on server 127.0.0.1.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        CKJDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        CPublishContext context;
        CFtpSettings ftp = doc.Ftp();
        ftp.m_strServer = c.server;
        ftp.m_strUser = c.user;
        ftp.m_strPassword = c.password;
        ftp.m_nPort = c.port ? c.port : server.Port();
        doc.SetFtp(ftp);
        Messages messages;
        bool loginShown = false, open = false, noConnection = false;
        Dialogs dialogs([&](CDialog& dlg) -> int {
            // Cancels the login dialog whenever it appears, so a missing server or password stays
            // missing.
            if (dynamic_cast<DConnect*>(&dlg)) {
                loginShown = true;
                return IDCANCEL;
            }
            if (auto* up = dynamic_cast<DUpload*>(&dlg)) {
                up->OnOK();
                open = !dlg.IsEnded();
                noConnection = up->m_pConnection == nullptr;
                return Result(dlg);
            }
            // The DFileUpload transfer must never be reached when the login fails.
            ADD_FAILURE() << "no transfer without a login";
            return IDCANCEL;
        });
        EXPECT_FALSE(UploadFiles(doc, context, FALSE));
        EXPECT_TRUE(open);
        EXPECT_TRUE(noConnection);
        EXPECT_EQ(loginShown, c.loginShown);
        ASSERT_EQ(messages.list.size(), 1u);
        EXPECT_EQ(messages.list[0].text, CString(c.message));
        EXPECT_EQ(messages.list[0].type, unsigned(MB_ICONSTOP));
        EXPECT_EQ(messages.list[0].text.Find(FtpServer::kPassword), -1);
    }
}

// The transfer on its real 10 ms timer inside the dialog's own loop.
TEST(UploadDialog, TransferRunsOnItsTimer)
{
    // Runs the real DoModal, with its own event loop and 10 ms transfer timer, on a single file,
    // then checks its state and its bytes on the server.
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QTemporaryDir local;
    // Five full 16384-byte blocks and 7 bytes more, which is why at least six ticks are expected
    // below.
    const QByteArray data = testsupport::RandomBytes(5 * 16384 + 7, 5);
    QFile f(local.filePath(QStringLiteral("big.bin")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    int state = kUploadListed;
    CPublishFile entry;
    entry.m_strLocalPath = CString::FromQString(f.fileName());
    entry.m_strRemoteName = "big.bin";
    // The dialog writes the entry's upload state through this pointer; kUploadDone shows the file
    // finished.
    entry.m_pUploadState = &state;
    CFtpSettings settings;
    settings.m_strServer = "127.0.0.1";
    settings.m_strUser = FtpServer::kUser;
    settings.m_strPassword = FtpServer::kPassword;
    settings.m_nPort = server.Port();
    std::unique_ptr<CFtpConnection> connection = ConnectFtp(GetDesignerInternetSession(), settings);
    DFileUpload dlg({&entry}, connection, "/");
    // A null hook lets DoModal run its own loop; the previous hook is put back right after it
    // returns.
    const auto previous = CDialog::SetModalHook(nullptr);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    CDialog::SetModalHook(previous);
    EXPECT_EQ(state, kUploadDone);
    EXPECT_EQ(Bytes(server.LocalPath(QStringLiteral("big.bin"))), data);
    EXPECT_GE(t.elapsed(), 5 * 10); // six ticks at least, ten milliseconds apart
}

// The typed address becomes the document's root URL and the profile's Server/Root even when empty;
// a non-empty one is opened through the shell, with the http scheme added when it has none, and
// the window is minimized.
TEST(BrowseDialog, OpensTheAddressAndRemembersIt)
{
    struct Case {
        const char* typed;
        const char* opened; // null: nothing opened
    };
    const Case cases[] = {
        {"https://example.org/site/", "https://example.org/site/"},
        {"example.org", "http://example.org"},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CKJDoc doc;
        CPublishSettings publish = doc.Publishing();
        publish.m_strRootUrl = "http://old.example/";
        doc.SetPublishing(publish);
        std::vector<CString> opened;
        // Records targets rather than opening them; installed per case and restored right after
        // the command.
        auto previousShell = tessel::SetShellHook([&](const CString& target, bool) {
            opened.push_back(target);
            return true;
        });
        QString shown;
        // The Browse dialog must start with the document's address before the case's text replaces
        // it.
        Dialogs dialogs([&](CDialog& dlg) -> int {
            shown = dlg.GetDlgItemText(IDC_BROWSE_URL).ToQString();
            dlg.SetDlgItemText(IDC_BROWSE_URL, c.typed);
            dlg.OnOK();
            return Result(dlg);
        });
        // The command minimizes this window after the address has been opened.
        QWidget window;
        OnWebsiteBrowse(doc, &window);
        tessel::SetShellHook(previousShell);
        EXPECT_EQ(shown, QStringLiteral("http://old.example/"));
        EXPECT_EQ(doc.Publishing().m_strRootUrl, CString(c.typed));
        EXPECT_EQ(GetProfileString("Server", "Root", "<none>"), CString(c.typed));
        if (c.opened) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], CString(c.opened));
            EXPECT_TRUE(window.isMinimized());
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
}

// A shell that fails to open: one message quoting the address, and the window is left as it was.
TEST(BrowseDialog, AnAddressThatDoesNotOpenIsToldAndTheDesignerStays)
{
    CKJDoc doc;
    auto previousShell = tessel::SetShellHook([](const CString&, bool) { return false; });
    Dialogs dialogs([](CDialog& dlg) -> int {
        dlg.SetDlgItemText(IDC_BROWSE_URL, "https://example.org/");
        dlg.OnOK();
        return Result(dlg);
    });
    Messages messages;
    QWidget window;
    // Shown so that its minimized state is checked on a window that is actually displayed.
    window.show();
    OnWebsiteBrowse(doc, &window);
    tessel::SetShellHook(previousShell);
    ASSERT_EQ(messages.list.size(), 1u);
    EXPECT_GE(messages.list[0].text.Find("\"https://example.org/\" could not be opened."), 0)
        << messages.list[0].text.GetString();
    EXPECT_FALSE(window.isMinimized());
}

// The tree lists only the folders of the server root under a node named after the host; a double
// click loads one level below; New Folder checks the name before making anything.
TEST(RemoteFolderDialog, ListsServerFoldersAndMakesNewOnes)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    // notes.txt is a file and must not appear among the folders.
    for (const char* d : {"public_html/blog", "www", "logs"})
        QDir(server.Root()).mkpath(QString::fromLatin1(d));
    QFile file(server.LocalPath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    CFtpSettings settings;
    settings.m_strServer = "127.0.0.1";
    settings.m_strUser = FtpServer::kUser;
    settings.m_strPassword = FtpServer::kPassword;
    settings.m_nPort = server.Port();
    std::unique_ptr<CFtpConnection> connection = ConnectFtp(GetDesignerInternetSession(), settings);

    DRemoteFolder dlg(connection.get(), "127.0.0.1");
    // Result returns IDCANCEL at once, so DoModal sets the dialog up and returns, leaving its tree
    // to be used through direct calls.
    Dialogs dialogs([](CDialog& d) -> int { return Result(d); });
    dlg.DoModal();
    QTreeWidgetItem* root = dlg.Tree()->topLevelItem(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(0), QStringLiteral("127.0.0.1"));
    QStringList names;
    for (int i = 0; i < root->childCount(); ++i)
        names << root->child(i)->text(0);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("logs"), QStringLiteral("public_html"), QStringLiteral("www")}));
    // A double click lists the folder below; OK takes its path.
    QTreeWidgetItem* publicHtml = nullptr;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == QStringLiteral("public_html"))
            publicHtml = root->child(i);
    ASSERT_TRUE(publicHtml);
    dlg.Tree()->setCurrentItem(publicHtml);
    // The folder below is loaded only now and one level deep: blog appears, with nothing under it
    // yet.
    dlg.OnDoubleClick();
    ASSERT_EQ(publicHtml->childCount(), 1);
    EXPECT_EQ(publicHtml->child(0)->text(0), QStringLiteral("blog"));
    // OK stores the current item's path from the root, without a trailing slash.
    dlg.OnOK();
    EXPECT_EQ(dlg.m_strSelected, CString("/public_html"));

    // New Folder: names are checked; a good one is made under the selected folder.
    const struct {
        const char* name;
        bool made;
        const char* message;
    } cases[] = {
        {"bad name", false, "Folder name should contain only characters A-Z, a-z, 0-9 and _ ."},
        {"../up", false, "Folder name should contain only characters A-Z, a-z, 0-9 and _ ."},
        {"", false, nullptr},
        {"new_1", true, nullptr},
    };
    // Names with a space or with dots and slashes are refused with the message; an empty name is
    // dropped without one; new_1 is made on the server.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.m_strSelected = "/public_html";
        Messages messages;
        // The name dialog shows the selected folder with a trailing slash and is answered with the
        // case's name and OK.
        Dialogs names([&](CDialog& d) -> int {
            EXPECT_EQ(d.GetDlgItemText(-1), CString("/public_html/"));
            d.SetDlgItemText(IDC_NEW_FOLDER_NAME, c.name);
            d.OnOK();
            return Result(d);
        });
        dlg.OnNewFolder();
        // The && *c.name term keeps the empty case false, since an empty name would test
        // public_html itself, which exists.
        EXPECT_EQ(QFileInfo(server.LocalPath(QStringLiteral("public_html/") + QString::fromLatin1(c.name))).isDir()
                      && *c.name,
                  c.made);
        // A folder that was made becomes the selected one.
        if (c.made) {
            EXPECT_EQ(dlg.m_strSelected, CString("/public_html/new_1"));
        }
        if (c.message) {
            ASSERT_EQ(messages.list.size(), 1u);
            EXPECT_EQ(messages.list[0].text, CString(c.message));
        } else {
            EXPECT_TRUE(messages.list.empty());
        }
    }
}

// Website/Login: the settings typed are kept, the server is tried, and the outcome told;
// the profile remembers user, server and folder, never the password.
TEST(LoginCommand, TestsTheServerAndRemembersTheSettings)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    struct Case {
        const char* password;
        const char* message;
        unsigned type;
        bool remembered;
    };
    const Case cases[] = {
        {FtpServer::kPassword, "Login Successful: 127.0.0.1.", MB_OK, true},
        {"wrong", "Invalid password or username (tester) on server 127.0.0.1.", MB_ICONSTOP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        // The profile keys are blanked first, so the remembered checks see only what this case
        // wrote.
        for (const char* key : {"User", "Host", "Folder"})
            WriteProfileString("Server", key, "");
        CKJDoc doc;
        Messages messages;
        Dialogs dialogs([&](CDialog& dlg) -> int {
            dlg.SetDlgItemText(IDC_CONNECT_USER, FtpServer::kUser);
            dlg.SetDlgItemText(IDC_CONNECT_PASSWORD, c.password);
            dlg.SetDlgItemText(IDC_CONNECT_SERVER, "127.0.0.1");
            dlg.SetDlgItemInt(IDC_CONNECT_PORT, server.Port());
            dlg.SetDlgItemText(IDC_CONNECT_FOLDER, "/www/");
            dlg.OnOK();
            return Result(dlg);
        });
        // The document keeps the typed server, password, port and folder whether or not the login
        // works.
        OnWebsiteLogin(doc, nullptr);
        EXPECT_EQ(doc.Ftp().m_strServer, CString("127.0.0.1"));
        EXPECT_EQ(doc.Ftp().m_strPassword, CString(c.password));
        EXPECT_EQ(doc.Ftp().m_nPort, server.Port());
        EXPECT_EQ(doc.Ftp().m_strFolder, CString("/www/"));
        ASSERT_EQ(messages.list.size(), 1u);
        EXPECT_EQ(messages.list[0].text, CString(c.message));
        EXPECT_EQ(messages.list[0].type, c.type);
        // Profile entries are written only after a successful login.
        EXPECT_EQ(GetProfileString("Server", "Host", ""), CString(c.remembered ? "127.0.0.1" : ""));
        EXPECT_EQ(GetProfileString("Server", "User", ""), CString(c.remembered ? FtpServer::kUser : ""));
        EXPECT_EQ(GetProfileString("Server", "Folder", ""), CString(c.remembered ? "/www/" : ""));
    }
}

// Website/Login shows the project's folder on the server whole, as wide as an address.
TEST(LoginCommand, TheDestinationFolderIsShownWhole)
{
    CKJDoc doc;
    CFtpSettings ftp = doc.Ftp();
    ftp.m_strFolder = "/public_html/holiday-cottage/gallery/2024/";
    doc.SetFtp(ftp);
    bool shown = false;
    Dialogs dialogs([&](CDialog& dlg) -> int {
        dlg.show(); // laid out at the size it opens with
        QApplication::processEvents();
        auto* folder = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_CONNECT_FOLDER));
        EXPECT_NE(folder, nullptr);
        if (folder) {
            shown = true;
            EXPECT_EQ(folder->text(), QStringLiteral("/public_html/holiday-cottage/gallery/2024/"));
            // The field must be at least as wide as an address field and as its own text, so the
            // whole folder shows; on failure its width is reported in average characters.
            EXPECT_GE(folder->width(), AddressFieldWidth(*folder));
            EXPECT_GE(folder->width(), folder->fontMetrics().horizontalAdvance(folder->text()))
                << "the field shows " << folder->width() / std::max(1, folder->fontMetrics().averageCharWidth())
                << " characters";
        }
        // Cancel, so no login is tried.
        dlg.OnCancel();
        return Result(dlg);
    });
    OnWebsiteLogin(doc, nullptr);
    EXPECT_TRUE(shown);
}

// A login the server never answers: the wait window's Cancel ends it at once, and a
// cancel the user asked for is no failed login.
TEST(LoginCommand, CancelOfAStalledLoginSaysNothing)
{
    // The server never answers PASS, so the login blocks until it is cancelled.
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    testsupport::FtpFaults faults;
    faults.stall = QStringList{QStringLiteral("PASS")};
    ASSERT_TRUE(server.SetFaults(faults));
    for (const char* key : {"User", "Host", "Folder"})
        WriteProfileString("Server", key, "");
    // The wait window's cancel callback cancels the pending internet call, and the idle handler
    // lets the wait window run while the login blocks.
    CServerWait wait("Waiting for the server...", [] { AfxCancelInternetWait(); });
    const auto previousIdle = AfxSetInternetIdleHandler([&wait] { wait.Idle(); });
    QElapsedTimer sinceCancel;
    QTimer watch;
    // Every 20 ms: once the wait window is visible, its first push button is clicked and
    // sinceCancel started; a valid sinceCancel keeps it to one click.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (wait.Window() && wait.Window()->isVisible() && !sinceCancel.isValid()) {
            sinceCancel.start();
            if (QPushButton* cancel = wait.Window()->findChild<QPushButton*>())
                cancel->click();
        }
    });
    watch.start(20);
    CKJDoc doc;
    Messages messages;
    Dialogs dialogs([&](CDialog& dlg) -> int {
        dlg.SetDlgItemText(IDC_CONNECT_USER, FtpServer::kUser);
        dlg.SetDlgItemText(IDC_CONNECT_PASSWORD, FtpServer::kPassword);
        dlg.SetDlgItemText(IDC_CONNECT_SERVER, "127.0.0.1");
        dlg.SetDlgItemInt(IDC_CONNECT_PORT, server.Port());
        dlg.OnOK();
        return Result(dlg);
    });
    OnWebsiteLogin(doc, nullptr);
    // Measured as soon as the command returns; -1 means the wait window never appeared.
    const qint64 afterCancel = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
    AfxSetInternetIdleHandler(previousIdle);
    ASSERT_GE(afterCancel, 0) << "the wait window never showed";
    EXPECT_LT(afterCancel, 1000);
    // A cancel the user chose shows no message, and the profile remembers no host.
    EXPECT_TRUE(messages.list.empty()) << (messages.list.empty() ? "" : messages.list[0].text.GetString());
    EXPECT_EQ(GetProfileString("Server", "Host", ""), CString(""));
}

TEST(ConnectDialog, ClearEmptiesTheLoginAndBrowsingPicksAFolder)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QDir(server.Root()).mkpath(QStringLiteral("site"));
    // Clear asks first: No leaves the four fields filled and Yes empties them; the port keeps 2121
    // either way.
    for (int answer : {IDNO, IDYES}) {
        DConnect dlg;
        dlg.m_settings.m_strUser = "u";
        dlg.m_settings.m_strPassword = "p";
        dlg.m_settings.m_strServer = "s";
        dlg.m_settings.m_strFolder = "/f/";
        dlg.m_settings.m_nPort = 2121;
        // The hook returns at once, leaving the dialog set up with its controls filled for the
        // direct calls below.
        Dialogs dialogs([](CDialog& d) -> int { return Result(d); });
        dlg.DoModal();
        auto previous = SetMessageBoxHandler([answer](const CString& text, const CString&, unsigned type) {
            EXPECT_EQ(text, CString("Do you want to clear login details?"));
            EXPECT_EQ(type, unsigned(MB_YESNO | MB_ICONQUESTION));
            return answer;
        });
        dlg.OnClear();
        SetMessageBoxHandler(previous);
        const bool cleared = answer == IDYES;
        for (int id : {IDC_CONNECT_USER, IDC_CONNECT_PASSWORD, IDC_CONNECT_SERVER, IDC_CONNECT_FOLDER})
            EXPECT_EQ(dlg.GetDlgItemText(id).IsEmpty(), cleared) << id;
        EXPECT_EQ(dlg.GetDlgItemInt(IDC_CONNECT_PORT), 2121);
    }
    // "...": the server's folders; the chosen one is shown with a trailing "/".
    DConnect dlg;
    dlg.m_settings.m_strUser = FtpServer::kUser;
    dlg.m_settings.m_strPassword = FtpServer::kPassword;
    dlg.m_settings.m_strServer = "127.0.0.1";
    dlg.m_settings.m_nPort = server.Port();
    {
        // This hook ends with the block, so the DRemoteFolder hook below is the only one active
        // while browsing.
        Dialogs dialogs([](CDialog& d) -> int { return Result(d); });
        dlg.DoModal();
    }
    Dialogs pick([](CDialog& d) -> int {
        auto* folders = dynamic_cast<DRemoteFolder*>(&d);
        EXPECT_TRUE(folders);
        if (!folders)
            return IDCANCEL;
        QTreeWidgetItem* root = folders->Tree()->topLevelItem(0);
        // The server root holds only site, so the tree has exactly one child.
        EXPECT_EQ(root->childCount(), 1);
        folders->Tree()->setCurrentItem(root->child(0));
        folders->OnOK();
        return Result(d);
    });
    dlg.OnBrowseFolder();
    // The chosen folder comes back with a trailing slash, and browsing leaves no connection in the
    // dialog.
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CONNECT_FOLDER), CString("/site/"));
    EXPECT_EQ(dlg.m_pConnection, nullptr);
}

// A stalled step never freezes the window: while the server holds back its answer to the
// second file's STOR, a timer keeps firing, and Stop ends the transfer within a second,
// without an error message; the first file counts as uploaded, the second does not.
TEST(UploadDialog, StalledServerLeavesTheWindowAnsweringAndStopWorks)
{
    // The server holds back STOR b.bin indefinitely; two files of 3 × 16384 bytes each are
    // uploaded, a.bin first.
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    testsupport::FtpFaults faults;
    faults.stall = QStringList{QStringLiteral("STOR b.bin")};
    ASSERT_TRUE(server.SetFaults(faults));
    QTemporaryDir local;
    int states[2] = {kUploadListed, kUploadListed};
    CPublishFile entries[2];
    const char* names[2] = {"a.bin", "b.bin"};
    for (int i = 0; i < 2; ++i) {
        QFile f(local.filePath(QString::fromLatin1(names[i])));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testsupport::RandomBytes(3 * 16384, unsigned(i + 40)));
        f.close();
        entries[i].m_strLocalPath = CString::FromQString(f.fileName());
        entries[i].m_strRemoteName = names[i];
        entries[i].m_pUploadState = &states[i];
    }
    CFtpSettings settings;
    settings.m_strServer = "127.0.0.1";
    settings.m_strUser = FtpServer::kUser;
    settings.m_strPassword = FtpServer::kPassword;
    settings.m_nPort = server.Port();
    std::unique_ptr<CFtpConnection> connection = ConnectFtp(GetDesignerInternetSession(), settings);
    Messages messages;
    DFileUpload dlg({&entries[0], &entries[1]}, connection, "/");
    int ticks = 0, ticksWhenStopped = -1;
    // Counts the events of a 20 ms Qt timer; if a stalled call blocked the event loop, this count
    // would stop growing.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QElapsedTimer sinceStop;
    // Stop once the stall has lasted well over a second.
    QTimer stopper;
    stopper.setSingleShot(true);
    // Stops the way the button would, after recording the ticks so far and starting the clock that
    // Stop must beat.
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        ticksWhenStopped = ticks;
        sinceStop.start();
        dlg.OnCancel();
    });
    const auto previous = CDialog::SetModalHook(nullptr);
    QTimer watch; // starts the stopper once the first file is on the server
    // Every 10 ms: once a.bin is done, ticks is reset and Stop is scheduled 1500 ms later;
    // ticksWhenStopped < 0 keeps this to a single scheduling.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (states[0] == kUploadDone && !stopper.isActive() && ticksWhenStopped < 0) {
            ticks = 0;
            stopper.start(1500);
        }
    });
    watch.start(10);
    QElapsedTimer total;
    total.start();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const qint64 afterStop = sinceStop.isValid() ? sinceStop.elapsed() : -1;
    CDialog::SetModalHook(previous);
    ASSERT_GE(ticksWhenStopped, 0) << "the first file never arrived";
    // In 1500 ms a 20 ms timer fires about 75 times; requiring 25 leaves room for a busy machine
    // while still showing the loop kept running.
    EXPECT_GE(ticksWhenStopped, 25) << "the timer must keep firing during the stall";
    EXPECT_GE(afterStop, 0);
    EXPECT_LT(afterStop, 1000) << "Stop ends the transfer within a second";
    // Bounds the whole run so that a hang fails the test instead of waiting.
    EXPECT_LT(total.elapsed(), 20000);
    EXPECT_TRUE(messages.list.empty()) << (messages.list.empty() ? "" : messages.list[0].text.GetString());
    EXPECT_EQ(states[0], kUploadDone);
    EXPECT_EQ(states[1], kUploadListed);
}

} // namespace upload_dialog_test
