/*
 * Checks how an item is turned into HTML and which side effects the page output records. The
 * covered pieces are the inline CSS from GetStyle, the name announced for pictures and controls,
 * id/class/title and event attributes, anchors and web fonts, link hrefs that mark the page for
 * the pop-up, placement moved onto an enclosing link, the block that wraps flowing items, relative
 * folder paths and CSS identifier escaping. Most tests build a CItem directly, write into a fresh
 * CPageOutput and compare the exact text. One test writes an item of every factory type into a
 * single page and runs an external tidy check on it. The export tests render an icon into the
 * item's bitmap and check that ExportFiles writes and records it in a CPublishContext.
 */
#include "model/Folder.h"
#include "model/Escaping.h"
#include "model/GroupItem.h"
#include "model/ItemFactory.h"
#include "model/ItemHtml.h"
#include "model/ItemTypes.h"
#include "model/PageOutput.h"
#include "support/ExternalTools.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// One row of the style table: a label for SCOPED_TRACE, a setter applied to a fresh item, and the
// exact string GetStyle must return.
struct StyleCase {
    const char* name;
    std::function<void(CItem&)> set;
    const char* css;
};

// A fixed item without fill or padding record: only what a case sets is written.
TEST(ItemHtml, InlineCssOfEachProperty)
{
    // With both size modes at 0 the explicit height and width are written even when they are zero.
    // Most later rows set both modes to 1 so that no size declarations appear in their expected
    // strings.
    const StyleCase cases[] = {
        {"nothing", [](CItem&) {}, "height:0px;width:0px;"},
        {"positioned minus borders",
         [](CItem& i) {
             // A positioned item is placed by its outer corner: left is 100 minus the left border
             // 2 = 98, and top is 50 minus the top border 1 = 49.
             i.m_bPositioned = 1;
             i.m_nX = 100;
             i.m_nY = 50;
             i.m_nEffBorder[SIDE_LEFT] = 2;
             i.m_nEffBorder[SIDE_TOP] = 1;
         },
         "position:absolute;left:98px;top:49px;height:0px;width:0px;"},
        {"automatic height, minimum width",
         [](CItem& i) {
             // Height mode 1 writes nothing for the height, and width mode 2 turns the width into
             // a minimum.
             i.m_nHeightMode = 1;
             i.m_nWidthMode = 2;
             i.m_nWidth = 50;
         },
         "min-width:50px;"},
        {"maximum sizes minus padding",
         [](CItem& i) {
             // Maximum sizes exclude the effective padding: max-height is 40-3-4 = 33 and
             // max-width is 50-1-2 = 47.
             i.m_nHeightMode = 3;
             i.m_nWidthMode = 3;
             i.m_nWidth = 50;
             i.m_nHeight = 40;
             i.m_nEffPadding[SIDE_LEFT] = 1;
             i.m_nEffPadding[SIDE_RIGHT] = 2;
             i.m_nEffPadding[SIDE_TOP] = 3;
             i.m_nEffPadding[SIDE_BOTTOM] = 4;
         },
         "max-height:33px;max-width:47px;"},
        {"hidden, cursor, z-index",
         [](CItem& i) {
             i.m_nHeightMode = 1;
             i.m_nWidthMode = 1;
             i.m_bHidden = 1;
             i.m_nCursor = 3;
             i.m_nZIndex = -2;
         },
         "visibility:hidden;cursor:pointer;z-index:-2;"},
        {"face and web font",
         [](CItem& i) {
             i.m_nHeightMode = 1;
             i.m_nWidthMode = 1;
             // The face comes first, then the web font, then the fixed fallback list.
             i.m_strFontFace = "Arial";
             i.m_strWebFont = "Lobster";
         },
         "font-family:Arial, Lobster, Helvetica, Liberation Sans, sans-serif;"},
        {"font",
         [](CItem& i) {
             i.m_nHeightMode = 1;
             i.m_nWidthMode = 1;
             i.m_nFontSize = 11;
             i.m_nLetterSpacing = -1;
             // Colours are written low byte first, so 0xFF8000 appears as #0080FF. Italic 0, bold
             // 1 and decoration 3 are each written out explicitly.
             i.m_crText = 0xFF8000;
             i.m_nItalic = 0;
             i.m_nBold = 1;
             i.m_nDecoration = 3;
         },
         "font-size:11pt;letter-spacing:-1px;color:#0080FF;font-style:normal;font-weight:bold;text-decoration:none;"},
        {"inherit bold and italic",
         [](CItem& i) {
             i.m_nHeightMode = 1;
             i.m_nWidthMode = 1;
             // Bold and italic at 2, together with a text colour of 0xFFFFFFFF, produce no
             // declarations at all.
             i.m_nItalic = 2;
             i.m_nBold = 2;
             i.m_crText = 0xFFFFFFFF;
         },
         ""},
        {"box",
         [](CItem& i) {
             i.m_nHeightMode = 1;
             i.m_nWidthMode = 1;
             i.m_nPadding = 4;
             i.m_bDisplayNone = 1;
             i.m_nBorderRadius = 6;
             // The left border is written as its own declaration after the "border:none" produced
             // by BORDER_ALL, and its colour follows the low-byte-first rule: 0x0000FF becomes
             // #FF0000.
             i.m_borders[BORDER_LEFT].m_nStyle = 2;
             i.m_borders[BORDER_LEFT].m_nWidth = 1;
             i.m_borders[BORDER_LEFT].m_color = 0x0000FF;
             i.m_borders[BORDER_ALL].m_nStyle = 1;
         },
         "padding:4px;display:none;border-radius:6px;border:none;border-left:1px solid #FF0000; "},
        {"opacity, custom, alignment",
         [](CItem& i) {
             i.m_nHeightMode = 1;
             i.m_nWidthMode = 1;
             // An opacity of 50 is written both as a fraction (0.500000) and as the alpha filter
             // percentage. The extra CSS is inserted verbatim before the text alignment.
             i.m_nOpacity = 50;
             i.m_strExtraCss = "outline:0;";
             i.m_nTextAlign = 4;
         },
         "opacity:0.500000;filter:alpha(opacity=50);outline:0;text-align:left;"},
        {"shadows",
         [](CItem& i) {
             i.m_nHeightMode = 1;
             i.m_nWidthMode = 1;
             // The box shadow carries four lengths, including the spread; the text shadow carries
             // three.
             i.m_bBoxShadow = 1;
             i.m_nBoxShadowX = 1;
             i.m_nBoxShadowY = 2;
             i.m_nBoxShadowBlur = 3;
             i.m_nBoxShadowSpread = 4;
             i.m_crBoxShadow = 0x000000;
             i.m_bTextShadow = 1;
             i.m_nTextShadowX = 5;
             i.m_nTextShadowY = 6;
             i.m_nTextShadowBlur = 7;
             i.m_crTextShadow = 0xFFFFFF;
         },
         "box-shadow: 1px 2px 3px 4px #000000;text-shadow: 5px 6px 7px #FFFFFF;"},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        CItem item;
        // The height mode is reset before the setter runs, so every case starts from mode 0 unless
        // it sets its own.
        item.m_nHeightMode = 0;
        c.set(item);
        EXPECT_EQ(item.GetStyle(), c.css);
    }
}

