/*
 * Tests the categories item, which holds a heading and a list of link entries. AddEntry appends
 * entry records and fills them in. The tests lay the item out with RecalcLayout and then check
 * three things: the markup WriteHtml writes (a heading span and one absolutely placed anchor per
 * entry), the ink Draw puts on a canvas, and that the page and the canvas agree on the heading's
 * decoration. Serialize must round-trip the record and must reject an entry count far larger than
 * the bytes that follow. Each page test also assembles a whole page and expects TidyErrors to
 * report nothing.
 */
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/Dc.h"
#include "framework/core/DcTestSupport.h"
#include "model/TextStyle.h"
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/items/CategoriesItem.h"
#include "support/ExternalTools.h"

#include <gtest/gtest.h>
#include <QtGui/QImage>
#include <vector>

namespace {

// Appends one entry through AddEntry and checks that it is a new, default record at the end of
// m_entries. A null href leaves the entry at kind 0, so its anchor gets no address. Any other href
// makes it a kLinkAddress link to that href.
void AddEntry(CCategoriesItem& item, const char16_t* title, const char* href)
{
    // The size is taken before adding, so exactly one new record is expected.
    const std::size_t before = item.m_entries.size();
    CItemLink* link = item.AddEntry();
    EXPECT_EQ(item.m_entries.size(), before + 1);
    EXPECT_EQ(item.m_entries.back().get(), link);
    EXPECT_EQ(link->m_nKind, 0); // a default record
    link->m_wstrTitle.SetText(title);
    if (href) {
        link->m_nKind = kLinkAddress;
        link->m_strHref = href;
    }
}

TEST(CategoriesItem, EntriesAndHeading)
{
    // Runs every check twice. With flowing=0 the item stays positioned. With flowing=1 the markup
    // gains an outer left-aligned div and position:relative.
    for (int flowing = 0; flowing < 2; ++flowing) {
        SCOPED_TRACE(flowing ? "flowing" : "positioned");
        CCategoriesItem item;
        item.m_nIcon = 0;
        item.m_bPositioned = !flowing;
        item.m_strText.SetText(u"Topics & more");
        item.m_strHeadingFace = "Times New Roman";
        // A COLORREF keeps red in its low byte, so 0x0000FF comes out as color:#FF0000 on the
        // entry anchors.
        item.m_crText = 0x0000FF;
        AddEntry(item, u"News", "news.html");
        // This entry has no address, so its anchor carries only a title. The "<new>" is escaped in
        // the anchor's text but left as it is in the title attribute.
        AddEntry(item, u"Tips <new>", nullptr);
        AddEntry(item, u"About", "about.html");
        // RecalcLayout sets the insets and the height that the expectations below are built from.
        item.RecalcLayout();
        const int top = item.m_nInset[SIDE_TOP], left = item.m_nInset[SIDE_LEFT];
        // The entries sit at 40, 70 and 100 below the top inset, so the last one's 30-pixel row
        // ends at top + 130. The height must reach at least that plus the bottom inset.
        EXPECT_GE(item.m_nHeight, top + 130 + item.m_nInset[SIDE_BOTTOM]);
        CPageOutput out;
        out.m_nMode = kPublishExport;
        item.WriteHtml(out);
        CString expected;
        if (flowing)
            expected += "<div style=\"text-align:left;\">";
        // Both modes wrap the item in a div that carries its id, its style and
        // display:inline-block.
        expected += "<div id=\"" + item.GetHtmlId() + "\" style=\"" + item.GetStyle() + "display:inline-block;"
            + (flowing ? "position:relative;" : "") + "\">";
        // The expected heading span uses #C0C0C0 rather than the item's text colour, and it
        // escapes the ampersand.
        expected +=
            "<span style=\"font-size:16pt;font-family:Times New Roman, Times, Liberation Serif, serif;color:#C0C0C0;font-style:normal;font-weight:normal;text-decoration:none;\">Topics &amp; more</span>";
        const char* const anchors[3] = {" href=\"news.html\" title=\"News\"", " title=\"Tips <new>\"",
                                        " href=\"about.html\" title=\"About\""};
        const char* const titles[3] = {"News", "Tips &lt;new&gt;", "About"};
        // Entry i is placed at the left inset and at top + 40 + 30*i. For example, i = 2 gives top
        // + 100.
        for (int i = 0; i < 3; ++i)
            expected += CString("<a") + anchors[i]
                + CString::Formatted(" style=\"position:absolute;left:%dpx;top:%dpx;color:#FF0000;\">", left,
                                     top + 40 + 30 * i)
                + titles[i] + "</a>";
        // A flowing item also closes the extra left-aligned div.
        expected += flowing ? "</div></div>\r\n" : "</div>\r\n";
        EXPECT_EQ(out.m_strBody, expected);
        out.m_wstrTitle.SetText(u"Categories");
        // AssemblePage builds m_strFinalPage from the body and the title. TidyErrors must return
        // an empty result for that page.
        out.AssemblePage();
        EXPECT_EQ(testsupport::TidyErrors(QByteArray(out.m_strFinalPage.GetString())), QByteArray());
    }
}

// The entries are links on the page: the canvas draws them in the site's link style unless
// the item names its own colour, each from its left edge whatever the text alignment (the
// page places every entry by its left edge).
TEST(CategoriesItem, EntriesDrawnAsTheirLinks)
{
    // Drawing into a QImage needs the GUI application to exist.
    dctest::EnsureGuiApplication();
    struct Row {
        COLORREF own;  // the item's text colour
        QRgb expected; // the entries' ink
    };
    // The site's link colour is 0xB04010 in COLORREF order, which is qRgb(0x10, 0x40, 0xB0); the
    // first row expects that ink. In the second row the item's own 0x0000C0 becomes qRgb(0xC0, 0,
    // 0).
    const Row rows[] = {{0xFF000000, qRgb(0x10, 0x40, 0xB0)}, {0x0000C0, qRgb(0xC0, 0, 0)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.own);
        CSiteStyles styles;
        styles.m_link.m_crColor = 0xB04010;
        // The test's underline check below expects the link style's decoration 1 to show up as a
        // long line of ink pixels in one scanline.
        styles.m_link.m_nDecoration = 1;
        CCategoriesItem item;
        item.SetSiteStyles(&styles);
        item.m_nIcon = 0;
        // Centring moves only the heading, so the entry must still start at the left inset.
        item.m_nTextAlign = 2; // centred: moves the heading only
        item.m_crText = row.own;
        AddEntry(item, u"WWWWWW", nullptr);
        item.RecalcLayout();
        QImage image(item.m_nWidth, item.m_nHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the drawing context's life before the image's pixels are read.
            CDC dc(&image);
            item.Draw(&dc);
        }
        // The scan covers one row spacing, starting at the first entry's y below the top inset.
        const int top = item.m_nInset[SIDE_TOP] + item.m_nFirstEntryY, left = item.m_nInset[SIDE_LEFT];
        int inked = 0, leftmost = item.m_nWidth, underline = 0;
        for (int y = top; y < top + item.m_nRowSpacing && y < image.height(); ++y) {
            // run counts every pixel of the ink colour in one scanline, whether or not the pixels
            // touch. The widest scanline stands in for the underline.
            int run = 0;
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (p == row.expected) {
                    ++inked;
                    leftmost = std::min(leftmost, x);
                    ++run;
                }
            }
            underline = std::max(underline, run);
        }
        // More than 40 pixels of the expected colour must appear, the leftmost of them must lie
        // within 2 pixels of the left inset, and some scanline must hold more than 40 of them.
        EXPECT_GT(inked, 40) << "no ink in the entry's colour";
        EXPECT_LE(std::abs(leftmost - left), 2) << "the entry starts at " << leftmost;
        EXPECT_GT(underline, 40) << "no underline of the link style";
    }
}

