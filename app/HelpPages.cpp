// The command pages of the help. Each menu of the project window becomes one page; each
// of its entries a section with what the command does, when it is disabled and its keys.
// What a command does comes from the prose below, else from the status-bar prompt of
// the string table; when it is disabled, from the prose, else from its menu's rule.
#include "app/HelpPages.h"

#include "app/AppResources.h"
#include "model/Escaping.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

// One help entry for a command. A null does falls back to the command's status-bar prompt, and a
// null disabled falls back to the rule of its menu.
struct Prose {
    UINT id;
    const char* does;
    const char* disabled; // null: the menu's rule
};

// The text shown for commands that are never greyed; it is also the rule for any menu that
// MenuRule does not list.
constexpr const char* kAlways = "Never.";
// The rule that MenuRule gives the "Item" and "Align" menus, and that many prose entries also name
// directly.
constexpr const char* kNoSelection = "When no item is selected.";
constexpr const char* kFewerThanTwo = "When fewer than two items are selected.";
// The commands of the page itself, greyed while the view shows something else.
constexpr const char* kNotOnPage =
    "While a group, form, band or master is entered, or a site picture is shown instead of a page.";
// For commands that need a page but still work inside groups, forms, bands and masters.
constexpr const char* kNoPageShown = "While a site picture is shown instead of a page.";
// The "Image" menu's rule; ID_IMAGE_CHANGE and ID_IMAGE_CROP name it directly as well.
constexpr const char* kOneImage = "Unless exactly one image is selected, or a site picture is shown.";
// Shared by the image commands that work on every picture-like kind, not only on images.
constexpr const char* kPictureKinds =
    "Unless the selected item is an image, shape, artistic text, image button or symbol.";
// Shared by the mouse-event actions: players take no action for those events.
constexpr const char* kMouseEvents =
    "When no item is selected, or the selected item is a player (YouTube, video, audio, map, Flash), which "
    "keeps the mouse to itself.";

