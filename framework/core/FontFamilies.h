// What a browser may show when a face is missing: for each face pages are made with, the
// faces other systems have in its place, the stand-in this system draws it with (the same
// as data/fonts.conf) and the generic CSS family it belongs to.
#pragma once

#include <vector>

namespace tessel {

struct FontFamilyRow {
    const char* face;
    const char* alternatives; // faces of other systems, ", " separated; may be empty
    const char* standIn;      // the installed face fonts.conf maps it to; may be empty
    const char* generic;      // serif, sans-serif, monospace, cursive or fantasy
};

// The table, one row per known face.
const std::vector<FontFamilyRow>& FontFamilyTable();
// The row of a face (case-insensitive), null when the face is not in the table.
const FontFamilyRow* FindFontFamily(const char* face);
// The generic CSS family of a face: the table's, else guessed from its name
// ("... Mono" monospace, "... Serif" serif, "... Script" cursive), else sans-serif.
const char* GenericFontFamily(const char* face);
// Whether name is one of CSS's generic family keywords.
bool IsGenericFontFamily(const char* name);

} // namespace tessel
