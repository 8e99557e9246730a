/*
 * Builds six small property dialogs from the static control tables below. Each constructor builds
 * its widgets from a template and then wires any button handlers, and DoDataExchange moves values
 * between the controls and either the dialog's plain members or the bound item's own fields. The
 * audio dialog previews HTML by putting the typed values into its item for a moment and then
 * restoring them. The layout dialog enables the background buttons and band heights only for the
 * fills the opener supplied, and it skips exchanging a missing band, so those pointers must be set
 * before the dialog initializes.
 */
#include "dialogs/SmallPropertyDialogs.h"

#include "dialogs/Background.h"
#include "dialogs/CodeView.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Shell.h"
#include "model/PageOutput.h"
#include "model/items/AudioStreamItem.h"

namespace {
// The radios must stay in this order after the one flagged kDlgGroup, because DDX_Radio counts
// from kUndefined: Undefined is 0, To Left Edge 1, To Right Edge 2 and Centered 3, which are the
// values DBoxAlign::m_nAlign takes.
const DlgControl kBoxAlignControls[] = {
    {IDC_STATIC, DlgKind::Group, "Align the item to parent:", nullptr, 0},
    {DBoxAlign::kUndefined, DlgKind::Radio, "Undefined", nullptr, kDlgGroup},
    {DBoxAlign::kToLeftEdge, DlgKind::Radio, "To Left Edge", nullptr, 0},
    {DBoxAlign::kToRightEdge, DlgKind::Radio, "To Right Edge", nullptr, 0},
    {DBoxAlign::kCentered, DlgKind::Radio, "Centered", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// As with box alignment, order sets the index: Undefined 0 through Justified 4, counted from
// DTextAlign::kUndefined.
const DlgControl kTextAlignControls[] = {
    {IDC_STATIC, DlgKind::Group, "Align the text inside the item:", nullptr, 0},
    {DTextAlign::kUndefined, DlgKind::Radio, "Undefined", nullptr, kDlgGroup},
    {DTextAlign::kLeft, DlgKind::Radio, "Left", nullptr, 0},
    {DTextAlign::kRight, DlgKind::Radio, "Right", nullptr, 0},
    {DTextAlign::kCenter, DlgKind::Radio, "Center", nullptr, 0},
    {DTextAlign::kJustified, DlgKind::Radio, "Justified", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kAnalyticsControls[] = {
    {IDC_STATIC, DlgKind::Static,
     "Google Analytics provide statistics of your website and lets you measure traffic on every page.", nullptr, 0},
    {DAnalytics::kSignIn, DlgKind::Button, "Login or Create Account", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Paste Tracking Code of Google Analytics here.", nullptr, 0},
    {DAnalytics::kTrackingCode, DlgKind::MultiEdit, nullptr, nullptr, kDlgCode},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kAngleControls[] = {
    {IDC_STATIC, DlgKind::Static, "Angle:", nullptr, 0},
    {DAngle::kAngle, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "\u00b0", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// kFilePath and kAutostart are bound straight to the audio item's fields by
// DAudioStream::DoDataExchange, and View Code previews the HTML without keeping the edits.
const DlgControl kAudioStreamControls[] = {
    {IDC_STATIC, DlgKind::Static, "File Path:", nullptr, 0},
    {DAudioStream::kFilePath, DlgKind::Edit, nullptr, nullptr, kDlgBeside | kDlgAddress},
    {DAudioStream::kAutostart, DlgKind::Check, "Autostart", nullptr, 0},
    {DAudioStream::kViewCode, DlgKind::Button, "View Code", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The header and footer height edits and all five background buttons are enabled or disabled by
// DLayout::OnInitDialog according to which fills the opener set.
const DlgControl kLayoutControls[] = {
    {IDC_STATIC, DlgKind::Static, "Width of all pages, headers and footers:", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Global Width:", nullptr, 0},
    {DLayout::kGlobalWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Stretch page, header and footer backgrounds to browser width:", nullptr, 0},
    {DLayout::kStretch, DlgKind::Check, "Stretch to Browser", nullptr, 0},
    {DLayout::kBrowserBackground, DlgKind::Button, "Browser", nullptr, 0},
    {DLayout::kMasterBackground, DlgKind::Button, "Master", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Header Height:", nullptr, 0},
    {DLayout::kHeaderHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {DLayout::kHeaderBackground, DlgKind::Button, "Header", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Page Height:", nullptr, 0},
    {DLayout::kPageHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {DLayout::kPageBackground, DlgKind::Button, "Current Page", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Footer Height:", nullptr, 0},
    {DLayout::kFooterHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {DLayout::kFooterBackground, DlgKind::Button, "Footer", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
} // namespace

const DlgTemplate kBoxAlignTemplate{308, "Box Align", true, kBoxAlignControls};
const DlgTemplate kTextAlignTemplate{184, "Text Align", true, kTextAlignControls};
const DlgTemplate kAnalyticsTemplate{347, "Google Analytics", true, kAnalyticsControls};
const DlgTemplate kAngleTemplate{258, "Angle", false, kAngleControls};
const DlgTemplate kAudioStreamTemplate{241, "Audio Stream", true, kAudioStreamControls};
const DlgTemplate kLayoutTemplate{365, "Layout", true, kLayoutControls};

DBoxAlign::DBoxAlign(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kBoxAlignTemplate); }
// The index of the checked radio, counted from kUndefined, is exchanged with m_nAlign; for
// example, checking Centered gives 3.
void DBoxAlign::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, kUndefined, m_nAlign); }

DTextAlign::DTextAlign(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kTextAlignTemplate); }
void DTextAlign::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, kUndefined, m_nAlign); }

DAnalytics::DAnalytics(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kAnalyticsTemplate);
    // The dialog stays open while the user signs in.
    OnNotify(kSignIn, BN_CLICKED, [] { ShellOpenOrReport(kAnalyticsSignIn); });
}
void DAnalytics::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kTrackingCode, m_strCode); }

DAngle::DAngle(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kAngleTemplate); }
void DAngle::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kAngle, m_dAngle); }

// ---- DAudioStream

DAudioStream::DAudioStream(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kAudioStreamTemplate);
    GetDlgItem(kViewCode)->setToolTip(QStringLiteral("View Code"));
    GetDlgItem(kAutostart)->setToolTip(QStringLiteral("Sounds starts automatically when the page loads."));
    OnNotify(kViewCode, BN_CLICKED, [this] { OnViewCode(); });
}

void DAudioStream::DoDataExchange(CDataExchange* pDX)
{
    // With no item there is nothing to bind, so the controls stay empty and OK changes nothing.
    if (!m_pItem)
        return;
    // These bind to the item itself, so a successful save writes the path and autostart flag
    // straight into the opener's item.
    DDX_Text(pDX, kFilePath, m_pItem->m_strThirdName);
    DDX_Check(pDX, kAutostart, m_pItem->m_bAutoStart);
}

CString DAudioStream::PreviewCode()
{
    if (!m_pItem)
        return {};
    // The typed values go into the item only while its HTML is written, so that a later
    // Cancel leaves the item as the opener gave it.
    const CString path = m_pItem->m_strThirdName;
    const int autoStart = m_pItem->m_bAutoStart;
    CString code;
    // If the save pass fails, code stays empty, yet the restore below still runs.
    if (UpdateData(TRUE)) {
        CPageOutput out;
        m_pItem->WriteHtml(out);
        code = out.m_strBody;
    }
    // The restore runs on both paths, so the preview never leaves typed values in the item.
    m_pItem->m_strThirdName = path;
    m_pItem->m_bAutoStart = autoStart;
    return code;
}

void DAudioStream::OnViewCode()
{
    // The preview is shown read-only in a modal code view, and nothing from that view flows back
    // into this dialog or the item.
    const CString code = PreviewCode();
    DCodeView view(this);
    view.m_strText = code;
    view.DoModal();
}

// ---- DLayout

DLayout::DLayout(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kLayoutTemplate);
    // Each row pairs a button with a pointer to the member that holds its fill and with the
    // caption that EditFill shows.
    const struct {
        int id;
        CFillStyle* DLayout::*fill;
        const char* caption;
    } buttons[] = {
        {kBrowserBackground, &DLayout::m_pBrowserFill, "Browser Background"},
        {kHeaderBackground, &DLayout::m_pHeaderFill, "Header Background"},
        {kMasterBackground, &DLayout::m_pMasterFill, "Master Background"},
        {kPageBackground, &DLayout::m_pPageFill, "Page Background"},
        {kFooterBackground, &DLayout::m_pFooterFill, "Footer Background"},
    };
    // b is captured by copy because the buttons array ends with the constructor, while the handler
    // runs later on each click.
    for (const auto& b : buttons)
        OnNotify(b.id, BN_CLICKED, [this, b] {
            // The browser and all-pages backgrounds are the site's; the page's and bands'
            // fills are marked by the opener, which counts the whole layout as changed.
            const bool site = b.id == kBrowserBackground || b.id == kMasterBackground;
            // The member is read at click time, so fills the opener assigns after construction are
            // the ones used, and a null fill (whose button is disabled anyway) opens nothing.
            if (this->*b.fill)
                EditFill(m_pDoc, this->*b.fill, b.caption, this, site ? FillTarget::Site() : FillTarget::Opener(), 100,
                         100, nullptr, b.id == kBrowserBackground);
        });
}

BOOL DLayout::OnInitDialog()
{
    // The base initialization runs first, so the enable states set below apply to controls that
    // already hold their values.
    CDialog::OnInitDialog();
    // Each background button edits the fill the opener gave, and only then is enabled.
    EnableDlgItem(kBrowserBackground, m_pBrowserFill != nullptr);
    EnableDlgItem(kHeaderBackground, m_pHeaderFill != nullptr);
    EnableDlgItem(kMasterBackground, m_pMasterFill != nullptr);
    EnableDlgItem(kPageBackground, m_pPageFill != nullptr);
    EnableDlgItem(kFooterBackground, m_pFooterFill != nullptr);
    // A page without a header or footer band has no height for it.
    EnableDlgItem(kHeaderHeight, m_pHeaderFill != nullptr);
    EnableDlgItem(kFooterHeight, m_pFooterFill != nullptr);
    return TRUE;
}

void DLayout::DoDataExchange(CDataExchange* pDX)
{
    // The band heights are exchanged (and checked) only when the page has the band.
    if (m_pHeaderFill) {
        DDX_Text(pDX, kHeaderHeight, m_nHeaderHeight);
        DDV_MinMaxInt(pDX, m_nHeaderHeight, 1, 5000);
    }
    // The page height is always exchanged and must lie within 1..5000; for example, 0 or 6000
    // fails the check.
    DDX_Text(pDX, kPageHeight, m_nPageHeight);
    DDV_MinMaxInt(pDX, m_nPageHeight, 1, 5000);
    if (m_pFooterFill) {
        DDX_Text(pDX, kFooterHeight, m_nFooterHeight);
        DDV_MinMaxInt(pDX, m_nFooterHeight, 1, 5000);
    }
    // The global width uses the same 1..5000 range, and it is checked after the heights, so a bad
    // height is reported first.
    DDX_Text(pDX, kGlobalWidth, m_nWidth);
    DDV_MinMaxInt(pDX, m_nWidth, 1, 5000);
    // The stretch checkbox is exchanged as a plain int flag in m_bStretch.
    DDX_Check(pDX, kStretch, m_bStretch);
}
