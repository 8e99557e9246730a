// An edit on a large page takes no fresh memory for its undo record: a block above the C
// library's mapping threshold is mapped afresh for every allocation and touched page by
// page, a page fault every 4 kB, so each edit would cost as much as the whole page's record
// in faults alone. Counted by the page faults of the edits themselves, on pages whose
// records lie below and above the threshold.
#include "DocTestSupport.h"

#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "framework/core/KeptState.h"
#include "model/CanvasLooks.h"
#include "model/FillStyle.h"
#include "model/GroupItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace edit_memory_test {

// The threshold the test sets: blocks from this size on are mapped apart.
constexpr std::size_t kThreshold = std::size_t(2) << 20;

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Boxes, paragraphs and headings in turn put on the page; the boxes' fills are what the
// edits change.
void PutItems(CPage& page, int items)
{
    page.m_nWidth = std::max(page.m_nWidth, 1000);
    page.m_nHeight = std::max(page.m_nHeight, 40 * (items / 40 + 1));
    for (int i = 0; i < items; ++i) {
        CItem* item = nullptr;
        if (i % 3 == 0) {
            auto* box = new CGroupItem;
            box->m_pFill = std::make_unique<CFillStyle>();
            box->m_pFill->m_crColor = RGB(40 + i % 200, 90, 160);
            item = box;
        } else {
            item = CreateItem(i % 3 == 1 ? ITEM_PARAGRAPH : ITEM_HEADING);
            item->m_strText = CWString(u"Text of a cell");
        }
        item->m_bPositioned = 1;
        item->m_nX = (i % 40) * 25;
        item->m_nY = (i / 40) * 40;
        item->m_nWidth = 23;
        item->m_nHeight = 38;
        page.AddChild(item);
    }
}

// A page of such items.
CPage* AddPageOfItems(CKJDoc& doc, int items)
{
    auto page = std::make_unique<CPage>();
    page->m_strBaseName = "big";
    page->m_strExtension = ".html";
    PutItems(*page, items);
    doc.m_pages.push_back(std::move(page));
    return doc.m_pages.back().get();
}

// Undoes the newest records, as many as pages holds (the first page before each edit,
// oldest first) and the stack kept: each must give back the page as it was before its edit,
// byte for byte. Returns how many were undone.
std::size_t UndoEachGivingBackItsPage(CKJDoc& doc, const std::vector<CDataBlock>& pages)
{
    std::size_t undone = 0;
    while (doc.UndoRecordsForTests().GetCount() > 0 && undone < pages.size()) {
        if (!doc.Undo().restored) {
            ADD_FAILURE() << "undo " << undone + 1 << " restored nothing";
            break;
        }
        ++undone;
        CDataBlock now;
        CKJDoc::WriteSnapshot(*doc.m_pages.front(), now);
        const CDataBlock& was = pages[pages.size() - undone];
        EXPECT_TRUE(now.Size() == was.Size() && std::memcmp(now.Data(), was.Data(), was.Size()) == 0)
            << "undo " << undone << " did not give back the page before its edit";
    }
    return undone;
}

struct Measured {
    std::size_t recordBytes = 0;
    double faultsPerEdit = 0;
};

// Edits of one box's colour as the selection's commands make them (the page's snapshot,
// the box marked); each record checked to hold the page's bytes from before its edit.
Measured EditOften(int items)
{
    CKJDoc doc;
    CPage* page = AddPageOfItems(doc, items);
    CItem* box = page->GetChild(items / 2 - (items / 2) % 3);
    // every edit a change: one that leaves the bytes as they were records no step
    int edits = 0;
    auto edit = [&] {
        CEditScope scope(doc, page, page, nullptr, "Colour");
        scope.Touch(box);
        ++edits;
        box->m_pFill->m_crColor = RGB(edits % 256, 40, (edits / 256) % 256);
    };
    // Until the undo records fill their bound and the oldest make room for the newest: the
    // memory the records take is had once.
    std::size_t count = 0;
    for (int n = 0; n < 200 && (n < 4 || doc.UndoRecordsForTests().GetCount() > count); ++n) {
        count = doc.UndoRecordsForTests().GetCount();
        edit();
    }
    constexpr int kEdits = 8;
    Measured m;
    long faults = 0;
    for (int n = 0; n < kEdits; ++n) {
        CDataBlock before;
        CKJDoc::WriteSnapshot(*page, before);
        const long start = MinorFaults();
        edit();
        faults += MinorFaults() - start;
        const CUndoRecord* head = doc.UndoRecordsForTests().GetHead();
        EXPECT_TRUE(head && head->m_state.Size() == before.Size()
                    && std::memcmp(head->m_state.Data(), before.Data(), before.Size()) == 0)
            << items << " items, edit " << n << ": the record is not the page before the edit";
        m.recordBytes = before.Size();
    }
    m.faultsPerEdit = double(faults) / kEdits;
    // Undo gives back the colour before the last edit.
    const COLORREF last = box->m_pFill->m_crColor;
    EXPECT_TRUE(doc.Undo().restored);
    CItem* restored = doc.m_pages.front()->GetChild(items / 2 - (items / 2) % 3);
    EXPECT_NE(static_cast<CGroupItem*>(restored)->m_pFill->m_crColor, last);
    return m;
}

