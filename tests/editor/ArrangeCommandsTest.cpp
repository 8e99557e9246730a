// Item/Resize and the Align menu: size, position, alignment, distribution, stacking, flow
// order, the entered box's size and overlapping; each one undo step, Cancel changes nothing.
#include "CommandTestSupport.h"
#include "InsertTestSupport.h"

#include "model/Dib.h"
#include "model/RenderBudget.h"
#include "model/items/ImageItem.h"
#include "model/items/ImageItemBase.h"
#include "model/items/SymbolItem.h"

#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>

using namespace edtest;

namespace {

// Collects the children's names in child order, the order the stacking and flow commands
// rearrange; the pointers come from each child's own name string.
std::vector<const char*> NamesOf(const CGroupItem& group)
{
    std::vector<const char*> out;
    for (const auto& child : group.GetChildren())
        out.push_back(child->m_strName.GetString());
    return out;
}

// Copies the names into std::string so that EXPECT_EQ compares the text; vectors of const char*
// would compare only the pointer addresses.
std::vector<std::string> Strings(const std::vector<const char*>& v) { return {v.begin(), v.end()}; }

// Children A, B, C, ... named by letter.
std::vector<CItem*> Lettered(EditCanvas& c, int n, bool positioned)
{
    // Each item is 50 x 30 at x = 10 + 60 * i, so A starts at 10, B at 70 and C at 130, and 10
    // pixels separate neighbours.
    std::vector<CItem*> out;
    for (int i = 0; i < n; ++i) {
        CItem* item = c.Add(ITEM_GROUP, 10 + 60 * i, 10, 50, 30, positioned);
        item->m_strName = CString(char('A' + i));
        out.push_back(item);
    }
    // Laid out once after all are added, so flowing children (positioned false) get their places
    // before the test reads them.
    c.LayOut();
    return out;
}

} // namespace

// Width 101 grows to 104, a gain of 3: the left edge moves 1 to 99 and the right edge 2 to 203, so
// the centre stays put.
TEST(ArrangeCommands, ResizeKeepsAPictureCentredWithTheOddPixelRight)
{
    EditCanvas c;
    CItem* gif = c.Add(ITEM_GIF, 100, 100, 101, 50);
    gif->m_nType = ITEM_GIF; // the factory's Image takes the code from its record
    gif->m_bSelected = 1;
    {
        // Controls 1000 and 1001 receive the width and height, true closes with OK, and control
        // 1002 is set to 0.
        DialogAnswer answer({{1000, "104"}, {1001, "50"}}, true, {{1002, 0}});
        ExecuteCommand(&c.view(), ID_ITEM_RESIZE);
        EXPECT_EQ(answer.opened, 1);
        EXPECT_TRUE(answer.title.Find("Resize : ") == 0) << answer.title.GetString();
    }
    EXPECT_EQ(gif->GetRect(), CRect(99, 100, 203, 150));
    EXPECT_STREQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), "Resize");
}

// a: (10, 20) 100 x 50 becomes (10, 20)-(90, 60); b: (200, 30) 60 x 60 becomes (200, 30)-(280,
// 70). Only the size changes and the top-left stays.
TEST(ArrangeCommands, ResizeOfBoxesKeepsTheTopLeftAndUndoGivesAllBack)
{
    EditCanvas c;
    CItem* a = c.Add(ITEM_GROUP, 10, 20, 100, 50);
    CItem* b = c.Add(ITEM_GROUP, 200, 30, 60, 60);
    SelectOnly(*c.page, {a, b});
    const std::vector<BYTE> before = RecordBytes(*c.page);
    {
        DialogAnswer answer({{1000, "80"}, {1001, "40"}}, true, {{1002, 0}});
        ExecuteCommand(&c.view(), ID_ITEM_RESIZE);
        EXPECT_TRUE(answer.title.Find("Size : ") == 0) << answer.title.GetString();
        // The dialog opens with the width of the first selected item, a's 100, not b's 60.
        EXPECT_EQ(answer.shown[1000], CString("100"));
    }
    EXPECT_EQ(a->GetRect(), CRect(10, 20, 90, 60));
    EXPECT_EQ(b->GetRect(), CRect(200, 30, 280, 70));
    // several items changed: the container's snapshot brings both back
    c.Undo();
    // FirstDifference returns -1 when the two byte records agree everywhere.
    EXPECT_EQ(FirstDifference(RecordBytes(*c.page), before), -1);
}