// Every command whose prompt says too little, or whose rule differs from its menu's.
const Prose kProse[] = {
    {ID_FILE_NEW, "Opens a new project with one page, ready to fill.", kAlways},
    {ID_FILE_OPEN_PROJECT, "Opens one or more saved projects (.kjproj), each in its own window.", kAlways},
    {ID_WEBSITE_WIZARD, "Builds a whole site with pages, menu, pictures and a contact form from a few choices.",
     kAlways},
    {ID_FILE_TEMPLATES, "Opens one of the ready template sites as a new, unsaved project.", kAlways},
    {ID_FILE_CLOSE, "Closes the project window; asks to save changes first.", kAlways},
    {ID_FILE_SAVE,
     "Saves the project; a new project asks for a file name first. The first save after opening keeps a copy of "
     "the file it replaces.",
     kAlways},
    {ID_FILE_SAVE_AS, "Saves the project under a new name and keeps working on the new file.", kAlways},
    {ID_LAUNCH_FTP, "Starts the FTP explorer, to see and manage the files on your web server.", kAlways},
    {ID_FILE_MRU_FILE1, "The projects opened last: choose one to open it again.",
     "When no project has been opened yet."},
    {ID_APP_EXIT, "Quits the designer; asks to save every changed project first.", kAlways},
    {ID_EDIT_UNDO, "Takes back the last change; the entry names it.", "When there is nothing to undo."},
    {ID_EDIT_CUT, "Moves the selected items to the clipboard.", kNoSelection},
    {ID_EDIT_COPY, "Copies the selected items to the clipboard, to paste them on any page or project.", kNoSelection},
    {ID_EDIT_PASTE, "Puts the items, text or picture of the clipboard on the page.",
     "When the clipboard holds nothing the page can take."},
    {ID_EDIT_PASTE_INTO, "Fills the selected image with the picture on the clipboard, scaled to cover its box.",
     "Unless exactly one image is selected and the clipboard holds a picture."},
    {ID_EDIT_DELETE, "Removes the selected items.", kNoSelection},
    {ID_EDIT_DUPLICATE, "Makes a copy of the selected items beside them.", kNoSelection},
    {ID_EDIT_GROUP, "Puts the selected items into one group that moves as a whole.", kFewerThanTwo},
    {ID_EDIT_UNGROUP, "Puts the items of the selected group back on the page.",
     "Unless exactly one group is selected."},
    {ID_EDIT_GROUP_AS_FORM, "Puts the selected fields into one form that is sent together.", kFewerThanTwo},
    {ID_EDIT_CLONE_TO_PAGE, "Copies the selected item to the same place on other pages you choose.",
     "When no item of the page is selected or the site has one page."},
    {ID_EDIT_SELECT_ALL, "Selects every item of the page or of the open group.", kAlways},
    {ID_VIEW_TOOLBAR, "Shows or hides the toolbars.", kAlways},
    {ID_VIEW_STATUS_BAR, "Shows or hides the status bar at the bottom of the window.", kAlways},
    {ID_VIEW_CENTER, "Shows the page in the middle of the window.", kAlways},
    {ID_VIEW_BROWSER_FRAME, "Draws a browser window around the page, as a visitor sees it.", kAlways},
    {ID_VIEW_MOBILE_FRAME, "Draws a phone around the page, to check how it fits a small screen.", kAlways},
    {ID_VIEW_GRID, "Sets the grid items snap to and the guides.", kAlways},
    {ID_VIEW_NEXT_PAGE, nullptr,
     "When the current page is the last of its folder in the site tree, or a site picture is shown instead of a "
     "page."},
    {ID_VIEW_PREVIOUS_PAGE, nullptr,
     "When the current page is the first of its folder in the site tree, or a site picture is shown instead of a "
     "page."},
    {ID_VIEW_SOURCE, "Shows the HTML the page is published as.", kAlways},
    {ID_VIEW_STYLES, "Shows the site's style sheet as it is published.", kAlways},
    {ID_VIEW_RAW_CSS, "Adds your own CSS rules to the site's style sheet.", kAlways},
    {ID_VIEW_WORD_COUNT, "Counts the words and characters of the page and of the whole site.", kAlways},
    {ID_FORM_NEW, "Inserts a ready contact form with the fields you choose, sent to you by mail.", nullptr},
    {ID_FORM_TAB_INDEX, "Sets the order in which the Tab key visits the fields of a form.",
     "Unless exactly one item that takes the keyboard is selected: a form field, a link or a Flash movie."},
    {ID_PAGE_INSERT, "Adds a new page to the site, with the layout of the current page.", kAlways},
    {ID_PAGE_INSERT_MASTER, "Adds a master: a layer of items shown on every page that uses it.", kNoPageShown},
    {ID_PAGE_DELETE, "Removes the current page after asking; while a master is entered, the master.",
     "When the site has only one page, or while a group, form or band is entered or a site picture is shown."},
    {ID_PAGE_SETUP, "Sets the page's title, size, background and masters.",
     "While a form or slider is entered, or a site picture is shown instead of a page."},
    {ID_PAGE_TITLE, "Sets the page's title, description and keywords that search engines read.",
     "While a master is entered, or a site picture is shown instead of a page."},
    {ID_PAGE_RENAME_MOVE,
     "Changes the page's file name and whether it is written as PHP, and moves it to another folder.", kNotOnPage},
    {ID_PAGE_HEADER_FOOTER, "Chooses the header and footer bands the page shows.", kNotOnPage},
    {ID_PAGE_WIDTH, "Changes the width of every page of the site.", kAlways},
    {ID_PAGE_HEIGHT, "Changes the height of the current page.", kNoPageShown},
    {ID_PAGE_MARGIN, "Sets the space between the browser's edge and the page.", kAlways},
    {ID_PAGE_BORDERS, "Sets the lines around the page.", kNoPageShown},
    {ID_PAGE_PADDING, "Sets the space between the page's edge and its items.", kNoPageShown},
    {ID_PAGE_JAVASCRIPT, "Edits JavaScript code that runs when the page loads.", kNotOnPage},
    {ID_PAGE_RAW_HTML, "Adds your own HTML at the end of the page.", kNotOnPage},
    {ID_PAGE_RAW_PHP, "Adds PHP code that the server runs before it sends the page.", kNotOnPage},
    {ID_PAGE_RAW_HEAD, "Adds your own lines to the page's head (meta tags, scripts, fonts).", kNotOnPage},
    {ID_PAGE_PREVIEW, "Shows the published page in the designer's preview window.", kAlways},
    {ID_PAGE_PREVIEW_BROWSER, "Writes the site into a preview folder and opens the page in your web browser.", kAlways},
    {ID_WEBSITE_UPLOAD, "Sends the files that changed since the last upload to your web server by FTP.", kAlways},
    {ID_WEBSITE_UPLOAD_ALL, "Sends every file of the site to your web server again.", kAlways},
    {ID_WEBSITE_LOGIN, "Sets the FTP server, user name, password and server folder the upload uses.", kAlways},
    {ID_WEBSITE_BROWSE, "Opens the published site at its web address in your browser.", kAlways},
    {ID_EXPORT_TO_FOLDER, "Writes every page, picture and script of the site into a folder you choose.", kAlways},
    {ID_FOLDER_INSERT, "Adds a folder to the site tree; pages moved into it are published in that folder.", kAlways},
    {ID_WEBSITE_LAYOUT, "Sets how the pages stand in the browser: centred, stretched, their background.", kNotOnPage},
    {ID_WEBSITE_STRINGS, "Keeps named texts (company, phone) that items show wherever the name is written.", kAlways},
    {ID_WEBSITE_STATISTICS, "Adds a visitor statistics code to every page.", kAlways},
    {ID_WEBSITE_SETTINGS, "Sets the web address of the site, a title added to every page's title and the language.",
     kAlways},
    {ID_STYLE_DEFAULT_FONT, "Sets the font, size and colour of every text that has no style of its own.", kAlways},
    {ID_STYLE_DEFAULT_LINK, "Sets how links look, and how they look under the mouse.", kAlways},
    {ID_STYLE_PREFORMATTED, "Sets the look of preformatted texts.", kAlways},
    {ID_STYLE_BUTTON, "Sets the look of form buttons.", kAlways},
    {ID_STYLE_COMBO, "Sets the look of drop down lists and list choices.", kAlways},
    {ID_STYLE_CLASSES, "Defines style classes that items share by name (Item/Class).", kAlways},
    {ID_ITEM_PROPERTIES, "Opens every setting of the selected item in its own dialog.", kNoSelection},
    {ID_ITEM_RENAME, "Changes the item's name (its id in the page, without spaces), tooltip, anchor and cursor.",
     kNoSelection},
    {ID_ITEM_CLASS, "Gives the selected items a style class.", kNoSelection},
    {ID_ITEM_FONT, nullptr,
     "When no selected item has a text to style (pictures, groups, forms and players have none)."},
    {ID_ITEM_TEXT_COLOR, nullptr,
     "When no selected item has a text to style (pictures, groups, forms and players have none)."},
    {ID_ITEM_RESIZE, "Sets the size of the selected items by numbers.", kNoSelection},
    {ID_ITEM_BACKGROUND, "Sets the colour, gradient or picture behind the selected items.", kNoSelection},
    {ID_ITEM_BORDERS, "Sets the lines around the selected items.", kNoSelection},
    {ID_ITEM_PADDING, "Sets the space between an item's edge and its content.", kNoSelection},
    {ID_ITEM_MARGINS, "Sets the space around items that flow in the page.", "Unless a flowing item is selected."},
    {ID_ITEM_BULLET, "Gives text, link and list items a picture before each line.",
     "Unless a text, link, list or categories item is selected."},
    {ID_ITEM_FILL_COLOR, "Sets the fill of the selected shapes and boxes.", kNoSelection},
    {ID_ITEM_LINE_COLOR, "Sets the colour of the outline of the selected shapes.", kNoSelection},
    {ID_ITEM_LINE_WIDTH_NONE, "Sets the width of the outline of the selected shapes; None removes it.", kNoSelection},
    {ID_ITEM_RADIUS, "Rounds the corners of the selected items.", kNoSelection},
    {ID_ITEM_OPACITY, "Makes the selected items partly transparent.", kNoSelection},
    {ID_ITEM_COLUMNS, "Sets the text of a paragraph in several columns.", "Unless a paragraph is selected."},
    {ID_ITEM_BOX_SHADOW, "Casts a shadow under the selected items.", kNoSelection},
    {ID_ITEM_TEXT_SHADOW, "Casts a shadow under the letters of the selected items.", kNoSelection},
    {ID_ITEM_VIEW_SOURCE, "Shows the HTML of the selected item.", kNoSelection},
    {ID_ARRANGE_POSITION, "Sets the place of the selected item by numbers, or puts it in the page's flow.",
     kNoSelection},
    {ID_ARRANGE_CENTER_ON_PAGE, "Moves the selected items to the middle of the page.", kNoSelection},
    {ID_ARRANGE_FIT_TO_PAGE, "Makes the selected item as wide as the page.", kNoSelection},
    {ID_ARRANGE_SEND_TO_BACK, "Puts the selected items behind the others.", kNoSelection},
    {ID_ARRANGE_BRING_TO_FRONT, "Puts the selected items in front of the others.", kNoSelection},
    {ID_ARRANGE_OVERLAPPING, "Takes the selected items out of the flow: they keep their place and may overlap.",
     kNoSelection},
    {ID_ARRANGE_ADD_TO_FLOW, "Puts the selected items in the page's flow: they follow one another like text.",
     "When no item is selected, or every selected item is in the flow already."},
    {ID_ACTION_ONCLICK, "Sets what happens when a visitor clicks the item: show, hide, move or run script.",
     kMouseEvents},
    {ID_ACTION_LINK, "Sets where the item leads: a page, a file, a picture, an address or a mail.",
     "When no item is selected, or a selected item cannot lead anywhere (form fields, players, embedded pages)."},
    {ID_ACTION_ON_LOAD, "Sets what happens when the page loads.", kNotOnPage},
    {ID_IMAGE_CHANGE, "Replaces the picture of the selected item with another file, keeping its place.", kOneImage},
    {ID_IMAGE_CLONE, "Uses the picture of another item of the site for the selected one.", kPictureKinds},
    {ID_IMAGE_CROP, "Cuts the edges off the selected picture.", kOneImage},
    {ID_IMAGE_MERGE, "Draws the selected pictures into one.",
     "When fewer than two items are selected, or one of them is no image, shape, artistic text or image button."},
    {ID_IMAGE_CONVERT_TO_BITMAP, "Turns the selected text or shape into a picture that can be edited as one.",
     "Unless the selected item is a shape, artistic text, image button or symbol."},
    {ID_ACTION_ON_OVER, "Sets what happens when the mouse comes over the item.", kMouseEvents},
    {ID_ACTION_ON_OUT, "Sets what happens when the mouse leaves the item.", kMouseEvents},
    {ID_ACTION_ON_UP, "Sets what happens when the mouse button is let go over the item.",
     "Always: no action is defined for it yet."},
    {ID_ACTION_ON_FOCUS, "Sets what happens when the form field gets the keyboard.",
     "Unless the selected item is an input field, text area, list choice, check box or radio choice."},
    {ID_ACTION_ON_BLUR, "Sets what happens when the form field loses the keyboard.",
     "Unless the selected item is an input field, text area, list choice, check box or radio choice."},
    {ID_ACTION_ON_CHANGE, "Sets what happens when the value of the form field changes.",
     "Unless the selected item is an input field, text area, list choice or submit button."},
    {ID_ARRANGE_LEFT, "Lines up the left edges of the selected items; a lone item goes to the edge of its page or box.",
     nullptr},
    {ID_ARRANGE_CENTER,
     "Lines up the centres of the selected items across; a lone item goes to the middle of its page or box.", nullptr},
    {ID_ARRANGE_RIGHT,
     "Lines up the right edges of the selected items; a lone item goes to the edge of its page or box.", nullptr},
    {ID_ARRANGE_TOP, "Lines up the top edges of the selected items; a lone item goes to the edge of its page or box.",
     nullptr},
    {ID_ARRANGE_MIDDLE,
     "Lines up the middles of the selected items down the page; a lone item goes to the middle of its page or box.",
     nullptr},
    {ID_ARRANGE_BOTTOM,
     "Lines up the bottom edges of the selected items; a lone item goes to the edge of its page or box.", nullptr},
    {ID_ARRANGE_SPACE_ACROSS, "Puts the same space between the selected items from left to right.", kFewerThanTwo},
    {ID_ARRANGE_SPACE_DOWN, "Puts the same space between the selected items from top to bottom.", kFewerThanTwo},
    {ID_IMAGE_ROTATE_CW, "Turns the selected picture a quarter turn clockwise.", nullptr},
    {ID_IMAGE_ROTATE_CCW, "Turns the selected picture a quarter turn anticlockwise.", nullptr},
    {ID_IMAGE_ROTATE_180, "Turns the selected picture upside down.", nullptr},
    {ID_IMAGE_FLIP_HORIZONTAL, "Mirrors the selected picture left to right.", nullptr},
    {ID_IMAGE_FLIP_VERTICAL, "Mirrors the selected picture top to bottom.", nullptr},
    {ID_IMAGE_ANGLE, "Turns the selected picture by any angle.", kPictureKinds},
    {ID_IMAGE_CONTRAST, "Changes the contrast and brightness of the selected picture.", nullptr},
    {ID_IMAGE_HUE, "Shifts the colours of the selected picture around the colour wheel.", nullptr},
    {ID_IMAGE_SATURATION, "Makes the colours of the selected picture stronger or paler.", nullptr},
    {ID_IMAGE_INVERT, "Turns the colours of the selected picture into their opposites.", kPictureKinds},
    {ID_IMAGE_REMOVE_BACKGROUND, "Makes the background colour of the selected picture transparent.", nullptr},
    {ID_IMAGE_SHADOW, "Casts a shadow under the selected picture.", kPictureKinds},
    {ID_IMAGE_FADEOUT, "Fades the edges of the selected picture into the page.", kPictureKinds},
    {ID_IMAGE_OVER_COLOR, "Sets a colour the picture takes when the mouse comes over it.",
     "Unless the selected item is an image, shape, artistic text, image button, symbol or link."},
    {ID_BACKGROUND_PAGE, "Sets the colour, gradient or picture behind the current page.", kNoPageShown},
    {ID_BACKGROUND_MASTER, "Sets the background of the master the current page uses.", kNotOnPage},
    {ID_WINDOW_CASCADE, "Arranges the project windows so they overlap.", kAlways},
    {ID_WINDOW_TILE_HORZ, "Arranges the project windows side by side.", kAlways},
    {ID_HELP_CONTENTS, "Opens this help in your web browser.", kAlways},
    {ID_GETTING_STARTED, "Opens the tutorial project, a small site that teaches the designer page by page.", kAlways},
    {ID_HELP_EXAMPLES, "Opens a project of the examples folder.", kAlways},
    {ID_BROWSE_BACKUPS,
     "Opens the folder of the copies the designer keeps of a project's file before its first save after opening.",
     kAlways},
    {ID_HELP_LIKE_IT, "Opens the designer's page on a social network.", kAlways},
    {ID_APP_ABOUT, "Shows the designer's version and copyright.", kAlways},
};

