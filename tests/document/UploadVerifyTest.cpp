// The uploader against a server that misbehaves on purpose: a file counts as uploaded only
// when the server holds all of its bytes, whatever the server replied.
#include "document/Upload.h"
#include "framework/core/MessageBox.h"
#include "framework/net/CFtpConnection.h"
#include "framework/net/CInternetException.h"
#include "framework/net/CInternetSession.h"
#include "model/PublishContext.h"

#include "DocTestSupport.h"
#include "support/FtpServer.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace upload_verify_test {

using testsupport::FtpFaults;
using testsupport::FtpServer;

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Three files of three objects, sent in this order into "/site/".
struct Site {
    QTemporaryDir local;
    const char* names[3] = {"a.html", "styles.css", "pic.bin"};
    QByteArray data[3];
    int state[3] = {kUploadListed, kUploadListed, kUploadListed};
    CPublishFile entries[3];

    Site()
    {
        for (int i = 0; i < 3; ++i) {
            data[i] = testsupport::RandomBytes(i == 2 ? 40000 : 3000 + i, unsigned(i + 7));
            const QString path = local.filePath(QString::fromLatin1(names[i]));
            QFile out(path);
            out.open(QIODevice::WriteOnly);
            out.write(data[i]);
            out.close();
            entries[i].m_strLocalPath = CString::FromQString(path);
            entries[i].m_strRemoteName = names[i];
            entries[i].m_pUploadState = &state[i];
        }
    }
    // What an upload lists: every object not yet uploaded.
    std::vector<CPublishFile*> Pending()
    {
        std::vector<CPublishFile*> out;
        for (int i = 0; i < 3; ++i)
            if (state[i] != kUploadDone)
                out.push_back(&entries[i]);
        return out;
    }
    std::string Marked() const
    {
        std::string s;
        for (int i = 0; i < 3; ++i)
            s += state[i] == kUploadDone ? 'U' : '-';
        return s;
    }
};

// The login to the test server, the site going into "/site".
CFtpSettings SiteSettings(const FtpServer& server)
{
    CFtpSettings s;
    s.m_strServer = "127.0.0.1";
    s.m_strUser = FtpServer::kUser;
    s.m_strPassword = FtpServer::kPassword;
    s.m_strFolder = "/site";
    s.m_nPort = server.Port();
    return s;
}

