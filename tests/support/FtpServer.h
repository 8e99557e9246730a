// Starts the test FTP server (tests/support/ftpserver.py on Debian's python3 with
// pyftpdlib) on 127.0.0.1 with a free port and a temporary root, and stops it again.
#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <arpa/inet.h>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <random>
#include <vector>

namespace testsupport {

// Reproducible bytes that no text or line-ending conversion would leave alone.
inline QByteArray RandomBytes(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(rng());
    return b;
}

struct FtpServerOptions {
    QStringList refuseUpload;               // file names refused after their last byte
    QStringList refuseMkdir;                // folder names MKD refuses
    int disconnectAfter = 0;                // drop the connection after this many bytes of a transfer
    bool hostileNames = false;              // list names with "/", "\\" or ".."
    QString loginDir = QStringLiteral("/"); // folder the login starts in
    bool noMlsd = false;                    // no machine listing: clients must fall back to LIST
    QStringList unlisted;                   // folders (from the root) written to but never listed
};

// Faults switched on and off while the server runs (FtpServer::SetFaults).
struct FtpFaults {
    QStringList truncate;         // file names the server keeps at half length while replying 226
    bool refuseSize = false;      // SIZE answered as an unknown command
    QStringList refuseList;       // folder names whose listing is refused with 550
    QStringList stall;            // commands never answered: "SIZE" (all) or "STOR b.bin" (that name)
    int dropAfter = 0;            // drop the connection after this many bytes of a transfer
    QStringList shortSend;        // file names whose download sends only the first half, then 226
    QStringList abortSend;        // file names whose download stops half way with "426 ..."
    QStringList refuseDelete;     // file names DELE refuses with 550 ("name*": every name it starts)
    bool keepIncomplete = false;  // an upload cut off keeps what arrived, as many servers do
    bool refuseRename = false;    // every RNFR refused with 550
    QStringList refuseRmdir;      // folder names whose removal (RMD) is refused with 550
    bool renameNoReplace = false; // RNTO onto an existing name refused with 550
    int diskRoom = -1;            // bytes left on the disk: an upload past them is refused with 552
    bool diskFullAtOnce = false;  // ... the moment it is past them, its data connection closed
    QString diskFullReply;        // the reply that refuses it, in place of the "552" one
    double lateReply = 0;         // seconds that reply comes after the data connection closed
    // File names whose store command is refused at once, each with the server's reply
    // ("553 Permission denied: read-only area."); "name*": every name it starts.
    std::map<QString, QString> refuseStore;
};

// Ways a server stops the upload of a file with its own reply: the store command refused
// at once, or the disk full 100,000 bytes into the file; a file of that name there or not.
struct UploadStop {
    const char* what;
    bool replacing;         // a file of that name is on the server: sent under another name
    const char* storeReply; // STOR refused with this reply; null: accepted
    const char* fullReply;  // the disk fills 100000 bytes in, refused with this reply
    const char* Reply() const { return storeReply ? storeReply : fullReply; }
    // The faults that stop an upload of the file of that name so, under its temporary names too.
    FtpFaults Faults(const QString& name) const
    {
        FtpFaults f;
        if (storeReply) {
            f.refuseStore[name] = QString::fromLatin1(storeReply);
            f.refuseStore[QLatin1Char('.') + name + QStringLiteral(".tessel-upload-*")] =
                QString::fromLatin1(storeReply);
        } else {
            f.diskRoom = 100000;
            f.diskFullAtOnce = true;
            f.diskFullReply = QString::fromLatin1(fullReply);
        }
        return f;
    }
};

inline const std::vector<UploadStop>& UploadStops()
{
    static const std::vector<UploadStop> stops = {
        {"STOR refused, read-only area", false, "553 Permission denied: this is a read-only area.", nullptr},
        {"STOR refused, replacing", true, "550 Permission denied.", nullptr},
        {"the disk full mid-file", false, nullptr, "452 Insufficient storage space in system."},
        {"the disk full mid-file, refused for good", false, nullptr,
         "552 Requested file action aborted: exceeded storage allocation."},
        {"the disk full mid-file, replacing", true, nullptr,
         "426 [Errno 28] No space left on device; transfer aborted."},
    };
    return stops;
}

// A loopback port that was free a moment ago: nothing listens on it.
inline int FreeLoopbackPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

class FtpServer {
public:
    static constexpr const char* kUser = "tester";
    static constexpr const char* kPassword = "secret";

    explicit FtpServer(FtpServerOptions options = {}) : m_options(std::move(options)) {}
    ~FtpServer() { Stop(); }
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    static QString ScriptPath()
    {
        QByteArray dir = qgetenv("TESSEL_SOURCE_DIR");
#ifdef TESSEL_SOURCE_DIR_DEFAULT
        if (dir.isEmpty())
            dir = TESSEL_SOURCE_DIR_DEFAULT;
#endif
        return QString::fromLocal8Bit(dir) + QStringLiteral("/tests/support/ftpserver.py");
    }