// What a screen reader announces for a picture, a picture link or a form control: the
// item's text, else its title, else its link's title, else its name, on one line.
TEST(ItemHtml, AccessibleNameIsTheTextElseTheTitleElseTheItemName)
{
    // One input item for the accessible-name test: the three candidate texts, the item name, and
    // the expected announcement.
    struct Row {
        const char16_t* text;
        const char16_t* title;
        const char16_t* linkTitle;
        const char* name;
        const char* announced;
    } rows[] = {
        {u"Buy now", u"Title", u"Link", "button", "Buy now"},
        {u"", u"Title", u"Link", "button", "Title"},
        {u"", u"", u"Link", "button", "Link"},
        {u"", u"", u"", "button", "button"},
        {u" ", u"\r\n", u"", "button", "button"},
        {u"  two\r\nlines\n", u"", u"", "button", "two lines"},
        {u"", u"", u"", "", ""},
    };
    // Whitespace-only text or title counts as empty and falls through to the next candidate.
    // Multi-line text is trimmed and its line breaks become single spaces, as the "two lines" row
    // shows.
    for (const Row& r : rows) {
        // CreateItem returns an owned pointer; the assertion stops the test if the factory makes
        // nothing for this code.
        std::unique_ptr<CItem> item(CreateItem(ITEM_IMAGE_BUTTON));
        ASSERT_TRUE(item);
        item->m_strText = CWString(r.text);
        item->m_strTitle = CWString(r.title);
        item->m_link.m_wstrTitle = CWString(r.linkTitle);
        item->m_strName = r.name;
        EXPECT_EQ(AccessibleName(*item), CString(r.announced)) << r.name << " " << r.announced;
        // a picture announced on its own is never nameless
        const CString picture = PictureName(*item);
        // PictureName never returns empty, even in the last row where every source is empty. Where
        // AccessibleName has a value, PictureName must return the same text.
        EXPECT_FALSE(picture.IsEmpty());
        if (*r.announced) {
            EXPECT_EQ(picture, CString(r.announced));
        }
    }
}