// "big.bin" of the given bytes, to go up into "/site/" of the server, which holds a file of
// that name already when replacing.
struct BigFile {
    QTemporaryDir local;
    int state = kUploadListed;
    CPublishFile entry;
    BigFile(const FtpServer& server, bool replacing, const QByteArray& data)
    {
        const QString folder = server.LocalPath(QStringLiteral("site"));
        EXPECT_TRUE(QDir().mkpath(folder));
        if (replacing) {
            QFile old(folder + "/big.bin");
            EXPECT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the old file");
        }
        QFile f(local.filePath("big.bin"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        entry.m_strLocalPath = CString::FromQString(local.filePath("big.bin"));
        entry.m_strRemoteName = "big.bin";
        entry.m_pUploadState = &state;
    }
};

CFileUploader::Status UploadPending(Site& site, const FtpServer& server, std::size_t* sent = nullptr)
{
    const CFtpSettings s = SiteSettings(server);
    std::vector<CPublishFile*> queue = site.Pending();
    if (sent)
        *sent = queue.size();
    std::unique_ptr<CFtpConnection> connection;
    try {
        connection = ConnectFtp(GetDesignerInternetSession(), s);
    } catch (const CInternetException&) {
        return CFileUploader::Failed;
    }
    CFileUploader up(queue, connection, s.m_strFolder);
    CFileUploader::Status status = up.Begin();
    for (int n = 0; status == CFileUploader::Running && n < 100000; ++n)
        status = up.Step();
    return status;
}

// Short time limits for the stalling cases; restored afterwards.
struct ShortTimeouts {
    ShortTimeouts() { GetDesignerInternetSession().SetTimeouts(2000, 2000); }
    ~ShortTimeouts() { GetDesignerInternetSession().SetTimeouts(30000, 60000); }
};

} // namespace

TEST(UploadVerify, WhatIsMarkedLoggedAndSentNextTime)
{
    struct Case {
        const char* name;
        FtpFaults faults;
        CFileUploader::Status status; // of the upload with the fault
        const char* message;          // the one message shown; "" for none
        const char* marked;           // a.html, styles.css, pic.bin: U marked uploaded
        std::size_t sentNext;         // files the next upload (fault gone) sends
    };
    FtpFaults truncate;
    truncate.truncate = QStringList{QStringLiteral("styles.css")};
    FtpFaults truncateNoSize = truncate;
    truncateNoSize.refuseSize = true;
    FtpFaults noSize;
    noSize.refuseSize = true;
    FtpFaults drop;
    drop.dropAfter = 20000; // inside pic.bin
    FtpFaults stallStore;
    stallStore.stall = QStringList{QStringLiteral("STOR")};
    FtpFaults stallSize;
    stallSize.stall = QStringList{QStringLiteral("SIZE")};
    FtpFaults truncateStallSize = truncate;
    truncateStallSize.stall = QStringList{QStringLiteral("SIZE")};
    const Case cases[] = {
        {"no fault", {}, CFileUploader::Finished, "", "UUU", 0},
        {"226 for a truncated file", truncate, CFileUploader::Failed, "Error writing remote file /site/styles.css",
         "U--", 2},
        {"truncated, SIZE refused: the listing tells", truncateNoSize, CFileUploader::Failed,
         "Error writing remote file /site/styles.css", "U--", 2},
        {"SIZE refused, files whole", noSize, CFileUploader::Finished, "", "UUU", 0},
        {"dropped mid-transfer", drop, CFileUploader::Failed, "Error ", "UU-", 1},
        {"STOR never answered", stallStore, CFileUploader::Failed, "Error uploading file: /site/a.html", "---", 3},
        {"SIZE never answered: the listing tells", stallSize, CFileUploader::Finished, "", "UUU", 0},
        {"truncated, SIZE never answered", truncateStallSize, CFileUploader::Failed,
         "Error writing remote file /site/styles.css", "U--", 2},
    };
    ShortTimeouts timeouts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpServer server;
        ASSERT_TRUE(server.Start()) << server.Error().constData();
        QDir(server.Root()).mkpath(QStringLiteral("site"));
        ASSERT_TRUE(server.SetFaults(c.faults));
        Site site;
        doctest::MessageRecorder messages;
        EXPECT_EQ(UploadPending(site, server), c.status);
        if (*c.message) {
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0].Left(int(strlen(c.message))), CString(c.message))
                << messages.texts[0].GetString();
        } else {
            EXPECT_TRUE(messages.texts.empty()) << (messages.texts.empty() ? "" : messages.texts[0].GetString());
        }
        EXPECT_EQ(site.Marked(), c.marked);
        // Whatever counts as uploaded is on the server byte for byte.
        for (int i = 0; i < 3; ++i) {
            if (site.state[i] == kUploadDone) {
                EXPECT_EQ(Bytes(server.LocalPath(QStringLiteral("site/") + QLatin1String(site.names[i]))), site.data[i])
                    << site.names[i];
            }
        }

        // The fault gone, the next upload sends what is not marked, and then all is there.
        ASSERT_TRUE(server.SetFaults({}));
        messages.texts.clear();
        std::size_t sent = 0;
        EXPECT_EQ(UploadPending(site, server, &sent), CFileUploader::Finished);
        EXPECT_EQ(sent, c.sentNext);
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(site.Marked(), "UUU");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Bytes(server.LocalPath(QStringLiteral("site/") + QLatin1String(site.names[i]))), site.data[i])
                << site.names[i];
    }
}

