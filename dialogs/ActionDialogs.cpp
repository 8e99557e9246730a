/*
 * Builds the dialogs that edit an item's action: a list of steps with a script, and the small
 * dialogs a new step needs. DAction::OnAdd runs them in order. DAddAction picks a step kind, and
 * DItemTree picks a target among items whose type AllowedTargetTypes allows, a step skipped for
 * opening an address. MakeUniqueActionId names an unnamed target, and AskValues asks for the
 * step's values through DNumber, DChoose, DInput, DInputWide or a colour chooser. DescribeAction
 * writes each step's line in the list. Every dialog lays out its controls from a constant table
 * through BuildDialog.
 */
#include "dialogs/ActionDialogs.h"

#include "controls/ColorControl.h"
#include "dialogs/ItemExchange.h"
#include "document/KJDoc.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/GroupItem.h"
#include "model/HtmlWriting.h"
#include "model/Item.h"
#include "model/ItemAction.h"
#include "model/ItemTypes.h"
#include "framework/ui/EventGuard.h"

#include <QtWidgets/QComboBox>
#include <cstdlib>
#include <unordered_set>

namespace {
// Rows in tab order: the Custom row is made by MakeList as a report list, and Delete and Cancel
// sit beside the button before them.
const DlgControl kActionControls[] = {
    {IDC_STATIC, DlgKind::Static, "Current actions:", nullptr, 0},
    {DAction::kSteps, DlgKind::Custom, nullptr, nullptr, 0},
    {DAction::kAdd, DlgKind::Button, "Add", nullptr, 0},
    {DAction::kDelete, DlgKind::Button, "Delete", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "JavaScript:", nullptr, 0},
    {DAction::kScript, DlgKind::MultiEdit, nullptr, nullptr, kDlgCode},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kAddActionControls[] = {
    {IDC_STATIC, DlgKind::Static, "Available actions:", nullptr, 0},
    {DAddAction::kList, DlgKind::Custom, nullptr, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kItemTreeControls[] = {
    {DItemTree::kTree, DlgKind::Custom, nullptr, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The prompt text is empty here and is filled by DDX_Text from m_strPrompt.
const DlgControl kInputControls[] = {
    {DInput::kPrompt, DlgKind::Static, "", nullptr, 0},
    {DInput::kValue, DlgKind::Edit, nullptr, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The same for an address: its start stays in view as it is typed.
const DlgControl kAddressInputControls[] = {
    {DInput::kPrompt, DlgKind::Static, "", nullptr, 0},
    {DInput::kValue, DlgKind::Edit, nullptr, nullptr, kDlgAddress},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The unit label sits beside the number's edit, and both it and the prompt are filled from the
// dialog's strings.
const DlgControl kNumberControls[] = {
    {DNumber::kPrompt, DlgKind::Static, "", nullptr, 0},        {DNumber::kValue, DlgKind::Edit, nullptr, nullptr, 0},
    {DNumber::kUnit, DlgKind::Static, "", nullptr, kDlgBeside}, {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kChooseControls[] = {
    {DChoose::kPrompt, DlgKind::Static, "", nullptr, 0},
    {DChoose::kChoice, DlgKind::Combo, nullptr, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// Three rows of buttons, each row started by a button without kDlgBeside.
const DlgControl kActionsControls[] = {
    {DActions::kOnClick, DlgKind::Button, "On Click", nullptr, 0},
    {DActions::kOnOver, DlgKind::Button, "On Over", nullptr, kDlgBeside},
    {DActions::kOnOut, DlgKind::Button, "On Out", nullptr, kDlgBeside},
    {DActions::kOnUp, DlgKind::Button, "On Up", nullptr, 0},
    {DActions::kOnFocus, DlgKind::Button, "On Focus", nullptr, kDlgBeside},
    {DActions::kOnBlur, DlgKind::Button, "On Blur", nullptr, kDlgBeside},
    {DActions::kOnChange, DlgKind::Button, "On Change", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// The list is registered under the row's id, which List() later looks up.
CReportList* MakeList(CDialog& dlg, const DlgControl& row) { return new CReportList(&dlg, row.id); }

// flags must hold 50 entries, and every type passed must be below 50.
void SetTypes(int flags[50], std::initializer_list<int> types)
{
    for (int t : types)
        flags[t] = 1;
}
} // namespace

const DlgTemplate kActionTemplate{278, "Action", true, kActionControls};
const DlgTemplate kAddActionTemplate{280, "Add Action", true, kAddActionControls};
const DlgTemplate kItemTreeTemplate{282, "Item", true, kItemTreeControls};
const DlgTemplate kInputTemplate{325, "Input", true, kInputControls};
// Shares the resource and caption of kInputTemplate and differs only in the edit's kDlgAddress
// flag.
const DlgTemplate kAddressInputTemplate{325, "Input", true, kAddressInputControls};
const DlgTemplate kNumberTemplate{326, "Number", true, kNumberControls};
const DlgTemplate kChooseTemplate{284, "Choose", true, kChooseControls};
// The only template built with translate false; DActions also turns translation off at init.
const DlgTemplate kActionsTemplate{339, "Actions", false, kActionsControls};

const std::vector<const char*>& BuildActionTypeList()
{
    // A name's position is the step kind: DAddAction stores the row index, and OnAdd uses it as
    // m_nKind, so the order must follow the kStep values.
    static const std::vector<const char*> names = {
        "Show Item",     "Hide Item",        "Text Color",     "Font Name",    "Font Size",      "Bold",
        "Italic",        "Letter Spacing",   "Text Align",     "Underline",    "Bring to Front", "Send to Back",
        "Change Cursor", "Background Color", "Border Color",   "Border Width", "Change Text",    "Change Value",
        "Move Item To",  "Resize Item",      "Check Checkbox", "Submit Form",  "Open URL",       "Click Item",
        "Focus Item",    "Blur Item",        "Enable Item",    "Disable Item", "Select Text"};
    return names;
}

void AllowedTargetTypes(int kind, int flags[50])
{
    // All 50 entries are cleared first, so kinds with no case below, opening an address among
    // them, allow no target type.
    for (int i = 0; i < 50; ++i)
        flags[i] = 0;
    switch (kind) {
    case kStepShow:
    case kStepHide:
    case kStepToFront:
    case kStepToBack:
    case kStepCursor:
    case kStepMove:
        // Types 2 to 37 are allowed except 8, 9, 29 and 36.
        for (int t = 2; t <= 37; ++t)
            flags[t] = !(t == 8 || t == 9 || t == 29 || t == 36);
        break;
    case kStepTextColor:
    case kStepFontName:
    case kStepFontSize:
    case kStepBold:
    case kStepItalic:
    case kStepLetterSpacing:
    case kStepTextAlign:
    case kStepDecoration:
    case kStepBackgroundColor:
    case kStepBorderColor:
    case kStepBorderWidth:
    case kStepResize: SetTypes(flags, {3, 4, 5, 6, 7, 10, 12, 14, 15, 23, 24, 30, 32, 33, 34, 35}); break;
    case kStepChangeText: SetTypes(flags, {3, 7, 10, 12, 14, 15, 23}); break;
    case kStepChangeValue: SetTypes(flags, {4, 6}); break;
    case kStepCheckBox: SetTypes(flags, {8}); break;
    case kStepSubmit: SetTypes(flags, {17}); break;
    case kStepClick: SetTypes(flags, {6}); break;
    case kStepFocus:
    case kStepBlur: SetTypes(flags, {4, 6, 7}); break;
    case kStepEnable:
    case kStepDisable: SetTypes(flags, {4, 6, 7, 8, 9}); break;
    case kStepSelect: SetTypes(flags, {4, 7}); break;
    default: break;
    }
}

CString DescribeAction(const CActionStep& s)
{
    const char* t = s.m_strTarget.GetString();
    auto f = [](const char* pattern, auto... args) { return CString::Formatted(pattern, args...); };
    // m_nValue 1 picks the second text, 2 the third, and any other value the first: bold with
    // value 0 gives "Toggle bold of X". The order matches the choices AskValues offers.
    auto pick = [&](const char* a, const char* b, const char* c) {
        return f(s.m_nValue == 1 ? b : s.m_nValue == 2 ? c : a, t);
    };
    switch (s.m_nKind) {
    case kStepShow: return f("Show %s", t);
    case kStepHide: return f("Hide %s", t);
    case kStepTextColor: return f("Set text color of %s to %s", t, ColorToHtml(COLORREF(s.m_nValue)).GetString());
    case kStepFontName: return f("Set font name of %s to %s", t, s.m_strName.GetString());
    case kStepFontSize: return f("Set font size of %s to %dpt", t, int(s.m_nValue));
    case kStepBold: return pick("Toggle bold of %s", "Apply bold to %s", "Remove bold from %s");
    case kStepItalic: return pick("Toggle italic of %s", "Apply italic to %s", "Remove italic from %s");
    case kStepLetterSpacing: return f("Set letter spacing of %s to %dpx", t, int(s.m_nValue));
    case kStepTextAlign: return f("Change text align of %s", t);
    case kStepDecoration: return f("Change decoration of %s", t);
    case kStepToFront: return f("Bring %s to front to level %d", t, int(s.m_nValue));
    // The '-' is part of the text, so a value of 3 reads "level -3".
    case kStepToBack: return f("Send %s behind to level -%d", t, int(s.m_nValue));
    case kStepCursor: return f("Set cursor for %s", t);
    case kStepBackgroundColor: return f("Change background color of %s", t);
    case kStepBorderColor: return f("Change border color of %s", t);
    case kStepBorderWidth: return f("Change border width of %s", t);
    case kStepChangeText: return f("Change text of %s to '%s'", t, s.m_wstrText.GetUtf8().GetString());
    case kStepChangeValue: return f("Change value of %s to '%s'", t, s.m_wstrText.GetUtf8().GetString());
    case kStepMove: return f("Move item %s to %d,%d", t, int(s.m_nValue), int(s.m_nYOrHeight));
    case kStepResize: return f("Resize %s", t);
    case kStepCheckBox: return pick("Toggle %s", "Check %s", "Uncheck %s");
    case kStepSubmit: return f("Submit form %s", t);
    case kStepOpenAddress: return f("Open URL %s", s.m_strName.GetString());
    case kStepClick: return f("Click item %s", t);
    case kStepFocus: return f("Focus item %s", t);
    case kStepBlur: return f("Remove focus from %s", t);
    case kStepEnable: return f("Enable item %s", t);
    case kStepDisable: return f("Disable item %s", t);
    case kStepSelect: return f("Select text in %s", t);
    // A kind with no case gives an empty description.
    default: return CString();
    }
}

CString MakeUniqueActionId(CKJDoc* doc, CItem* root)
{
    CItemList items;
    if (doc)
        doc->CollectAllItems(items);
    else if (root)
        root->CollectItems(items);
    // an unnamed item answers to "id" and its serial in the page: that id is taken too
    std::unordered_set<std::string> taken;
    // Both the name and the HTML id of every item count as taken.
    for (CItem* i : items) {
        taken.insert(i->m_strName.GetString());
        taken.insert(i->GetHtmlId().GetString());
    }
    auto isTaken = [&taken](const CString& name) { return taken.count(name.GetString()) != 0; };
    // With a document, the document's TakeItemName picks the free name against the same set.
    if (doc)
        return doc->TakeItemName("id%d", isTaken);
    // without a project: the first free number (each item takes at most two, so one of the
    // first 2n + 1 is free)
    for (std::size_t n = 1; n <= 2 * items.size() + 1; ++n) {
        CString name = CString::Formatted("id%d", int(n));
        if (!isTaken(name))
            return name;
    }
    return CString::Formatted("id%d", int(2 * items.size() + 2));
}

// ---- DItemTree

DItemTree::DItemTree(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kItemTreeTemplate,
                [](CDialog& dlg, const DlgControl& row) { return new CTreeCtrl(&dlg, row.id); });
    // OK is enabled only while a node is selected.
    OnNotify(kTree, TVN_SELCHANGED, [this] { EnableDlgItem(IDOK, Tree()->GetSelectedItem() != nullptr); });
    resize(320, 360);
}

CTreeCtrl* DItemTree::Tree() const { return static_cast<CTreeCtrl*>(GetDlgItem(kTree)); }

BOOL DItemTree::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableDlgItem(IDOK, FALSE);
    Tree()->clear();
    // Without a root the tree stays empty and OK stays off.
    if (m_pRoot)
        Fill(m_pRoot, nullptr);
    Tree()->expandAll();
    return TRUE;
}

void DItemTree::Fill(CItem* group, QTreeWidgetItem* parent)
{
    auto* container = dynamic_cast<CGroupItem*>(group);
    if (!container)
        return;
    for (const auto& child : container->GetChildren()) {
        CItem* item = child.get();
        const int type = item->m_nType;
        // a type code outside the flags is never listed
        const bool listed = type >= 0 && type < 50 && m_flags[type];
        // An item that is not listed adds no node, and its children are attached to the nearest
        // listed ancestor, or to the top.
        QTreeWidgetItem* node = parent;
        if (listed)
            node = Tree()->InsertItem(item->Describe(), type, std::intptr_t(item), parent);
        // Only groups and forms are walked into, whether or not they are listed themselves.
        if (type == ITEM_GROUP || type == ITEM_FORM)
            Fill(item, node);
    }
}

void DItemTree::OnOK()
{
    QTreeWidgetItem* node = Tree()->GetSelectedItem();
    // Without a selection, OK does nothing and the dialog stays open.
    if (!node)
        return;
    m_pChosen = reinterpret_cast<CItem*>(CTreeCtrl::GetItemData(node));
    CDialog::OnOK();
}

// ---- DAddAction

DAddAction::DAddAction(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kAddActionTemplate, MakeList);
    // A double-click on a row acts as OK.
    OnNotify(kList, LVN_DBLCLK, [this] { OnOK(); });
    resize(300, 420);
}

CReportList* DAddAction::List() const { return static_cast<CReportList*>(GetDlgItem(kList)); }

BOOL DAddAction::OnInitDialog()
{
    CDialog::OnInitDialog();
    List()->InsertColumn(0, "", 240);
    List()->setHeaderHidden(true);
    const auto& names = BuildActionTypeList();
    for (size_t i = 0; i < names.size(); ++i)
        List()->InsertItem(UiTranslate(names[i]), int(i), std::intptr_t(i));
    return TRUE;
}

void DAddAction::OnOK()
{
    const std::vector<int> rows = List()->GetSelectedRows();
    if (rows.empty())
        return;
    // The first selected row's data is the index into BuildActionTypeList, which OnAdd uses as the
    // step kind.
    m_nType = int(List()->GetItemData(rows.front()));
    CDialog::OnOK();
}

// ---- small value dialogs

DInput::DInput(QWidget* parent, bool address) : CDialog(parent)
{
    BuildDialog(*this, address ? kAddressInputTemplate : kInputTemplate);
}

void DInput::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kPrompt, m_strPrompt);
    DDX_Text(pDX, kValue, m_strValue);
}

DInputWide::DInputWide(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kInputTemplate); }

void DInputWide::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kPrompt, m_strPrompt);
    DDX_TextW(pDX, kValue, m_value);
}

DNumber::DNumber(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kNumberTemplate); }

void DNumber::DoDataExchange(CDataExchange* pDX)
{
    // The value is exchanged and, for a font size, validated before the prompt and the unit are
    // exchanged.
    DDX_Text(pDX, kValue, m_nValue);
    if (m_bFontSize)
        DDV_FontSize(pDX, m_nValue, 1);
    DDX_Text(pDX, kPrompt, m_strPrompt);
    DDX_Text(pDX, kUnit, m_strUnit);
}

DChoose::DChoose(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kChooseTemplate); }

BOOL DChoose::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kChoice));
    // The choices come from the caller, so they are marked to stay untranslated; the combo is
    // refilled on each init, with the first entry chosen, or none when the list is empty.
    combo->setProperty(kNoTranslateProperty, true);
    combo->clear();
    for (const CString& choice : m_choices)
        combo->addItem(choice.ToQString());
    combo->setCurrentIndex(m_choices.empty() ? -1 : 0);
    return TRUE;
}

void DChoose::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kPrompt, m_strPrompt);
    DDX_CBIndex(pDX, kChoice, m_nIndex);
}

