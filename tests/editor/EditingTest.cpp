// Editing on the canvas with the mouse and the keys: hit testing, the drag modes, the
// keys, the context menu's choice and undo of every change made here.
#include "EditingFixture.h"

#include "document/EditScope.h"
#include "editor/ViewContextMenu.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemTypes.h"
#include "model/items/ImageItem.h"
#include "model/items/SliderItem.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>
#include <QtWidgets/QWidget>
#include <functional>

using namespace edtest;

namespace {

CRect RectOf(const CItem* item) { return item->GetRect(); }

// Each row names a page point and what HitTest must report there: item, item handle, page edge,
// guide and band. A row checks all five, so it also states what is not hit. The canvas is 600 x
// 400, and RectOf of an item added at 100,100 with the default 100 x 50 reads 100,100,200,150.
TEST(Editing, HitTable)
{
    EditCanvas c;
    // The band is 600 x 80 and hangs above the page. The rows at y -10 (hit) and -81 (missed) show
    // that it covers the 80 units over the page's top.
    CHeaderFooterItem* header = AddBand(c.doc, true, 600, 80, RGB(200, 200, 200));
    c.page->m_pHeaderBand = header;
    // a is the only selected item, so only its handles can be hit. Its bottom-right handle near
    // 303,203 is the handle row.
    CItem* a = c.Add(ITEM_GROUP, 100, 100, 200, 100);
    // b overlaps a's lower right and is added later, so at 260,160 it is the one reported.
    CItem* b = c.Add(ITEM_GROUP, 250, 150, 100, 50);
    // n (295..355 x 195..255) lies under a's bottom-right handle, so the handle row has something
    // beneath it to win over.
    CItem* n = c.Add(ITEM_GROUP, 295, 195, 60, 60);
    a->m_bSelected = 1;
    // A vertical guide at x 450. The document owns it, and g keeps a plain pointer to compare
    // against HoverGuide. The rows at 446 and 454 hit it; the row at 455 does not.
    auto guide = std::make_unique<CGuide>();
    guide->m_bVertical = 1;
    guide->m_nPosition = 450;
    CGuide* g = guide.get();
    c.doc.m_guides.push_back(std::move(guide));
    // EditCanvas turns guides off in its constructor, so they are shown again here before the
    // guide rows are probed.
    CViewSettings viewSettings = c.doc.ViewSettings();
    viewSettings.m_bShowGuides = 1;
    c.doc.SetViewSettings(viewSettings);
    const struct {
        int x, y;
        CItem* item;
        int handle;
        ResizeHandle edge;
        bool guide, band;
    } cases[] = {
        {100, 100, a, 0, HANDLE_NONE, false, false},                   // top-left corner is inside
        {299, 149, a, 0, HANDLE_NONE, false, false},                   // last unit inside
        {300, 120, nullptr, 0, HANDLE_NONE, false, false},             // right edge is outside
        {260, 160, b, 0, HANDLE_NONE, false, false},                   // the later child wins
        {303, 203, a, HANDLE_BOTTOM_RIGHT, HANDLE_NONE, false, false}, // a handle wins over the neighbour under it
        {5, 300, nullptr, 0, HANDLE_LEFT, false, false},
        {595, 300, nullptr, 0, HANDLE_RIGHT, false, false},
        {200, 5, nullptr, 0, HANDLE_TOP, false, false},
        {200, 395, nullptr, 0, HANDLE_BOTTOM, false, false},
        {5, 5, nullptr, 0, HANDLE_LEFT, false, false}, // corners report the left or right edge
        {595, 395, nullptr, 0, HANDLE_RIGHT, false, false},
        {595, 5, nullptr, 0, HANDLE_RIGHT, false, false},
        {5, 395, nullptr, 0, HANDLE_LEFT, false, false},
        {454, 300, nullptr, 0, HANDLE_NONE, true, false}, // guide reach: 4 in
        {446, 300, nullptr, 0, HANDLE_NONE, true, false},
        {455, 300, nullptr, 0, HANDLE_NONE, false, false}, // 5 out
        {50, -10, nullptr, 0, HANDLE_NONE, false, true},   // header band above the page
        {50, -81, nullptr, 0, HANDLE_NONE, false, false},
    };
    (void)n;
    // HitTest is given the client point that the mouse handlers would see, then every hover
    // readout is compared; streaming x,y makes a failing row identifiable.
    for (const auto& k : cases) {
        c.view().HitTest(c.view().PageToClient(CPoint(k.x, k.y)));
        EXPECT_EQ(c.view().HoverItem(), k.item) << k.x << "," << k.y;
        EXPECT_EQ(c.view().HoverHandle(), k.handle) << k.x << "," << k.y;
        EXPECT_EQ(c.view().HoverPageEdge(), k.edge) << k.x << "," << k.y;
        EXPECT_EQ(c.view().HoverGuide(), k.guide ? g : nullptr) << k.x << "," << k.y;
        EXPECT_EQ(c.view().HoverBand(), k.band ? header : nullptr) << k.x << "," << k.y;
    }
}

// The item spans 100..200 x 100..150, and the press at 120,120 lies inside it. An offset of up to
// 4 units from the press keeps it Pressed; 5 starts the move.
TEST(Editing, FourUnitsStayPressedTheFifthMoves)
{
    EditCanvas c;
    CItem* item = c.Add(ITEM_GROUP, 100, 100);
    c.Press(120, 120);
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Pressed);
    EXPECT_TRUE(item->m_bSelected);
    // The offsets are +4 and -4; both stay within 4, so the mode is still Pressed.
    c.Move(124, 116);
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Pressed);
    // An x offset of 5 crosses the threshold and switches to Moving.
    c.Move(125, 120);
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Moving);
    c.Move(125, 120); // the outline's text comes with the moves of DragMode::Moving
    // rulerText is where the fixture frame keeps the status readout: the moved edges (100 + 5 =
    // 105), the unchanged size, and the signed offset from the start.
    EXPECT_EQ(c.f->frame.rulerText, CString("L: 105, T: 100, R: 205, B: 150  [ 100 x 50 ]  X: +5, Y: +0"));
    c.Release(125, 120);
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Idle);
    // The release commits the +5,+0 offset to the item, and that change marks the document
    // modified.
    EXPECT_EQ(RectOf(item), CRect(105, 100, 205, 150));
    EXPECT_TRUE(c.doc.IsModified());

    // a release while Pressed changes nothing
    c.Press(120, 120);
    // The offsets of 3,3 never leave Pressed, so this release commits nothing and the rect stays
    // where the first drag put it.
    c.Move(123, 123);
    c.Release(123, 123);
    EXPECT_EQ(RectOf(item), CRect(105, 100, 205, 150));
}

