// Edit/Undo with memory running short at each point of it: this program replaces the
// allocation functions, and while armed the N-th allocation of the Undo fails (or every one
// from the N-th on), for N from 1 until an Undo runs through. Every run ends either undone
// whole (the project as before the edit, the step gone) or refused with the project as it
// stood before the Undo and its step still there; a run that had begun to put the object
// back says so, and the next Undo reads the record back again and takes the step; a run
// whose bytes were back whole takes the step, says what was not brought up to date, and the
// next action renews it (the project then as an Undo that ran through leaves it); no clone
// list or picture clone is left pointing at an object the Undo dropped. Records of an item,
// of a page (one of them with an item another page shows), of a form inside a page and of
// the whole site are each tried.
#include "DocTestSupport.h"
#include "support/FailingAllocation.h"

#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "framework/core/KeptState.h"
#include "model/FillStyle.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/MasterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/items/ImageCloneItem.h"
#include "model/SiteObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <unordered_set>

namespace undo_fault_test {
namespace {

using failing_allocation::Arm;

// A project of pages with a form holding fields, a group, texts and pictures, none of its
// pages uploaded yet (an Undo that cannot tell which pages show what came back sends every
// page uploaded since again: here that changes nothing).
void Build(CKJDoc& doc)
{
    // as opened from its file: an Undo keeps the items its step left alone as they stand,
    // and reads the others as an open does
    {
        CKJDoc built;
        doctest::BuildRichProject(built);
        ASSERT_TRUE(doctest::OpenBytes(doc, doctest::SaveToBytes(built)));
    }
    for (auto& page : doc.m_pages)
        page->m_nUploadState = 0;
}

// The project's bytes, the object counter (which grows with every object made anywhere) set
// to one value: the rest is what is compared.
std::vector<BYTE> Bytes(CKJDoc& doc)
{
    const int counter = GetObjectCounter();
    SetObjectCounter(1 << 24);
    std::vector<BYTE> bytes = doctest::SaveToBytes(doc);
    SetObjectCounter(std::max(counter, doc.HighestSerial()));
    return bytes;
}

// Whether every page holds the items of one state: each page's count as before the change
// (first) or each as after it (second), never some of each.
bool ItemsOfOneState(const CKJDoc& doc, const std::vector<std::pair<int, int>>& counted)
{
    if (doc.m_pages.size() != counted.size())
        return true; // (pages came or went: the bytes compared elsewhere tell)
    bool asChanged = true, asBefore = true;
    for (std::size_t i = 0; i < counted.size(); ++i) {
        asChanged = asChanged && doc.m_pages[i]->GetChildCount() == counted[i].second;
        asBefore = asBefore && doc.m_pages[i]->GetChildCount() == counted[i].first;
    }
    return asChanged || asBefore;
}

// What points at items from outside their container after an Undo ran or failed: every page's
// clone list and every picture clone's source are items the project holds (a list kept
// pointing at an object the Undo dropped is drawn and saved from freed memory); empty when so.
std::string PointersToDroppedItems(const CKJDoc& doc)
{
    CItemList all;
    doc.CollectAllItems(all);
    const std::unordered_set<const CItem*> live(all.begin(), all.end());
    std::string found;
    for (const auto& page : doc.m_pages)
        for (const CItem* c : page->m_clones)
            if (!live.count(c))
                found += "a clone list of a page points at an item no page holds; ";
    for (const CItem* i : all)
        if (const auto* clone = dynamic_cast<const CImageCloneItem*>(i);
            clone && clone->m_pSource && !live.count(clone->m_pSource))
            found += "a picture's clone shows an item no page holds; ";
    return found;
}

// What the project's pointers link, each object by its place in the project's order (two
// projects' serials differ): each page's clone list, bands and masters, each picture clone's
// source, and which fills found their picture.
std::string Links(const CKJDoc& doc)
{
    CItemList all;
    doc.CollectAllItems(all);
    std::string links;
    const auto serial = [&all](const CItem* item) {
        const auto at = std::find(all.begin(), all.end(), item);
        return !item ? std::string("-") : at == all.end() ? std::string("?") : std::to_string(at - all.begin());
    };
    for (const auto& page : doc.m_pages) {
        links += "page " + serial(page.get()) + " clones";
        for (const CItem* c : page->m_clones)
            links += " " + serial(c);
        links += "; bands " + serial(page->m_pHeaderBand) + " " + serial(page->m_pFooterBand) + "; masters "
            + serial(page->m_pMaster1) + " " + serial(page->m_pMaster2) + "\n";
    }
    for (const CItem* i : all) {
        if (const auto* clone = dynamic_cast<const CImageCloneItem*>(i))
            links += "clone " + serial(clone) + " shows " + serial(clone->m_pSource) + "\n";
        if (i->m_pFill && i->m_pFill->m_nPictureId)
            links += "fill of " + serial(i) + (i->m_pFill->m_pPicture ? " has" : " lacks") + " its picture\n";
    }
    return links;
}

struct Gesture {
    const char* what;
    // makes one edit through a scope
    std::function<void(CKJDoc&)> edit;
};

CGroupItem* FirstBox(CPage& page)
{
    for (const auto& child : page.GetChildren())
        if (auto* box = dynamic_cast<CGroupItem*>(child.get()); box && box->m_nType == ITEM_GROUP)
            return box;
    return nullptr;
}

const Gesture kGestures[] = {
    {"an item's record",
     [](CKJDoc& doc) {
         CPage* page = doc.m_pages[1].get();
         CItem* item = page->GetChild(0);
         CEditScope scope(doc, page, page, item, "Text Color");
         item->m_crText = 0x123456;
         item->m_nWidth += 7;
     }},
    {"a page's record",
     [](CKJDoc& doc) {
         CPage* page = doc.m_pages[1].get();
         CEditScope scope(doc, page, page, nullptr, "Delete");
         CItem* gone = page->GetChild(page->GetChildCount() - 1);
         doc.RemoveItemReferences(gone);
         delete page->DetachChild(gone);
         page->GetChild(0)->m_nX += 5;
         scope.Touch(page->GetChild(0));
     }},
    {"a page's record with an item another page shows",
     [](CKJDoc& doc) {
         // (the home page's first item is in the second page's clone list: the Undo reads it
         // anew and drops the object the list points at)
         CPage* home = doc.m_pages[0].get();
         CItem* cloned = home->GetChild(0);
         ASSERT_TRUE(PageHasClone(doc.m_pages[1].get(), cloned));
         CEditScope scope(doc, home, home, nullptr, "Nudge");
         cloned->m_nX += 5;
         scope.Touch(cloned);
     }},
    {"a box's record inside a page",
     [](CKJDoc& doc) {
         CPage* page = doc.m_pages[1].get();
         CGroupItem* box = FirstBox(*page);
         ASSERT_NE(box, nullptr);
         CEditScope scope(doc, page, box, nullptr, "Insert");
         CItem* text = CreateItem(ITEM_TEXT);
         box->AddChild(text);
         scope.Touch(text);
     }},
    {"the whole site's record",
     [](CKJDoc& doc) {
         CEditScope scope(doc, CEditScope::WholeSite{}, doc.m_pages[0].get(), "Default Font");
         doc.m_styles.m_base.m_nSize = 17;
         doc.m_pages[1]->GetChild(0)->m_nY += 3;
         // and an item gone from each of two pages: a record read halfway shows in the counts
         for (CPage* page : {doc.m_pages[0].get(), doc.m_pages[1].get()}) {
             CItem* gone = page->GetChild(page->GetChildCount() - 1);
             doc.RemoveItemReferences(gone);
             delete page->DetachChild(gone);
         }
         scope.TouchStylesheet();
     }},
};

TEST(UndoFaults, AnUndoThatRunsShortOfMemoryChangesNothingOrFinishesOnTheNextUndo)
{
    // (what the drawing path keeps between paints is another subject: a kept state that a
    // failure leaves half made is not this test's)
    const kept_state::CReferencePaint reference;
    // What the first edit and Undo of a process set up once (the thread's record buffer) is
    // set up before any allocation is made to fail: its own failure is another subject.
    for (const Gesture& g : kGestures) {
        CKJDoc doc;
        Build(doc);
        g.edit(doc);
        doc.Undo();
    }
    for (const Gesture& g : kGestures) {
        for (const bool onward : {false, true}) {
            SCOPED_TRACE(std::string(g.what)
                         + (onward ? ", every allocation from the N-th on" : ", the N-th allocation"));
            int refused = 0, finishedLater = 0, absorbed = 0, absorbedOtherwise = 0, renewedLater = 0;
            for (long n = 1;; ++n) {
                CKJDoc doc;
                Build(doc);
                const std::vector<BYTE> beforeEdit = Bytes(doc);
                std::vector<std::pair<int, int>> counted; // each page's items before and after the edit
                for (const auto& page : doc.m_pages)
                    counted.emplace_back(page->GetChildCount(), 0);
                g.edit(doc);
                for (std::size_t i = 0; i < counted.size() && i < doc.m_pages.size(); ++i)
                    counted[i].second = doc.m_pages[i]->GetChildCount();
                ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), 1u);
                const std::vector<BYTE> beforeUndo = Bytes(doc);
                ASSERT_NE(beforeUndo, beforeEdit);
                CKJDoc::UndoOutcome outcome;
                bool threw = false, failed = false;
                {
                    Arm arm(n, onward);
                    try {
                        outcome = doc.Undo();
                    } catch (const std::bad_alloc&) {
                        threw = true; // the command's guard tells it
                    }
                    failed = failing_allocation::Failed();
                }
                const size_t steps = doc.UndoRecordsForTests().GetCount();
                {
                    const std::string dangling = PointersToDroppedItems(doc);
                    ASSERT_TRUE(dangling.empty()) << "at " << n << ": " << dangling;
                }
                const std::vector<BYTE> now = Bytes(doc);
                if (!failed) {
                    EXPECT_TRUE(outcome.error.IsEmpty()) << outcome.error.GetString();
                    EXPECT_EQ(steps, 0u);
                    break; // an Undo that ran through
                }
                SCOPED_TRACE(n);
                // (with every allocation failing, not even its message can be made: then the
                // exception goes on to the command's guard)
                if (steps == 0) {
                    // undone: with no word when the failure was absorbed on the way, else by the
                    // guard (the exception went on once the step was read back whole), or told
                    // that the step was taken back and what waits for the next action
                    const bool toldLater = outcome.error.Find("will be brought up to date with your next action") >= 0;
                    EXPECT_TRUE(threw || outcome.error.IsEmpty() || toldLater)
                        << "the step went, and yet: " << outcome.error.GetString();
                    if (toldLater) {
                        ++renewedLater;
                        EXPECT_TRUE(outcome.restored);
                    } else {
                        ++absorbed;
                        absorbedOtherwise += now != beforeEdit;
                    }
                    // The next action (an edit that changes nothing) renews what the Undo could
                    // not, told or not: the project is then what an Undo that ran through
                    // gives, its bytes and its links.
                    {
                        CEditScope next(doc, doc.m_pages[0].get(), doc.m_pages[0].get(), nullptr, "Look");
                    }
                    EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), 0u) << "the next action left a step";
                    EXPECT_TRUE(Bytes(doc) == beforeEdit) << "not renewed by the next action";
                    CKJDoc twin;
                    Build(twin);
                    g.edit(twin);
                    EXPECT_TRUE(twin.Undo().error.IsEmpty());
                    EXPECT_EQ(Links(doc), Links(twin));
                    if (HasFailure())
                        break;
                    continue;
                }
                ASSERT_EQ(steps, 1u) << "the step went without the project being as before the edit";
                if (now == beforeUndo) {
                    ++refused;
                    if (!threw) { // (a put-back that failed at its very start says to Undo again)
                        EXPECT_TRUE(outcome.error.Find("Nothing was changed.") >= 0
                                    || outcome.error.Find("Choose Undo again") >= 0)
                            << outcome.error.GetString();
                    }
                    continue;
                }
                // begun and not finished: said so, and the next Undo finishes it
                ++finishedLater;
                if (!threw) {
                    EXPECT_GE(outcome.error.Find("Choose Undo again"), 0) << outcome.error.GetString();
                }
                // what was put back is whole: every page holds the items of one state, never
                // some of each (a site record read over the live pages left 3 of 7)
                EXPECT_TRUE(ItemsOfOneState(doc, counted)) << "a page holds items of both states";
                const CKJDoc::UndoOutcome again = doc.Undo();
                EXPECT_TRUE(again.error.IsEmpty()) << again.error.GetString();
                EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), 0u) << "the second Undo did not finish it";
                if (HasFailure())
                    break;
            }
            EXPECT_GT(refused, 0) << "no run met a failure before the object was put back";
            RecordProperty(std::string(g.what) + (onward ? " onward" : " once"),
                           std::to_string(refused) + " refused, " + std::to_string(finishedLater) + " finished later, "
                               + std::to_string(absorbed) + " untold (" + std::to_string(absorbedOtherwise)
                               + " not renewed till the next action), " + std::to_string(renewedLater)
                               + " told that the next action renews them");
        }
    }
}

