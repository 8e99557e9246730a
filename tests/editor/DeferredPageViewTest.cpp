// A page of an opened project that waits for its layout is laid out when the view shows
// it: the canvas and the boxes are those of a project laid out while opening, even where
// the file's boxes are stale.
#include "EditingFixture.h"

#include "document/SampleSites.h"
#include "model/Page.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace edtest;

namespace {

std::map<int, std::tuple<int, int, int, int>> PageBoxes(CPage& page)
{
    CItemList items;
    page.CollectItems(items);
    std::map<int, std::tuple<int, int, int, int>> boxes;
    for (const CItem* i : items)
        boxes[i->m_nSerial] = {i->m_nX, i->m_nY, i->m_nWidth, i->m_nHeight};
    return boxes;
}

} // namespace

TEST(DeferredPageView, AWaitingPageIsLaidOutWhenShown)
{
    QTemporaryDir dir;
    const CString path = CString::FromQString(dir.filePath(QStringLiteral("tutorial.kjproj")));
    std::size_t shown = 0;
    {
        CKJDoc built;
        BuildTutorialSite(built);
        // the last page with items, their heights stale in the file: the layout measures
        // the texts' heights again
        for (std::size_t i = built.m_pages.size(); i-- > 1 && !shown;)
            for (const auto& child : built.m_pages[i]->GetChildren()) {
                child->m_nHeight += 41;
                shown = i;
            }
        ASSERT_GT(shown, 0u);
        ASSERT_TRUE(built.OnSaveDocument(path));
    }
    CKJDoc eager, deferred;
    eager.SetDeferPageLayout(false);
    ASSERT_TRUE(eager.OnOpenDocument(path));
    ASSERT_TRUE(deferred.OnOpenDocument(path));
    CPage* page = deferred.m_pages[shown].get();
    ASSERT_TRUE(page->IsLayoutPending());
    const auto stale = PageBoxes(*page);

    ViewFixture laidOut(eager), waiting(deferred);
    laidOut.view.SetCurrentPage(eager.m_pages[shown].get());
    waiting.view.SetCurrentPage(page);
    EXPECT_FALSE(page->IsLayoutPending());
    // pages nobody showed still wait
    std::size_t waitingPages = 0;
    for (const auto& p : deferred.m_pages)
        waitingPages += p->IsLayoutPending() ? 1 : 0;
    EXPECT_EQ(waitingPages, deferred.m_pages.size() - 2);
    const auto laid = PageBoxes(*page);
    EXPECT_FALSE(laid == stale);
    EXPECT_TRUE(laid == PageBoxes(*eager.m_pages[shown]));
    // The page itself, pixel for pixel (the bands around it are laid out on opening
    // either way).
    const QImage expected = laidOut.view.RenderClient();
    const QImage image = waiting.view.RenderClient();
    SaveScreenshot(image, "deferred-page-shown");
    ASSERT_EQ(image.size(), expected.size());
    int compared = 0, differing = 0;
    for (int y = 0; y < page->m_nHeight; ++y)
        for (int x = 0; x < page->m_nWidth; ++x) {
            const QRgb want = ViewFixture::At(expected, laidOut.view, x, y);
            const QRgb got = ViewFixture::At(image, waiting.view, x, y);
            compared += qAlpha(want) ? 1 : 0;
            differing += got != want ? 1 : 0;
        }
    EXPECT_GT(compared, 100000);
    EXPECT_EQ(differing, 0);
}
