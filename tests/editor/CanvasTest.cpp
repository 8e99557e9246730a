// The canvas painted into an image: page, bands, master, items, grid, guides, handles
// and frames at sampled pixels.
#include "EditorTestSupport.h"

#include "document/KJDoc.h"
#include "document/WizardState.h"
#include "framework/core/ColorConversions.h"
#include "framework/core/Colors.h"
#include "model/FillStyle.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/HeaderFooterItem.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/items/LinkItem.h"

#include <QtCore/QHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace canvas_test {

using namespace edtest;

namespace {
// Scrolls so that the page point lies at the client's top-left corner.
void ScrollTo(CKJView& view, int x, int y)
{
    const CPoint origin = view.GetPageOrigin();
    view.ScrollToPosition(CPoint(origin.x + x, origin.y + y));
}

constexpr COLORREF kPage = RGB(240, 230, 200);
constexpr COLORREF kHeader = RGB(30, 90, 160);
constexpr COLORREF kFooter = RGB(90, 40, 40);
constexpr COLORREF kBrowser = RGB(200, 220, 200);
constexpr COLORREF kMasterBox = RGB(10, 150, 10);
constexpr COLORREF kItem = RGB(160, 20, 160);
const QRgb kDarkGrey = qRgb(64, 64, 64);

// A 400 x 300 page with a header and a footer band of 40, a master with one box and one
// selected item on the page.
struct Site {
    Site()
    {
        CViewSettings viewSettings = doc.ViewSettings();
        viewSettings.m_nPreviewFrame = 0;
        viewSettings.m_bShowGuides = 0;
        doc.SetViewSettings(viewSettings);
        doc.m_websiteBackground.m_crColor = kBrowser;
        page = AddPage(doc, 400, 300, kPage);
        page->m_pHeaderBand = AddBand(doc, true, 400, 40, kHeader);
        page->m_pFooterBand = AddBand(doc, false, 400, 40, kFooter);
        master = AddMaster(doc, 400, 300);
        AddBox(*master, 300, 200, 50, 50, kMasterBox);
        page->m_pMaster1 = master;
        item = AddBox(*page, 20, 20, 100, 60, kItem);
        item->m_bSelected = 1;
    }
    CKJDoc doc;
    CPage* page;
    CMasterItem* master;
    CGroupItem* item;
};
} // namespace

TEST(Canvas, PageWithBandsMasterItemsAndHandles)
{
    Site site;
    ViewFixture f(site.doc);
    const QImage image = f.view.RenderClient();
    const struct {
        int x, y;
        QRgb expected;
        const char* what;
    } samples[] = {
        {200, 150, Rgb(kPage), "page body"},
        {200, -20, Rgb(kHeader), "header band above the page"},
        {200, 320, Rgb(kFooter), "footer band below the page"},
        {320, 220, Rgb(kMasterBox), "master item"},
        {60, 50, Rgb(kItem), "page item"},
        {-50, 150, Rgb(kBrowser), "browser area beside the page (424 + 200 wide)"},
        {-111, 150, Rgb(kBrowser), "left edge of the browser area"},
        {-113, 150, kDarkGrey, "canvas left of the browser area"},
        {200, -41, kDarkGrey, "canvas above the header"},
        {15, 15, qRgb(255, 255, 255), "inside handle 1"},
        {12, 12, qRgb(0, 0, 0), "outline of handle 1"},
        {124, 84, qRgb(255, 255, 255), "inside handle 4"},
        {70, 16, qRgb(255, 255, 255), "inside handle 7 (top middle)"},
        {66, 16, qRgb(0, 0, 0), "outline of handle 7"},
    };
    for (const auto& s : samples)
        EXPECT_EQ(ViewFixture::At(image, f.view, s.x, s.y), s.expected) << s.what;
}

TEST(Canvas, UnselectedItemsHaveNoHandles)
{
    Site site;
    site.item->m_bSelected = 0;
    ViewFixture f(site.doc);
    const QImage image = f.view.RenderClient();
    EXPECT_EQ(ViewFixture::At(image, f.view, 15, 15), Rgb(kPage));
}

