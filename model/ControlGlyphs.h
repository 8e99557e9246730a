// Form-control preview glyphs: small arrows as closed outlines around (x, y) with the
// selected pen, and scroll bars along an item's right or bottom edge (length 0: the
// item's own height or width).
#pragma once

class CDC;
class CItem;

void DrawArrowGlyph(CDC* dc, int x, int y);
void DrawRightArrowGlyph(CDC* dc, int x, int y);
void DrawUpArrowGlyph(CDC* dc, int x, int y);
void DrawLeftArrowGlyph(CDC* dc, int x, int y);
void DrawVertScrollBar(const CItem& item, CDC* dc, int height);
void DrawHorzScrollBar(const CItem& item, CDC* dc, int width);