// Drag presses without Shift and holds Shift only on the moves, so these drags move along one axis
// instead of toggling the selection.
TEST(Editing, ShiftLocksTheAxisAndCtrlCopies)
{
    EditCanvas c;
    CItem* item = c.Add(ITEM_GROUP, 100, 100);
    // The offset is +30,+10; the larger axis wins, so only x moves: left 100 + 30 = 130, and top
    // stays at 100.
    c.Drag(120, 120, 150, 130, Qt::ShiftModifier);
    EXPECT_EQ(RectOf(item), CRect(130, 100, 230, 150));
    // The offset is +4,+40, so only y moves: top 100 + 40 = 140. The small x offset is dropped
    // rather than applied.
    c.Drag(140, 120, 144, 160, Qt::ShiftModifier);
    EXPECT_EQ(RectOf(item), CRect(130, 140, 230, 190));

    // The copy is appended after the existing children, so its index is the old count.
    const int before = c.page->GetChildCount();
    // The press at 140,150 lies inside the item (130..230 x 140..190). With Ctrl the +100,+100
    // drag leaves a copy at 230,240, and the selection moves from the original to the copy.
    c.Drag(140, 150, 240, 250, Qt::ControlModifier);
    ASSERT_EQ(c.page->GetChildCount(), before + 1);
    CItem* copy = c.page->GetChild(before);
    EXPECT_EQ(RectOf(item), CRect(130, 140, 230, 190)) << "the original stays";
    EXPECT_EQ(RectOf(copy), CRect(230, 240, 330, 290));
    EXPECT_TRUE(copy->m_bSelected);
    EXPECT_FALSE(item->m_bSelected);
    // The copy is a new item with its own serial, not a second reference to the original.
    EXPECT_NE(copy->m_nSerial, item->m_nSerial);
}

// Each row starts a fresh canvas with one selected 200 x 100 item (a 2:1 ratio) and presses 3
// units outside an edge or corner, where the handle lies. The dragged edge follows the pointer. A
// corner drag keeps the ratio: for 300 x 200 (1.5, under 2) height follows width, 300 / 2 = 150.
// For 300 x 100 (3, over 2) width follows height, 100 * 2 = 200. With Shift, the opposite edge
// moves by the same amount.
TEST(Editing, HandleResizeTable)
{
    const struct {
        const char* what;
        CRect start;
        CPoint press, to;
        Qt::KeyboardModifiers mods;
        CRect expected;
    } cases[] = {
        {"ratio 3 > 2: width follows height",
         {100, 100, 300, 200},
         {303, 203},
         {400, 200},
         Qt::NoModifier,
         {100, 100, 300, 200}},
        {"ratio 1.5 < 2: height follows width",
         {100, 100, 300, 200},
         {303, 203},
         {400, 300},
         Qt::NoModifier,
         {100, 100, 400, 250}},
        {"right edge", {100, 100, 300, 200}, {303, 150}, {350, 150}, Qt::NoModifier, {100, 100, 350, 200}},
        {"right edge with Shift mirrors",
         {100, 100, 300, 200},
         {303, 150},
         {350, 150},
         Qt::ShiftModifier,
         {50, 100, 350, 200}},
        {"bottom edge with Shift mirrors",
         {100, 100, 300, 200},
         {200, 203},
         {200, 220},
         Qt::ShiftModifier,
         {100, 80, 300, 220}},
        {"past the opposite edge", {100, 100, 300, 200}, {303, 150}, {40, 150}, Qt::NoModifier, {40, 100, 100, 200}},
        {"top-left past the bottom-right",
         {100, 100, 300, 200},
         {96, 96},
         {350, 250},
         Qt::NoModifier,
         {300, 200, 350, 225}},
        {"zero start width keeps no ratio",
         {100, 100, 100, 200},
         {103, 203},
         {150, 250},
         Qt::NoModifier,
         {100, 100, 150, 250}},
        {"zero start height keeps no ratio",
         {100, 100, 300, 100},
         {303, 103},
         {350, 160},
         Qt::NoModifier,
         {100, 100, 350, 160}},
    };
    for (const auto& k : cases) {
        EditCanvas c;
        // Add takes size rather than corners, so the start rect is split into origin, width and
        // height.
        CItem* item = c.Add(ITEM_GROUP, k.start.left, k.start.top, k.start.Width(), k.start.Height());
        item->m_bSelected = 1;
        c.Press(k.press.x, k.press.y, k.mods);
        // Without the selection the press would not land on a handle; the ASSERT stops the row if
        // it missed.
        ASSERT_EQ(c.view().GetDragMode(), DragMode::Resizing) << k.what;
        c.Move(k.to.x, k.to.y, k.mods);
        // While resizing, the readout is just the size. For the 1.5 row that is 300 x 150; for the
        // top-left row dragged past the opposite corner to 350,250, the box is 50 x 50 and becomes
        // 50 x 25 at 2:1.
        EXPECT_EQ(c.f->frame.rulerText, CString::Formatted("%d x %d", k.expected.Width(), k.expected.Height()))
            << k.what;
        // Only the "right edge with Shift mirrors" row has Shift and a press at y 150;
        // SaveScreenshot writes only when the screenshot folder variable is set.
        if (k.mods == Qt::ShiftModifier && k.press.y == 150)
            SaveScreenshot(c.view().DragFeedbackImage(), "resize-rectangle");
        c.Release(k.to.x, k.to.y, k.mods);
        EXPECT_EQ(RectOf(item), k.expected) << k.what;
        // Rows that cross the opposite edge end with the corners swapped, not with a negative
        // size: right dragged to 40 gives 40..100.
        EXPECT_GE(item->m_nWidth, 0);
        EXPECT_GE(item->m_nHeight, 0);
    }
}

