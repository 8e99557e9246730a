// Form dialogs: the form's method, encoding and hidden variables (DForm), where its data
// goes (DSendForm, on the form's link record) and the choice of a new form's fields
// (DInsertForm). The opener holds the edit scope.
#pragma once
#include "controls/DialogTemplate.h"
#include "framework/ui/Dialog.h"

#include <array>
#include <cstdint>

class CFormItem;
class CItemLink;
class CKJDoc;
class QComboBox;

extern const DlgTemplate kFormTemplate;
extern const DlgTemplate kSendFormTemplate;
extern const DlgTemplate kInsertFormTemplate;

// The link targets of a project: "/" (value -1), then every page as "name [path file]"
// and every attached file, each with its id; the row whose id is selectedId is selected
// ("/" when none is).
void FillLinkTargets(QComboBox* list, const CKJDoc* doc, int selectedId);

class DForm : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kMethod = 1018,
        kEncoding = 1019,
        kHiddenVariables = 1000,
        kSendTo = 1025, // "Send Form Data To"
        kStyle = 1026,  // "Form Style"
    };

    explicit DForm(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    CKJDoc* m_pDoc = nullptr;
    CFormItem* m_pItem = nullptr;
};

class DSendForm : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kSendToSelf = 1043, // the first of the four destination radios, in order
        kSendToPage = 1044,
        kPage = 1018,
        kSendToUrl = 1045,
        kUrl = 1011,
        kArguments = 1014,
        kSendByEmail = 1046,
        kEmail = 1004,
        kSubject = 1002,
        kMessage = 1003,
        kRedirect = 1005, // "Redirect to:"
        kNewWindow = 1001,
    };

    explicit DSendForm(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CKJDoc* m_pDoc = nullptr;
    CItemLink* m_pLink = nullptr;

private:
    void UpdateControls();
};

class DInsertForm : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kBlankForm = 1043,
        kAddFields = 1044,
        kFirstName = 1001,
        kLastName = 1202,
        kEmail = 1010,
        kStreet = 1403,
        kCompany = 1011,
        kPhone = 1012,
        kFax = 1013,
        kCountry = 1009,
        kCity = 1205,
        kPostalCode = 1304,
        kDatePicker = 1406,
        kTime = 1007,
        kComments = 1008, // "Comments/Message"
        kRadioOptions = 1015,
        kDropDownOptions = 1014,
    };

    explicit DInsertForm(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // 0 the mode (0 blank, 1 add fields), then the fifteen fields in the contact form
    // builder's order (first name .. drop-down options).
    std::array<std::int32_t, 16> m_options{};

private:
    void UpdateControls();
};
