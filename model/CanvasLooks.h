// What an item drew on the canvas, kept between repaints so that a repaint of an unchanged
// item copies pixels instead of drawing it again.
//
// A kept look holds the pixels of the item's box as they were just before the item drew
// and just after. Drawing is a function of each pixel's own background, so wherever the
// pixels under the item equal the kept "before" pixels, the kept "after" pixels are exactly
// what drawing would give; elsewhere the item is drawn again and its look taken anew. That
// keeps the canvas identical to a repaint without kept looks, transparency and antialiased
// text included, and makes a repaint cost per pixel in view rather than per item.
//
// A look is kept only for the current state of the project: every change (an edit scope,
// undo, a layout pass) makes every kept look stale, and while an edit scope is open none is
// used or taken. A look is dropped when its item is destroyed; the pixels of all looks
// count against one budget (SetBudget) and the looks painted longest ago give theirs back
// first.
#pragma once
#include "framework/core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class CDC;
class CItem;

namespace canvas_looks {

// On by default; tests and benchmarks turn it off to paint the reference.
void SetEnabled(bool enabled);
bool Enabled();

// Something that decides how items look may have changed: every kept look is stale.
void Invalidate();
// A change is under way (an edit scope is open): looks are neither used nor taken until
// the last one ends. Both make every kept look stale.
void BeginChange();
void EndChange();

// The bytes all kept looks may hold together (pixels before and after, 8 per pixel); a
// look larger than a quarter of it is never kept.
void SetBudget(std::size_t bytes);
std::size_t Budget();
constexpr std::size_t kDefaultBudget = std::size_t(64) << 20;

struct Statistics {
    std::uint64_t reused = 0; // paintings that copied a kept look
    std::uint64_t taken = 0;  // looks taken while drawing
    std::size_t bytes = 0;    // pixels held now
    std::size_t looks = 0;    // looks holding pixels now
};
Statistics Counters();

// Where the item's drawing can reach (compute's answer), worked out once for each state
// of the project and size of the item.
std::optional<CRect> InkBoxOf(CItem& item, const std::function<std::optional<CRect>()>& compute);

// The item is going away: its look with it.
void Forget(const CItem* item);

} // namespace canvas_looks

// Draws the item with the dc's origin at its top-left corner: from its kept look when that
// look is current and the pixels under it are as they were, else by item.Draw, taking the
// look afterwards. inkBox gives, in the item's coordinates, every pixel the item's drawing
// can reach, or nullopt when that is not known (then the item is always drawn).
void DrawItemWithLook(CDC* dc, CItem& item, const std::function<std::optional<CRect>()>& inkBox);
