#include "framework/core/Colors.h"
#include "model/Escaping.h"
#include "model/HtmlWriting.h"
#include <gtest/gtest.h>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace text_look_css_test {

namespace {

using enum TextDecoration;

// Every record's stored decoration codes, as the canvas and the dialogs read them.
TEST(TextLookCss, DecorationCodesOfEachRecord)
{
    struct Row {
        const char* record;
        TextDecoration (*convert)(int);
        TextDecoration byCode[6]; // codes -1 to 4
    };
    const Row rows[] = {
        {"item", ItemDecoration, {NotSet, NotSet, Underline, LineThrough, None, NotSet}},
        {"link style", LinkStyleDecoration, {NotSet, None, Underline, LineThrough, NotSet, NotSet}},
        {"class", ClassDecoration, {NotSet, Inherit, None, Underline, LineThrough, NotSet}},
        {"link hover", LinkHoverDecoration, {NotSet, NotSet, None, Underline, LineThrough, NotSet}},
        {"table header", TableHeaderDecoration, {NotSet, NotSet, Underline, LineThrough, NotSet, NotSet}},
    };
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
    EXPECT_EQ(FontStyleFromFlag(false), FontStyle::NotSet);
    EXPECT_EQ(FontWeightFromFlag(true), FontWeight::Bold);
    EXPECT_EQ(FontWeightFromFlag(false), FontWeight::NotSet);
}

TEST(TextLookCss, WritesTheSetPartsInTheOrderGiven)
{
    using enum TextLookPart;
    const TextLook full{.faces = {"Arial", nullptr},
                        .sizePt = 12,
                        .color = RGB(0x12, 0xAB, 0xFF),
                        .background = RGB(0, 0, 0),
                        .style = FontStyle::Italic,
                        .weight = FontWeight::Normal,
                        .decoration = LineThrough};
    const TextLook bare{.faces = {"", nullptr}, .sizePt = 0};
    struct Row {
        const TextLook& look;
        std::initializer_list<TextLookPart> order;
        const char* separator;
        CString css;
    };
    // the face list is CssFontList's; what is checked here is when and how it is written
    const CString arial = CssFontList({"Arial"}), times = CssFontList({"Times New Roman"});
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

} // namespace

} // namespace text_look_css_test