// The block's top-left is the smallest x and y of the selection, (50, 60). Moving it to (10, 15)
// shifts every item by (-40, -45), so b goes from (100, 80) to (60, 35).
TEST(ArrangeCommands, PositionMovesTheSelectionAsABlock)
{
    EditCanvas c;
    CItem* a = c.Add(ITEM_GROUP, 50, 60, 20, 20);
    CItem* b = c.Add(ITEM_GROUP, 100, 80, 20, 20);
    SelectOnly(*c.page, {a, b});
    {
        DialogAnswer answer({{1000, "10"}, {1003, "15"}});
        ExecuteCommand(&c.view(), ID_ARRANGE_POSITION);
        EXPECT_EQ(answer.shown[1000], CString("50"));
        EXPECT_EQ(answer.shown[1003], CString("60"));
    }
    EXPECT_EQ(a->GetRect().TopLeft(), CPoint(10, 15));
    EXPECT_EQ(b->GetRect().TopLeft(), CPoint(60, 35));
    EXPECT_STREQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), "Move To");
}

TEST(ArrangeCommands, SendToBackAndBringToFront)
{
    struct Case {
        UINT id;
        std::vector<std::string> order;
    };
    // Child order is stacking order, first at the back. The selected B and D move together to one
    // end and keep their order between them: B D A C or A C B D.
    const Case cases[] = {{ID_ARRANGE_SEND_TO_BACK, {"B", "D", "A", "C"}},
                          {ID_ARRANGE_BRING_TO_FRONT, {"A", "C", "B", "D"}}};
    for (const Case& k : cases) {
        EditCanvas c;
        std::vector<CItem*> items = Lettered(c, 4, true);
        SelectOnly(*c.page, {items[1], items[3]});
        ExecuteCommand(&c.view(), k.id);
        EXPECT_EQ(Strings(NamesOf(*c.page)), k.order);
    }
    // a flowing child sent back leaves the flow, and the flow closes up
    FlowCanvas f;
    SelectOnly(*f.page, {f.f2});
    const int y3 = f.f3->m_nY;
    ExecuteCommand(&f.view(), ID_ARRANGE_SEND_TO_BACK);
    EXPECT_EQ(f.page->GetChild(0), f.f2);
    EXPECT_EQ(f.f2->m_bPositioned, 1);
    EXPECT_LT(f.f3->m_nY, y3);
}

TEST(ArrangeCommands, AlignmentsOfSeveralItems)
{
    struct Case {
        UINT id;
        CPoint a, b; // top-lefts after
    };
    // a: (10, 20) 40 x 20; b: (100, 60) 20 x 40; selection box (10, 20)-(120, 100)
    const Case cases[] = {
        {ID_ARRANGE_LEFT, {10, 20}, {10, 60}},    {ID_ARRANGE_CENTER, {45, 20}, {55, 60}},
        {ID_ARRANGE_RIGHT, {80, 20}, {100, 60}},  {ID_ARRANGE_TOP, {10, 20}, {100, 20}},
        {ID_ARRANGE_MIDDLE, {10, 50}, {100, 40}}, {ID_ARRANGE_BOTTOM, {10, 80}, {100, 60}},
    };
    // With selection box (10, 20)-(120, 100), Center uses x 65 (a: 65 - 20 = 45, b: 65 - 10 = 55)
    // and Middle uses y 60 (a: 60 - 10 = 50, b: 60 - 20 = 40).
    for (const Case& k : cases) {
        EditCanvas c;
        CItem* a = c.Add(ITEM_GROUP, 10, 20, 40, 20);
        CItem* b = c.Add(ITEM_GROUP, 100, 60, 20, 40);
        SelectOnly(*c.page, {a, b});
        const std::vector<BYTE> before = RecordBytes(*c.page);
        ExecuteCommand(&c.view(), k.id);
        EXPECT_EQ(a->GetRect().TopLeft(), k.a) << k.id;
        EXPECT_EQ(b->GetRect().TopLeft(), k.b) << k.id;
        // Undo after each alignment must bring back the page's exact bytes, not just the positions
        // checked above.
        c.Undo();
        EXPECT_EQ(FirstDifference(RecordBytes(*c.page), before), -1) << k.id;
    }
}