// When the commands of a menu are disabled, unless the prose says otherwise.
const char* MenuRule(const CString& menu)
{
    // Keys are menu titles as MenuEntryText returns them, so "&Item" matches "Item". A menu named
    // here needs that exact title at the top level, because Disabled passes the page title and not
    // a submenu prefix.
    static const std::map<std::string, const char*> rules = {
        {"Item", kNoSelection},
        {"Align", kNoSelection},
        {"Image", kOneImage},
    };
    const auto it = rules.find(menu.GetString());
    // Every other menu uses kAlways.
    return it == rules.end() ? kAlways : it->second;
}

// One menu command as it appears in the help: its menu path text, its command ID and the keys
// written after the tab in the menu text.
struct Entry {
    CString text;
    UINT id = 0;
    CString keys;
};

struct MenuPage {
    CString title;
    std::vector<Entry> entries;
    // IDs already collected for the page; a command that appears twice gets only one section.
    std::set<UINT> ids;
};

// Walks a menu tree depth first and flattens it. For example, an entry "&Left\tCtrl+L" inside a
// submenu "&Align" becomes the text "Align: Left" with the keys "Ctrl+L".
void Collect(const std::vector<CMenu::Item>& items, const CString& prefix, MenuPage& page)
{
    for (const CMenu::Item& item : items) {
        // Separators have no command and get no section.
        if (item.separator)
            continue;
        // A submenu adds its own name to the prefix and contributes its entries, but no section of
        // its own.
        if (item.isPopup || !item.popup.empty()) {
            Collect(item.popup, prefix + MenuEntryText(item.text) + ": ", page);
            continue;
        }
        // The first occurrence of an ID wins. The project menu is collected first, so its wording
        // is kept when the main menu repeats a command.
        if (!page.ids.insert(item.id).second)
            continue;
        Entry e;
        e.text = prefix + MenuEntryText(item.text);
        e.id = item.id;
        const int tab = item.text.Find('\t');
        if (tab >= 0)
            e.keys = item.text.Mid(tab + 1);
        page.entries.push_back(e);
    }
}

