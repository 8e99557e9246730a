// One row per item kind: what the Insert and Form menus and Item/Properties know of it. The
// insert commands (InsertCommands.cpp) and Item/Properties (ItemProperties.cpp) both read
// these rows; tests replace a row's dialog steps.
#pragma once
#include "editor/commands/InsertCommands.h"
#include "editor/commands/ItemProperties.h"

#include <vector>

// How an insert command names its new item: not at all, before its dialog, or after it
// (so that a cancelled insert draws no name).
enum InsertNaming { kNoName, kNameBefore, kNameAfter };

// One Insert or Form command that makes an item of its row's kind through the insert
// skeleton (InsertCommands.cpp): make, preset, name, dialog, snapshot, lay out, add. Rows
// name their fields (`{.id = ID_INSERT_FACEBOOK, .pattern = "Facebook%d", ...}`) and leave
// out those that keep the value below.
struct InsertRow {
    unsigned id = 0;
    const char* pattern = nullptr; // "Input%d"; null when the item keeps an empty name
    InsertNaming nameAt = kNoName;
    int element = -1; // element style index, -1 for the base style
    const char* undo = nullptr;
    bool place = true;  // handed to AddItemToPage
    bool dialog = true; // the kind's insert step must be there before the command is enabled
    void (*before)(CEditorContext&, CItem&) = nullptr; // presets before the name and the dialog
    void (*after)(CEditorContext&, CItem&) = nullptr;  // after the layout, before it is added
    bool (*accept)(CEditorContext&, CItem&) = nullptr; // after the dialog: false drops the item
};

struct ItemKind {
    int type;           // the item's type code
    const char* undo;   // Item/Properties' undo text, stored untranslated
    unsigned steps = 0; // what follows Item/Properties' OK (PropertySteps)
    // An Insert or Form command of its own that makes one from files or values
    // (InsertCommandsFiles.cpp: images, buttons, galleries, sliders, tables, new forms); 0
    // when none does.
    unsigned commandId = 0;
    // The insert's dialog step on the new item; a command that needs one is disabled
    // while it is empty.
    InsertDialog insert = {};
    // A command that builds the item from its dialog's answers instead (Form/New Form).
    NewItemBuilder build = {};
    // Item/Properties' dialog step; empty leaves the command disabled for the kind.
    PropertiesDialog properties = {};
    // The Insert and Form commands that make one through the insert skeleton, each a
    // variant of the kind (Shape, Tab and Gradient are shapes).
    std::vector<InsertRow> inserts = {};
};

// Every kind, ordered by type code.
std::vector<ItemKind>& ItemKinds();
// The row of a type code, or null (pages, bands, site files, masters, pictures).
ItemKind* FindItemKind(int type);
// The row of the kind an Insert or Form command makes, or null.
ItemKind* FindInsertKind(unsigned id);
