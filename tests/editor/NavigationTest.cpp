// Container navigation, centring and the canvas geometry.
#include "EditorTestSupport.h"

#include "editor/SiteTreeNodes.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/items/SliderItem.h"

#include "document/EditScope.h"
#include "resources/CommandIds.h"
#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>

using namespace edtest;

TEST(Navigation, PageOriginCentresTheContainerOnTheCanvas)
{
    // Each row gives a page size and the origin expected on a canvas 6000 wide and high: x = (6000
    // - w) / 2 and y = (6000 - h) / 2 with integer division, so 401 x 301 gives (2799, 2849), the
    // odd halves rounded down. The last row departs from the formula: a 6000 wide page expects x
    // 1500, not 0.
    const struct {
        int w, h, x, y;
    } cases[] = {{400, 300, 2800, 2850},
                 {401, 301, 2799, 2849},
                 {900, 2400, 2550, 1800},
                 {6000, 10, 1500, 2995}}; // a page as wide as the canvas gets room around it
    // A fresh document and view per row, so no origin or scroll carries over from the previous
    // size.
    for (const auto& c : cases) {
        CKJDoc doc;
        AddPage(doc, c.w, c.h, RGB(255, 255, 255));
        ViewFixture f(doc);
        EXPECT_EQ(f.view.GetPageOrigin(), CPoint(c.x, c.y)) << c.w << "x" << c.h;
    }
    // With no page the expected origin is (3000, 3000), the canvas centre, which is what the
    // formula gives for a size of zero.
    CKJDoc empty;
    ViewFixture f(empty);
    EXPECT_EQ(f.view.GetPageOrigin(), CPoint(3000, 3000));
}

TEST(Navigation, EnterAndLeaveContainers)
{
    CKJDoc doc;
    CPage* page = AddPage(doc, 400, 300, RGB(255, 255, 255));
    CGroupItem* outer = AddBox(*page, 10, 10, 200, 150, RGB(1, 2, 3));
    CGroupItem* inner = AddBox(*outer, 5, 5, 50, 40, RGB(4, 5, 6));
    ViewFixture f(doc);
    // Right after the fixture is built, the page itself is the current container and the
    // navigation stack is empty.
    ASSERT_EQ(f.view.CurrentContainer(), page);

    // Entering null and entering the current container must both leave the stack untouched; the
    // check after them covers the two at once.
    f.view.EnterContainer(nullptr);
    f.view.EnterContainer(page);
    EXPECT_TRUE(f.view.Navigation().empty()) << "null and the container itself are ignored";

    // Each entry pushes one level, so two entries leave two on the stack. The origin then centres
    // the entered container alone: a 50 x 40 box gives ((6000 - 50) / 2, (6000 - 40) / 2) = (2975,
    // 2980).
    f.view.EnterContainer(outer);
    f.view.EnterContainer(inner);
    EXPECT_EQ(f.view.CurrentContainer(), inner);
    EXPECT_EQ(f.view.CurrentPage(), page);
    EXPECT_EQ(f.view.GetPageOrigin(), CPoint((6000 - 50) / 2, (6000 - 40) / 2));
    ASSERT_EQ(f.view.Navigation().size(), 2u);

    // The tree's choice is cleared first, so the next check can tell that leaving to a group
    // chooses no node, rather than keeping an old one.
    f.frame.tree->setCurrentItem(nullptr);
    f.view.LeaveContainer();
    EXPECT_EQ(f.view.CurrentContainer(), outer);
    EXPECT_EQ(f.frame.tree->currentItem(), nullptr) << "a group has no node";
    f.view.LeaveContainer();
    EXPECT_EQ(f.view.CurrentContainer(), page);
    EXPECT_EQ(NodeObject(f.frame.tree->currentItem()), page) << "back on the page, its node is chosen";
    // Leaving with only the page left pops nothing and keeps the page current.
    f.view.LeaveContainer(); // empty stack: nothing
    EXPECT_EQ(f.view.CurrentContainer(), page);
}

