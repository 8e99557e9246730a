// Placement and snapping where the two axes are handled alike: every row has different x
// and y (and width and height), so a function that takes one axis's value for the other
// (the x grid step for y, the x centre for y, the width for the height) fails a row.
#include "EditingFixture.h"

#include "editor/commands/Commands.h"
#include "model/Clipboard.h"
#include "model/ItemTypes.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>
#include <QtGui/QWheelEvent>

using namespace edtest;

namespace {

struct Box {
    int x, y, w, h;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "{" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "}";
}

Box BoxOf(const CItem& item) { return {item.m_nX, item.m_nY, item.m_nWidth, item.m_nHeight}; }

// Edit/Copy's stream of items at the given boxes.
QByteArray StreamOf(std::initializer_list<Box> boxes)
{
    CGroupItem source;
    for (const Box& b : boxes) {
        CItem* item = CreateItem(ITEM_GROUP);
        item->m_bPositioned = 1;
        item->m_nX = b.x;
        item->m_nY = b.y;
        item->m_nWidth = b.w;
        item->m_nHeight = b.h;
        item->m_bSelected = 1;
        source.AddChild(item);
    }
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    WriteSelection(source, ar, true);
    ar.Close();
    const std::vector<BYTE> bytes = file.Bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

std::vector<Box> SelectedBoxes(const CPage& page)
{
    std::vector<Box> out;
    for (const auto& child : page.GetChildren())
        if (child->m_bSelected)
            out.push_back(BoxOf(*child));
    return out;
}

} // namespace

// Grid steps differ per axis (10 across, 25 down); guides lie at different places on each axis.
TEST(AxesApart, GridAndGuideSnapping)
{
    const struct {
        const char* what;
        int grid, guidesOn;
        std::initializer_list<GuideAt> guides;
        CRect in; // a point uses left and top
        CPoint point;
        CSize offset;
    } cases[] = {
        {"grid", 1, 0, {}, {23, 47, 123, 97}, {20, 25}, {-3, -22}},
        {"grid, negative", 1, 0, {}, {-37, 61, 13, 111}, {-30, 50}, {7, -11}},
        {"grid, far", 1, 0, {}, {88, 138, 100, 170}, {80, 125}, {-8, -13}},
        {"a guide on each axis", 0, 1, {{100, 1, 0}, {203, 0, 1}}, {97, 206, 197, 256}, {100, 203}, {2, -4}},
        {"a guide on each axis, point on the far side",
         0,
         1,
         {{100, 1, 0}, {203, 0, 1}},
         {103, 201, 140, 230},
         {100, 203},
         {-4, 1}},
        {"a vertical guide does not pull y", 0, 1, {{150, 1, 0}}, {40, 148, 90, 198}, {40, 148}, {0, 0}},
        {"a horizontal guide does not pull x", 0, 1, {{40, 0, 1}}, {42, 300, 90, 350}, {42, 300}, {0, 0}},
        {"grid and a vertical guide", 1, 1, {{100, 1, 0}}, {97, 61, 197, 111}, {100, 50}, {2, -11}},
        {"grid and a horizontal guide", 1, 1, {{90, 0, 1}}, {33, 92, 60, 140}, {30, 90}, {-3, -3}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EditCanvas c(700, 500);
        CViewSettings viewSettings = c.doc.ViewSettings();
        viewSettings.m_bGridOn = k.grid;
        viewSettings.m_nGridX = 10;
        viewSettings.m_nGridY = 25;
        viewSettings.m_bShowGuides = k.guidesOn;
        c.doc.SetViewSettings(viewSettings);
        SetGuides(c.doc, k.guides);
        EXPECT_EQ(c.view().SnapPoint(CPoint(k.in.left, k.in.top)), k.point);
        EXPECT_EQ(c.view().SnapRect(k.in), k.offset);
    }
}

// A pasted block wholly outside the page on an axis comes back to the page's middle on that
// axis (the page is 700 wide and 300 high); an axis still on the page keeps its place.
TEST(AxesApart, PasteBringsBackEachAxisOnItsOwn)
{
    const struct {
        const char* what;
        std::initializer_list<Box> pasted;
        std::vector<Box> expected;
    } cases[] = {
        {"on the page", {{10, 20, 50, 40}}, {{10, 20, 50, 40}}},
        {"right of the page", {{900, 40, 100, 60}}, {{300, 40, 100, 60}}},
        {"below the page", {{50, 500, 80, 40}}, {{50, 130, 80, 40}}},
        {"above and left", {{-400, -250, 120, 30}}, {{290, 135, 120, 30}}},
        {"a block below, moved as one",
         {{20, 400, 40, 20}, {100, 460, 60, 80}},
         {{20, 80, 40, 20}, {100, 140, 60, 80}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EditCanvas c(700, 300);
        ASSERT_TRUE(PasteItemBytes(c.view(), StreamOf(k.pasted), false));
        EXPECT_EQ(SelectedBoxes(*c.page), k.expected);
    }
}

// A new item without a place of its own starts in the middle of the page.
TEST(AxesApart, NewItemStartsInTheMiddle)
{
    const struct {
        int pageW, pageH, w, h;
        Box expected;
    } cases[] = {
        {700, 300, 100, 50, {300, 125, 100, 50}},
        {640, 1000, 40, 300, {300, 350, 40, 300}},
        {500, 200, 120, 10, {190, 95, 120, 10}},
    };
    for (const auto& k : cases) {
        EditCanvas c(k.pageW, k.pageH);
        CItem* item = CreateItem(ITEM_GROUP);
        item->m_bPositioned = 1;
        item->m_nWidth = k.w;
        item->m_nHeight = k.h;
        c.view().AddItemToPage(item, false);
        ASSERT_EQ(c.page->GetChildCount(), 1);
        EXPECT_EQ(BoxOf(*c.page->GetChild(0)), k.expected) << k.pageW << "x" << k.pageH;
    }
}

// Two items apart on both axes, aligned by each command of the Align menu.
TEST(AxesApart, AlignAndFit)
{
    const Box a{30, 40, 100, 20}, b{200, 90, 60, 70}; // together: (30, 40) to (260, 160)
    const struct {
        UINT id;
        Box a, b;
    } cases[] = {
        {ID_ARRANGE_LEFT, {30, 40, 100, 20}, {30, 90, 60, 70}},
        {ID_ARRANGE_CENTER, {95, 40, 100, 20}, {115, 90, 60, 70}},
        {ID_ARRANGE_RIGHT, {160, 40, 100, 20}, {200, 90, 60, 70}},
        {ID_ARRANGE_TOP, {30, 40, 100, 20}, {200, 40, 60, 70}},
        {ID_ARRANGE_MIDDLE, {30, 90, 100, 20}, {200, 65, 60, 70}},
        {ID_ARRANGE_BOTTOM, {30, 140, 100, 20}, {200, 90, 60, 70}},
        {ID_ARRANGE_CENTER_ON_PAGE, {235, 90, 100, 20}, {405, 140, 60, 70}},
        {ID_ARRANGE_FIT_TO_PAGE, {0, 0, 700, 300}, {0, 0, 700, 300}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        EditCanvas c(700, 300);
        CItem* ia = c.Add(ITEM_GROUP, a.x, a.y, a.w, a.h);
        CItem* ib = c.Add(ITEM_GROUP, b.x, b.y, b.w, b.h);
        ia->m_bSelected = ib->m_bSelected = 1;
        ASSERT_TRUE(ExecuteCommand(&c.view(), k.id));
        EXPECT_EQ(BoxOf(*ia), k.a);
        EXPECT_EQ(BoxOf(*ib), k.b);
    }
}

// Three items spaced evenly across (by widths) and down (by heights).
TEST(AxesApart, SpaceEvenly)
{
    const struct {
        UINT id;
        Box a, b, c;
    } cases[] = {
        // together (30, 10) to (440, 210): widths 200 of 410, heights 290 of 200
        {ID_ARRANGE_SPACE_ACROSS, {30, 40, 100, 20}, {235, 90, 60, 70}, {400, 10, 40, 200}},
        {ID_ARRANGE_SPACE_DOWN, {30, 165, 100, 20}, {200, 140, 60, 70}, {400, 10, 40, 200}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        EditCanvas c(700, 300);
        CItem* ia = c.Add(ITEM_GROUP, 30, 40, 100, 20);
        CItem* ib = c.Add(ITEM_GROUP, 200, 90, 60, 70);
        CItem* ic = c.Add(ITEM_GROUP, 400, 10, 40, 200);
        ia->m_bSelected = ib->m_bSelected = ic->m_bSelected = 1;
        ASSERT_TRUE(ExecuteCommand(&c.view(), k.id));
        EXPECT_EQ(BoxOf(*ia), k.a);
        EXPECT_EQ(BoxOf(*ib), k.b);
        EXPECT_EQ(BoxOf(*ic), k.c);
    }
}

// A handle dragged on a box whose sides, sizes and handle places all differ across and
// down: each edge moves only its own side, Shift mirrors it on the same axis, and a corner
// keeps the width-to-height ratio (200 by 80) whichever way the mouse leaves it.
TEST(AxesApart, HandleResizing)
{
    const Box start{40, 90, 200, 80}; // right 240, bottom 170, middle (140, 130)
    const struct {
        const char* what;
        CPoint press, to;
        Qt::KeyboardModifiers mods;
        Box expected;
    } cases[] = {
        {"right edge", {243, 130}, {283, 130}, Qt::NoModifier, {40, 90, 243, 80}},
        {"bottom edge", {140, 173}, {140, 201}, Qt::NoModifier, {40, 90, 200, 111}},
        {"left edge", {36, 130}, {20, 130}, Qt::NoModifier, {20, 90, 220, 80}},
        {"top edge", {140, 86}, {140, 60}, Qt::NoModifier, {40, 60, 200, 110}},
        {"right edge with Shift mirrors across", {243, 130}, {260, 130}, Qt::ShiftModifier, {20, 90, 240, 80}},
        {"bottom edge with Shift mirrors down", {140, 173}, {140, 190}, Qt::ShiftModifier, {40, 70, 200, 120}},
        {"corner, the height follows the width", {243, 173}, {300, 200}, Qt::NoModifier, {40, 90, 260, 104}},
        {"corner, the width follows the height", {243, 173}, {340, 130}, Qt::NoModifier, {40, 90, 100, 40}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EditCanvas c(700, 500);
        CItem* item = c.Add(ITEM_GROUP, start.x, start.y, start.w, start.h);
        item->m_bSelected = 1;
        c.Press(k.press.x, k.press.y, k.mods);
        ASSERT_EQ(c.view().GetDragMode(), DragMode::Resizing);
        c.Move(k.to.x, k.to.y, k.mods);
        c.Release(k.to.x, k.to.y, k.mods);
        EXPECT_EQ(BoxOf(*item), k.expected);
    }
}

// The canvas scrolled on a page far wider than high in a window higher than wide: each
// axis keeps to its own range, the wheel turns each axis by its own steps, and the bars
// show each axis's place.
TEST(AxesApart, Scrolling)
{
    EditCanvas c(3000, 900);
    CKJView& view = c.view();
    view.resize(500, 700);
    const CSize client = view.GetClientSize(), canvas = view.GetCanvasSize();
    const CPoint most(canvas.cx - client.cx, canvas.cy - client.cy);
    ASSERT_GT(most.x, 1000);
    ASSERT_GT(most.y, 100);
    ASSERT_NE(most.x, most.y);
    const struct {
        const char* what;
        CPoint to, expected;
    } cases[] = {
        {"inside on both", {70, 30}, {70, 30}},
        {"past the bottom only", {90, 100000}, {90, most.y}},
        {"past the right only", {100000, 40}, {most.x, 40}},
        {"before the left only", {-20, 60}, {0, 60}},
        {"before the top only", {80, -20}, {80, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        view.ScrollToPosition(k.to);
        EXPECT_EQ(view.GetScrollPosition(), k.expected);
    }
    view.ScrollToPosition(CPoint(300, 100));
    const struct {
        QPoint turn;
        CPoint expected;
    } wheel[] = {
        {{-120, 0}, {348, 100}},  // across only
        {{0, -240}, {348, 196}},  // down only, two notches
        {{240, 120}, {252, 148}}, // both, by different amounts
    };
    for (const auto& w : wheel) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), w.turn, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &e);
        EXPECT_EQ(view.GetScrollPosition(), w.expected) << w.turn.x() << "," << w.turn.y();
    }
    // the point comes to the middle of the window, each axis by its own half
    ASSERT_NE(client.cx, client.cy);
    const CPoint middle(1500, 400);
    view.CenterOnPoint(middle);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(middle.x - client.cx / 2, middle.y - client.cy / 2));
}
