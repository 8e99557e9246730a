/*
 * Colour arithmetic on COLORREF values, in integers except for the contrast ratio. HueToRgb builds
 * a pure hue from six linear ramps, blends it towards white by the missing saturation, then scales
 * it by brightness. RgbToHsv reverses those ramps by shifting the channels down by their minimum.
 * DarkenColor and LightenColor scale each channel by 2/3 and 3/2, and ContrastRatio compares the
 * relative luminances of two colours.
 */
#include "framework/core/ColorConversions.h"
#include <algorithm>
#include <cmath>

namespace tessel {

COLORREF HueToRgb(unsigned hue, unsigned saturation, unsigned brightness)
{
    // Out-of-range inputs would wrap the unsigned arithmetic into arbitrary colours.
    hue %= 360;
    saturation = std::min(saturation, 100u);
    unsigned r, g, b;
    // Each sixty degrees of hue is a ramp from 0 to 255: hue 30 gives f(0) = 30 * 255 / 60 = 127,
    // so r = 255, g = 127, b = 0.
    auto f = [hue](unsigned start) { return (hue - start) * 255 / 60; };
    if (hue < 60) {
        r = 255;
        g = f(0);
        b = 0;
    } else if (hue < 120) {
        r = 255 - f(60);
        g = 255;
        b = 0;
    } else if (hue < 180) {
        r = 0;
        g = 255;
        b = f(120);
    } else if (hue < 240) {
        r = 0;
        g = 255 - f(180);
        b = 255;
    } else if (hue < 300) {
        r = f(240);
        g = 0;
        b = 255;
    } else {
        r = 255;
        g = 0;
        b = 255 - f(300);
    }
    // With saturation 50, g = 127 becomes 127 + 128 * 50 / 100 = 191 before brightness scaling;
    // the mask keeps a brightness above 100 from spilling into the next channel's byte.
    auto shade = [&](unsigned c) { return (c + (255 - c) * (100 - saturation) / 100) * brightness / 100 & 0xFF; };
    return shade(r) | shade(g) << 8 | shade(b) << 16;
}

void RgbToHsv(int red, int green, int blue, int& hue, int& saturation, int& brightness)
{
    const int mx = std::max({red, green, blue});
    const int mn = std::min({red, green, blue});
    brightness = mx * 100 / 255;
    saturation = mx == 0 ? 0 : (mx - mn) * 100 / mx;
    hue = 0;
    if (mx == mn)
        return;
    // The channel at the minimum is 0 after the shift; the other two place the hue in
    // its sixth of the circle.
    const int r = (red - mn) * 60 / (mx - mn);
    const int g = (green - mn) * 60 / (mx - mn);
    const int b = (blue - mn) * 60 / (mx - mn);
    // The checks run in order and the last true one wins: pure red (255, 0, 0) sets 360 through g
    // == 0, then 0 through b == 0. For (255, 128, 0) with r = 60 and g = 30, the hue is 60 - 60 +
    // 30 = 30.
    if (r == 0)
        hue = b + 180 - g;
    if (g == 0)
        hue = r + 300 - b;
    if (b == 0)
        hue = 60 - r + g;
}

COLORREF DarkenColor(COLORREF c) { return RGB(GetRValue(c) * 2 / 3, GetGValue(c) * 2 / 3, GetBValue(c) * 2 / 3); }

COLORREF LightenColor(COLORREF c)
{
    return RGB(std::min(GetRValue(c) * 3 / 2, 255), std::min(GetGValue(c) * 3 / 2, 255),
               std::min(GetBValue(c) * 3 / 2, 255));
}

namespace {

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(COLORREF c)
{
    auto linear = [](int channel) {
        const double v = channel / 255.0;
        // Undoes the sRGB gamma curve, which is linear below the threshold and a 2.4 power above
        // it.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) + 0.0722 * linear(GetBValue(c));
}

} // namespace

double ContrastRatio(COLORREF a, COLORREF b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The 0.05 offsets keep the ratio finite: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace tessel