// An edit whose scope cannot be made (memory runs short in its constructor, before anything
// is changed) leaves the project and its steps as they were: no step that changes nothing,
// and a run of arrow presses whose next press is refused keeps its step whole (a Cancel that
// read the run's record back took the whole run away with its step).
TEST(UndoFaults, AScopeThatCannotBeMadeLeavesTheStepsAsTheyWere)
{
    for (const bool continued : {false, true}) {
        SCOPED_TRACE(continued ? "the next press of a run" : "a new edit");
        int refused = 0;
        for (long n = 1; n < 2000; ++n) {
            CKJDoc doc;
            Build(doc);
            CPage* page = doc.m_pages[1].get();
            CGroupItem* box = FirstBox(*page);
            ASSERT_NE(box, nullptr);
            const void* run = nullptr;
            if (continued) {
                CEditScope first(doc, CEditScope::Continue{nullptr}, page, page, "Move");
                first.Touch(box);
                box->m_nX += 1;
            }
            if (continued)
                run = doc.NextUndo()->id;
            const std::vector<BYTE> before = Bytes(doc);
            const std::size_t steps = doc.UndoRecordsForTests().GetCount();
            const bool modified = doc.IsModified();
            bool made = false;
            {
                failing_allocation::Arm arm(n, true);
                try {
                    CEditScope scope(doc, CEditScope::Continue{run}, page, page, "Move");
                    made = true;
                } catch (...) { // (memory's own exception, or the framework's)
                }
            }
            if (made)
                break; // (made: nothing failed in the constructor from here on)
            ++refused;
            SCOPED_TRACE(n);
            EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), steps) << "the steps changed";
            EXPECT_EQ(doc.IsModified(), modified);
            EXPECT_TRUE(Bytes(doc) == before) << "the project changed";
            if (continued) {
                ASSERT_TRUE(doc.NextUndo());
                EXPECT_EQ(doc.NextUndo()->id, run) << "the run's step is gone";
            }
            if (HasFailure())
                break;
        }
        EXPECT_GT(refused, 0) << "no allocation of the constructor failed";
    }
}

} // namespace
} // namespace undo_fault_test

