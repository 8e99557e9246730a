// A page's undo record made from the record before it (the unchanged items' bytes taken
// from there) holds exactly the page as it was before its edit: after edits of every kind,
// after changes made outside an edit that are no edit's to name (selection, upload states,
// layout), and Undo gives back each state in turn, byte for byte. Run with the sharing on
// and off; on, the records must really have been made from the ones before.
#include "DocTestSupport.h"

#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "document/SnapshotWriting.h"
#include "model/FillStyle.h"
#include "model/GroupItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/PublishContext.h"
#include "model/SiteObject.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItemBase.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace shared_snapshot_test {

namespace {

// Flowing paragraphs first (the layout places them one below the other), then positioned
// items of many kinds, a box among every few, and a box holding an item.
constexpr int kFlowing = 3;
constexpr int kPositioned = 36;
const int kKinds[] = {ITEM_GROUP,     ITEM_PARAGRAPH, ITEM_HEADING,       ITEM_TEXT,
                      ITEM_LINK,      ITEM_SHAPE,     ITEM_CHECK_BOX,     ITEM_INPUT_FIELD,
                      ITEM_TEXT_AREA, ITEM_LIST,      ITEM_SUBMIT_BUTTON, ITEM_RADIO_CHOICE};

CPage* AddPage(CKJDoc& doc)
{
    auto page = std::make_unique<CPage>();
    page->m_strBaseName = "shared";
    page->m_strExtension = ".html";
    page->m_nWidth = 1000;
    page->m_nHeight = 900;
    for (int i = 0; i < kFlowing; ++i) {
        CItem* flowing = CreateItem(ITEM_PARAGRAPH);
        flowing->m_strText = CWString(u"A flowing paragraph");
        flowing->m_bPositioned = 0;
        flowing->m_nWidth = 300;
        flowing->m_nHeight = 30;
        page->AddChild(flowing);
    }
    for (int i = 0; i < kPositioned; ++i) {
        const int kind = kKinds[i % std::size(kKinds)];
        CItem* item = CreateItem(kind);
        if (kind == ITEM_GROUP) {
            item->m_pFill = std::make_unique<CFillStyle>();
            item->m_pFill->m_crColor = RGB(40, 90, 160);
        } else {
            item->m_strText = CWString(u"Cell text");
        }
        item->m_bPositioned = 1;
        item->m_nX = 320 + (i % 6) * 100;
        item->m_nY = 20 + (i / 6) * 60;
        item->m_nWidth = 90;
        item->m_nHeight = 40;
        page->AddChild(item);
    }
    auto* holder = new CGroupItem;
    holder->m_bPositioned = 1;
    holder->m_nX = 20;
    holder->m_nY = 600;
    holder->m_nWidth = 200;
    holder->m_nHeight = 100;
    CItem* inner = CreateItem(ITEM_TEXT);
    inner->m_strText = CWString(u"Inside");
    inner->m_bPositioned = 1;
    inner->m_nWidth = 100;
    inner->m_nHeight = 30;
    holder->AddChild(inner);
    page->AddChild(holder);
    doc.m_pages.push_back(std::move(page));
    CPage* added = doc.m_pages.back().get();
    added->LayoutChildren();
    return added;
}

CItem* Positioned(CPage& page, int i) { return page.GetChild(kFlowing + i); }
CItem* Box(CPage& page, int i) { return Positioned(page, int(std::size(kKinds)) * i); }
CGroupItem* Holder(CPage& page) { return static_cast<CGroupItem*>(page.GetChild(page.GetChildCount() - 1)); }

bool Same(const CDataBlock& a, const CDataBlock& b)
{
    return a.Size() == b.Size() && (a.Size() == 0 || std::memcmp(a.Data(), b.Data(), a.Size()) == 0);
}

CDataBlock PageBytes(CPage& page)
{
    CDataBlock bytes;
    CKJDoc::WriteSnapshot(page, bytes);
    return bytes;
}

// One step: what happens outside an edit first (nothing for most), then the edit itself,
// over the page and naming what it changes, as the selection's commands make it.
struct Step {
    const char* name;
    std::function<void(CKJDoc&, CPage&)> outside;
    std::function<void(CEditScope&, CPage&)> edit;
};

int g_colour = 0;

void Colour(CEditScope& scope, CPage& page, int box)
{
    CItem* item = Box(page, box);
    scope.Touch(item);
    item->m_pFill->m_crColor = RGB(++g_colour % 256, 30, 200);
}

// A positioned item of the kind with the text, at box.
CItem* Made(int kind, const char16_t* text, const CRect& box)
{
    CItem* item = CreateItem(kind);
    item->m_strText = CWString(text);
    item->m_bPositioned = 1;
    item->m_nX = box.left;
    item->m_nY = box.top;
    item->m_nWidth = box.Width();
    item->m_nHeight = box.Height();
    return item;
}

const std::vector<Step>& Steps()
{
    static const std::vector<Step> steps = {
        {"colour of a box", nullptr, [](CEditScope& s, CPage& p) { Colour(s, p, 1); }},
        {"the same box again", nullptr, [](CEditScope& s, CPage& p) { Colour(s, p, 1); }},
        {"move", nullptr,
         [](CEditScope& s, CPage& p) {
             CItem* item = Positioned(p, 7);
             s.Touch(item);
             item->m_nX += 7;
             item->m_nY += 3;
         }},
        {"resize", nullptr,
         [](CEditScope& s, CPage& p) {
             CItem* item = Positioned(p, 8);
             s.Touch(item);
             item->m_nWidth += 11;
             item->m_nHeight += 5;
         }},
        {"text", nullptr,
         [](CEditScope& s, CPage& p) {
             CItem* item = Positioned(p, 9);
             s.Touch(item);
             item->m_strText.FromUtf8(CString::Formatted("Another text, number %d", ++g_colour).GetString());
         }},
        {"a flowing paragraph grows: the layout moves those below it", nullptr,
         [](CEditScope& s, CPage& p) {
             CItem* item = p.GetChild(0);
             s.Touch(item);
             item->m_strText.FromUtf8(
                 CString::Formatted("A flowing paragraph grown to hold more words than one line of it holds, "
                                    "so many more words that the page's whole width cannot hold them on one "
                                    "line, and then some more words again, on and on, to be sure of it all, "
                                    "for the paragraphs after it to move down the page: number %d",
                                    ++g_colour)
                     .GetString());
         }},
        {"a colour after the one below the grown paragraph moved", nullptr,
         [](CEditScope& s, CPage& p) { Colour(s, p, 2); }},
        {"selected outside an edit, then a colour",
         [](CKJDoc&, CPage& p) {
             Positioned(p, 5)->m_bSelected = 1;
             Positioned(p, 6)->m_bSelected = 1;
         },
         [](CEditScope& s, CPage& p) { Colour(s, p, 0); }},
        {"unselected outside an edit, then a colour", [](CKJDoc&, CPage& p) { Positioned(p, 5)->m_bSelected = 0; },
         [](CEditScope& s, CPage& p) { Colour(s, p, 1); }},
        {"selected inside a box outside an edit, then a colour",
         [](CKJDoc&, CPage& p) { Holder(p)->GetChild(0)->m_bSelected = 1; },
         [](CEditScope& s, CPage& p) { Colour(s, p, 0); }},
        {"listed for upload by a generation, then a colour",
         [](CKJDoc&, CPage& p) {
             CPublishContext context;
             CItem* item = Positioned(p, 4);
             item->m_nUploadState = kUploadChanged;
             context.AddFile("/nonexistent/listed.png", "listed.png", kPublishFilePicture, &item->m_nUploadState);
         },
         [](CEditScope& s, CPage& p) { Colour(s, p, 2); }},
        {"an item inside a box", nullptr,
         [](CEditScope& s, CPage& p) {
             CItem* inner = Holder(p)->GetChild(0);
             s.Touch(inner);
             inner->m_nX += 9;
         }},
        {"an item put inside a box", nullptr,
         [](CEditScope& s, CPage& p) {
             CItem* item = Made(ITEM_TEXT, u"Also inside", CRect(10, 50, 90, 70));
             Holder(p)->AddChild(item);
             s.Touch(item);
         }},
        {"a colour after the box took it", nullptr, [](CEditScope& s, CPage& p) { Colour(s, p, 2); }},
        {"the text of an item inside a box", nullptr,
         [](CEditScope& s, CPage& p) {
             CItem* inner = Holder(p)->GetChild(0);
             s.Touch(inner);
             inner->m_strText.FromUtf8(CString::Formatted("Inside, number %d", ++g_colour).GetString());
         }},
        {"a colour after the text inside", nullptr, [](CEditScope& s, CPage& p) { Colour(s, p, 1); }},
        {"an item put on the page", nullptr,
         [](CEditScope& s, CPage& p) {
             CItem* item = Made(ITEM_HEADING, u"New", CRect(500, 800, 580, 830));
             p.InsertChild(kFlowing + 10, item);
             s.Touch(item);
         }},
        {"a colour after the insertion", nullptr, [](CEditScope& s, CPage& p) { Colour(s, p, 0); }},
        {"an item brought to the front", nullptr,
         [](CEditScope& s, CPage& p) {
             CItem* item = p.DetachChild(Positioned(p, 3));
             p.InsertChild(p.GetChildCount() - 1, item);
             s.Touch(item);
         }},
        {"an item taken away (the page named)", nullptr,
         [](CEditScope&, CPage& p) { delete p.DetachChild(Positioned(p, 11)); }},
        {"a colour after the removal", nullptr, [](CEditScope& s, CPage& p) { Colour(s, p, 1); }},
        {"a colour after one more", nullptr, [](CEditScope& s, CPage& p) { Colour(s, p, 2); }},
    };
    return steps;
}

// The steps twice through (the second round's records made from the first round's too), a
// record undone and the edit made anew on the way; then every record undone, newest first.
// Each record must hold the page as it was before its edit; gives the page after each of
// the last Undos.
std::vector<CDataBlock> EditAndUndo(bool shared)
{
    shared_snapshots::SetEnabled(shared);
    g_colour = 0;
    SetObjectCounter(1000); // the same serials in both runs
    CKJDoc doc;
    {
        // One edit undone first: the page is then laid out as a page read back is.
        CPage* page = AddPage(doc);
        CEditScope scope(doc, page, page, nullptr, "First");
        scope.Touch(Box(*page, 0));
        Box(*page, 0)->m_pFill->m_crColor = RGB(1, 2, 3);
    }
    EXPECT_TRUE(doc.Undo().restored);
    std::vector<CDataBlock> undone;
    std::size_t records = 0;
    for (int round = 0; round < 2; ++round)
        for (const Step& step : Steps()) {
            SCOPED_TRACE(step.name);
            CPage& page = *doc.m_pages.front();
            if (step.outside)
                step.outside(doc, page);
            const CDataBlock before = PageBytes(page);
            const int flowY = page.GetChild(1)->m_nY;
            const std::size_t count = doc.UndoRecordsForTests().GetCount();
            {
                CEditScope scope(doc, &page, &page, nullptr, step.name);
                step.edit(scope, page);
            }
            if (round == 0 && std::string(step.name).find("flowing") != std::string::npos) {
                PageBytes(page); // (the page lays out when it is next drawn or written)
                EXPECT_GT(page.GetChild(1)->m_nY, flowY) << "the layout moved nothing";
            }
            const CUndoRecord* head = doc.UndoRecordsForTests().GetHead();
            EXPECT_TRUE(head && doc.UndoRecordsForTests().GetCount() == count + 1) << "no record";
            EXPECT_TRUE(head && Same(head->m_state, before)) << "the record is not the page before the edit";
            ++records;
            if (round == 1) {
                // Undone at once (the record the next one would be made from) and made again:
                // the items the edit left alone are the objects they were (with the sharing
                // on, only those the edit changed are read)
                std::vector<const CItem*> objects;
                for (const auto& child : page.GetChildren())
                    objects.push_back(child.get());
                EXPECT_TRUE(doc.Undo().restored);
                CPage& back = *doc.m_pages.front();
                // (compared with the page the Undo gives with the sharing off, below: the
                // items this page is built with are not all laid out as a page read back is)
                undone.push_back(PageBytes(back));
                std::size_t same = 0;
                for (const auto& child : back.GetChildren())
                    same += std::find(objects.begin(), objects.end(), child.get()) != objects.end();
                if (shared && step.name != std::string("an item taken away (the page named)")) {
                    EXPECT_GE(same + 2, objects.size()) << "items the edit left alone were read anew";
                }
                CEditScope scope(doc, &back, &back, nullptr, step.name);
                step.edit(scope, back);
            }
            if (round == 0 && std::string(step.name) == "resize") {
                // Undone and made again: the record after an Undo is written whole.
                EXPECT_TRUE(doc.Undo().restored);
                undone.push_back(PageBytes(*doc.m_pages.front()));
                --records;
            }
        }
    while (doc.UndoRecordsForTests().GetCount() > 0 && records > 0) {
        EXPECT_TRUE(doc.Undo().restored);
        undone.push_back(PageBytes(*doc.m_pages.front()));
        --records;
    }
    EXPECT_EQ(records, 0u) << "records were dropped";
    shared_snapshots::SetEnabled(true);
    return undone;
}

} // namespace