// Lists the menu's keys first, then each accelerator of the same command whose text is not already
// listed, for example "<kbd>Ctrl+S</kbd>, <kbd>F12</kbd>".
CString KeysOf(const Entry& e, const std::vector<CMenu::Accel>& accelerators)
{
    std::vector<CString> keys;
    if (!e.keys.IsEmpty())
        keys.push_back(e.keys);
    for (const CMenu::Accel& a : accelerators)
        if (a.id == e.id && std::find(keys.begin(), keys.end(), CString(a.keys)) == keys.end())
            keys.push_back(a.keys);
    CString out;
    for (const CString& k : keys)
        out += (out.IsEmpty() ? "" : ", ") + CString("<kbd>") + HtmlEscape(k.GetString()) + "</kbd>";
    // A command without any keys still gets a value, "None.", instead of an empty line.
    return out.IsEmpty() ? CString("None.") : out;
}

// Finds the "what it does" text. Numbered families come first, then the prose table, then the
// status-bar prompt; empty when none of them has text.
CString Does(UINT id)
{
    // the numbered entries of one kind share their text
    if (id > UINT(ID_ITEM_LINE_WIDTH_NONE) && id <= UINT(ID_ITEM_LINE_WIDTH_NONE) + 10)
        return "Sets the outline of the selected shapes to that width.";
    // The six heading levels share one sentence, and this check comes before the prose table, so
    // prose written for them would never be shown.
    if (id >= UINT(ID_STYLE_HEADING1) && id <= UINT(ID_STYLE_HEADING6))
        return "Sets the font, size and colour of every heading of that level.";
    for (const Prose& p : kProse)
        if (p.id == id && p.does)
            return p.does;
    CString prompt;
    // Only the part before the newline is the prompt: "Copies the selection\nCopy" gives "Copies
    // the selection.". A string without a newline is used whole.
    if (AfxLoadString(id, prompt)) {
        const int end = prompt.Find('\n');
        // A string that starts with a newline has no prompt text and falls through to the empty
        // result.
        if (end != 0) {
            prompt = end > 0 ? prompt.Left(end) : prompt;
            return prompt + ".";
        }
    }
    return CString();
}

