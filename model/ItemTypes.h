// Type codes of the website model: the first field of every record and the key by which
// archives, the clipboard, the editor and the site tree tell the kinds apart.
#pragma once
#include <span>

enum ItemType : int {
    ITEM_PAGE = 1,
    ITEM_GROUP = 2,
    ITEM_PARAGRAPH = 3,
    ITEM_INPUT_FIELD = 4,
    ITEM_LIST_CONTROL = 5,
    ITEM_SUBMIT_BUTTON = 6,
    ITEM_TEXT_AREA = 7,
    ITEM_CHECK_BOX = 8,
    ITEM_RADIO_CHOICE = 9,
    ITEM_LINK = 10,
    ITEM_ARTISTIC_TEXT = 11,
    ITEM_PREFORMATTED_TEXT = 12,
    ITEM_IMAGE = 13,
    ITEM_TEXT = 14,
    ITEM_HEADING = 15,
    ITEM_IMAGE_BUTTON = 16,
    ITEM_FORM = 17,
    ITEM_YOUTUBE = 18,
    ITEM_GOOGLE_MAP = 19,
    ITEM_VIDEO_STREAM = 20,
    ITEM_SHAPE = 21,
    ITEM_FLASH = 22,
    ITEM_MARQUEE = 23,
    ITEM_PHP = 24,
    ITEM_GALLERY = 25,
    ITEM_IMAGE_CLONE = 26,
    ITEM_AUDIO_STREAM = 27,
    ITEM_GIF = 28,
    ITEM_MENU = 29,
    ITEM_EMAIL = 30,
    ITEM_PAYPAL = 31,
    ITEM_DATE_PICKER = 32,
    ITEM_LIST = 33,
    ITEM_TABLE = 34,
    ITEM_HTML = 35,
    ITEM_EXTERNAL_WEBSITE = 36,
    ITEM_SYMBOL = 37,
    ITEM_HEADER_FOOTER = 38,
    ITEM_FILE_RECORD = 39,
    ITEM_JAVASCRIPT = 40,
    ITEM_SLIDER = 41,
    ITEM_MASTER = 42,
    ITEM_LIKE_BUTTON = 43,
    ITEM_FACEBOOK = 44,
    ITEM_EXTERNAL_IMAGE = 45,
    ITEM_CATEGORIES = 46,
    ITEM_PICTURE = 47,
};

class CItem;

// Yes/no properties of a kind, for code that asks them of a type code.
enum ItemTrait : unsigned {
    // Lays its children out in a div of its own and takes none of the base style's box:
    // pages, bands, masters, groups, forms and sliders.
    kTraitContainer = 1u << 0,
    // An item on a page holding children that a group lays out with it (groups, forms,
    // sliders).
    kTraitHoldsChildren = 1u << 1,
    // Its element in the page's flow takes its style's vertical margins from the
    // stylesheet: text blocks (paragraphs, headings, preformatted text, the paragraphs
    // around links, list boxes, players and maps), a check box's caption box and the form
    // controls of the element styles (of the buttons, submit buttons only). The others
    // stand in a plain div or a table, or are inline elements whose vertical margins the
    // browser leaves out.
    kTraitStyleMargins = 1u << 2,
    // At automatic width it fills its container's inner width (paragraphs, groups, forms;
    // headings in the flow).
    kTraitFillsWidth = 1u << 3,
    // Shown from a rendered picture; the clipboard can carry it as an Image Clone.
    kTraitPicture = 1u << 4,
    // What an Image Clone may show.
    kTraitCloneSource = 1u << 5,
    // Its look shows another item of the project (a clone its source's picture and name):
    // drawn again when that item changed (CItem::ShownKey). Menus and category lists draw
    // their own entries only.
    kTraitShowsOthers = 1u << 6,
    // Item/Link and the click actions can make it a link (the page writes it inside an
    // anchor or gives it an onclick).
    kTraitLinkable = 1u << 7,
    // Takes the keyboard focus in the browser, so Item/Tab Index applies to it.
    kTraitTabIndex = 1u << 8,
    // Flows as a picture or player on a line of text (an inline element in a block): the
    // browser sets it on the text's baseline, so its line is at least a text line high and
    // keeps the text's descent under it.
    kTraitOnTextLine = 1u << 9,
    // Flows as an inline element in a block of its own (CItem::WriteTextBoxStyle): the block
    // spans the line, so the item is placed across as the block's text.
    kTraitInTextBox = 1u << 10,
    // A form control whose box holds its border, as the browser's control box does.
    kTraitBoxHoldsBorder = 1u << 11,
    // Runs on the server: inserting one makes its page a ".php" page.
    kTraitRunsPhp = 1u << 12,
    // Where its drawing puts ink is measured by drawing it (its texts, marks and pictures are
    // placed by its own rules and may run past its box).
    kTraitInkByDrawing = 1u << 13,
    // A form field the form's validation script checks.
    kTraitValidatedField = 1u << 14,
    // A form control a label element names by its id (a check box holds its caption, a
    // radio choice is a table of several controls).
    kTraitLabelled = 1u << 15,
    // A form control the browser reports focus and blur of (On Focus, On Blur).
    kTraitFocusEvents = 1u << 16,
    // A form control the browser reports a change of (On Change).
    kTraitChangeEvent = 1u << 17,
    // An embedded player: the page's mouse events do not reach it (no On Click, On Over).
    kTraitPlayer = 1u << 18,
    // Placed at automatic width, its box is as wide as its text up to its container's right
    // edge, where the text wraps: an element placed absolutely shrinks to fit what is left
    // of its container (texts, headings, links, mail links).
    kTraitWrapsAtEdge = 1u << 19,
};

// What a type code is: one row per code.
struct ItemTypeRow {
    int type;
    const char* name; // the name descriptions start with (untranslated); "" for none
    // Makes an empty object of the code before its record is read; null for codes not made
    // from their code.
    CItem* (*make)();
    unsigned traits; // ItemTrait flags
};

// Every type code from ITEM_PAGE (1) to the last, in code order: row i is code i + 1.
std::span<const ItemTypeRow> ItemTypeRows();
// The row of a code; null outside 1..ItemTypeRows().size().
const ItemTypeRow* FindItemTypeRow(int type);
// Whether the code's kind has all the traits given; false for codes without a row.
bool ItemTypeHas(int type, unsigned traits);

// The name an item's description starts with (untranslated); empty for codes without one.
const char* GetItemTypeName(int type);
