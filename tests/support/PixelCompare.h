// Pictures compared pixel by pixel, for canvas tests that say by how much two paints differ.
#pragma once
#include <QtGui/QImage>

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

} // namespace testsupport