// The prose wins when it names a rule; entries with a null rule, and commands not in the table,
// take their menu's rule.
const char* Disabled(UINT id, const CString& menu)
{
    for (const Prose& p : kProse)
        if (p.id == id && p.disabled)
            return p.disabled;
    return MenuRule(menu);
}

// Builds one complete HTML page with CRLF line endings. menus holds every page title, so the
// navigation links to every menu page, this one included.
CString PageText(const MenuPage& page, const std::vector<CMenu::Accel>& accelerators, const std::vector<CString>& menus)
{
    // Escaped once and used in both the title element and the heading.
    const CString title = HtmlEscape(page.title.GetString());
    CString s = "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n<title>The "
        + title
        + " menu - Tessel Web Designer Help</title>\r\n<link rel=\"stylesheet\" href=\"help.css\">\r\n</head>\r\n<body>\r\n"
          "<nav aria-label=\"Menus\"><a href=\"index.htm\">Contents</a>";
    for (const CString& m : menus)
        s += " | <a href=\"" + HelpPageOfMenu(m) + "\">" + HtmlEscape(m.GetString()) + "</a>";
    s += "</nav>\r\n<main>\r\n<h1>The " + title + " menu</h1>\r\n";
    for (const Entry& e : page.entries) {
        const CString does = Does(e.id);
        // Each section's id is "cmd" followed by the command ID, which gives other pages a fixed
        // anchor to link to.
        s += CString::Formatted("<section id=\"cmd%u\">\r\n<h2>", e.id) + HtmlEscape(e.text.GetString())
            + "</h2>\r\n<p>" + HtmlEscape(does.GetString()) + "</p>\r\n<p><b>Disabled:</b> "
            + HtmlEscape(Disabled(e.id, page.title)) + "</p>\r\n<p><b>Keys:</b> " + KeysOf(e, accelerators)
            + "</p>\r\n</section>\r\n";
    }
    s += "</main>\r\n</body>\r\n</html>\r\n";
    return s;
}

} // namespace