// The records made with the sharing on and off hold the same bytes (each checked against the
// page before its edit), and Undo gives back the same pages from either.
TEST(SharedSnapshot, EveryRecordHoldsThePageBeforeItsEditAndUndoGivesTheSamePagesBack)
{
    shared_snapshots::ResetCounts();
    const std::vector<CDataBlock> whole = EditAndUndo(false);
    EXPECT_EQ(shared_snapshots::Counts().records, 0u) << "made from the one before with the sharing off";
    const std::vector<CDataBlock> shared = EditAndUndo(true);
    const shared_snapshots::Totals counts = shared_snapshots::Counts();
    // Made from the ones before, most items taken: not written whole each time.
    EXPECT_GE(counts.records, Steps().size());
    EXPECT_GT(counts.taken, 10 * counts.written);
    ASSERT_EQ(whole.size(), shared.size());
    EXPECT_GE(whole.size(), 2 * Steps().size());
    for (std::size_t i = 0; i < whole.size(); ++i)
        EXPECT_TRUE(Same(whole[i], shared[i])) << "Undo " << i + 1 << " gave back another page";
}

// An edit that changes nothing leaves no step, and the step below it stays the record the
// next one is made from: the edit after it takes its items' bytes from there, and its Undo
// gives the page of before.
TEST(SharedSnapshot, AnEditThatChangesNothingLeavesTheRecordBelowItToShare)
{
    shared_snapshots::SetEnabled(true);
    CKJDoc doc;
    CPage* page = AddPage(doc);
    {
        CEditScope scope(doc, page, page, nullptr, "First");
        Colour(scope, *page, 0);
    }
    const CDataBlock afterFirst = PageBytes(*page);
    {
        // named, but left as it was
        CEditScope scope(doc, page, page, nullptr, "Nothing");
        scope.Touch(Box(*page, 1));
    }
    ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), 1u) << "an edit that changed nothing left a step";
    shared_snapshots::ResetCounts();
    {
        CEditScope scope(doc, page, page, nullptr, "Second");
        Colour(scope, *page, 1);
    }
    const shared_snapshots::Totals counts = shared_snapshots::Counts();
    EXPECT_EQ(counts.records, 1u) << "the record was written whole";
    EXPECT_GT(counts.taken, counts.written);
    EXPECT_TRUE(doc.Undo().restored);
    EXPECT_TRUE(Same(PageBytes(*page), afterFirst)) << "the Undo gave back another page";
}