// Left first reaches the inner edge at padding 5, then the outer edge 0, then 5 again. Right does
// the same: 600 - 5 - 50 = 545, then 550. Center uses the full box: (600 - 50) / 2 = 275.
TEST(ArrangeCommands, ALoneItemGoesToTheInnerEdgeThenTheOuter)
{
    EditCanvas c(600, 400);
    c.page->m_nPadding = 5;
    c.LayOut();
    ASSERT_EQ(c.page->m_nInset[SIDE_LEFT], 5);
    CItem* item = c.Add(ITEM_GROUP, 12, 30, 50, 20);
    item->m_bSelected = 1;
    for (int expected : {5, 0, 5}) {
        ExecuteCommand(&c.view(), ID_ARRANGE_LEFT);
        EXPECT_EQ(item->m_nX, expected);
    }
    ExecuteCommand(&c.view(), ID_ARRANGE_RIGHT);
    EXPECT_EQ(item->m_nX, 600 - 5 - 50);
    ExecuteCommand(&c.view(), ID_ARRANGE_RIGHT);
    EXPECT_EQ(item->m_nX, 600 - 50);
    ExecuteCommand(&c.view(), ID_ARRANGE_CENTER); // the full box
    EXPECT_EQ(item->m_nX, 275);
}

TEST(ArrangeCommands, CtrlLeftAlignsWhileLeftNudges)
{
    EditCanvas c;
    c.LayOut(); // the page's padding is its inside, as in the designer
    const int left = c.page->m_nInset[SIDE_LEFT], bottom = c.page->m_nInset[SIDE_BOTTOM];
    // The inset must be more than 11, so after the nudge to 11 the item still lies left of the
    // inner edge and Ctrl+Left visibly moves it.
    ASSERT_GT(left, 11);
    CItem* item = c.Add(ITEM_GROUP, 12, 30, 50, 20);
    item->m_bSelected = 1;
    // A plain arrow nudges one pixel (12 to 11) and adds no "Align Left" record. Only the Ctrl
    // variants align.
    c.Key(Qt::Key_Left);
    EXPECT_EQ(item->m_nX, 11);
    c.Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(item->m_nX, left); // to the inner edge first
    EXPECT_STREQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), "Align Left");
    c.Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(item->m_nX, 0);
    // Ctrl+Down puts the bottom (y + 20) at the inner bottom edge, 400 - bottom.
    c.Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(item->m_nY, 400 - bottom - 20);
}

TEST(ArrangeCommands, AligningAFlowingItemLaysTheContainerOutAgain)
{
    FlowCanvas c;
    SelectOnly(*c.page, {c.f2});
    const int y2 = c.f2->m_nY;
    // Aligning a flowing item makes it positioned, so it leaves the flow and the container is laid
    // out again, moving f3 up to f2's old y.
    ExecuteCommand(&c.view(), ID_ARRANGE_RIGHT);
    EXPECT_EQ(c.f2->m_bPositioned, 1);
    EXPECT_EQ(c.f3->m_nY, y2); // f3 took f2's place in the flow
}

