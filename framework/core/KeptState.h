// Every state the drawing path keeps between paints to skip work, in one list: what it
// holds, its bound, what makes it stale and its switch. A kept state is only a shortcut:
// with it off the canvas is painted, and text measured, to the same pixels and sizes.
//
// One switch turns every shortcut off at once (SetAllOff): "the reference paint" is a
// paint with it set. The running designer starts with it set when the environment holds
// TESSEL_NO_KEPT_STATE=1 (any other value, or none, leaves the shortcuts on). Each
// shortcut also has its own switch (Set): a shortcut is used only while both are on.
//
// Adding a kept state: a row in kKeptStates below (its name, bound and what makes it
// stale), a value of KeptState, and the check On(KeptState::...) where it is used; the
// tests walk the list (tests/framework/core/KeptStateTest.cpp) and hold the reference paint.
#pragma once

#include <array>
#include <cstddef>

enum class KeptState {
    ItemLooks,         // model/CanvasLooks: each item's pixels before and after it drew
    PageLooks,         // model/CanvasLooks: the whole canvas of a page as it was drawn
    InkBoxes,          // model/CanvasLooks: where each item's drawing reaches
    LookSpares,        // model/CanvasLooks: the memory of dropped looks' pixels
    RawFonts,          // framework/core/Gdi: raw fonts set to a size, for scaled glyph runs
    DeviceFonts,       // framework/core/Dc: the Qt font and metrics of each font record
    InternedFonts,     // model/Item: the last font record interned, per thread
    SparePixelBlocks,  // framework/core/PackedBitmap: large pixel blocks given back
    TextLayouts,       // framework/core/Dc: the lines DrawText broke a text into
    RichLayouts,       // model/TextRuns: the measured height of rich texts
    ScrollBarPictures, // model/ControlGlyphs: the picture of a text area's scroll bar
    ClipCulling,       // model/ItemPainting: items outside the clip are not drawn
    DirectPixels,      // framework/core/Dc: pictures written into the image's rows
    WindowRegions,     // editor/KJView: after an edit, the window repaints only where it changed
    PageRegions,       // model/CanvasLooks: a page's look drawn again only where a change named
    Count
};

struct KeptStateRow {
    KeptState state;
    const char* name;
    const char* bound;   // what it may hold at most
    const char* staleBy; // what makes an entry stale, and how the key or a drop covers it
};

// clang-format off
inline constexpr std::array<KeptStateRow, std::size_t(KeptState::Count)> kKeptStates{{
    {KeptState::ItemLooks, "item looks",
     "64 MB of pixels in all (canvas_looks::SetBudget), one look at most a quarter",
     "an edit of the item, of anything inside it or of the group around it (the edit's end names them); "
     "any edit for kinds that show other objects; any change that names nothing (site settings, text "
     "styles, undo, a layout outside an edit); keyed on the item's size and pixel parity, used only "
     "over the pixels it was taken over"},
    {KeptState::PageLooks, "page looks",
     "two pages, each at most a quarter of the item looks' budget",
     "every change that makes any item look stale; keyed on the page's fingerprint (where its, its "
     "masters' and its clones' items stand; its own fill, picture, raw text, text font, colour and "
     "alignment, insets and strips; its masters' own fills), the device origin, clip and image size, "
     "used only over the pixels it was taken over"},
    {KeptState::InkBoxes, "ink boxes",
     "one per item that holds a look",
     "as item looks; keyed on the item's size"},
    {KeptState::LookSpares, "look-memory spares",
     "two blocks, each at most an eighth of the looks' budget",
     "holds memory only, never pixels read back: cannot be stale"},
    {KeptState::RawFonts, "kept raw fonts",
     "48 per thread",
     "keyed on the font engine (face, style and size of the glyphs laid out) and the pixel size asked for"},
    {KeptState::DeviceFonts, "device fonts",
     "256 per thread (then all dropped)",
     "keyed on the font record's bytes, its page-text size, the device scale and the letter spacing"},
    {KeptState::InternedFonts, "interned fonts",
     "one per distinct font record of the session; the last one per thread",
     "keyed on the font record's bytes: a record never changes once interned"},
    {KeptState::SparePixelBlocks, "spare pixel blocks",
     "4 blocks of 48 MB in all, each unmapped after 5 s unused",
     "holds memory only: a block is written whole before it is read"},
    {KeptState::TextLayouts, "text layouts",
     "4 M characters per thread",
     "keyed on the device font, the text, the wrapping and tab flags and, for wrapped text, the width; "
     "the width a placed text wraps at is worked out again when it moves or its container's width "
     "changes (its room is noted when laid out)"},
    {KeptState::RichLayouts, "rich layouts",
     "8 MB of keys per thread",
     "keyed on the text, its runs, its item-wide format and the width"},
    {KeptState::ScrollBarPictures, "scroll-bar pictures",
     "64 per thread (then all dropped)",
     "keyed on the bar's height and the pen's style and colour"},
    {KeptState::ClipCulling, "clip culling",
     "holds nothing of its own; reads the ink boxes",
     "as ink boxes"},
    {KeptState::DirectPixels, "direct pixels",
     "holds nothing",
     "holds nothing: pictures drawn one device pixel a unit are copied row by row rather than by the painter"},
    {KeptState::WindowRegions, "window regions",
     "holds nothing of its own: the window keeps its pixels, and the page's look where its items stood",
     "an edit that changed only items of the page shown (no site, style, band or master change, nothing "
     "unnamed) repaints the region where they and the selection's handles stood and stand; any other "
     "change, a scroll or a page's own change repaints the whole window"},
    {KeptState::PageRegions, "page regions",
     "holds nothing of its own: the page's look, and where each item stood when it was taken",
     "after changes that named only items (an item taken away named as it goes), the look's pixels are "
     "copied and the page drawn again where those items and the ones that moved or grew stood and stand; "
     "a change of the page's own settings (its key), one naming nothing or a region over half the clip "
     "draws the page whole"},
}};
// clang-format on

namespace kept_state {

// Whether the shortcut is used now: its own switch and the one switch both on. Cheap
// (two relaxed loads): asked on every use.
bool On(KeptState state);
// The shortcut's own switch; on by default.
void Set(KeptState state, bool on);
// The one switch: every shortcut off while set (the reference paint), whatever their own
// switches say. Unset by default, set from the start by TESSEL_NO_KEPT_STATE=1.
void SetAllOff(bool off);
bool AllOff();
// The row of the list for state.
const KeptStateRow& Row(KeptState state);

// While alive, every shortcut is off (the reference paint); the one switch is put back as
// it was after.
class CReferencePaint {
public:
    CReferencePaint() : m_was(AllOff()) { SetAllOff(true); }
    ~CReferencePaint() { SetAllOff(m_was); }
    CReferencePaint(const CReferencePaint&) = delete;
    CReferencePaint& operator=(const CReferencePaint&) = delete;

private:
    bool m_was;
};

} // namespace kept_state