// Turns raw menu text into display text: the keys after the tab are cut off, every '&' is removed
// and a trailing "..." is dropped. "Save &As...\tCtrl+Shift+S" gives "Save As".
CString MenuEntryText(const CString& text)
{
    CString out = text;
    const int tab = out.Find('\t');
    if (tab >= 0)
        out = out.Left(tab);
    out.Remove('&');
    // The length check keeps a text of exactly "..." as it is.
    if (out.GetLength() > 3 && out.Right(3) == "...")
        out = out.Left(out.GetLength() - 3);
    return out;
}

// Derives the file name of a menu's help page, for example "&Arrange Items" gives
// "menu-arrange-items.htm". PageText and WriteHelpPages both use it, so links and files always
// agree.
CString HelpPageOfMenu(const CString& menuText)
{
    CString name = MenuEntryText(menuText);
    name.MakeLower();
    name.Replace(" ", "-");
    return "menu-" + name + ".htm";
}

namespace {

// The project window's menus hold the menus of the window without a project but for a few
// entries, which join the page of their menu.
std::vector<MenuPage> MenuPages()
{
    // The menus are built from the resources, so those are loaded first; this lets the help be
    // generated without a running start-up.
    LoadAppResources();
    std::vector<MenuPage> pages;
    const CMenu project = MakeProjectMenu();
    const CMenu main = MakeMainMenu();
    // The project menu comes first, so the pages follow its order; a main-menu popup with the same
    // title merges into the existing page, and a new title is appended at the end.
    for (const CMenu* menu : {&project, &main})
        for (const CMenu::Item& popup : menu->items) {
            const CString title = MenuEntryText(popup.text);
            auto it = std::find_if(pages.begin(), pages.end(), [&](const MenuPage& p) { return p.title == title; });
            if (it == pages.end()) {
                // The index of the new page is the last one, so the iterator is taken again after
                // push_back instead of being kept across the reallocation.
                pages.push_back(MenuPage{title, {}, {}});
                it = pages.end() - 1;
            }
            Collect(popup.popup, CString(), *it);
        }
    return pages;
}

} // namespace