DActions::DActions(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kActionsTemplate);
    // Set after BuildDialog, so the texts stay as built at init too.
    m_bTranslateOnInit = false;
}

// ---- DAction

DAction::DAction(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kActionTemplate, MakeList);
    OnNotify(kAdd, BN_CLICKED, [this] { OnAdd(); });
    OnNotify(kDelete, BN_CLICKED, [this] { OnDelete(); });
    // Delete acts on the chosen step: with none chosen (an empty list) it is off
    tessel::GuardedConnect(List(), &QTreeWidget::itemSelectionChanged, this, [this] { UpdateDelete(); });
    resize(460, 420);
}

void DAction::UpdateDelete() { EnableDlgItem(kDelete, !List()->GetSelectedRows().empty()); }

CReportList* DAction::List() const { return static_cast<CReportList*>(GetDlgItem(kSteps)); }

BOOL DAction::OnInitDialog()
{
    CDialog::OnInitDialog();
    // An empty caption keeps the template's title.
    if (!m_strCaption.IsEmpty())
        setWindowTitle(m_strCaption.ToQString());
    List()->InsertColumn(0, "", 400);
    List()->setHeaderHidden(true);
    // Rows are rebuilt from the action's steps in order, so row i is step i.
    List()->DeleteAllItems();
    if (m_pAction)
        for (int i = 0; i < m_pAction->GetStepCount(); ++i)
            List()->InsertItem(DescribeAction(m_pAction->GetStep(i)), m_pAction->GetStep(i).m_nKind);
    UpdateDelete();
    return TRUE;
}

