// HSV conversions and shades of the colour companion, values written out.
#include "framework/core/ColorConversions.h"
#include "framework/core/Colors.h"

#include <gtest/gtest.h>

using namespace tessel;

// Each row is converted to HSV and then back. The HSV triple is checked exactly, and so is the
// colour that HueToRgb rebuilds from it. For 51,102,153 the brightest channel, 153, gives 153/255
// = 60. The saturation (153-51)/153 is 66.7 and is expected as 66, so fractions are cut off, not
// rounded.
TEST(ColorConversions, RgbToHsvAndBack)
{
    struct Case {
        int r, g, b;
        int hue, saturation, brightness;
        COLORREF back; // HueToRgb of the three values
    } const cases[] = {
        {0, 0, 0, 0, 0, 0, RGB(0, 0, 0)},
        {255, 255, 255, 0, 0, 100, RGB(255, 255, 255)},
        {255, 0, 0, 0, 100, 100, RGB(255, 0, 0)},
        {0, 255, 0, 120, 100, 100, RGB(0, 255, 0)},
        {0, 0, 255, 240, 100, 100, RGB(0, 0, 255)},
        {255, 255, 0, 60, 100, 100, RGB(255, 255, 0)},
        {0, 255, 255, 180, 100, 100, RGB(0, 255, 255)},
        {255, 0, 255, 300, 100, 100, RGB(255, 0, 255)},
        {51, 102, 153, 210, 66, 60, RGB(51, 102, 153)},
        // integer steps lose a little on the way back
        {128, 128, 128, 0, 0, 50, RGB(127, 127, 127)},
        {255, 128, 0, 30, 100, 100, RGB(255, 127, 0)},
        {200, 30, 90, 339, 85, 78, RGB(198, 29, 88)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        // Starting at -1 makes the check fail if RgbToHsv leaves an output unwritten, instead of
        // passing on a zero that happens to match.
        int hue = -1, saturation = -1, brightness = -1;
        RgbToHsv(c.r, c.g, c.b, hue, saturation, brightness);
        EXPECT_EQ(hue, c.hue);
        EXPECT_EQ(saturation, c.saturation);
        EXPECT_EQ(brightness, c.brightness);
        // The casts are needed because RgbToHsv writes ints while HueToRgb takes unsigned values.
        // Brightness 50 comes back as 127, since half of 255 is 127.5 and the fraction is dropped.
        EXPECT_EQ(HueToRgb(unsigned(hue), unsigned(saturation), unsigned(brightness)), c.back);
    }
}

// The hue wraps at 360 and the saturation stops at 100, so even out-of-range arguments give
// channels within 0..255.
TEST(ColorConversions, HueToRgbKeepsOutOfRangeInputsInRange)
{
    EXPECT_EQ(HueToRgb(400, 150, 100), RGB(255, 170, 0)); // hue 40, saturation 100
    EXPECT_EQ(HueToRgb(359, 100, 100), RGB(255, 0, 5));
    EXPECT_EQ(HueToRgb(0, 0, 100), RGB(255, 255, 255));
    EXPECT_EQ(HueToRgb(30, 50, 50), RGB(127, 95, 63));
    EXPECT_EQ(HueToRgb(200, 100, 0), RGB(0, 0, 0));
}

// The rows fit darkening to two thirds of each channel and lightening to one and a half times,
// both cut off, with lightening stopped at 255. For example, 171 darkens to 114 and 200 lightens
// to 255.
TEST(ColorConversions, DarkenAndLightenAtTheBounds)
{
    struct Case {
        COLORREF in, dark, light;
    } const cases[] = {
        {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)},
        {RGB(255, 255, 255), RGB(170, 170, 170), RGB(255, 255, 255)},
        {RGB(170, 171, 1), RGB(113, 114, 0), RGB(255, 255, 1)},
        {RGB(1, 2, 3), RGB(0, 1, 2), RGB(1, 3, 4)},
        // the high byte ("not set", transparency) never survives a shade
        {0xFF102030u, RGB(0x20, 0x15, 0x0A), RGB(0x48, 0x30, 0x18)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DarkenColor(c.in), c.dark) << std::hex << c.in;
        EXPECT_EQ(LightenColor(c.in), c.light) << std::hex << c.in;
    }
}

// Only a top byte of 0xFF counts as unset, and the other bytes play no part. A top byte of 0xFE
// counts as set.
TEST(ColorConversions, SetAndUnset)
{
    EXPECT_TRUE(ColorIsUnset(0xFF000000u));
    EXPECT_TRUE(ColorIsUnset(0xFFFFFFFFu));
    EXPECT_FALSE(ColorIsUnset(0xFE000000u));
    EXPECT_FALSE(ColorIsUnset(RGB(255, 255, 255)));
    EXPECT_TRUE(ColorIsUnset(kColorUnset));
}

