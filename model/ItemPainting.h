// Shared pieces of the editor painting of items.
#pragma once
#include "framework/core/Geometry.h"
#include "framework/core/Types.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <optional>
#include <vector>

class QString;

class CDC;
class CItem;

// DrawText formats of the text painters: word-wrapped text, and code (no wrapping).
constexpr UINT kTextPaintFlags = 0x8D0;
constexpr UINT kCodePaintFlags = 0x8C0;

// The item's content rectangle in its own coordinates: its box less the insets.
CRect ContentRect(const CItem& item);

// The measured extent of the item's text at a wrap width, in its layout font.
CRect MeasureItemText(const CItem& item, int wrap, bool letterSpacing);

// The room a placed text of automatic width has: from its x to its container's right edge
// as the container last laid it out (the browser shrinks the element to fit it there);
// kNoLayoutEdge for a text in the flow, of another kind or not laid out by a container.
int PlacedTextRoom(const CItem& item);
// The wrap width of a text of automatic width, beside (its insets and icon) left out: the
// room less beside, at least 1; 10000 when nothing bounds it.
int AutoWidthWrap(const CItem& item, int beside);
// The extent of a text of automatic width as the browser shrinks it to fit: its own where
// its container leaves it the room, else wrapped there and as wide as the room (or as its
// longest word, when even that does not fit). measure gives the extent at a wrap width.
CRect AutoWidthExtent(const CItem& item, int beside, const std::function<CRect(int)>& measure);

// Moves a positioned item and sizes it; returns whether width and height changed.
std::pair<bool, bool> PlaceAndSize(CItem& item, int left, int top, int right, int bottom);

// The item's base painting, then its wide text in the layout font and colour inside the
// content rectangle (its left edge moved by leftShift). Text alignment 1 paints right,
// 2 centred, anything else left. With clipToBox the text is cut at the item's box.
void DrawItemText(CItem& item, CDC* dc, UINT flags, bool letterSpacing, int leftShift = 0, bool clipToBox = false);

// Code (PHP, JavaScript) shows nothing in the page: on the canvas its box shows the code,
// cut at the box, so that long lines do not cover what the page shows around it (the
// master's links beside a form's script).
constexpr bool kCodeClippedToBox = true;

// The preview of a like button with its top-left corner at (dx, dy).
void DrawLikeButtonPreview(CDC* dc, int dx, int dy);

// Narrows the clip region to the box (0, 0)-(width, height) of the current coordinates.
void ClipToBox(CDC* dc, int width, int height);

// The item's rectangle (in its parent's coordinates) grown to hold what its text painter
// draws: a text taller or wider than its box runs on past it, and the mouse finds the
// item wherever its text shows.
CRect ItemPaintedBox(CItem& item);

// The lines the item's painter breaks its text into (text, code and paragraph kinds;
// empty for the others), each as it is drawn; widths (when given) receives each line's
// width in pixels, unrounded.
std::vector<QString> ItemTextLines(CItem& item, std::vector<double>* widths = nullptr);

// Paints one item with the origin at its top-left corner, unless nothing it can draw
// reaches the clip box (in the current logical coordinates) of the dc.
void PaintItemAt(CDC* dc, CItem* item, const RECT& clipBox);

// PaintItemAt of each item in turn (null ones left out), what is kept of where they reach
// read for all of them at once.
void PaintItemsAt(CDC* dc, const std::vector<CItem*>& items, const RECT& clipBox);

// The clip box of the dc in its current logical coordinates, for PaintItemAt.
RECT CanvasClipBox(CDC* dc);
// Where the item's drawing reaches, in its own coordinates, as the culling reads it (nullopt:
// anywhere).
std::optional<CRect> CanvasInkBox(CItem& item);

// Skipping items outside the clip is on by default (KeptState::ClipCulling); tests and
// benchmarks read how many items were painted.
namespace canvas_culling {
bool Enabled();
std::uint64_t PaintedItems();
} // namespace canvas_culling
