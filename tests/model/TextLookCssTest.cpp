/*
 * Tests how each record kind's stored integer codes map to decoration, style, weight and alignment
 * values, and how a TextLook becomes CSS text or is applied to a canvas LOGFONT. Each test walks a
 * table of rows through the function under test and streams the row's name, code or expected text
 * into the failure message, so a failing case names itself. The namespace keeps these helpers
 * apart from other tests built in the same unity batch.
 */
#include "framework/core/Colors.h"
#include "model/Escaping.h"
#include "model/HtmlWriting.h"
#include "model/TextLookFont.h"
#include <gtest/gtest.h>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace text_look_css_test {

namespace {

using enum TextDecoration;

// Every record's stored decoration codes, as the canvas and the dialogs read them.
TEST(TextLookCss, DecorationCodesOfEachRecord)
{
    // byCode is indexed by code + 1, so code -1 sits at index 0; for the item record, code 1 reads
    // index 2, which is Underline.
    struct Row {
        const char* record;
        TextDecoration (*convert)(int);
        TextDecoration byCode[6]; // codes -1 to 4
    };
    // The first and last entries of every row are NotSet, so codes outside a record's range are
    // checked to give NotSet, and one code means different lines across records: 2 is LineThrough
    // for an item but None for a class.
    const Row rows[] = {
        {"item", ItemDecoration, {NotSet, NotSet, Underline, LineThrough, None, NotSet}},
        {"link style", LinkStyleDecoration, {NotSet, None, Underline, LineThrough, NotSet, NotSet}},
        {"class", ClassDecoration, {NotSet, Inherit, None, Underline, LineThrough, NotSet}},
        {"link hover", LinkHoverDecoration, {NotSet, NotSet, None, Underline, LineThrough, NotSet}},
        {"table header", TableHeaderDecoration, {NotSet, NotSet, Underline, LineThrough, NotSet, NotSet}},
    };
    // Codes -1 to 4 are six values, matching the six entries of byCode.
    for (const Row& row : rows)
        for (int code = -1; code <= 4; ++code)
            EXPECT_EQ(row.convert(code), row.byCode[code + 1]) << row.record << " code " << code;
}

TEST(TextLookCss, StyleAndWeightCodes)
{
    struct Row {
        int code;
        FontStyle style;
        FontWeight weight;
    };
    // The same code feeds both converters; 2 and -1 both leave style and weight NotSet, which lets
    // the value be inherited.
    const Row rows[] = {
        {1, FontStyle::Italic, FontWeight::Bold},
        {0, FontStyle::Normal, FontWeight::Normal},
        {2, FontStyle::NotSet, FontWeight::NotSet}, // as inherited
        {-1, FontStyle::NotSet, FontWeight::NotSet},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FontStyleFromCode(row.code), row.style) << row.code;
        EXPECT_EQ(FontWeightFromCode(row.code), row.weight) << row.code;
    }
    // a check box only ever adds
    EXPECT_EQ(FontStyleFromFlag(true), FontStyle::Italic);
    // An unchecked box gives NotSet rather than Normal, so it never overrides an inherited style
    // or weight.
    EXPECT_EQ(FontStyleFromFlag(false), FontStyle::NotSet);
    EXPECT_EQ(FontWeightFromFlag(true), FontWeight::Bold);
    EXPECT_EQ(FontWeightFromFlag(false), FontWeight::NotSet);
}

