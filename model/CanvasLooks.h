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
// A look is kept only for the current state of its item: an edit makes stale the looks of
// the items it changed, of everything inside them, of the groups around them and of the
// items showing one of those (a clone of a changed picture: CItem::ShownKey); a change that cannot say what it changed (site settings,
// text styles, undo, a layout pass outside an edit) makes every look stale. What lies under
// an item, where it is and what overlaps it need no account: the pixels under a look are
// compared each time it is used. While an edit scope is open no look is used or taken. A
// look is dropped when its item is destroyed; the pixels of all looks count against one
// budget (SetBudget): the looks painted longest ago give theirs back first, but a look
// painted lately is not given back for a new one (repaints cycling through more than the
// budget holds keep what they hold and draw the rest). A look whose first use costs more than
// drawing its item did is given back, the item drawn until it changes: a look must pay.
#pragma once
#include "framework/core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QRegion>

class CDC;
class CItem;

namespace canvas_looks {

// The switches of the looks are rows of the kept states' list (framework/core/KeptState.h:
// ItemLooks, PageLooks, PageRegions, InkBoxes), switched by kept_state::Set; the reference
// paint is kept_state::CReferencePaint. Whether the items' looks are used:
bool Enabled();
// On by default: the first use of each look is timed against drawing the item, and a look
// that costs more is given back. Tests that count uses turn it off (timing varies).
void SetWeighing(bool weighing);

// Something that decides how items look may have changed, and what is not known: every
// kept look is stale.
void Invalidate();
// A change is under way (an edit scope is open): looks are neither used nor taken until
// the last one ends. The change tells at its end what it made stale (InvalidateItems or
// Invalidate).
void BeginChange();
void EndChange();
bool ChangeOpen();
// Only the items in changed, and nothing else that decides a look, were changed: their
// looks, those of everything inside them and of the groups holding them are stale (the items
// showing one of them, a clone, are drawn again by their stamps: CItem::ShownKey). roots are the trees to find them in
// (pages and bands); an item found in none of them, or found in one of masters, is no plain
// item of a page, and then every look is stale. Items of changed are compared, never read:
// they may be gone. An empty list names nothing (the change took items away, named as they
// went: Forget; a clone of one shows another source or none).
void InvalidateItems(const std::vector<CItem*>& changed, const std::vector<CItem*>& roots,
                     const std::vector<CItem*>& masters);
// An item worked out again what it derives from its state (a layout pass): within a change
// the change names what it changed; outside one nothing does, and every look is stale.
void LaidOut();

// The bytes all kept looks may hold together (pixels before and after, 8 per pixel); a
// look larger than a quarter of it is never kept.
void SetBudget(std::size_t bytes);
std::size_t Budget();
constexpr std::size_t kDefaultBudget = std::size_t(64) << 20;

struct Statistics {
    std::uint64_t reused = 0;      // paintings that copied a kept look
    std::uint64_t taken = 0;       // looks taken while drawing
    std::size_t bytes = 0;         // pixels held now
    std::size_t looks = 0;         // looks holding pixels now
    std::uint64_t declined = 0;    // looks not taken: the budget was full of looks painted lately
    std::uint64_t cheaper = 0;     // looks given back: using them cost more than drawing
    std::uint64_t pagesReused = 0; // paintings of a page's canvas that copied its kept look
};
Statistics Counters();

// Where the item's drawing can reach (compute's answer), worked out once for each state
// of the item (as its look, made stale by the same changes) and size.
std::optional<CRect> InkBoxOf(CItem& item, const std::function<std::optional<CRect>()>& compute);

// InkBoxOf's kept answers for many items, read at once (one lock and one lookup each): for
// each item, its ink box when one is kept for its current state and size; nothing for the
// others (and for all while a change is open).
std::vector<std::optional<std::optional<CRect>>> KeptInkBoxes(const std::vector<CItem*>& items);

// Whether anything is kept for the item or for an item inside it (a look or an ink box):
// a change can make nothing of an item stale that holds none.
bool HoldsAny(const CItem& item);
// HoldsAny of each item, asked at once (one lock, nothing asked while nothing is kept).
std::vector<bool> HoldingAny(const std::vector<CItem*>& items);

// The item is going away: its look with it. Within a change the item counts as named by
// it (where it stood is drawn again); outside one, a look it held makes every page's look
// stale.
void Forget(const CItem* item);

} // namespace canvas_looks

