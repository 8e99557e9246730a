/*
 * Dialogs for the project's style classes: a list that creates, edits and deletes them, a chooser
 * for the element kind a new class applies to, the class editor with its CSS preview, the
 * hover-style editor and a class picker. DClass edits a copy of the class and writes it back only
 * at OK. DOverStyle, opened from DClass, edits that same copy. The free functions at the end run
 * these dialogs inside an edit scope. After a change they rebind item classes, lay the affected
 * items out again, and mark their pages and the stylesheet as changed. Background editing goes
 * through a replaceable ClassFillEditor.
 */
#include "dialogs/ClassDialogs.h"
#include "dialogs/Background.h"

#include "controls/ColorControl.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/Item.h"
#include "model/WString.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace {
// The list row is Custom, so the builder callback in the DClassList constructor makes it; Edit and
// Delete sit beside New.
const DlgControl kClassListControls[] = {
    {DClassList::kList, DlgKind::Custom, nullptr, nullptr, 0},
    {DClassList::kNew, DlgKind::Button, "New Class", nullptr, 0},
    {DClassList::kEdit, DlgKind::Button, "Edit", nullptr, kDlgBeside},
    {DClassList::kDelete, DlgKind::Button, "Delete", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "Close", nullptr, kDlgDefault},
};
// The row order here is what ClassKindOfRow and ClassRowOfKind map: the first rows follow the kind
// numbers, and the last two are the text area and the select.
const DlgControl kNewClassControls[] = {
    {IDC_STATIC, DlgKind::Static, "This class will apply to:", nullptr, 0},
    {DNewClass::kAppliesTo, DlgKind::List, nullptr,
     ". (All objects with this class name)|p. (Paragraphs)|span. (Text)|h1. (Heading 1)|h2. (Heading 2)|"
     "h3. (Heading 3)|h4. (Heading 4)|h5. (Heading 5)|h6. (Heading 6)|pre. (Preformatted text)|form. (Form)|"
     "img. (Image, Artistic Text, 3D button)|ahref. (Link)|div. (Header, Footer, Group, HTML)|"
     "input.text. (Input Field)|input.password. (Password Field)|input.submit. (Submit Button)|"
     "input.reset. (Reset Button)|input.radio. (Radio)|input.checkbox. (Checkbox)|textarea. (Text Area)|"
     "select. (List, Combobox, Date)",
     0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// kCss is Custom: the DClass constructor's builder callback makes it a read-only, plain-text
// preview of the class's CSS.
const DlgControl kClassControls[] = {
    {IDC_STATIC, DlgKind::Static, "Class Name:", nullptr, 0},
    {DClass::kName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DClass::kBackground, DlgKind::Button, "Background", nullptr, 0},
    {DClass::kMargins, DlgKind::Button, "Margins", nullptr, kDlgBeside},
    {DClass::kPaddings, DlgKind::Button, "Paddings", nullptr, kDlgBeside},
    {DClass::kBorders, DlgKind::Button, "Borders", nullptr, kDlgBeside},
    {DClass::kFont, DlgKind::Button, "Font", nullptr, kDlgBeside},
    {DClass::kOver, DlgKind::Button, "Over", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "CSS:", nullptr, 0},
    {DClass::kCss, DlgKind::Custom, nullptr, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The underline combo's empty first entry is index 0, matching a hover decoration of 0; entries 1
// to 3 are the decorations that DDX_CBIndex reads and writes.
const DlgControl kOverStyleControls[] = {
    {DOverStyle::kFontColor, DlgKind::Color, "Font Color", nullptr, kDlgNoColor},
    {DOverStyle::kBorderColor, DlgKind::Color, "Border Color", nullptr, kDlgNoColor},
    {DOverStyle::kBold, DlgKind::Check, "Bold", nullptr, 0},
    {DOverStyle::kItalic, DlgKind::Check, "Italic", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Underline:", nullptr, 0},
    {DOverStyle::kUnderline, DlgKind::Combo, nullptr, "|no underline|underlined|strike-through", kDlgBeside},
    {DOverStyle::kBackground, DlgKind::Button, "Background", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// An editable combo, so the user can type a class name that no listed class has.
const DlgControl kSelectClassControls[] = {
    {IDC_STATIC, DlgKind::Static, "Class:", nullptr, 0},
    {DSelectClass::kClass, DlgKind::EditCombo, nullptr, nullptr, kDlgBeside},
    {DSelectClass::kNewClass, DlgKind::Button, "New Class", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// A function-local static, so SetClassFillEditor replaces the editor for every later call; the
// default reports true only when the background editor ends with IDOK.
ClassFillEditor& FillEditor()
{
    // The background editor by default; tests put their own in its place.
    static ClassFillEditor editor = [](CFillStyle& fill, CKJDoc* doc, const CString& caption, QWidget* parent) {
        // A class fill lives only in the stylesheet, so only the stylesheet counts as changed.
        return EditFill(doc, &fill, caption.GetString(), parent, FillTarget::Stylesheet()) == IDOK;
    };
    return editor;
}

// The items of the project that use a class: bound to it, or naming it while bound to none.
std::vector<CItem*> ItemsUsingClass(CKJDoc& doc, const CStyleClass& styleClass, const CString& name)
{
    CItemList all;
    doc.CollectAllItems(all);
    std::vector<CItem*> out;
    // An item bound to another class is skipped even if its name matches; the empty-name test
    // keeps unbound items with no class name out.
    for (CItem* item : all)
        if (item->m_pStyleClass == &styleClass
            || (item->m_pStyleClass == nullptr && !name.IsEmpty() && item->m_strClass == name))
            out.push_back(item);
    return out;
}

// The items take their class again, lay out again, and their pages count as changed.
void RefreshItems(CEditScope& scope, const std::vector<CItem*>& items)
{
    // Layout is recalculated before Touch so that the page is marked with the item's new layout.
    for (CItem* item : items) {
        item->RecalcLayout();
        scope.Touch(item);
    }
    // The stylesheet is marked even when no item uses the class, since the class's own CSS
    // changed.
    scope.TouchStylesheet();
}
} // namespace

const DlgTemplate kClassListTemplate{300, "Class", true, kClassListControls};
const DlgTemplate kNewClassTemplate{296, "New Class", true, kNewClassControls};
const DlgTemplate kClassTemplate{297, "Class", true, kClassControls};
const DlgTemplate kOverStyleTemplate{321, "Over Style", false, kOverStyleControls};
const DlgTemplate kSelectClassTemplate{301, "Select Class", true, kSelectClassControls};

namespace {
// The first rows stand for the kinds of their own number (CLASS_ANY to CLASS_INPUT_CHECKBOX);
// the colour, date and file inputs have no row, so the text area and the select come next.
constexpr int kRowsOfOwnKind = CLASS_INPUT_COLOR;
// With no row of their own, the colour, date and file inputs push the text area and the select up
// to the rows right after the own-kind rows.
constexpr int kTextAreaRow = kRowsOfOwnKind;
constexpr int kSelectRow = kRowsOfOwnKind + 1;
static_assert(kSelectRow + 1 == kNewClassRows);
} // namespace

// Maps a New Class row to a class kind, or to -1 for any row outside the list.
int ClassKindOfRow(int row)
{
    if (row >= 0 && row < kRowsOfOwnKind)
        return row;
    if (row == kTextAreaRow)
        return CLASS_TEXTAREA;
    if (row == kSelectRow)
        return CLASS_SELECT;
    return -1;
}

// Used as the list's icon index; any kind with no row of its own, negative ones included, shows
// the text-input icon.
int ClassRowOfKind(int kind)
{
    if (kind >= 0 && kind < kRowsOfOwnKind)
        return kind;
    if (kind == CLASS_TEXTAREA)
        return kTextAreaRow;
    if (kind == CLASS_SELECT)
        return kSelectRow;
    return CLASS_INPUT_TEXT; // the colour, date and file inputs
}

// The name goes through the wide-string ASCII conversion, then keeps only ASCII letters and
// digits, dropping digits until a letter has been kept. For example, an ASCII form "9a-1" becomes
// "a1", and "123" becomes empty, which DClass::OnOK rejects.
CString FilterClassName(const CString& typed)
{
    CWString wide;
    wide.FromAnsi(typed.GetString());
    CString ascii;
    wide.ToAsciiName(ascii);
    CString out;
    for (int i = 0; i < ascii.GetLength(); ++i) {
        const char c = ascii[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        // A CSS class name cannot begin with a digit.
        if (letter || (digit && !out.IsEmpty()))
            out += c;
    }
    return out;
}

// The class passed as self is skipped, so an edited class can keep its own name; with null, every
// class counts.
bool IsClassNameTaken(const CKJDoc& doc, const CString& name, const CStyleClass* self)
{
    return std::any_of(doc.m_styleClasses.begin(), doc.m_styleClasses.end(),
                       [&](const auto& c) { return c.get() != self && c->m_strName == name; });
}

// Setting an empty editor leaves both Background buttons disabled the next time their dialogs
// open.
void SetClassFillEditor(ClassFillEditor editor) { FillEditor() = std::move(editor); }
const ClassFillEditor& GetClassFillEditor() { return FillEditor(); }

// Decorations 1 to 3 map to font entries 0 to 2 and back; anything else maps to -1 or 0. For
// example, decoration 2 gives entry 1, and entry -1 gives decoration 0.
int FontUnderlineOfDecoration(int decoration) { return decoration >= 1 && decoration <= 3 ? decoration - 1 : -1; }
int DecorationOfFontUnderline(int entry) { return entry >= 0 && entry <= 2 ? entry + 1 : 0; }

// ---- DClassList

DClassList::DClassList(QWidget* parent) : CDialog(parent)
{
    // The template has a single Custom row, so this runs once and sets m_pList before the lines
    // below use it.
    BuildDialog(*this, kClassListTemplate, [this](CDialog& dlg, const DlgControl& row) -> QWidget* {
        m_pList = new CReportList(&dlg, row.id);
        m_pList->setMinimumSize(320, 260);
        return m_pList;
    });
    m_pList->InsertColumn(0, "Name", 280);
    m_pList->setIconSize(QSize(16, 16));
    // Selection changes and plain clicks both refresh which buttons are enabled.
    OnNotify(kList, LVN_ITEMCHANGED, [this] { UpdateButtons(); });
    OnNotify(kList, LVN_CLICK, [this] { UpdateButtons(); });
    // A double-click that leaves no selected class does nothing.
    OnNotify(kList, LVN_DBLCLK, [this] {
        if (SelectedClass())
            OnEdit();
    });
    OnNotify(kNew, BN_CLICKED, [this] { OnNew(); });
    OnNotify(kEdit, BN_CLICKED, [this] { OnEdit(); });
    OnNotify(kDelete, BN_CLICKED, [this] { OnDelete(); });
}

BOOL DClassList::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_images.CreateFromFile(QStringLiteral(":/dialogs/classkinds.png"), 16, 0xFF00FF);
    m_pList->SetImageList(&m_images);
    // Each row keeps its class's address as item data, which SelectedClass compares against the
    // project's list.
    m_pList->DeleteAllItems();
    if (m_pDoc)
        for (const auto& c : m_pDoc->m_styleClasses)
            m_pList->InsertItem(c->m_strName, ClassRowOfKind(c->m_nKind), reinterpret_cast<std::intptr_t>(c.get()));
    UpdateButtons();
    return TRUE;
}

CStyleClass* DClassList::SelectedClass() const
{
    // The stored address is only compared, never followed, until it is found among the classes the
    // project still owns.
    const std::vector<std::intptr_t> data = m_pList->GetSelectedData();
    if (data.empty() || !m_pDoc)
        return nullptr;
    auto* wanted = reinterpret_cast<CStyleClass*>(data.front());
    // Only a class the project still holds.
    for (const auto& c : m_pDoc->m_styleClasses)
        if (c.get() == wanted)
            return wanted;
    return nullptr;
}

void DClassList::UpdateButtons()
{
    const BOOL selected = !m_pList->GetSelectedRows().empty();
    EnableDlgItem(kDelete, selected);
    EnableDlgItem(kEdit, selected);
}

void DClassList::OnNew()
{
    if (!m_pDoc)
        return;
    DNewClass chooser(this);
    // A negative kind means no row was chosen.
    if (chooser.DoModal() != IDOK || chooser.GetKind() < 0)
        return;
    CStyleClass* created = CreateClassWithDialog(*m_pDoc, chooser.GetKind(), this);
    if (!created)
        return;
    // The new row is added at the end and made the only selection, so Edit and Delete act on it at
    // once.
    const int row = m_pList->InsertItem(created->m_strName, ClassRowOfKind(created->m_nKind),
                                        reinterpret_cast<std::intptr_t>(created));
    m_pList->clearSelection();
    m_pList->SelectRow(row);
    UpdateButtons();
}

void DClassList::OnEdit()
{
    CStyleClass* styleClass = SelectedClass();
    const std::vector<int> rows = m_pList->GetSelectedRows();
    if (!styleClass || rows.empty())
        return;
    // The row's text changes only after OK, because the class may have been renamed.
    if (EditClassWithDialog(*m_pDoc, *styleClass, this))
        m_pList->SetItemText(rows.front(), 0, styleClass->m_strName);
}

void DClassList::OnDelete()
{
    CStyleClass* styleClass = SelectedClass();
    const std::vector<int> rows = m_pList->GetSelectedRows();
    if (!styleClass || rows.empty())
        return;
    const CString question = UiTranslateWithName(
        "Do you want to delete the class %s? The items that use it will have no class.", styleClass->m_strName);
    // No is the default button, so pressing Enter keeps the class.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // The class is removed from the project before its row, so SelectedClass finds nothing should
    // the list notify on removal.
    DeleteClass(*m_pDoc, *styleClass);
    delete m_pList->takeTopLevelItem(rows.front());
    m_pList->clearSelection();
    UpdateButtons();
}

// ---- DNewClass

DNewClass::DNewClass(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kNewClassTemplate); }

// The list's selected index, which GetKind turns into a class kind.
void DNewClass::DoDataExchange(CDataExchange* pDX) { DDX_LBIndex(pDX, kAppliesTo, m_nRow); }

// ---- DClass

DClass::DClass(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kClassTemplate, [](CDialog& dlg, const DlgControl&) -> QWidget* {
        auto* preview = new QLabel(&dlg);
        preview->setTextFormat(Qt::PlainText);
        preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        preview->setFrameShape(QFrame::StyledPanel);
        preview->setMinimumSize(420, 240);
        preview->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return preview;
    });
    OnNotify(kName, EN_CHANGE, [this] { OnNameChanged(); });
    OnNotify(kBackground, BN_CLICKED, [this] { OnBackground(); });
    OnNotify(kMargins, BN_CLICKED, [this] { OnMargins(); });
    OnNotify(kPaddings, BN_CLICKED, [this] { OnPaddings(); });
    OnNotify(kBorders, BN_CLICKED, [this] { OnBorders(); });
    OnNotify(kFont, BN_CLICKED, [this] { OnFont(); });
    OnNotify(kOver, BN_CLICKED, [this] { OnOver(); });
}

BOOL DClass::OnInitDialog()
{
    // The copy the dialog edits; the record is written at OK only.
    m_edit = std::make_unique<CStyleClass>(m_pClass ? *m_pClass : CStyleClass(CLASS_ANY, 0));
    CDialog::OnInitDialog();
    SetDlgItemText(kName, m_edit->m_strName);
    // The background editor is another dialog's; without it the button stays disabled.
    EnableDlgItem(kBackground, GetClassFillEditor() != nullptr);
    RefreshPreview();
    return TRUE;
}

void DClass::RefreshPreview()
{
    if (m_edit)
        SetDlgItemText(kCss, m_edit->WriteCss());
}

void DClass::OnNameChanged()
{
    if (!m_edit)
        return;
    // The raw text goes into the copy so the preview follows typing; it is filtered only at OK.
    m_edit->m_strName = GetDlgItemText(kName);
    RefreshPreview();
}

void DClass::OnBackground()
{
    const ClassFillEditor& editor = GetClassFillEditor();
    if (!editor || !m_edit)
        return;
    const CString caption = UiTranslateWithName("Class Background : %s", m_edit->m_strName);
    // The fill editor writes the copy's fill; texture changes join the opener's edit scope, so
    // they are undone if that scope is cancelled.
    if (editor(m_edit->m_fill, m_pDoc, caption, this))
        RefreshPreview();
}

void DClass::OnMargins()
{
    DMargins dlg(this);
    // The margins dialog gets a pointer into the copy, so the preview is refreshed whatever the
    // dialog returns.
    dlg.m_pMargin = &m_edit->m_margin;
    dlg.DoModal();
    RefreshPreview();
}

void DClass::OnPaddings()
{
    DPadding dlg(this);
    dlg.m_padding = m_edit->m_padding;
    dlg.m_nPadding = m_edit->m_nPadding;
    dlg.m_strName = m_edit->m_strName;
    if (dlg.DoModal() == IDOK) {
        m_edit->m_padding = dlg.m_padding;
        m_edit->m_nPadding = dlg.m_nPadding;
    }
    RefreshPreview();
}

void DClass::OnBorders()
{
    EditBorders(m_edit->m_borders);
    RefreshPreview();
}

void DClass::OnFont()
{
    DFont dlg(this);
    dlg.m_strFace = m_edit->m_strFace;
    dlg.m_nSize = m_edit->m_nSize;
    dlg.m_nBold = m_edit->m_nBold;
    dlg.m_nItalic = m_edit->m_nItalic;
    // Font entries and decorations are numbered differently; see FontUnderlineOfDecoration.
    dlg.m_nUnderline = FontUnderlineOfDecoration(m_edit->m_nDecoration);
    dlg.m_crColor = m_edit->m_crColor;
    dlg.m_strCaption = m_edit->m_strName;
    if (dlg.DoModal() == IDOK) {
        m_edit->m_strFace = dlg.m_strFace;
        m_edit->m_nSize = dlg.m_nSize;
        m_edit->m_nBold = dlg.m_nBold;
        m_edit->m_nItalic = dlg.m_nItalic;
        m_edit->m_nDecoration = DecorationOfFontUnderline(dlg.m_nUnderline);
        m_edit->m_crColor = dlg.m_crColor;
    }
    RefreshPreview();
}

void DClass::OnOver()
{
    DOverStyle dlg(this);
    // The hover editor works on the copy, so its changes reach the class only when this dialog
    // ends with OK.
    dlg.m_pClass = m_edit.get();
    dlg.m_pDoc = m_pDoc;
    dlg.DoModal();
    RefreshPreview();
}

void DClass::OnOK()
{
    const CString name = FilterClassName(GetDlgItemText(kName));
    // The filtered name is shown back, so the user sees what will be stored.
    SetDlgItemText(kName, name);
    if (name.IsEmpty()) {
        AfxMessageBox(UiTranslate("Enter class name"), MB_OK | MB_ICONSTOP);
        GotoDlgCtrl(GetDlgItem(kName));
        return;
    }
    // For a class being created, m_pClass is not yet in the project, so it is checked against
    // every existing class.
    if (m_pDoc && IsClassNameTaken(*m_pDoc, name, m_pClass)) {
        AfxMessageBox(UiTranslateWithName("A class named %s already exists.", name), MB_OK | MB_ICONSTOP);
        GotoDlgCtrl(GetDlgItem(kName));
        return;
    }
    m_edit->m_strName = name;
    // Without a record the copy is dropped, though the dialog still ends with IDOK.
    if (m_pClass)
        *m_pClass = *m_edit;
    EndDialog(IDOK);
}

// ---- DOverStyle

DOverStyle::DOverStyle(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kOverStyleTemplate);
    OnNotify(kBackground, BN_CLICKED, [this] { OnBackground(); });
}

BOOL DOverStyle::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pClass)
        m_hoverBefore = m_pClass->m_hoverFill;
    EnableDlgItem(kBackground, GetClassFillEditor() != nullptr && m_pClass != nullptr);
    return TRUE;
}

void DOverStyle::OnCancel()
{
    if (m_pClass)
        m_pClass->m_hoverFill = m_hoverBefore;
    CDialog::OnCancel();
}

void DOverStyle::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pClass)
        return;
    DdxUserData(pDX, kFontColor, m_pClass->m_crHoverColor);
    // The record's hover border colour is the field after its hover decoration.
    DdxUserData(pDX, kBorderColor, m_pClass->m_crSpare);
    DDX_Check(pDX, kBold, m_pClass->m_nHoverBold);
    DDX_Check(pDX, kItalic, m_pClass->m_nHoverItalic);
    DDX_CBIndex(pDX, kUnderline, m_pClass->m_nHoverDecoration);
}

void DOverStyle::OnBackground()
{
    const ClassFillEditor& editor = GetClassFillEditor();
    if (!editor || !m_pClass)
        return;
    // This dialog's texts stay untranslated.
    const CString caption = PutName("Class Over Background : %s", m_pClass->m_strName);
    // The result is not checked: on Cancel, OnCancel restores the fill.
    editor(m_pClass->m_hoverFill, m_pDoc, caption, this);
}

// ---- DSelectClass

DSelectClass::DSelectClass(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kSelectClassTemplate);
    // The New Class button ends the dialog with its own result code for the caller to act on.
    OnNotify(kNewClass, BN_CLICKED, [this] { EndDialog(kNewClassResult); });
}