// Undo of an edit made inside a box of another page shows that box on its page: the tree
// chooses that page's node, not the one shown before.
TEST(Navigation, UndoInsideABoxOfAnotherPageShowsThatPageInTheTree)
{
    CKJDoc doc;
    CPage* first = AddPage(doc, 400, 300, RGB(255, 255, 255));
    CPage* second = AddPage(doc, 400, 300, RGB(255, 255, 255));
    CGroupItem* box = AddBox(*second, 10, 10, 200, 150, RGB(1, 2, 3));
    CGroupItem* inside = AddBox(*box, 5, 5, 50, 40, RGB(4, 5, 6));
    // The box is checked later by serial rather than by pointer, so the check holds even when the
    // container after Undo is another object bearing the same serial.
    const int boxSerial = box->m_nSerial;
    ViewFixture f(doc);
    f.view.SetCurrentPage(second);
    // The step below is recorded while the box on the second page is entered.
    f.view.EnterContainer(box);
    {
        // The step ends at the scope's closing brace; Touch marks the moved child as changed
        // within it.
        CEditScope scope(doc, second, box, nullptr, "Move");
        inside->m_nX += 5;
        scope.Touch(inside);
    }
    // Showing the first page and choosing its node sets up the state that Undo must move away
    // from.
    f.view.SetCurrentPage(first);
    f.frame.tree->setCurrentItem(FindNode(f.frame.tree.get(), first)); // as a click on its node
    ASSERT_EQ(NodeObject(f.frame.tree->currentItem()), first);
    ExecuteCommand(&f.view, ID_EDIT_UNDO);
    // Without this the tree would not have chosen yet.
    QCoreApplication::processEvents(); // (the tree chooses once the Undo has returned)
    ASSERT_NE(f.view.CurrentContainer(), nullptr);
    EXPECT_EQ(f.view.CurrentContainer()->m_nSerial, boxSerial);
    EXPECT_EQ(f.view.CurrentPage(), second);
    EXPECT_EQ(NodeObject(f.frame.tree->currentItem()), second) << "the tree still shows the page before";
    // Leaving the box lands on the second page, so Undo rebuilt the navigation with that page
    // below the box.
    f.view.LeaveContainer();
    EXPECT_EQ(f.view.CurrentContainer(), second);
}

TEST(Navigation, SetCurrentPageOnlyRedrawsForAChange)
{
    CKJDoc doc;
    CPage* first = AddPage(doc, 400, 300, RGB(255, 255, 255));
    CPage* second = AddPage(doc, 400, 300, RGB(255, 255, 255));
    CGroupItem* group = AddBox(*first, 10, 10, 100, 100, RGB(1, 2, 3));
    ViewFixture f(doc);

    // RedrawCount tells whether SetCurrentPage repainted; the first page is already shown with
    // nothing entered, so the count must not move.
    int before = f.view.RedrawCount();
    f.view.SetCurrentPage(first);
    EXPECT_EQ(f.view.RedrawCount(), before) << "already shown and edited";
    // A group is not a page, so the call is ignored and the first page stays the container.
    f.view.SetCurrentPage(group);
    EXPECT_EQ(f.view.CurrentContainer(), first) << "not a page";

    // With the group entered, choosing the same page counts as a change: the stack is emptied and
    // the view repainted.
    f.view.EnterContainer(group);
    before = f.view.RedrawCount();
    f.view.SetCurrentPage(first);
    EXPECT_EQ(f.view.CurrentContainer(), first);
    EXPECT_TRUE(f.view.Navigation().empty());
    EXPECT_GT(f.view.RedrawCount(), before);

    f.view.SetCurrentPage(second);
    EXPECT_EQ(f.view.CurrentPage(), second);
    EXPECT_EQ(f.view.CurrentContainer(), second);
}

