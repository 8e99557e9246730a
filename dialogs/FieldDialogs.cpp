/*
 * Builds the form field dialogs from control tables and binds each dialog's controls directly to
 * the fields of the item it edits, not to a copy. The constructor builds the controls from its
 * template. DoDataExchange moves values out to the controls when the dialog opens, and back into
 * the item when m_bSaveAndValidate is set. For the dialogs derived from DNamedField, OnOK first
 * checks the typed item name and only then falls through to the base OK. m_pItem must point at an
 * item before the dialog opens, because every exchange dereferences it without a check.
 */
#include "dialogs/FieldDialogs.h"

#include "dialogs/ItemExchange.h"
#include "document/KJDoc.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/items/CheckBoxItem.h"
#include "model/items/DatePickerItem.h"
#include "model/items/ListControlItem.h"
#include "model/items/RadioChoiceItem.h"
#include "model/items/SubmitButtonItem.h"
#include "model/items/TextAreaItem.h"

#include <QtWidgets/QComboBox>

#include <algorithm>

namespace {

// The type combo's order gives the value of m_nButtonKind: index 0 is Submit Form, 1 Clear Form, 2
// File Choice and 3 Color Picker.
const DlgControl kFormButtonControls[] = {
    {IDC_STATIC, DlgKind::Static, "Label:", nullptr, 0},
    {DFormButton::kLabel, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Item name:", nullptr, 0},
    {DFormButton::kItemName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Type:", nullptr, 0},
    {DFormButton::kType, DlgKind::Combo, nullptr, "Submit Form|Clear Form|File Choice|Color Picker", kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kCheckBoxControls[] = {
    {IDC_STATIC, DlgKind::Static, "Label:", nullptr, 0},
    {DCheckBox::kLabel, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DCheckBox::kChecked, DlgKind::Check, "Checked", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Item name:", nullptr, 0},
    {DCheckBox::kItemName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "Validation:", nullptr, 0},
    {DCheckBox::kMustBeChecked, DlgKind::Check, "Must Be Checked", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Reminder Message:", nullptr, 0},
    {DCheckBox::kReminder, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// "Items:" is a multi-line edit holding one entry per line. The "Rows visible:" combo lists 1 to
// 40, so index i stands for i + 1 rows, and DoDataExchange converts between the two.
const DlgControl kListFieldControls[] = {
    {IDC_STATIC, DlgKind::Static, "Item name:", nullptr, 0},
    {DListField::kItemName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Items:", nullptr, 0},
    {DListField::kItems, DlgKind::MultiEdit, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Selected item:", nullptr, 0},
    {DListField::kSelected, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Rows visible:", nullptr, 0},
    {DListField::kRows, DlgKind::Combo, nullptr,
     "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|28|29|30|31|32|33|34|35|36|37|38|39|40",
     kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "Validation:", nullptr, 0},
    {DListField::kMustBeSelected, DlgKind::Check, "Must Be Selected", nullptr, 0},
    {DListField::kMultiselect, DlgKind::Check, "Allow multiselect", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Reminder Message:", nullptr, 0},
    {DListField::kReminder, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The start-mode combo has no static label before it, so the constructor gives it an accessible
// name. The year box is an editable combo that is left empty here and filled in OnInitDialog.
const DlgControl kDatePickerControls[] = {
    {DDatePicker::kStartMode, DlgKind::Combo, nullptr,
     "Allow selection from current day|Allow selection from selected day", 0},
    {IDC_STATIC, DlgKind::Static, "Year:", nullptr, 0},
    {DDatePicker::kYear, DlgKind::EditCombo, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Month:", nullptr, kDlgBeside},
    {DDatePicker::kMonth, DlgKind::Combo, nullptr,
     "January|February|March|April|May|June|July|August|September|October|November|December", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Day:", nullptr, kDlgBeside},
    {DDatePicker::kDay, DlgKind::Combo, nullptr,
     "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|28|29|30|31", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Start Day from Today:", nullptr, 0},
    {DDatePicker::kStartOffset, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Show Days Ahead:", nullptr, 0},
    {DDatePicker::kDaysAhead, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "Allowed Days of Week", nullptr, 0},
    {DDatePicker::kSunday, DlgKind::Check, "Sunday", nullptr, 0},
    {DDatePicker::kMonday, DlgKind::Check, "Monday", nullptr, kDlgBeside},
    {DDatePicker::kTuesday, DlgKind::Check, "Tuesday", nullptr, kDlgBeside},
    {DDatePicker::kWednesday, DlgKind::Check, "Wednesday", nullptr, kDlgBeside},
    {DDatePicker::kThursday, DlgKind::Check, "Thursday", nullptr, 0},
    {DDatePicker::kFriday, DlgKind::Check, "Friday", nullptr, kDlgBeside},
    {DDatePicker::kSaturday, DlgKind::Check, "Saturday", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Date Value As:", nullptr, 0},
    {DDatePicker::kValueFormat, DlgKind::Combo, nullptr,
     "Date as text dd-MMM-yyyy|PHP time (seconds since 1970)|JavaScript time (miliseconds since 1970)", kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kRadioChoiceControls[] = {
    {DRadioChoice::kChoices, DlgKind::MultiEdit, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Item name:", nullptr, 0},
    {DRadioChoice::kItemName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Space:", nullptr, 0},
    {DRadioChoice::kSpace, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DRadioChoice::kPreselect, DlgKind::Check, "Preselected:", nullptr, 0},
    {DRadioChoice::kPreselected, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DRadioChoice::kMustBeSelected, DlgKind::Check, "Must Be Selected", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Reminder Message:", nullptr, 0},
    {DRadioChoice::kReminder, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DRadioChoice::kAllowTags, DlgKind::Check, "Allow Tags  < >", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kTextAreaControls[] = {
    {IDC_STATIC, DlgKind::Static, "Initial Text:", nullptr, 0},
    {DTextAreaField::kInitialText, DlgKind::MultiEdit, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Item name:", nullptr, 0},
    {DTextAreaField::kItemName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Placeholder:", nullptr, 0},
    {DTextAreaField::kPlaceholder, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Tooltip:", nullptr, 0},
    {DTextAreaField::kTooltip, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DTextAreaField::kRequired, DlgKind::Check, "Required field", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Reminder Message:", nullptr, 0},
    {DTextAreaField::kReminder, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Maximum Length:", nullptr, 0},
    {DTextAreaField::kMaxLength, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "characters", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Minimum Length:", nullptr, 0},
    {DTextAreaField::kMinLength, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "characters", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Error Message:", nullptr, 0},
    {DTextAreaField::kErrorMessage, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

} // namespace

// These are defined outside the anonymous namespace because the header declares them extern.
const DlgTemplate kFormButtonTemplate{250, "Button", true, kFormButtonControls};
const DlgTemplate kCheckBoxTemplate{158, "Check Box", true, kCheckBoxControls};
const DlgTemplate kListFieldTemplate{153, "List", true, kListFieldControls};
const DlgTemplate kDatePickerTemplate{270, "Date Picker", true, kDatePickerControls};
const DlgTemplate kRadioChoiceTemplate{159, "Radio Choice", true, kRadioChoiceControls};
const DlgTemplate kTextAreaFieldTemplate{155, "Text Area Field", true, kTextAreaControls};

// The edit's text is read here, before CDialog::OnOK is reached, so the check sees what the user
// typed. An empty name, or a null m_pDoc, skips the check entirely.
void DNamedField::OnOK()
{
    const CString name = GetDlgItemText(kItemName);
    // CheckItemName asks the user itself; true means the duplicate was refused
    if (!name.IsEmpty() && m_pDoc && m_pDoc->CheckItemName(name, NamedItem(), m_pContainer))
        return;
    // Reached only when the name is empty, no document is set, or CheckItemName returned false.
    CDialog::OnOK();
}

// ---- DFormButton

DFormButton::DFormButton(QWidget* parent) : DNamedField(parent) { BuildDialog(*this, kFormButtonTemplate); }
// Gives CheckItemName the item being edited, alongside the typed name.
CItem* DFormButton::NamedItem() const { return m_pItem; }

void DFormButton::DoDataExchange(CDataExchange* pDX)
{
    DDX_TextW(pDX, kLabel, m_pItem->m_strText);
    DDX_Text(pDX, kItemName, m_pItem->m_strName);
    // The combo index is stored unchanged, so the order of the entries in kFormButtonControls is
    // what the stored number means.
    DDX_CBIndex(pDX, kType, m_pItem->m_nButtonKind);
}

// ---- DCheckBox

DCheckBox::DCheckBox(QWidget* parent) : DNamedField(parent) { BuildDialog(*this, kCheckBoxTemplate); }
CItem* DCheckBox::NamedItem() const { return m_pItem; }

void DCheckBox::DoDataExchange(CDataExchange* pDX)
{
    DDX_TextW(pDX, kLabel, m_pItem->m_strText);
    DDX_Check(pDX, kChecked, m_pItem->m_bChecked);
    DDX_Text(pDX, kItemName, m_pItem->m_strName);
    // "Must Be Checked" is stored in m_bRequired, and the reminder text goes with it.
    DDX_Check(pDX, kMustBeChecked, m_pItem->m_bRequired);
    DDX_TextW(pDX, kReminder, m_pItem->m_strRequiredMessage);
}

// ---- DListField

DListField::DListField(QWidget* parent) : DNamedField(parent) { BuildDialog(*this, kListFieldTemplate); }
CItem* DListField::NamedItem() const { return m_pItem; }

void DListField::DoDataExchange(CDataExchange* pDX)
{
    CListControlItem& item = *m_pItem;
    DDX_Text(pDX, kItemName, item.m_strName);
    // The items are exchanged first, so that when saving, the lines split below come from the text
    // the user just typed.
    DDX_TextLines(pDX, kItems, item.m_strText);
    // the preselected entry by its label
    CWString selected;
    // When saving, this is the newly saved text; when loading, it is the stored text.
    const std::vector<CWString> lines = SplitFormLines(item.m_strText);
    // When loading, the stored index becomes that line's label. For example, lines "Red" and
    // "Green" with m_nSelected 1 show "Green". An index of -1, or one at or past the line count,
    // leaves the box empty.
    if (!pDX->m_bSaveAndValidate && item.m_nSelected >= 0 && std::size_t(item.m_nSelected) < lines.size()) {
        CWString value;
        SplitLabelValue(lines[std::size_t(item.m_nSelected)], selected, value);
    }
    DDX_TextW(pDX, kSelected, selected);
    // When saving, the first line whose label equals the typed text wins, so with two equal labels
    // the earlier index is kept. Empty text or no match leaves -1.
    if (pDX->m_bSaveAndValidate) {
        item.m_nSelected = -1;
        for (std::size_t i = 0; i < lines.size() && !selected.IsEmpty(); ++i) {
            CWString label, value;
            SplitLabelValue(lines[i], label, value);
            if (label == selected) {
                item.m_nSelected = int(i);
                break;
            }
        }
    }
    // index 0 is one row
    int rows = std::clamp(item.m_nRows - 1, 0, 39);
    DDX_CBIndex(pDX, kRows, rows);
    // a drop-down (0 rows) left at the first entry stays a drop-down
    if (pDX->m_bSaveAndValidate && !(rows == 0 && item.m_nRows <= 1))
        item.m_nRows = rows + 1;
    DDX_Check(pDX, kMustBeSelected, item.m_bRequired);
    // "Allow multiselect" is stored in m_bMultiple.
    DDX_Check(pDX, kMultiselect, item.m_bMultiple);
    DDX_TextW(pDX, kReminder, item.m_strRequiredMessage);
}

// ---- DDatePicker

DDatePicker::DDatePicker(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kDatePickerTemplate);
    // no label stands by the first choice: named for a screen reader here
    GetDlgItem(kStartMode)->setAccessibleName(UiTranslate("Selection allowed from").ToQString());
    // Each change of start mode re-runs UpdateControls, so the date boxes are enabled or disabled
    // at once.
    OnNotify(kStartMode, CBN_SELCHANGE, [this] { UpdateControls(); });
}

BOOL DDatePicker::OnInitDialog()
{
    CDialog::OnInitDialog();
    // the years come after the exchange: the box keeps the stored year, listed or not
    auto* years = qobject_cast<QComboBox*>(GetDlgItem(kYear));
    // This is the year text the exchange has just put into the box.
    const QString stored = years->currentText();
    {
        // The blocker keeps addItem and setCurrentIndex from sending change signals while the list
        // is filled.
        const QSignalBlocker quiet(years);
        // This adds 200 entries, 1900 through 2099.
        for (int y = 1900; y <= 2099; ++y)
            years->addItem(QString::number(y));
        // setCurrentIndex(-1) drops the selection that addItem made on the first entry;
        // setEditText then restores the stored year, so a year such as 2150 stays even though it
        // is not listed.
        years->setCurrentIndex(-1);
        years->setEditText(stored);
    }
    // Runs after the exchange, so the enabling follows the stored start mode.
    UpdateControls();
    return TRUE;
}

void DDatePicker::UpdateControls()
{
    // Only index 1, "from selected day", enables the year, month and day. Index 0 or -1 disables
    // them.
    const bool fixed = qobject_cast<QComboBox*>(GetDlgItem(kStartMode))->currentIndex() == 1;
    for (int id : {kYear, kMonth, kDay})
        EnableDlgItem(id, fixed);
}

void DDatePicker::DoDataExchange(CDataExchange* pDX)
{
    CDatePickerItem& item = *m_pItem;
    DDX_CBIndex(pDX, kStartMode, item.m_nStartMode);
    // The year goes through the box's text rather than an index, so a year outside the listed
    // range is kept.
    DDX_Text(pDX, kYear, item.m_nYear);
    // Day index 0 is the 1st and month index 0 is January, as listed in kDatePickerControls.
    DDX_CBIndex(pDX, kDay, item.m_nDay);
    DDX_CBIndex(pDX, kMonth, item.m_nMonth);
    DDX_Text(pDX, kDaysAhead, item.m_nDayCount);
    // The order matches m_bWeekdays, from index 0 for Sunday to 6 for Saturday.
    const int days[7] = {kSunday, kMonday, kTuesday, kWednesday, kThursday, kFriday, kSaturday};
    for (int i = 0; i < 7; ++i)
        DDX_Check(pDX, days[i], item.m_bWeekdays[i]);
    DDX_CBIndex(pDX, kValueFormat, item.m_nValueFormat);
    // "Start Day from Today:" is stored in m_nDayOffset.
    DDX_Text(pDX, kStartOffset, item.m_nDayOffset);
}

// ---- DRadioChoice

DRadioChoice::DRadioChoice(QWidget* parent) : DNamedField(parent) { BuildDialog(*this, kRadioChoiceTemplate); }
CItem* DRadioChoice::NamedItem() const { return m_pItem; }

void DRadioChoice::DoDataExchange(CDataExchange* pDX)
{
    CRadioChoiceItem& item = *m_pItem;
    DDX_TextLines(pDX, kChoices, item.m_strText);
    DDX_Text(pDX, kItemName, item.m_strName);
    DDX_Text(pDX, kSpace, item.m_nRowSpacing);
    // Runs right after the spacing is read. A value outside the item's
    // kMinRowSpacing..kMaxRowSpacing fails validation.
    DDV_MinMaxInt(pDX, item.m_nRowSpacing, CRadioChoiceItem::kMinRowSpacing, CRadioChoiceItem::kMaxRowSpacing);
    DDX_Check(pDX, kPreselect, item.m_bDefaultChecked);
    // The number is exchanged whether or not the "Preselected:" check is on.
    DDX_Text(pDX, kPreselected, item.m_nDefault);
    DDX_Check(pDX, kMustBeSelected, item.m_bRequired);
    DDX_TextW(pDX, kReminder, item.m_strRequiredMessage);
    // "Allow Tags" is stored in m_bRawText.
    DDX_Check(pDX, kAllowTags, item.m_bRawText);
}

// ---- DTextAreaField

DTextAreaField::DTextAreaField(QWidget* parent) : DNamedField(parent) { BuildDialog(*this, kTextAreaFieldTemplate); }
CItem* DTextAreaField::NamedItem() const { return m_pItem; }

void DTextAreaField::DoDataExchange(CDataExchange* pDX)
{
    CTextAreaItem& item = *m_pItem;
    DDX_TextLines(pDX, kInitialText, item.m_strText);
    DDX_Text(pDX, kItemName, item.m_strName);
    // The placeholder goes to m_wstrPlaceholder and the tooltip to m_strTitle.
    DDX_TextW(pDX, kPlaceholder, item.m_wstrPlaceholder);
    DDX_TextW(pDX, kTooltip, item.m_strTitle);
    DDX_Check(pDX, kRequired, item.m_bRequired);
    DDX_TextW(pDX, kReminder, item.m_strRequiredMessage);
    // The two lengths are exchanged as plain numbers, with no range check in this dialog.
    DDX_Text(pDX, kMaxLength, item.m_nMaxLength);
    DDX_Text(pDX, kMinLength, item.m_nMinLength);
    // The error message is stored in m_strRuleMessage.
    DDX_TextW(pDX, kErrorMessage, item.m_strRuleMessage);
}
