/*
 * Tests the document object: the skeleton of a new site, the binary save and load round trip with
 * its header and object counter, and how opening treats newer, truncated, corrupted and malformed
 * files. Further tests cover backups and failed saves on disk, undo snapshots taken by edit
 * scopes, lookups by id and name, page names derived from titles, style class binding and the
 * cleanup of clones whose source is deleted. Projects are driven through in-memory bytes by
 * helpers from DocTestSupport, and MessageRecorder collects the messages shown while it exists, so
 * each failure is checked to report exactly one. Serials come from one global object counter
 * shared by every document, so tests compare serials with each other rather than with fixed
 * numbers.
 */
#include "DocTestSupport.h"

#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "document/ProjectFormat.h"
#include "framework/core/CArchive.h"
#include "framework/core/MessageBox.h"
#include "model/Folder.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/items/ImageCloneItem.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace doctest;

namespace {

// The header band is linked from the page by pointer while the footer band is linked by serial, so
// both forms are checked.
TEST(Document, NewSiteHasTheDefaultSkeleton)
{
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(doc.m_pages.size(), 1u);
    CPage* page = doc.m_pages.front().get();
    EXPECT_EQ(page->m_strBaseName, "index");
    EXPECT_EQ(page->m_title.GetUtf8(), "Home Page");
    EXPECT_EQ(page->GetChildren().size(), 3u);
    ASSERT_EQ(doc.m_headerBands.size(), 1u);
    ASSERT_EQ(doc.m_footerBands.size(), 1u);
    EXPECT_EQ(doc.m_headerBands.front()->m_strName, "Main Header");
    EXPECT_EQ(doc.m_footerBands.front()->m_strName, "Main Footer");
    EXPECT_EQ(page->m_pHeaderBand, doc.m_headerBands.front().get());
    EXPECT_EQ(page->m_nFooterBandId, doc.m_footerBands.front()->m_nSerial);
    ASSERT_EQ(doc.m_headerBands.front()->GetChildren().size(), 1u);
    CString headerText = doc.m_headerBands.front()->GetChild(0)->m_strText.GetUtf8();
    // The header text ends in CRLF and holds three line breaks in all, counted by what Replace
    // returns.
    EXPECT_TRUE(headerText.GetLength() > 2 && headerText.Right(2) == "\r\n");
    EXPECT_EQ(headerText.Replace("\r\n", "\n"), 3);
    ASSERT_EQ(doc.m_styleClasses.size(), 1u);
    EXPECT_EQ(doc.m_styleClasses.front()->m_strName, "redlink");
    EXPECT_EQ(doc.SiteLook().m_bStretchToBrowser, 1);
    EXPECT_EQ(doc.ViewSettings().m_nPreviewFrame, 1);
    EXPECT_EQ(doc.m_allPagesBackground.m_crColor, 0xFFFFFFFFu);
}

// Saves a project built in code, loads it, saves again, then repeats the load and save to compare
// two saves of loaded projects.
TEST(Document, SaveLoadSaveGivesIdenticalBytes)
{
    CKJDoc doc;
    BuildRichProject(doc);
    std::vector<BYTE> built = SaveToBytes(doc);
    CKJDoc loaded;
    LoadFromBytes(loaded, built);
    std::vector<BYTE> first = SaveToBytes(loaded);
    CKJDoc again;
    LoadFromBytes(again, first);
    std::vector<BYTE> second = SaveToBytes(again);
    // a loaded project saves back byte for byte (the first load may measure text that
    // the builder never laid out, so the comparison starts from a loaded project)
    ASSERT_EQ(first.size(), second.size());
    // Sizes must match already from the first save, although the bytes may differ there.
    ASSERT_EQ(built.size(), first.size());
    // the object counter is global: objects made while loading move it on, so it may
    // only grow; every other byte is identical
    std::int32_t c1, c2;
    // Bytes 20 to 23 hold the global object counter; the second save's value is copied over so the
    // loop compares only the rest.
    std::memcpy(&c1, first.data() + 20, 4);
    std::memcpy(&c2, second.data() + 20, 4);
    EXPECT_GE(c2, c1);
    std::memcpy(second.data() + 20, &c1, 4);
    std::size_t diff = 0;
    // Stops at the first differing byte so the failure message names its offset.
    while (diff < first.size() && first[diff] == second[diff])
        ++diff;
    EXPECT_EQ(diff, first.size()) << "first difference at byte " << diff;
    // every item type that exists survives the round trip with its serial
    CItemList a, b;
    doc.CollectAllItems(a);
    again.CollectAllItems(b);
    ASSERT_EQ(a.size(), b.size());
    std::set<int> types;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->m_nType, b[i]->m_nType) << i;
        EXPECT_EQ(a[i]->m_nSerial, b[i]->m_nSerial) << i;
        EXPECT_EQ(a[i]->m_strName, b[i]->m_strName) << i;
        types.insert(b[i]->m_nType);
    }
    // At least 40 distinct types shows the built project reaches most item types, so the round
    // trip covers them.
    EXPECT_GE(types.size(), 40u);
    EXPECT_EQ(again.Ftp().m_strPassword, doc.Ftp().m_strPassword);
    EXPECT_EQ(again.m_folders.size(), doc.m_folders.size());
    EXPECT_EQ(again.m_textures.size(), doc.m_textures.size());
    EXPECT_EQ(again.m_fileRecords.size(), 1u);
    EXPECT_EQ(again.m_masters.size(), 1u);
}

