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

// Yes/no properties of a kind that the editor's commands and the kind's item menu ask: a
// command is enabled for a kind, and the item menu offers it, by the same trait.
enum ItemKindTrait : unsigned {
    // The text style commands apply: Font, Text Color, Larger and Smaller Font, Bold,
    // Italic, Underline (and the item menu's Default Font and Normal Text, or Default Link).
    kKindTextStyle = 1u << 0,
    // Draws its text into its picture from a font description: Item/Font opens the
    // platform's font dialog on it.
    kKindFontPicture = 1u << 1,
    // Its text colour is drawn into its picture: Text Color draws the picture again.
    kKindColorPicture = 1u << 2,
    // Its outline is drawn into its picture: Line Width and Line Color set the picture's.
    kKindFramePicture = 1u << 3,
    // The toolbar's text alignment applies also when it is placed, not flowing.
    kKindTextAlign = 1u << 4,
    // Item/Bullet applies.
    kKindBullet = 1u << 5,
    // The Image menu's effects apply (angle, shadow, fade-out, invert).
    kKindEffects = 1u << 6,
    // Its box is its picture's: Item/Resize keeps its centre, the Image menu turns and
    // flips it.
    kKindPictureBox = 1u << 7,
    // Image/Convert to Bitmap applies.
    kKindConvertible = 1u << 8,
    // Image/Merge takes it.
    kKindMergeable = 1u << 9,
    // Image/Over Color applies (a link's hover colours are in its dialog).
    kKindOverColor = 1u << 10,
    // Its over colour is a shift of its drawn look, chosen with the colour picker.
    kKindOverShift = 1u << 11,
    // Item/Resize opens with "Keep proportions" ticked.
    kKindKeepsProportions = 1u << 12,
    // A picture read from a file: its item menu offers the Image menu's adjustments.
    kKindPhoto = 1u << 13,
    // Its item menu offers Change Image, Crop, Rotate and Flip.
    kKindPictureEntries = 1u << 14,
    // Its text is drawn in the site's link style: its item menu offers Default Link.
    kKindLinkStyled = 1u << 15,
    // The canvas's context menu has no popup for it (the right button shows nothing); every
    // other kind has its popup there (editor/ViewContextMenu.h).
    kKindNoItemMenu = 1u << 16,
};

struct ItemKind {
    int type;            // the item's type code
    const char* undo;    // Item/Properties' undo text, stored untranslated
    unsigned steps = 0;  // what follows Item/Properties' OK (PropertySteps)
    unsigned traits = 0; // ItemKindTrait flags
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
// Whether the kind of a type code has all the traits given; false for codes without a row.
bool KindHas(int type, unsigned traits);
// The row of the kind an Insert or Form command makes, or null.
ItemKind* FindInsertKind(unsigned id);