TEST(Canvas, HeaderInFrontCoversThePage)
{
    Site site;
    // A header taller than its place above the page reaches into it only when in front.
    site.page->m_pHeaderBand->m_nHeight = 40;
    auto* overlap = AddBox(*site.page->m_pHeaderBand, 0, 30, 400, 30, RGB(250, 250, 0));
    overlap->m_nY = 30;
    for (int z : {0, 1, 100, -1}) {
        site.page->m_nHeaderZIndex = z;
        ViewFixture f(site.doc);
        const QImage image = f.view.RenderClient();
        // Band box rows 30..59 of the band are page rows -10..19.
        EXPECT_EQ(ViewFixture::At(image, f.view, 200, 5), z > 0 ? qRgb(250, 250, 0) : Rgb(kPage)) << z;
        EXPECT_EQ(ViewFixture::At(image, f.view, 200, -5), qRgb(250, 250, 0)) << "above the page it always shows";
    }
}

TEST(Canvas, GridInvertsPixelsAtEveryStep)
{
    Site site;
    CViewSettings viewSettings = site.doc.ViewSettings();
    viewSettings.m_bGridOn = 1;
    viewSettings.m_nGridX = 50;
    viewSettings.m_nGridY = 40;
    site.doc.SetViewSettings(viewSettings);
    site.item->m_bSelected = 0;
    ViewFixture f(site.doc);
    const QImage image = f.view.RenderClient();
    const QRgb inverted = Rgb(kPage) ^ 0x00FFFFFFu;
    const struct {
        int x, y;
        QRgb expected;
    } samples[] = {
        {50, 120, inverted},       {200, 160, inverted},  {350, 280, inverted},
        {51, 120, Rgb(kPage)},     {50, 121, Rgb(kPage)}, {10, 10, Rgb(kPage)}, // the grid starts one step in
        {400, 120, Rgb(kBrowser)},                                              // and stops before the right edge
        {350, 300, Rgb(kFooter)},                                               // and the bottom
    };
    for (const auto& s : samples)
        EXPECT_EQ(ViewFixture::At(image, f.view, s.x, s.y), s.expected) << s.x << "," << s.y;
}

TEST(Canvas, GridStepsFromAFileAreClamped)
{
    const struct {
        int stored, used;
    } cases[] = {{0, 5}, {1, 5}, {-7, 5}, {5, 5}, {37, 37}, {100, 100}, {1000, 100}};
    for (const auto& c : cases) {
        Site site;
        CViewSettings viewSettings = site.doc.ViewSettings();
        viewSettings.m_bGridOn = 1;
        viewSettings.m_nGridX = c.stored;
        viewSettings.m_nGridY = c.stored;
        site.doc.SetViewSettings(viewSettings);
        site.item->m_bSelected = 0;
        ViewFixture f(site.doc);
        EXPECT_EQ(f.view.GetGridStepX(), c.used) << c.stored;
        EXPECT_EQ(f.view.GetGridStepY(), c.used) << c.stored;
        const QImage image = f.view.RenderClient();
        const QRgb inverted = Rgb(kPage) ^ 0x00FFFFFFu;
        EXPECT_EQ(ViewFixture::At(image, f.view, c.used, 120 - 120 % c.used + c.used), inverted) << c.stored;
        EXPECT_EQ(ViewFixture::At(image, f.view, c.used - 1, 150), Rgb(kPage)) << c.stored;
    }
}