// When a padding record is present its sides are written after the border declarations, and only
// the sides flagged as set are written: here only padding-top of 7.
TEST(ItemHtml, PaddingRecordFollowsTheBorders)
{
    CItem item;
    item.m_nHeightMode = item.m_nWidthMode = 1;
    item.m_pPadding = std::make_unique<CBoxSpacing>();
    item.m_pPadding->m_bTop = 1;
    item.m_pPadding->m_nTop = 7;
    item.m_borders[BORDER_BOTTOM].m_nStyle = 1;
    EXPECT_EQ(item.GetStyle(), "border-bottom:none;padding-top:7px;");
}

// With an empty name the id is built from the serial each time it is written. Neither
// WriteIdClassTitle nor WriteHtml stores that id back into m_strName.
TEST(ItemHtml, DefaultIdComesFromTheSerialAndIsNotStored)
{
    CItem item;
    CPageOutput out;
    item.WriteIdClassTitle(out);
    EXPECT_EQ(out.m_strBody, CString::Formatted(" id=\"id%d\"", item.m_nSerial));
    EXPECT_TRUE(item.m_strName.IsEmpty());
    item.WriteHtml(out);
    EXPECT_TRUE(item.m_strName.IsEmpty());
}

// In the id, a double quote becomes &quot;. In the title, double quotes become two single quotes
// and & becomes &amp;. The class is expected unchanged.
TEST(ItemHtml, IdClassAndTitleAreEscaped)
{
    CItem item;
    item.m_strName = "a\"b";
    item.m_strClass = "big <red>";
    item.m_strTitle = "Say \"hi\" & go";
    CPageOutput out;
    item.WriteIdClassTitle(out);
    EXPECT_EQ(out.m_strBody, " id=\"a&quot;b\" class=\"big <red>\" title=\"Say ''hi'' &amp; go\"");
}

// WriteHtml emits an empty anchor element carrying the anchor id and registers the web font in the
// page's set, once.
TEST(ItemHtml, AnchorAndWebFont)
{
    CItem item;
    item.m_strAnchor = "top";
    item.m_strWebFont = "Open Sans";
    CPageOutput out;
    item.WriteHtml(out);
    EXPECT_EQ(out.m_strBody, "<a id=\"top\"></a>");
    EXPECT_EQ(out.m_webFonts.count(CString("Open Sans")), 1u);

    // an anchor named like the item: the item's element is the target, the id is not repeated
    item.m_strName = "top";
    // A fresh output is used so the body holds only this second call's text.
    CPageOutput same;
    item.WriteHtml(same);
    EXPECT_EQ(same.m_strBody, "");
}

// Each action with a script becomes an on-attribute, in the order click, mouse up, change. Script
// text is attribute-escaped (&& becomes &amp;&amp;), and scripts alone never set the overlay flag.
TEST(ItemHtml, EventAttributes)
{
    CItem item;
    item.m_actions[EVENT_CLICK].m_wstrScript = "f(1);";
    item.m_actions[EVENT_MOUSE_UP].m_wstrScript = "u();";
    item.m_actions[EVENT_CHANGE].m_wstrScript = "if (a && b) c();";
    CPageOutput out;
    item.WriteEventAttributes(out);
    EXPECT_EQ(out.m_strBody, " onClick=\"f(1);\" onMouseUp=\"u();\" onChange=\"if (a &amp;&amp; b) c();\"");
    EXPECT_EQ(out.m_bOverlayUsed, 0);
}