namespace undo_fault_test {
namespace {

// A Cancel whose put-back runs short of memory at its N-th allocation (or from it on): the
// change is taken back whole, or it stands whole as an edit with one step whose Undo gives
// the project of before; nothing is left half read.
TEST(UndoFaults, ACancelThatRunsShortOfMemoryTakesTheChangeBackOrKeepsItAsAStep)
{
    const kept_state::CReferencePaint reference;
    // (the whole site's change is cancelled from a scope of the whole site: it reaches past
    // the page a page's scope puts back)
    for (std::size_t k = 0; k < std::size(kGestures); ++k) {
        const Gesture& g = kGestures[k];
        const bool site = k + 1 == std::size(kGestures);
        const auto outerScope = [site](std::optional<CEditScope>& outer, CKJDoc& doc) {
            if (site)
                outer.emplace(doc, CEditScope::WholeSite{}, doc.m_pages[0].get(), "Edit");
            else
                outer.emplace(doc, doc.m_pages[1].get(), doc.m_pages[1].get(), nullptr, "Edit");
        };
        for (const bool onward : {false, true}) {
            SCOPED_TRACE(std::string(g.what) + (onward ? ", every allocation from the N-th on" : ", the N-th"));
            int cancelled = 0, kept = 0, laidOutLater = 0;
            // the project after the change and its Undo with memory to spare (what the edit's
            // end stamps on the pages it changed stays)
            std::vector<BYTE> undone;
            {
                CKJDoc doc;
                Build(doc);
                {
                    std::optional<CEditScope> outer;
                    outerScope(outer, doc);
                    g.edit(doc);
                }
                doc.Undo();
                undone = Bytes(doc);
            }
            for (long n = 1; n < 5000; ++n) {
                CKJDoc doc;
                Build(doc);
                const std::vector<BYTE> before = Bytes(doc);
                std::vector<BYTE> changed;
                std::vector<std::pair<int, int>> counted; // each page's items before and after the change
                for (const auto& page : doc.m_pages)
                    counted.emplace_back(page->GetChildCount(), 0);
                bool threw = false, failed = false;
                // the gesture's change, cancelled from within its own scope
                {
                    std::optional<CEditScope> outer;
                    outerScope(outer, doc);
                    g.edit(doc);
                    changed = Bytes(doc);
                    for (std::size_t i = 0; i < counted.size() && i < doc.m_pages.size(); ++i)
                        counted[i].second = doc.m_pages[i]->GetChildCount();
                    Arm arm(n, onward);
                    try {
                        outer->Cancel();
                    } catch (const std::bad_alloc&) {
                        threw = true;
                    }
                    failed = failing_allocation::Failed();
                }
                {
                    const std::string dangling = PointersToDroppedItems(doc);
                    ASSERT_TRUE(dangling.empty()) << "at " << n << ": " << dangling;
                }
                const std::vector<BYTE> now = Bytes(doc);
                const std::size_t steps = doc.UndoRecordsForTests().GetCount();
                // (it differs from before only where an Undo with memory to spare does too: the
                // layout a restore gives, what the edit's end stamps)
                const auto asBefore = [&](const std::vector<BYTE>& bytes) {
                    bool same = bytes.size() == before.size() && undone.size() == before.size();
                    for (std::size_t i = 0; same && i < before.size(); ++i)
                        same = bytes[i] == before[i] || undone[i] != before[i];
                    return same;
                };
                if (!failed) {
                    EXPECT_TRUE(asBefore(now));
                    EXPECT_EQ(steps, 0u);
                    break;
                }
                SCOPED_TRACE(n);
                if (!threw) {
                    // absorbed on the way: taken back all the same
                    EXPECT_TRUE(asBefore(now));
                    EXPECT_EQ(steps, 0u);
                    ++cancelled;
                    continue;
                }
                ASSERT_EQ(steps, 1u) << "the change was not kept as a step";
                // never half put back: every page holds the items of one state
                EXPECT_TRUE(ItemsOfOneState(doc, counted)) << "a page holds items of both states";
                // as the change left it, or put back (the failure came after, in what depends
                // on it, which the step's Undo renews): the step's Undo gives the project of before
                laidOutLater += !(now == changed || asBefore(now));
                EXPECT_TRUE(doc.IsModified());
                const CKJDoc::UndoOutcome outcome = doc.Undo();
                EXPECT_TRUE(outcome.error.IsEmpty()) << outcome.error.GetString();
                const std::vector<BYTE> afterUndo = Bytes(doc);
                EXPECT_TRUE(asBefore(afterUndo)) << "its Undo did not give the project of before";
                EXPECT_FALSE(doc.IsModified()) << "its Undo did not give the saved state back";
                ++kept;
                if (HasFailure())
                    break;
            }
            EXPECT_GT(kept, 0) << "no run met a failure in the put-back";
            RecordProperty(std::string("cancel: ") + g.what + (onward ? " onward" : " once"),
                           std::to_string(cancelled) + " cancelled, " + std::to_string(kept) + " kept as a step ("
                               + std::to_string(laidOutLater) + " put back, its layout renewed by the Undo)");
        }
    }
}

} // namespace
} // namespace undo_fault_test
