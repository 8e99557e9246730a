// The rules of the item property commands that the tests check by table.
#pragma once

class CItem;

// The class kind (StyleClassKind) Item/Class offers for an item: CLASS_P for a paragraph ...
// CLASS_TEXTAREA for a text area; -1 when the item's type (or its input or button type) has
// no class kind.
int ClassKindOf(const CItem& item);
// Item/Line Width: the image-drawn kinds take it as their own line width; others on all
// five borders, with the all-sides style made drawn (2) for a width and cleared for none.
void ApplyLineWidth(CItem& item, int width);
