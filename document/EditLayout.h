// What the canvas shows after a change or an undo is what opening the saved project shows:
// the items the change reached are bound to the site's styles and classes and laid out as
// loading lays them out, and the image clones measured from them follow.
#pragma once
#include <vector>

class CGroupItem;
class CItem;
class CKJDoc;

// The project's trees: its pages, header bands, footer bands and masters, in that order.
std::vector<CGroupItem*> ProjectRoots(const CKJDoc& doc);

// After an object read its old state back (Undo, a cancelled change): the object and
// everything inside it bound again and laid out.
void LayOutRestored(CKJDoc& doc, CItem& restored);

// After items were read back and laid out in their places (an Undo that put back only the
// items its step changed): the clones showing one of them, or an item inside one, measured
// again; no other. holder: the group or form holding them, its state read back in place
// (laid out already), stacked again in the flows it lies in.
void LayOutClonesOf(CKJDoc& doc, const std::vector<CItem*>& items, CItem* holder = nullptr);

// At the end of a change: each touched item laid out as its container lays it out, the
// containers it flows in stacked again, and the clones showing it measured again. touched
// are compared before they are read: some may be gone, and pages, bands and masters are
// left to the commands that change them whole. A page, band or master touched whole counts
// as changed throughout (its clones measured again) only when the change named nothing else:
// no other item touched, none taken away (tookItemsAway). holder: a group or form among
// touched that the change named only as the holder of the other items it touched or took
// away; its own state is as it was, so it is stacked again (its flow and the flows it lies
// in), not laid out whole (each of its items would be measured anew and count as changed).
void LayOutEdited(CKJDoc& doc, const std::vector<CItem*>& touched, bool tookItemsAway, const CItem* holder = nullptr);

// Items a change put into group (a paste, copies): each bound to the site's styles and laid
// out as group lays out a child, then group's flow stacked again; the rest stands as it
// stood. A page whose layout still waits is laid out whole first.
void LayOutAdded(CKJDoc& doc, CGroupItem& group, const std::vector<CItem*>& added);

// The containers object lies in, outermost first: its page, band or master, the groups and
// forms around it, a slider and its slide. Empty for a page, band or master and for an
// object the project does not hold.
std::vector<CItem*> ContainersOf(const CKJDoc& doc, const CItem& object);