TEST(TextLookCss, WritesTheSetPartsInTheOrderGiven)
{
    using enum TextLookPart;
    // Every part is set here. The Normal weight and the black background check that set values are
    // written even when they look like defaults, and RGB(0x12, 0xAB, 0xFF) comes out as #12ABFF.
    const TextLook full{.faces = {"Arial", nullptr},
                        .sizePt = 12,
                        .color = RGB(0x12, 0xAB, 0xFF),
                        .background = RGB(0, 0, 0),
                        .style = FontStyle::Italic,
                        .weight = FontWeight::Normal,
                        .decoration = LineThrough};
    // An empty face and a size of 0 count as unset, so even asking for every part writes nothing.
    const TextLook bare{.faces = {"", nullptr}, .sizePt = 0};
    // order decides both which parts are written and in what sequence; separator follows every
    // declaration, the last one included.
    struct Row {
        const TextLook& look;
        std::initializer_list<TextLookPart> order;
        const char* separator;
        CString css;
    };
    // the face list is CssFontList's; what is checked here is when and how it is written
    const CString arial = CssFontList({"Arial"}), times = CssFontList({"Times New Roman"});
    // Set parts left out of order are not written. A null first face falls through to the second,
    // and a negative size is written unchanged as -2pt.
    const Row rows[] = {
        {full, {Style, Weight, Decoration}, "", "font-style:italic;font-weight:normal;text-decoration:line-through;"},
        {full, {Decoration, Weight, Style}, "", "text-decoration:line-through;font-weight:normal;font-style:italic;"},
        {full, {Size, Color, Background}, "\r\n", "font-size:12pt;\r\ncolor:#12ABFF;\r\nbackground-color:#000000;\r\n"},
        {full, {Color, Weight}, " ", "color:#12ABFF; font-weight:normal; "},
        {full, {Face}, "", "font-family:" + arial + ";"},
        {bare, {Face, Size, Color, Background, Style, Weight, Decoration}, "\r\n", ""},
        {TextLook{.faces = {nullptr, "Times New Roman"}, .sizePt = -2},
         {Size, Face},
         "",
         "font-size:-2pt;font-family:" + times + ";"},
        {TextLook{.decoration = Inherit}, {Decoration}, "\r\n", "text-decoration:inherit;\r\n"},
        {TextLook{.decoration = None}, {Decoration}, "", "text-decoration:none;"},
        {TextLook{.decoration = Underline}, {Decoration}, "", "text-decoration:underline;"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TextLookCss(row.look, row.order, row.separator), row.css) << row.css.GetString();
}

// The three numberings of text alignment and the one writer.
TEST(TextLookCss, AlignCodesOfEachRecordAndTheirDeclaration)
{
    using enum TextAlign;
    struct Row {
        const char* record;
        TextAlign (*convert)(int);
        TextAlign byCode[7]; // codes -1 to 5
    };
    // Alignment codes differ by record: code 1 is Right for an item and a block, but Left for a
    // table cell.
    const Row rows[] = {
        {"item", ItemTextAlign, {NotSet, NotSet, Right, Center, Justify, Left, NotSet}},
        {"block around a field", BlockTextAlign, {NotSet, Left, Right, Center, NotSet, NotSet, NotSet}},
        {"table cell", TableCellAlign, {NotSet, NotSet, Left, Center, Right, NotSet, NotSet}},
    };
    for (const Row& row : rows)
        for (int code = -1; code <= 5; ++code)
            EXPECT_EQ(row.convert(code), row.byCode[code + 1]) << row.record << " code " << code;
    // NotSet writes an empty string rather than an empty declaration.
    const struct {
        TextAlign align;
        const char* css;
    } written[] = {{NotSet, ""},
                   {Left, "text-align:left;"},
                   {Right, "text-align:right;"},
                   {Center, "text-align:center;"},
                   {Justify, "text-align:justify;"}};
    for (const auto& w : written)
        EXPECT_EQ(TextAlignCss(w.align), w.css) << w.css;
    // The optional second argument replaces the property name exactly as given, case included, and
    // still writes nothing for NotSet.
    EXPECT_EQ(TextAlignCss(Center, "Text-align"), "Text-align:center;");
    EXPECT_EQ(TextAlignCss(NotSet, "Text-align"), "");
}

// The canvas's reader: what a look sets on a font, and what it leaves.
TEST(TextLookCss, CanvasFontTakesTheSetPartsOfALook)
{
    LOGFONT plain{};
    plain.lfWeight = FW_NORMAL;
    // marked starts bold, italic and underlined with no strike-out, so each row can show whether a
    // field was cleared, set or left alone.
    LOGFONT marked = plain;
    marked.lfWeight = FW_BOLD;
    marked.lfItalic = 1;
    marked.lfUnderline = 1;
    struct Row {
        const char* what;
        const LOGFONT& from;
        TextLook look;
        LONG weight;
        BYTE italic, underline, strikeOut;
    };
    // Unset parts leave the font's fields as they were. A set decoration rewrites underline and
    // strike-out together: LineThrough clears the underline, None clears both, and Inherit touches
    // neither.
    const Row rows[] = {
        {"nothing set", marked, {}, FW_BOLD, 1, 1, 0},
        {"bold italic", plain, {.style = FontStyle::Italic, .weight = FontWeight::Bold}, FW_BOLD, 1, 0, 0},
        {"back to normal", marked, {.style = FontStyle::Normal, .weight = FontWeight::Normal}, FW_NORMAL, 0, 1, 0},
        {"line-through", marked, {.decoration = LineThrough}, FW_BOLD, 1, 0, 1},
        {"underline", plain, {.decoration = Underline}, FW_NORMAL, 0, 1, 0},
        {"no line", marked, {.decoration = None}, FW_BOLD, 1, 0, 0},
        {"inherited line", marked, {.decoration = Inherit}, FW_BOLD, 1, 1, 0},
    };
    for (const Row& row : rows) {
        // Each row works on its own copy, so one row's changes cannot leak into the next.
        LOGFONT font = row.from;
        SetTextLook(font, row.look);
        EXPECT_EQ(font.lfWeight, row.weight) << row.what;
        EXPECT_EQ(font.lfItalic, row.italic) << row.what;
        EXPECT_EQ(font.lfUnderline, row.underline) << row.what;
        EXPECT_EQ(font.lfStrikeOut, row.strikeOut) << row.what;
    }
}

} // namespace

} // namespace text_look_css_test