// Draws the item with the dc's origin at its top-left corner: from its kept look when that
// look is current and the pixels under it are as they were, else by item.Draw, taking the
// look afterwards. inkBox gives, in the item's coordinates, every pixel the item's drawing
// can reach, or nullopt when that is not known (then the item is always drawn).
void DrawItemWithLook(CDC* dc, CItem& item, const std::function<std::optional<CRect>()>& inkBox);

// Draws a page's canvas by draw, with the dc as it stands: from the pixels the page drew
// last when nothing that makes a look stale happened since, the fingerprint (everything the
// page draws that no item's look covers: where its items stand, its own fill, picture, raw
// text and its look, its masters) is the same, the canvas is drawn at the
// same device origin, clip and image size, and the pixels under it are as they were. The
// look is taken by the third paint with the same key (a page repainted once after each
// change never pays for it) and is given back when its first use costs more than drawing
// did. The fingerprint is asked for only where a look is used or taken.
void DrawCanvasWithLook(CDC* dc, const CItem& page, const std::function<std::uint64_t()>& fingerprint,
                        const std::function<void()>& draw);

// Where an item drawn on a page's canvas stands (its box in the canvas's coordinates) and
// where its drawing reaches (in its own coordinates; nullopt: anywhere).
struct CanvasPlace {
    CItem* item = nullptr;
    CRect box;
    std::optional<CRect> ink;
    bool inkKnown = false; // ink asked for
    // What it shows of other items, or what the items it holds show (CItem::ShownKey): a
    // change of that draws it again. 0: nothing.
    std::uint64_t shown = 0;
    // (The page's own place) what else of the page decides its pixels: any change of it
    // draws the page whole.
    std::uint64_t key = 0;
};

// DrawCanvasWithLook, and (KeptState::PageRegions) after a change that named the items it
// changed (and nothing else), the page's pixels of before copied and drawn again only where the named items and
// the items that moved or grew stood and stand now, and where the kinds showing other objects
// stand: a paint after an edit costs what the edit changed. places gives each item drawn on
// the canvas with its box; ink where an item's drawing reaches; drawOnly draws the canvas
// with only the items given (those reaching the region drawn again), in their order.
void DrawCanvasWithLook(CDC* dc, const CItem& page, const std::function<std::uint64_t()>& fingerprint,
                        const std::function<std::vector<CanvasPlace>()>& places,
                        const std::function<std::optional<CRect>(CItem&)>& ink,
                        const std::function<void(const std::vector<CItem*>&)>& drawOnly,
                        const std::function<void()>& draw);
namespace canvas_looks {
// Paints of a page's canvas that drew only where a change named, so far.
std::uint64_t ChangedRegionRedraws();

// For a window that keeps its pixels: where the page's canvas, drawn at origin within clip
// over an image of imageSize, differs from what its look holds (the look taken or redrawn by
// the last whole paint), in device pixels: the region where the items named since, those
// that moved or grew and those showing a changed item stood and stand, a rectangle for each
// (two items far apart make two small rectangles). Nullopt when that is not told: no such
// look, a change naming nothing since, the page's own place or key changed, a named item
// inside an item drawn here or in shownBeside (what the window draws beside the page: its
// bands), an ink not known, or a region covering over half the clip. Named items of other
// pages are the caller's to rule out: the window asks only after an edit that changed items
// of this page alone, and paints whole after any other.
std::optional<QRegion> WindowRegionSince(const CItem& page, const QPoint& origin, const QRect& clip,
                                         const QSize& imageSize,
                                         const std::function<std::vector<CanvasPlace>()>& places,
                                         const std::function<std::optional<CRect>(CItem&)>& ink,
                                         const std::vector<CItem*>& shownBeside);
// The rectangles (each cut at clip) as the region a window repaints: each on its own while
// they are at most kDamageRects (each is drawn on its own), else their bounding box.
constexpr int kDamageRects = 24;
QRegion DamageRegion(const std::vector<QRect>& rects, const QRect& clip);
// While alive (one thread), a window draws a region of itself from scratch: page canvases
// are drawn without their looks, which stay as they are.
class CWindowRegionPaint {
public:
    CWindowRegionPaint();
    ~CWindowRegionPaint();
    CWindowRegionPaint(const CWindowRegionPaint&) = delete;
    CWindowRegionPaint& operator=(const CWindowRegionPaint&) = delete;

private:
    bool m_was;
};
// Region paints of windows so far.
std::uint64_t WindowRegionPaints();
} // namespace canvas_looks
