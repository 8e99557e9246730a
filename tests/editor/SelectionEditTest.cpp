// The helpers that apply one change to every selected item: every selected item and none
// other is changed, in selection order, each changed one is marked in the edit scope, and
// the whole change is one undo step; without a selection nothing happens.
#include "FormatTestSupport.h"

#include "editor/SelectionEdit.h"
#include "model/ItemTypes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace edtest;

namespace {

struct SelectionCanvas : FormatCanvas {
    CItem* a;
    CItem* b;
    CItem* c;
    CItem* other;
    SelectionCanvas()
    {
        a = Add(ITEM_SHAPE, 10, 10);
        b = Add(ITEM_SHAPE, 150, 10);
        c = Add(ITEM_TEXT, 300, 10);
        other = Add(ITEM_SHAPE, 10, 200);
        LayOut();
        doc.SetModifiedFlag(false);
    }
};

TEST(SelectionEdit, ChangesEverySelectedItemAndNoOtherAsOneUndoStep)
{
    SelectionCanvas s;
    s.Select({s.a, s.b, s.c});
    // uploaded before: the change must put every changed page and item back to "not uploaded"
    for (CItem* item : {static_cast<CItem*>(s.page), s.a, s.b, s.c})
        item->m_nUploadState = 1;
    const FormatCanvas::Counts before = s.Count();
    std::vector<CItem*> visited;
    int finished = 0;
    EXPECT_TRUE(ChangeSelection(
        s.view(), "Opacity",
        [&visited](CItem& item) {
            visited.push_back(&item);
            item.m_nOpacity = 40;
        },
        [&](CKJView& view) {
            // the finishing step runs inside the scope, after every change
            EXPECT_EQ(&view, &s.view());
            EXPECT_EQ(visited.size(), 3u);
            EXPECT_EQ(s.doc.UndoRecordsForTests().GetCount(), before.undo + 1);
            ++finished;
        }));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(visited, s.SelectedNow());
    for (CItem* item : {s.a, s.b, s.c})
        EXPECT_EQ(item->m_nOpacity, 40);
    EXPECT_NE(s.other->m_nOpacity, 40);
    s.ExpectOneUndoStep(before, "Opacity");
    s.ExpectAllUploadStatesReset();
}

TEST(SelectionEdit, WithoutASelectionNothingHappens)
{
    SelectionCanvas s;
    s.view().DeselectAll();
    const std::vector<BYTE> bytes = s.Bytes();
    bool called = false;
    EXPECT_FALSE(ChangeSelection(s.view(), "Opacity", [&called](CItem&) { called = true; }));
    EXPECT_FALSE(called);
    s.ExpectUnchanged(bytes);
}

TEST(SelectionEdit, AnItemTheChangeLeavesAloneIsNotMarked)
{
    SelectionCanvas s;
    s.Select({s.a, s.b, s.c});
    for (CItem* item : {s.a, s.b, s.c, s.other})
        item->m_nUploadState = 1;
    {
        CEditScope scope(s.doc, s.page, s.page, nullptr, "Fill");
        ChangeEachSelected(scope, s.view(), [&s](CItem& item) {
            if (&item == s.b)
                return false;
            item.m_nOpacity = 70;
            return true;
        });
    }
    // a marked item goes back to "not uploaded"; the one left alone keeps its state
    EXPECT_EQ(s.a->m_nUploadState, 0);
    EXPECT_EQ(s.b->m_nUploadState, 1);
    EXPECT_EQ(s.c->m_nUploadState, 0);
    EXPECT_EQ(s.other->m_nUploadState, 1);
    EXPECT_EQ(s.a->m_nOpacity, 70);
    EXPECT_NE(s.b->m_nOpacity, 70);
    EXPECT_EQ(s.doc.UndoRecordsForTests().GetCount(), 1u);
}

// The snapshot of a change of some selected items: the one item when only one of them is
// changed, else the container (null), whatever the rest of the selection holds.
TEST(SelectionEdit, TheSnapshotIsTheOnlyChangedItemOrTheContainer)
{
    SelectionCanvas s;
    auto shapes = [](CItem& item) { return item.m_nType == ITEM_SHAPE; };
    const struct {
        std::vector<CItem*> selected;
        CItem* snapshot;
    } cases[] = {
        {{s.a}, s.a},
        {{s.c, s.b}, s.b},     // the text is not changed
        {{s.a, s.b}, nullptr}, // two shapes: the container
        {{s.a, s.b, s.other}, nullptr},
        {{s.c}, nullptr}, // none changed
    };
    for (const auto& k : cases) {
        s.Select(k.selected);
        EXPECT_EQ(SnapshotForSelected(s.view(), shapes), k.snapshot) << k.selected.size();
    }
}

} // namespace
