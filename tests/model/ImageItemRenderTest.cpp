/*
 * Tests how an image item renders its bitmap into m_state[0], the normal look, and m_state[1], the
 * rollover look. It covers linear and elliptical edge fades, sizes after rotation and shadow,
 * colour shifts and adjustments for the over state, frames and frame shapes, resizing through
 * SetRect, and font height steps. Show loads a bitmap at its own size and renders it. At reads one
 * pixel, with colour in the low 24 bits and opacity read through OpacityOf; the tests write a
 * transparent pixel as 0xFF000000.
 */
#include "PictureTestSupport.h"

#include "model/items/ImageItem.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace image_item_render_test {

using namespace picturetest;

namespace {

// An Image item showing the bitmap at its own size, normal look rendered.
void Show(CImageItem& item, const CDib& dib)
{
    // Width and render size both start at the bitmap's own size. Render(0) comes before
    // RecalcLayout, so the layout sees the rendered size; the shadow and rotation cases check that
    // m_nWidth follows it.
    item.m_picture = dib;
    item.m_nWidth = dib.GetWidth();
    item.m_nHeight = dib.GetHeight();
    item.m_nRenderWidth = dib.GetWidth();
    item.m_nRenderHeight = dib.GetHeight();
    item.Render(0);
    item.RecalcLayout();
}

std::uint32_t At(CDib& dib, int x, int y)
{
    // Pixel reads are bracketed by BeginPixels and EndPixels.
    dib.BeginPixels();
    const std::uint32_t p = dib.GetPixel(x, y);
    dib.EndPixels();
    return p;
}

// On a 100-wide bitmap, a left fade of 30 gives column 15 an opacity of 15 × 255 / 30 = 127
// (truncated), and 255 from column 30 onwards. A right fade gives 0 at column 99 and 127 at column
// 84. Size 0 means no fade. Size 250 acts as the full width: column 99 gives 99 × 255 / 100 = 252.
TEST(ImageItemRender, LinearEdgeFade)
{
    struct Case {
        int left, right, size;
        int column, opacity;
    } cases[] = {
        {1, 0, 30, 0, 0},    {1, 0, 30, 15, 127}, {1, 0, 30, 30, 255}, {1, 0, 30, 99, 255},  {0, 1, 30, 99, 0},
        {0, 1, 30, 84, 127}, {1, 0, 0, 0, 255},   {1, 0, 250, 0, 0},   {1, 0, 250, 99, 252},
    };
    for (const Case& c : cases) {
        CImageItem item;
        item.m_nEdgeKind = 1;
        item.m_nEdgeLeft = c.left;
        item.m_nEdgeRight = c.right;
        item.m_nEdgeSize = c.size;
        Show(item, Solid(100, 10, 0x00204060u));
        const std::uint32_t p = At(item.m_state[0], c.column, 5);
        EXPECT_EQ(OpacityOf(p), c.opacity) << c.left << c.right << " size " << c.size << " column " << c.column;
        // Only opacity fades; the colour stays.
        EXPECT_EQ(p & 0xFFFFFFu, 0x204060u);
    }
}

TEST(ImageItemRender, EllipticalEdgeFade)
{
    CImageItem item;
    item.m_nEdgeKind = 2;
    item.m_nEdgeSize = 30;
    CDib dib = Solid(100, 60, 0x00FFFFFFu);
    dib.BeginPixels();
    dib.SetPixel(10, 30, 0xFF000000u); // already transparent, inside the band
    dib.EndPixels();
    Show(item, dib);
    CDib& s = item.m_state[0];
    struct Case {
        int x, y, low, high;
    } cases[] = {
        {50, 30, 255, 255},                 // middle unchanged
        {0, 0, 0, 0},                       // outside the inscribed ellipse
        {99, 59, 0, 0},     {10, 30, 0, 0}, // stays transparent
        {5, 30, 170, 185},                  // d = 0.792: 255 - 255 x 0.092 / 0.3
        {25, 30, 255, 255},                 // d = 0.25, inside the untouched part
    };
    // Ranges leave room for rounding inside the fade band.
    for (const Case& c : cases) {
        const int o = OpacityOf(At(s, c.x, c.y));
        EXPECT_GE(o, c.low) << c.x << "," << c.y;
        EXPECT_LE(o, c.high) << c.x << "," << c.y;
    }
    // The faded pixel keeps its white colour.
    EXPECT_EQ(At(s, 5, 30) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST(ImageItemRender, RotationAndShadowSizes)
{
    // A quarter turn takes the bitmap's own rotated size (its bounding box rounds up).
    const auto turned = Gradient(40, 20).Rotate(90.0, 0, true, false);
    // The rotated box must be no bigger than one pixel over 20 by 40.
    ASSERT_TRUE(turned);
    ASSERT_LE(turned->GetWidth(), 21);
    ASSERT_LE(turned->GetHeight(), 41);
    // A shadow with offset 2 and blur 4 grows each side by 13. Offset -7 with no blur grows it
    // only by 3. The 100 by 50 bitmap below also grows by 13, so the growth does not depend on the
    // bitmap's size.
    struct Case {
        double rotation;
        int shadow, offset, blur;
        int width, height;
    } cases[] = {
        {0.0, 0, 0, 0, 40, 20},
        {90.0, 0, 0, 0, turned->GetWidth(), turned->GetHeight()},
        {0.0, 1, 2, 4, 40 + 13, 20 + 13},
        {0.0, 1, -7, 0, 40 + 3, 20 + 3},
    };
    for (const Case& c : cases) {
        CImageItem item;
        item.m_dRotation = c.rotation;
        item.m_nShadowKind = c.shadow;
        item.m_nShadowOffset = c.offset;
        item.m_nShadowBlur = c.blur;
        Show(item, Gradient(40, 20));
        EXPECT_EQ(item.m_state[0].GetWidth(), c.width) << c.rotation << " " << c.shadow;
        EXPECT_EQ(item.m_state[0].GetHeight(), c.height) << c.rotation << " " << c.shadow;
        EXPECT_EQ(item.m_nWidth, c.width);
    }
    CImageItem big;
    big.m_nShadowKind = 1;
    big.m_nShadowOffset = 2;
    big.m_nShadowBlur = 4;
    Show(big, Solid(100, 50, 0));
    EXPECT_EQ(big.m_state[0].GetWidth(), 113);
    EXPECT_EQ(big.m_state[0].GetHeight(), 63);
}

// An over shift with high byte 0xFF means no shift, so the first case has no rollover; 0x00808080
// is the neutral shift. A shift adds its value minus 0x80 to each channel. For RGB(A0,80,60) on
// 0x102030, red becomes 0x10 + 0xA0 - 0x80 = 0x30 and blue becomes 0x30 + 0x60 - 0x80 = 0x10.
// White on 0xF0 stops at 0xFF, and the 0x40 top byte is kept. Brightness -100 gives black, and a
// hue of 120 turns red into green.
TEST(ImageItemRender, OverStateShiftAndAdjustments)
{
    struct Case {
        COLORREF shift;
        int hue, brightness, saturation;
        std::uint32_t source, expected;
        bool rollover;
    } cases[] = {
        {0xFF808080u, 0, 0, 0, 0x00102030u, 0x00102030u, false},
        {0x00808080u, 0, 0, 0, 0x00102030u, 0x00102030u, true},
        {RGB(0xA0, 0x80, 0x60), 0, 0, 0, 0x00102030u, 0x00302010u, true},
        {RGB(0xFF, 0xFF, 0xFF), 0, 0, 0, 0x40F0F0F0u, 0x40FFFFFFu, true},
        {0xFF808080u, 0, -100, 0, 0x00FF8000u, 0x00000000u, true},
        {0xFF808080u, 120, 0, 0, 0x00FF0000u, 0x0000FF00u, true},
        {0xFF808080u, 0, 0, -100, 0x00FF0000u, 0x00FFFFFFu, true},
    };
    for (const Case& c : cases) {
        CImageItem item;
        item.m_crOverShift = c.shift;
        item.m_nHueShift = c.hue;
        item.m_nBrightnessShift = c.brightness;
        item.m_nSaturationShift = c.saturation;
        Show(item, Solid(4, 4, c.source));
        EXPECT_EQ(item.HasRollover(), c.rollover);
        item.RenderOverState();
        EXPECT_EQ(At(item.m_state[1], 2, 2), c.expected) << std::hex << c.shift << " " << c.hue << " " << c.brightness;
        EXPECT_EQ(At(item.m_state[0], 2, 2), c.source); // the normal look is untouched
    }
    // A GIF item reports no rollover even with a shift set.
    CImageItem gif;
    gif.m_nType = ITEM_GIF;
    gif.m_crOverShift = 0x00808080u;
    EXPECT_FALSE(gif.HasRollover());
}

// The frame is drawn inside the bitmap, since the width stays 40. The blue RGB(0,0,255) reads back
// as 0x000000FF. Shape 0 with supersampling has its full frame colour one column in, at column 1.
// Shape 1 leaves the corner 0,0 transparent.
TEST(ImageItemRender, FrameAndShapeOfTheBorder)
{
    struct Case {
        int shape, frame, supersampling;
        std::pair<int, int> framePixel, inside, outside;
    } cases[] = {
        {0, 2, 0, {0, 10}, {5, 10}, {-1, -1}},
        {0, 2, 1, {1, 10}, {5, 10}, {-1, -1}},
        {1, 0, 0, {-1, -1}, {20, 10}, {0, 0}},
        {1, 3, 1, {20, 1}, {20, 10}, {0, 0}},
    };
    for (const Case& c : cases) {
        CImageItem item;
        item.m_nFrameShape = c.shape;
        item.m_nFrameWidth = c.frame;
        item.m_nSupersampling = c.supersampling;
        item.m_crFrame = RGB(0, 0, 255);
        Show(item, Solid(40, 20, 0x00FF0000u));
        CDib& s = item.m_state[0];
        ASSERT_EQ(s.GetWidth(), 40);
        if (c.framePixel.first >= 0) {
            EXPECT_EQ(At(s, c.framePixel.first, c.framePixel.second), 0x000000FFu) << c.shape << " " << c.frame;
        }
        EXPECT_EQ(At(s, c.inside.first, c.inside.second), 0x00FF0000u) << c.shape << " " << c.frame;
        if (c.outside.first >= 0) {
            EXPECT_EQ(OpacityOf(At(s, c.outside.first, c.outside.second)), 0) << c.shape << " " << c.frame;
        }
    }
}

// Padding 2 adds 4 to the width: 100 becomes 104. A 208 by 88 rectangle makes the picture 200 by
// 80, twice the bitmap with its proportions kept, and the item 204 by 84 with the padding. The GIF
// instead takes the rectangle exactly, 10 by 10 becoming 50 by 30.
TEST(ImageItemRender, ResizingAndTextSteps)
{
    CImageItem item;
    item.m_nPadding = 2;
    Show(item, Gradient(100, 40));
    EXPECT_EQ(item.m_nWidth, 104);
    item.SetRect(10, 20, 10 + 208, 20 + 88);
    EXPECT_EQ(item.m_nRenderWidth, 200);
    EXPECT_EQ(item.m_nRenderHeight, 80);
    EXPECT_EQ(item.m_nWidth, 204);
    EXPECT_EQ(item.m_nHeight, 84);
    EXPECT_EQ(item.m_nX, 10);

    CImageItem gif;
    gif.m_nType = ITEM_GIF;
    Show(gif, Gradient(10, 10));
    gif.SetRect(0, 0, 50, 30);
    EXPECT_EQ(gif.m_nRenderWidth, 50);
    EXPECT_EQ(gif.m_nWidth, 50);
    EXPECT_EQ(gif.m_nHeight, 30);

    // An item without a picture and without a size takes the rectangle.
    CImageItem empty;
    empty.SetRect(0, 0, 30, 20);
    EXPECT_EQ(empty.m_nRenderWidth, 30);
    EXPECT_EQ(empty.m_nRenderHeight, 20);

    // Font heights step in both signs: -16 goes to -14 down and -17 up, 20 to 18 and 22. -1 is as
    // small as going down gets.
    struct Step {
        LONG height, down, up;
    } steps[] = {{-16, -14, -17}, {-5, -4, -6}, {-2, -1, -3}, {-1, -1, -2}, {20, 18, 22}, {3, 2, 4}};
    for (const Step& s : steps) {
        CImageItem t;
        t.m_lf.lfHeight = s.height;
        t.TextSizeDown();
        EXPECT_EQ(t.m_lf.lfHeight, s.down) << s.height;
        t.m_lf.lfHeight = s.height;
        t.TextSizeUp();
        EXPECT_EQ(t.m_lf.lfHeight, s.up) << s.height;
    }
}

} // namespace

} // namespace image_item_render_test
