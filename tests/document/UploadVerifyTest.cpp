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
