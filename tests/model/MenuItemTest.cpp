/*
 * Checks the menu item from layout to published page. Fill builds one fixed bar: three entries,
 * two drop-down entries under the second, and one under a number that no bar entry has.
 * RecalcLayout numbers and places the entries, and Write runs WriteHtml in export mode, returning
 * the body and, when asked, the page CSS. The layout and cell tests replay the bar arithmetic for
 * each case in kBarCases, the output tests look for exact markup, script and CSS, and one test
 * runs the generated script under node. The last test stores and loads the item to check that its
 * settings and entries return.
 */
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/items/MenuItem.h"
#include "support/ExternalTools.h"
#include "support/MenuEntries.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace menu_item_test {

namespace {

using testsupport::NewMenuEntry;

// Bar: Home, Shop (with two drop-down entries), Contact; one stray drop-down entry.
void Fill(CMenuItem& menu)
{
    // The name is the prefix of every script function, element id and CSS class that the output
    // checks below look for, such as navSM1 and navShowMenu.
    menu.m_strName = "nav";
    menu.m_topEntries.emplace_back(NewMenuEntry(u"Home", 0, "index.html"));
    menu.m_topEntries.emplace_back(NewMenuEntry(u"Shop & more", 0, "shop.html"));
    menu.m_topEntries.emplace_back(NewMenuEntry(u"Contact", 0, "contact.html"));
    // A drop-down entry's number is the number of the bar entry it hangs under: 1 is Shop, and 9
    // matches no bar entry.
    menu.m_dropEntries.emplace_back(NewMenuEntry(u"Books", 1, "books.html"));
    menu.m_dropEntries.emplace_back(NewMenuEntry(u"Music <CD>", 1, "music.html"));
    menu.m_dropEntries.emplace_back(NewMenuEntry(u"Lost", 9, "lost.html"));
    // Entry numbers, widths and positions come from this call, so it must follow the last entry
    // added.
    menu.RecalcLayout();
}

CString Write(CMenuItem& menu, CString* css = nullptr)
{
    CPageOutput out;
    out.m_nMode = kPublishExport;
    menu.WriteHtml(out);
    if (css)
        *css = out.m_strPageCss;
    return out.m_strBody;
}

// The bar's alignments with and without separators.
struct BarCase {
    int align, separator;
};
// By the shift checks below, align 0 keeps the bar at the left, 1 centres it and 2 pushes it
// right; separator 0 drops the separator cells.
constexpr BarCase kBarCases[] = {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {2, 0}};

// The filled menu of a case.
std::unique_ptr<CMenuItem> FilledBar(const BarCase& c)
{
    auto menu = std::make_unique<CMenuItem>();
    menu->m_nTextAlign = c.align;
    menu->m_nSeparator = c.separator;
    // The case's settings are set before Fill so that the RecalcLayout at its end lays out with
    // them.
    Fill(*menu);
    return menu;
}

TEST(MenuItem, LayoutNumbersAndPlacesTheBarEntries)
{
    for (const BarCase& c : kBarCases) {
        SCOPED_TRACE(testing::Message() << "align " << c.align << " separator " << c.separator);
        const std::unique_ptr<CMenuItem> owned = FilledBar(c);
        CMenuItem& menu = *owned;
        // The entry run starts 2 pixels in, and each entry adds 4, its width and both paddings,
        // plus 14 for a separator unless it is the last entry.
        int x = 2;
        for (size_t i = 0; i < menu.m_topEntries.size(); ++i) {
            const CMenuEntry& e = *menu.m_topEntries[i];
            EXPECT_EQ(e.m_nNumber, int(i));
            EXPECT_GT(e.m_nWidth, 0);
            // Example: with padding 8 and entries 40, 50 and 60 wide, with separators, x = 2 + 74
            // + 84 + 80 = 240.
            x += 4 + e.m_nWidth + 2 * menu.m_nPadding + (c.separator > 0 && i + 1 < menu.m_topEntries.size() ? 14 : 0);
        }
        // Continuing the example with a 300-pixel menu, the spare 60 shifts the bar by 30 when
        // centred and by 60 when right-aligned, so the first entry starts at 32 or 62.
        const int shift = c.align == 2 ? menu.m_nWidth - x : c.align == 1 ? (menu.m_nWidth - x) / 2 : 0;
        EXPECT_EQ(menu.m_topEntries[0]->m_nX, 2 + shift);
    }
    CMenuItem empty;
    empty.m_nWidth = 0;
    // With no entries at all, the layout still leaves a width-0 menu 2 pixels wide, the same 2
    // that the entry run starts from.
    empty.RecalcLayout();
    EXPECT_EQ(empty.m_nWidth, 2);
}

// The canvas draws the bar's entries where the published table shows them: cells as wide
// as the layout's entries and the separators' 10 pixels, each with the browser's 1-pixel
// padding and no spacing, the spare width before, around or after them by the alignment.
TEST(MenuItem, BarCellsAreThePublishedTableCells)
{
    for (const BarCase& c : kBarCases) {
        SCOPED_TRACE(testing::Message() << "align " << c.align << " separator " << c.separator);
        const std::unique_ptr<CMenuItem> owned = FilledBar(c);
        const CMenuItem& menu = *owned;
        const std::vector<CRect> cells = menu.BarCells();
        const size_t n = menu.m_topEntries.size();
        // Three entries give three cells, or five when two separator cells lie between them.
        ASSERT_EQ(cells.size(), c.separator > 0 ? 2 * n - 1 : n);
        int used = 0;
        for (size_t i = 0, k = 0; i < n; ++i) {
            // Each cell adds the browser's 1 pixel on each side to the entry's width and paddings,
            // so a 40-pixel entry with padding 8 gives 58.
            EXPECT_EQ(cells[k].Width(), menu.m_topEntries[i]->m_nWidth + 2 * menu.m_nPadding + 2) << "entry " << i;
            used += cells[k++].Width();
            if (c.separator > 0 && i + 1 < n) {
                // The separator's 10 pixels plus the same 2 pixels of cell padding.
                EXPECT_EQ(cells[k].Width(), 12) << "separator " << i;
                used += cells[k++].Width();
            }
        }
        for (size_t k = 1; k < cells.size(); ++k)
            EXPECT_EQ(cells[k].left, cells[k - 1].right) << "no spacing between cells";
        // The spare width is what the cells leave inside the insets; for example, content 260 and
        // used 200 put the first cell 30 past the left inset when centred.
        const int content = menu.m_nWidth - menu.m_nInset[SIDE_LEFT] - menu.m_nInset[SIDE_RIGHT];
        const int spare = content - used;
        // With no spare width, every alignment would start at the inset and the shift check would
        // prove nothing.
        ASSERT_GT(spare, 0);
        EXPECT_EQ(cells.front().left - menu.m_nInset[SIDE_LEFT], c.align == 2 ? spare : c.align == 1 ? spare / 2 : 0);
        for (const CRect& r : cells) {
            EXPECT_EQ(r.top, menu.m_nInset[SIDE_TOP]);
            // Every cell fills the bar's full height inside the top and bottom insets.
            EXPECT_EQ(r.bottom, menu.m_nHeight - menu.m_nInset[SIDE_BOTTOM]);
        }
    }
}

TEST(MenuItem, ScriptCellsAndDropDowns)
{
    CMenuItem menu;
    Fill(menu);
    CString css;
    const CString html = Write(menu, &css);
    // Only navSM1 appears in the show and hide functions because only Shop, number 1, has
    // drop-down entries; the hide timer waits 1000 ms, and navTouchMenu makes a first touch open
    // the drop-down instead of following the link.
    const CString script =
        "<script type=\"text/javascript\">\r\n"
        "var navHideTimer = null;function navTimerMenu(){if(navHideTimer) clearTimeout(navHideTimer);navHideTimer = setTimeout(\"navHideAll();\",1000);}\r\n"
        "function navHideMenu(menuname){document.getElementById(menuname).style.visibility = 'hidden';}\r\n"
        "function navShowMenu(menuname){\r\n"
        "if(navHideTimer) clearTimeout(navHideTimer);\r\n"
        "document.getElementById(menuname).style.visibility = 'visible';\r\n"
        "\r\n"
        "if(menuname!='navSM1') navHideMenu('navSM1');\r\n"
        "\r\n"
        "}\r\n"
        "function navHideAll(){navHideMenu('navSM1');}\r\n"
        "function navTouchMenu(cell,menuname){var a=document.getElementById(cell).getElementsByTagName('a')[0];"
        "if(!a) return;var follow=true;"
        "a.addEventListener('pointerdown',function(e){follow=e.pointerType!=='touch'||"
        "getComputedStyle(document.getElementById(menuname)).visibility==='visible';});"
        "a.addEventListener('click',function(e){if(!follow){e.preventDefault();navShowMenu(menuname);}follow=true;});}\r\n"
        "</script>\r\n";
    EXPECT_EQ(html.Left(script.GetLength()), script);
    const CMenuEntry& shop = *menu.m_topEntries[1];
    // The cell's width is the entry's layout width plus 16, and the caption's ampersand is
    // escaped.
    const CString shopCell = CString::Formatted(
        "<td id=\"navTI1\" style=\"text-align:center;width:%dpx\" onMouseOver=\"navShowMenu('navSM1')\" onMouseOut=\"navTimerMenu('')\"><a class=\"navTC\" href=\"shop.html\">Shop &amp; more</a><table id=\"navSM1\"",
        shop.m_nWidth + 16);
    EXPECT_NE(html.Find(shopCell), -1) << html.GetString();
    // the drop-down stands in its entry's cell (the tab order goes from the entry into it),
    // opens while the keyboard's focus is there, and a touch opens it before its link
    EXPECT_NE(html.Find("</a></td></tr>\r\n</table></td>\r\n<td class=\"navSP\""), -1) << html.GetString();
    EXPECT_NE(css.Find("#navTI1:focus-within > #navSM1 { visibility:visible !important; }"), -1) << css.GetString();
    // The focus-within rule is written only for bar entries that have a drop-down.
    EXPECT_EQ(css.Find("#navTI0:focus-within"), -1) << "an entry without a drop-down";
    EXPECT_NE(html.Find("</table></div><script type=\"text/javascript\">navTouchMenu('navTI1','navSM1');</script>"),
              -1);
    // Hovering Home, which has no drop-down, hides all drop-downs; the separator cell is 10 pixels
    // wide and holds a bar character.
    EXPECT_NE(
        html.Find(
            "onMouseOver=\"navHideAll()\"><a class=\"navTC\" href=\"index.html\">Home</a></td>\r\n<td class=\"navSP\" style=\"width:10px\">|</td>\r\n"),
        -1);
    // A filler cell ends the bar row; a left-aligned bar has one.
    EXPECT_NE(html.Find("<td> &nbsp; </td>\r\n</tr>\r\n</table>"), -1);
    // The drop-down stands at its entry's x, directly under the bar (top is the menu's height),
    // and is 200 pixels wide.
    EXPECT_NE(html.Find(CString::Formatted(
                  "<table id=\"navSM1\" style=\"position: absolute; left:%dpx; top:%dpx; width:200px; ", shop.m_nX,
                  menu.m_nHeight)),
              -1);
    // A drop-down cell's id joins the bar number with the entry's index within that drop-down, so
    // Music, the second entry under 1, is navSI1x1; its caption is escaped.
    EXPECT_NE(
        html.Find(
            "<tr><td id=\"navSI1x1\" style=\"padding:8px;\" onMouseOver=\"navShowMenu('navSM1'); document.getElementById('navSI1x1').style.backgroundColor = '#FFFF80';\" onMouseOut=\"navTimerMenu(''); document.getElementById('navSI1x1').style.background = 'none';\"><a class=\"navSC\" href=\"music.html\">Music &lt;CD&gt;</a></td></tr>\r\n"),
        -1);
    // The drop-down entry numbered 9 belongs to no bar entry, so it is not written at all.
    EXPECT_EQ(html.Find("lost.html"), -1); // a drop-down entry of no bar entry
    EXPECT_EQ(html.Find("navSM0"), -1);
    EXPECT_NE(css.Find("a.navTC:hover { color:#FFFFFF; }"), -1) << css.GetString(); // bar hover bold equals the item's
    EXPECT_NE(
        css.Find(
            "a.navSC { padding:8px;  color:#000000; text-decoration:none; font-size:10pt;font-style:normal;font-weight:normal; }"),
        -1)
        << css.GetString();
}

// An entry's own colour, bold and italic (the Menu Item dialog) reach the page through its
// cell's id, and hovering keeps the level's colour.
TEST(MenuItem, EntriesOwnColourBoldAndItalic)
{
    CMenuItem menu;
    // Bold is turned off at item level, so entry 2's bold must come from its own rule.
    menu.m_nBold = 0;
    menu.m_crBarHover = 0x00FF00;
    menu.m_crDropHover = 0x0000FF;
    Fill(menu);
    // Colours are stored with blue in the high byte: 0x0000FF is written as #FF0000, and 0x102030
    // as #302010.
    menu.m_topEntries[0]->m_crColor = 0x0000FF; // red
    menu.m_topEntries[2]->m_bBold = 1;          // bold
    menu.m_dropEntries[1]->m_bItalic = 1;       // italic
    menu.m_dropEntries[1]->m_crColor = 0x102030;
    menu.RecalcLayout();
    CString css;
    Write(menu, &css);
    // Each rule is scoped by the entry cell's id; the hover rule carries the level's hover colour
    // and is written only for an entry with a colour of its own.
    const char* const present[] = {
        "#navTI0 a.navTC, #navTI0 a.navTC:link, #navTI0 a.navTC:visited { color:#FF0000; }",
        "#navTI0 a.navTC:hover { color:#00FF00; }",
        "#navTI2 a.navTC, #navTI2 a.navTC:link, #navTI2 a.navTC:visited { font-weight:bold; }",
        "#navSI1x1 a.navSC, #navSI1x1 a.navSC:link, #navSI1x1 a.navSC:visited { color:#302010; font-style:italic; }",
        "#navSI1x1 a.navSC:hover { color:#FF0000; }",
    };
    for (const char* rule : present)
        EXPECT_NE(css.Find(rule), -1) << rule << "\n" << css.GetString();
    EXPECT_EQ(css.Find("#navTI1 a"), -1) << "an entry with nothing of its own adds no rule";
    EXPECT_EQ(css.Find("#navTI2 a.navTC:hover"), -1) << "no colour of its own, no hover rule";
    // Books has neither colour nor style of its own, so no rule names its cell.
    EXPECT_EQ(css.Find("#navSI1x0"), -1);

    CPageOutput out;
    out.m_nMode = kPublishExport;
    out.m_wstrTitle.SetText(u"Menu");
    menu.WriteHtml(out);
    // The page is assembled in full so that tidy checks the finished file, not just the body.
    out.AssemblePage();
    EXPECT_EQ(testsupport::TidyErrors(QByteArray(out.m_strFinalPage.GetString())), QByteArray());
}

TEST(MenuItem, PagesAreValidForEveryAlignmentAndPlacement)
{
    for (int flowing = 0; flowing < 2; ++flowing) {
        for (int align = 0; align < 3; ++align) {
            SCOPED_TRACE(testing::Message() << "align " << align << (flowing ? " flowing" : " positioned"));
            CMenuItem menu;
            menu.m_nTextAlign = align;
            menu.m_bPositioned = !flowing;
            menu.m_strDropFace = "Times New Roman";
            Fill(menu);
            CPageOutput out;
            out.m_nMode = kPublishExport;
            out.m_wstrTitle.SetText(u"Menu");
            menu.WriteHtml(out);
            // A centred bar has a filler cell on each side; the other alignments have one.
            const int fillers = (align == 1 ? 2 : 1);
            int count = 0;
            for (int at = out.m_strBody.Find("<td> &nbsp; </td>"); at >= 0;
                 at = out.m_strBody.Find("<td> &nbsp; </td>", at + 1))
                ++count;
            EXPECT_EQ(count, fillers);
            // Only a flowing menu, one that is not positioned, is written with relative
            // positioning.
            EXPECT_EQ(out.m_strBody.Find("position:relative;") >= 0, flowing == 1);
            // The chosen drop-down face is followed by a list of fallback families.
            EXPECT_NE(out.m_strPageCss.Find("font-family:Times New Roman, Times, Liberation Serif, serif;"), -1);
            out.AssemblePage();
            EXPECT_EQ(testsupport::TidyErrors(QByteArray(out.m_strFinalPage.GetString())), QByteArray());
        }
    }
}

// The show and hide functions run by node against a stub document and timers.
TEST(MenuItem, DropDownsShownAndHiddenByTheScript)
{
    CMenuItem menu;
    Fill(menu);
    // The hyphen is replaced by an underscore, so the script names become main_menuShowMenu and so
    // on.
    menu.m_strName = "main-menu"; // no identifier: the script names are made safe
    menu.m_topEntries.emplace_back(NewMenuEntry(u"More", 0, "more.html"));
    // After RecalcLayout, More is bar entry 3, so FAQ numbered 3 gives it a second drop-down,
    // main_menuSM3.
    menu.m_dropEntries.emplace_back(NewMenuEntry(u"FAQ", 3, "faq.html"));
    menu.RecalcLayout();
    const CString html = Write(menu);
    // 33 is the length of the opening tag plus its CRLF, so only the function text between the
    // tags is taken.
    const int start = html.Find("<script type=\"text/javascript\">\r\n") + 33;
    const int end = html.Find("</script>");
    // The stub creates each element on first lookup, already hidden; setTimeout only stores its
    // code in pending, and clearTimeout drops it.
    const QByteArray script =
        QByteArray(
            "var els = {}; var document = { getElementById: function(id) { return els[id] || (els[id] = { id: id, style: { visibility: 'hidden' } }); } };\n"
            "var pending = null; function setTimeout(code, ms) { pending = code; return 1; } function clearTimeout(t) { pending = null; }\n")
        + QByteArray(html.Mid(start, end - start).GetString())
        + "\n"
          "function state() { return document.getElementById('main_menuSM1').style.visibility + ',' + document.getElementById('main_menuSM3').style.visibility; }\n"
          "var log = [];\n"
          "main_menuShowMenu('main_menuSM1'); log.push(state());\n"
          "main_menuShowMenu('main_menuSM3'); log.push(state());\n"
          "main_menuTimerMenu(''); log.push(state() + ',' + (pending !== null));\n"
          "eval(pending); log.push(state());\n"
          "console.log(log.join('|'));\n";
    QTemporaryDir dir;
    QFile file(dir.filePath("menu.js"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    const testsupport::ProcessResult r = testsupport::RunProcess("node", {dir.filePath("menu.js")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // Showing one drop-down hides the other; the timer leaves both as they are but arms pending;
    // running pending hides both.
    EXPECT_EQ(r.out.trimmed(), QByteArray("visible,hidden|hidden,visible|hidden,visible,true|hidden,hidden"));
}

TEST(MenuItem, RecordRoundTrip)
{
    CMenuItem menu;
    Fill(menu);
    menu.m_nDropWidth = 180;
    menu.m_crDropHighlight = 0x123456;
    menu.m_strDropFace = "Verdana";
    menu.m_nSeparator = 5;
    menu.m_nDropHoverBold = 1;
    menu.m_dropFill.m_crColor = 0x00FF00;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        menu.Serialize(ar, kVersionCurrent);
        menu.SerializeExtra(ar, kVersionCurrent);
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.Bytes();
    CMenuItem copy;
    CMemFile in(bytes.data(), bytes.size());
    CArchive ar(&in, CArchive::load);
    copy.Serialize(ar, kVersionCurrent);
    copy.SerializeExtra(ar, kVersionCurrent);
    // Loading in the same order as storing consumes exactly the bytes that were written.
    EXPECT_EQ(ar.GetRemaining(), 0u);
    EXPECT_EQ(copy.m_nDropWidth, 180);
    EXPECT_EQ(copy.m_crDropHighlight, 0x123456u);
    EXPECT_EQ(copy.m_strDropFace, CString("Verdana"));
    EXPECT_EQ(copy.m_nSeparator, 5);
    EXPECT_EQ(copy.m_nDropHoverBold, 1);
    EXPECT_EQ(copy.m_dropFill.m_crColor, 0x00FF00u);
    ASSERT_EQ(copy.m_topEntries.size(), 3u);
    ASSERT_EQ(copy.m_dropEntries.size(), 3u);
    // The drop-down entry with no bar entry keeps its number 9 across the round trip.
    EXPECT_EQ(copy.m_dropEntries[2]->m_nNumber, 9);
    EXPECT_EQ(copy.m_topEntries[1]->m_strCaption, menu.m_topEntries[1]->m_strCaption);
}

} // namespace

} // namespace menu_item_test
