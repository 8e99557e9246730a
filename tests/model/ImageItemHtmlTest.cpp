/*
 * Tests the HTML that picture items write into a CPageOutput: image map area tags by shape, a
 * whole picture page built by the fixture, links wrapped round placed pictures and blocks, the
 * size styles of a picture from an address, and clones without a source. Each test fills items or
 * the fixture, has them write, then searches the body or final page text. The page test also reads
 * every relative picture address back out of the markup and checks that the file was written into
 * the temporary directory.
 */
#include "PicturePageFixture.h"

#include "model/GroupItem.h"
#include "model/ItemLink.h"
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/items/ExternalImageItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <gtest/gtest.h>

#include <functional>

using namespace picturetest;

namespace {

// Kind 0 is a rectangle, 1 a circle and 2 a polygon from the points. A box given backwards is
// normalised first, so both dragged rectangles give 1,2,30,40. The circle 10,10..31,30 is 21 by 20
// and gives centre 20,20 and radius 10, and so does its reversed box.
TEST(ImageMapAreas, CoordinatesByKind)
{
    CPageOutput out;
    struct Case {
        int kind;
        CRect rect;
        std::vector<CPoint> points;
        const char* start;
    } cases[] = {
        {0, CRect(1, 2, 30, 40), {}, "<area shape=rect coords=\"1,2,30,40\""},
        {1, CRect(10, 10, 31, 30), {}, "<area shape=circle coords=\"20,20,10\""},
        {2, CRect(), {CPoint(1, 2), CPoint(3, 4), CPoint(1, 4)}, "<area shape=poly coords=\"1,2,3,4,1,4\""},
        // dragged from bottom-right to top-left: written in order, the radius positive
        {0, CRect(30, 40, 1, 2), {}, "<area shape=rect coords=\"1,2,30,40\""},
        {0, CRect(30, 2, 1, 40), {}, "<area shape=rect coords=\"1,2,30,40\""},
        {1, CRect(31, 30, 10, 10), {}, "<area shape=circle coords=\"20,20,10\""},
    };
    for (const Case& c : cases) {
        // The title holds quotes and angle brackets. The alt check below expects each quote as
        // &quot;, the brackets left as they are, and the tag ending in CRLF.
        auto area = Area(c.kind, c.rect, c.points, "a.html", u"T<\"x\">");
        const CString tag = WriteImageMapAreas(*area, out, "picture");
        // Only the prefix is compared, since href and alt follow the coordinates.
        EXPECT_EQ(tag.Left(int(std::strlen(c.start))), c.start) << tag.GetString();
        EXPECT_NE(tag.Find(" href=\"a.html\""), -1) << tag.GetString();
        EXPECT_NE(tag.Find(" alt=\"T<&quot;x&quot;>\">\r\n"), -1) << tag.GetString();
    }
}

TEST(ImageItemHtml, PageWithMapsRolloversAndClonesIsValidAndComplete)
{
    QTemporaryDir dir;
    CImageItem* rolloverPtr = nullptr;
    std::vector<std::unique_ptr<CItem>> items;
    CPageOutput out;
    // Writes the pictures into the temporary directory and the page into out, and hands back one
    // item through rolloverPtr so that its name can be checked.
    BuildPicturePage(dir.path(), items, out, &rolloverPtr);
    const QByteArray page(out.m_strFinalPage.GetString());

    // An empty result means the page passed the HTML check.
    EXPECT_EQ(testsupport::TidyErrors(page), QByteArray()) << page.constData();
    // Either spelling of the angle brackets is accepted.
    EXPECT_TRUE(page.contains("alt=\"A &quot;map&quot; &amp; <more>\"")
                || page.contains("alt=\"A &quot;map&quot; &amp; &lt;more&gt;\""));
    EXPECT_TRUE(page.contains(" usemap=\"#mapped_map_"));
    EXPECT_TRUE(page.contains("<area shape=circle coords=\"15,5,5\""));
    EXPECT_TRUE(page.contains(":hover { background-position:0px -16px;  }"));
    EXPECT_TRUE(page.contains("<input type=\"image\""));
    EXPECT_TRUE(page.contains("max-width:600px;"));
    EXPECT_EQ(rolloverPtr->m_strName, "hover me");

    // Every picture the page refers to by a relative address was written.
    QStringList refs;
    // References come from both src attributes and CSS url() values, so the sprite background is
    // counted too.
    const QRegularExpression src(QStringLiteral("src=\"([^\"]*)\""));
    for (auto it = src.globalMatch(QString::fromUtf8(page)); it.hasNext();)
        refs << it.next().captured(1);
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    for (auto it = url.globalMatch(QString::fromUtf8(page)); it.hasNext();)
        refs << it.next().captured(1);
    int local = 0;
    for (const QString& ref : refs) {
        // Absolute addresses are skipped; only relative ones must exist on disk.
        if (ref.startsWith("http"))
            continue;
        ++local;
        // A relative reference has no raw space, quote or hash, and once decoded it names a file
        // straight in the directory, with no subfolder.
        EXPECT_FALSE(ref.contains(' ') || ref.contains('"') || ref.contains('#')) << ref.toStdString();
        const QString file = QUrl::fromPercentEncoding(ref.toUtf8());
        EXPECT_FALSE(file.contains('/')) << ref.toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath(file))) << ref.toStdString();
    }
    EXPECT_EQ(local, 5); // mapped, sprite, plain, button, clone
}