BOOL DSelectClass::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* list = qobject_cast<QComboBox*>(GetDlgItem(kClass));
    if (m_pDoc)
        for (const auto& c : m_pDoc->m_styleClasses)
            if (c->m_nKind == CLASS_ANY || c->m_nKind == m_nKind)
                list->addItem(c->m_strName.ToQString());
    // No entry is selected, and the current name is shown as typed text, so a name that matches no
    // listed class still appears.
    list->setCurrentIndex(-1);
    list->setEditText(m_strName.ToQString());
    return TRUE;
}

void DSelectClass::OnOK()
{
    // A typed name that no class has is passed on as it is.
    m_strName = GetDlgItemText(kClass);
    EndDialog(IDOK);
}

// ---- what the openers run

CStyleClass* CreateClassWithDialog(CKJDoc& doc, int kind, QWidget* parent)
{
    // Out-of-range kinds give null before a class number is taken.
    if (kind < 0 || kind >= CLASS_KIND_COUNT)
        return nullptr;
    // The number is used up whatever the user does next.
    const int number = doc.TakeClassNumber(kind);
    auto created = std::make_unique<CStyleClass>(kind, number);
    // The scope opens before the dialog, so texture changes made from the background editor are
    // undone by Cancel. The unique_ptr owns the class until it is added to the project.
    CEditScope scope(doc);
    DClass dlg(parent);
    dlg.m_pClass = created.get();
    dlg.m_pDoc = &doc;
    if (dlg.DoModal() != IDOK) {
        scope.Cancel();
        return nullptr;
    }
    CStyleClass* added = created.get();
    // Ownership moves to the project; the class stays where it is, so the pointer in added remains
    // valid.
    doc.m_styleClasses.push_back(std::move(created));
    // Items that already name the class take it now.
    doc.BindItemClasses();
    RefreshItems(scope, ItemsUsingClass(doc, *added, added->m_strName));
    return added;
}

