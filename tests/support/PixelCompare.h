// Pictures compared pixel by pixel, for canvas tests that say by how much two paints differ.
#pragma once
#include <QtGui/QImage>

#include <cstdio>
#include <string>

namespace testsupport {

// The pixels in which two pictures of one size differ (-1: their sizes differ).
inline long DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    long differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += a.pixel(x, y) != b.pixel(x, y);
    return differ;
}

// How many pixels differ and where the box around them lies, with the colours of the first,
// for a failure's message.
inline std::string DifferingPixelsSaid(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "-1 (the sizes differ)";
    long differ = 0;
    QRect box;
    QRgb first[2] = {0, 0};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (differ++ == 0) {
                    first[0] = a.pixel(x, y);
                    first[1] = b.pixel(x, y);
                }
                box |= QRect(x, y, 1, 1);
            }
    if (differ == 0)
        return "0";
    char said[160];
    std::snprintf(said, sizeof said, "%ld (from %d, %d to %d, %d; the first #%06x against #%06x)", differ, box.left(),
                  box.top(), box.right(), box.bottom(), unsigned(first[0] & 0xFFFFFF), unsigned(first[1] & 0xFFFFFF));
    return said;
}

} // namespace testsupport