TEST(Canvas, GuidesAreDottedBlueLinesAcrossTheCanvas)
{
    Site site;
    CViewSettings viewSettings = site.doc.ViewSettings();
    viewSettings.m_bShowGuides = 1;
    site.doc.SetViewSettings(viewSettings);
    auto vertical = std::make_unique<CGuide>();
    vertical->m_nPosition = 150;
    vertical->m_bVertical = 1;
    auto horizontal = std::make_unique<CGuide>();
    horizontal->m_nPosition = 120;
    horizontal->m_bHorizontal = 1;
    site.doc.m_guides.push_back(std::move(vertical));
    site.doc.m_guides.push_back(std::move(horizontal));
    ViewFixture f(site.doc);
    const QImage image = f.view.RenderClient();
    auto blueAlong = [&](bool vertical, int at, int from, int to) {
        int blue = 0, other = 0;
        for (int i = from; i < to; ++i) {
            const QRgb p = vertical ? ViewFixture::At(image, f.view, at, i) : ViewFixture::At(image, f.view, i, at);
            (p == qRgb(0, 0, 255) ? blue : other) += 1;
        }
        return std::make_pair(blue, other);
    };
    // Dotted: about half the pixels blue, on the page and far outside it.
    for (auto [vert, at, from, to] : {std::tuple{true, 150, 100, 200}, std::tuple{true, 150, -250, -150},
                                      std::tuple{false, 120, 140, 240}, std::tuple{false, 120, -300, -200}}) {
        auto [blue, other] = blueAlong(vert, at, from, to);
        EXPECT_GT(blue, 15) << vert << " " << from;
        EXPECT_GT(other, 15) << vert << " " << from;
    }
    viewSettings = site.doc.ViewSettings();
    viewSettings.m_bShowGuides = 0;
    site.doc.SetViewSettings(viewSettings);
    const QImage hidden = f.view.RenderClient();
    EXPECT_EQ(ViewFixture::At(hidden, f.view, 150, 150), Rgb(kPage));
}

TEST(Canvas, BrowserFrameOfASmallPage)
{
    CKJDoc doc;
    CViewSettings viewSettings = doc.ViewSettings();
    viewSettings.m_nPreviewFrame = 1;
    viewSettings.m_bShowGuides = 0;
    doc.SetViewSettings(viewSettings);
    doc.m_websiteBackground.m_crColor = 0xFFFFFFFF; // unset: the browser area is white
    AddPage(doc, 200, 100, kPage);
    ViewFixture f(doc, 1400, 1000);
    ScrollTo(f.view, -200, -100);
    const QImage image = f.view.RenderClient();
    const QRgb blue = qRgb(0, 85, 229), white = qRgb(255, 255, 255);
    const struct {
        int x, y;
        QRgb expected;
        const char* what;
    } samples[] = {
        {-112, 767, white, "browser area 1024 x 768 from (-112, 0)"},
        {-112 + 1023, 300, white, "right column of the browser area"},
        {-112 + 1025, 300, blue, "right border"},
        {-114, 300, blue, "left border"},
        {300, -10, blue, "title bar"},
        {300, 768 + 26, blue, "bottom border"},
        {300, 768 + 20, qRgb(232, 232, 232), "status bar row 20"},
        {300, 768, qRgb(122, 122, 122), "status bar top line"},
        {100, 50, Rgb(kPage), "page"},
    };
    for (const auto& s : samples)
        EXPECT_EQ(ViewFixture::At(image, f.view, s.x, s.y), s.expected) << s.what;

    viewSettings = doc.ViewSettings();
    viewSettings.m_nPreviewFrame = 0;
    doc.SetViewSettings(viewSettings);
    const QImage plain = f.view.RenderClient();
    EXPECT_EQ(ViewFixture::At(plain, f.view, -112, 99), white) << "424 x 100 without a frame";
    EXPECT_EQ(ViewFixture::At(plain, f.view, -112, 101), kDarkGrey);
    EXPECT_EQ(ViewFixture::At(plain, f.view, 312, 50), kDarkGrey);
    EXPECT_EQ(ViewFixture::At(plain, f.view, 311, 50), white);
}

TEST(Canvas, MobileFrameIsARoundedBlackCase)
{
    CKJDoc doc;
    CViewSettings viewSettings = doc.ViewSettings();
    viewSettings.m_nPreviewFrame = 2;
    viewSettings.m_bShowGuides = 0;
    doc.SetViewSettings(viewSettings);
    doc.m_websiteBackground.m_crColor = 0xFFFFFFFF;
    AddPage(doc, 200, 100, kPage);
    ViewFixture f(doc, 1200, 900);
    ScrollTo(f.view, -250, -100);
    const QImage image = f.view.RenderClient();
    // 640 x 480 from (-112, 0); the case reaches 60 beyond it.
    EXPECT_EQ(ViewFixture::At(image, f.view, -112 + 639, 479), qRgb(255, 255, 255));
    EXPECT_EQ(ViewFixture::At(image, f.view, -140, 200), qRgb(0, 0, 0));
    EXPECT_EQ(ViewFixture::At(image, f.view, -172, 200), qRgb(222, 222, 222));
    EXPECT_EQ(ViewFixture::At(image, f.view, -200, 200), kDarkGrey);
}

