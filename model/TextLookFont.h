// A text's look on the canvas: the same TextLook the CSS writers take (model/HtmlWriting.h),
// read from each record's codes by that record's converter, set on the font the canvas
// draws with. So a code is read in one place for the page and the canvas alike.
#pragma once
#include "framework/core/Gdi.h"
#include "model/HtmlWriting.h"

// The parts of the look that are set: bold or normal weight, italic or upright, one line
// (underline, line-through) or none. A part not set, and an inherited decoration, leave
// the font's own.
void SetTextLook(LOGFONT& font, const TextLook& look);
