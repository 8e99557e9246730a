/*
 * Builds the three form dialogs from their control tables and moves values between their controls
 * and the records they point to. DForm edits a form item's method, encoding and hidden variables,
 * and its two buttons open DSendForm on that item's link record and DDiv on the item itself, each
 * given the same document. DSendForm shows one destination at a time by enabling only the controls
 * of the checked radio, and checks the email recipient before accepting. DInsertForm keeps a
 * blank-or-fields mode and fifteen field flags in m_options. Each dialog dereferences its item or
 * link pointer unchecked, so the opener must set it before the dialog is shown.
 */
#include "dialogs/FormDialogs.h"

#include "model/MailRecipients.h"

#include "dialogs/ItemExchange.h"
#include "dialogs/SmallItemDialogs.h"
#include "document/KJDoc.h"
#include "framework/ui/DataExchange.h"
#include "model/Folder.h"
#include "model/ItemHtml.h"
#include "model/ItemLink.h"
#include "model/Page.h"
#include "model/Translate.h"
#include "model/WString.h"
#include "model/items/FormItem.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

namespace {

// The combo choices are one '|'-separated string, and their order is the index DDX_CBIndex stores:
// POST is method 0 and GET is 1, and encoding 0 is the empty first entry.
const DlgControl kFormControls[] = {
    {IDC_STATIC, DlgKind::Static, "Method:", nullptr, 0},
    {DForm::kMethod, DlgKind::Combo, nullptr,
     "POST (Send variables invisible)|GET (Send variables visible in the link)", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Encoding:", nullptr, 0},
    {DForm::kEncoding, DlgKind::Combo, nullptr, "|application/x-www-form-urlencoded|multipart/form-data", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Hidden Variables:", nullptr, 0},
    {DForm::kHiddenVariables, DlgKind::MultiEdit, nullptr, nullptr, 0},
    {DForm::kSendTo, DlgKind::Button, "Send Form Data To", nullptr, 0},
    {DForm::kStyle, DlgKind::Button, "Form Style", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The four destination radios are listed in id order 1043..1046 and start a group, so DDX_Radio's
// index and UpdateControls' kSendToSelf + i both count them the same way: 0 self, 1 page, 2 URL, 3
// email.
const DlgControl kSendFormControls[] = {
    {DSendForm::kSendToSelf, DlgKind::Radio, "Send to Self", nullptr, kDlgGroup},
    {DSendForm::kSendToPage, DlgKind::Radio, "Send to Page:", nullptr, 0},
    {DSendForm::kPage, DlgKind::Combo, nullptr, nullptr, kDlgBeside | kDlgInGroup},
    {DSendForm::kSendToUrl, DlgKind::Radio, "Send to URL:", nullptr, 0},
    {DSendForm::kUrl, DlgKind::Edit, nullptr, nullptr, kDlgBeside | kDlgInGroup},
    {IDC_STATIC, DlgKind::Static, "?", nullptr, kDlgBeside | kDlgInGroup},
    {IDC_STATIC, DlgKind::Static, "Arguments:", nullptr, kDlgInGroup},
    {DSendForm::kArguments, DlgKind::Edit, nullptr, nullptr, kDlgBeside | kDlgInGroup},
    {DSendForm::kSendByEmail, DlgKind::Radio, "Send by Email", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Email:", nullptr, 0},
    {DSendForm::kEmail, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Subject:", nullptr, 0},
    {DSendForm::kSubject, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Message:", nullptr, 0},
    {DSendForm::kMessage, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Redirect to:", nullptr, 0},
    {DSendForm::kRedirect, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DSendForm::kNewWindow, DlgKind::Check, "Send in a new window", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The fifteen field boxes, in the order of DInsertForm::m_options[1..15].
constexpr int kFieldBoxes[15] = {DInsertForm::kFirstName,  DInsertForm::kLastName,     DInsertForm::kEmail,
                                 DInsertForm::kStreet,     DInsertForm::kCompany,      DInsertForm::kPhone,
                                 DInsertForm::kFax,        DInsertForm::kCountry,      DInsertForm::kCity,
                                 DInsertForm::kPostalCode, DInsertForm::kDatePicker,   DInsertForm::kTime,
                                 DInsertForm::kComments,   DInsertForm::kRadioOptions, DInsertForm::kDropDownOptions};
// The two Group rows are captions only, and the fifteen check boxes appear in the same order as
// kFieldBoxes.
const DlgControl kInsertFormControls[] = {
    {DInsertForm::kBlankForm, DlgKind::Radio, "Blank Form", nullptr, kDlgGroup},
    {DInsertForm::kAddFields, DlgKind::Radio, "Add Fields:", nullptr, 0},
    {IDC_STATIC, DlgKind::Group, "Contact Details:", nullptr, 0},
    {DInsertForm::kFirstName, DlgKind::Check, "First Name", nullptr, 0},
    {DInsertForm::kLastName, DlgKind::Check, "Last Name", nullptr, kDlgBeside},
    {DInsertForm::kEmail, DlgKind::Check, "Email", nullptr, kDlgBeside},
    {DInsertForm::kStreet, DlgKind::Check, "Street", nullptr, 0},
    {DInsertForm::kCompany, DlgKind::Check, "Company", nullptr, kDlgBeside},
    {DInsertForm::kPhone, DlgKind::Check, "Phone", nullptr, kDlgBeside},
    {DInsertForm::kFax, DlgKind::Check, "Fax", nullptr, 0},
    {DInsertForm::kCountry, DlgKind::Check, "Country", nullptr, kDlgBeside},
    {DInsertForm::kCity, DlgKind::Check, "City", nullptr, kDlgBeside},
    {DInsertForm::kPostalCode, DlgKind::Check, "Postal Code", nullptr, 0},
    {DInsertForm::kDatePicker, DlgKind::Check, "Date Picker", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "Options:", nullptr, 0},
    {DInsertForm::kTime, DlgKind::Check, "Time", nullptr, 0},
    {DInsertForm::kComments, DlgKind::Check, "Comments/Message", nullptr, kDlgBeside},
    {DInsertForm::kRadioOptions, DlgKind::Check, "Radio Options", nullptr, kDlgBeside},
    {DInsertForm::kDropDownOptions, DlgKind::Check, "Drop Down Options", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

} // namespace

const DlgTemplate kFormTemplate{251, "Form", true, kFormControls};
const DlgTemplate kSendFormTemplate{375, "Send Form", true, kSendFormControls};
const DlgTemplate kInsertFormTemplate{272, "Insert Form", true, kInsertFormControls};

void FillLinkTargets(QComboBox* list, const CKJDoc* doc, int selectedId)
{
    // Clearing first means a refill replaces the rows rather than adding to them.
    list->clear();
    // The "/" row carries -1, so choosing it stores -1 as the target id in DSendForm::OnOK.
    list->addItem(QStringLiteral("/"), QVariant(qlonglong(-1)));
    if (doc) {
        for (const auto& page : doc->m_pages) {
            CString name;
            page->m_title.ToAnsi(name);
            // Each page row reads as its title, then its relative folder and file name in
            // brackets.
            const CString text = name + " [" + GetRelativePath(nullptr, page->GetFolder()) + page->GetFileName() + "]";
            list->addItem(text.ToQString(), QVariant(qlonglong(page->m_nSerial)));
        }
        for (const auto& file : doc->m_fileRecords)
            list->addItem(file->GetFileName().ToQString(), QVariant(qlonglong(file->m_nSerial)));
    }
    // Row 0 is selected first, and the scan starts at row 1, so an id matching no row leaves "/"
    // selected; if several rows carry the id, the last one wins.
    list->setCurrentIndex(0);
    for (int i = 1; i < list->count(); ++i)
        if (list->itemData(i).toLongLong() == selectedId)
            list->setCurrentIndex(i);
}

// ---- DForm

DForm::DForm(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kFormTemplate);
    // The sub-dialog works on the item's own link record, and this dialog does not undo its
    // changes when it is cancelled.
    OnNotify(kSendTo, BN_CLICKED, [this] {
        DSendForm dlg(this);
        dlg.m_pDoc = m_pDoc;
        dlg.m_pLink = &m_pItem->m_link;
        dlg.DoModal();
    });
    OnNotify(kStyle, BN_CLICKED, [this] {
        DDiv dlg(this);
        dlg.m_pDoc = m_pDoc;
        dlg.m_pItem = m_pItem;
        dlg.DoModal();
    });
}

// Both directions go straight through m_pItem, so it must be set before the dialog opens.
void DForm::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, kMethod, m_pItem->m_nMethod);
    DDX_CBIndex(pDX, kEncoding, m_pItem->m_nEncoding);
    DDX_TextLines(pDX, kHiddenVariables, m_pItem->m_strText);
}

// ---- DSendForm

DSendForm::DSendForm(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kSendFormTemplate);
    for (int id : {kSendToSelf, kSendToPage, kSendToUrl, kSendByEmail})
        OnNotify(id, BN_CLICKED, [this] { UpdateControls(); });
    // Widens the URL box, which sits beside its radio.
    GetDlgItem(kUrl)->setMinimumWidth(260);
}

BOOL DSendForm::OnInitDialog()
{
    // The page list is filled before the base initialisation, with the row for the link's current
    // target already selected.
    FillLinkTargets(qobject_cast<QComboBox*>(GetDlgItem(kPage)), m_pDoc, m_pLink->m_nTargetId);
    CDialog::OnInitDialog();
    // Runs after the base initialisation so it reads the radios as they then stand.
    UpdateControls();
    return TRUE;
}

void DSendForm::UpdateControls()
{
    // Kind stays 0 (self) when no radio is checked, and if several are checked the last one
    // counts. For example, the URL radio 1045 is kSendToSelf + 2, which gives kind 2 and enables
    // only the URL and argument boxes.
    int kind = 0;
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(kSendToSelf + i))
            kind = i;
    EnableDlgItem(kPage, kind == 1);
    EnableDlgItem(kUrl, kind == 2);
    EnableDlgItem(kArguments, kind == 2);
    for (int id : {kEmail, kSubject, kMessage, kRedirect})
        EnableDlgItem(id, kind == 3);
    // Every destination but sending to self can open in a new window.
    EnableDlgItem(kNewWindow, kind != 0);
}

void DSendForm::DoDataExchange(CDataExchange* pDX)
{
    CItemLink& link = *m_pLink;
    // The radio index is stored as the link's kind, the same 0..3 numbering that UpdateControls
    // uses.
    DDX_Radio(pDX, kSendToSelf, link.m_nKind);
    DDX_Text(pDX, kUrl, link.m_strUrl);
    DDX_Text(pDX, kArguments, link.m_strArguments);
    DDX_Check(pDX, kNewWindow, link.m_bNewWindow);
    DDX_SingleLine(pDX, kEmail, link.m_strEmail);
    DDX_SingleLine(pDX, kSubject, link.m_strSubject);
    DDX_Text(pDX, kMessage, link.m_strBody);
    // The redirect box is exchanged with the link's m_strPicture.
    DDX_SingleLine(pDX, kRedirect, link.m_strPicture);
}

void DSendForm::OnOK()
{
    // These checks run before CDialog::OnOK, so returning early keeps the dialog open for
    // correction.
    if (IsDlgButtonChecked(kSendByEmail) && GetDlgItemText(kEmail).IsEmpty()) {
        AfxMessageBox(Translate("Please enter email."), MB_ICONSTOP);
        return;
    }
    // the rule the export holds the recipient to, told here where it can be mended
    if (IsDlgButtonChecked(kSendByEmail)) {
        // a pasted line break is told as the wizard tells it, not dropped into another address
        const CMailRecipients read = ReadMailRecipients(GetDlgItemText(kEmail));
        // A non-empty problem names what is wrong with the entered recipients, and the message
        // adds its sentence to the general request.
        if (!read.problem.IsEmpty()) {
            AfxMessageBox(Translate("Enter a valid email address.") + "\n\n" + RecipientProblemSentence(read.problem),
                          MB_ICONSTOP);
            return;
        }
        // a domain mailed as another than the one shown is told before it is taken
        if (const CString note = RecipientDomainNote(read); !note.IsEmpty())
            AfxMessageBox(note, MB_ICONINFORMATION);
    }
    auto* targets = qobject_cast<QComboBox*>(GetDlgItem(kPage));
    // The target id is taken from the page list whatever destination is chosen. A row id of 0
    // leaves the stored target unchanged, while "/" stores -1.
    if (targets->currentIndex() >= 0) {
        const int id = int(targets->currentData().toLongLong());
        if (id != 0)
            m_pLink->m_nTargetId = id;
    }
    CDialog::OnOK();
}

// ---- DInsertForm

DInsertForm::DInsertForm(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kInsertFormTemplate);
    OnNotify(kBlankForm, BN_CLICKED, [this] { UpdateControls(); });
    OnNotify(kAddFields, BN_CLICKED, [this] { UpdateControls(); });
}

BOOL DInsertForm::OnInitDialog()
{
    // Base initialisation comes first so the mode radios show m_options[0] before the field boxes
    // are enabled from them.
    CDialog::OnInitDialog();
    UpdateControls();
    return TRUE;
}

void DInsertForm::UpdateControls()
{
    const bool fields = IsDlgButtonChecked(kAddFields);
    // With Blank Form checked, all fifteen field boxes are disabled, but their checks are kept.
    for (int id : kFieldBoxes)
        EnableDlgItem(id, fields);
}

void DInsertForm::DoDataExchange(CDataExchange* pDX)
{
    // The mode goes through a local so that a negative radio result, meaning none checked, is
    // saved as 0 (blank form). m_options[0] changes only when saving.
    int mode = m_options[0];
    DDX_Radio(pDX, kBlankForm, mode);
    if (pDX->m_bSaveAndValidate)
        m_options[0] = mode < 0 ? 0 : mode;
    // m_options[i + 1] pairs with kFieldBoxes[i]; for example, i = 2 links m_options[3] to the
    // Email box.
    for (int i = 0; i < 15; ++i) {
        int on = m_options[i + 1];
        DDX_Check(pDX, kFieldBoxes[i], on);
        m_options[i + 1] = on;
    }
}
