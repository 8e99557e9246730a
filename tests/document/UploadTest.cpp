// The upload of a generated site against a real FTP server on 127.0.0.1: what is sent,
// in which blocks, which objects count as uploaded, and what failures leave behind.
#include "document/ExtensionSection.h"
#include "document/Generate.h"
#include "document/KJDoc.h"
#include "document/SiteEdits.h"
#include "document/EditScope.h"
#include "document/Upload.h"
#include "framework/net/CFtpConnection.h"
#include "framework/net/CInternetException.h"
#include "framework/net/CInternetSession.h"
#include "model/OutputPaths.h"
#include "model/Page.h"
#include "model/PublishContext.h"
#include "model/SiteObject.h"
#include "model/items/GalleryItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"
#include "model/items/LinkItem.h"
#include "framework/core/CFile.h"

#include "DocTestSupport.h"
#include "GenerateTestSupport.h"
#include "support/FtpServer.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <functional>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace upload_test {

using testsupport::FtpServer;
using testsupport::FtpServerOptions;

namespace {

// Points the settings at the local test server: loopback address, the server's own port and test
// credentials, passive mode on, and "/public_html" as the remote folder unless a caller names
// another (the block-pacing tests pass "" to mean the login folder itself).
CFtpSettings SettingsFor(const FtpServer& server, const char* folder = "/public_html")
{
    CFtpSettings s;
    s.m_strServer = "127.0.0.1";
    s.m_strUser = FtpServer::kUser;
    s.m_strPassword = FtpServer::kPassword;
    s.m_strFolder = folder;
    s.m_nPort = server.Port();
    s.m_bPassive = 1;
    return s;
}

// Borrows raw pointers from the context's entries through get(), so the queue is only usable while
// that context lives; every UploadRun keeps its context alive across the transfer for this reason.
std::vector<CPublishFile*> QueueOf(const CPublishContext& context)
{
    std::vector<CPublishFile*> queue;
    for (const auto& f : context.GetFiles())
        queue.push_back(f.get());
    return queue;
}

// Drives a transfer as the dialog's timer does; the number of steps taken.
int RunTransfer(CFileUploader& up, CFileUploader::Status& status)
{
    // Begin may already end the transfer (Finished or Failed); otherwise each Step is one timer
    // tick. The cap of one million steps ends a transfer that never stops running, so a test fails
    // instead of hanging, and the count returned leaves out the Begin call.
    status = up.Begin();
    int steps = 0;
    while (status == CFileUploader::Running && steps < 1000000) {
        status = up.Step();
        ++steps;
    }
    return steps;
}

// Status starts as Failed so that when an ASSERT inside Upload returns early, the caller's later
// ASSERT_EQ on Finished fails. The temporary folder holds the generated files the context's
// entries point at, and it is declared first so it is destroyed last.
struct UploadRun {
    QTemporaryDir folder;
    CPublishContext context;
    CFileUploader::Status status = CFileUploader::Failed;
};

// Generate and send, as Website/Upload does once the login worked.
void Upload(CKJDoc& doc, const FtpServer& server, bool all, UploadRun& run, const char* remote = "/public_html")
{
    // With all false only objects whose upload state marks them as changed are listed; the second
    // upload in OnlyChangedPagesGoAgain lists none. A failed ASSERT here returns from Upload
    // alone, leaving run.status at Failed.
    ASSERT_TRUE(GenerateForUpload(doc, run.context, all, run.folder));
    const CFtpSettings settings = SettingsFor(server, remote);
    std::unique_ptr<CFtpConnection> connection = ConnectFtp(GetDesignerInternetSession(), settings);
    ASSERT_TRUE(connection);
    std::vector<CPublishFile*> queue = QueueOf(run.context);
    // The server's index page is moved aside before the uploader starts, so a PHP home page never
    // sits beside an older index.html that a server might serve first; the PHP home page test
    // checks the rename.
    if (SendsPhpIndex(queue))
        KeepServerIndexPage(*connection, settings.m_strFolder);
    CFileUploader up(queue, connection, settings.m_strFolder);
    RunTransfer(up, run.status);
}

// An unreadable file reads as "<missing>" rather than empty, so a file absent on the server never
// equals an empty local file.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every listed file whose object counts as uploaded is on the server byte for byte.
void ExpectUploadedOnServer(const CPublishContext& context, const QString& serverFolder)
{
    // Only entries whose state pointer is set and reads kUploadDone are checked; folders only have
    // to exist, files must match their local copy byte for byte.
    for (const auto& f : context.GetFiles()) {
        if (!f->m_pUploadState || *f->m_pUploadState != kUploadDone)
            continue;
        // Remote names are relative to the upload folder, so they are joined to the server-side
        // path of that folder.
        const QString remote = serverFolder + QLatin1Char('/') + f->m_strRemoteName.ToQString();
        if (f->m_bDirectory)
            EXPECT_TRUE(QFileInfo(remote).isDir()) << f->m_strRemoteName.GetString();
        else
            EXPECT_EQ(Bytes(remote), Bytes(f->m_strLocalPath.ToQString())) << f->m_strRemoteName.GetString();
    }
}

// The sample site with pictures on its images, titled "Sample"; every whole-site test starts from
// this same content.
void BuildSite(CKJDoc& doc)
{
    gentest::BuildSampleSite(doc, false);
    gentest::GivePicturesToImages(doc);
    doc.SetTitle("Sample");
}

// Files and folders of the generated site (relative paths).
QStringList SiteFiles(const CPublishContext& context)
{
    // Uses the same FilesUnder as the server-side checks, so both lists come out in one format and
    // order and can be compared with EXPECT_EQ.
    return gentest::FilesUnder(context.m_strOutputFolder.ToQString());
}

} // namespace