// Two projects open: an Undo in one reads items back into that project alone, so the other's
// next record is still made from the one before it, and that record's Undo reads back only
// the item its edit changed (every other item stays the object it was).
TEST(SharedSnapshot, AnUndoInAnotherProjectLeavesThisOnesRecordsToShare)
{
    shared_snapshots::SetEnabled(true);
    CKJDoc doc, other;
    CPage* page = AddPage(doc);
    CPage* otherPage = AddPage(other);
    {
        CEditScope scope(doc, page, page, nullptr, "First");
        Colour(scope, *page, 0);
    }
    const CDataBlock afterFirst = PageBytes(*page);
    {
        CEditScope scope(other, otherPage, otherPage, nullptr, "Elsewhere");
        Colour(scope, *otherPage, 0);
    }
    ASSERT_TRUE(other.Undo().restored);
    shared_snapshots::ResetCounts();
    {
        CEditScope scope(doc, page, page, nullptr, "Second");
        Colour(scope, *page, 1);
    }
    const shared_snapshots::Totals counts = shared_snapshots::Counts();
    EXPECT_EQ(counts.records, 1u) << "the record was written whole after the other project's Undo";
    EXPECT_LE(counts.written, 2u);
    std::vector<const CItem*> objects;
    for (const auto& child : page->GetChildren())
        objects.push_back(child.get());
    ASSERT_TRUE(doc.Undo().restored);
    EXPECT_TRUE(Same(PageBytes(*page), afterFirst)) << "the Undo gave back another page";
    std::size_t same = 0;
    for (const auto& child : page->GetChildren())
        same += std::find(objects.begin(), objects.end(), child.get()) != objects.end();
    EXPECT_EQ(same + 1, objects.size()) << "items the edit left alone were read anew";
}