TEST(Document, FileStartsWithHeaderAndCounter)
{
    CKJDoc doc;
    doc.OnNewDocument();
    std::vector<BYTE> bytes = SaveToBytes(doc);
    ASSERT_GT(bytes.size(), 24u);
    // The first 20 bytes are the fixed header text; the int32 right after it is the object
    // counter, at least as large as any serial already handed out.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 20), std::string("VARNELO@WEBPROJ 9.2", 20));
    std::int32_t counter;
    std::memcpy(&counter, bytes.data() + 20, 4);
    EXPECT_GE(counter, doc.m_pages.front()->m_nSerial);
}

// Loading sets the global counter to the larger of its current value and the stored one.
TEST(Document, ObjectCounterAfterLoadIsTheLargerValue)
{
    CKJDoc doc;
    doc.OnNewDocument();
    std::vector<BYTE> bytes = SaveToBytes(doc);
    std::int32_t stored;
    std::memcpy(&stored, bytes.data() + 20, 4);
    // a current counter above the stored one is kept
    SetObjectCounter(stored + 1000);
    CKJDoc a;
    LoadFromBytes(a, bytes);
    EXPECT_GE(GetObjectCounter(), stored + 1000);
    // a stored counter above the current one is taken
    std::int32_t high = GetObjectCounter() + 5000;
    // Raises the stored counter 5000 above the current one.
    std::memcpy(bytes.data() + 20, &high, 4);
    CKJDoc b;
    LoadFromBytes(b, bytes);
    EXPECT_GE(GetObjectCounter(), high);
    // A new object takes its serial from the raised counter, so it cannot collide with a loaded
    // serial.
    CFolder fresh;
    EXPECT_GT(fresh.m_nSerial, high);
}

TEST(Document, NewerVersionIsRefusedWithItsMessage)
{
    CKJDoc doc;
    doc.OnNewDocument();
    std::vector<BYTE> bytes = SaveToBytes(doc);
    // Bytes 15 to 18 are the version text within the header; any newer version is refused with the
    // version quoted in the message.
    for (const char* text : {" 9.3", " 9.9", "10.0"}) {
        std::memcpy(bytes.data() + 15, text, 4);
        MessageRecorder messages;
        CKJDoc other;
        EXPECT_FALSE(OpenBytes(other, bytes));
        ASSERT_EQ(messages.texts.size(), 1u) << text;
        EXPECT_EQ(messages.texts[0], CString("The file was created in newer version: ") + text);
        // The icon is taken from the 0xF0 bits of the message type and must be the stop icon.
        EXPECT_EQ(messages.types[0] & 0xF0u, unsigned(MB_ICONSTOP));
        EXPECT_TRUE(other.m_pages.empty());
    }
}

