// Each menu's commands live in their own file and register their handlers on the editor.
#pragma once

class CEditorContext;
class CPage;
class CSiteObject;
class QByteArray;

// Edit menu: Undo.
void RegisterEditCommands(CEditorContext& view);
// A change already made in the current container: the project marked modified and the
// pages showing the container sent again, without an undo step.
void MarkPageChanged(CEditorContext& view);

// View menu: Center, Browser Frame, Mobile Device Frame, Next/Previous Page, Grid.
void RegisterViewCommands(CEditorContext& view);
// The Grid dialog's values applied (OK), the steps kept within the grid's bounds; posts
// Insert/Rulers when guides are newly wanted and the project has none.
void ApplyGridSettings(CEditorContext& view, int gridOn, int guidesOn, int gridX, int gridY);

// Insert/Rulers, Insert/Margins and the Ruler popup: Move, Duplicate, Delete.
void RegisterGuideCommands(CEditorContext& view);

// Edit menu: Cut, Copy, Paste, Delete, Duplicate, Group, Ungroup, Group as Form, Clone to
// Page, Select All; files dropped on the canvas.
void RegisterClipboardCommands(CEditorContext& view);
// Pastes an item stream from untrusted bytes; false (a message shown, nothing changed)
// when it is damaged.
bool PasteItemBytes(CEditorContext& view, const QByteArray& bytes, bool rename);

// Item/Resize and the Align menu: position, alignment, distribution, stacking, flow order,
// the entered box's size and the overlapping order.
void RegisterArrangeCommands(CEditorContext& view);
// Insert and Form menus (item insertion): every new item, galleries, sliders, tables and
// attached files.
void RegisterInsertCommands(CEditorContext& view);
// Item formatting and Style commands (FormatCommands.cpp); Action menu and Send Form Data
// To (ActionCommands.cpp).
void RegisterFormatCommands(CEditorContext& view);
void RegisterActionCommands(CEditorContext& view);
// Page and Website menus, View/View Source and View Styles, Preview Online.
void RegisterPageCommands(CEditorContext& view);

// The site tree's own commands: folder or file Rename, file Delete, texture Delete.
void RegisterSiteCommands(CEditorContext& view);
// A node chosen in the site tree: a page shown, a master entered, a texture shown alone;
// a double click on a page opens Page Setup, on a file its Reload/Delete choice.
void OnSiteTreeSelChanged(CEditorContext& view, CSiteObject* object);
void OnSiteTreeDblClk(CEditorContext& view, CSiteObject* object);

// Insert/Background (page and all-pages backgrounds) and the page's code: JavaScript, Raw
// HTML, Raw PHP, Raw HEAD.
void RegisterPageBackgroundCommands(CEditorContext& view);

// Image menu (live adjustments, shadow, fade-out, turns, invert, conversion, merge, clone,
// change, crop, angle, over colour) and Edit/Paste Into.
void RegisterImageCommands(CEditorContext& view);
// Item/Properties and the item property commands of the Item, Style, Action and Form
// menus (ItemProperties.cpp, ItemCommands.cpp).
void RegisterItemCommands(CEditorContext& view);

// Shows the object's node as the site tree's caret (no page change of its own).
void SelectTreeNode(CEditorContext& view, const CSiteObject* object);
// Whether the site tree's node of the page shows its label and kind as they stand.
bool SiteTreeShowsPage(const CEditorContext& view, const CPage* page);
