// The sizes a project holds. Opening refuses a project with a size beyond them, so every
// size the program sets stays within them wherever it enters: a dialog's range, a paste or
// a read that checks or bounds it, and the layout, which never computes one past them. What
// the program saves, it opens.
#pragma once
#include <algorithm>

class CItem;

// Pixels: positions, widths and heights, paddings, margins, borders, letter spacing, radii
// and shadows, of items, pages, styles and classes.
inline constexpr int kMaxLayoutDistance = 100000;
// Points: font sizes (a read holds them to this; 0 and below take the style's size).
inline constexpr int kMaxFontSize = 1000;

// A distance the layout computed, held to what a project holds (the sum of parts that may
// each be at the limit is taken whole first, so it never overflows).
inline int LayoutBound(long long distance)
{
    return int(std::clamp<long long>(distance, -kMaxLayoutDistance, kMaxLayoutDistance));
}

inline bool WithinLayoutLimit(long long distance)
{
    return distance >= -kMaxLayoutDistance && distance <= kMaxLayoutDistance;
}

// Whether every size of the item's own record that opening checks is within the limits:
// position, size, padding, font size, letter spacing, radius, borders, margin and padding
// record.
bool IsWithinLayoutLimits(const CItem& item);
// Holds each of those sizes to the limits, as a paste takes its items.
void HoldToLayoutLimits(CItem& item);
