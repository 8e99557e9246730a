// Item/Properties: the dialog of the selected item's kind, run inside one edit scope.
// The kinds are rows of one table by type code (ItemKinds.h: undo text, what follows OK,
// the dialog step); a kind whose dialog step is empty leaves the command disabled for it.
#pragma once
#include "framework/core/CString.h"

#include <functional>

class CItem;
class CEditorContext;
class CKJDoc;

// What follows OK for a kind.
enum PropertySteps : unsigned {
    kStepEmptyDeletes = 1u << 0, // an emptied text deletes the item (Edit/Delete)
    kStepPicture = 1u << 1,      // the rendered picture is drawn again, upload state 0
    kStepFlow = 1u << 2,         // an item in the flow lays its container out again
    kStepNameCleaned = 1u << 3,  // form controls: the HTML name keeps letters, digits, "_"
    kStepLateSnapshot = 1u << 4, // the snapshot is taken by the dialog step after its OK
    kStepCopyLook = 1u << 5,     // the look goes to the other selected items of the kind
};

// One run of a kind's dialog. The step fills the dialog from the item (or lends it the
// item), runs it and, on OK, copies the values back; it returns the dialog's result.
// Kinds with kStepLateSnapshot call BeginEdit after OK and before the first change.
struct PropertiesRun {
    CEditorContext& view;
    CItem& item;
    std::function<void()> BeginEdit;
    bool severalSelected = false;         // more than one selected item in the container
    bool defaultLinkStyleChanged = false; // the Link dialog changed the site's link style
    bool exportJpeg = false;              // the Image dialog's "Export as JPEG"
};
using PropertiesDialog = std::function<int(PropertiesRun& run)>;

// The command itself (also what double-click, Enter and Space post).
void RunItemProperties(CEditorContext& view);

// The Link dialog (insert and properties alike) changed the site's link style: every page
// and the stylesheet show it, as one change of the whole site.
void ApplyLinkStyleChange(CKJDoc& doc);
