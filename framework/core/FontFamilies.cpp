#include "framework/core/FontFamilies.h"

#include <cctype>
#include <cstring>
#include <string>

namespace tessel {

namespace {
// Lowers byte by byte; the cast to unsigned char keeps bytes above 127 valid arguments to tolower.
// A null pointer gives an empty string.
std::string Lower(const char* s)
{
    std::string out;
    for (; s && *s; ++s)
        out += char(std::tolower(static_cast<unsigned char>(*s)));
    return out;
}

// Case-sensitive substring test, so callers pass lowered text and lower-case words.
bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }
} // namespace

// Built on the first call and kept for the program's life, so row pointers handed out by
// FindFontFamily never dangle.
const std::vector<FontFamilyRow>& FontFamilyTable()
{
    // Stand-ins agree with data/fonts.conf (a test holds them together).
    static const std::vector<FontFamilyRow> table = {
        {"Arial", "Helvetica", "Liberation Sans", "sans-serif"},
        {"Arial Black", "Arial Bold, Gadget", "", "sans-serif"},
        {"Arial Narrow", "Liberation Sans Narrow", "", "sans-serif"},
        {"Helvetica", "Arial", "Liberation Sans", "sans-serif"},
        {"Verdana", "Geneva", "DejaVu Sans", "sans-serif"},
        {"Tahoma", "Geneva", "DejaVu Sans", "sans-serif"},
        {"Trebuchet MS", "Helvetica", "DejaVu Sans", "sans-serif"},
        {"Lucida Sans Unicode", "Lucida Grande", "DejaVu Sans", "sans-serif"},
        {"Lucida Grande", "Lucida Sans Unicode", "DejaVu Sans", "sans-serif"},
        {"Segoe UI", "Helvetica Neue", "DejaVu Sans", "sans-serif"},
        {"Calibri", "Carlito", "", "sans-serif"},
        {"Century Gothic", "URW Gothic", "", "sans-serif"},
        {"Franklin Gothic Medium", "", "", "sans-serif"},
        {"Gill Sans MT", "Gill Sans", "", "sans-serif"},
        {"Impact", "Haettenschweiler", "", "sans-serif"},
        {"MS Sans Serif", "Geneva", "", "sans-serif"},
        {"Times New Roman", "Times", "Liberation Serif", "serif"},
        {"Times", "Times New Roman", "Liberation Serif", "serif"},
        {"Georgia", "", "DejaVu Serif", "serif"},
        {"Garamond", "EB Garamond", "", "serif"},
        {"Palatino Linotype", "Book Antiqua, Palatino", "", "serif"},
        {"Book Antiqua", "Palatino Linotype, Palatino", "", "serif"},
        {"Cambria", "Caladea", "", "serif"},
        {"MS Serif", "New York", "", "serif"},
        {"Courier New", "Courier", "Liberation Mono", "monospace"},
        {"Courier", "Courier New", "Liberation Mono", "monospace"},
        {"Lucida Console", "Monaco", "DejaVu Sans Mono", "monospace"},
        {"Consolas", "Menlo", "DejaVu Sans Mono", "monospace"},
        {"Comic Sans MS", "Comic Sans", "Comic Neue", "cursive"},
        {"Brush Script MT", "Brush Script", "", "cursive"},
        {"Lucida Handwriting", "", "", "cursive"},
        {"Monotype Corsiva", "", "", "cursive"},
        {"Symbol", "", "OpenSymbol", "fantasy"},
        {"Wingdings", "", "OpenSymbol", "fantasy"},
        {"Webdings", "", "OpenSymbol", "fantasy"},
    };
    return table;
}

const FontFamilyRow* FindFontFamily(const char* face)
{
    // A null face lowers to an empty string, which matches no row, so the result is null.
    const std::string name = Lower(face);
    // The first row whose lowered face equals the lowered query wins.
    for (const FontFamilyRow& row : FontFamilyTable())
        if (Lower(row.face) == name)
            return &row;
    return nullptr;
}

bool IsGenericFontFamily(const char* name)
{
    // system-ui counts as generic here but has no family of its own in GenericFontFamily.
    static const char* const kGeneric[] = {"serif", "sans-serif", "monospace", "cursive", "fantasy", "system-ui"};
    const std::string n = Lower(name);
    for (const char* g : kGeneric)
        if (n == g)
            return true;
    return false;
}

const char* GenericFontFamily(const char* face)
{
    // The table wins over the name guesses below, so a listed face keeps its row's family even
    // when its name holds one of the keywords.
    if (const FontFamilyRow* row = FindFontFamily(face))
        return row->generic;
    const std::string n = Lower(face);
    // Returns the string literal that matched rather than n's text, because n is destroyed on
    // return. Example: "system-ui" is generic but not in the list below, so it falls through to
    // sans-serif.
    if (IsGenericFontFamily(face)) {
        for (const char* g : {"serif", "sans-serif", "monospace", "cursive", "fantasy"})
            if (n == g)
                return g;
        return "sans-serif";
    }
    // Monospace is tested first, so a name with both "mono" and "serif" is monospace.
    if (Contains(n, "mono") || Contains(n, "courier") || Contains(n, "console") || Contains(n, "code")
        || Contains(n, "typewriter"))
        return "monospace";
    // Tested before "serif" because "sans serif" contains it: "Foo Sans Serif" is sans-serif, not
    // serif.
    if (Contains(n, "sans"))
        return "sans-serif";
    if (Contains(n, "serif") || Contains(n, "times") || Contains(n, "roman") || Contains(n, "garamond")
        || Contains(n, "baskerville"))
        return "serif";
    if (Contains(n, "script") || Contains(n, "hand") || Contains(n, "brush") || Contains(n, "comic"))
        return "cursive";
    // Anything no keyword matches, including an empty or null face, is sans-serif.
    return "sans-serif";
}

} // namespace tessel