void DAction::DoDataExchange(CDataExchange* pDX)
{
    // Without an action the script is not exchanged.
    if (m_pAction)
        DDX_TextW(pDX, kScript, m_pAction->m_wstrScript);
}

// Returns false when the user cancels any box, and OnAdd then drops the step. Kinds that need no
// value return true. Move and Resize ask two numbers in turn; a cancel on the second still leaves
// the first written into the step, but the step is discarded.
bool DAction::AskValues(CActionStep& step, const CItem* target)
{
    auto number = [this](const char* prompt, const char* unit, int preset, std::int32_t& out, bool fontSize = false) {
        DNumber dlg(this);
        dlg.m_strPrompt = prompt;
        dlg.m_strUnit = unit;
        dlg.m_nValue = preset;
        dlg.m_bFontSize = fontSize;
        if (dlg.DoModal() != IDOK)
            return false;
        out = dlg.m_nValue;
        return true;
    };
    auto choose = [this](const char* prompt, std::initializer_list<const char*> choices, std::int32_t& out) {
        DChoose dlg(this);
        dlg.m_strPrompt = prompt;
        for (const char* c : choices)
            dlg.m_choices.push_back(c);
        if (dlg.DoModal() != IDOK)
            return false;
        out = dlg.m_nIndex;
        return true;
    };
    auto colour = [&step](const char* title) {
        // The chooser starts from the step's current value.
        COLORREF c = COLORREF(step.m_nValue);
        if (ChooseColorDlg(c, UiTranslate(title), FALSE) != IDOK)
            return false;
        step.m_nValue = std::int32_t(c);
        return true;
    };
    auto input = [this](const char* prompt, const char* preset, CString& out, bool address = false) {
        DInput dlg(this, address);
        dlg.m_strPrompt = prompt;
        dlg.m_strValue = preset;
        if (dlg.DoModal() != IDOK)
            return false;
        out = dlg.m_strValue;
        return true;
    };
    auto wide = [this](const char* prompt, CWString& out) {
        DInputWide dlg(this);
        dlg.m_strPrompt = prompt;
        if (dlg.DoModal() != IDOK)
            return false;
        out = dlg.m_value;
        return true;
    };
    switch (step.m_nKind) {
    case kStepTextColor: return colour("Text Color");
    case kStepFontName: return input("Enter the name of the font:", "", step.m_strName);
    case kStepFontSize: {
        // a size the box's own OK takes: the target's in points (bounded where it entered),
        // else the usual 12 points
        const int own = target ? target->m_nFontSize : 0;
        return number("Enter the size fo the font:", "pt", own >= 1 ? own : 12, step.m_nValue, true);
    }
    case kStepBold: return choose("", {"toggle bold", "set bold", "clear bold"}, step.m_nValue);
    case kStepItalic: return choose("", {"toggle italic", "set italic", "clear italic"}, step.m_nValue);
    case kStepLetterSpacing: return number("Enter space between letters:", "px", 0, step.m_nValue);
    case kStepTextAlign: return choose("Select alignment of the text:", {"left", "right", "center"}, step.m_nValue);
    case kStepDecoration:
        return choose(
            "Choose whether the text should be undelined or stroked:",
            {"clear decoration", "set underline", "set strikethrough", "toggle underline", "toggle strikethrough"},
            step.m_nValue);
    case kStepToFront:
        return number(
            "Change stacking order of the item so it overlaps other items. Enter the level above other items:", "", 1,
            step.m_nValue);
    case kStepToBack:
        return number(
            "Change stacking order of the item so it is overlapped by other items. Enter the level below other "
            "items:",
            "", 1, step.m_nValue);
    case kStepCursor:
        return choose("Choose cursor when it's over the item:",
                      {"Default", "Arrow", "Text selection", "Link", "Move", "Hourglass", "Help"}, step.m_nValue);
    case kStepBackgroundColor: return colour("Background Color");
    case kStepBorderColor: return colour("Border Color");
    case kStepBorderWidth: return number("Change width of the border. Enter new line width:", "px", 0, step.m_nValue);
    case kStepChangeText: return wide("Enter the new text of the item:", step.m_wstrText);
    case kStepChangeValue: return wide("Enter the new value of the item:", step.m_wstrText);
    case kStepMove: return number("Position X", "", 0, step.m_nValue) && number("Position Y", "", 0, step.m_nYOrHeight);
    case kStepResize: return number("Width", "", 0, step.m_nValue) && number("Height", "", 0, step.m_nYOrHeight);
    case kStepCheckBox:
        return choose("Choose how the checkbox should be checked:", {"toggle", "check", "uncheck"}, step.m_nValue);
    case kStepOpenAddress: return input("Enter the link to open in the browser:", "http://", step.m_strName, true);
    default: return true;
    }
}