TEST(EditMemory, AnEditOnALargePageMapsNoFreshMemoryForItsRecord)
{
#if !defined(__GLIBC__) || defined(TESSEL_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the mapping threshold is the C library's";
#else
    const bool looks = canvas_looks::Enabled();
    kept_state::Set(KeptState::ItemLooks, true); // the page's snapshot notes each item's bytes, as in the designer
    mallopt(M_MMAP_THRESHOLD, int(kThreshold));
    // Below the threshold and twice and four times above it.
    for (int items : {400, 4000, 8000}) {
        const Measured m = EditOften(items);
        SCOPED_TRACE(testing::Message() << items << " items, records of " << m.recordBytes << " bytes");
        if (items == 400)
            EXPECT_LT(m.recordBytes, kThreshold);
        else
            EXPECT_GT(m.recordBytes, kThreshold);
        // Memory touched afresh for the record would be a fault every 4 kB of it.
        EXPECT_LT(m.faultsPerEdit, double(m.recordBytes) / 4096 / 4);
    }
    // Where the C library settles after a large open.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    kept_state::Set(KeptState::ItemLooks, looks);
#endif
}

// The process's anonymous memory in use, in bytes: what memory touched for the first time
// adds, a 4 kB page or a 2 MB page alike; -1 when it cannot be read.
std::int64_t ResidentAnonymousBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0)
            return std::int64_t(std::atoll(line.c_str() + 8)) * 1024;
    return -1;
}

// What one edit took of fresh memory.
struct Fresh {
    std::int64_t bytes = 0; // resident anonymous memory it added
    long faults = 0;
};

// The first edit after an open costs what a later one does: its record's memory is had
// with the open, sized by the page's record. A project made as File/New makes one, its home
// page holding the items, is saved and opened again; edits of a box's colour follow, as the
// selection's commands make them (the page's snapshot, the box marked), until the records
// fill the stack's bound, and one more, each record compared with the page before its edit,
// then undone. The first edit may take no more fresh memory than that later one (whose
// record is written into a dropped one's memory) but for an eighth of a record (the edit's
// own lists of where each item lies); records below and above the mapping threshold (2 MB
// set, as above), in the heap and in memory mapped apart. A record above the stack's bound
// drops the one before at once: the second edit, written into its memory, takes no more
// fresh memory than the first.
TEST(EditMemory, TheFirstEditAfterAnOpenMapsNoMoreFreshMemoryThanALaterOne)
{
#if !defined(__GLIBC__) || !defined(__linux__) || defined(TESSEL_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the mapping threshold is the C library's";
#else
    ASSERT_GE(ResidentAnonymousBytes(), 0);
    const bool looks = canvas_looks::Enabled();
    kept_state::Set(KeptState::ItemLooks, true);
    mallopt(M_MMAP_THRESHOLD, int(kThreshold));
    for (int items : {400, 8000, 16000}) {
        std::vector<BYTE> saved;
        {
            CKJDoc built;
            built.OnNewDocument();
            PutItems(*built.m_pages.front(), items);
            saved = doctest::SaveToBytes(built);
        }
        CKJDoc doc;
        ASSERT_TRUE(doctest::OpenBytes(doc, saved));
        CPage* page = doc.m_pages.front().get();
        const int first = page->GetChildCount() - items;
        const int at = first + items / 2 - (items / 2) % 3;
        auto* box = static_cast<CGroupItem*>(page->GetChild(at));
        ASSERT_TRUE(box->m_pFill);
        std::vector<Fresh> fresh;
        std::vector<CDataBlock> pages; // the page before each edit
        int edits = 0;
        auto edit = [&] {
            CDataBlock before;
            CKJDoc::WriteSnapshot(*page, before);
            const std::int64_t bytes = ResidentAnonymousBytes();
            const long faults = MinorFaults();
            {
                CEditScope scope(doc, page, page, nullptr, "Colour");
                scope.Touch(box);
                ++edits;
                box->m_pFill->m_crColor = RGB(edits % 256, 40, (edits / 256) % 256);
            }
            fresh.push_back({ResidentAnonymousBytes() - bytes, MinorFaults() - faults});
            const CUndoRecord* head = doc.UndoRecordsForTests().GetHead();
            EXPECT_TRUE(head && head->m_state.Size() == before.Size()
                        && std::memcmp(head->m_state.Data(), before.Data(), before.Size()) == 0)
                << items << " items, edit " << edits << ": the record is not the page before the edit";
            pages.push_back(std::move(before));
        };
        // The first edit, then edits until the records fill the stack's bound and the oldest
        // make room for the newest; the later one is the next.
        std::size_t count = 0;
        for (int n = 0; n < 200 && (n < 4 || doc.UndoRecordsForTests().GetCount() > count); ++n) {
            count = doc.UndoRecordsForTests().GetCount();
            edit();
        }
        edit();
        const std::size_t record = pages.back().Size();
        SCOPED_TRACE(testing::Message() << items << " items, records of " << record << " bytes; fresh memory of the "
                                        << "first edit " << fresh.front().bytes << " bytes (" << fresh.front().faults
                                        << " faults), of edit " << edits << " " << fresh.back().bytes << " bytes ("
                                        << fresh.back().faults << " faults)");
        if (items == 400)
            EXPECT_LT(record, kThreshold);
        else
            EXPECT_GT(record, kThreshold);
        const std::int64_t later = std::max<std::int64_t>(fresh.back().bytes, 0) + std::int64_t(record / 8);
        EXPECT_LE(fresh.front().bytes, later);
        if (items == 16000) {
            EXPECT_GT(record, CUndoStack::kSizeLimit);
            EXPECT_LE(fresh[1].bytes, later) << "the second edit, " << fresh[1].faults << " faults";
        }
        // Undone newest first, as far as the stack's bound kept the records (one alone above it).
        EXPECT_GE(UndoEachGivingBackItsPage(doc, pages), record > CUndoStack::kSizeLimit ? 1u : 2u);
    }
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    kept_state::Set(KeptState::ItemLooks, looks);
#endif
}