// A file that replaces one on the server goes under a temporary name first: a Stop, a
// broken link or a server that will not rename leaves the old file byte for byte, and
// nothing else behind; the file then stays queued.
TEST(UploadVerify, AReplacedFileStaysWholeUntilItsSuccessorIs)
{
    enum class Cut { none, stop, dropLink };
    struct Case {
        const char* name;
        Cut cut;
        FtpFaults faults;
        CFileUploader::Status status;
        bool replaced;       // the server holds the new pic.bin afterwards
        const char* message; // the start of the one message shown; "" for none
    };
    FtpFaults keep;
    keep.keepIncomplete = true; // what arrived stays unless the client removes it
    FtpFaults drop = keep;
    drop.dropAfter = 300000;
    FtpFaults noRename = keep;
    noRename.refuseRename = true;
    FtpFaults noRenameOver = keep;
    noRenameOver.renameNoReplace = true;
    const Case cases[] = {
        {"whole", Cut::none, keep, CFileUploader::Finished, true, ""},
        {"stopped", Cut::stop, keep, CFileUploader::Failed, false, ""},
        {"link dropped", Cut::dropLink, drop, CFileUploader::Failed, false, "Error "},
        {"rename refused", Cut::none, noRename, CFileUploader::Failed, false, "The server refused to rename"},
        {"no rename over a file", Cut::none, noRenameOver, CFileUploader::Finished, true, ""},
    };
    ShortTimeouts timeouts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpServer server;
        ASSERT_TRUE(server.Start()) << server.Error().constData();
        QDir(server.Root()).mkpath(QStringLiteral("site"));
        Site site;
        ASSERT_EQ(UploadPending(site, server), CFileUploader::Finished);
        const QByteArray old = site.data[2];
        const QByteArray fresh = testsupport::RandomBytes(2000000, 99);
        {
            QFile out(site.entries[2].m_strLocalPath.ToQString());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(fresh);
        }
        site.state[2] = kUploadListed;
        ASSERT_TRUE(server.SetFaults(c.faults));
        doctest::MessageRecorder messages;
        const CFtpSettings s = SiteSettings(server);
        std::unique_ptr<CFtpConnection> connection = ConnectFtp(GetDesignerInternetSession(), s);
        CFileUploader up(site.Pending(), connection, s.m_strFolder);
        CFileUploader::Status status = up.Begin();
        for (int n = 0; status == CFileUploader::Running && n < 100000; ++n) {
            if (c.cut == Cut::stop && up.GetPercent() >= 12) {
                up.Stop();
                status = CFileUploader::Failed;
                break;
            }
            status = up.Step();
        }
        EXPECT_EQ(status, c.status);
        if (*c.message) {
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0].Left(int(strlen(c.message))), CString(c.message))
                << messages.texts[0].GetString();
            if (c.faults.refuseRename) {
                // with the server's own reason
                EXPECT_GE(messages.texts[0].Find("\r\nThe server answered: 550 Rename refused by the server."), 0)
                    << messages.texts[0].GetString();
            }
        } else {
            EXPECT_TRUE(messages.texts.empty()) << (messages.texts.empty() ? "" : messages.texts[0].GetString());
        }
        const QByteArray held = Bytes(server.LocalPath(QStringLiteral("site/pic.bin")));
        EXPECT_TRUE(held == (c.replaced ? fresh : old))
            << (held == "<missing>" ? "the server file is gone" : "the server file is not as it should be");
        EXPECT_EQ(QDir(server.LocalPath(QStringLiteral("site"))).entryList(QDir::Files | QDir::Hidden).size(), 3)
            << "nothing but the site's files stays";
        EXPECT_EQ(site.Marked(), c.replaced ? "UUU" : "UU-");
    }
}

