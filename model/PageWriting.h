// The pieces of page writing and painting that the header and footer bands share with
// the page (model/PageWriting.cpp).
#pragma once
#include "framework/core/Types.h"
#include "framework/core/CString.h"

class CDC;
class CGroupItem;
class CItem;
class CPageOutput;

// Whether the site's full-width flag (when there is one) is set.
bool FullWidth(const int* flag);

// The CSS of the item's borders and fill.
CString BorderAndFillCss(const CItem& item);

// The style of the window-wide block around a full-width page or band: centred, with the
// item's borders and fill, and never narrower than the item it holds.
CString FullWidthWrapperStyle(const CGroupItem& item);

// The CSS shared by bands and pages; the band adds its overflow.
CString BlockStyle(const CGroupItem& item, const int* fullWidth, bool band);

// Writes one child of a page or band, its fill's pictures in the page's folder.
void WriteChild(CItem& child, CPageOutput& out);

// The background extent of a page or band on the canvas.
void CanvasExtent(const CGroupItem& item, const int* fullWidth, int contentWidth, int& left, int& right);

// Paints the background of a page or band between left and right, and its border strips.
void PaintBackground(CGroupItem& item, CDC* dc, int left, int right);