TEST(EditMemory, RecordsWrittenIntoReusedMemoryHoldThePageOrItemAsItWas)
{
    // Records of a whole page (megabytes) and of one item (a few hundred bytes) in turn, so
    // that each is written into the memory the other left: every record holds exactly the
    // bytes of what it snapshotted before its edit, keeps no more than twice its size, and
    // the undos give back each state in turn.
    CKJDoc doc;
    AddPageOfItems(doc, 3000);
    int edits = 0;
    {
        // One edit undone first: the page is then laid out as a page read back is.
        CEditScope scope(doc, doc.m_pages.front().get(), doc.m_pages.front().get(), nullptr, "Colour");
        scope.Touch(doc.m_pages.front()->GetChild(1500));
        static_cast<CGroupItem*>(doc.m_pages.front()->GetChild(1500))->m_pFill->m_crColor = RGB(1, 2, 3);
    }
    ASSERT_TRUE(doc.Undo().restored);
    CPage* page = doc.m_pages.front().get();
    CItem* box = page->GetChild(1500);
    std::vector<CDataBlock> pages; // the page before each edit
    for (int n = 0; n < 12; ++n) {
        const bool whole = n % 3 != 1;
        CDataBlock before, page0;
        CKJDoc::WriteSnapshot(whole ? static_cast<CItem&>(*page) : *box, before);
        CKJDoc::WriteSnapshot(*page, page0);
        pages.push_back(page0);
        {
            CEditScope scope(doc, page, page, whole ? nullptr : box, "Colour");
            scope.Touch(box);
            ++edits;
            static_cast<CGroupItem*>(box)->m_pFill->m_crColor = RGB(edits, 40, 200 - edits);
        }
        const CUndoRecord* head = doc.UndoRecordsForTests().GetHead();
        ASSERT_TRUE(head);
        EXPECT_TRUE(head->m_state.Size() == before.Size()
                    && std::memcmp(head->m_state.Data(), before.Data(), before.Size()) == 0)
            << "edit " << n << ": the record is not " << (whole ? "the page" : "the item") << " before the edit";
        EXPECT_LE(head->m_state.Capacity(), 2 * head->m_state.Size()) << "edit " << n;
    }
    // Undone newest first, as far as the stack's bound kept the records.
    EXPECT_GE(UndoEachGivingBackItsPage(doc, pages), 4u);
}

} // namespace edit_memory_test