// Cuts the file every 97 bytes; a cut before the extension section must fail with one message and
// leave no pages.
TEST(Document, TruncatedFilesAlwaysReportAnError)
{
    CKJDoc doc;
    BuildRichProject(doc);
    std::vector<BYTE> bytes = SaveToBytes(doc);
    // Cut inside the extension section, the layout before it is whole: the project opens
    // with the section's defaults and says so (ExtensionSectionTest).
    const char marker[] = "TSLXTRA2";
    const std::size_t section =
        std::size_t(std::search(bytes.begin(), bytes.end(), marker, marker + 8) - bytes.begin());
    ASSERT_LT(section, bytes.size());
    for (std::size_t n = 0; n < bytes.size(); n += 97) {
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + n);
        MessageRecorder messages;
        CKJDoc other;
        // A cut past the start of the marker opens with the section reset to defaults and one
        // message saying so.
        const bool inSection = n > section;
        EXPECT_EQ(OpenBytes(other, cut), inSection) << n;
        ASSERT_EQ(messages.texts.size(), 1u) << n;
        if (inSection) {
            EXPECT_NE(messages.texts[0].Find("were reset to their defaults"), -1) << n;
        } else {
            EXPECT_TRUE(other.m_pages.empty()) << n;
        }
    }
}

TEST(Document, FlippedBytesNeverCrash)
{
    CKJDoc doc;
    BuildRichProject(doc);
    std::vector<BYTE> bytes = SaveToBytes(doc);
    // A fixed seed keeps the rounds repeatable; each round flips four single bits at positions
    // from offset 20 on, so the counter and everything after it can be hit.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::vector<BYTE> bad = bytes;
        for (int k = 0; k < 4; ++k) {
            // Linear congruential step; bits above 8 choose the position and bits 3 to 5 choose
            // which bit of that byte flips.
            seed = seed * 1103515245u + 12345u;
            std::size_t at = 20 + (seed >> 8) % (bad.size() - 20);
            bad[at] ^= BYTE(1u << ((seed >> 3) & 7));
        }
        MessageRecorder messages;
        CKJDoc other;
        bool ok = OpenBytes(other, bad);
        // a failure is always reported; a success is a usable project, told about an
        // extension section that had to be reset
        if (ok && messages.texts.size() == 1u) {
            EXPECT_NE(messages.texts[0].Find("were reset to their defaults"), -1) << round;
        } else {
            EXPECT_EQ(messages.texts.size(), ok ? 0u : 1u) << round;
        }
        // A project that opened must also be able to save.
        if (ok)
            SaveToBytes(other);
    }
}

// Each test gets a temporary folder, and the application's data folder is moved into it so backups
// are written there.
class DocumentFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_data.Redirect(m_dir.filePath("data"));
    }
    QTemporaryDir m_dir;
    DataHomeRedirect m_data;
};

// The first save over an opened file copies the file as it stood on disk into the backup folder;
// the second save adds no copy.
TEST_F(DocumentFiles, FirstSaveOverAnOpenedFileLeavesOneBackup)
{
    QString path = m_dir.filePath("shop.kjproj");
    {
        CKJDoc doc;
        doc.OnNewDocument();
        ASSERT_TRUE(doc.DoSave(CString::FromQString(path)));
    }
    QByteArray original = ReadFileBytes(path);
    CKJDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(CString::FromQString(path)));
    CPublishSettings publish = doc.Publishing();
    publish.m_strAnalytics = "changed";
    doc.SetPublishing(publish);
    ASSERT_TRUE(doc.DoSave(doc.GetPathName()));
    ASSERT_TRUE(doc.DoSave(doc.GetPathName()));
    QDir backups(m_dir.filePath("data") + "/Varnelo/Tessel Web Designer/TesselBackups");
    QStringList copies = backups.entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1) << copies.join(",").toStdString();
    EXPECT_TRUE(copies[0].startsWith("shop-") && copies[0].endsWith(".kjproj"));
    // The backup holds the bytes from before the open, while the project file now holds the
    // changed settings.
    EXPECT_EQ(ReadFileBytes(backups.filePath(copies[0])), original);
    EXPECT_NE(ReadFileBytes(path), original);
}