TEST(Canvas, NoContainerShowsTheBrowserColourOrTransparent)
{
    CKJDoc doc;
    ViewFixture f(doc);
    ScrollTo(f.view, -600, -300);
    doc.m_websiteBackground.m_crColor = RGB(12, 34, 56);
    QImage image = f.view.RenderClient();
    EXPECT_EQ(ViewFixture::At(image, f.view, -500, 200), qRgb(12, 34, 56));
    doc.m_websiteBackground.m_crColor = 0xFFFFFFFF;
    image = f.view.RenderClient();
    EXPECT_EQ(ViewFixture::At(image, f.view, -500, 200), kDarkGrey);
    // The label "Transparent" is drawn in black at (0, -16).
    int dark = 0;
    for (int y = -16; y < 0; ++y)
        for (int x = 0; x < 80; ++x)
            dark += qGray(ViewFixture::At(image, f.view, x, y)) < 40;
    EXPECT_GT(dark, 20);
}

TEST(Canvas, BandsSitOnThePageWhateverTheTextStyleMargins)
{
    // The site's base text style has a 12-pixel bottom margin for p and span; pages and
    // bands are divs, which the browser stacks without it.
    Site site;
    ASSERT_EQ(site.doc.m_styles.m_base.m_nMarginBottom, 12);
    for (CGroupItem* g : {static_cast<CGroupItem*>(site.page), static_cast<CGroupItem*>(site.page->m_pHeaderBand),
                          static_cast<CGroupItem*>(site.page->m_pFooterBand)}) {
        g->SetSiteStyles(&site.doc.m_styles);
        g->RecalcLayout();
        EXPECT_EQ(g->m_nEffMargin[2], 0);
    }
    ViewFixture f(site.doc);
    const QImage image = f.view.RenderClient();
    const struct {
        int x, y;
        QRgb expected;
        const char* what;
    } samples[] = {
        {200, -1, Rgb(kHeader), "header's last row right above the page"},
        {200, -40, Rgb(kHeader), "header's first row"},
        {200, -41, kDarkGrey, "canvas above the header"},
        {200, 1, Rgb(kPage), "page (its row 0 carries the dotted frame)"},
        {200, 300, Rgb(kFooter), "footer's first row right below the page"},
    };
    for (const auto& s : samples)
        EXPECT_EQ(ViewFixture::At(image, f.view, s.x, s.y), s.expected) << s.what;
}

// A master entered on the canvas shows over what its pages show behind it: the colour the
// site shows behind its pages, and over that the first page's own colour where it has one
// (a dark style colours each page, not the site). White text of a dark site stays readable.
TEST(Canvas, AMasterIsDrawnOverWhatItsPagesShow)
{
    struct Row {
        COLORREF site, page, shown;
        const char* what;
    } rows[] = {
        {RGB(0, 0, 0), 0xFFFFFFFF, RGB(0, 0, 0), "a page without a colour: the site's"},
        {RGB(12, 34, 56), 0xFFFFFFFF, RGB(12, 34, 56), "the same, another colour"},
        {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), "a black page on a white site: the page's"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Site s;
        s.doc.m_websiteBackground.m_crColor = row.site;
        s.page->m_pFill->m_crColor = row.page;
        // a page that does not show the master comes first and changes nothing
        CPage* other = AddPage(s.doc, 400, 300, RGB(250, 0, 0), "other");
        std::rotate(s.doc.m_pages.begin(), s.doc.m_pages.end() - 1, s.doc.m_pages.end());
        ASSERT_EQ(s.doc.m_pages.front().get(), other);
        ASSERT_TRUE(tessel::ColorIsUnset(s.master->m_pFill ? s.master->m_pFill->m_crColor : 0xFFFFFFFFu));
        ViewFixture f(s.doc);
        f.view.EnterContainer(s.master);
        ASSERT_EQ(f.view.CurrentContainer(), s.master);
        const QImage image = f.view.RenderClient();
        for (const CPoint at : {CPoint(2, 2), CPoint(150, 100), CPoint(397, 297)})
            EXPECT_EQ(ViewFixture::At(image, f.view, at.x, at.y), Rgb(row.shown)) << at.x << "," << at.y;
        EXPECT_EQ(ViewFixture::At(image, f.view, 320, 220), Rgb(kMasterBox));
    }
}