// p spans 100..150 x 100..140 and q spans 200..250 x 100..150. The first band ends at 250,150,
// exactly on q's right and bottom; the second ends one unit further and takes q too.
TEST(Editing, RubberBandSelectsWhatLiesWhollyInside)
{
    EditCanvas c;
    CItem* p = c.Add(ITEM_GROUP, 100, 100, 50, 40);
    CItem* q = c.Add(ITEM_GROUP, 200, 100, 50, 50);
    c.Drag(90, 90, 250, 150);
    EXPECT_TRUE(p->m_bSelected);
    EXPECT_FALSE(q->m_bSelected) << "touching the band's right and bottom edge is outside";
    c.Drag(90, 90, 251, 151);
    EXPECT_TRUE(p->m_bSelected);
    EXPECT_TRUE(q->m_bSelected);
    // Only selection flags changed, so no edit was recorded against the document.
    EXPECT_FALSE(c.doc.IsModified()) << "selecting is no change";
}

// Each move row presses at 120,120 inside the item at 100,100, then reads the offset, e.g. to
// 110,117 it is -10,-3, so L 90 and T 97. Zero offsets are written with a plus sign.
TEST(Editing, DragReadoutsShowSignedOffsetsAndTheBandsSize)
{
    const struct {
        CPoint to;
        const char* moving;
    } moves[] = {
        {{125, 120}, "L: 105, T: 100, R: 205, B: 150  [ 100 x 50 ]  X: +5, Y: +0"},
        {{110, 117}, "L: 90, T: 97, R: 190, B: 147  [ 100 x 50 ]  X: -10, Y: -3"},
        {{120, 140}, "L: 100, T: 120, R: 200, B: 170  [ 100 x 50 ]  X: +0, Y: +20"},
    };
    for (const auto& m : moves) {
        EditCanvas c;
        c.Add(ITEM_GROUP, 100, 100);
        c.Press(120, 120);
        // The first move only switches Pressed to Moving; the readout is written by the second
        // move, made in Moving.
        c.Move(m.to.x, m.to.y);
        c.Move(m.to.x, m.to.y);
        EXPECT_EQ(c.f->frame.rulerText, CString(m.moving));
        c.Release(m.to.x, m.to.y);
    }
    // A band drawn up and to the left has a size like any other.
    const struct {
        CPoint to;
        const char* size;
    } bands[] = {{{250, 260}, "50 x 40"}, {{350, 330}, "50 x 30"}, {{260, 340}, "40 x 40"}};
    for (const auto& b : bands) {
        EditCanvas c;
        // A press at 300,300 on empty page starts a band. Its size is the absolute span, so
        // 250,260 gives 50 x 40 even though the band was drawn up and to the left.
        c.Press(300, 300);
        c.Move(b.to.x, b.to.y);
        c.Move(b.to.x, b.to.y);
        EXPECT_EQ(c.f->frame.rulerText, CString(b.size)) << b.size;
        c.Release(b.to.x, b.to.y);
    }
}

// Both items start selected. A Shift click on p clears only p, a Shift click on empty page changes
// nothing, and a second Shift click on p selects it again.
TEST(Editing, ShiftClickTogglesOnlyThatItem)
{
    EditCanvas c;
    CItem* p = c.Add(ITEM_GROUP, 100, 100, 50, 50);
    CItem* q = c.Add(ITEM_GROUP, 200, 100, 50, 50);
    p->m_bSelected = q->m_bSelected = 1;
    c.Press(120, 120, Qt::ShiftModifier);
    c.Release(120, 120, Qt::ShiftModifier);
    EXPECT_FALSE(p->m_bSelected);
    EXPECT_TRUE(q->m_bSelected);
    c.Press(400, 300, Qt::ShiftModifier);
    c.Release(400, 300, Qt::ShiftModifier);
    EXPECT_FALSE(p->m_bSelected);
    EXPECT_TRUE(q->m_bSelected);
    c.Press(120, 120, Qt::ShiftModifier);
    c.Release(120, 120, Qt::ShiftModifier);
    EXPECT_TRUE(p->m_bSelected);
}

// 595 is within the right edge's reach (see the HitTable rows). With Ctrl the press drags the page
// edge: the width follows the pointer to 700, and the 20-unit vertical drift is ignored.
TEST(Editing, CtrlOnAnEdgeResizesTheContainer)
{
    EditCanvas c;
    c.Press(595, 200, Qt::ControlModifier);
    ASSERT_EQ(c.view().GetDragMode(), DragMode::ContainerEdge);
    c.Move(700, 220, Qt::ControlModifier);
    c.Release(700, 220, Qt::ControlModifier);
    EXPECT_EQ(c.page->m_nWidth, 700);
    EXPECT_EQ(c.page->m_nHeight, 400);
    // 395 is within the bottom edge's reach, so only the height changes, to 450.
    c.Press(300, 395, Qt::ControlModifier);
    c.Move(300, 450, Qt::ControlModifier);
    c.Release(300, 450, Qt::ControlModifier);
    EXPECT_EQ(c.page->m_nHeight, 450);
}

// The picture and render size are made equal to the box, then rendered and laid out, so a crop
// starts from a 1:1 picture whose size can be read back.
CImageItem* AddImage(EditCanvas& c, int x, int y, int w, int h)
{
    auto* image = static_cast<CImageItem*>(c.Add(ITEM_IMAGE, x, y, w, h));
    image->m_picture.Create(w, h);
    image->m_nRenderWidth = w;
    image->m_nRenderHeight = h;
    image->Render(0);
    image->RecalcLayout();
    return image;
}

// The image spans 100..200 x 100..150. With Ctrl the press on its bottom-right handle crops:
// dragging to 160,130 leaves a 60 x 30 picture, and the box shrinks to match.
TEST(Editing, CtrlOnAnImageHandleCrops)
{
    EditCanvas c;
    CImageItem* image = AddImage(c, 100, 100, 100, 50);
    image->m_bSelected = 1;
    c.Press(203, 153, Qt::ControlModifier);
    ASSERT_EQ(c.view().GetDragMode(), DragMode::Cropping);
    c.Move(160, 130, Qt::ControlModifier);
    EXPECT_EQ(c.view().CursorId(), UINT(IDC_CURSOR_CROP));
    c.Release(160, 130, Qt::ControlModifier);
    EXPECT_EQ(image->m_picture.GetWidth(), 60);
    EXPECT_EQ(image->m_picture.GetHeight(), 30);
    EXPECT_EQ(RectOf(image), CRect(100, 100, 160, 130));
}