TEST(Navigation, EnteredContainerShowsNameBackBoxAndSlideTabs)
{
    CKJDoc doc;
    // Guides are off so that the sampled pixels show only the container, its tabs and the back
    // box.
    CViewSettings viewSettings = doc.ViewSettings();
    viewSettings.m_bShowGuides = 0;
    doc.SetViewSettings(viewSettings);
    CPage* page = AddPage(doc, 600, 400, RGB(255, 255, 255));
    // A 300 x 200 slider holding one blue box, with three AddFrame calls; the checks below expect
    // exactly three tabs.
    auto* slider = new CSliderItem;
    slider->m_nWidth = 300;
    slider->m_nHeight = 200;
    slider->m_strName = "Slider1";
    AddBox(*slider, 0, 0, 300, 200, RGB(20, 20, 120));
    for (int i = 0; i < 3; ++i)
        slider->AddFrame();
    page->AddChild(slider);
    ViewFixture f(doc);
    f.view.EnterContainer(slider);
    const QImage image = f.view.RenderClient();
    const QRgb white = qRgb(255, 255, 255);
    // Tabs are sampled 24 pixels apart at y 205, just below the 200 high slider: x 1, 25 and 49
    // must be white tab, and x 22, 46 and 70 the grey canvas between tabs.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ViewFixture::At(image, f.view, 24 * i + 1, 205), white) << "tab " << i;
        EXPECT_EQ(ViewFixture::At(image, f.view, 24 * i + 22, 205), qRgb(64, 64, 64)) << "gap after tab " << i;
    }
    // x 73 is where a fourth tab's first pixel would be; it must be grey.
    EXPECT_EQ(ViewFixture::At(image, f.view, 24 * 3 + 1, 205), qRgb(64, 64, 64)) << "no fourth tab";
    // The back box with its cross.
    EXPECT_EQ(ViewFixture::At(image, f.view, 300 - 14, -18), white);
    EXPECT_EQ(ViewFixture::At(image, f.view, 300 - 12, -16), qRgb(0, 0, 0));
    EXPECT_EQ(ViewFixture::At(image, f.view, 100, 100), qRgb(20, 20, 120));

    // A container entered from nothing has no way back.
    f.view.SetContainerChain({f.view.CurrentContainer()});
    const QImage alone = f.view.RenderClient();
    // The point that was the back box's white face is now grey canvas.
    EXPECT_EQ(ViewFixture::At(alone, f.view, 300 - 14, -18), qRgb(64, 64, 64));
}

TEST(Navigation, CentringShortAndTallPages)
{
    // Rows up to 600 high count as short and rows above as tall; a header adds to the painted
    // height, and 500 + 80 = 580 is still short.
    const int clientHeight = 600;
    const struct {
        int pageHeight, headerHeight;
        bool tall;
    } cases[] = {
        {300, 0, false}, {500, 80, false},  {590, 0, false},   {601, 0, true},
        {3000, 0, true}, {2500, 200, true}, {5000, 150, true},
    };
    for (const auto& c : cases) {
        CKJDoc doc;
        CPage* page = AddPage(doc, 800, c.pageHeight, RGB(255, 255, 255));
        if (c.headerHeight)
            page->m_pHeaderBand = AddBand(doc, true, 800, c.headerHeight, RGB(0, 0, 0));
        ViewFixture f(doc, 1000, clientHeight);
        // Scrolling to the top-left first makes the result depend on CenterPage alone, not on
        // where the fixture left the scroll.
        f.view.ScrollToPosition(CPoint(0, 0));
        f.view.CenterPage();
        // The middle of the 800 wide page must come to the middle of the 1000 wide client.
        const CPoint centre = f.view.PageToClient(CPoint(400, c.pageHeight / 2));
        EXPECT_NEAR(centre.x, 500, 1) << c.pageHeight;
        // The top of what is painted: the header's top, at page y minus its height, or the page
        // top when there is no header.
        const int topOnScreen = f.view.PageToClient(CPoint(0, -c.headerHeight)).y;
        if (!c.tall) {
            // Page and bands centred as a whole.
            const int bottomOnScreen = f.view.PageToClient(CPoint(0, c.pageHeight)).y;
            // Centred means equal room above and below, so top plus bottom equals the client
            // height; a 300 high page gives about 150 and 450.
            EXPECT_NEAR(topOnScreen + bottomOnScreen, clientHeight, 2) << c.pageHeight;
        } else {
            // The top of what is painted (the header, else the page) a little below the window top.
            EXPECT_EQ(topOnScreen, 20) << c.pageHeight << " header " << c.headerHeight;
        }
        EXPECT_GE(topOnScreen, 0) << c.pageHeight;
        // The frame's ruler follows the view: its offset is the page origin less the scroll
        // position.
        EXPECT_EQ(f.frame.rulerOffset, f.view.GetPageOrigin().x - f.view.GetScrollPosition().x);
    }
}

// A view narrower than the page (a window not maximised) shows the page from its left edge,
// a little grey before it; a wide one centres it.
TEST(Navigation, CentringANarrowViewShowsThePagesLeftEdge)
{
    const struct {
        int viewWidth, pageWidth;
    } cases[] = {{400, 800}, {790, 800}, {820, 800}, {1000, 800}, {300, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewWidth);
        CKJDoc doc;
        AddPage(doc, c.pageWidth, 600, RGB(255, 255, 255));
        ViewFixture f(doc, c.viewWidth, 600);
        f.view.ScrollToPosition(CPoint(0, 0));
        f.view.CenterPage();
        const int left = f.view.PageToClient(CPoint(0, 0)).x;
        const int right = f.view.PageToClient(CPoint(c.pageWidth, 0)).x;
        EXPECT_GE(left, 1) << "the page's left edge is out of sight";
        if (c.viewWidth >= c.pageWidth + 32) {
            EXPECT_NEAR(left, c.viewWidth - right, 2) << "a page with room is centred";
        } else {
            EXPECT_EQ(left, 16);
        }
    }
}