void DAction::OnAdd()
{
    if (!m_pAction)
        return;
    DAddAction add(this);
    // A cancel, or a kind outside 0 to kStepKindCount - 1, adds nothing.
    if (add.DoModal() != IDOK || add.m_nType < 0 || add.m_nType >= kStepKindCount)
        return;
    CActionStep step;
    step.m_nKind = add.m_nType;
    const CItem* chosen = nullptr;
    // Opening an address needs no target, so the tree is skipped.
    if (step.m_nKind != kStepOpenAddress) {
        DItemTree tree(this);
        tree.m_pRoot = m_pContainer;
        AllowedTargetTypes(step.m_nKind, tree.m_flags);
        if (tree.DoModal() != IDOK || !tree.m_pChosen)
            return;
        // Steps name their target by m_strName, so an unnamed item is given a fresh id here; the
        // item itself is renamed, even if AskValues is cancelled later.
        if (tree.m_pChosen->m_strName.IsEmpty())
            tree.m_pChosen->m_strName = MakeUniqueActionId(m_pDoc, m_pContainer);
        step.m_strTarget = tree.m_pChosen->m_strName;
        chosen = tree.m_pChosen;
    }
    if (!AskValues(step, step.m_nKind != kStepOpenAddress ? chosen : nullptr))
        return;
    // The step is appended to the action and to the list together, keeping list row i equal to
    // step i, as OnDelete needs.
    m_pAction->AddStep() = step;
    List()->InsertItem(DescribeAction(step), step.m_nKind);
}

void DAction::OnDelete()
{
    const std::vector<int> rows = List()->GetSelectedRows();
    if (rows.empty() || !m_pAction)
        return;
    const int row = rows.front();
    // A row with no matching step is ignored.
    if (row < 0 || row >= m_pAction->GetStepCount())
        return;
    m_pAction->RemoveStep(row);
    // takeTopLevelItem detaches the row, and delete frees it.
    delete List()->takeTopLevelItem(row);
    UpdateDelete();
}