// FailingItem makes the item writer fail partway through a save.
TEST_F(DocumentFiles, FailingItemWriterLeavesTheOldFileIntact)
{
    QString path = m_dir.filePath("site.kjproj");
    CKJDoc doc;
    doc.OnNewDocument();
    ASSERT_TRUE(doc.DoSave(CString::FromQString(path)));
    QByteArray before = ReadFileBytes(path);
    doc.m_pages.front()->AddChild(new FailingItem());
    MessageRecorder messages;
    EXPECT_FALSE(doc.DoSave(CString::FromQString(path)));
    EXPECT_EQ(messages.texts.size(), 1u);
    // The old file keeps its bytes and no temporary file is left beside it, hidden or not.
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"site.kjproj"});
    // Save As to a new name that fails creates nothing
    QString other = m_dir.filePath("other.kjproj");
    // A failed save to a new name leaves no file and keeps the document's path name.
    EXPECT_FALSE(doc.DoSave(CString::FromQString(other)));
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_EQ(doc.GetPathName(), CString::FromQString(path));
}

// An edit scope snapshots its container when it opens and adds an undo record when it closes; the
// newest record is at the head.
TEST(DocumentUndo, RecordChangeRestoreGivesTheOldBytes)
{
    CKJDoc doc;
    doc.OnNewDocument();
    CPage* page = doc.m_pages.front().get();
    CItem* item = page->GetChild(0);
    CDataBlock before;
    CKJDoc::WriteSnapshot(*page, before);
    {
        // Opened with no item, so this record stores 0 as its item id.
        CEditScope move(doc, page, page, nullptr, "Move");
        item->m_nX += 77;
        item->m_strName = "moved";
        move.Touch(item);
    }
    {
        CEditScope resize(doc, page, page, item, "Resize");
        item->m_nWidth += 5;
    }
    ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), 2u);
    CUndoRecord* head = doc.UndoRecordsForTests().GetHead();
    EXPECT_EQ(head->m_strDescription, "Resize");
    EXPECT_EQ(head->m_nItemId, item->m_nSerial);
    EXPECT_EQ(head->m_nContainerId, page->m_nSerial);
    EXPECT_EQ(head->m_nPageId, page->m_nSerial);
    // the older record holds the page as it was before both
    const CUndoRecord* r = doc.UndoRecordsForTests().GetAt(1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->m_nItemId, 0);
    // Restoring the older record, then running the fix-up a loaded page gets, must give back the
    // exact bytes written before both edits.
    CKJDoc::ReadSnapshot(*page, r->m_state);
    doc.FixupPageAfterLoad(page);
    CDataBlock after;
    CKJDoc::WriteSnapshot(*page, after);
    ASSERT_EQ(after.Size(), before.Size());
    EXPECT_EQ(std::memcmp(after.Data(), before.Data(), before.Size()), 0);
    doc.ClearUndo();
    // a null container records nothing; the change still counts
    item = page->GetChild(0); // the page was read anew
    doc.SetModifiedFlag(false);
    {
        // A null container means nothing is snapshotted, yet closing the scope still marks the
        // document modified.
        CEditScope scope(doc, page, nullptr, item, "x");
        item->m_nX += 1;
    }
    EXPECT_TRUE(doc.UndoRecordsForTests().IsEmpty());
    EXPECT_TRUE(doc.IsModified());
}