// Items are placed in x order b, a, d. Box 10..150 is 140 wide, widths total 90, gap (140 - 90) /
// 2 = 25: b at 10, a at 10 + 20 + 25 = 55, d at 55 + 20 + 25 = 100.
TEST(ArrangeCommands, SpaceEvenly)
{
    EditCanvas c;
    CItem* a = AddBox(*c.page, 40, 10, 20, 20, 0x0000FF);
    CItem* b = AddBox(*c.page, 10, 50, 20, 20, 0x00A000);
    CItem* d = AddBox(*c.page, 100, 90, 50, 20, 0xFF0000);
    SelectOnly(*c.page, {a, b, d});
    ExecuteCommand(&c.view(), ID_ARRANGE_SPACE_ACROSS);
    EXPECT_EQ(b->m_nX, 10);
    EXPECT_EQ(a->m_nX, 55);
    EXPECT_EQ(d->m_nX, 100);
    SaveScreenshot(c.view().RenderClient(), "space-evenly-across");
    EXPECT_STREQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), "Space Evenly Across");

    // widths beyond the box overlap evenly; the same x keeps the child order
    EditCanvas o;
    CItem* p = o.Add(ITEM_GROUP, 0, 0, 100, 10);
    CItem* q = o.Add(ITEM_GROUP, 0, 20, 100, 10);
    CItem* r = o.Add(ITEM_GROUP, 50, 40, 100, 10);
    SelectOnly(*o.page, {p, q, r});
    ExecuteCommand(&o.view(), ID_ARRANGE_SPACE_ACROSS);
    // box 0..150, widths 300: gap = -75
    EXPECT_EQ(p->m_nX, 0);
    EXPECT_EQ(q->m_nX, 25);
    EXPECT_EQ(r->m_nX, 50);
    // Down: box 0..50 with heights 30 gives gap 10, so p 0, q 20, r 40 — the same places, yet a
    // record is still taken because three items are selected.
    ExecuteCommand(&o.view(), ID_ARRANGE_SPACE_DOWN);
    EXPECT_EQ(p->m_nY, 0);
    EXPECT_EQ(q->m_nY, 20);
    EXPECT_EQ(r->m_nY, 40);

    // one item: no snapshot
    SelectOnly(*o.page, {p});
    // Spacing needs at least two items. With one selected the command does nothing and the undo
    // count stays the same.
    const size_t undo = o.doc.UndoRecordsForTests().GetCount();
    ExecuteCommand(&o.view(), ID_ARRANGE_SPACE_DOWN);
    EXPECT_EQ(o.doc.UndoRecordsForTests().GetCount(), undo);
}

TEST(ArrangeCommands, CenterOnPageAndFitToPage)
{
    EditCanvas c(800, 400);
    CItem* item = c.Add(ITEM_GROUP, 0, 10, 101, 20);
    item->m_bSelected = 1;
    ExecuteCommand(&c.view(), ID_ARRANGE_CENTER_ON_PAGE);
    // (800 - 101) = 699 pixels are left over. The item ends with 350 on its left and 349 on its
    // right.
    EXPECT_EQ(item->m_nX, 350);
    EXPECT_EQ(item->m_nY, 190); // cy = 20, dy = 180

    FlowCanvas f;
    SelectOnly(*f.page, {f.f2});
    const CPoint at = f.f2->GetRect().TopLeft();
    // f2 flows, so Fit to Page gives it the full size and leaves its top-left where the flow
    // placed it.
    ExecuteCommand(&f.view(), ID_ARRANGE_FIT_TO_PAGE);
    EXPECT_EQ(f.f2->m_nWidth, 600);
    EXPECT_EQ(f.f2->m_nHeight, 400);
    EXPECT_EQ(f.f2->GetRect().TopLeft(), at); // in the flow: the size only
}

TEST(ArrangeCommands, FlowAsFirstAndLast)
{
    struct Case {
        UINT id;
        std::vector<std::string> order;
    };
    // Flow First puts the selected B and D at the start of the children and Flow Last at the end,
    // keeping their order, and both become flowing.
    const Case cases[] = {{ID_ARRANGE_FLOW_FIRST, {"B", "D", "A", "C", "E"}},
                          {ID_ARRANGE_FLOW_LAST, {"A", "C", "E", "B", "D"}}};
    for (const Case& k : cases) {
        EditCanvas c;
        std::vector<CItem*> items = Lettered(c, 5, true);
        SelectOnly(*c.page, {items[1], items[3]});
        const std::vector<BYTE> before = RecordBytes(*c.page);
        ExecuteCommand(&c.view(), k.id);
        EXPECT_EQ(Strings(NamesOf(*c.page)), k.order);
        EXPECT_EQ(items[1]->m_bPositioned, 0);
        EXPECT_EQ(items[3]->m_bPositioned, 0);
        // An unselected item keeps its positioned state: only the selection joins the flow.
        EXPECT_EQ(items[0]->m_bPositioned, 1);
        c.Undo();
        EXPECT_EQ(FirstDifference(RecordBytes(*c.page), before), -1);
    }
}