// A link around a placed picture (or block) takes the picture's place, so that the link has
// the picture's box and its focus ring is drawn round it; the picture stands at the link's
// corner. In the flow, the link stays as it was.
TEST(ImageItemHtml, ALinkAroundAPlacedPictureTakesItsPlace)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CItem>()> make;
        const char* element;
    };
    const Case cases[] = {
        {"a picture", [] { return std::unique_ptr<CItem>(Picture("pic", 40).release()); }, "<img"},
        {"a picture from an address", [] { return std::make_unique<CExternalImageItem>(); }, "<img"},
        {"a block", [] { return std::make_unique<CGroupItem>(); }, "<div"},
    };
    for (const Case& c : cases) {
        // Each kind is written both placed (1) and in the flow (0).
        for (const int positioned : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + (positioned ? " placed" : " in the flow"));
            std::unique_ptr<CItem> item = c.make();
            item->m_bPositioned = positioned;
            item->m_nX = 40;
            item->m_nY = 30;
            item->m_link.m_nKind = kLinkAddress;
            item->m_link.m_strUrl = item->m_link.m_strHref = "https://example.com/";
            // The layout is recalculated before writing so that the placement and link are in
            // force.
            item->RecalcLayout();
            CPageOutput out;
            item->WriteHtml(out);
            const CString body = out.m_strBody;
            const int link = body.Find("<a href=\"https://example.com/\"");
            ASSERT_GE(link, 0) << body.GetString();
            const int inner = body.Find(c.element, link);
            ASSERT_GT(inner, link) << body.GetString();
            // The opening anchor tag, up to its first '>'.
            const CString tag = body.Mid(link, body.Find('>', link) - link + 1);
            // Thirty characters from the inner element's style attribute are enough to reach its
            // first declaration.
            const CString innerStyle = body.Mid(body.Find(" style=\"", inner), 30);
            if (positioned) {
                EXPECT_NE(tag.Find(" style=\"position:absolute;left:"), -1) << body.GetString();
                EXPECT_NE(innerStyle.Find(" style=\"display:block;"), -1) << body.GetString();
                // After the link, the inner element carries no absolute position of its own.
                EXPECT_EQ(body.Mid(inner).Find("position:absolute"), -1) << body.GetString();
            } else {
                EXPECT_EQ(tag.Find("style="), -1) << body.GetString();
                EXPECT_EQ(innerStyle.Find("display:block;"), -1) << body.GetString();
            }
        }
    }
}

// Width style 1 gives max-width, 2 gives a fixed width and height, and height style 1 gives
// max-height.
TEST(ExternalImageHtml, StyleByWidthAndHeightStyles)
{
    struct Case {
        int widthStyle, heightStyle;
        const char* style;
    } cases[] = {
        {1, 0, "style=\"max-width:320px;"},
        {2, 2, "style=\"width:320px;height:200px;"},
        {0, 1, "style=\"max-height:200px;"},
    };
    for (const Case& c : cases) {
        CExternalImageItem item;
        item.m_nInnerWidth = 320;
        item.m_nWidthStyle = c.widthStyle;
        item.m_nHeightStyle = c.heightStyle;
        item.RecalcLayout();
        CPageOutput out;
        item.WriteHtml(out);
        EXPECT_NE(out.m_strBody.Find(c.style), -1) << out.m_strBody.GetString();
    }
    CExternalImageItem loaded;
    CExternalImageItem stored;
    stored.m_nInnerWidth = 50;
    stored.m_nArchivedWord = 7;
    // A stored copy loaded into a fresh item keeps its inner width and archived word.
    Load(loaded, Store(stored));
    EXPECT_EQ(loaded.m_nInnerWidth, 50);
    EXPECT_EQ(loaded.m_nArchivedWord, 7);
}

// A clone with no source writes no img tag and exports nothing. Of the three types checked, only
// ITEM_IMAGE can be cloned.
TEST(ImageCloneHtml, WritesNothingWithoutSource)
{
    CImageCloneItem clone;
    CPageOutput out;
    clone.WriteHtml(out);
    EXPECT_EQ(out.m_strBody.Find("<img"), -1);
    CPublishContext context;
    EXPECT_FALSE(clone.ExportFiles(context));
    EXPECT_TRUE(CImageCloneItem::IsCloneableType(ITEM_IMAGE));
    EXPECT_FALSE(CImageCloneItem::IsCloneableType(ITEM_GIF));
    EXPECT_FALSE(CImageCloneItem::IsCloneableType(ITEM_PAYPAL));
}

} // namespace