TEST(DocumentLookups, IdsNamesAndIndex)
{
    CKJDoc doc;
    doc.OnNewDocument();
    CPage* page = doc.m_pages.front().get();
    CItem* item = page->GetChild(0);
    // Serial 0 never matches, and FindObjectById finds the page but not its items.
    EXPECT_EQ(doc.FindItemById(0), nullptr);
    EXPECT_EQ(doc.FindObjectById(0), nullptr);
    EXPECT_EQ(doc.FindItemByRef(0), nullptr);
    EXPECT_EQ(doc.FindItemById(item->m_nSerial), item);
    EXPECT_EQ(doc.FindObjectById(item->m_nSerial), nullptr);
    EXPECT_EQ(doc.FindObjectById(page->m_nSerial), page);
    EXPECT_EQ(doc.FindItemById(GetObjectCounter() + 100), nullptr);
    EXPECT_EQ(doc.FindIndexPage(), page);
    // The index page is found only by the exact base name "index".
    page->m_strBaseName = "Index";
    EXPECT_EQ(doc.FindIndexPage(), nullptr);

    // Base names come from titles: accents folded to ASCII, lower case, spaces to underscores,
    // path characters and dots removed, "page" when nothing is left, and "_2" added when the name
    // is already used.
    struct Case {
        const char16_t* title;
        const char* name;
    } cases[] = {
        {u"\u00DCber uns", "uber_uns"},
        {u"\u00DCber uns", "uber_uns_2"},
        {u"../../etc", "etc"},
        {u"a/b\\c:d", "abcd"},
        {u"???", "page"},
        {u"!!!", "page_2"},
    };
    for (const Case& c : cases) {
        CWString title(c.title);
        CPage* p = doc.AddPage(nullptr, &title);
        EXPECT_EQ(p->m_strBaseName, c.name);
        // A page made from a title gets two items; one made without a title gets none.
        EXPECT_EQ(p->GetChildren().size(), 2u);
    }
    EXPECT_TRUE(doc.AddPage(nullptr, nullptr)->GetChildren().empty());

    item->m_strName = "Box";
    CItem* other = page->GetChildren().back().get();
    // CheckItemName returns true only when another item on the same page has exactly this name;
    // the recorder answers No to the single message that case shows.
    MessageRecorder no(IDNO);
    EXPECT_FALSE(doc.CheckItemName("Box", item, page));  // never itself
    EXPECT_FALSE(doc.CheckItemName("box", other, page)); // case matters
    EXPECT_TRUE(doc.CheckItemName("Box", other, page));
    EXPECT_FALSE(doc.CheckItemName("Box", other, doc.m_pages.back().get())); // other page
    EXPECT_EQ(no.texts.size(), 1u);
}

// BindItemClasses binds each item to the last class whose name matches exactly; a name differing
// only in case binds nothing.
TEST(DocumentLookups, LaterStyleClassOfTheSameNameWins)
{
    CKJDoc doc;
    doc.OnNewDocument();
    auto second = std::make_unique<CStyleClass>(1, 0);
    second->m_strName = "redlink";
    CStyleClass* later = second.get();
    doc.m_styleClasses.push_back(std::move(second));
    CItem* item = doc.m_pages.front()->GetChild(0);
    item->m_strClass = "redlink";
    doc.BindItemClasses();
    EXPECT_EQ(item->m_pStyleClass, later);
    item->m_strClass = "Redlink";
    doc.BindItemClasses();
    EXPECT_EQ(item->m_pStyleClass, nullptr);
}