// A site folder the server refuses to list is no missing folder: the uploader asks before
// it sends into it, and sends nothing when told not to; a folder that is missing and cannot
// be made is named as such, without a question.
TEST(UploadVerify, ARefusedListingIsToldFromAMissingFolder)
{
    struct Case {
        const char* name;
        QStringList unlisted; // folders with neither listing nor SIZE
        FtpFaults faults;
        bool blocked; // a file stands where the folder would be
        int answer;   // to the question, when one is asked
        bool asked;   // the one message is the question
        CFileUploader::Status status;
        bool sent;
    };
    FtpFaults refuseList;
    refuseList.refuseList = QStringList{QStringLiteral("site")};
    const Case cases[] = {
        {"upload-only folder, yes", {QStringLiteral("site")}, {}, false, IDYES, true, CFileUploader::Finished, true},
        {"upload-only folder, no", {QStringLiteral("site")}, {}, false, IDNO, true, CFileUploader::Failed, false},
        {"listing refused, yes", {}, refuseList, false, IDYES, true, CFileUploader::Finished, true},
        {"listing refused, no", {}, refuseList, false, IDNO, true, CFileUploader::Failed, false},
        {"listed", {}, {}, false, IDYES, false, CFileUploader::Finished, true},
        {"missing, a file in the way", {}, {}, true, IDYES, false, CFileUploader::Failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FtpServerOptions options;
        options.unlisted = c.unlisted;
        FtpServer server(options);
        ASSERT_TRUE(server.Start()) << server.Error().constData();
        if (c.blocked) {
            QFile blocker(server.LocalPath(QStringLiteral("site")));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            blocker.write("a file, not a folder");
        } else {
            QDir(server.Root()).mkpath(QStringLiteral("site"));
            // what an earlier upload put there, which this one replaces
            QFile old(server.LocalPath(QStringLiteral("site/pic.bin")));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the old picture");
        }
        ASSERT_TRUE(server.SetFaults(c.faults));
        Site site;
        doctest::MessageRecorder messages(c.answer);
        EXPECT_EQ(UploadPending(site, server), c.status);
        ASSERT_EQ(messages.texts.size(), c.asked || c.blocked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(messages.texts[0],
                      CString("The server does not let the folder /site/ be listed, so it does not tell which files "
                              "it holds. Do you want to upload the site into it anyway, replacing any file of the "
                              "same name?"));
            EXPECT_EQ(messages.types[0] & 0xF, unsigned(MB_YESNO));
        }
        if (c.blocked) {
            EXPECT_EQ(messages.texts[0],
                      CString("The folder /site/ does not exist on the server and could not be "
                              "created.\r\nThe server answered: 550 File exists."));
        }
        for (int i = 0; i < 3; ++i) {
            const QByteArray held = Bytes(server.LocalPath(QStringLiteral("site/") + QLatin1String(site.names[i])));
            if (c.sent) {
                EXPECT_EQ(held, site.data[i]) << site.names[i];
            } else if (!c.blocked) {
                EXPECT_EQ(held, i == 2 ? QByteArray("the old picture") : QByteArray("<missing>")) << site.names[i];
            }
        }
        EXPECT_EQ(site.Marked(), c.sent ? "UUU" : "---");
        if (!c.blocked) {
            EXPECT_EQ(QDir(server.LocalPath(QStringLiteral("site"))).entryList(QDir::Files | QDir::Hidden).size(),
                      c.sent ? 3 : 1)
                << "nothing but the site's files stays";
        }
    }
}

// The temporary name a replacing upload sends under lies in its target's own folder, and
// is gone once the new file took the target's place; temporaries of ours that uploads of the
// same file left there (a crash, a cut link) go with the next upload of that file, and no
// other file.
TEST(UploadVerify, ATemporaryLiesBesideItsTargetAndLeftOnesGo)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    const QString folder = server.LocalPath(QStringLiteral("site/img"));
    ASSERT_TRUE(QDir().mkpath(folder));
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(folder + "/pic.bin", "the old picture");
    // left by earlier uploads that never ended: the names our uploads give pic.bin; the
    // others are a user's (a name in the pattern of other programs' partial files, ours cut
    // or with a tail of the user's) or ours for another file
    const auto tempName = [](const char* target) {
        const CString path = CFtpConnection::TemporaryNameBeside(target);
        return QString::fromUtf8(path.Mid(path.ReverseFind('/') + 1).GetString());
    };
    const QStringList ours = {tempName("/site/img/pic.bin"), tempName("/elsewhere/pic.bin")};
    const QString stem = ours[0].left(ours[0].size() - 12);
    ASSERT_EQ(stem, QStringLiteral(".pic.bin.tessel-upload-"));
    const QStringList others = {".pic.bin.part-20240101", ".pic.bin.part-0a1b2c3d",         ".pic.bin.part-0A1B2C3D",
                                ".pic.bin.partial",       "pic.bin.part-0a1b2c3d",          ".pic.bin.part_0a1b2c3d",
                                stem + "20240101abcd",    ours[0].left(ours[0].size() - 1), ours[0] + "0",
                                ours[0].mid(1),           tempName("/site/img/other.bin")};
    for (const QString& name : ours + others)
        write(folder + "/" + name, "left over");

    QTemporaryDir local;
    const QByteArray fresh = testsupport::RandomBytes(2000000, 5);
    write(local.filePath("pic.bin"), fresh);
    int state = kUploadListed;
    CPublishFile entry;
    entry.m_strLocalPath = CString::FromQString(local.filePath("pic.bin"));
    entry.m_strRemoteName = "img/pic.bin";
    entry.m_pUploadState = &state;

    const CFtpSettings s = SiteSettings(server);
    std::unique_ptr<CFtpConnection> connection = ConnectFtp(GetDesignerInternetSession(), s);
    doctest::MessageRecorder messages;
    CFileUploader up({&entry}, connection, s.m_strFolder);
    CFileUploader::Status status = up.Begin();
    // Partway: the bytes go to a new name in the target's folder, nowhere else.
    for (int n = 0; status == CFileUploader::Running && up.GetPercent() < 30 && n < 100000; ++n)
        status = up.Step();
    ASSERT_EQ(status, CFileUploader::Running);
    QStringList sending = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : ours + others + QStringList{QStringLiteral("pic.bin")})
        sending.removeAll(name);
    ASSERT_EQ(sending.size(), 1) << sending.join(' ').toStdString();
    EXPECT_TRUE(CFtpConnection::IsTemporaryNameOf(CString::FromQString(sending[0]), "pic.bin"))
        << sending[0].toStdString();
    EXPECT_EQ(Bytes(folder + "/pic.bin"), QByteArray("the old picture")) << "replaced before the new one is whole";
    EXPECT_EQ(QDir(server.LocalPath(QStringLiteral("site"))).entryList(QDir::Files | QDir::Hidden), QStringList{})
        << "the parent folder";
    EXPECT_EQ(QDir(server.Root()).entryList(QDir::Files | QDir::Hidden), QStringList{}) << "the root";

    for (int n = 0; status == CFileUploader::Running && n < 100000; ++n)
        status = up.Step();
    EXPECT_EQ(status, CFileUploader::Finished);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(state, kUploadDone);
    EXPECT_EQ(Bytes(folder + "/pic.bin"), fresh);
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList expected = others + QStringList{QStringLiteral("pic.bin")};
    expected.sort();
    EXPECT_EQ(left, expected);
}

