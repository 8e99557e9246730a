// The commands the two text editors' toolbars share (the rich-text editor of a Paragraph
// and the HTML code dialog): one name per command, whichever toolbar shows it.
#pragma once
#include "framework/core/Types.h"

enum : UINT {
    ID_EDIT_CUT_TEXT = 32831,
    ID_EDIT_COPY_TEXT = 32832,
    ID_EDIT_PASTE_PLAIN = 32833,
    ID_EDIT_UNDO_TEXT = 32834,
    ID_TEXT_BOLD = 32835,
    ID_TEXT_ITALIC = 32836,
    ID_TEXT_UNDERLINE = 32837,
    ID_TEXT_COLOR = 32838,
    ID_TEXT_STRIKEOUT = 32850,
    ID_TEXT_TELETYPE = 32961,
    // The seven font sizes, by their points; in HTML they are sizes 1 to 7.
    ID_TEXT_SIZE_7 = 32843,
    ID_TEXT_SIZE_9 = 32845,
    ID_TEXT_SIZE_12 = 32846,
    ID_TEXT_SIZE_13 = 32847,
    ID_TEXT_SIZE_18 = 32848,
    ID_TEXT_SIZE_24 = 32849,
    ID_TEXT_SIZE_36 = 32844,
    ID_TEXT_LINK = 32852,
    ID_TEXT_SPECIAL_CHAR = 32860,
    ID_TEXT_BULLET = 32923,
};
