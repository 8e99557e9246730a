/*
 * Tests the list item and its helper functions. ListLabel gives the editor's marker for a style
 * and an entry number. ReadListLines splits the item's text into lines. WriteHtml writes a ul or
 * ol for each style, with one li per line. RecalcLayout places one right-aligned label per line.
 * TextColumn gives where the entries' text stands under the page stylesheet.
 */
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/items/ListItem.h"
#include "support/ExternalTools.h"

#include <gtest/gtest.h>

namespace {

// Converts to a UTF-8 CString so results can be compared with literals.
CString Utf8(const CWString& w) { return w.GetUtf8(); }

TEST(ListItem, EditorLabels)
{
    // Each case holds a list style, an entry number and the expected label. Style 1 counts in
    // digits, styles 2 to 4 give bullets, 9 gives roman numerals, and 0 and 12 give no label.
    struct Case {
        int style, n;
        const char* expected;
    } const cases[] = {
        {1, 1, "1."},      {1, 12, "12."},  {2, 1, "\u25CF"}, {3, 2, "\u25CB"}, {4, 3, "\u25A0"}, {5, 1, "\u03B1."},
        {6, 2, "\u0392."}, {7, 1, "a."},    {7, 26, "a."},    {8, 3, "C."},     {9, 1, "I."},     {9, 3, "III."},
        {9, 49, "XLIX."},  {9, 104, "IV."}, {0, 1, ""},       {12, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " entry " << c.n);
        EXPECT_EQ(Utf8(ListLabel(c.style, c.n)), CString(c.expected));
    }
}

TEST(ListItem, LinesDropControlsAndKeepATrailingEmptyLine)
{
    CWString text;
    // The tab is dropped, and both CRLF and LF end a line. The final newline leaves a third, empty
    // line, while empty text gives no lines at all.
    text.SetText(u"a\tb\r\nc\n");
    const std::vector<CWString> lines = ReadListLines(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Utf8(lines[0]), CString("ab"));
    EXPECT_EQ(Utf8(lines[1]), CString("c"));
    EXPECT_TRUE(lines[2].IsEmpty());
    CWString empty;
    EXPECT_TRUE(ReadListLines(empty).empty());
}

TEST(ListItem, MarkupPerStyle)
{
    struct Case {
        int style;
        const char* open;
        const char* close;
    } const cases[] = {
        {0, "<ul style=\"list-style:none;margin-left:0px;", "</ul>"},
        {1, "<ol style=\"list-style-type:decimal;", "</ol>"},
        {2, "<ul style=\"list-style-type:disc;", "</ul>"},
        {3, "<ul style=\"list-style-type:circle;", "</ul>"},
        {4, "<ul style=\"list-style-type:square;", "</ul>"},
        {5, "<ol style=\"list-style-type:lower-greek;", "</ol>"},
        {9, "<ol style=\"list-style-type:upper-roman;", "</ol>"},
    };
    for (const Case& c : cases) {
        for (int flowing = 0; flowing < 2; ++flowing) {
            SCOPED_TRACE(testing::Message() << "style " << c.style << (flowing ? " flowing" : " positioned"));
            CListItem list;
            list.m_strName = "steps";
            list.m_nStyle = c.style;
            list.m_bPositioned = !flowing;
            // The text gives four lines. The blank line and the trailing empty line each become an
            // li with list-style:none and a <br>. The last li's bottom margin is 2px instead of
            // 6px.
            list.m_strText.SetText(u"One & two\r\n\r\nThree\n");
            // The mouse-over script must appear as an onMouseOver attribute on the list element
            // itself.
            list.m_actions[EVENT_MOUSE_OVER].m_wstrScript.SetText(u"x=1;");
            list.RecalcLayout();
            CPageOutput out;
            out.m_nMode = kPublishExport;
            list.WriteHtml(out);
            // the list element carries the id; a placed list's block is no box of its own
            CString open = c.open;
            // Puts the id attribute just before the style attribute in each expected opening tag.
            open.Replace(" style=", " id=\"steps\" style=");
            // A flowing list gets a bare div, and a positioned one gets a div with
            // position:static.
            const CString expected = CString(flowing ? "<div>\r\n" : "<div style=\"position:static;\">\r\n") + open
                + list.GetStyle() + "\" onMouseOver=\"x=1;\">"
                + "<li style=\"margin-bottom:6px;\">One &amp; two</li>\r\n"
                + "<li style=\"margin-bottom:6px;list-style:none;\"><br></li>\r\n"
                + "<li style=\"margin-bottom:6px;\">Three</li>\r\n"
                + "<li style=\"margin-bottom:2px;list-style:none;\"><br></li>\r\n" + c.close + "</div>\r\n";
            EXPECT_EQ(out.m_strBody, expected);
            out.m_wstrTitle.SetText(u"List");
            out.AssemblePage();
            EXPECT_EQ(testsupport::TidyErrors(QByteArray(out.m_strFinalPage.GetString())), QByteArray());
        }
    }
}

TEST(ListItem, EmptyListOpensAndClosesOnly)
{
    CListItem list;
    list.m_nStyle = 2;
    CPageOutput out;
    // There is no layout, no export mode and no name, so the id comes from GetHtmlId and the list
    // opens and closes with nothing inside.
    list.WriteHtml(out);
    EXPECT_EQ(out.m_strBody,
              "<div style=\"position:static;\">\r\n<ul id=\"" + list.GetHtmlId() + "\" style=\"list-style-type:disc;"
                  + list.GetStyle() + "\"></ul></div>\r\n");
}

TEST(ListItem, LayoutGivesOneRightAlignedLabelPerLine)
{
    CListItem list;
    // Style 9 gives roman labels, so the eighth of the eight lines is labelled "VIII.".
    list.m_nStyle = 9;
    list.m_nWidth = 200;
    list.m_strText.SetText(u"a\nb\nc\nd\ne\nf\ng\nh");
    list.RecalcLayout();
    ASSERT_EQ(list.m_labels.size(), 8u);
    EXPECT_EQ(Utf8(list.m_labels[7].text), CString("VIII."));
    for (const CListItem::Label& label : list.m_labels)
        EXPECT_EQ(label.rect.right, list.m_nLabelWidth);
    EXPECT_GE(list.m_nLabelWidth, 20);
    // Each line lies below the one before it by at least the line spacing.
    for (size_t i = 1; i < list.m_labels.size(); ++i)
        EXPECT_GE(list.m_labels[i].rect.top, list.m_labels[i - 1].rect.bottom + list.m_nLineSpacing);
    EXPECT_GT(list.m_nHeight, list.m_labels.back().rect.bottom);
}

TEST(ListItem, EntriesStandWhereThePageStylesheetPutsThem)
{
    // The stylesheet gives lists a 20-pixel left margin and no padding: a list with markers
    // has its text there and as wide as the list element (the item's width, so it reaches
    // 20 past the item's right edge); a list of icons pads its entries by its label column.
    struct Case {
        int style;
        int left, right;
    };
    // Worked numbers: left = left inset 3 + stylesheet margin 20 = 23. A list with markers ends at
    // 20 + width 200 - right inset 5 = 215. The icon list (style 0) ends at 200 - 5 = 195.
    const Case cases[] = {
        {1, 3 + 20, 20 + 200 - 5}, {2, 3 + 20, 20 + 200 - 5}, {9, 3 + 20, 20 + 200 - 5}, {0, 3 + 20, 200 - 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CListItem list;
        list.m_nStyle = c.style;
        list.m_nWidth = 200;
        list.m_strText.SetText(u"one\ntwo");
        list.RecalcLayout();
        // The insets are set after laying out, so TextColumn reads exactly these values.
        list.m_nInset[SIDE_LEFT] = 3;
        list.m_nInset[SIDE_RIGHT] = 5;
        EXPECT_EQ(list.TextColumn().left, c.left);
        EXPECT_EQ(list.TextColumn().right, c.right);
    }
}

} // namespace