// Three flowing children and an absolute one; the page laid out.
struct FlowPage : FlowCanvas {
    CItem* x;
    FlowPage()
    {
        // x lies outside the flowing children at 400..450 x 300..330. Laying out again places the
        // flow with x present.
        x = Add(ITEM_GROUP, 400, 300, 50, 30);
        LayOut();
    }
};

TEST(Editing, ADropIntoTheFlowPutsTheItemAfterTheZonesItem)
{
    FlowPage c;
    // The press is 10,10 inside x, so the item's top-left always sits 10,10 up and left of the
    // pointer.
    c.Press(410, 310);
    // The drag starts with four outlines; the loop further down counts how many of them are marked
    // hot.
    ASSERT_EQ(c.view().DragOutlines().size(), 4u);
    // the dragged top-left onto the zone under the first flowing child
    const int tx = c.f1->m_nX + 10, ty = c.f1->m_nY + c.f1->m_nHeight;
    // The halfway move crosses the start threshold before the final move. The integer halving only
    // changes that intermediate point.
    c.Move(410 + (tx - 400) / 2, 310 + (ty - 300) / 2);
    c.Move(410 + tx - 400, 310 + ty - 300);
    int hot = 0;
    for (const auto& zone : c.view().DragOutlines())
        hot += zone.hot;
    EXPECT_EQ(hot, 1);
    c.Release(410 + tx - 400, 310 + ty - 300);
    // x is placed right after f1 in the child order and becomes flowing instead of positioned.
    EXPECT_EQ(c.Order(), (std::vector<CItem*>{c.f1, c.x, c.f2, c.f3}));
    EXPECT_EQ(c.x->m_bPositioned, 0);
}

TEST(Editing, PlacingFollowsTheMouseUntilAClick)
{
    EditCanvas c;
    CItem* item = CreateItem(ITEM_GROUP);
    item->m_nWidth = 100;
    item->m_nHeight = 50;
    // Placing centres the item on the 600 x 400 page: (600 - 100) / 2 = 250 and (400 - 50) / 2 =
    // 175. No outlines are shown until the click.
    c.view().AddItemToPage(item, true);
    EXPECT_EQ(RectOf(item), CRect(250, 175, 350, 225)) << "centred";
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Placing);
    EXPECT_TRUE(c.view().DragOutlines().empty());
    c.Hover(100, 100);
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Placing);
    EXPECT_EQ(RectOf(item), CRect(250, 175, 350, 225)) << "nothing moves before the click";
    // The click puts the item's centre at the pointer: 100 - 50 = 50 and 100 - 25 = 75. The press
    // goes straight to Moving, and the release ends in Idle.
    c.Press(100, 100);
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Moving);
    c.Release(100, 100);
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Idle);
    EXPECT_EQ(RectOf(item), CRect(50, 75, 150, 125)) << "the item's centre where the click was";
}