TEST(ArrangeCommands, AddToFlowTakesASnapshot)
{
    EditCanvas c;
    std::vector<CItem*> items = Lettered(c, 3, true);
    SelectOnly(*c.page, {items[0], items[2]});
    // The command is enabled while the selection holds positioned items. Once both have joined the
    // flow it is disabled, as checked below.
    CCmdUI ui(ID_ARRANGE_ADD_TO_FLOW);
    UpdateCommand(&c.view(), ui);
    EXPECT_TRUE(ui.m_bEnabled);
    const std::vector<BYTE> before = RecordBytes(*c.page);
    ExecuteCommand(&c.view(), ID_ARRANGE_ADD_TO_FLOW);
    EXPECT_EQ(items[0]->m_bPositioned, 0);
    // items[1] was not selected and stays positioned.
    EXPECT_EQ(items[1]->m_bPositioned, 1);
    EXPECT_EQ(items[2]->m_bPositioned, 0);
    CCmdUI after(ID_ARRANGE_ADD_TO_FLOW);
    UpdateCommand(&c.view(), after);
    EXPECT_FALSE(after.m_bEnabled);
    c.Undo();
    EXPECT_EQ(FirstDifference(RecordBytes(*c.page), before), -1);
}

TEST(ArrangeCommands, OverlappingSetsTheFirstItemsValueOnAll)
{
    EditCanvas c;
    std::vector<CItem*> items = Lettered(c, 3, true);
    items[0]->m_nZIndex = 7;
    SelectOnly(*c.page, {items[0], items[1], items[2]});
    {
        // The dialog opens with the first selected item's z-index, 7. The answer -3 is stored on
        // every selected item and written into each item's style text.
        DialogAnswer answer({{1000, "-3"}});
        ExecuteCommand(&c.view(), ID_ARRANGE_OVERLAPPING);
        EXPECT_EQ(answer.shown[1000], CString("7"));
    }
    for (CItem* item : items) {
        EXPECT_EQ(item->m_nZIndex, -3);
        EXPECT_GE(item->GetStyle().Find("z-index:-3;"), 0) << item->GetStyle().GetString();
    }
    EXPECT_TRUE(c.doc.IsModified());
}

TEST(ArrangeCommands, BoxResizeOfAnEnteredGroup)
{
    EditCanvas c;
    CGroupItem* group = AddBox(*c.page, 20, 20, 200, 100, 0xEEEEEE);
    // Entering the group makes it the current container, and Container Resize acts on that
    // container rather than on the selection.
    c.view().EnterContainer(group);
    ASSERT_EQ(c.view().CurrentContainer(), group);
    {
        DialogAnswer answer({{1000, "300"}, {1001, "150"}}, true, {{1002, 0}});
        ExecuteCommand(&c.view(), ID_CONTAINER_RESIZE);
    }
    EXPECT_EQ(group->m_nWidth, 300);
    EXPECT_EQ(group->m_nHeight, 150);
    EXPECT_TRUE(c.doc.IsModified());
}

TEST(ArrangeCommands, CancelInEveryDialogLeavesTheProjectAsItWas)
{
    const UINT ids[] = {ID_ITEM_RESIZE, ID_ARRANGE_POSITION, ID_ARRANGE_OVERLAPPING, ID_CONTAINER_RESIZE};
    for (UINT id : ids) {
        EditCanvas c;
        CItem* gif = c.Add(ITEM_GIF, 100, 100, 101, 50);
        CItem* box = c.Add(ITEM_GROUP, 300, 100, 50, 50);
        SelectOnly(*c.page, {gif, box});
        // The modified flag is cleared first, so any change a cancelled dialog made would show up
        // as modified.
        c.doc.SetModifiedFlag(false);
        const std::vector<BYTE> before = ProjectBytes(c.doc);
        const size_t undo = c.doc.UndoRecordsForTests().GetCount();
        // false closes every dialog with Cancel. Each command must still open its dialog once,
        // leave the project bytes, undo count and modified flag as they were.
        DialogAnswer answer({{1000, "33"}, {1001, "44"}}, false);
        ExecuteCommand(&c.view(), id);
        EXPECT_EQ(answer.opened, 1) << id;
        EXPECT_EQ(FirstDifference(ProjectBytes(c.doc), before), -1) << id;
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), undo) << id;
        EXPECT_FALSE(c.doc.IsModified()) << id;
    }
}