TEST(Navigation, CentringKeepsTheBrowserFrameTitleInView)
{
    const struct {
        int frame, chrome;
    } cases[] = {{1, 24}, {2, 60}};
    for (const auto& c : cases) {
        CKJDoc doc;
        CViewSettings viewSettings = doc.ViewSettings();
        viewSettings.m_nPreviewFrame = c.frame;
        doc.SetViewSettings(viewSettings);
        AddPage(doc, 800, 2000, RGB(255, 255, 255));
        ViewFixture f(doc, 1000, 600);
        // Centring is asked for through the update hint rather than CenterPage, so the hint's path
        // is covered.
        f.view.OnUpdate(nullptr, HINT_CENTER, nullptr);
        EXPECT_EQ(f.view.PageToClient(CPoint(0, -c.chrome)).y, 20) << c.frame;
    }
}

TEST(Navigation, ResizingKeepsThePageInItsPlace)
{
    const struct {
        int pageHeight;
        bool tall;
    } cases[] = {{300, false}, {2000, true}};
    for (const auto& c : cases) {
        CKJDoc doc;
        AddPage(doc, 400, c.pageHeight, RGB(255, 255, 255));
        ViewFixture f(doc, 600, 500);
        // The page's top before the resize, which a tall page must keep.
        const int top = f.view.PageToClient(CPoint(0, 0)).y;
        // The view grows by 500 x 300, to a client 1100 wide.
        f.view.resize(f.view.width() + 500, f.view.height() + 300);
        const CSize client = f.view.GetClientSize();
        ASSERT_EQ(client.cx, 1100);
        EXPECT_NEAR(f.view.PageToClient(CPoint(200, 0)).x, client.cx / 2, 1) << c.pageHeight;
        if (c.tall) {
            EXPECT_EQ(f.view.PageToClient(CPoint(0, 0)).y, top) << "the top line stays";
        } else {
            // A short page is centred again vertically in the larger client.
            EXPECT_NEAR(f.view.PageToClient(CPoint(0, c.pageHeight / 2)).y, client.cy / 2, 1);
        }
    }
}

// A window made smaller than the page (un-maximised) keeps the page's left edge in sight, as
// centring a narrow view does: its middle would leave the left part under the site tree.
TEST(Navigation, MadeNarrowerThanThePageTheViewKeepsItsLeftEdgeInSight)
{
    CKJDoc doc;
    AddPage(doc, 1000, 2000, RGB(255, 255, 255));
    ViewFixture f(doc, 1400, 900);
    f.view.CenterPage();
    // 900 and 620 are both below 1000 + 32, so the page shows from 16; 1400 is wide enough and
    // centres it again, so the left-edge placement does not stick after widening.
    for (const int width : {900, 620, 1400}) {
        SCOPED_TRACE(width);
        f.view.resize(width, 600);
        const int left = f.view.PageToClient(CPoint(0, 0)).x;
        EXPECT_GE(left, 1) << "the page's left edge is out of sight";
        if (f.view.GetClientSize().cx < 1000 + 32) {
            EXPECT_EQ(left, 16);
        } else {
            EXPECT_NEAR(f.view.PageToClient(CPoint(500, 0)).x, f.view.GetClientSize().cx / 2, 1) << "centred";
        }
    }
}

TEST(Navigation, CentringHintNeedsAPage)
{
    CKJDoc doc;
    ViewFixture f(doc);
    const CPoint before = f.view.GetScrollPosition();
    // With no page the hint must leave the scroll position as it was.
    f.view.OnUpdate(nullptr, HINT_CENTER, nullptr);
    EXPECT_EQ(f.view.GetScrollPosition(), before);
}

TEST(Navigation, ClientAndPagePointsRoundTrip)
{
    CKJDoc doc;
    AddPage(doc, 640, 480, RGB(255, 255, 255));
    ViewFixture f(doc);
    // Points off the page such as (-30, 17), and the page's last pixel (639, 479), must map to the
    // client and back unchanged.
    for (CPoint p : {CPoint(0, 0), CPoint(-30, 17), CPoint(639, 479)})
        EXPECT_EQ(f.view.ClientToPage(f.view.PageToClient(p)), p);
}