    // Starts the server; false (with Error() telling why) when it did not come up in 15 s.
    bool Start()
    {
        if (!m_root.isValid()) {
            m_error = "no temporary folder";
            return false;
        }
        if (m_options.loginDir != QStringLiteral("/"))
            QDir(m_root.path()).mkpath(m_options.loginDir.mid(1));
        QStringList args{ScriptPath(),
                         QStringLiteral("--root"),
                         m_root.path(),
                         QStringLiteral("--user"),
                         QString::fromLatin1(kUser),
                         QStringLiteral("--password"),
                         QString::fromLatin1(kPassword),
                         QStringLiteral("--login-dir"),
                         m_options.loginDir,
                         QStringLiteral("--lifetime"),
                         QStringLiteral("900"),
                         QStringLiteral("--faults"),
                         FaultsPath()};
        for (const QString& n : m_options.refuseUpload)
            args << QStringLiteral("--refuse-upload") << n;
        for (const QString& n : m_options.refuseMkdir)
            args << QStringLiteral("--refuse-mkdir") << n;
        if (m_options.disconnectAfter > 0)
            args << QStringLiteral("--disconnect-after") << QString::number(m_options.disconnectAfter);
        if (m_options.hostileNames)
            args << QStringLiteral("--hostile");
        if (m_options.noMlsd)
            args << QStringLiteral("--no-mlsd");
        for (const QString& n : m_options.unlisted)
            args << QStringLiteral("--unlisted") << n;
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->start(QStringLiteral("/usr/bin/python3"), args);
        if (!m_process->waitForStarted(15000)) {
            m_error = "python3 could not be started";
            return false;
        }
        QDeadlineTimer deadline(15000);
        QByteArray out;
        while (!deadline.hasExpired()) {
            if (!m_process->canReadLine() && !m_process->waitForReadyRead(int(deadline.remainingTime())))
                break;
            while (m_process->canReadLine()) {
                QByteArray line = m_process->readLine().trimmed();
                if (line.startsWith("PORT ")) {
                    m_port = line.mid(5).toInt();
                    return m_port > 0;
                }
            }
        }
        m_error = "the server did not start: " + m_process->readAllStandardError();
        Stop();
        return false;
    }

    void Stop()
    {
        if (!m_process)
            return;
        m_process->closeWriteChannel(); // the server ends when its input closes
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
        m_process.reset();
    }

    // Takes effect with the server's next command.
    bool SetFaults(const FtpFaults& f)
    {
        auto quoted = [](const QString& text) {
            // names go as \u escapes of their bytes' code points below 256 (Latin-1 test names)
            QByteArray out = "\"";
            for (QChar c : text) {
                if (c.unicode() < 0x20 || c == QLatin1Char('"') || c == QLatin1Char('\\') || c.unicode() > 0x7E)
                    out += QByteArray("\\u") + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
                else
                    out += char(c.unicode());
            }
            return out + '"';
        };
        auto list = [&quoted](const QStringList& l) {
            QByteArray out = "[";
            for (int i = 0; i < l.size(); ++i)
                out += (i ? "," : "") + quoted(l[i]);
            return out + "]";
        };
        QByteArray stores = "{";
        for (const auto& [name, reply] : f.refuseStore)
            stores += (stores.size() > 1 ? "," : "") + quoted(name) + ":" + quoted(reply);
        stores += "}";
        QByteArray json = "{\"truncate\":" + list(f.truncate) + ",\"refuse_size\":" + (f.refuseSize ? "true" : "false")
            + ",\"refuse_list\":" + list(f.refuseList) + ",\"stall\":" + list(f.stall)
            + ",\"drop_after\":" + QByteArray::number(f.dropAfter) + ",\"short_send\":" + list(f.shortSend)
            + ",\"abort_send\":" + list(f.abortSend) + ",\"refuse_rmdir\":" + list(f.refuseRmdir)
            + ",\"refuse_delete\":" + list(f.refuseDelete) + ",\"keep_incomplete\":"
            + (f.keepIncomplete ? "true" : "false") + ",\"refuse_rename\":" + (f.refuseRename ? "true" : "false")
            + ",\"rename_no_replace\":" + (f.renameNoReplace ? "true" : "false") + ",\"disk_room\":"
            + QByteArray::number(f.diskRoom) + ",\"disk_full_at_once\":" + (f.diskFullAtOnce ? "true" : "false")
            + ",\"disk_full_reply\":" + quoted(f.diskFullReply) + ",\"late_reply\":" + QByteArray::number(f.lateReply)
            + ",\"refuse_store\":" + stores + "}";
        // Written aside and renamed, so the server never reads half a file.
        QFile out(FaultsPath() + QStringLiteral(".new"));
        if (!out.open(QIODevice::WriteOnly) || out.write(json) != json.size())
            return false;
        out.close();
        QFile::remove(FaultsPath());
        return QFile::rename(out.fileName(), FaultsPath());
    }

    int Port() const { return m_port; }
    // The server's root folder on disk ("/" on the server).
    QString Root() const { return m_root.path(); }
    QString LocalPath(const QString& remote) const { return m_root.path() + QLatin1Char('/') + remote; }
    const QByteArray& Error() const { return m_error; }

private:
    QString FaultsPath() const { return m_control.filePath(QStringLiteral("faults.json")); }

    FtpServerOptions m_options;
    QTemporaryDir m_root;
    QTemporaryDir m_control; // outside the served root
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QByteArray m_error;
};

} // namespace testsupport
