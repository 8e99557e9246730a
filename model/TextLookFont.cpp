/*
 * Copies a TextLook's weight, style and decoration into a LOGFONT, leaving each font field as it
 * was where the look says NotSet.
 */
#include "model/TextLookFont.h"

void SetTextLook(LOGFONT& font, const TextLook& look)
{
    switch (look.weight) {
    case FontWeight::Bold: font.lfWeight = FW_BOLD; break;
    case FontWeight::Normal: font.lfWeight = FW_NORMAL; break;
    case FontWeight::NotSet: break;
    }
    switch (look.style) {
    case FontStyle::Italic: font.lfItalic = 1; break;
    case FontStyle::Normal: font.lfItalic = 0; break;
    case FontStyle::NotSet: break;
    }
    // Underline and strike-out exclude each other: setting one clears the other, and None clears
    // both. Inherit leaves both fields as they were.
    switch (look.decoration) {
    case TextDecoration::Underline: font.lfUnderline = 1, font.lfStrikeOut = 0; break;
    case TextDecoration::LineThrough: font.lfUnderline = 0, font.lfStrikeOut = 1; break;
    case TextDecoration::None: font.lfUnderline = 0, font.lfStrikeOut = 0; break;
    case TextDecoration::Inherit:
    case TextDecoration::NotSet: break;
    }
}
