// Item/Properties for the gallery, table, slider, menu, form, form field and small item
// kinds: how each of these dialogs is driven on its item. Each kind's row in the editor's
// table of kinds (editor/commands/ItemKinds.cpp) names its function here. The caller holds
// the edit scope (snapshot before, Cancel puts back) and lays the item out after OK.
#pragma once

class CItem;
class CKJDoc;
class CPage;
class QWidget;

// What a dialog below answers for an item of another kind: it opens nothing.
inline constexpr int kNoItemDialog = -1;

// Runs one kind's dialog on the item: IDOK or IDCANCEL, kNoItemDialog for an item of
// another kind. page is where field names must be unique (null: the whole project).
// Dialogs that work on plain members have them copied back after OK only.
using ItemDialogRun = int (*)(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);

namespace item_dialogs {
// Form fields: their names are checked against the page.
int ListField(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int FormButton(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int TextAreaField(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int CheckBox(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int RadioChoice(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
// Dialogs lent the item (and the document where they take one).
int DatePicker(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int Text(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int Email(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int Shape(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int Form(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int Gallery(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int Table(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int Slider(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int Menu(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
// Dialogs on copies of plain members.
int PreformattedText(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int YouTube(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
int VideoStream(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent);
} // namespace item_dialogs