// A picture link opens the pop-up by itself (the keyboard reaches a link, not the picture
// inside it): the link is marked and the page then carries the pop-up; the item's own
// click keeps only its own script.
TEST(ItemHtml, PictureLinkMarksItselfAndThePage)
{
    // A link kind, the picture it points at, the attributes BuildHref must produce, and whether
    // the page's overlay flag ends up set.
    struct Case {
        const char* what;
        int kind;
        const char* picture;
        const char* attributes;
        int overlay;
    };
    // Only a picture link that names a picture produces the picture href plus data-popup and sets
    // the overlay flag. A picture link with no picture produces no attributes, and an address link
    // uses m_strHref.
    const Case cases[] = {
        {"a picture", kLinkPicture, "big.jpg", " href=\"big.jpg\" data-popup", 1},
        {"a picture to be named yet", kLinkPicture, "", "", 0},
        {"an address", kLinkAddress, "big.jpg", " href=\"https://example.com/\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CItem item;
        item.m_link.m_nKind = c.kind;
        item.m_link.m_strPicture = c.picture;
        item.m_link.m_strUrl = "https://example.com/";
        item.m_link.m_strHref = "https://example.com/";
        CPageOutput out;
        CString href;
        // Passing a page output lets BuildHref mark that page as needing the pop-up.
        item.m_link.BuildHref(href, nullptr, out);
        EXPECT_EQ(href, CString(c.attributes));
        EXPECT_EQ(out.m_bOverlayUsed, c.overlay);
        // the same link without a page to mark is a plain link
        CString plain;
        // The overload without a page output never adds the pop-up marker.
        item.m_link.BuildHref(plain, nullptr);
        EXPECT_EQ(plain.Find("data-popup"), -1);
        // The item has no scripts, so its event attributes add nothing to the body; the link is
        // the only opener.
        item.WriteEventAttributes(out);
        EXPECT_EQ(out.m_strBody, CString());
    }
}

// A positioned item with a link around it gives the link its place, so the link's box is
// the item's and the item stands at the link's corner; an item in the flow keeps its style.
TEST(ItemHtml, PlacementMovesToTheLinkAroundAnItem)
{
    struct Case {
        const char* style;
        const char* link;
        const char* item;
    };
    // Position, left, top and visibility are moved into the link's style. Whatever sizes remain on
    // the item get a leading display:block, and only when something was moved. A style without
    // positioning gives an empty link style and stays as it is.
    const Case cases[] = {
        {"position:absolute;left:10px;top:-4px;height:40px;width:60px;", "position:absolute;left:10px;top:-4px;",
         "display:block;height:40px;width:60px;"},
        {"position:absolute;left:0px;top:0px;visibility:hidden;width:5px;",
         "position:absolute;left:0px;top:0px;visibility:hidden;", "display:block;width:5px;"},
        {"position:absolute;left:1px;top:2px;", "position:absolute;left:1px;top:2px;", "display:block;"},
        {"height:40px;width:60px;", "", "height:40px;width:60px;"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CString style = c.style;
        // The style is edited in place; the return value is the part moved to the link.
        EXPECT_EQ(MovePlacementToLink(style), CString(c.link));
        EXPECT_EQ(style, CString(c.item));
    }
}

TEST(ItemHtml, FlowingItemsAreWrappedInABlock)
{
    struct Case {
        int positioned, align, textAlign;
        const char* open;
        const char* close;
    } const cases[] = {
        // the block spans the line: the inline item inside is placed by the block's text alignment
        {0, 2, 0, "<div style=\"margin-left:auto;margin-top:10px;margin-right:auto;text-align:center;\">", "</div>"},
        {0, 1, 0, "<div style=\"margin-left:auto;margin-top:10px;text-align:right;\">", "</div>"},
        {0, 0, 1, "<div style=\"margin-top:10px;margin-right:auto;Text-align:right;\">", "</div>"},
        {0, 3, 2, "<div style=\"margin-top:10px;Text-align:center;\">", "</div>"},
        {1, 2, 1, "", ""},
    };
    // Block alignment 2 puts auto margins on both sides, 1 only on the left, 0 only on the right,
    // and 3 on neither. The top margin of 10 is written in every flowing case. A positioned item
    // gets no opening block and no closing tag.
    for (const Case& c : cases) {
        CItem item;
        item.m_bPositioned = c.positioned;
        item.m_nBlockAlign = c.align;
        item.m_nTextAlign = c.textAlign;
        item.m_margin.m_bTop = 1;
        item.m_margin.m_nTop = 10;
        CPageOutput open, close;
        // WriteTextBoxStyle opens the wrapper and WriteParagraphEnd closes it; the two calls must
        // be paired for the div to balance.
        item.WriteTextBoxStyle(open);
        item.WriteParagraphEnd(close);
        EXPECT_EQ(open.m_strBody, c.open);
        EXPECT_EQ(close.m_strBody, c.close);
    }
}

TEST(ItemHtml, RelativePaths)
{
    // Folder tree: a at the root with children b and c. A null folder stands for the root.
    CFolder a, b, c;
    a.m_strBaseName = "a";
    b.m_strBaseName = "b";
    c.m_strBaseName = "c";
    b.SetParentFolder(&a);
    c.SetParentFolder(&a);
    struct Case {
        const CFolder* from;
        const CFolder* to;
        const char* path;
    } const cases[] = {
        {nullptr, nullptr, ""}, {&a, &a, ""},          {nullptr, &a, "a/"},     {&a, nullptr, "../"},
        {&b, &c, "../../a/c/"}, {nullptr, &b, "a/b/"}, {&b, nullptr, "../../"},
    };
    // From b the path climbs to the root and then descends. b lies at a/b, so two "../" reach the
    // root, giving "../../a/c/" for c.
    for (const Case& x : cases)
        EXPECT_EQ(GetRelativePath(x.from, x.to), x.path);
}

// A leading digit, including one after a leading hyphen, is written as a hex escape followed by a
// space. Spaces and punctuation get a backslash, a lone hyphen is escaped, and an empty input
// stays empty.
TEST(ItemHtml, CssIdentifiers)
{
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"menu_1", "menu_1"}, {"a-b", "a-b"},         {"1st", "\\31 st"}, {"-2x", "-\\32 x"}, {"a b", "a\\ b"},
        {"x{y}", "x\\{y\\}"}, {"a.b:c", "a\\.b\\:c"}, {"-", "\\-"},       {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CssEscapeIdent(c.in), c.out) << c.in;
}

// The writer contract every per-type writer follows, for items whose own writer is not
// part of the model yet.
void WriteGenericItem(CItem& item, CPageOutput& out)
{
    // A group writes itself and its children through its own WriteHtml, so the generic body below
    // is skipped for it.
    if (auto* group = dynamic_cast<CGroupItem*>(&item)) {
        group->WriteHtml(out);
        return;
    }
    // WriteHtml comes first so anchors and web fonts are recorded before the element. The wrapper
    // block opens before the div and closes after it.
    item.WriteHtml(out);
    item.WriteTextBoxStyle(out);
    out.Append("<div");
    out.AppendAttribute("style", item.GetStyle());
    item.WriteIdClassTitle(out);
    item.WriteEventAttributes(out);
    out.Append(">");
    out.AppendText(item.m_strText);
    out.Append("</div>");
    item.WriteParagraphEnd(out);
    out.AppendLine();
}

// Each code gets values meant to stress escaping in the text, title, class, anchor, font face,
// scripts and href. Parity and remainders of the code alternate between positioned and flowing
// items and the three block alignments.
TEST(ItemHtml, PageOfEveryItemTypePassesTidy)
{
    CPageOutput out;
    out.m_wstrTitle = "All items";
    CGroupItem form;
    int made = 0;
    // Codes for which the factory makes nothing are skipped; at least 42 must be made.
    for (int code = 1; code <= int(ItemTypeRows().size()); ++code) {
        std::unique_ptr<CItem> item(CreateItem(code));
        if (!item)
            continue;
        ++made;
        item->m_nWidth = 100 + code;
        item->m_nHeight = 20;
        item->m_bPositioned = code % 2;
        item->m_nBlockAlign = code % 3;
        item->m_strText = "Text <&> \"quoted\"";
        item->m_strTitle = "Tip \"" + CString::Formatted("%d", code) + "\" & more";
        item->m_strClass = code % 5 == 0 ? "c\"lass" : "";
        item->m_strAnchor = code == 14 ? "an&chor" : "";
        item->m_strWebFont = code == 3 ? "Open Sans" : "";
        item->m_strFontFace = code == 3 ? "Comic \"Sans\"" : "";
        item->m_actions[EVENT_CLICK].m_wstrScript = "alert(\"<hi>\" && 1);";
        // A focus action with a step but no script text.
        item->m_actions[EVENT_FOCUS].AddStep().m_strTarget = "x";
        item->m_link.m_nKind = code == 2 ? kLinkAddress : kLinkNone;
        item->m_link.m_strHref = "http://example.org/?a=1&b=2";
        item->m_strExtraCss = "outline:0;";
        // Groups get one text child, so nested output is checked as well.
        if (auto* group = dynamic_cast<CGroupItem*>(item.get())) {
            CItem* child = CreateItem(ITEM_TEXT);
            child->m_strText = "child";
            group->AddChild(child);
        }
        // Layout is recomputed after all properties are set and before the item is written.
        item->RecalcLayout();
        WriteGenericItem(*item, out);
    }
    EXPECT_GE(made, 42);
    // AssemblePage builds the complete document into m_strFinalPage, including what the items
    // recorded on the output.
    out.AssemblePage();
    const QByteArray html(out.m_strFinalPage.GetString(), out.m_strFinalPage.GetLength());
    // Tidy must report no errors; on failure the whole page is printed.
    EXPECT_EQ(testsupport::TidyErrors(html), QByteArray()) << html.constData();
}

} // namespace