// The Undo of the only step left leaves nothing to undo, yet the next record is still made
// from the one the Undo took back (the page stands as it holds it): it holds the page as it
// is, the item the Undo read anew and a selection changed since included.
TEST(SharedSnapshot, TheRecordAnUndoTookBackIsTheNextOnesBase)
{
    shared_snapshots::SetEnabled(true);
    CKJDoc doc;
    CPage* page = AddPage(doc);
    const CDataBlock before = PageBytes(*page);
    {
        CEditScope scope(doc, page, page, nullptr, "First");
        Colour(scope, *page, 0);
    }
    ASSERT_TRUE(doc.Undo().restored);
    ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), 0u);
    ASSERT_TRUE(Same(PageBytes(*page), before));
    Positioned(*page, 4)->m_bSelected = 1; // a click, no edit
    const CDataBlock clicked = PageBytes(*page);
    shared_snapshots::ResetCounts();
    {
        CEditScope scope(doc, page, page, nullptr, "Second");
        Colour(scope, *page, 1);
    }
    const shared_snapshots::Totals counts = shared_snapshots::Counts();
    EXPECT_EQ(counts.records, 1u) << "the record after the Undo was written whole";
    // the box the Undo read anew and the item clicked, nothing else
    EXPECT_LE(counts.written, 2u);
    ASSERT_TRUE(doc.Undo().restored);
    EXPECT_TRUE(Same(PageBytes(*page), clicked)) << "the Undo gave back another page";
}

