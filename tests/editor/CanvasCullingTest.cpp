// The canvas skips the items that cannot reach the part being painted: the image with
// skipping equals the one that paints every item, pixel for pixel, with each item just
// outside each edge of the client, on a page of every kind and on the wizard's site.
#include "framework/core/KeptState.h"
#include "InsertTestSupport.h"

#include "model/ItemFactory.h"
#include "model/ItemPainting.h"
#include "model/ItemTypes.h"
#include "model/Page.h"

#include <gtest/gtest.h>

using namespace instest;

namespace {

struct Painted {
    QImage image;
    std::uint64_t items = 0;
};

Painted Paint(CKJView& view, bool culling)
{
    kept_state::Set(KeptState::ClipCulling, culling);
    const std::uint64_t before = canvas_culling::PaintedItems();
    Painted p;
    p.image = view.RenderClient();
    p.items = canvas_culling::PaintedItems() - before;
    kept_state::Set(KeptState::ClipCulling, true);
    return p;
}

// For every item of the page, the client placed one pixel beyond each of its sides (and
// once over it): both paintings agree; returns how many item paintings skipping saved.
std::uint64_t CheckEveryItemAtEveryEdge(CKJView& view, CPage& page)
{
    const CSize client = view.GetClientSize();
    const CPoint origin = view.GetPageOrigin();
    std::uint64_t saved = 0;
    for (int i = 0; i < page.GetChildCount(); ++i) {
        const CRect r = page.GetChild(i)->GetRect();
        const CPoint at[] = {{r.right + 1, r.top - 50},
                             {r.left - 1 - client.cx, r.top - 50},
                             {r.left - 50, r.bottom + 1},
                             {r.left - 50, r.top - 1 - client.cy},
                             {r.left - 10, r.top - 10}};
        for (const CPoint& p : at) {
            view.ScrollToPosition(CPoint(origin.x + p.x, origin.y + p.y));
            const Painted all = Paint(view, false);
            const Painted some = Paint(view, true);
            EXPECT_LE(some.items, all.items);
            saved += all.items - some.items;
            if (some.image != all.image) {
                ADD_FAILURE() << "item " << i << " (kind " << page.GetChild(i)->m_nType << ") with the client at "
                              << p.x << "," << p.y << ": skipping changed the picture";
                return saved;
            }
        }
    }
    return saved;
}

} // namespace

TEST(CanvasCulling, EveryKindWithThickBordersPaintsAsWithoutSkipping)
{
    EveryKindSite site;
    ASSERT_FALSE(site.Generate().isEmpty()) << site.error.GetString();
    // Borders lie outside the box: each item gets a thick one, so a margin too small shows.
    for (int i = 0; i < site.page->GetChildCount(); ++i) {
        CItem* item = site.page->GetChild(i);
        item->m_borders[BORDER_ALL].m_nStyle = kBorderSolid;
        item->m_borders[BORDER_ALL].m_nWidth = 15;
        item->m_borders[BORDER_ALL].m_color = RGB(200, 30, 30);
        item->RecalcLayout();
    }
    EXPECT_GT(CheckEveryItemAtEveryEdge(site.fixture->view, *site.page), 0u) << "no item was ever skipped";
}

TEST(CanvasCulling, WizardSitePaintsAsWithoutSkipping)
{
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ViewFixture f(doc);
    CPage* page = doc.m_pages.front().get();
    f.view.SetCurrentPage(page);
    EXPECT_GT(CheckEveryItemAtEveryEdge(f.view, *page), 0u);
}

TEST(CanvasCulling, ItemsOutsideTheClientAreNotPainted)
{
    // A column of boxes far taller than the client: only those in view are painted, and
    // the boxes in view are still there.
    CKJDoc doc;
    CPage* page = AddPage(doc, 400, 20000, RGB(255, 255, 255));
    for (int i = 0; i < 500; ++i)
        AddBox(*page, 10, 40 * i, 100, 30, RGB(10, 100 + i % 100, 10));
    ViewFixture f(doc);
    f.view.SetCurrentPage(page);
    const CPoint origin = f.view.GetPageOrigin();
    f.view.ScrollToPosition(CPoint(origin.x, origin.y + 8000));
    const Painted some = Paint(f.view, true);
    const Painted all = Paint(f.view, false);
    EXPECT_EQ(all.items, 500u);
    const int rows = f.view.GetClientSize().cy / 40 + 2;
    EXPECT_LE(some.items, std::uint64_t(rows));
    EXPECT_GE(some.items, std::uint64_t(rows - 3));
    EXPECT_TRUE(some.image == all.image);
    EXPECT_EQ(ViewFixture::At(some.image, f.view, 50, 8000 + 15), Rgb(RGB(10, 100 + 200 % 100, 10)));
}

// A text area lower than its scroll bar's two buttons is cut at its box: below it (past its
// box and the two pixels the canvas counts it to reach) the page shows, in the paint with
// every shortcut and in the reference paint, which draws the bar call by call.
TEST(CanvasCulling, ALowTextAreaIsCutAtItsBox)
{
    constexpr COLORREF kPage = RGB(250, 248, 240);
    for (const int height : {6, 16, 30}) {
        SCOPED_TRACE("height " + std::to_string(height));
        CKJDoc doc;
        CPage* page = AddPage(doc, 400, 300, kPage);
        CItem* area = CreateItem(ITEM_TEXT_AREA);
        area->m_bPositioned = 1;
        area->m_nX = 60;
        area->m_nY = 50;
        area->m_nWidth = 150;
        area->m_nHeight = height;
        page->AddChild(area);
        area->SetSiteStyles(&doc.m_styles);
        page->RecalcLayout();
        ViewFixture f(doc);
        f.view.SetCurrentPage(page);
        QImage reference;
        {
            const kept_state::CReferencePaint off;
            reference = f.view.RenderClient().copy();
        }
        const QImage painted = f.view.RenderClient();
        EXPECT_TRUE(painted == reference) << "the paint differs from the reference paint";
        const int bar = area->m_nX + area->m_nWidth - 8; // the bar's middle column
        ASSERT_NE(ViewFixture::At(reference, f.view, bar, area->m_nY + height / 2), Rgb(kPage)) << "no bar drawn";
        for (int y = area->m_nY + height + 3; y < area->m_nY + 40; ++y)
            for (const QImage* image : {static_cast<const QImage*>(&reference), &painted})
                EXPECT_EQ(ViewFixture::At(*image, f.view, bar, y), Rgb(kPage)) << "row " << y;
    }
}