TEST(ArrangeCommands, UndoAfterEachCommandGivesTheContainerBack)
{
    struct Case {
        UINT id;
        std::map<int, CString> answers;
    };
    const Case cases[] = {
        {ID_ARRANGE_SEND_TO_BACK, {}},
        {ID_ARRANGE_BRING_TO_FRONT, {}},
        {ID_ARRANGE_LEFT, {}},
        {ID_ARRANGE_CENTER, {}},
        {ID_ARRANGE_RIGHT, {}},
        {ID_ARRANGE_TOP, {}},
        {ID_ARRANGE_MIDDLE, {}},
        {ID_ARRANGE_BOTTOM, {}},
        {ID_ARRANGE_SPACE_ACROSS, {}},
        {ID_ARRANGE_SPACE_DOWN, {}},
        {ID_ARRANGE_CENTER_ON_PAGE, {}},
        {ID_ARRANGE_FIT_TO_PAGE, {}},
        {ID_ARRANGE_ADD_TO_FLOW, {}},
        {ID_ARRANGE_FLOW_FIRST, {}},
        {ID_ARRANGE_FLOW_LAST, {}},
        {ID_ARRANGE_OVERLAPPING, {{1000, "5"}}},
        {ID_ARRANGE_POSITION, {{1000, "10"}, {1003, "15"}}},
        {ID_ITEM_RESIZE, {{1000, "70"}, {1001, "30"}}},
        {ID_EDIT_GROUP, {}},
        {ID_EDIT_GROUP_AS_FORM, {}},
        {ID_EDIT_DELETE, {}},
        {ID_EDIT_CUT, {}},
        {ID_EDIT_DUPLICATE, {{1004, "2"}}},
        {ID_EDIT_PASTE, {}},
        {ID_EDIT_UNGROUP, {}},
    };
    for (const Case& k : cases) {
        EditCanvas c;
        CGroupItem* d = AddBox(*c.page, 300, 200, 50, 50, 0xFF0000);
        // An unselected flowing item sits between the selected ones in child order, so commands
        // that move the selection across children must step over it.
        c.Add(ITEM_GROUP, 0, 0, 100, 30, false); // unselected, between the selected
        CGroupItem* a = AddBox(*c.page, 40, 30, 60, 40, 0x0000FF);
        // a holds a positioned child, so Ungroup has an item to lift out and Undo must bring it
        // back inside a.
        AddBox(*a, 5, 5, 10, 10, 0x00FF00)->m_bPositioned = 1;
        CGroupItem* b = AddBox(*c.page, 200, 100, 80, 30, 0x00FF00);
        // Ungroup acts on the group alone. Every other command gets d, a and b.
        if (k.id == ID_EDIT_UNGROUP)
            SelectOnly(*c.page, {a});
        else
            SelectOnly(*c.page, {d, a, b});
        c.LayOut();
        // Paste needs something to paste. The copy happens before the bytes and undo count are
        // read, so it does not count as the pasted command's step.
        if (k.id == ID_EDIT_PASTE)
            ExecuteCommand(&c.view(), ID_EDIT_COPY);
        const std::vector<BYTE> before = RecordBytes(*c.page);
        const size_t undo = c.doc.UndoRecordsForTests().GetCount();
        {
            DialogAnswer answer(k.answers, true, {{1002, 0}});
            ExecuteCommand(&c.view(), k.id);
        }
        // Each command adds exactly one undo record and changes the page's bytes, and that one
        // Undo restores them all.
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), undo + 1) << k.id;
        EXPECT_NE(FirstDifference(RecordBytes(*c.page), before), -1) << k.id << " changed nothing";
        c.Undo();
        EXPECT_EQ(FirstDifference(RecordBytes(*c.page), before), -1) << k.id;
    }
}