// A code box (a form's PHP script, a JavaScript) shows its code inside its own box only: its
// long lines and its rows past the box do not cover the master's items beside and below it,
// which the page shows there (the code itself shows nothing in the page). Outside its box
// the canvas is as without it.
TEST(Canvas, ACodeBoxDoesNotCoverTheMastersItems)
{
    const CRect box(20, 120, 220, 180);
    auto paint = [&](int type) {
        Site s;
        s.item->m_bSelected = 0;
        if (type != 0) {
            CItem* code = CreateItem(type);
            CString script;
            for (int line = 0; line < 30; ++line)
                script += CString::Formatted("$line_%d = \"a long line of the script that runs far to the right\";\r\n",
                                             line);
            code->m_strText = script.GetString();
            code->m_bPositioned = 1;
            code->m_nX = box.left;
            code->m_nY = box.top;
            code->m_nWidth = box.Width();
            code->m_nHeight = box.Height();
            s.page->AddChild(code);
        }
        s.page->SetSiteStyles(&s.doc.m_styles);
        s.page->LayoutChildren();
        ViewFixture f(s.doc);
        const QImage image = f.view.RenderClient();
        std::vector<QRgb> pixels;
        for (int y = -40; y < 340; ++y)
            for (int x = -20; x < 420; ++x)
                pixels.push_back(ViewFixture::At(image, f.view, x, y));
        return pixels;
    };
    const std::vector<QRgb> without = paint(0);
    for (const int type : {ITEM_PHP, ITEM_JAVASCRIPT}) {
        SCOPED_TRACE(GetItemTypeName(type));
        const std::vector<QRgb> with = paint(type);
        int inside = 0, outside = 0;
        std::size_t at = 0;
        for (int y = -40; y < 340; ++y)
            for (int x = -20; x < 420; ++x, ++at)
                (box.PtInRect(CPoint(x, y)) ? inside : outside) += with[at] != without[at];
        EXPECT_GT(inside, 200) << "the code is not shown in its box";
        EXPECT_EQ(outside, 0) << "pixels outside the code's box differ (the master's box stands right of it)";
    }
}