// Lists each command that Does leaves empty, as "menu: entry (id)", so gaps in the prose and
// prompts can be found before pages are written.
std::vector<CString> CommandsWithoutHelpText()
{
    std::vector<CString> missing;
    for (const MenuPage& p : MenuPages())
        for (const Entry& e : p.entries)
            if (Does(e.id).IsEmpty())
                missing.push_back(p.title + ": " + e.text + CString::Formatted(" (%u)", e.id));
    return missing;
}

bool WriteHelpPages(const CString& folder)
{
    const std::vector<MenuPage> pages = MenuPages();
    // Accelerators come from the project menu alone, because its menus hold nearly all commands of
    // the window without a project.
    const CMenu project = MakeProjectMenu();
    std::vector<CString> titles;
    for (const MenuPage& p : pages)
        titles.push_back(p.title);
    // The folder must end with a separator, since each page name is appended to it directly; a
    // folder that cannot be created fails before any page is written.
    if (!QDir().mkpath(folder.ToQString()))
        return false;
    // a command with neither prose nor prompt would have an empty section: refuse it
    bool ok = CommandsWithoutHelpText().empty();
    for (const MenuPage& p : pages) {
        QFile f((folder + HelpPageOfMenu(p.title)).ToQString());
        const QByteArray bytes = QByteArray(PageText(p, project.accelerators, titles).GetString());
        // The write comes before "&& ok", so every page is attempted even after an earlier
        // failure; the result is true only when every page wrote all of its bytes.
        ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && ok;
    }
    return ok;
}