// Fit to Page of a Symbol draws its look once, at its new size, on a working surface of
// bounded size: the look is drawn four times its size, and that whole surface (tens of
// megapixels for a symbol as large as a page) took seconds to touch for the first time.
// The work is counted in pixels, not timed.
TEST(ArrangeCommands, FitToPageDrawsASymbolOnceOnABoundedSurface)
{
    EditCanvas c(900, 1400);
    // Added with size 0 x 0. Render gives the symbol its natural size, and the check below
    // requires a width above 0.
    auto* symbol = static_cast<CSymbolItem*>(c.Add(ITEM_SYMBOL, 20, 20, 0, 0));
    symbol->SetSiteStyles(&c.doc.m_styles);
    symbol->Render(0);
    c.LayOut();
    const int before = symbol->m_nWidth;
    ASSERT_GT(before, 0);
    symbol->m_bSelected = 1;

    // Clears the capture counters, so only the work of Fit to Page is counted.
    CAlphaCapture::ResetWork();
    ExecuteCommand(&c.view(), ID_ARRANGE_FIT_TO_PAGE);
    const CAlphaCapture::Work work = CAlphaCapture::TakenWork();

    // it did grow to the page: the surface four times its size would hold millions of pixels
    const std::int64_t look = std::int64_t(symbol->StateBitmap(0).GetWidth()) * symbol->StateBitmap(0).GetHeight();
    EXPECT_GT(symbol->m_nWidth, 8 * before);
    ASSERT_GT(look, 400000);
    // The largest working surface may hold at most 1 << 20 = 1,048,576 pixels, whatever the size
    // of the look.
    EXPECT_LE(work.largest, std::int64_t(1) << 20) << "the working surface grows with the look";
    // two renderings (on black and on white) of f x f samples per pixel, once (a look this
    // large is smoothed less than four times its size: the working pixels are bounded)
    const int f =
        render_budget::WorkingFactor(symbol->StateBitmap(0).GetWidth(), symbol->StateBitmap(0).GetHeight(), 4);
    // Captured pixels are at least the two renderings of f x f samples per look pixel, and at most
    // half again more; a second drawing would double them.
    EXPECT_GE(work.captured, 2 * f * f * look);
    // (the last band reaches past the look's bottom)
    EXPECT_LE(work.captured, 2 * f * f * look * 3 / 2) << "the look was drawn more than once";
}

// Fit to Page makes a picture sized by its font as large as the page holds: within it, on a
// page wide and on a page high, and without the message of a drawing too large for its full
// quality (the size is the command's choice, not a value of the user's).
TEST(ArrangeCommands, FitToPageKeepsAPictureSizedByItsFontWithinThePageAndSaysNothingOfItsQuality)
{
    const struct {
        const char* what;
        int type;
    } kinds[] = {{"an artistic text", ITEM_ARTISTIC_TEXT}, {"a symbol", ITEM_SYMBOL}};
    const struct {
        int width, height;
    } pages[] = {{900, 700}, {900, 2000}, {400, 900}};
    for (const auto& kind : kinds)
        for (const auto& size : pages) {
            SCOPED_TRACE(::testing::Message() << kind.what << " on a page " << size.width << " x " << size.height);
            EditCanvas c(size.width, size.height);
            c.LayOut();
            CItem* item = c.Add(kind.type, 20, 20, 0, 0);
            if (auto* symbol = dynamic_cast<CSymbolItem*>(item))
                symbol->m_nGlyph = 'J';
            else
                item->m_strText.SetText(u"Opening hours");
            item->SetSiteStyles(&c.doc.m_styles);
            static_cast<CImageItemBase*>(item)->Render(0);
            item->RecalcLayout();
            ASSERT_GT(item->m_nWidth, 0);
            item->m_bSelected = 1;
            // The render budget's clamp flag is cleared, so WasClamped below reports only on this
            // Fit to Page.
            render_budget::Reset();
            instest::Messages messages;
            ExecuteCommand(&c.view(), ID_ARRANGE_FIT_TO_PAGE);
            QCoreApplication::processEvents(); // a message is given after the command's event
            EXPECT_LE(item->m_nWidth, size.width);
            EXPECT_LE(item->m_nHeight, size.height);
            // as large as the page lets it be: one side all but reaches the page's
            EXPECT_GE(std::max(double(item->m_nWidth) / size.width, double(item->m_nHeight) / size.height), 0.9)
                << item->m_nWidth << " x " << item->m_nHeight;
            EXPECT_FALSE(render_budget::WasClamped());
            // A message given after the command's event has been processed must not be a notice of
            // reduced quality.
            EXPECT_TRUE(messages.texts.empty()) << messages.texts.front().GetString();
        }
}