// A server whose disk is full refuses the file with its own reason ("552 ... no space"),
// which the message gives; the file on the server stays as it was, and the object stays
// queued. A partial upload the server keeps and will not remove is named in the message,
// and the next upload of that file removes it.
TEST(UploadVerify, AFullServerDiskIsToldWithTheServersReason)
{
    const struct {
        const char* what;
        bool replacing;  // a file of that name is on the server: the upload goes under another name
        bool keepsPart;  // the server keeps what fitted and refuses to remove it
        bool atOnce;     // the server refuses the moment the disk is full, not at the file's end
        double late = 0; // seconds its reply comes after the data connection closed
    } cases[] = {
        {"a new file", false, false, false},
        {"replacing a file", true, false, false},
        {"replacing a file, the part kept", true, true, false},
        {"a new file, refused at once", false, false, true},
        {"replacing a file, refused at once, the part kept", true, true, true},
        {"a new file, refused at once, the reply late", false, false, true, 1.5},
        {"replacing a file, refused at once, the part kept, the reply late", true, true, true, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FtpServer server;
        ASSERT_TRUE(server.Start()) << server.Error().constData();
        const QString folder = server.LocalPath(QStringLiteral("site"));
        const QByteArray fresh = testsupport::RandomBytes(300000, 52);
        BigFile big(server, c.replacing, fresh);
        CPublishFile& entry = big.entry;
        int& state = big.state;
        FtpFaults full;
        full.diskRoom = 100000;
        full.keepIncomplete = c.keepsPart;
        full.diskFullAtOnce = c.atOnce;
        full.lateReply = c.late;
        if (c.keepsPart)
            full.refuseDelete = QStringList{QStringLiteral(".big.bin.tessel-upload-*")};
        ASSERT_TRUE(server.SetFaults(full));
        const CFtpSettings s = SiteSettings(server);
        auto upload = [&] {
            std::unique_ptr<CFtpConnection> connection = ConnectFtp(GetDesignerInternetSession(), s);
            CFileUploader up({&entry}, connection, s.m_strFolder);
            CFileUploader::Status status = up.Begin();
            for (int n = 0; status == CFileUploader::Running && n < 100000; ++n)
                status = up.Step();
            return status;
        };
        {
            doctest::MessageRecorder messages;
            EXPECT_EQ(upload(), CFileUploader::Failed);
            ASSERT_EQ(messages.texts.size(), 1u);
            const CString& text = messages.texts[0];
            // refused while sending or at the file's end: either message may tell it
            const CString head = text.Left(text.Find('\r'));
            EXPECT_TRUE(head == "Error uploading file: /site/big.bin"
                        || head == "Error writing remote file /site/big.bin")
                << text.GetString();
            EXPECT_GE(text.Find("\r\nThe server answered: 552 "), 0) << text.GetString();
            EXPECT_GE(text.Find("552 Requested file action aborted: no space left on the server's disk."), 0)
                << text.GetString();
            EXPECT_EQ(text.Find("The partial upload /site/.big.bin.tessel-upload-") >= 0, c.keepsPart)
                << text.GetString();
        }
        EXPECT_EQ(state, kUploadListed);
        EXPECT_EQ(Bytes(folder + "/big.bin"), c.replacing ? QByteArray("the old file") : QByteArray("<missing>"));
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral("big.bin"));
        ASSERT_EQ(left.size(), c.keepsPart ? 1 : 0) << left.join(' ').toStdString();
        if (c.keepsPart) {
            EXPECT_TRUE(CFtpConnection::IsTemporaryNameOf(CString::FromQString(left[0]), "big.bin"));
            EXPECT_EQ(Bytes(folder + "/" + left[0]), fresh.left(100000));
        }
        // room again: the file goes up, and the part left goes
        ASSERT_TRUE(server.SetFaults({}));
        doctest::MessageRecorder messages;
        EXPECT_EQ(upload(), CFileUploader::Finished);
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(state, kUploadDone);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.bin")});
        EXPECT_EQ(Bytes(folder + "/big.bin"), fresh);
    }
}