// A form shows its fields only inside its box: a field dragged while the form is edited is
// set down there, however far the mouse went (a copy too, and the arrow keys stop at the
// edge). A form that shows what overflows it, and a group, take the move as it is.
TEST(Editing, AFormHoldsItsFieldsWhereItShowsThem)
{
    enum Where { Free, HeldRightBottom, HeldLeftTop };
    const struct {
        const char* what;
        int container, overflow;
        bool copy;
        int dx, dy;
        Where where;
    } cases[] = {
        {"past the right and bottom edges", ITEM_FORM, 0, false, 500, 400, HeldRightBottom},
        {"past the left and top edges", ITEM_FORM, 0, false, -300, -250, HeldLeftTop},
        {"a copy past the edges", ITEM_FORM, 0, true, 500, 400, HeldRightBottom},
        {"a scrolling form", ITEM_FORM, 2, false, 500, 400, HeldRightBottom},
        {"within the form", ITEM_FORM, 0, false, 30, 40, Free},
        {"a form showing its overflow", ITEM_FORM, 3, false, 500, 400, Free},
        {"a group", ITEM_GROUP, 0, false, 500, 400, Free},
    };
    // Each row builds a 300 x 200 container at 50,50 holding a 100 x 30 field at 20,20. Free rows
    // expect 20 plus the drag offset; held rows expect the field pinned inside the box.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EditCanvas c;
        auto* form = static_cast<CGroupItem*>(c.Add(k.container, 50, 50, 300, 200));
        form->m_nOverflow = k.overflow;
        CItem* field = CreateItem(ITEM_INPUT_FIELD);
        field->m_bPositioned = 1;
        field->m_nX = 20;
        field->m_nY = 20;
        field->m_nWidth = 100;
        field->m_nHeight = 30;
        form->AddChild(field);
        c.LayOut();
        // The size is read after layout, so the expected rects use the field's size as laid out.
        const int w = field->m_nWidth, h = field->m_nHeight;
        c.view().EnterContainer(form);
        c.view().SelectItem(field);
        // The drag starts at the field's centre, 20 + 50, 20 + 15 = 70,35. The field lies at 20,20
        // inside the form at 50,50, so these points are measured from the form's top-left while it
        // is entered.
        const int x = 20 + w / 2, y = 20 + h / 2;
        c.Drag(x, y, x + k.dx, y + k.dy, k.copy ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(c.view().GetDragMode(), DragMode::Idle);
        ASSERT_EQ(form->GetChildCount(), k.copy ? 2 : 1);
        // The last child is the moved field or, in the copy row, the appended copy.
        const CItem* set = form->GetChild(form->GetChildCount() - 1);
        // Held at right-bottom means 300 - 100 = 200 and 200 - 30 = 170; held at left-top means
        // 0,0.
        const CPoint expected = k.where == HeldRightBottom ? CPoint(300 - w, 200 - h)
            : k.where == HeldLeftTop                       ? CPoint(0, 0)
                                                           : CPoint(20 + k.dx, 20 + k.dy);
        EXPECT_EQ(RectOf(set), CRect(expected.x, expected.y, expected.x + w, expected.y + h));
        if (k.copy) {
            EXPECT_EQ(RectOf(field), CRect(20, 20, 20 + w, 20 + h)) << "the original stays";
        }
        // The arrow checks run only for rows that ended pinned at the right and bottom edges.
        if (k.where != HeldRightBottom)
            continue;
        // at the edge, the arrow keys move it no further
        c.view().DeselectAll();
        // The dragged item (the copy in the copy row) is selected again, so the keys act on it.
        c.view().SelectItem(form->GetChild(form->GetChildCount() - 1));
        // Right and Shift+Down would add 1 and 10, but both would cross the edge, so the rect
        // stays as it was.
        c.Key(Qt::Key_Right);
        c.Key(Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(RectOf(set), CRect(expected.x, expected.y, expected.x + w, expected.y + h));
        c.Key(Qt::Key_Left);
        // Moving away from the edge works as usual: 200 - 1 = 199.
        EXPECT_EQ(RectOf(set).left, expected.x - 1) << "and back inside as before";
    }
}

TEST(Editing, BackBoxAndSliderTabs)
{
    EditCanvas c;
    auto* box = static_cast<CGroupItem*>(c.Add(ITEM_GROUP, 50, 50, 300, 200));
    c.view().EnterContainer(box);
    // With the box entered, the point is 8 units in from its right edge (300 - 8) and 10 above its
    // top. A click there is expected to take the view back to the page.
    c.Press(300 - 8, -10);
    c.Release(300 - 8, -10);
    EXPECT_EQ(c.view().CurrentContainer(), c.page);

    auto* slider = static_cast<CSliderItem*>(c.Add(ITEM_SLIDER, 50, 50, 300, 200));
    // The slider gets two 300 x 200 frames, so there are two tabs to press below its 200-unit
    // height.
    for (int i = 0; i < 2; ++i) {
        auto frame = std::make_unique<CGroupItem>();
        frame->m_nWidth = 300;
        frame->m_nHeight = 200;
        slider->m_frames.push_back(std::move(frame));
    }
    c.view().EnterContainer(slider);
    c.Press(22, 210); // the gap right of tab 1
    c.Release(22, 210);
    EXPECT_EQ(c.view().CurrentContainer(), slider->m_frames[0].get());
    // The view steps out of frame 0 before pressing the second tab at x 30.
    c.view().LeaveContainer();
    c.Press(30, 210);
    c.Release(30, 210);
    EXPECT_EQ(c.view().CurrentContainer(), slider->m_frames[1].get());
}

TEST(Editing, ArrowKeysNudgeTheSelection)
{
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int dx, dy;
    } cases[] = {
        {Qt::Key_Left, Qt::NoModifier, -1, 0},     {Qt::Key_Right, Qt::NoModifier, 1, 0},
        {Qt::Key_Up, Qt::NoModifier, 0, -1},       {Qt::Key_Down, Qt::NoModifier, 0, 1},
        {Qt::Key_Left, Qt::ShiftModifier, -10, 0}, {Qt::Key_Down, Qt::ShiftModifier, 0, 10},
    };
    // Each case is a fresh canvas with one selected item at 100,100. A plain arrow moves 1 unit,
    // and Shift makes it 10.
    for (const auto& k : cases) {
        EditCanvas c;
        CItem* item = c.Add(ITEM_GROUP, 100, 100);
        item->m_bSelected = 1;
        c.Key(k.key, k.mods);
        EXPECT_EQ(item->m_nX, 100 + k.dx) << k.key;
        EXPECT_EQ(item->m_nY, 100 + k.dy) << k.key;
    }
}

