/*
 * Checks how form field items size themselves. Each test first makes sure a QGuiApplication
 * exists. It then sets an item's text or padding, calls RecalcLayout or SetRect, and compares
 * width, height and row count with sums built from the item's line height, insets and measured
 * text width. TextWidth measures with the item's own font, so expected widths follow the fonts the
 * platform supplies rather than fixed numbers.
 */
#include "framework/core/Dc.h"
#include "model/items/CheckBoxItem.h"
#include "model/items/InputFieldItem.h"
#include "model/items/ListControlItem.h"
#include "model/items/RadioChoiceItem.h"

#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

namespace {

// Measuring needs the GUI part of Qt (fonts).
void NeedFonts()
{
    // These are static because QGuiApplication keeps referring to argc and argv for its whole
    // life; locals would dangle once NeedFonts returns.
    static int argc = 1;
    static char name[] = "test_model";
    static char* argv[] = {name, nullptr};
    // Only the first call creates the application, since Qt allows one instance; later tests in
    // the same program reuse it.
    if (!QGuiApplication::instance()) {
        static QGuiApplication* app = new QGuiApplication(argc, argv); // lives as long as the test program
        (void)app;
    }
}

// Measures text the way the item would: a font made from the item's m_lfText, selected into a
// fresh device context, then the cx of the whole string's extent.
int TextWidth(const CItem& item, const char16_t* text)
{
    CDC dc;
    CFont font;
    font.CreateFontIndirect(item.m_lfText.Get());
    dc.SelectObject(&font);
    CWString w;
    w.SetText(text);
    return dc.GetTextExtent(w.GetBuffer(), w.GetLength()).cx;
}

TEST(FormFieldLayout, InputHeightIsOneLinePlusInsets)
{
    NeedFonts();
    CInputFieldItem input;
    input.m_nPadding = 5;
    input.RecalcLayout();
    EXPECT_GT(input.m_nLineHeight, 5);
    // The height is exactly one line plus the top and bottom insets; the padding of 5 only has to
    // leave a line taller than itself.
    EXPECT_EQ(input.m_nHeight, input.m_nLineHeight + input.m_nInset[SIDE_TOP] + input.m_nInset[SIDE_BOTTOM]);
}

TEST(FormFieldLayout, DraggedListControlHeightSetsTheRows)
{
    NeedFonts();
    CListControlItem list;
    list.m_strText.SetText(u"Red=r\r\nGreen=g");
    list.RecalcLayout();
    ASSERT_EQ(list.m_optionLines.size(), 2u);
    const int lh = list.m_nLineHeight;
    ASSERT_GT(lh, 0);
    // a row is a text line and 2 pixels, as the browser draws a list box
    const int insets = list.m_nInset[SIDE_TOP] + list.m_nInset[SIDE_BOTTOM];
    // The dragged height is three and a half rows plus insets. With lh 16 a row is 18, so 18 * 7 /
    // 2 gives 63; the list must round down to 3 rows and snap its height to 54 plus insets, while
    // the width is 105 - 5.
    list.SetRect(5, 6, 105, 6 + (lh + 2) * 7 / 2 + insets);
    EXPECT_EQ(list.m_nRows, 3);
    EXPECT_EQ(list.m_nHeight, (lh + 2) * 3 + insets);
    EXPECT_EQ(list.m_nWidth, 100);
    // The same height again leaves the rows alone.
    list.SetRect(5, 6, 105, 6 + list.m_nHeight);
    EXPECT_EQ(list.m_nRows, 3);
}

TEST(FormFieldLayout, CheckBoxAndRadioSizeFollowTheirText)
{
    NeedFonts();
    CCheckBoxItem box;
    box.m_strText.SetText(u"");
    box.RecalcLayout();
    // With empty text the box keeps a fixed 24 by 14; with text, the width is the measured caption
    // plus the fixed parts of the expected sum.
    EXPECT_EQ(box.m_nWidth, 24);
    EXPECT_EQ(box.m_nHeight, 14);
    box.m_strText.SetText(u"I agree");
    box.RecalcLayout();
    EXPECT_EQ(box.m_nWidth, 14 + TextWidth(box, u"I agree") + 6 + 10);

    CRadioChoiceItem radio;
    // The third line has no '=' yet still counts as an option. The width uses only the widest
    // label, measured without its value part.
    radio.m_strText.SetText(u"Small=s\nA much longer label=l\nM");
    radio.RecalcLayout();
    ASSERT_EQ(radio.m_optionLines.size(), 3u);
    EXPECT_EQ(radio.m_nHeight, 3 * (6 + 20) + radio.m_nInset[SIDE_TOP] + radio.m_nInset[SIDE_BOTTOM]);
    EXPECT_EQ(radio.m_nWidth,
              14 + 10 + TextWidth(radio, u"A much longer label") + radio.m_nInset[SIDE_LEFT] + 10
                  + radio.m_nInset[SIDE_RIGHT]);
    radio.m_strText.SetText(u"");
    radio.RecalcLayout();
    // With no options the height falls to a single 20 plus insets, not to the insets alone.
    EXPECT_EQ(radio.m_nHeight, 20 + radio.m_nInset[SIDE_TOP] + radio.m_nInset[SIDE_BOTTOM]);
}

} // namespace