// The heading's underline choice in its dialog shows on the page as on the canvas; a heading
// without one keeps what the entries show.
TEST(CategoriesItem, HeadingDecorationThePageWritesIsTheOneTheCanvasDraws)
{
    // Each row holds the heading's decoration choice, the entries' decoration, the CSS expected in
    // the heading span, and the flags expected in m_lfHeading.
    struct Row {
        int heading, entries;
        const char* css;
        bool underline, strike;
    };
    // Heading 0 follows the entries' value (0 none, 1 underline, 2 line-through). Headings 1, 2
    // and 3 give none, underline and line-through whatever the entries hold. For example, {1, 1}
    // expects none even though the entries are underlined.
    const Row rows[] = {
        {0, 0, "text-decoration:none;", false, false},        {0, 1, "text-decoration:underline;", true, false},
        {0, 2, "text-decoration:line-through;", false, true}, {1, 1, "text-decoration:none;", false, false},
        {2, 0, "text-decoration:underline;", true, false},    {3, 1, "text-decoration:line-through;", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "heading " << row.heading << ", entries " << row.entries);
        CCategoriesItem item;
        item.m_nIcon = 0;
        item.m_strText.SetText(u"Topics");
        item.m_nHeadingDecoration = row.heading;
        item.m_nDecoration = row.entries;
        item.RecalcLayout();
        // RecalcLayout must carry the choice into the heading font that the canvas draws with.
        EXPECT_EQ(bool(item.m_lfHeading.lfUnderline), row.underline);
        EXPECT_EQ(bool(item.m_lfHeading.lfStrikeOut), row.strike);
        CPageOutput out;
        out.m_nMode = kPublishExport;
        item.WriteHtml(out);
        const std::string body = out.m_strBody.GetString();
        // The first span is the heading, because the entries are written as anchors.
        const std::size_t span = body.find("<span");
        ASSERT_NE(span, std::string::npos);
        // Takes the span's opening tag, from "<span" up to but not including the first '>'.
        const std::string style = body.substr(span, body.find('>', span) - span);
        EXPECT_NE(style.find(row.css), std::string::npos) << style;
        // Searching again past the first match proves the tag holds exactly one text-decoration
        // declaration.
        EXPECT_EQ(style.find("text-decoration:", style.find("text-decoration:") + 1), std::string::npos) << style;
    }
}