TEST(Editing, EnterPostsItemPropertiesAndDoubleClickEntersGroups)
{
    EditCanvas c;
    CItem* item = c.Add(ITEM_PARAGRAPH, 100, 100);
    CItem* box = c.Add(ITEM_GROUP, 300, 100);
    int properties = 0;
    // The hook counts ID_ITEM_PROPERTIES instead of opening the dialog.
    c.view().OnCommand(ID_ITEM_PROPERTIES, [&] { ++properties; });
    item->m_bSelected = 1;
    // Return on the selected paragraph posts the command, so the count changes only after
    // processEvents runs the queue.
    c.Key(Qt::Key_Return);
    EXPECT_EQ(properties, 0) << "posted, not run at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(properties, 1);
    // A double click on the paragraph at 120,120 posts the same command. A double click on the
    // group at 320,120 enters it instead.
    c.DoubleClick(120, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(properties, 2);
    c.DoubleClick(320, 120);
    EXPECT_EQ(c.view().CurrentContainer(), box);
}

TEST(Editing, RightClickPopupTable)
{
    EditCanvas c;
    // With the menu non-modal, a right press records its popup id in LastContextPopup and returns
    // without waiting on a menu.
    c.view().SetContextMenuModal(false);
    c.Add(ITEM_PARAGRAPH, 100, 100);
    CItem* image = c.Add(ITEM_IMAGE, 300, 100);
    CItem* like = c.Add(ITEM_LIKE_BUTTON, 100, 250);
    auto* box = static_cast<CGroupItem*>(c.Add(ITEM_GROUP, 400, 250, 150, 100));
    const struct {
        int x, y;
        int popup;
    } onPage[] = {
        {120, 120, ITEM_PARAGRAPH + int(POPUP_ITEM_OFFSET)},
        {320, 120, ITEM_IMAGE + int(POPUP_ITEM_OFFSET)},
        {420, 260, ITEM_GROUP + int(POPUP_ITEM_OFFSET)},
        {300, 380, POPUP_PAGE},
        {-100, 100, POPUP_SURFACE},
        {700, 100, POPUP_SURFACE},
    };
    // An item's popup is its type plus POPUP_ITEM_OFFSET. A press on the page's empty area gives
    // POPUP_PAGE, and a press left or right of the page gives POPUP_SURFACE.
    for (const auto& k : onPage) {
        c.Press(k.x, k.y, Qt::NoModifier, Qt::RightButton);
        EXPECT_EQ(c.view().LastContextPopup(), k.popup) << k.x << "," << k.y;
    }
    EXPECT_FALSE(image->m_bSelected);
    // The Like item at 100,250 shows no menu (-1), yet the right press still selects it.
    c.Press(120, 260, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(c.view().LastContextPopup(), -1) << "a Like item shows no menu";
    EXPECT_TRUE(like->m_bSelected);
    c.view().EnterContainer(box);
    // Inside the entered box, 50,50 is measured from the box's corner and gives the box's own
    // popup.
    c.Press(50, 50, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(c.view().LastContextPopup(), int(POPUP_INSIDE_BOX));
}

// Every change made here, undone, gives the page's record back.
TEST(Editing, UndoGivesTheFlowingContainerBack)
{
    // Each case gets a fresh FlowPage. prepare sets up the selection, and act makes one change
    // through the mouse or keys.
    struct Case {
        const char* what;
        std::function<void(FlowPage&)> prepare, act;
    };
    auto selectX = [](FlowPage& c) { c.x->m_bSelected = 1; };
    const Case cases[] = {
        {"move", selectX, [](FlowPage& c) { c.Drag(410, 310, 450, 340); }},
        {"move of a flowing item", [](FlowPage& c) { c.f2->m_bSelected = 1; },
         [](FlowPage& c) { c.Drag(c.f2->m_nX + 10, c.f2->m_nY + 10, 300, 300); }},
        {"flow drop", selectX,
         [](FlowPage& c) {
             // The target is just under f1, as in the flow-drop test; the pointer adds x's 10,10
             // grab offset from 400,300.
             const int tx = c.f1->m_nX + 10, ty = c.f1->m_nY + c.f1->m_nHeight;
             c.Drag(410, 310, 410 + tx - 400, 310 + ty - 300);
         }},
        {"ctrl copy", selectX, [](FlowPage& c) { c.Drag(410, 310, 480, 350, Qt::ControlModifier); }},
        {"ctrl copy into the flow", selectX,
         [](FlowPage& c) {
             const int tx = c.f2->m_nX + 10, ty = c.f2->m_nY + c.f2->m_nHeight;
             c.Drag(410, 310, 410 + tx - 400, 310 + ty - 300, Qt::ControlModifier);
         }},
        {"resize", selectX,
         [](FlowPage& c) {
             // x spans 400..450 x 300..330, so 453,333 is on its bottom-right handle.
             c.Press(453, 333);
             c.Move(500, 400);
             c.Release(500, 400);
         }},
        {"resize of a flowing item", [](FlowPage& c) { c.f1->m_bSelected = 1; },
         [](FlowPage& c) {
             // The press 3 past f1's right edge at mid-height lands on the right-edge handle, and
             // the drag widens f1 by 50.
             const int r = c.f1->m_nX + c.f1->m_nWidth, mid = c.f1->m_nY + c.f1->m_nHeight / 2;
             c.Press(r + 3, mid);
             c.Move(r + 53, mid);
             c.Release(r + 53, mid);
         }},
        {"container resize", [](FlowPage&) {},
         [](FlowPage& c) {
             // With Ctrl, 595 is on the page's right edge, and the drag widens the page to 650.
             c.Press(595, 100, Qt::ControlModifier);
             c.Move(650, 100, Qt::ControlModifier);
             c.Release(650, 100, Qt::ControlModifier);
         }},
        {"arrow run", selectX,
         [](FlowPage& c) {
             // The three keys form one run, so they too must leave exactly one undo record.
             c.Key(Qt::Key_Right);
             c.Key(Qt::Key_Right);
             c.Key(Qt::Key_Down, Qt::ShiftModifier);
         }},
    };
    for (const auto& k : cases) {
        FlowPage c;
        k.prepare(c);
        // The snapshot is taken after prepare, so the baseline includes what prepare set and only
        // act's change is measured.
        const std::vector<BYTE> before = RecordBytes(*c.page);
        k.act(c);
        // ASSERT stops the case if act left zero or several steps, since one Undo must revert the
        // whole change.
        ASSERT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u) << k.what;
        // This shows act really changed the record, so the comparison after Undo is not vacuous.
        EXPECT_NE(RecordBytes(*c.page), before) << k.what;
        c.Undo();
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 0u) << k.what;
        // After the Undo, the whole page record must match the snapshot, and the undo list must be
        // empty again.
        EXPECT_EQ(FirstDifference(RecordBytes(*c.page), before), -1) << k.what;
    }
}

TEST(Editing, UndoRestoresTheExactRecord)
{
    // Each change's record is compared with the one taken just before the change
    const struct {
        const char* what;
        int mode;
    } cases[] = {{"move", 3}, {"resize", 4}, {"crop", 5}, {"container", 7}, {"ctrl copy", 33}, {"arrows", 0}};
    // mode picks a branch of the switch below. Each case has a non-positioned group at the top and
    // a selected 100 x 50 image at 100,200.
    for (const auto& k : cases) {
        EditCanvas c;
        CItem* flow = c.Add(ITEM_GROUP, 0, 0, 200, 40, false);
        (void)flow;
        CImageItem* image = AddImage(c, 100, 200, 100, 50);
        c.LayOut();
        // This confirms the flowing group did not shift the image, so the pointer coordinates
        // below land where intended.
        ASSERT_EQ(image->GetRect(), CRect(100, 200, 200, 250));
        image->m_bSelected = 1;
        const std::vector<BYTE> before = RecordBytes(*c.page);
        switch (k.mode) {
        // The press at 150,220 is inside the image; the drag offsets it +40,+40.
        case 3: c.Drag(150, 220, 190, 260); break;
        case 33: c.Drag(150, 220, 190, 260, Qt::ControlModifier); break;
        case 4:
            c.Press(203, 253);
            c.Move(250, 300);
            c.Release(250, 300);
            break;
        case 5:
            // 203,253 is the image's bottom-right handle, and with Ctrl the drag crops to 180,240.
            c.Press(203, 253, Qt::ControlModifier);
            c.Move(180, 240, Qt::ControlModifier);
            c.Release(180, 240, Qt::ControlModifier);
            break;
        case 7:
            // 395 is on the page's bottom edge; the Ctrl drag makes the page 500 high.
            c.Press(300, 395, Qt::ControlModifier);
            c.Move(300, 500, Qt::ControlModifier);
            c.Release(300, 500, Qt::ControlModifier);
            // the press on empty space deselected nothing: Ctrl edges leave the selection
            break;
        default:
            // Left, Shift+Up and Left form one arrow run, so one record covers all three.
            c.Key(Qt::Key_Left);
            c.Key(Qt::Key_Up, Qt::ShiftModifier);
            c.Key(Qt::Key_Left);
            break;
        }
        ASSERT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u) << k.what;
        EXPECT_NE(RecordBytes(*c.page), before) << k.what;
        c.Undo();
        EXPECT_EQ(FirstDifference(RecordBytes(*c.page), before), -1) << k.what;
    }
}

