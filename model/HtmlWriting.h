// Small helpers shared by every HTML/CSS writer: colours as CSS text. Escaping lives in
// model/Escaping.h.
#pragma once
#include "framework/core/CString.h"
#include "framework/core/Colors.h"
#include "framework/core/Types.h"

#include <initializer_list>

// "#RRGGBB", upper-case, from a COLORREF (red in the low byte; the high byte is ignored).
CString ColorToHtml(COLORREF color);
// '0'-'9', 'A'-'F' for 0-15; a space for any other value.
char HexDigit(int n);

// A local picture path as a "file://" address: an absolute path ("/home/a b.png") or a
// drive path of an old project ("C:\My Pictures\a.png", backslashes or slashes) becomes
// "file:///..." with '/' between the parts and every byte other than letters, digits and
// "/-._~" percent-encoded ('#', '%', '?', blanks, non-ASCII); the drive's colon stays.
// Anything else (an address, a relative path) gives an empty text.
CString LocalPathToFileUrl(const char* path);
// An address as the user typed or chose it, with a local path made a "file://" address by
// the rule above; any other text (a web address, a relative path, and "//host/..." which
// in an address field is a web address without its scheme) stays as it is. Every field
// that takes a picture's address stores it this way.
CString LocalPathToFileAddress(const CString& source);

// ---------------------------------------------------------------- a text's look as CSS
// Records store italic, bold and decoration as small codes whose meaning differs from record
// to record; each record converts its codes below and every writer goes through TextLookCss,
// so the CSS text of a look is written in one place.

enum class FontStyle { NotSet, Normal, Italic };
enum class FontWeight { NotSet, Normal, Bold };
enum class TextDecoration { NotSet, Inherit, None, Underline, LineThrough };

// A part that is not set writes nothing.
struct TextLook {
    const char* faces[2] = {nullptr, nullptr}; // font-family when either is non-empty (CssFontList order)
    int sizePt = 0;                            // font-size in points when not 0
    COLORREF color = tessel::kColorUnset;
    COLORREF background = tessel::kColorUnset;
    FontStyle style = FontStyle::NotSet;
    FontWeight weight = FontWeight::NotSet;
    TextDecoration decoration = TextDecoration::NotSet;
};

enum class TextLookPart : char { Face, Size, Color, Background, Style, Weight, Decoration };

// The declarations of `look` that are set, in the order the writer lists them (writers have
// kept different orders, and generated sites stay as they were), each as "name:value;"
// followed by `separator`.
CString TextLookCss(const TextLook& look, std::initializer_list<TextLookPart> order, const char* separator = "");
// One declaration with its ';' ("font-style:italic;"), empty when not set.
const char* FontStyleCss(FontStyle style);
const char* FontWeightCss(FontWeight weight);
const char* TextDecorationCss(TextDecoration decoration);

// Italic and bold codes of items, text styles, link styles, classes, menus and link lists:
// 1 set, 0 explicitly normal, anything else (2: as inherited) not written.
FontStyle FontStyleFromCode(int code);
FontWeight FontWeightFromCode(int code);
// Check boxes that only ever add italic or bold (table rows and columns, menu entries).
FontStyle FontStyleFromFlag(bool italic);
FontWeight FontWeightFromFlag(bool bold);

// Decoration codes, one converter per record that stores them.
// Items (CItem, the marquee): 1 underline, 2 line-through, 3 none, else not written.
TextDecoration ItemDecoration(int code);
// Link styles, menu levels, a link list's heading, text runs: 0 none, 1 underline, 2 line-through.
TextDecoration LinkStyleDecoration(int code);
// Style classes: 0 inherit, 1 none, 2 underline, 3 line-through.
TextDecoration ClassDecoration(int code);
// A link item's hover look: 1 none, 2 underline, 3 line-through, else not written.
TextDecoration LinkHoverDecoration(int code);
// A table's header row: 1 underline, 2 line-through, else not written.
TextDecoration TableHeaderDecoration(int code);

// ---------------------------------------------------------------- text alignment
// Records store alignment in three numberings; each converts its codes below and every
// writer of `text-align` goes through TextAlignCss.
enum class TextAlign { NotSet, Left, Right, Center, Justify };

// "text-align:center;", empty when not set. `property` is the name written: the inline
// text box's block has always spelled it "Text-align" (CSS names ignore case), and
// generated sites stay as they were.
CString TextAlignCss(TextAlign align, const char* property = "text-align");

// "letter-spacing:3px;", empty for 0 (the records' "normal").
CString LetterSpacingCss(int pixels);

// Items (CItem's own style): 1 right, 2 center, 3 justify, 4 left, else not written.
TextAlign ItemTextAlign(int code);
// The paragraph or block around a list box, a player or a link list: 0 left, 1 right,
// 2 center, else not written.
TextAlign BlockTextAlign(int code);
// Table cells, rows and columns: 1 left, 2 center, 3 right, else not written.
TextAlign TableCellAlign(int code);
