// Form field dialogs: button, check box, list, date picker, radio choice and text area.
// Each binds the item's own fields; those with an "Item name:" check the name with
// CKJDoc::CheckItemName at OK and stay open when the user refuses a duplicate. The opener
// holds the edit scope.
#pragma once
#include "controls/DialogTemplate.h"
#include "framework/ui/Dialog.h"

class CCheckBoxItem;
class CDatePickerItem;
class CItem;
class CKJDoc;
class CListControlItem;
class CPage;
class CRadioChoiceItem;
class CSubmitButtonItem;
class CTextAreaItem;

extern const DlgTemplate kFormButtonTemplate;
extern const DlgTemplate kCheckBoxTemplate;
extern const DlgTemplate kListFieldTemplate;
extern const DlgTemplate kDatePickerTemplate;
extern const DlgTemplate kRadioChoiceTemplate;
extern const DlgTemplate kTextAreaFieldTemplate;

// The name check the field dialogs share: the "Item name:" edit (kItemName) is read at OK; a
// name that is not empty goes to CheckItemName with the document, the item and the page.
class DNamedField : public CDialog {
public:
    // The "Item name:" edit, the same in every field dialog that names its item.
    enum : UINT {
        kItemName = 1017,
    };

    void OnOK() override;

    CKJDoc* m_pDoc = nullptr;
    CPage* m_pContainer = nullptr; // where names must be unique; null = the whole document

protected:
    explicit DNamedField(QWidget* parent) : CDialog(parent) {}
    virtual CItem* NamedItem() const = 0;
};

class DFormButton : public DNamedField {
public:
    // The dialog's controls besides kItemName.
    enum : UINT {
        kLabel = 1000,
        kType = 1018,
    };

    explicit DFormButton(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    CSubmitButtonItem* m_pItem = nullptr;

protected:
    CItem* NamedItem() const override;
};

class DCheckBox : public DNamedField {
public:
    // The dialog's controls besides kItemName.
    enum : UINT {
        kLabel = 1000,
        kChecked = 1001,
        kMustBeChecked = 1202,
        kReminder = 1003,
    };

    explicit DCheckBox(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    CCheckBoxItem* m_pItem = nullptr;

protected:
    CItem* NamedItem() const override;
};

// "Selected item:" names the preselected entry by its label; a label that is no entry
// (or an empty box) preselects none.
class DListField : public DNamedField {
public:
    // The dialog's controls besides kItemName.
    enum : UINT {
        kItems = 1011,
        kSelected = 1000,
        kRows = 1018,
        kMustBeSelected = 1009,
        kMultiselect = 1001,
        kReminder = 1003,
    };

    explicit DListField(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    CListControlItem* m_pItem = nullptr;

protected:
    CItem* NamedItem() const override;
};

class DDatePicker : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kStartMode = 1018,
        kYear = 1036,
        kMonth = 1020,
        kDay = 1066,
        kStartOffset = 1002, // "Start Day from Today:"
        kDaysAhead = 1000,
        kSunday = 1001,
        kMonday = 1009,
        kTuesday = 1013,
        kWednesday = 1016,
        kThursday = 1079,
        kFriday = 1087,
        kSaturday = 1089,
        kValueFormat = 1040,
    };

    explicit DDatePicker(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CDatePickerItem* m_pItem = nullptr;

private:
    void UpdateControls();
};

class DRadioChoice : public DNamedField {
public:
    // The dialog's controls besides kItemName.
    enum : UINT {
        kChoices = 1000,
        kSpace = 1002,
        kPreselect = 1001, // "Preselected:" selects the choice numbered in kPreselected
        kPreselected = 1004,
        kMustBeSelected = 1202,
        kReminder = 1003,
        kAllowTags = 1005,
    };

    explicit DRadioChoice(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    CRadioChoiceItem* m_pItem = nullptr;

protected:
    CItem* NamedItem() const override;
};

class DTextAreaField : public DNamedField {
public:
    // The dialog's controls besides kItemName.
    enum : UINT {
        kInitialText = 1000,
        kPlaceholder = 1005,
        kTooltip = 1006,
        kRequired = 1001,
        kReminder = 1003,
        kMaxLength = 1007,
        kMinLength = 1008,
        kErrorMessage = 1306, // shown when the length is refused
    };

    explicit DTextAreaField(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    CTextAreaItem* m_pItem = nullptr;

protected:
    CItem* NamedItem() const override;
};
