// What an edit or an Undo changed, made once at its end by the edit history: the canvas's
// looks, the window's region, the site tree, the modified mark and the views read this value,
// and nothing else decides.
#pragma once
#include <vector>

class CItem;

struct EditChange {
    // The project's bytes changed: the views are told (an edit that left them as they were
    // tells nothing and records no step).
    bool changed = false;
    // The update hint the views get.
    long hint = 0;
    // Whether IsModified changed its answer.
    bool modifiedChanged = false;
    // The page, band or master whose items alone changed: nothing of the site, the styles,
    // its own settings or anything outside its record; else null (the change reaches further,
    // or what it reached is not known).
    const CItem* container = nullptr;
    // The looks of the canvas gone stale: every one, or only those of items (each named by
    // the edit, new, or found by comparing its bytes; an item taken away was named as it went).
    bool everyLook = true;
    std::vector<CItem*> items;

    // The container whose items alone changed, each of them named: the window repaints only
    // where they stood and stand.
    const CItem* NamedItemsOf() const { return everyLook ? nullptr : container; }
};