// One full upload to an existing folder must finish silently, mark every listed object done and
// leave the server folder equal to the output folder.
TEST(Upload, WholeSiteArrivesByteForByteAndCountsAsUploaded)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QDir(server.Root()).mkpath(QStringLiteral("public_html"));
    CKJDoc doc;
    BuildSite(doc);
    // Records the messages the upload shows; an empty record means no error reached the user.
    doctest::MessageRecorder messages;
    UploadRun run;
    Upload(doc, server, false, run);
    ASSERT_EQ(run.status, CFileUploader::Finished);
    EXPECT_TRUE(messages.texts.empty());
    // Requiring more than five files keeps the later set comparison from passing on an almost
    // empty site.
    ASSERT_GT(run.context.GetFileCount(), 5);
    for (const auto& f : run.context.GetFiles())
        EXPECT_EQ(*f->m_pUploadState, kUploadDone) << f->m_strRemoteName.GetString();
    // The server holds exactly the generated site ("/public_html" taken as "/public_html/").
    const QString remote = server.LocalPath(QStringLiteral("public_html"));
    // Equality of the two lists means nothing is missing on the server and nothing extra was made
    // there.
    EXPECT_EQ(gentest::FilesUnder(remote), SiteFiles(run.context));
    for (const QString& rel : SiteFiles(run.context)) {
        const QString local = run.context.m_strOutputFolder.ToQString() + QLatin1Char('/') + rel;
        // The list holds folders too; only files are compared by content.
        if (QFileInfo(local).isFile()) {
            EXPECT_EQ(Bytes(remote + QLatin1Char('/') + rel), Bytes(local)) << rel.toStdString();
        }
    }
}

