/*
 * Implements two plain dialogs. DWebsite exchanges the root URL, the global title, the language
 * and the Facebook tick box. Its Facebook details are edited only through a nested DFacebook
 * dialog, whose values are copied in before it opens and back only on its OK. DWordCount only
 * shows two lines of text. Its Export and Import buttons end it with their own result codes, and
 * the caller then does the export or import.
 */
#include "dialogs/SiteInfoDialogs.h"

#include "dialogs/WidgetDialogs.h"
#include "framework/ui/DataExchange.h"

namespace {
const DlgControl kWebsiteControls[] = {
    {IDC_STATIC, DlgKind::Static, "Base URL of your website:", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Root URL:", nullptr, 0},
    {DWebsite::kRootUrl, DlgKind::Edit, nullptr, nullptr, kDlgBeside | kDlgAddress},
    {IDC_STATIC, DlgKind::Static, "Title appended to every page title:", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Global Title:", nullptr, 0},
    {DWebsite::kGlobalTitle, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Language of the pages (a language tag such as en or de-CH):", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Language:", nullptr, 0},
    {DWebsite::kLanguage, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DWebsite::kFacebook, DlgKind::Check, "Connect to Facebook", nullptr, 0},
    {DWebsite::kSettings, DlgKind::Button, "Settings", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

const DlgControl kWordCountControls[] = {
    {DWordCount::kFirstLine, DlgKind::Static, "", nullptr, 0},
    {DWordCount::kSecondLine, DlgKind::Static, "", nullptr, kDlgBeside},
    {DWordCount::kExport, DlgKind::Button, "Export Text", nullptr, 0},
    {DWordCount::kImport, DlgKind::Button, "Import Text", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
} // namespace

const DlgTemplate kWebsiteTemplate{209, "Website", true, kWebsiteControls};
const DlgTemplate kWordCountTemplate{345, "Word Count", true, kWordCountControls};

// ---- DWebsite

DWebsite::DWebsite(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kWebsiteTemplate);
    OnNotify(kSettings, BN_CLICKED, [this] { OnSettings(); });
}

void DWebsite::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kRootUrl, m_strRootUrl);
    DDX_TextW(pDX, kGlobalTitle, m_strGlobalTitle);
    DDX_Text(pDX, kLanguage, m_strLanguage);
    DDX_Check(pDX, kFacebook, m_bFacebook);
}

void DWebsite::OnSettings()
{
    // a copy: Cancel there leaves the settings as they were
    DFacebook dlg(this);
    // Stream and faces are passed as DFacebook's tick box values.
    dlg.m_strChannel = m_strFacebookChannel;
    dlg.m_bStream = m_nFacebookStream;
    dlg.m_bFaces = m_nFacebookFaces;
    dlg.m_nStyle = m_nFacebookStyle;
    if (dlg.DoModal() != IDOK)
        return;
    // Reached only on OK, so Cancel in DFacebook keeps the four values unchanged.
    m_strFacebookChannel = dlg.m_strChannel;
    m_nFacebookStream = dlg.m_bStream;
    m_nFacebookFaces = dlg.m_bFaces;
    m_nFacebookStyle = dlg.m_nStyle;
}

// ---- DWordCount

DWordCount::DWordCount(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kWordCountTemplate);
    // DoModal then returns kWordCountExport or kWordCountImport instead of IDOK, and the caller
    // tells the cases apart by that code.
    OnNotify(kExport, BN_CLICKED, [this] { EndDialog(kWordCountExport); });
    OnNotify(kImport, BN_CLICKED, [this] { EndDialog(kWordCountImport); });
}

void DWordCount::DoDataExchange(CDataExchange* pDX)
{
    // The lines are static text, so saving reads nothing back; only loading writes m_strFirst and
    // m_strSecond into them.
    if (pDX->m_bSaveAndValidate)
        return; // shown only
    SetDlgItemText(kFirstLine, m_strFirst);
    SetDlgItemText(kSecondLine, m_strSecond);
}