// UpdateItemLinks turns each clone's source id into a pointer; RemoveItemReferences deletes the
// top-level clones of a source and clears the source of clones nested in groups.
TEST(DocumentLinks, CloneOfADeletedSourceKeepsNoPointer)
{
    CKJDoc doc;
    doc.OnNewDocument();
    CPage* page = doc.m_pages.front().get();
    CPage* second = doc.AddPage(page, nullptr);
    auto image = std::unique_ptr<CItem>(CreateItem(ITEM_IMAGE));
    CItem* source = image.get();
    page->AddChild(image.release());
    auto makeClone = [&]() {
        auto c = std::unique_ptr<CImageCloneItem>(static_cast<CImageCloneItem*>(CreateItem(ITEM_IMAGE_CLONE)));
        c->m_nSourceId = source->m_nSerial;
        return c;
    };
    second->AddChild(makeClone().release());
    auto group = std::unique_ptr<CGroupItem>(static_cast<CGroupItem*>(CreateItem(ITEM_GROUP)));
    auto nested = makeClone();
    CImageCloneItem* nestedClone = nested.get();
    group->AddChild(nested.release());
    second->AddChild(group.release());
    // Also lists the source in the second page's clone list, which removal must empty.
    PageAddClone(second, source);
    doc.UpdateItemLinks();
    EXPECT_EQ(nestedClone->m_pSource, source);
    std::size_t before = second->GetChildren().size();
    EXPECT_TRUE(doc.RemoveItemReferences(source));
    EXPECT_EQ(second->GetChildren().size(), before - 1); // the top-level clone is gone
    EXPECT_EQ(nestedClone->m_pSource, nullptr);          // the nested one lost its source
    EXPECT_EQ(PageHasClone(second, source), 0);
    // Nothing refers to the source any more, so a second call returns false.
    EXPECT_FALSE(doc.RemoveItemReferences(source));
    // a source id that finds nothing leaves no pointer
    nestedClone->m_nSourceId = GetObjectCounter() + 99;
    doc.UpdateItemLinks();
    EXPECT_EQ(nestedClone->m_pSource, nullptr);
    // no page lists anything now: the clones showing another source are found all the same
    for (const auto& p : doc.m_pages)
        ASSERT_TRUE(p->m_clones.empty());
    CItem* picture = CreateItem(ITEM_IMAGE);
    page->AddChild(picture);
    auto shows = [&](CImageCloneItem* c) {
        c->m_nSourceId = picture->m_nSerial;
        return c;
    };
    // With every clone list empty, removal must still find both clones of this picture by walking
    // the items.
    second->AddChild(shows(makeClone().release()));
    nestedClone->m_nSourceId = picture->m_nSerial;
    doc.UpdateItemLinks();
    ASSERT_EQ(nestedClone->m_pSource, picture);
    before = second->GetChildren().size();
    EXPECT_TRUE(doc.RemoveItemReferences(picture));
    EXPECT_EQ(second->GetChildren().size(), before - 1);
    EXPECT_EQ(nestedClone->m_pSource, nullptr);
}