TEST(Editing, UndoInMidDragEndsTheDrag)
{
    FlowPage c;
    c.x->m_bSelected = 1;
    // The key moves x to 401, which leaves one undo step; the press at 411 is again 10 inside x.
    c.Key(Qt::Key_Right); // something to undo
    c.Press(411, 310);
    c.Move(450, 350);
    ASSERT_EQ(c.view().GetDragMode(), DragMode::Moving);
    // An Undo during Moving ends the drag: the mode returns to Idle, the mouse grab is released
    // and the hover is cleared.
    c.Undo();
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Idle);
    EXPECT_NE(QWidget::mouseGrabber(), &c.view());
    EXPECT_EQ(c.view().HoverItem(), nullptr);
    // The drag was ended, so this move and release do nothing, and the undone arrow step leaves
    // the list empty.
    c.Move(470, 360);
    c.Release(470, 360);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 0u) << "the ended drag commits nothing";

    // the hovered item deleted, then undo: no pointer to it is followed
    // the undo read the page's record again: its children are new objects
    CItem* f2 = c.page->GetChild(1);
    // 5,5 inside f2 makes the current f2 object the hovered item.
    c.Hover(f2->m_nX + 5, f2->m_nY + 5);
    ASSERT_EQ(c.view().HoverItem(), f2);
    {
        // The deletion is made inside an edit scope, so it becomes the undo step that the Undo
        // below reverts.
        CEditScope scope(c.doc, c.page, c.page, nullptr, "Delete");
        delete c.page->DetachChild(f2);
    }
    c.Undo();
    // The Undo rebuilds the children, so the view must not keep the deleted f2 as its hover. The
    // hover and Tab afterwards exercise the view with the restored page.
    EXPECT_EQ(c.view().HoverItem(), nullptr);
    c.Hover(300, 300);
    c.Key(Qt::Key_Tab);
}

TEST(Editing, TheDragShowsTheImageKeptAtItsStart)
{
    EditCanvas c;
    // The red box spans 100..200 x 100..150 on the white page. The drag offsets it +80,+80, so its
    // outline covers 180..280 x 180..230.
    CGroupItem* box = AddBox(*c.page, 100, 100, 100, 50, RGB(255, 0, 0));
    box->m_bPositioned = 1;
    c.Press(120, 120);
    c.Move(200, 200);
    ASSERT_EQ(c.view().GetDragMode(), DragMode::Moving);
    c.Move(200, 200);
    // the outline: the dotted rectangle of the moved bounds, inverted over the image
    const QImage outline = c.view().DragFeedbackImage();
    // 180,180 is the outline's corner pixel, white inverted to black; the next pixel is a gap in
    // the dots.
    EXPECT_EQ(ViewFixture::At(outline, c.view(), 180, 180), qRgb(0, 0, 0)) << "white page inverted";
    EXPECT_EQ(ViewFixture::At(outline, c.view(), 181, 180), qRgb(255, 255, 255)) << "dotted";
    // Inside the box's old place the kept image still shows the box during the drag.
    EXPECT_EQ(ViewFixture::At(outline, c.view(), 150, 125), qRgb(255, 0, 0));
    SaveScreenshot(outline, "drag-outline");
    // a model change during the drag is not painted until the release: the kept image is
    box->m_nX = 400;
    const QImage during = c.view().DragFeedbackImage();
    EXPECT_EQ(ViewFixture::At(during, c.view(), 150, 125), qRgb(255, 0, 0));
    // The release commits +80,+80 from the new x of 400, so the box now spans 480..580 x 180..230.
    // That puts red at 490,190 and white at its old place.
    c.Release(200, 200);
    const QImage after = c.view().DragFeedbackImage();
    EXPECT_EQ(ViewFixture::At(after, c.view(), 490, 190), qRgb(255, 0, 0));
    EXPECT_EQ(ViewFixture::At(after, c.view(), 150, 125), qRgb(255, 255, 255));
}

} // namespace

namespace {

TEST(Editing, AnArrowRunIsOneStepUntilAnotherKeyPressOrCommand)
{
    const struct {
        const char* what;
        std::function<void(EditCanvas&)> between;
        size_t steps;
    } cases[] = {
        {"arrows only", [](EditCanvas&) {}, 1},
        {"Shift alone keeps the run", [](EditCanvas& c) { c.Key(Qt::Key_Shift); }, 1},
        {"another key", [](EditCanvas& c) { c.Key(Qt::Key_A); }, 2},
        {"a press",
         [](EditCanvas& c) {
             // The press lands inside the item (100..200), so it stays selected and the later Down
             // still moves it.
             c.Press(120, 120);
             c.Release(120, 120);
         },
         2},
        {"a command", [](EditCanvas& c) { ExecuteCommand(&c.view(), ID_VIEW_CENTER); }, 2},
    };
    // The item is moved Right, Right, then one more key after the between step, and always ends at
    // 102,101. Only the number of undo steps differs: the arrow run is one step unless something
    // other than Shift came between the keys.
    for (const auto& k : cases) {
        EditCanvas c;
        CItem* item = c.Add(ITEM_GROUP, 100, 100);
        item->m_bSelected = 1;
        c.Key(Qt::Key_Right);
        c.Key(Qt::Key_Right);
        k.between(c);
        c.Key(Qt::Key_Down);
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), k.steps) << k.what;
        EXPECT_EQ(item->GetRect(), CRect(102, 101, 202, 151)) << k.what;
    }
}