// A server that refuses the store command itself (a read-only area, no permission) or
// stops a file part way (its disk filled) is told with its own reply, whichever step of
// the upload met it; the file on the server stays as it was and the object stays queued.
TEST(UploadVerify, ARefusedStoreOrAStoppedFileIsToldWithTheServersReply)
{
    for (const testsupport::UploadStop& c : testsupport::UploadStops()) {
        SCOPED_TRACE(c.what);
        FtpServer server;
        ASSERT_TRUE(server.Start()) << server.Error().constData();
        BigFile big(server, c.replacing, testsupport::RandomBytes(400000, 53));
        ASSERT_TRUE(server.SetFaults(c.Faults(QStringLiteral("big.bin"))));
        const CFtpSettings s = SiteSettings(server);
        std::unique_ptr<CFtpConnection> connection = ConnectFtp(GetDesignerInternetSession(), s);
        ASSERT_TRUE(connection);
        doctest::MessageRecorder messages;
        CFileUploader up({&big.entry}, connection, s.m_strFolder);
        CFileUploader::Status status = up.Begin();
        for (int n = 0; status == CFileUploader::Running && n < 100000; ++n)
            status = up.Step();
        EXPECT_EQ(status, CFileUploader::Failed);
        ASSERT_EQ(messages.texts.size(), 1u);
        const CString& text = messages.texts[0];
        const CString head = text.Left(text.Find('\r'));
        EXPECT_TRUE(head == "Error uploading file: /site/big.bin" || head == "Error writing remote file /site/big.bin")
            << text.GetString();
        EXPECT_GE(text.Find(CString("\r\nThe server answered: ") + c.Reply()), 0) << text.GetString();
        EXPECT_EQ(big.state, kUploadListed);
        EXPECT_EQ(Bytes(server.LocalPath(QStringLiteral("site/big.bin"))),
                  c.replacing ? QByteArray("the old file") : QByteArray("<missing>"));
    }
}