bool EditClassWithDialog(CKJDoc& doc, CStyleClass& styleClass, QWidget* parent)
{
    CEditScope scope(doc);
    const CString oldName = styleClass.m_strName;
    // The users are found under the old name before the dialog, so items that only named the class
    // are still found after a rename.
    const std::vector<CItem*> users = ItemsUsingClass(doc, styleClass, oldName);
    DClass dlg(parent);
    dlg.m_pClass = &styleClass;
    dlg.m_pDoc = &doc;
    if (dlg.DoModal() != IDOK) {
        scope.Cancel();
        return false;
    }
    // A renamed class keeps its items: they name it by its new name.
    for (CItem* item : users)
        item->m_strClass = styleClass.m_strName;
    // Rebinding after the rename keeps the users attached to the class under its new name.
    doc.BindItemClasses();
    RefreshItems(scope, users);
    return true;
}

void DeleteClass(CKJDoc& doc, CStyleClass& styleClass)
{
    CEditScope scope(doc);
    const std::vector<CItem*> users = ItemsUsingClass(doc, styleClass, styleClass.m_strName);
    // Items are cleared before the class is destroyed, so none still points to it; styleClass must
    // not be used after the erase.
    for (CItem* item : users) {
        item->m_strClass.Empty();
        item->m_pStyleClass = nullptr;
    }
    auto& list = doc.m_styleClasses;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &styleClass; }),
               list.end());
    doc.BindItemClasses();
    RefreshItems(scope, users);
}

void RunClassList(CKJDoc& doc, QWidget* parent)
{
    // The list dialog gets the project before DoModal, since OnInitDialog fills the list from it.
    DClassList dlg(parent);
    dlg.m_pDoc = &doc;
    dlg.DoModal();
}
