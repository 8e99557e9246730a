// One row per item kind: what the Insert and Form menus and Item/Properties know of it. The
// insert commands (InsertCommands.cpp) and Item/Properties (ItemProperties.cpp) both read
// these rows; tests replace a row's dialog steps.
#pragma once
#include "editor/commands/InsertCommands.h"
#include "editor/commands/ItemProperties.h"

#include <vector>

struct ItemKind {
    int type;         // the item's type code
    const char* undo; // Item/Properties' undo text, stored untranslated
    unsigned steps;   // what follows Item/Properties' OK (PropertySteps)
    // The Insert or Form command that makes one (the first, when several make variants of
    // it); 0 when none does.
    unsigned insertId;
    // The insert's dialog step on the new item; a command that needs one is disabled
    // while it is empty.
    InsertDialog insert;
    // A command that builds the item from its dialog's answers instead (Form/New Form).
    NewItemBuilder build;
    // Item/Properties' dialog step; empty leaves the command disabled for the kind.
    PropertiesDialog properties;
};

// Every kind, ordered by type code.
std::vector<ItemKind>& ItemKinds();
// The row of a type code, or null (pages, bands, site files, masters, pictures).
ItemKind* FindItemKind(int type);
// The row of the kind an Insert or Form command makes, or null.
ItemKind* FindInsertKind(unsigned id);
