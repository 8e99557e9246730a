// The mouse reaches the item it points at: on every page of the Tutorial, a click and a
// double-click on the middle and the outermost painted pixels of each item select it and
// open its properties, never the page's.
#include "EditingFixture.h"

#include "resources/CommandIds.h"

#include <gtest/gtest.h>
#include <QtGui/QImage>
#include <optional>

using namespace edtest;

namespace {

// The page points where the item's own paint shows: the canvas with the item against the
// canvas with the item moved far away.
std::vector<CPoint> InkPoints(CKJView& view, CItem& item)
{
    const QImage with = view.RenderClient();
    item.m_nX += 100000;
    const QImage without = view.RenderClient();
    item.m_nX -= 100000;
    std::vector<CPoint> ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink.push_back(view.ClientToPage(CPoint(x, y)));
    return ink;
}

// The middle of the ink and the inked pixels nearest each corner of its bounding box.
std::vector<CPoint> Probes(const std::vector<CPoint>& ink)
{
    if (ink.empty())
        return {};
    CRect box(ink.front(), ink.front());
    for (const CPoint& p : ink)
        box.UnionRect(box, CRect(p.x, p.y, p.x + 1, p.y + 1));
    std::vector<CPoint> probes;
    const CPoint targets[] = {box.CenterPoint(), {box.left, box.top}, {box.right, box.top}, {box.left, box.bottom}, {box.right, box.bottom}};
    for (const CPoint& t : targets) {
        const CPoint* best = nullptr;
        long bestDistance = 0;
        for (const CPoint& p : ink) {
            const long d = long(p.x - t.x) * (p.x - t.x) + long(p.y - t.y) * (p.y - t.y);
            if (!best || d < bestDistance) {
                best = &p;
                bestDistance = d;
            }
        }
        probes.push_back(*best);
    }
    return probes;
}

} // namespace

TEST(HitTest, EveryTutorialItemIsReachedWhereItIsPainted)
{
    EditCanvas c(EditCanvas::NewSite{{u"Getting Started", u"Pages and Items", u"Publishing"}});
    c.doc.m_bGridOn = 0;
    c.doc.m_bShowGuides = 0;
    UINT posted = 0;
    for (UINT id : {ID_ITEM_PROPERTIES, ID_PAGE_SETUP, ID_PAGE_TITLE, ID_PAGE_RENAME_MOVE, ID_BACKGROUND_MASTER, ID_BACKGROUND_BROWSER})
        c.view().OnCommand(id, [&posted, id] { posted = id; });
    int probed = 0, items = 0;
    for (const auto& page : c.doc.m_pages) {
        c.page = page.get();
        c.view().SetCurrentPage(c.page);
        for (int i = 0; i < c.page->GetChildCount(); ++i) {
            CItem* item = c.page->GetChild(i);
            const std::vector<CPoint> probes = Probes(InkPoints(c.view(), *item));
            EXPECT_EQ(probes.size(), 5u) << "item " << i << " is painted";
            ++items;
            for (const CPoint& p : probes) {
                SCOPED_TRACE(testing::Message() << "item " << i << " of kind " << item->m_nType << " at " << p.x << "," << p.y);
                for (const auto& child : c.page->GetChildren())
                    child->m_bSelected = 0;
                c.Press(p.x, p.y);
                c.Release(p.x, p.y);
                EXPECT_EQ(item->m_bSelected, 1) << "a click selects it";
                posted = 0;
                c.DoubleClick(p.x, p.y);
                QCoreApplication::processEvents();
                EXPECT_EQ(posted, UINT(ID_ITEM_PROPERTIES)) << "a double-click opens its properties";
                ++probed;
            }
        }
    }
    EXPECT_EQ(probed, 5 * items);
    EXPECT_GE(items, 9) << "the home page holds the wizard's items, the other pages theirs";
}

TEST(HitTest, ArrowKeysRefreshHoverCursorAndInfoUnderTheRestingMouse)
{
    EditCanvas c;
    CItem* item = c.Add(ITEM_PARAGRAPH, 100, 100, 100, 50);
    item->m_bSelected = 1;
    // The mouse rests left of the item, where its left handle (52..60, 121..129) will be.
    c.Hover(56, 125);
    EXPECT_EQ(c.view().m_pHoverItem, nullptr);
    EXPECT_EQ(c.view().m_nCursor, UINT(IDC_CURSOR_DEFAULT));
    c.view().m_strInfoText = "";
    for (int i = 0; i < 4; ++i)
        c.Key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(item->m_nX, 60);
    EXPECT_EQ(c.view().m_pHoverItem, item) << "the handle came under the mouse";
    EXPECT_EQ(c.view().m_nHoverHandle, 5);
    EXPECT_EQ(c.view().m_nCursor, UINT(IDC_CURSOR_RESIZE));
    EXPECT_EQ(c.view().m_strInfoText, CString("56,125"));
    // Moved on, the body lies under the mouse: no handle, the default cursor.
    c.Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(c.view().m_pHoverItem, item);
    EXPECT_EQ(c.view().m_nHoverHandle, 0);
    EXPECT_EQ(c.view().m_nCursor, UINT(IDC_CURSOR_DEFAULT));
}

TEST(HitTest, HeadingLowerThanItsTextIsReachedOnItsText)
{
    // A box lower than its text (a size from a file): the text runs on below the box and
    // the mouse still finds the heading there.
    EditCanvas c(EditCanvas::NewSite{{}});
    c.doc.m_bGridOn = 0;
    c.doc.m_bShowGuides = 0;
    CItem* heading = nullptr;
    for (const auto& child : c.page->GetChildren())
        if (!heading && child->m_nType == ITEM_HEADING)
            heading = child.get();
    ASSERT_TRUE(heading);
    heading->m_nHeight = 4;
    UINT posted = 0;
    for (UINT id : {ID_ITEM_PROPERTIES, ID_PAGE_SETUP})
        c.view().OnCommand(id, [&posted, id] { posted = id; });
    const std::vector<CPoint> ink = InkPoints(c.view(), *heading);
    const std::vector<CPoint> probes = Probes(ink);
    ASSERT_EQ(probes.size(), 5u);
    int below = 0;
    for (const CPoint& p : probes) {
        below += p.y >= heading->m_nY + heading->m_nHeight;
        posted = 0;
        c.DoubleClick(p.x, p.y);
        QCoreApplication::processEvents();
        EXPECT_EQ(posted, UINT(ID_ITEM_PROPERTIES)) << p.x << "," << p.y;
        EXPECT_EQ(heading->m_bSelected, 1);
    }
    EXPECT_GE(below, 3) << "most probes lie on the text below the box";
}