// A guide that passes through a selected item's handle: the press there takes the handle
// and resizes the item, the guide stays; beside the handle the guide is still taken.
TEST(Editing, ASelectedItemsHandleWinsOverAGuideThroughIt)
{
    // The item spans 100..300 x 100..200 and is selected. The guide at 302 passes through its
    // bottom-right handle.
    EditCanvas c;
    CItem* item = c.Add(ITEM_GROUP, 100, 100, 200, 100);
    item->m_bSelected = 1;
    auto guide = std::make_unique<CGuide>();
    guide->m_bVertical = 1;
    guide->m_nPosition = 302; // through the bottom-right handle (300..308)
    CGuide* g = guide.get();
    c.doc.m_guides.push_back(std::move(guide));
    CViewSettings viewSettings = c.doc.ViewSettings();
    viewSettings.m_bShowGuides = 1;
    c.doc.SetViewSettings(viewSettings);
    // At 303,203 the handle is reported and the guide is not, so a press there resizes.
    c.view().HitTest(c.view().PageToClient(CPoint(303, 203)));
    EXPECT_EQ(c.view().HoverHandle(), HANDLE_BOTTOM_RIGHT);
    EXPECT_EQ(c.view().HoverGuide(), nullptr);
    c.Press(303, 203);
    // The right edge follows the pointer to 343, so the item is 243 wide. The corner keeps 2:1,
    // which makes it about 121 high and brings the bottom below 200.
    c.Move(343, 233);
    c.Move(343, 233);
    c.Release(343, 233);
    EXPECT_EQ(g->m_nPosition, 302) << "the guide moved";
    // (a corner keeps the box's proportions)
    EXPECT_EQ(item->GetRect().TopLeft(), CPoint(100, 100));
    EXPECT_EQ(item->GetRect().right, 343) << "the item was not resized";
    EXPECT_GT(item->GetRect().bottom, 200);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
    // beside the handle, on the guide: the guide
    c.view().HitTest(c.view().PageToClient(CPoint(302, 300)));
    EXPECT_EQ(c.view().HoverGuide(), g);
}

// A run of presses is one step: its Undo gives back the state before the run, the saved
// state included, and a run that comes back to where it began is no change at all.
TEST(Editing, AnArrowRunFromTheSavedStateUndoesToTheSavedState)
{
    const struct {
        const char* what;
        std::vector<Qt::Key> keys;
        bool undo;
        size_t steps;  // after the keys (and the Undo)
        bool modified; // after the keys (and the Undo)
    } cases[] = {
        {"three presses, Undo", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}, true, 0, false},
        {"three presses", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}, false, 1, true},
        {"there and back", {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}, false, 0, false},
        {"there, back and on", {Qt::Key_Right, Qt::Key_Left, Qt::Key_Left}, false, 1, true},
        {"there, back and on, Undo", {Qt::Key_Right, Qt::Key_Left, Qt::Key_Left}, true, 0, false},
    };
    // Each case marks the document as saved, with the item at 100,100, then presses the keys. A
    // run that ends where it began leaves no step and no mark.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EditCanvas c;
        CItem* item = c.Add(ITEM_GROUP, 100, 100);
        item->m_bSelected = 1;
        // The item is found again by serial, because an Undo rebuilds the page's children as new
        // objects.
        const int serial = item->m_nSerial;
        c.doc.SetModifiedFlag(false); // as saved
        const std::vector<BYTE> saved = RecordBytes(*c.page);
        int changes = 0;
        // The counter counts how often the modified mark is reported as changed while the keys and
        // the Undo run.
        c.doc.m_onModifiedChanged = [&] { ++changes; };
        for (Qt::Key key : k.keys)
            c.Key(key);
        if (k.undo)
            ExecuteCommand(&c.view(), ID_EDIT_UNDO);
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), k.steps);
        EXPECT_EQ(c.doc.IsModified(), k.modified);
        // The count starts from a clean mark, so an odd count means it is now set. Three presses
        // then Undo sets and clears it: 2, even, clean.
        EXPECT_EQ(changes % 2, k.modified ? 1 : 0) << "the title was not told each change of the mark";
        if (!k.modified) {
            EXPECT_EQ(RecordBytes(*c.page), saved);
        }
        // The one remaining step is the whole run, named Move; undoing it restores the saved
        // record and clears the mark.
        if (k.steps == 1) {
            const std::optional<CKJDoc::UndoStep> step = c.doc.NextUndo();
            ASSERT_TRUE(step);
            EXPECT_EQ(step->description, CString("Move"));
            ExecuteCommand(&c.view(), ID_EDIT_UNDO);
            EXPECT_FALSE(c.doc.IsModified());
            EXPECT_EQ(RecordBytes(*c.page), saved);
        }
        CItem* now = c.doc.FindItemById(serial);
        ASSERT_NE(now, nullptr);
        // The rect is checked where the item should be back at the start: a zero-net run, or a run
        // that the Undo above reverted.
        if (!k.modified || k.steps == 1) {
            EXPECT_EQ(now->GetRect(), CRect(100, 100, 200, 150));
        }
    }
}

TEST(Editing, ADragEndsWhenTheContainerChanges)
{
    const struct {
        const char* what;
        std::function<void(EditCanvas&, CGroupItem*)> change;
    } cases[] = {
        {"enter", [](EditCanvas& c, CGroupItem* box) { c.view().EnterContainer(box); }},
        {"same page again", [](EditCanvas& c, CGroupItem*) { c.view().SetCurrentPage(c.page); }},
        {"update hint", [](EditCanvas& c, CGroupItem*) { c.view().OnUpdate(nullptr, HINT_REPAINT, nullptr); }},
    };
    // Each case starts a move on the box (100..300 x 100..200), then changes the container or
    // repaints. Afterwards nothing of the gesture may remain: no mode, hold, hover, outlines or
    // grab.
    for (const auto& k : cases) {
        EditCanvas c;
        auto* box = static_cast<CGroupItem*>(c.Add(ITEM_GROUP, 100, 100, 200, 100));
        c.Press(150, 150);
        c.Move(200, 200);
        ASSERT_EQ(c.view().GetDragMode(), DragMode::Moving) << k.what;
        k.change(c, box);
        EXPECT_EQ(c.view().GetDragMode(), DragMode::Idle) << k.what;
        EXPECT_FALSE(c.view().GestureHolds(box)) << k.what;
        EXPECT_EQ(c.view().HoverItem(), nullptr) << k.what;
        EXPECT_TRUE(c.view().DragOutlines().empty()) << k.what;
        EXPECT_NE(QWidget::mouseGrabber(), &c.view()) << k.what;
        // Once the drag has ended, the release commits nothing, so no undo step appears.
        c.Release(200, 200);
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 0u) << k.what;
    }
}

} // namespace