// The Website Wizard's master entered on the canvas, in each General Style: every link of it
// (the subpages' column) stands out by 3:1 from what the canvas paints behind it, as on the
// pages that show it.
TEST(Canvas, TheWizardsMasterReadsInEveryStyle)
{
    const QByteArray root = qgetenv("TESSEL_SOURCE_DIR");
    const QString source = root.isEmpty() ? QStringLiteral(TESSEL_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(root);
    for (int k = 0; k < kWizardPresetCount; ++k) {
        SCOPED_TRACE(kWizardColourPresets[k].name);
        CKJDoc doc;
        CWizardState state;
        state.wizardFolder = CString::FromQString(source + QStringLiteral("/data/wizard/"));
        doc.ResetToNewSite();
        doc.FreeDocumentContent();
        doc.BuildThemeWebsite(state);
        state.ApplyColourPreset(doc, k);
        ASSERT_FALSE(doc.m_masters.empty());
        CMasterItem* master = doc.m_masters.front().get();
        ViewFixture f(doc, 1200, 900);
        f.view.EnterContainer(master);
        ASSERT_EQ(f.view.CurrentContainer(), master);
        const QImage image = f.view.RenderClient();
        const COLORREF text = doc.m_styles.m_link.m_crColor & 0xFFFFFF;
        int links = 0;
        for (const auto& child : master->GetChildren()) {
            const auto* link = dynamic_cast<const CLinkItem*>(child.get());
            if (!link)
                continue;
            ++links;
            // behind it: the commonest colour of its box; its text: pixels in the link colour
            QHash<QRgb, int> seen;
            for (int y = link->m_nY; y < link->m_nY + link->m_nHeight; ++y)
                for (int x = link->m_nX; x < link->m_nX + link->m_nWidth; ++x)
                    ++seen[ViewFixture::At(image, f.view, x, y)];
            QRgb behind = 0;
            for (auto it = seen.cbegin(); it != seen.cend(); ++it)
                if (it.value() > seen.value(behind))
                    behind = it.key();
            EXPECT_GE(seen.value(Rgb(text)), 5)
                << link->m_strText.ToQString().toStdString() << ": drawn in the link colour";
            EXPECT_GE(tessel::ContrastRatio(text, RGB(qRed(behind), qGreen(behind), qBlue(behind))), 3.0)
                << link->m_strText.ToQString().toStdString() << " on " << std::hex << behind;
        }
        EXPECT_GE(links, 2);
    }
}

// A see-through colour of the site shows over white in the browser area (as a browser shows
// it over its own white), whatever the window held there before; an opaque one is itself.
TEST(Canvas, ASeeThroughSiteColourShowsOverWhite)
{
    const struct {
        COLORREF colour;
        int transparency;
    } rows[] = {{RGB(0, 0, 200), 5}, {RGB(200, 40, 0), 2}, {RGB(0, 0, 200), 0}, {0xFFFFFFFF, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.colour) + " at " + std::to_string(row.transparency));
        Site site;
        ViewFixture f(site.doc);
        site.doc.m_websiteBackground.m_crColor = RGB(250, 0, 0); // what the window held before
        f.view.RenderClient();
        site.doc.m_websiteBackground.m_crColor = row.colour;
        site.doc.m_websiteBackground.m_nTransparency = row.transparency;
        // the colour over white, painted apart
        QImage white(8, 8, QImage::Format_RGB32);
        white.fill(Qt::white);
        {
            CDC dc(&white);
            site.doc.m_websiteBackground.Paint(&dc, 0, 0, 8, 8);
        }
        const QRgb expected = white.pixel(4, 4) | 0xFF000000u;
        if (row.transparency > 0) {
            ASSERT_NE(expected, Rgb(row.colour)) << "the colour is not see-through";
        }
        const QImage image = f.view.RenderClient();
        EXPECT_EQ(ViewFixture::At(image, f.view, -50, 150), expected) << "browser area beside the page";
        EXPECT_EQ(ViewFixture::At(image, f.view, -111, 150), expected) << "left edge of the browser area";
    }
}

// An entered container without a colour shows a checkerboard over its box to its last column
// and row (0 to its width and height, as its outline), and nothing past them.
TEST(Canvas, AnEnteredContainersCheckerboardReachesItsLastColumnAndRow)
{
    Site site;
    CGroupItem* box = AddBox(*site.page, 30, 120, 61, 43, kItem);
    box->m_pFill->m_crColor = 0xFFFFFFFF;
    ViewFixture f(site.doc);
    f.view.EnterContainer(box);
    ASSERT_EQ(f.view.CurrentContainer(), box);
    const QImage image = f.view.RenderClient();
    const QRgb light = qRgb(255, 255, 255), dark = qRgb(204, 204, 204);
    const auto checker = [&](int x, int y) {
        const QRgb at = ViewFixture::At(image, f.view, x, y);
        return at == light || at == dark;
    };
    const int w = box->m_nWidth, h = box->m_nHeight;
    int light2 = 0;
    for (int y = 0; y <= h; ++y) {
        EXPECT_TRUE(checker(0, y) && checker(w, y)) << "row " << y;
        EXPECT_EQ(ViewFixture::At(image, f.view, w + 1, y), kDarkGrey) << "past the last column, row " << y;
        light2 += ViewFixture::At(image, f.view, w, y) == light;
    }
    for (int x = 0; x <= w; ++x) {
        EXPECT_TRUE(checker(x, 0) && checker(x, h)) << "column " << x;
        EXPECT_EQ(ViewFixture::At(image, f.view, x, h + 1), kDarkGrey) << "past the last row, column " << x;
    }
    EXPECT_GT(light2, 0);
    EXPECT_LT(light2, h + 1) << "the last column is not a checkerboard";
}

} // namespace canvas_test