// An Undo that reads back only the items its step changed links what it read: a clone shows
// the source read anew in place of the one it showed, a clone read anew shows its source, and
// a clone of another project naming the same serial is left as it is.
TEST(SharedSnapshot, TheUndoOfAStepLinksTheClonesOfWhatItReadBack)
{
    shared_snapshots::SetEnabled(true);
    CKJDoc doc, other;
    CPage* page = AddPage(doc);
    // (on another page, in a box: a Delete of its source leaves it there without one)
    CPage* cloning = AddPage(doc);
    CItem* source = Made(ITEM_SHAPE, u"", CRect(40, 700, 120, 760));
    page->AddChild(source);
    auto* box = static_cast<CGroupItem*>(Made(ITEM_GROUP, u"", CRect(300, 700, 500, 800)));
    cloning->AddChild(box);
    auto* clone = static_cast<CImageCloneItem*>(CreateItem(ITEM_IMAGE_CLONE));
    clone->m_nSourceId = source->m_nSerial;
    clone->m_bPositioned = 1;
    clone->m_nX = 10;
    clone->m_nY = 10;
    box->AddChild(clone);
    const int sourceId = source->m_nSerial, cloneId = clone->m_nSerial, boxId = box->m_nSerial;
    doc.UpdateItemLinks();
    page->LayoutChildren();
    cloning->LayoutChildren();
    // another project's clone naming the same serial, its source gone
    CPage* otherPage = AddPage(other);
    auto* stranger = static_cast<CImageCloneItem*>(CreateItem(ITEM_IMAGE_CLONE));
    stranger->m_nSourceId = sourceId;
    otherPage->AddChild(stranger);
    const auto shown = [&]() -> const CItem* {
        const auto* now = dynamic_cast<const CImageCloneItem*>(doc.FindItemById(cloneId));
        return now ? now->m_pSource : nullptr;
    };
    ASSERT_EQ(shown(), source);
    const struct {
        const char* name;
        CPage* on;
        int named; // the serial of the item the step changes
        std::function<void(CEditScope&, CItem&)> edit;
    } steps[] = {
        {"the source moved", page, sourceId,
         [](CEditScope& scope, CItem& item) { scope.Touch(&item), item.m_nX += 7; }},
        {"the box holding the clone moved", cloning, boxId,
         [](CEditScope& scope, CItem& item) { scope.Touch(&item), item.m_nY += 5; }},
        {"the source deleted", page, sourceId,
         [&](CEditScope& scope, CItem& item) {
             scope.Gone(&item);
             doc.RemoveItemReferences(&item); // (as Delete does: the clone in a box loses its source)
             delete page->DetachChild(&item);
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        CItem* item = doc.FindItemById(step.named);
        ASSERT_NE(item, nullptr);
        std::vector<const CItem*> objects;
        for (const auto& child : step.on->GetChildren())
            objects.push_back(child.get());
        {
            CEditScope scope(doc, step.on, step.on, nullptr, step.name);
            step.edit(scope, *item);
        }
        ASSERT_TRUE(doc.Undo().restored);
        const CItem* back = doc.FindItemById(sourceId);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(shown(), back) << "the clone shows no item of the project, or another than its source";
        EXPECT_EQ(stranger->m_pSource, nullptr) << "another project's clone was linked";
        std::size_t same = 0;
        for (const auto& child : step.on->GetChildren())
            same += std::find(objects.begin(), objects.end(), child.get()) != objects.end();
        EXPECT_GE(same + 1, objects.size()) << "the Undo read back more than its step changed";
    }
}

} // namespace shared_snapshot_test