// Missing remote folders are created level by level; where a level cannot be made, the upload
// fails with one message quoting the server.
TEST(Upload, AMissingRemoteFolderIsMadeOrNamed)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QDir(server.Root()).mkpath(QStringLiteral("public_html"));
    // A plain file named "taken" means the server cannot make a folder of that name, which gives
    // the third case its 550 reply.
    QFile blocker(server.LocalPath(QStringLiteral("public_html/taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("a file, not a folder");
    blocker.close();

    struct Case {
        const char* remote;
        const char* serverFolder;
        bool made;
    };
    // Each case gives the folder as typed, where it lands under the server root and whether the
    // upload should succeed; "shop" has no leading slash and so lands under the login folder,
    // which here is the server root.
    const Case cases[] = {
        {"/public_html/new/site/", "public_html/new/site", true}, // two levels missing
        {"shop", "shop", true},                                   // relative to the login folder
        {"/public_html/taken/site", nullptr, false},              // a file stands in the way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        CKJDoc doc;
        BuildSite(doc);
        doctest::MessageRecorder messages;
        UploadRun run;
        // Each case builds a fresh document so an earlier case's upload states cannot shorten this
        // one's list.
        Upload(doc, server, false, run, c.remote);
        if (c.made) {
            ASSERT_EQ(run.status, CFileUploader::Finished);
            EXPECT_TRUE(messages.texts.empty());
            const QString remote = server.LocalPath(QString::fromUtf8(c.serverFolder));
            EXPECT_EQ(gentest::FilesUnder(remote), SiteFiles(run.context));
            ExpectUploadedOnServer(run.context, remote);
        } else {
            // The failure message names the folder with its trailing slash added and carries the
            // server's reply on a second line.
            EXPECT_EQ(run.status, CFileUploader::Failed);
            ASSERT_EQ(messages.texts.size(), 1u);
            // with the server's reason for refusing the level it could not make
            EXPECT_EQ(messages.texts[0],
                      CString("The folder /public_html/taken/site/ does not exist on the server and "
                              "could not be created.\r\nThe server answered: 550 File exists."));
            // A failed folder leaves every object queued, so the next upload lists them all again.
            for (const auto& f : run.context.GetFiles())
                EXPECT_NE(*f->m_pUploadState, kUploadDone) << f->m_strRemoteName.GetString();
        }
    }
}

// Generate, send and remove what the site no longer makes, as Website/Upload does.
void UploadRemovingStale(CKJDoc& doc, const FtpServer& server, UploadRun& run, const char* remote = "/public_html",
                         bool all = false)
{
    // Same flow as Upload without the index-page step; stale removal is set up on the uploader
    // before the transfer runs.
    ASSERT_TRUE(GenerateForUpload(doc, run.context, all, run.folder));
    const CFtpSettings settings = SettingsFor(server, remote);
    std::unique_ptr<CFtpConnection> connection = ConnectFtp(GetDesignerInternetSession(), settings);
    ASSERT_TRUE(connection);
    CFileUploader up(QueueOf(run.context), connection, settings.m_strFolder);
    // The previous upload's list of names is passed in; after a finished run the document's list
    // holds this upload's names and the place they went to, as the first block of the next test
    // checks.
    up.RemoveStaleFiles(&doc.PublishState().m_published, run.context, settings);
    RunTransfer(up, run.status);
}

// Files the site no longer makes are removed from the server, while a file the user put there
// stays.
TEST(Upload, WhatTheSiteNoLongerMakesIsRemovedFromTheServer)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QDir(server.Root()).mkpath(QStringLiteral("public_html"));
    const QString remote = server.LocalPath(QStringLiteral("public_html"));
    // a file of the user's own, never uploaded by us
    QFile own(remote + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("mine");
    own.close();

    CKJDoc doc;
    BuildSite(doc);
    {
        UploadRun run;
        UploadRemovingStale(doc, server, run);
        ASSERT_EQ(run.status, CFileUploader::Finished);
        // After the first upload the list holds exactly the names this generation made.
        EXPECT_EQ(doc.PublishState().m_published.m_names.size(), run.context.m_generatedNames.size());
        EXPECT_EQ(doc.PublishState().m_published.m_place.m_strHost, CString("127.0.0.1"));
        EXPECT_EQ(doc.PublishState().m_published.m_place.m_strUser, CString(FtpServer::kUser));
        EXPECT_EQ(doc.PublishState().m_published.m_place.m_nPort, server.Port());
        // The folder is kept normalized, with one trailing slash, though "/public_html" was given.
        EXPECT_EQ(doc.PublishState().m_published.m_place.m_strFolder, CString("/public_html/"));
    }
    ASSERT_GE(doc.m_pages.size(), 3u);
    // one page deleted, one renamed: both old files would stay behind
    CPage* gone = doc.m_pages[1].get();
    CPage* renamed = doc.m_pages[2].get();
    // A page's remote name is its safe folder path followed by its safe file name; both old names
    // are taken before the rename and the detach change them.
    const CString goneName = SafeFolderPath(gone->GetFolder()) + SafeObjectFileName(*gone);
    const CString oldName = SafeFolderPath(renamed->GetFolder()) + SafeObjectFileName(*renamed);
    ASSERT_TRUE(QFileInfo::exists(remote + "/" + goneName.ToQString()));
    ASSERT_TRUE(QFileInfo::exists(remote + "/" + oldName.ToQString()));
    // Renaming alone does not queue the page, so its upload state is set to changed on the next
    // line and the new name is sent.
    RenameSitePage(doc, *renamed, "renamed", renamed->GetFolder(), renamed->m_strExtension == ".php");
    renamed->m_nUploadState = kUploadChanged;
    // The page leaves the site, so the second upload no longer makes its file and must remove it
    // from the server.
    ASSERT_TRUE(DetachSitePage(doc, gone));
    {
        doctest::MessageRecorder messages;
        UploadRun run;
        UploadRemovingStale(doc, server, run);
        ASSERT_EQ(run.status, CFileUploader::Finished);
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_FALSE(QFileInfo::exists(remote + "/" + goneName.ToQString())) << goneName.GetString();
        EXPECT_FALSE(QFileInfo::exists(remote + "/" + oldName.ToQString())) << oldName.GetString();
        const CString newName = SafeFolderPath(renamed->GetFolder()) + SafeObjectFileName(*renamed);
        EXPECT_TRUE(QFileInfo::exists(remote + "/" + newName.ToQString())) << newName.GetString();
        EXPECT_TRUE(QFileInfo::exists(remote + QStringLiteral("/notes.txt"))) << "the user's own file stays";
        // the server now holds exactly the site, beside the user's file
        QStringList expected = SiteFiles(run.context);
        expected << QStringLiteral("notes.txt");
        expected.sort();
        QStringList held = gentest::FilesUnder(remote);
        held.sort();
        EXPECT_EQ(held, expected);
    }
    // the list is kept with the project
    const std::vector<BYTE> saved = doctest::SaveToBytes(doc);
    CKJDoc again;
    doctest::LoadFromBytes(again, saved);
    EXPECT_EQ(again.PublishState().m_published, doc.PublishState().m_published);
}

// The names of the list were left in one folder: in another folder (or on another server)
// the same names may be the user's own files, so an upload there removes none of them.
TEST(Upload, AListKeptForAnotherPlaceOrNoKnownPlaceRemovesNothing)
{
    // Removal is bound to the place the list was made for; elsewhere, or where that place is
    // unknown, no name is removed.
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QDir(server.Root()).mkpath(QStringLiteral("public_html"));
    QDir(server.Root()).mkpath(QStringLiteral("other"));
    const QString folderA = server.LocalPath(QStringLiteral("public_html"));
    const QString folderB = server.LocalPath(QStringLiteral("other"));
    // Creates the parent folders first, since a page's name may include a folder; an ASSERT inside
    // the lambda ends only the lambda.
    auto writeOwn = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile own(path);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("the user's own");
    };

    CKJDoc doc;
    BuildSite(doc);
    {
        UploadRun run;
        UploadRemovingStale(doc, server, run, "/public_html");
        ASSERT_EQ(run.status, CFileUploader::Finished);
    }
    ASSERT_GE(doc.m_pages.size(), 3u);
    CPage* gone = doc.m_pages[1].get();
    const CString goneName = SafeFolderPath(gone->GetFolder()) + SafeObjectFileName(*gone);
    // The deleted page's file exists in folder A from the first upload, so its name is on the
    // list.
    ASSERT_TRUE(QFileInfo::exists(folderA + "/" + goneName.ToQString()));
    ASSERT_TRUE(DetachSitePage(doc, gone));
    // folder B holds a file of the user's under the deleted page's name
    writeOwn(folderB + "/" + goneName.ToQString());
    {
        doctest::MessageRecorder messages;
        UploadRun run;
        // All is true so the whole site goes to B, and the new list can be checked against
        // everything sent.
        UploadRemovingStale(doc, server, run, "/other/", true);
        ASSERT_EQ(run.status, CFileUploader::Finished);
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(Bytes(folderB + "/" + goneName.ToQString()), QByteArray("the user's own"));
        // folder A is not this upload's business either
        EXPECT_TRUE(QFileInfo::exists(folderA + "/" + goneName.ToQString()));
        // the new list is B's, and holds what went there
        EXPECT_EQ(doc.PublishState().m_published.m_place.m_strFolder, CString("/other/"));
        std::vector<CString> sent;
        for (const auto& f : run.context.GetFiles())
            sent.push_back(f->m_strRemoteName);
        // The new list matches the sent entries name for name, in queue order.
        EXPECT_EQ(doc.PublishState().m_published.m_names, sent);
    }

    // A list read from a file kept before places were: nobody knows where its names went.
    doc.PublishState().m_published.m_names.push_back(goneName);
    doc.PublishState().m_published.m_place = CPublishPlace();
    std::vector<BYTE> saved = doctest::SaveToBytes(doc);
    {
        // the tail a list without a place ends before: host, user, port and folder, then
        // the site's language that came after places
        CMemFile tail;
        CArchive ar(&tail, CArchive::store);
        CPublishPlace none;
        archive_io::Io(ar, none.m_strHost);
        archive_io::Io(ar, none.m_strUser);
        archive_io::Io(ar, none.m_nPort);
        archive_io::Io(ar, none.m_strFolder);
        CString language = doc.Publishing().m_strLanguage;
        archive_io::Io(ar, language);
        ar.Close();
        // the section as such a file has it: the older marker, no length or checksum
        const auto marker = std::search(saved.begin(), saved.end(), std::begin(project::kExtraMarkerV2),
                                        std::end(project::kExtraMarkerV2));
        ASSERT_NE(marker, saved.end());
        const std::size_t at = std::size_t(marker - saved.begin());
        std::vector<BYTE> old(saved.begin(), saved.begin() + std::ptrdiff_t(at));
        old.insert(old.end(), std::begin(project::kExtraMarkerV1), std::end(project::kExtraMarkerV1));
        // Makes sure the start of the kept middle, 16 bytes past the marker's start, lies before
        // the cut tail, so the two ranges do not cross.
        ASSERT_GT(saved.size(), at + 16 + tail.Bytes().size());
        // The middle runs from 16 bytes past the marker's start to just before the tail, so the
        // place fields and the language are left out of the rebuilt file.
        old.insert(old.end(), saved.begin() + std::ptrdiff_t(at + 16),
                   saved.end() - std::ptrdiff_t(tail.Bytes().size()));
        saved = old;
    }
    CKJDoc old;
    doctest::LoadFromBytes(old, saved);
    // The names survive the older format, but the place reads as unknown.
    EXPECT_EQ(old.PublishState().m_published.m_names, doc.PublishState().m_published.m_names);
    EXPECT_FALSE(old.PublishState().m_published.m_place.IsKnown());
    {
        UploadRun run;
        // With no known place, upload to B leaves the user's file alone, and the list then takes B
        // as its place.
        UploadRemovingStale(old, server, run, "/other/");
        ASSERT_EQ(run.status, CFileUploader::Finished);
        EXPECT_EQ(Bytes(folderB + "/" + goneName.ToQString()), QByteArray("the user's own"));
        EXPECT_EQ(old.PublishState().m_published.m_place.m_strFolder, CString("/other/"));
        EXPECT_TRUE(old.PublishState().m_published.m_place.IsKnown());
    }
}

// The pages, stylesheet and scripts of a generated site, joined: every name they use.
QByteArray SiteTexts(const CPublishContext& context)
{
    // Joins every page, stylesheet and script under the output folder; a test then looks for a
    // file name as a substring anywhere in them.
    QByteArray all;
    QDirIterator it(context.m_strOutputFolder.ToQString(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        for (const char* text : {".html", ".php", ".css", ".js"})
            if (path.endsWith(QLatin1String(text)))
                all += Bytes(path);
    }
    return all;
}

// The names of the files an upload listed, without their folders, sorted.
QStringList ListedNames(const CPublishContext& context)
{
    // Folders are skipped and each name loses its path, so files of the same name in different
    // folders each appear once per file.
    QStringList names;
    for (const auto& f : context.GetFiles())
        if (!f->m_bDirectory)
            names << QFileInfo(f->m_strRemoteName.ToQString()).fileName();
    names.sort();
    return names;
}

// The wizard's site sends no picture its pages, stylesheet and scripts do not name; after
// an edit of one item on one page, the next upload sends that page and what it newly
// uses, never a picture the server holds already.
TEST(Upload, TheWizardSiteSendsWhatItsPagesUseAndThenOnlyWhatChanged)
{
    // The wizard's site must send only pictures that something in its texts names, and an edit
    // must send only what it changes.
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QDir(server.Root()).mkpath(QStringLiteral("public_html"));
    CKJDoc doc;
    gentest::BuildDefaultWizardSite(doc);
    doctest::MessageRecorder messages;
    {
        UploadRun run;
        Upload(doc, server, false, run);
        ASSERT_EQ(run.status, CFileUploader::Finished);
        const QByteArray texts = SiteTexts(run.context);
        int pictures = 0;
        // Only names ending in .png, .jpg or .gif are treated as pictures; each one must appear in
        // the joined texts.
        for (const QString& name : ListedNames(run.context)) {
            if (!name.endsWith(QLatin1String(".png")) && !name.endsWith(QLatin1String(".jpg"))
                && !name.endsWith(QLatin1String(".gif")))
                continue;
            ++pictures;
            EXPECT_TRUE(texts.contains(name.toUtf8())) << "sent but never used: " << name.toStdString();
        }
        // More than ten pictures makes sure the check above ran over a real set.
        EXPECT_GT(pictures, 10);
        EXPECT_EQ(gentest::FilesUnder(server.LocalPath(QStringLiteral("public_html"))), SiteFiles(run.context));
    }
    // The page with the bulleted link under its map.
    CPage* page = nullptr;
    CLinkItem* link = nullptr;
    // Searches every page's items for a link with that icon value; if several match, the last one
    // found is used.
    for (auto& p : doc.m_pages) {
        CItemList items;
        p->CollectItems(items);
        for (CItem* item : items)
            if (auto* l = dynamic_cast<CLinkItem*>(item); l && l->m_nIcon == 26) {
                page = p.get();
                link = l;
            }
    }
    ASSERT_TRUE(link);
    struct Edit {
        const char* what;
        std::function<void(CLinkItem&)> change;
        bool newBullet; // the page now shows a picture the server does not have
    };
    // The edits run in order on one document, each followed by an upload; the last edit changes
    // text only, so the bullet picture sent by the second must not be sent again.
    const Edit edits[] = {
        {"the link's text", [](CLinkItem& l) { l.m_strText = CWString(u"Where we are"); }, false},
        {"the link's bullet", [](CLinkItem& l) { l.m_nIcon = 27; }, true},
        {"the text again", [](CLinkItem& l) { l.m_strText = CWString(u"Where to find us"); }, false},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        {
            // The change and its relayout are made while the edit scope is open, and the scope
            // ends before the upload, which is then expected to list the page.
            CEditScope scope(doc, page, page, link, "Edit");
            e.change(*link);
            link->RecalcLayout();
        }
        UploadRun run;
        Upload(doc, server, false, run);
        ASSERT_EQ(run.status, CFileUploader::Finished);
        // The page's file name alone, plus the link's image name when the edit gave it a bullet
        // the server lacks.
        QStringList expected{QFileInfo(page->m_strRemoteName.ToQString()).fileName()};
        if (e.newBullet)
            expected << link->m_strImageName.ToQString();
        expected.sort();
        EXPECT_EQ(ListedNames(run.context).join(QLatin1Char(' ')).toStdString(),
                  expected.join(QLatin1Char(' ')).toStdString());
        // The page's own state reads done after the upload, so the edit does not leave it queued.
        EXPECT_EQ(page->m_nUploadState, kUploadDone);
        ExpectUploadedOnServer(run.context, server.LocalPath(QStringLiteral("public_html")));
    }
}

// An item with a mouse-over look writes its normal look as a file of its own only where
// something shows that file: an image clone of it, or a gallery holding it.
TEST(Upload, ANormalLookShownElsewhereIsStillWritten)
{
    // Each case adds something that shows the button's normal look, or nothing, and gives back a
    // non-empty marker when something does.
    struct Case {
        const char* what;
        std::function<CString(CKJDoc&, CPage&, CImageButtonItem&)> show; // the file name shown
    };
    const Case cases[] = {
        {"nothing else shows it", [](CKJDoc&, CPage&, CImageButtonItem&) { return CString(); }},
        {"an image clone",
         [](CKJDoc& doc, CPage& page, CImageButtonItem& button) {
             // The clone refers to the button through its serial; item links are updated after the
             // clone is added and before generation.
             auto* clone = new CImageCloneItem();
             clone->m_nSourceId = button.m_nSerial;
             page.AddChild(clone);
             doc.UpdateItemLinks();
             return CString("<clone>");
         }},
        {"a gallery",
         [](CKJDoc&, CPage& page, CImageButtonItem&) {
             auto* gallery = new CGalleryItem();
             auto* picture = new CImageItem();
             picture->m_strName = "GalleryPicture";
             picture->m_picture.CreateWhite(20, 20);
             picture->m_crOverShift = 0x00202020u; // a mouse-over look of its own
             gallery->AddPicture(picture);
             page.AddChild(gallery);
             return CString("<gallery>");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKJDoc doc;
        gentest::BuildDefaultWizardSite(doc);
        // The last item with a rollover is used; the test needs at least one.
        CImageButtonItem* button = nullptr;
        CItemList all;
        doc.CollectAllItems(all);
        for (CItem* item : all)
            if (auto* b = dynamic_cast<CImageButtonItem*>(item); b && b->HasRollover())
                button = b;
        ASSERT_TRUE(button);
        // Clones and galleries are added to the last page.
        CPage& page = *doc.m_pages.back();
        const CString shown = c.show(doc, page, *button);
        QTemporaryDir folder;
        CPublishContext context;
        doctest::MessageRecorder messages;
        // All is true, so the listing does not depend on upload states.
        ASSERT_TRUE(GenerateForUpload(doc, context, true, folder));
        const QStringList listed = ListedNames(context);
        CImageItemBase* item = button;
        // In the gallery case the normal look checked is the gallery's first picture's, not the
        // button's.
        if (shown == "<gallery>") {
            CItemList items;
            page.CollectItems(items);
            for (CItem* i : items)
                if (auto* g = dynamic_cast<CGalleryItem*>(i))
                    item = g->m_pictures.front().get();
        }
        const QString normal = item->GetPublishedName().ToQString();
        // The normal-look file is listed, and named in a text, exactly when something shows it;
        // with nothing shown it is neither.
        EXPECT_EQ(listed.contains(normal), !shown.IsEmpty()) << normal.toStdString();
        EXPECT_EQ(SiteTexts(context).contains(normal.toUtf8()), !shown.IsEmpty()) << normal.toStdString();
    }
}

// A second upload with no changes sends nothing, a changed page goes alone, and Upload All sends
// the whole site again.
TEST(Upload, OnlyChangedPagesGoAgainAndUploadAllSendsEverything)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QDir(server.Root()).mkpath(QStringLiteral("public_html"));
    CKJDoc doc;
    BuildSite(doc);
    doctest::MessageRecorder messages;
    int total = 0;
    {
        UploadRun run;
        Upload(doc, server, false, run);
        ASSERT_EQ(run.status, CFileUploader::Finished);
        // The first upload lists the whole site, so its count is what Upload All must reach later.
        total = run.context.GetFileCount();
    }
    {
        // Every object is done after the first upload, so nothing is listed.
        UploadRun run; // nothing changed
        Upload(doc, server, false, run);
        EXPECT_EQ(run.status, CFileUploader::Finished);
        EXPECT_EQ(run.context.GetFileCount(), 0);
    }
    // One page changes: that page alone is listed, and the server gets its new text.
    CPage* changed = doc.m_pages.back().get();
    changed->m_title = CWString(u"A changed title");
    {
        UploadRun run;
        Upload(doc, server, false, run);
        ASSERT_EQ(run.status, CFileUploader::Finished);
        ASSERT_EQ(run.context.GetFileCount(), 1);
        const CPublishFile& f = run.context.GetFile(0);
        // The entry's state pointer is the page's own state field, which is how finishing the file
        // marks the page uploaded.
        EXPECT_EQ(f.m_pUploadState, &changed->m_nUploadState);
        EXPECT_EQ(changed->m_nUploadState, kUploadDone);
        EXPECT_EQ(Bytes(server.LocalPath(QStringLiteral("public_html/") + f.m_strRemoteName.ToQString())),
                  Bytes(f.m_strLocalPath.ToQString()));
        EXPECT_TRUE(Bytes(f.m_strLocalPath.ToQString()).contains("A changed title"));
    }
    // Upload All: every file again, even into an emptied server folder.
    QDir(server.LocalPath(QStringLiteral("public_html"))).removeRecursively();
    QDir(server.Root()).mkpath(QStringLiteral("public_html"));
    {
        UploadRun run;
        Upload(doc, server, true, run);
        ASSERT_EQ(run.status, CFileUploader::Finished);
        EXPECT_EQ(run.context.GetFileCount(), total);
        EXPECT_EQ(gentest::FilesUnder(server.LocalPath(QStringLiteral("public_html"))), SiteFiles(run.context));
        ExpectUploadedOnServer(run.context, server.LocalPath(QStringLiteral("public_html")));
    }
    EXPECT_TRUE(messages.texts.empty());
}

// A server that fails midway: the failure is told, nothing counts as uploaded that is not
// on the server, and an upload to the mended server finishes the site.
TEST(Upload, ServerFailuresLeaveTheRestQueuedForTheNextUpload)
{
    // A sentinel meaning the icon of the message is not checked, for the case where either of two
    // messages may appear.
    constexpr unsigned kAnyIcon = ~0u;
    struct Case {
        const char* name;
        FtpServerOptions options;
        const char* message; // start of the message shown
        unsigned icon;
        const char* reply; // the server's reply the message gives; null when none
    };
    // The first case's server refuses styles.css; the folder case's options stay empty here and
    // are filled in the loop once the folder's name is known.
    FtpServerOptions refuseFile;
    refuseFile.refuseUpload << QStringLiteral("styles.css");
    FtpServerOptions refuseFolder;
    FtpServerOptions cut;
    // The server drops the connection partway through the upload.
    cut.disconnectAfter = 1;
    const Case cases[] = {
        {"file refused at its end", refuseFile, "Error uploading file: /public_html/styles.css", MB_OK,
         "550 File refused by the server."},
        {"folder refused", refuseFolder, "Error uploading file: /public_html/", MB_OK,
         "550 Folder refused by the server."},
        // Dropped while sending or before the final reply: either message may tell it.
        {"connection dropped", cut, "Error ", kAnyIcon, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKJDoc doc;
        BuildSite(doc);
        // The folder to refuse is the first site folder the generator lists.
        FtpServerOptions options = c.options;
        // A throwaway generation with all true finds the first folder entry, and its last path
        // segment is the name the failing server refuses to make.
        if (std::string(c.name) == "folder refused") {
            UploadRun probe;
            ASSERT_TRUE(GenerateForUpload(doc, probe.context, true, probe.folder));
            for (const auto& f : probe.context.GetFiles())
                if (f->m_bDirectory) {
                    options.refuseMkdir << f->m_strRemoteName.ToQString().section(QLatin1Char('/'), -1);
                    break;
                }
            ASSERT_FALSE(options.refuseMkdir.isEmpty());
            // The probe's objects are all marked changed again before the real upload, which runs
            // with all false and so lists them.
            for (const auto& f : probe.context.GetFiles())
                *f->m_pUploadState = kUploadChanged;
        }
        FtpServer failing(options);
        ASSERT_TRUE(failing.Start()) << failing.Error().constData();
        QDir(failing.Root()).mkpath(QStringLiteral("public_html"));
        doctest::MessageRecorder messages;
        UploadRun first;
        Upload(doc, failing, false, first);
        EXPECT_EQ(first.status, CFileUploader::Failed);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0].Left(int(strlen(c.message))), CString(c.message)) << messages.texts[0].GetString();
        if (c.reply) {
            EXPECT_GE(messages.texts[0].Find(CString("\r\nThe server answered: ") + c.reply), 0)
                << messages.texts[0].GetString();
        }
        if (c.icon != kAnyIcon) {
            EXPECT_EQ(messages.types[0], c.icon);
        }
        // The message must never show the password.
        EXPECT_EQ(messages.texts[0].Find(FtpServer::kPassword), -1);
        // An object counts as missing when its own state or any shared state is not done, so one
        // file written for several items counts once per file.
        int notDone = 0;
        for (const auto& f : first.context.GetFiles()) {
            // a file counts as missing for every object that wrote it (items sharing an icon)
            bool missing = *f->m_pUploadState != kUploadDone;
            for (const int* shared : f->m_sharedStates)
                missing = missing || *shared != kUploadDone;
            notDone += missing;
        }
        EXPECT_GT(notDone, 0);
        // Whatever counts as done despite the failure must really be on the failing server.
        ExpectUploadedOnServer(first.context, failing.LocalPath(QStringLiteral("public_html")));

        // The same content on a server that works: the next upload lists what is missing.
        FtpServer mended;
        ASSERT_TRUE(mended.Start()) << mended.Error().constData();
        // The mended server starts with a copy of everything the failing server received, so the
        // next upload must list only what is missing.
        QDirIterator it(failing.Root(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString rel = QDir(failing.Root()).relativeFilePath(path);
            if (QFileInfo(path).isDir())
                QDir(mended.Root()).mkpath(rel);
            else
                QFile::copy(path, mended.Root() + QLatin1Char('/') + rel);
        }
        messages.texts.clear();
        UploadRun second;
        Upload(doc, mended, false, second);
        EXPECT_EQ(second.status, CFileUploader::Finished);
        EXPECT_TRUE(messages.texts.empty());
        // The second upload lists exactly the files counted as missing after the failure.
        EXPECT_EQ(second.context.GetFileCount(), notDone);
        EXPECT_EQ(gentest::FilesUnder(mended.LocalPath(QStringLiteral("public_html"))), SiteFiles(second.context));
        UploadRun all;
        // A generation with all true gives every entry of the site, to check that each now counts
        // as done and is on the mended server.
        ASSERT_TRUE(GenerateForUpload(doc, all.context, true, all.folder));
        ExpectUploadedOnServer(all.context, mended.LocalPath(QStringLiteral("public_html")));
        for (const auto& f : all.context.GetFiles())
            EXPECT_EQ(*f->m_pUploadState, kUploadDone) << f->m_strRemoteName.GetString();
    }
}

// Block pacing: one block per step, one more step for the end of the file.
TEST(Upload, FilesGoInBlocksWithOneStepForTheEnd)
{
    // Block size is 16384 in these cases. Size 16385 takes two blocks plus the end step, 3 steps,
    // and after the first step 16384 of 16385 bytes is 99 percent, rounded down; size 0 needs only
    // the end step.
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QTemporaryDir local;
    const struct {
        int size;
        int steps;
        int percentAfterFirst;
    } cases[] = {{0, 1, 0}, {1, 2, 100}, {16384, 2, 100}, {16385, 3, 99}, {3 * 16384, 4, 33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Random content seeded by the size, so each case differs and a wrong block order shows up
        // in the byte comparison.
        const QByteArray data = testsupport::RandomBytes(c.size, unsigned(c.size));
        const QString path = local.filePath(QStringLiteral("f%1.bin").arg(c.size));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
        out.close();
        // The state stays listed while blocks go out and becomes done only after the end step is
        // confirmed.
        int state = kUploadListed;
        CPublishFile entry;
        entry.m_strLocalPath = CString::FromQString(path);
        entry.m_strRemoteName = CString::FromQString(QFileInfo(path).fileName());
        entry.m_pUploadState = &state;
        // An empty folder means the login folder; the remote path is then the bare file name.
        std::unique_ptr<CFtpConnection> connection = ConnectFtp(GetDesignerInternetSession(), SettingsFor(server, ""));
        CFileUploader up({&entry}, connection, "");
        ASSERT_EQ(up.Begin(), CFileUploader::Running);
        EXPECT_EQ(up.GetRemotePath(), entry.m_strRemoteName); // empty folder: the login folder
        int steps = 0;
        CFileUploader::Status status = CFileUploader::Running;
        while (status == CFileUploader::Running) {
            status = up.Step();
            ++steps;
            // After the first step, bytes sent equal the smaller of the size and one block;
            // zero-byte files finish on that step, so they are not checked here.
            if (steps == 1 && c.size > 0) {
                EXPECT_EQ(up.GetPercent(), c.percentAfterFirst);
                EXPECT_EQ(up.GetBytesSent(), std::min<std::uint64_t>(c.size, CFileUploader::kBlockSize));
            }
            if (status == CFileUploader::Running) {
                EXPECT_EQ(state, kUploadListed); // not yet confirmed
            }
        }
        EXPECT_EQ(status, CFileUploader::Finished);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(state, kUploadDone);
        EXPECT_EQ(up.GetBytesDone(), std::uint64_t(c.size));
        EXPECT_EQ(up.GetEntriesTaken(), 1u);
        EXPECT_EQ(Bytes(server.LocalPath(entry.m_strRemoteName.ToQString())), data);
    }
}

// An object with several files counts as uploaded only when all of them are there; a
// local file that cannot be read ends the transfer with a message.
TEST(Upload, ObjectsWithAFileMissingStayQueued)
{
    // The server refuses b.txt; the second case instead names a local file that does not exist.
    FtpServerOptions options;
    options.refuseUpload << QStringLiteral("b.txt");
    FtpServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QTemporaryDir local;
    // Both local files are written; each closes when its QFile goes out of scope at the end of the
    // loop body.
    for (const char* n : {"a.txt", "b.txt"}) {
        QFile f(local.filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text");
    }
    struct Case {
        const char* second;
        const char* message;
    };
    const Case cases[] = {
        {"b.txt", "Error uploading file: b.txt"},
        {"missing.txt", "Error reading local file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        // Both entries share one state, as two files of one object, so that state may become done
        // only when both files arrive.
        int shared = kUploadListed;
        CPublishFile a, b;
        a.m_strLocalPath = CString::FromQString(local.filePath(QStringLiteral("a.txt")));
        a.m_strRemoteName = "a.txt";
        a.m_pUploadState = &shared;
        b.m_strLocalPath = CString::FromQString(local.filePath(QString::fromLatin1(c.second)));
        b.m_strRemoteName = c.second;
        b.m_pUploadState = &shared;
        doctest::MessageRecorder messages;
        std::unique_ptr<CFtpConnection> connection = ConnectFtp(GetDesignerInternetSession(), SettingsFor(server, ""));
        CFileUploader up({&a, &b}, connection, "");
        CFileUploader::Status status;
        RunTransfer(up, status);
        EXPECT_EQ(status, CFileUploader::Failed);
        // Although a.txt reached the server, the shared state stays listed, so the object is sent
        // again next time.
        EXPECT_EQ(shared, kUploadListed);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0].Left(int(strlen(c.message))), CString(c.message));
        EXPECT_TRUE(QFileInfo::exists(server.LocalPath(QStringLiteral("a.txt"))));
        EXPECT_FALSE(QFileInfo::exists(server.LocalPath(QString::fromLatin1(c.second))));
    }
}

TEST(Upload, ServerIndexPageIsKeptWithoutReplacingAnEarlierCopy)
{
    struct Case {
        QStringList before;
        QString renamedTo;
        QStringList after;
    };
    const Case cases[] = {
        {{}, QString(), {}},
        {{"index.html"}, "original_index.html", {"original_index.html"}},
        {{"index.html", "original_index.html"},
         "original_index_2.html",
         {"original_index.html", "original_index_2.html"}},
        {{"index.html", "original_index.html", "original_index_2.html"},
         "original_index_3.html",
         {"original_index.html", "original_index_2.html", "original_index_3.html"}},
    };
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    // Three spellings of one folder, with and without slashes; "site" is relative to the login
    // folder, the server root here.
    for (const char* folder : {"/site", "/site/", "site"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2")
                             .arg(QString::fromLatin1(folder), c.before.join(QLatin1Char(',')))
                             .toStdString());
            // The folder is emptied and remade for each case, so files left by one case do not
            // affect the next.
            QDir dir(server.LocalPath(QStringLiteral("site")));
            dir.removeRecursively();
            QDir(server.Root()).mkpath(QStringLiteral("site"));
            for (const QString& n : c.before) {
                QFile f(dir.filePath(n));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                // Each file holds its own name, so the renamed file's content "index.html" shows
                // which file was moved.
                f.write(n.toUtf8());
            }
            std::unique_ptr<CFtpConnection> connection = ConnectFtp(GetDesignerInternetSession(), SettingsFor(server));
            EXPECT_EQ(KeepServerIndexPage(*connection, folder).ToQString(), c.renamedTo);
            QStringList names = dir.entryList(QDir::Files, QDir::Name);
            EXPECT_EQ(names, c.after);
            for (const QString& n : c.before)
                if (n != QStringLiteral("index.html")) {
                    EXPECT_EQ(Bytes(dir.filePath(n)), n.toUtf8()); // earlier copies untouched
                }
            if (!c.renamedTo.isEmpty()) {
                EXPECT_EQ(Bytes(dir.filePath(c.renamedTo)), QByteArray("index.html"));
            }
        }
    }
}

// A home page saved as .php moves the server's index.html aside to original_index.html, and the
// page arrives as index.php.
TEST(Upload, PhpHomePageMovesTheServersHtmlHomePageAside)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    QDir(server.Root()).mkpath(QStringLiteral("public_html"));
    QFile old(server.LocalPath(QStringLiteral("public_html/index.html")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old home");
    old.close();
    CKJDoc doc;
    // A new document's index page has its extension changed to .php; SendsPhpIndex then holds for
    // the upload.
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetTitle("Php");
    CPage* home = doc.FindIndexPage();
    ASSERT_TRUE(home);
    home->m_strExtension = ".php";
    doctest::MessageRecorder messages;
    UploadRun run;
    Upload(doc, server, false, run);
    ASSERT_EQ(run.status, CFileUploader::Finished);
    EXPECT_EQ(Bytes(server.LocalPath(QStringLiteral("public_html/original_index.html"))), QByteArray("old home"));
    EXPECT_FALSE(QFileInfo::exists(server.LocalPath(QStringLiteral("public_html/index.html"))));
    EXPECT_TRUE(QFileInfo::exists(server.LocalPath(QStringLiteral("public_html/index.php"))));
}

// Each login failure maps to its error code and a message that names the user and host but never
// the password.
TEST(Upload, LoginFailuresGiveTheirMessagesWithoutThePassword)
{
    FtpServer server;
    ASSERT_TRUE(server.Start()) << server.Error().constData();
    CFtpSettings wrong = SettingsFor(server);
    wrong.m_strPassword = "not-the-password";
    CFtpSettings noServer = SettingsFor(server);
    // A free loopback port has no server listening, so the connection is refused.
    noServer.m_nPort = testsupport::FreeLoopbackPort();
    CFtpSettings unknown = SettingsFor(server);
    // A DNS label may hold at most 63 characters, so 64 letters give a host name that cannot
    // resolve.
    unknown.m_strServer = "%s.test";
    unknown.m_strServer.Replace("%s", CString('a', 64)); // a name too long to exist // fails without a query leaving
    const struct {
        CFtpSettings settings;
        DWORD error;
        CString text;
    } cases[] = {
        {wrong, ERROR_INTERNET_INCORRECT_PASSWORD, "Invalid password or username (tester) on server 127.0.0.1."},
        {noServer, ERROR_INTERNET_CANNOT_CONNECT, "Login Failed: 127.0.0.1."},
        {unknown, ERROR_INTERNET_NAME_NOT_RESOLVED,
         CString::Formatted("The server: %s can not be found.", unknown.m_strServer.GetString())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.GetString());
        // ConnectFtp must throw; reaching ADD_FAILURE means it connected.
        try {
            ConnectFtp(GetDesignerInternetSession(), c.settings);
            ADD_FAILURE() << "connected";
        } catch (const CInternetException& e) {
            EXPECT_EQ(e.m_dwError, c.error);
            // A null translator gives the untranslated text.
            const CString text = FtpLoginFailureText(e.m_dwError, c.settings, nullptr);
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(text.Find(c.settings.m_strPassword), -1);
        }
    }
    // The format is translated before the names go in.
    auto upper = [](const CString& s) {
        CString t = s;
        t.Replace("Login Failed", "LOGIN FAILED");
        return t;
    };
    // The unary plus turns the capture-free lambda into the plain function pointer that
    // FtpLoginFailureText takes.
    static CString (*tr)(const CString&) = +upper;
    // Because the format is translated before the host goes in, "Login Failed: %s" becomes "LOGIN
    // FAILED: %s" and then "LOGIN FAILED: 127.0.0.1.".
    EXPECT_EQ(FtpLoginFailureText(ERROR_INTERNET_LOGIN_FAILURE, noServer, tr), CString("LOGIN FAILED: 127.0.0.1."));
}

// A remote folder ends in exactly one slash: "/public_html" gains one, "/a//" and "//" lose the
// extra, and an empty folder, meaning the login folder, stays empty.
TEST(Upload, RemoteFolderTakesOneTrailingSlash)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"/public_html", "/public_html/"},
                 {"/public_html/", "/public_html/"},
                 {"/a//", "/a/"},
                 {"", ""},
                 {"/", "/"},
                 {"//", "/"}};
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeRemoteFolder(c.in), CString(c.out)) << c.in;
}

} // namespace upload_test