// Tables carried over from the writers that used to hold these conversions.
TEST(ColorConversions, HueToRgbTable)
{
    struct Case {
        unsigned h, s, b;
        int r, g, bl;
    };
    const Case cases[] = {
        {0, 100, 100, 255, 0, 0},   {30, 100, 100, 255, 127, 0},   {90, 100, 100, 128, 255, 0},
        {120, 100, 100, 0, 255, 0}, {150, 100, 100, 0, 255, 127},  {210, 100, 100, 0, 128, 255},
        {240, 100, 100, 0, 0, 255}, {270, 100, 100, 127, 0, 255},  {330, 100, 100, 255, 0, 128},
        {359, 100, 100, 255, 0, 5}, {240, 50, 100, 127, 127, 255}, {0, 100, 50, 127, 0, 0},
        {0, 50, 50, 127, 63, 63},   {360, 100, 100, 255, 0, 0},    {480, 100, 100, 0, 255, 0},
        {0, 150, 100, 255, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        EXPECT_EQ(HueToRgb(c.h, c.s, c.b), RGB(c.r, c.g, c.bl));
    }
    // Steps of 7 sample 52 hues, from 0 to 357. Whatever the hue, zero saturation always gives
    // white and zero brightness always gives black.
    for (unsigned hue = 0; hue < 360; hue += 7) {
        EXPECT_EQ(HueToRgb(hue, 0, 100), RGB(255, 255, 255)) << hue;
        EXPECT_EQ(HueToRgb(hue, 100, 0), RGB(0, 0, 0)) << hue;
    }
}

TEST(ColorConversions, DarkenAndLightenColours)
{
    const struct {
        COLORREF in, dark, light;
    } cases[] = {
        {0xFFFFFF, 0xAAAAAA, 0xFFFFFF}, {0x808080, 0x555555, 0xC0C0C0},
        {0xC8C8C8, 0x858585, 0xFFFFFF}, {0xFF102030, 0x0A1520, 0x183048}, // the high byte goes
        {0x000000, 0x000000, 0x000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DarkenColor(c.in), c.dark) << std::hex << c.in;
        EXPECT_EQ(LightenColor(c.in), c.light) << std::hex << c.in;
    }
}

TEST(ColorConversions, RgbToHsvOfKnownColours)
{
    struct Case {
        int r, g, b, hue, sat, val;
    } cases[] = {{255, 0, 0, 0, 100, 100},    {0, 255, 0, 120, 100, 100},   {0, 0, 255, 240, 100, 100},
                 {255, 255, 0, 60, 100, 100}, {0, 255, 255, 180, 100, 100}, {255, 0, 255, 300, 100, 100},
                 {0, 0, 0, 0, 0, 0},          {128, 128, 128, 0, 0, 50},    {255, 128, 0, 30, 100, 100},
                 {102, 51, 153, 270, 66, 60}};
    for (const auto& c : cases) {
        int h = -1, s = -1, v = -1;
        RgbToHsv(c.r, c.g, c.b, h, s, v);
        EXPECT_EQ(h, c.hue) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(s, c.sat) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(v, c.val) << c.r << "," << c.g << "," << c.b;
    }
}

// The rows fit the ratio of the two relative luminances, each plus 0.05, lighter over darker.
// Black on white gives 1.05/0.05 = 21 in either order.
TEST(ColorConversions, ContrastRatioAsTheGuidelinesMeasureIt)
{
    const struct {
        COLORREF a, b;
        double ratio;
    } cases[] = {
        {0x000000, 0xFFFFFF, 21.0}, {0xFFFFFF, 0x000000, 21.0},    // either order
        {0x767676, 0xFFFFFF, 4.54}, {0x777777, 0xFFFFFF, 4.48},    // the two sides of 4.5:1 on white
        {0x949494, 0xFFFFFF, 3.03}, {0x0000FF, 0xFFFFFF, 4.00},    // red (COLORREF) on white
        {0xFF0000, 0x000000, 2.44},                                // blue on black
        {0x123456, 0x123456, 1.0},  {0xFF123456, 0x00123456, 1.0}, // the high byte is no colour
    };
    // A tolerance of 0.005 holds each ratio to its two written decimals.
    for (const auto& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005) << std::hex << c.a << " on " << c.b;
}