// Each case writes values no save writes, either through the model or by overwriting int32 runs in
// the saved bytes, and opening must fail with one message.
TEST(DocumentHostile, LoopsSeparatorsAndHugeCounts)
{
    struct Case {
        const char* what;
        std::function<void(CKJDoc&)> spoil;
        // values no save writes, put into the saved bytes over the markers spoil set
        std::vector<std::int32_t> markers = {}, values = {};
    } cases[] = {
        {"folder loop",
         [](CKJDoc& d) {
             auto a = std::make_unique<CFolder>();
             auto b = std::make_unique<CFolder>();
             a->m_strBaseName = "a";
             b->m_strBaseName = "b";
             // Each folder names the other as parent, making a loop.
             a->m_nParentId = b->m_nSerial;
             b->m_nParentId = a->m_nSerial;
             d.m_folders.push_back(std::move(a));
             d.m_folders.push_back(std::move(b));
         }},
        {"folder with separator",
         [](CKJDoc& d) {
             auto a = std::make_unique<CFolder>();
             a->m_strBaseName = "x/y";
             d.m_folders.push_back(std::move(a));
         }},
        {"dot-dot folder",
         [](CKJDoc& d) {
             auto a = std::make_unique<CFolder>();
             a->m_strBaseName = "..";
             d.m_folders.push_back(std::move(a));
         }},
        {"page leaving the folder", [](CKJDoc& d) { d.m_pages.front()->m_strBaseName = "../evil"; }},
        {"absurd item height",
         [](CKJDoc& d) {
             // Distinct odd values make the two fields findable as one run in the bytes, where the
             // height is then replaced by an absurd value.
             d.m_pages.front()->GetChild(0)->m_nWidth = 43217;
             d.m_pages.front()->GetChild(0)->m_nHeight = 43218;
         },
         {43217, 43218},
         {43217, 2000000000}},
        {"absurd margin",
         [](CKJDoc& d) {
             CItem* i = d.m_pages.front()->GetChild(1);
             i->m_margin.m_bTop = 1;
             i->m_margin.m_nLeft = 43217;
             i->m_margin.m_nTop = 43218;
         },
         {43217, 43218},
         {43217, -1900000000}},
        {"absurd style padding",
         [](CKJDoc& d) {
             // the second copies stand: padding, then border width
             d.m_styles.m_styles[3].m_nPadding = 43218;
             d.m_styles.m_styles[3].m_nBorderWidth = 43217;
         },
         {43218, 43217},
         {1 << 30, 43217}},
        {"site file with backslash",
         [](CKJDoc& d) {
             auto f = std::make_unique<CFileRecord>();
             f->m_strBaseName = "..\\x";
             d.m_fileRecords.push_back(std::move(f));
         }},
    };
    for (const Case& c : cases) {
        CKJDoc doc;
        doc.OnNewDocument();
        c.spoil(doc);
        std::vector<BYTE> bytes = SaveToBytes(doc);
        if (!c.markers.empty()) {
            ASSERT_TRUE(ReplaceInt32Run(bytes, c.markers, c.values)) << c.what;
        }
        MessageRecorder messages;
        CKJDoc other;
        EXPECT_FALSE(OpenBytes(other, bytes)) << c.what;
        EXPECT_EQ(messages.texts.size(), 1u) << c.what;
    }
    // an unknown item type code inside a page
    {
        CKJDoc doc;
        doc.OnNewDocument();
        CItem* item = doc.m_pages.front()->GetChild(0);
        std::vector<BYTE> bytes = SaveToBytes(doc);
        // the group writes the child's type code, then the child's record starts with its
        // type and serial
        std::int32_t pattern[3] = {item->m_nType, item->m_nType, item->m_nSerial};
        auto it = std::search(bytes.begin(), bytes.end(), reinterpret_cast<BYTE*>(pattern),
                              reinterpret_cast<BYTE*>(pattern) + 12);
        ASSERT_NE(it, bytes.end());
        std::int32_t unknown = 999;
        std::memcpy(&*it, &unknown, 4);
        MessageRecorder messages;
        CKJDoc other;
        EXPECT_FALSE(OpenBytes(other, bytes));
        EXPECT_EQ(messages.texts.size(), 1u);
        EXPECT_TRUE(other.m_pages.empty());
    }
    // a huge list count is refused before anything is allocated
    CKJDoc doc;
    doc.OnNewDocument();
    std::vector<BYTE> bytes = SaveToBytes(doc);
    std::size_t at = OffsetOfTextureCount(doc);
    std::int32_t huge = 0x7FFFFFF0;
    std::memcpy(bytes.data() + at, &huge, 4);
    MessageRecorder messages;
    CKJDoc other;
    EXPECT_FALSE(OpenBytes(other, bytes));
    EXPECT_EQ(messages.texts.size(), 1u);
}

} // namespace

namespace {
// An edit scope whose snapshot throws must leave the undo list as it was and no edit open.
TEST(DocumentUndo, FailedSnapshotLosesNothing)
{
    CKJDoc doc;
    doc.OnNewDocument();
    CPage* page = doc.m_pages.front().get();
    {
        CEditScope scope(doc, page, page, nullptr, "Move");
        page->m_keywords.FromUtf8("moved");
    }
    std::size_t size = doc.UndoRecordsForTests().GetTotalSize();
    FailingItem failing;
    // The item's writer fails while the scope takes its snapshot, so the constructor throws.
    EXPECT_ANY_THROW(CEditScope(doc, page, page, &failing, "Resize"));
    ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), 1u);
    EXPECT_EQ(doc.UndoRecordsForTests().GetTotalSize(), size);
    EXPECT_EQ(doc.UndoRecordsForTests().GetHead()->m_strDescription, "Move");
    // the scope that could not take its snapshot left no edit open: the next one records
    EXPECT_FALSE(doc.IsEditing());
    {
        // A later scope records normally, so the failed one left no open state behind.
        CEditScope scope(doc, page, page, nullptr, "Rename");
        page->m_keywords.FromUtf8("renamed");
    }
    ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), 2u);
    EXPECT_EQ(doc.UndoRecordsForTests().GetHead()->m_strDescription, "Rename");
}
} // namespace
