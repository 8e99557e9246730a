// Damaged copies of the installed tutorial and templates: one bad count or length early in
// the file is refused with a message that says where and where earlier saves are, or the
// project opens with every page; never an empty project behind a message about the extras.
#include "DocTestSupport.h"

#include "app/Samples.h"
#include "document/ExtensionSection.h"
#include "document/KJDoc.h"
#include "document/SafeSave.h"
#include "document/SampleSites.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemLink.h"
#include "model/Page.h"
#include "model/SiteObject.h"
#include "model/SizeLimits.h"
#include "model/Clipboard.h"
#include "model/GroupItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/items/ParagraphItem.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <set>

namespace damaged_project_test {

using namespace doctest;

namespace {

// A shipped project as the program folder receives it, and the document it was made from
// (the same serials, so that a change to the document shows where its bytes lie).
struct Shipped {
    const char* file;
    void (*build)(CKJDoc&);
};

std::vector<Shipped> ShippedProjects()
{
    std::vector<Shipped> all{{"examples/Tutorial.kjproj", BuildTutorialSite}};
    for (const SampleTemplate& t : SampleTemplates())
        all.push_back({t.fileName, t.build});
    return all;
}

std::vector<BYTE> Bytes(const QByteArray& a) { return std::vector<BYTE>(a.begin(), a.end()); }

// The first byte where a and b differ (the size of the shorter when one begins the other).
std::size_t FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

// Where a count or length lies: the first byte that a change of the document moves.
std::size_t OffsetOfChange(CKJDoc& doc, int counter, const std::function<void(CKJDoc&)>& change,
                           const std::function<void(CKJDoc&)>& undo)
{
    const std::vector<BYTE> before = SaveAtCounter(doc, counter);
    change(doc);
    const std::vector<BYTE> after = SaveAtCounter(doc, counter);
    undo(doc);
    EXPECT_EQ(SaveAtCounter(doc, counter), before) << "the change was taken back";
    return FirstDifference(before, after);
}

// The last paragraph of the pages: its links count lies among the pages' bytes.
CParagraphItem* LastParagraph(CKJDoc& doc)
{
    CItemList all;
    for (auto& p : doc.m_pages) {
        all.push_back(p.get());
        p->CollectItems(all);
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (auto* para = dynamic_cast<CParagraphItem*>(*it))
            return para;
    return nullptr;
}

struct Damage {
    const char* what;
    std::size_t at;
    std::vector<BYTE> bytes; // written over the file at `at`
    std::int32_t held;       // the value the file holds there, of heldSize bytes
    std::size_t heldSize;
};

// Every damage this test makes to one shipped project, found on the document it was built from.
std::vector<Damage> DamagesOf(const Shipped& s, const std::vector<BYTE>& shipped)
{
    std::vector<Damage> out;
    const int before = GetObjectCounter();
    SetObjectCounter(0);
    CKJDoc doc;
    s.build(doc);
    const int counter = GetObjectCounter();
    SetObjectCounter(std::max(before, counter));
    // the same layout as the file shipped (a few values of the text styles are drawn by lot)
    EXPECT_EQ(SaveAtCounter(doc, counter).size(), shipped.size());

    // the page count: the first byte that differs when the pages are taken away
    COwnedList<CPage> pages;
    const std::size_t pageCount = OffsetOfChange(
        doc, counter, [&](CKJDoc& d) { pages.swap(d.m_pages); }, [&](CKJDoc& d) { pages.swap(d.m_pages); });
    const std::int32_t pageTotal = std::int32_t(doc.m_pages.size());
    out.push_back({"page count -1", pageCount, {0xFF, 0xFF, 0xFF, 0xFF}, pageTotal, 4});
    out.push_back({"page count -7", pageCount, {0xF9, 0xFF, 0xFF, 0xFF}, pageTotal, 4});

    // the length byte of the first header band's link address
    CItemLink& link = doc.m_headerBands.front()->m_link;
    const CString url = link.m_strUrl;
    const std::size_t length = OffsetOfChange(
        doc, counter, [&](CKJDoc&) { link.m_strUrl += "x"; }, [&](CKJDoc&) { link.m_strUrl = url; });
    EXPECT_LT(length, shipped.size());
    if (length < shipped.size()) {
        for (BYTE add : {BYTE(1), BYTE(3), BYTE(0x40)})
            out.push_back({"band link length changed", length, {BYTE(shipped[length] + add)}, url.GetLength(), 1});
        out.push_back({"band link length 0xFF", length, {0xFF}, url.GetLength(), 1});
    }

    // the links count of a paragraph
    if (CParagraphItem* para = LastParagraph(doc)) {
        const WORD next = para->m_links.empty() ? WORD(0) : WORD(para->m_links.rbegin()->first + 1);
        const std::size_t links = OffsetOfChange(
            doc, counter, [&](CKJDoc&) { para->m_links[next] = std::make_unique<CItemLink>(); },
            [&](CKJDoc&) { para->m_links.erase(next); });
        out.push_back(
            {"paragraph links count -1", links, {0xFF, 0xFF, 0xFF, 0xFF}, std::int32_t(para->m_links.size()), 4});
    }
    return out;
}

// The item stream of the group's selected children, as a copy writes it.
std::vector<BYTE> SelectionStream(const CGroupItem& group)
{
    CMemFile stream;
    CArchive ar(&stream, CArchive::store);
    WriteSelection(group, ar, false);
    ar.Close();
    return stream.Bytes();
}

} // namespace

TEST(DamagedProject, ABadCountOrLengthIsRefusedOrOpensWithEveryPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteSampleProjects(CString::FromQString(dir.path() + QLatin1Char('/'))));
    const CString backups = project::BackupFolder();
    int refused = 0, whole = 0, paragraphCases = 0;
    for (const Shipped& s : ShippedProjects()) {
        SCOPED_TRACE(s.file);
        const QString file = std::strchr(s.file, '/') ? QString::fromLatin1(s.file)
                                                      : QStringLiteral("templates/") + QString::fromLatin1(s.file);
        const std::vector<BYTE> shipped = Bytes(ReadFileBytes(dir.filePath(file)));
        ASSERT_GT(shipped.size(), 1000u);
        CKJDoc sound;
        ASSERT_TRUE(OpenBytes(sound, shipped));
        const std::size_t pages = sound.m_pages.size();
        ASSERT_GT(pages, 1u);
        for (const Damage& d : DamagesOf(s, shipped)) {
            SCOPED_TRACE(::testing::Message() << d.what << " at " << d.at);
            ASSERT_LE(d.at + d.bytes.size(), shipped.size());
            // the shipped file holds there what the document says
            std::int32_t held = 0;
            std::memcpy(&held, &shipped[d.at], d.heldSize);
            EXPECT_EQ(held, d.held);
            std::vector<BYTE> damaged = shipped;
            std::memcpy(&damaged[d.at], d.bytes.data(), d.bytes.size());
            ASSERT_NE(damaged, shipped);
            paragraphCases += std::strstr(d.what, "paragraph") != nullptr;

            MessageRecorder messages;
            CKJDoc doc;
            if (OpenBytes(doc, damaged)) {
                ++whole;
                EXPECT_EQ(doc.m_pages.size(), pages) << "opened, but without all of its pages";
                for (const CString& m : messages.texts)
                    EXPECT_EQ(m.Find("extra settings"), -1) << m.GetString();
                continue;
            }
            ++refused;
            ASSERT_EQ(messages.texts.size(), 1u);
            const CString& m = messages.texts[0];
            EXPECT_NE(m.Find("p.kjproj"), -1) << m.GetString();
            EXPECT_NE(m.Find("The project is damaged"), -1) << m.GetString();
            EXPECT_NE(m.Find(CString::Formatted("of %zu.", shipped.size())), -1) << m.GetString();
            EXPECT_NE(m.Find(backups), -1) << "names the backup folder: " << m.GetString();
            EXPECT_EQ(m.Find("extra settings"), -1) << m.GetString();
            EXPECT_TRUE(doc.m_pages.empty());
            EXPECT_TRUE(doc.m_headerBands.empty());
        }
    }
    EXPECT_GE(paragraphCases, 1) << "a shipped project has a paragraph";
    // a negative page count can only be refused: at least those were
    EXPECT_GE(refused, 2 * int(ShippedProjects().size()));
    RecordProperty("refused", refused);
    RecordProperty("opened_whole", whole);
}

// Bytes after the layout that are no section of ours, in a file that otherwise reads: the
// layout was read wrong, so the project is refused rather than opened with default extras.
TEST(DamagedProject, BytesAfterTheLayoutThatAreNoSectionAreRefused)
{
    CKJDoc original;
    BuildRichProject(original);
    const std::vector<BYTE> bytes = SaveToBytes(original);
    const auto marker = std::search(bytes.begin(), bytes.end(), project::kExtraMarkerV2, project::kExtraMarkerV2 + 8);
    ASSERT_NE(marker, bytes.end());
    const std::vector<BYTE> core(bytes.begin(), marker);
    struct Case {
        const char* what;
        std::vector<BYTE> tail;
        bool opens;
    } cases[] = {
        {"nothing after the layout", {}, true},
        {"a whole section", std::vector<BYTE>(marker, bytes.end()), true},
        {"the section cut inside its marker", std::vector<BYTE>(marker, marker + 5), true},
        {"three stray bytes", {1, 2, 3}, false},
        {"a page's worth of other bytes", std::vector<BYTE>(core.begin() + 100, core.begin() + 4000), false},
        {"a marker of nobody's", {'T', 'S', 'L', 'X', 'T', 'R', 'A', '9', 0, 0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> file = core;
        file.insert(file.end(), c.tail.begin(), c.tail.end());
        MessageRecorder messages;
        CKJDoc doc;
        EXPECT_EQ(OpenBytes(doc, file), c.opens);
        if (c.opens) {
            EXPECT_EQ(doc.m_pages.size(), original.m_pages.size());
            continue;
        }
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_NE(messages.texts[0].Find(CString::Formatted("stopped at byte %zu of %zu.", core.size(), file.size())),
                  -1)
            << messages.texts[0].GetString();
        EXPECT_TRUE(doc.m_pages.empty());
    }
}

// A list of items writes each one's type code before its record, which begins with the code
// again. Where the two differ the item would be read as one class and saved under the
// code of another, and the save would not open: the project is refused as damaged, and a
// paste of such an item stream pastes nothing. Every kind of the project of every kind, its
// second copy changed to the code of another kind, and a GIF and an Image (one class, two
// codes) swapped.
TEST(DamagedProject, AnItemWhoseTypeDiffersFromItsSecondCopyIsRefused)
{
    CKJDoc original;
    BuildRichProject(original);
    // an Image and a GIF: one class under two codes
    original.m_pages.front()->AddChild(CreateItem(ITEM_IMAGE));
    CItem* gif = CreateItem(ITEM_GIF);
    gif->m_nType = ITEM_GIF; // as a GIF's record sets it
    original.m_pages.front()->AddChild(gif);
    const std::vector<BYTE> bytes = SaveToBytes(original);
    auto int32 = [](std::int32_t v) {
        std::vector<BYTE> b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    };
    // Where an item's record starts in bytes: its code, the code again, its serial.
    auto recordOf = [&](const std::vector<BYTE>& in, const CItem& item) -> std::size_t {
        std::vector<BYTE> pattern = int32(item.m_nType);
        for (std::int32_t v : {std::int32_t(item.m_nType), std::int32_t(item.m_nSerial)}) {
            const std::vector<BYTE> b = int32(v);
            pattern.insert(pattern.end(), b.begin(), b.end());
        }
        const auto at = std::search(in.begin(), in.end(), pattern.begin(), pattern.end());
        return at == in.end() ? std::string::npos : std::size_t(at - in.begin()) + 4;
    };
    // Another code whose class the factory makes.
    auto otherCode = [](int type) {
        if (type == ITEM_GIF)
            return int(ITEM_IMAGE);
        if (type == ITEM_IMAGE)
            return int(ITEM_GIF);
        for (int next = type % 46 + 1;; next = next % 46 + 1)
            if (std::unique_ptr<CItem>(CreateItem(next)))
                return next;
    };
    CItemList items;
    original.CollectAllItems(items);
    std::set<int> kinds;
    for (const CItem* item : items) {
        // pages, bands and masters stand in lists of their own kind, with no code before them
        const bool listed =
            item->m_nType != ITEM_PAGE && item->m_nType != ITEM_HEADER_FOOTER && item->m_nType != ITEM_MASTER;
        if (!listed || !kinds.insert(item->m_nType).second)
            continue;
        SCOPED_TRACE(::testing::Message() << "type " << item->m_nType);
        const std::size_t at = recordOf(bytes, *item);
        ASSERT_NE(at, std::string::npos);
        std::vector<BYTE> damaged = bytes;
        const std::vector<BYTE> other = int32(otherCode(item->m_nType));
        std::copy(other.begin(), other.end(), damaged.begin() + std::ptrdiff_t(at));
        MessageRecorder messages;
        CKJDoc doc;
        EXPECT_FALSE(OpenBytes(doc, damaged));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_NE(messages.texts[0].Find("The project is damaged"), -1) << messages.texts[0].GetString();
        EXPECT_TRUE(doc.m_pages.empty());
    }
    EXPECT_GE(kinds.size(), 40u) << "the project of every kind";
    EXPECT_TRUE(kinds.count(ITEM_GIF) && kinds.count(ITEM_IMAGE));

    // The same in an item stream of the clipboard: nothing is pasted.
    CGroupItem& page = *original.m_pages.front();
    for (std::size_t i = 0; i < page.GetChildren().size(); ++i)
        page.GetChild(int(i))->m_bSelected = 1;
    const std::vector<BYTE> copied = SelectionStream(page);
    CGroupItem sound, target;
    int counter = 1;
    ASSERT_EQ(PasteItemStream(sound, copied.data(), copied.size(), counter, true), page.GetChildCount());
    const CItem& first = *page.GetChild(0);
    const std::size_t at = recordOf(copied, first);
    ASSERT_NE(at, std::string::npos);
    std::vector<BYTE> damaged = copied;
    const std::vector<BYTE> other = int32(otherCode(first.m_nType));
    std::copy(other.begin(), other.end(), damaged.begin() + std::ptrdiff_t(at));
    EXPECT_EQ(PasteItemStream(target, damaged.data(), damaged.size(), counter, true), -1);
    EXPECT_EQ(target.GetChildCount(), 0);
}

// A size beyond what a project holds would make a save the open refuses: an item stream
// that carries one, at any depth, pastes it held to what a project holds, and a project
// holding the paste saves into a file that opens. Every size of the item's record that the
// open checks, each alone.
TEST(DamagedProject, APasteOfASizeBeyondTheLimitsIsHeldToThem)
{
    const struct {
        const char* what;
        std::function<std::int32_t&(CItem&)> field;
        int limit;
    } fields[] = {
        {"the width", [](CItem& i) -> std::int32_t& { return i.m_nWidth; }, kMaxLayoutDistance},
        {"the x", [](CItem& i) -> std::int32_t& { return i.m_nX; }, kMaxLayoutDistance},
        {"the padding", [](CItem& i) -> std::int32_t& { return i.m_nPadding; }, kMaxLayoutDistance},
        {"the letter spacing", [](CItem& i) -> std::int32_t& { return i.m_nLetterSpacing; }, kMaxLayoutDistance},
        {"the corner radius", [](CItem& i) -> std::int32_t& { return i.m_nBorderRadius; }, kMaxLayoutDistance},
        {"the font size", [](CItem& i) -> std::int32_t& { return i.m_nFontSize; }, kMaxFontSize},
        {"the border on all sides", [](CItem& i) -> std::int32_t& { return i.m_borders[BORDER_ALL].m_nWidth; },
         kMaxLayoutDistance},
        {"the left border", [](CItem& i) -> std::int32_t& { return i.m_borders[BORDER_LEFT].m_nWidth; },
         kMaxLayoutDistance},
        {"the top border", [](CItem& i) -> std::int32_t& { return i.m_borders[BORDER_TOP].m_nWidth; },
         kMaxLayoutDistance},
        {"the right border", [](CItem& i) -> std::int32_t& { return i.m_borders[BORDER_RIGHT].m_nWidth; },
         kMaxLayoutDistance},
        {"the bottom border", [](CItem& i) -> std::int32_t& { return i.m_borders[BORDER_BOTTOM].m_nWidth; },
         kMaxLayoutDistance},
        {"the top margin", [](CItem& i) -> std::int32_t& { return i.m_margin.m_nTop; }, kMaxLayoutDistance},
        {"the right margin", [](CItem& i) -> std::int32_t& { return i.m_margin.m_nRight; }, kMaxLayoutDistance},
    };
    for (const auto& f : fields) {
        const struct {
            const char* what;
            std::int32_t value;
            int pasted;
        } cases[] = {
            {"at the limit", f.limit, f.limit},
            {"past it", f.limit + 1, f.limit},
            {"far past it", f.limit + f.limit / 2, f.limit},
            {"below it", -f.limit - 1, -f.limit},
            {"the largest", INT32_MAX, f.limit},
            {"the least", INT32_MIN, -f.limit},
        };
        for (const auto& c : cases) {
            for (const bool nested : {false, true}) {
                SCOPED_TRACE(::testing::Message() << f.what << " " << c.what << (nested ? ", inside a group" : ""));
                CGroupItem source;
                CItem* text = CreateItem(ITEM_TEXT);
                // found again in the bytes, and put past the limit there (a size the record keeps)
                const std::int32_t mark = f.limit > 54321 ? 54321 : 993;
                f.field(*text) = mark;
                CItem* outer = text;
                if (nested) {
                    auto* group = new CGroupItem;
                    group->AddChild(text);
                    outer = group;
                }
                outer->m_bSelected = 1;
                source.AddChild(outer);
                std::vector<BYTE> bytes = SelectionStream(source);
                // (a record may keep a copy of the field: each is put past the limit)
                const BYTE* m = reinterpret_cast<const BYTE*>(&mark);
                int found = 0;
                for (auto at = std::search(bytes.begin(), bytes.end(), m, m + 4); at != bytes.end();
                     at = std::search(at + 4, bytes.end(), m, m + 4)) {
                    std::memcpy(&*at, &c.value, 4);
                    ++found;
                }
                ASSERT_GT(found, 0) << "the mark is not in the bytes";
                CKJDoc doc;
                doc.OnNewDocument();
                CGroupItem& target = *doc.m_pages.front();
                const int before = target.GetChildCount();
                int counter = 1;
                ASSERT_EQ(PasteItemStream(target, bytes.data(), bytes.size(), counter, true), 1);
                CItem* pasted = target.GetChild(before);
                if (nested)
                    pasted = static_cast<CGroupItem*>(pasted)->GetChild(0);
                EXPECT_EQ(f.field(*pasted), c.pasted);
                MessageRecorder messages;
                CKJDoc reopened;
                EXPECT_TRUE(OpenBytes(reopened, SaveToBytes(doc)));
                EXPECT_TRUE(messages.texts.empty());
            }
        }
    }
}

// A file whose header is not a project's is no damaged project: it is told so plainly.
TEST(DamagedProject, AFileThatIsNoProjectIsToldSoPlainly)
{
    CKJDoc sound;
    sound.OnNewDocument();
    const std::vector<BYTE> whole = SaveToBytes(sound);
    const std::vector<BYTE> cut(whole.begin(), whole.begin() + 100);
    const char text[] = "just some text, not a project at all";
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        const char* start;
        bool damaged;
    } cases[] = {
        {"text", std::vector<BYTE>(text, text + sizeof text), "Unexpected file format in ", false},
        {"a header cut short", std::vector<BYTE>(whole.begin(), whole.begin() + 12), "An attempt was made", false},
        {"a project cut after 100 bytes", cut, "An attempt was made", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageRecorder messages;
        CKJDoc doc;
        EXPECT_FALSE(OpenBytes(doc, c.bytes));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0].Find(c.start), 0) << messages.texts[0].GetString();
        EXPECT_EQ(messages.texts[0].Find("The project is damaged") != -1, c.damaged) << messages.texts[0].GetString();
    }
}

} // namespace damaged_project_test
