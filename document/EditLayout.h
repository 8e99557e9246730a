// What the canvas shows after a change or an undo is what opening the saved project shows:
// the items the change reached are bound to the site's styles and classes and laid out as
// loading lays them out, in the page, band or master that holds them, and the image clones
// measured from them follow.
#pragma once
#include <vector>

class CItem;
class CKJDoc;

// After an object read its old state back (Undo, a cancelled change): the object and
// everything inside it bound again, and its page, band or master laid out.
void LayOutRestored(CKJDoc& doc, CItem& restored);

// At the end of a change: every page, band and master holding one of the touched objects
// (all of them for a change to the whole site) laid out. touched are compared, never read:
// some may be gone.
void LayOutEdited(CKJDoc& doc, const std::vector<CItem*>& touched, bool wholeSite);