// The names of the temporaries: beside the target, hidden, told from any other name.
TEST(UploadVerify, TemporaryNamesStayInTheTargetsFolder)
{
    const struct {
        const char* target;
        const char* folder; // what the temporary's path starts with
        const char* file;
    } cases[] = {
        {"/site/img/pic.bin", "/site/img/", "pic.bin"},
        {"/index.html", "/", "index.html"},
        {"relative/a.css", "relative/", "a.css"},
        {"top.html", "", "top.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const CString a = CFtpConnection::TemporaryNameBeside(c.target);
        const CString b = CFtpConnection::TemporaryNameBeside(c.target);
        EXPECT_NE(a, b);
        const int slash = a.ReverseFind('/');
        EXPECT_EQ(a.Left(slash + 1), CString(c.folder));
        EXPECT_TRUE(CFtpConnection::IsTemporaryNameOf(a.Mid(slash + 1), c.file)) << a.GetString();
        EXPECT_FALSE(CFtpConnection::IsTemporaryNameOf(a.Mid(slash + 1), "other.bin")) << a.GetString();
        EXPECT_FALSE(CFtpConnection::IsTemporaryNameOf(c.file, c.file));
    }
    // A long name keeps its start, so that the temporary stays within 255 bytes, and is
    // still told as the temporary of that file.
    const CString longName = CString(std::string(251, 'n')) + ".bin";
    const CString temp = CFtpConnection::TemporaryNameBeside("/site/" + longName);
    EXPECT_LE(temp.GetLength() - 6, 255) << temp.GetString();
    EXPECT_TRUE(CFtpConnection::IsTemporaryNameOf(temp.Mid(6), longName)) << temp.GetString();
}

// The size check itself: SIZE, the listing where SIZE is refused, and no answer for a
// file that is not there.
TEST(UploadVerify, RemoteFileSizeBySizeOrListing)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QDir(server.Root()).mkpath(QStringLiteral("d"));
    {
        QFile f(server.LocalPath(QStringLiteral("d/f.bin")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testsupport::RandomBytes(12345, 3));
    }
    CFtpSettings s;
    s.m_strServer = "127.0.0.1";
    s.m_strUser = FtpServer::kUser;
    s.m_strPassword = FtpServer::kPassword;
    s.m_nPort = server.Port();
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "SIZE refused" : "SIZE");
        FtpFaults faults;
        faults.refuseSize = refuse;
        ASSERT_TRUE(server.SetFaults(faults));
        std::unique_ptr<CFtpConnection> c = ConnectFtp(GetDesignerInternetSession(), s);
        std::uint64_t size = 1;
        EXPECT_TRUE(c->GetRemoteFileSize("/d/f.bin", size));
        EXPECT_EQ(size, 12345u);
        EXPECT_TRUE(c->GetRemoteFileSize("d/f.bin", size)); // relative to the login folder "/"
        EXPECT_EQ(size, 12345u);
        EXPECT_FALSE(c->GetRemoteFileSize("/d/none.bin", size));
        EXPECT_FALSE(c->GetRemoteFileSize("/d", size)); // a folder has no size
        EXPECT_FALSE(c->GetRemoteFileSize("/nofolder/f.bin", size));
    }
}

} // namespace upload_verify_test