TEST(CategoriesItem, RecordRoundTripAndHostileCount)
{
    CCategoriesItem item;
    item.m_nRowSpacing = 25;
    item.m_nFirstEntryY = 50;
    item.m_nHeadingBold = 1;
    item.m_strHeadingFace = "Verdana";
    AddEntry(item, u"One", "1.html");
    AddEntry(item, u"Two", nullptr);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        item.Serialize(ar, kVersionCurrent);
        ar.Close();
    }
    std::vector<BYTE> bytes = file.Bytes();
    {
        CCategoriesItem copy;
        CMemFile in(bytes.data(), bytes.size());
        CArchive ar(&in, CArchive::load);
        copy.Serialize(ar, kVersionCurrent);
        // Nothing may be left over, so loading reads exactly what storing wrote.
        EXPECT_EQ(ar.GetRemaining(), 0u);
        EXPECT_EQ(copy.m_nRowSpacing, 25);
        EXPECT_EQ(copy.m_nFirstEntryY, 50);
        EXPECT_EQ(copy.m_nHeadingBold, 1);
        EXPECT_EQ(copy.m_strHeadingFace, CString("Verdana"));
        ASSERT_EQ(copy.m_entries.size(), 2u);
        EXPECT_EQ(copy.m_entries[1]->m_wstrTitle.GetUtf8(), CString("Two"));
        // Compares against the original's field rather than a literal.
        EXPECT_EQ(copy.m_entries[0]->m_strUrl, item.m_entries[0]->m_strUrl);
    }
    // A count far beyond the bytes that follow is refused before anything is made.
    CMemFile probe;
    {
        // Writes by hand what the test expects Serialize to read ahead of the entry count: the
        // base CItem record, five zero ints, a face name, and then the largest int32 as the count.
        CArchive ar(&probe, CArchive::store);
        CCategoriesItem empty;
        empty.m_strHeadingFace = "Verdana";
        empty.CItem::Serialize(ar, kVersionCurrent);
        std::int32_t v = 0;
        ar << v << v << v << v << v;
        CString face = "Verdana";
        ar << face;
        ar << std::int32_t(0x7FFFFFFF);
        ar.Close();
    }
    std::vector<BYTE> hostile = probe.Bytes();
    CCategoriesItem victim;
    CMemFile in(hostile.data(), hostile.size());
    CArchive ar(&in, CArchive::load);
    // Loading must throw CArchiveException and leave m_entries empty, so the count is checked
    // before any entry is created.
    EXPECT_THROW(victim.Serialize(ar, kVersionCurrent), CArchiveException);
    EXPECT_TRUE(victim.m_entries.empty());
}

} // namespace