#include "framework/core/Png.h"
#include "model/PublishContext.h"
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

namespace {

// The output root is a temporary folder ending in a slash, and the current folder "sub/" must
// exist before export.
TEST(ItemExport, IconPictureIsWrittenAndRecorded)
{
    QTemporaryDir dir;
    CPublishContext context;
    context.m_strOutputRoot = CString::FromQString(dir.path()) + "/";
    context.m_strCurrentFolder = "sub/";
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    CItem item;
    item.m_nIcon = 3;
    item.m_crIcon = 255;
    item.m_nIconShading = 2;
    item.m_bIconShadow = 1;
    // The icon bitmap is rendered with the item's own parameters so the export has pixels to
    // write.
    ASSERT_TRUE(RenderItemIcon(item.m_dib, item.m_nIcon, item.m_crIcon, item.m_nIconShading, item.m_bIconShadow));
    EXPECT_TRUE(item.ExportFiles(context));
    // The file name joins icon, colour, shading and shadow with underscores: 3_255_2_1.png.
    EXPECT_EQ(item.m_strImageName, "3_255_2_1.png");
    ASSERT_EQ(context.GetFileCount(), 1);
    const CPublishFile& file = context.GetFile(0);
    // The recorded file carries the current folder prefix and points at the item's upload state,
    // which export sets to 1.
    EXPECT_EQ(file.m_strRemoteName, "sub/3_255_2_1.png");
    EXPECT_EQ(file.m_nKind, int(kPublishFileItemBackground));
    EXPECT_EQ(file.m_pUploadState, &item.m_nUploadState);
    EXPECT_EQ(item.m_nUploadState, 1);
    EXPECT_GT(file.m_nSize, 0u);
    // The written PNG is read back and compared with the item's bitmap pixel by pixel over 17 by
    // 17.
    PackedBitmapPtr packed = LoadPNG(file.m_strLocalPath);
    ASSERT_TRUE(packed);
    CDib back;
    ASSERT_TRUE(back.CreateFromGlobal(*packed));
    ASSERT_EQ(back.GetWidth(), 17);
    // Both bitmaps need BeginPixels before GetPixel is called on them.
    back.BeginPixels();
    item.m_dib.BeginPixels();
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(back.GetPixel(x, y), item.m_dib.GetPixel(x, y)) << x << "," << y;
}

// A default item has no icon, so export succeeds without recording any file.
TEST(ItemExport, NoIconNoFile)
{
    QTemporaryDir dir;
    CPublishContext context;
    context.m_strOutputRoot = CString::FromQString(dir.path()) + "/";
    CItem item;
    EXPECT_TRUE(item.ExportFiles(context));
    EXPECT_EQ(context.GetFileCount(), 0);
}

} // namespace
