/*
 * Builds small item dialogs from control tables and moves values between their controls and either
 * the edited item or the dialog's own members. Each constructor builds its controls from a
 * DlgTemplate and wires notifications, and DoDataExchange carries values both ways, with range
 * checks on sizes. DYouTube reduces a typed link to a video id through ExtractVideoId and previews
 * the embed address from YouTubeSource after every change of link or arguments. DShape copies the
 * shape's fields into members in OnInitDialog, lets UpdateVisibility hide the controls that the
 * chosen fill and line leave unused, and writes the members back only when OnOK's exchange
 * succeeds.
 */
#include "dialogs/TextMediaDialogs.h"
#include "model/SizeLimits.h"

#include "controls/ColorControl.h"
#include "dialogs/ArtisticTextDialogs.h"
#include "dialogs/ItemExchange.h"
#include "dialogs/LinkItemDialogs.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Shell.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/EmailItem.h"
#include "model/items/ShapeItem.h"
#include "model/items/TextItem.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

// Shared by the face combos of the text and e-mail dialogs, with entries separated by '|'.
constexpr const char* kFaces = "Verdana|Arial|Times|Courier|Tahoma|Georgia|Lucida Sans Unicode|Lucida Console|"
                               "Palatino Linotype|Comic Sans MS|Trebuchet MS|Arial Black";
// Base of the embed address that YouTubeSource builds, and also the page that the Browse Videos
// button opens.
constexpr const char* kVideoSite = "https://www.youtube.com";

// The Bold and Italic lists end in '|', which gives each a third, empty entry. The combo index is
// stored as it stands in the item's m_nBold and m_nItalic, so it can be 0, 1 or 2.
const DlgControl kTextControls[] = {
    {DText::kText, DlgKind::MultiEdit, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Face Name:", nullptr, 0},
    {DText::kFace, DlgKind::EditCombo, nullptr, kFaces, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Font Size:", nullptr, 0},
    {DText::kSize, DlgKind::EditCombo, nullptr,
     "7|8|9|10|11|12|13|14|15|16|17|18|19|20|22|24|26|28|30|32|36|38|42|48|56|64|72", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "pt", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Bold:", nullptr, 0},
    {DText::kBold, DlgKind::Combo, nullptr, "normal|bold|", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Italic:", nullptr, 0},
    {DText::kItalic, DlgKind::Combo, nullptr, "normal|italic|", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Underline:", nullptr, 0},
    {DText::kUnderline, DlgKind::Combo, nullptr, "none|underlined|strike-through", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Letter spacing:", nullptr, 0},
    {DText::kLetterSpacing, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {DText::kColor, DlgKind::Color, "Font Color", nullptr, 0},
    {DText::kAllowTags, DlgKind::Check, "Allow Tags  < >", nullptr, 0},
    {DText::kBullet, DlgKind::Button, "Bullet", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kPreformattedControls[] = {
    {DPreformattedText::kText, DlgKind::MultiEdit, nullptr, nullptr, kDlgCode},
    {DPreformattedText::kAllowTags, DlgKind::Check, "Allow Tags  < >", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The text field and the four address fields are capped at 200 characters in the constructor. Font
// Size is a plain edit here, not the size list that DText offers.
const DlgControl kEmailControls[] = {
    {IDC_STATIC, DlgKind::Static, "Text:", nullptr, 0},
    {DEmail::kText, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Email address:", nullptr, 0},
    {DEmail::kAddress, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Subject:", nullptr, 0},
    {DEmail::kSubject, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Carbon Copy (CC):", nullptr, 0},
    {DEmail::kCc, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Initial Content:", nullptr, 0},
    {DEmail::kInitialContent, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Face Name:", nullptr, 0},
    {DEmail::kFace, DlgKind::EditCombo, nullptr, kFaces, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Font Size:", nullptr, 0},
    {DEmail::kSize, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "pt", nullptr, kDlgBeside},
    {DEmail::kBold, DlgKind::Check, "Bold", nullptr, 0},
    {DEmail::kItalic, DlgKind::Check, "Italic", nullptr, kDlgBeside},
    {DEmail::kColor, DlgKind::Color, "Font Color", nullptr, 0},
    {DEmail::kSpamProtection, DlgKind::Check, "Spam Protection", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kVideoStreamControls[] = {
    {IDC_STATIC, DlgKind::Static, "File Path:", nullptr, 0},
    {DVideoStream::kPath, DlgKind::Edit, nullptr, nullptr, kDlgBeside | kDlgAddress},
    {IDC_STATIC, DlgKind::Static, "Size:", nullptr, 0},
    {DVideoStream::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "x", nullptr, kDlgBeside},
    {DVideoStream::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DVideoStream::kAutostart, DlgKind::Check, "Autostart", nullptr, 0},
    {DVideoStream::kNavigation, DlgKind::Check, "Navigation Buttons", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// kSource starts with no text. ShowSource fills it at start and again after each change of the
// link or the arguments.
const DlgControl kYouTubeControls[] = {
    {IDC_STATIC, DlgKind::Static, "Link to Video:", nullptr, 0},
    {DYouTube::kLink, DlgKind::Edit, nullptr, nullptr, kDlgBeside | kDlgAddress},
    {IDC_STATIC, DlgKind::Static, "Arguments:", nullptr, 0},
    {DYouTube::kArguments, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Size:", nullptr, 0},
    {DYouTube::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "x", nullptr, kDlgBeside},
    {DYouTube::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Source:", nullptr, 0},
    {DYouTube::kSource, DlgKind::Static, "", nullptr, kDlgBeside},
    {DYouTube::kBrowseVideos, DlgKind::Button, "Browse Videos", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The fill and line relief combos share this one list, so both store an index into the same six
// entries.
constexpr const char* kReliefs = "Flat|Outset|Inset|Bar|Metal|Glass";
const DlgControl kShapeControls[] = {
    {IDC_STATIC, DlgKind::Static, "Shape:", nullptr, 0},
    {DShape::kShape, DlgKind::Combo, nullptr,
     "Rectangle|Ellipse|Rounded Rectangle|Rounded 1/4|Rounded 1/2|Full Rounded|Top Tab|Bottom Tab|Star|Star 10 Rays|"
     "Star 20 Rays|Star 50 Rays|Triangle Up|Triangle Down|Triangle Left|Triangle Right|Halfhex Up|Halfhex Down|"
     "Halfhex Left|Halfhex Right|Arrow Up|Arrow Down|Arrow Left|Arrow Right",
     kDlgBeside},
    {DShape::kRadius, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Size:", nullptr, 0},
    {DShape::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "x", nullptr, kDlgBeside},
    {DShape::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Fill:", nullptr, 0},
    {DShape::kFill, DlgKind::Combo, nullptr,
     "No Fill|Solid Fill|Gradient Down|Gradient Right|Gradient Circular|Gradient Up|Gradient Left", kDlgBeside},
    {DShape::kFillColor, DlgKind::Color, "Fill Color", nullptr, 0},
    {DShape::kGradientColor, DlgKind::Color, "Gradient Color", nullptr, kDlgBeside},
    {DShape::kTwoWay, DlgKind::Check, "2 Way", nullptr, kDlgBeside},
    {DShape::kFillRelief, DlgKind::Combo, nullptr, kReliefs, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Line Width:", nullptr, 0},
    {DShape::kLineWidth, DlgKind::Combo, nullptr, "<none>|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20",
     kDlgBeside},
    {DShape::kLineColor, DlgKind::Color, "Line Color", nullptr, kDlgBeside},
    {DShape::kLineRelief, DlgKind::Combo, nullptr, kReliefs, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Opacity:", nullptr, 0},
    {DShape::kOpacity, DlgKind::Combo, nullptr, "100%|90%|80%|70%|60%|50%|40%|30%|20%|10%", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Angle:", nullptr, 0},
    {DShape::kAngle, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DShape::kAntialiased, DlgKind::Check, "Antialiased Edges", nullptr, 0},
    {DShape::kBehind, DlgKind::Check, "Behind", nullptr, kDlgBeside},
    {DShape::kText, DlgKind::Button, "Text", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// The control must be a QLineEdit, because the result of the cast is used at once.
void LimitEdit(CDialog& d, int id, int chars) { qobject_cast<QLineEdit*>(d.GetDlgItem(id))->setMaxLength(chars); }

} // namespace

// Each template ties a title and its control table to one dialog, and the constructors below pass
// it to BuildDialog.
const DlgTemplate kTextTemplate{195, "Text", true, kTextControls};
const DlgTemplate kPreformattedTextTemplate{173, "Preformatted Text", true, kPreformattedControls};
const DlgTemplate kEmailTemplate{323, "Email", true, kEmailControls};
const DlgTemplate kVideoStreamTemplate{309, "Video Stream", true, kVideoStreamControls};
const DlgTemplate kYouTubeTemplate{206, "YouTube", true, kYouTubeControls};
const DlgTemplate kShapeTemplate{228, "Shape", true, kShapeControls};

// Scans the query's arguments split at '&', and an empty "v=" is skipped. Example: "x?a=1#v=2"
// reads only "a=1", stops at the '#', and falls back to the path, which gives "x".
CString ExtractVideoId(const CString& link)
{
    const std::string s = link.GetString();
    const std::size_t query = s.find('?');
    if (query != std::string::npos) {
        // the "v" argument names the video wherever it stands
        std::size_t at = query + 1;
        // at can equal the size when the link ends in '?'. That yields one empty argument, and
        // then the loop breaks.
        while (at <= s.size()) {
            std::size_t end = s.find_first_of("&#", at);
            if (end == std::string::npos)
                end = s.size();
            const std::string arg = s.substr(at, end - at);
            // rfind at position 0 is a prefix test. size > 2 rejects a "v=" with nothing after it.
            if (arg.rfind("v=", 0) == 0 && arg.size() > 2)
                return CString(arg.substr(2).c_str());
            // A '#' starts the fragment, so arguments past it are never read.
            if (end >= s.size() || s[end] == '#')
                break;
            at = end + 1;
        }
    }
    // find_first_of returns npos when there is no '?' or '#', and min turns that into the whole
    // length.
    std::string path = s.substr(0, std::min(s.find_first_of("?#"), s.size()));
    // Trailing slashes are dropped first, so "youtu.be/abc/" still yields "abc" and not an empty
    // string.
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    const std::size_t slash = path.rfind('/');
    // With no slash the whole path is the id. This is why an empty link gives an empty id.
    return CString((slash == std::string::npos ? path : path.substr(slash + 1)).c_str());
}

// Example: id "abc" with "t=5" gives the site plus "/v/abc?t=5". With "?t=5" no second '?' is
// added, and empty arguments give just the site plus "/v/abc".
CString YouTubeSource(const CString& id, const CString& arguments)
{
    CString source = CString(kVideoSite) + "/v/" + id;
    if (!arguments.IsEmpty()) {
        // The first character is read only after the empty check above.
        if (arguments[0] != '?')
            source += "?";
        source += arguments;
    }
    return source;
}

// ---- DText

DText::DText(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kTextTemplate);
    // The bullet dialog gets the same item pointer, so it works on the item DText is editing and
    // not on a copy of it.
    OnNotify(kBullet, BN_CLICKED, [this] {
        DBullet dlg(this);
        dlg.m_pItem = m_pItem;
        dlg.DoModal();
    });
}

void DText::DoDataExchange(CDataExchange* pDX)
{
    // Every field is bound straight to the item, so storing writes into the item with no copies
    // held here.
    DDX_TextW(pDX, kText, m_pItem->m_strText);
    DDX_CBString(pDX, kFace, m_pItem->m_strFontFace);
    DDX_FontSize(pDX, kSize, m_pItem->m_nFontSize);
    DDX_CBIndex(pDX, kBold, m_pItem->m_nBold);
    DDX_CBIndex(pDX, kItalic, m_pItem->m_nItalic);
    DDX_CBIndex(pDX, kUnderline, m_pItem->m_nDecoration);
    DDX_Text(pDX, kLetterSpacing, m_pItem->m_nLetterSpacing);
    // This check tests m_nLetterSpacing, so it must follow that field's exchange.
    DDV_Distance(pDX, m_pItem->m_nLetterSpacing);
    DdxUserData(pDX, kColor, m_pItem->m_crText);
    DDX_Check(pDX, kAllowTags, m_pItem->m_bRawText);
}

// ---- DPreformattedText

DPreformattedText::DPreformattedText(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kPreformattedTextTemplate);
}

void DPreformattedText::DoDataExchange(CDataExchange* pDX)
{
    DDX_TextW(pDX, kText, m_strText);
    DDX_Check(pDX, kAllowTags, m_bAllowTags);
}

// ---- DEmail

DEmail::DEmail(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kEmailTemplate);
    // All five of these are single-line edits, as LimitEdit requires. Font Size is left without a
    // cap.
    for (int id : {kText, kAddress, kSubject, kCc, kInitialContent})
        LimitEdit(*this, id, 200);
}

void DEmail::DoDataExchange(CDataExchange* pDX)
{
    DDX_TextW(pDX, kText, m_pItem->m_strText);
    DDX_Text(pDX, kAddress, m_pItem->m_strAddress);
    DDX_Text(pDX, kSubject, m_pItem->m_strSubject);
    DDX_Text(pDX, kCc, m_pItem->m_strCc);
    DDX_Text(pDX, kInitialContent, m_pItem->m_strBody);
    DDX_CBString(pDX, kFace, m_pItem->m_strFontFace);
    DDX_FontSize(pDX, kSize, m_pItem->m_nFontSize);
    DDX_InheritFlag(pDX, kBold, m_pItem->m_nBold);
    DDX_InheritFlag(pDX, kItalic, m_pItem->m_nItalic);
    DdxUserData(pDX, kColor, m_pItem->m_crText);
    DDX_Check(pDX, kSpamProtection, m_pItem->m_nEncode);
}

// ---- DVideoStream

DVideoStream::DVideoStream(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kVideoStreamTemplate); }

void DVideoStream::DoDataExchange(CDataExchange* pDX)
{
    // Each size is checked right after its own exchange, within 1 to 3000.
    DDX_Text(pDX, kPath, m_strPath);
    DDX_Text(pDX, kWidth, m_nWidth);
    DDV_MinMaxInt(pDX, m_nWidth, 1, 3000);
    DDX_Text(pDX, kHeight, m_nHeight);
    DDV_MinMaxInt(pDX, m_nHeight, 1, 3000);
    DDX_Check(pDX, kAutostart, m_bAutostart);
    DDX_Check(pDX, kNavigation, m_bNavigation);
}

// ---- DYouTube

DYouTube::DYouTube(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kYouTubeTemplate);
    // Both edits feed the preview, so it follows every keystroke in either one.
    OnNotify(kLink, EN_CHANGE, [this] { ShowSource(); });
    OnNotify(kArguments, EN_CHANGE, [this] { ShowSource(); });
    // Opens the video site's home page through the shell. It does not read the typed link.
    OnNotify(kBrowseVideos, BN_CLICKED, [] { ShellOpen(kVideoSite); });
}

BOOL DYouTube::OnInitDialog()
{
    CDialog::OnInitDialog();
    // m_strLink holds an id after an earlier OK, and ExtractVideoId leaves a bare id as it is, so
    // a reopened dialog previews the same address.
    ShowSource();
    return TRUE;
}

void DYouTube::ShowSource()
{
    // Reads the controls, not the members, so the preview shows typing that has not been stored
    // yet.
    CString shown = YouTubeSource(ExtractVideoId(GetDlgItemText(kLink)), GetDlgItemText(kArguments));
    // Each '&' is doubled before it reaches the static, so the static shows it literally and does
    // not take it as a mnemonic marker.
    shown.Replace("&", "&&");
    SetDlgItemText(kSource, shown);
}

void DYouTube::DoDataExchange(CDataExchange* pDX)
{
    // values land in locals first: a refused size stores nothing
    CString link = m_strLink, arguments = m_strArguments;
    int width = m_nWidth, height = m_nHeight;
    DDX_Text(pDX, kLink, link);
    DDX_Text(pDX, kArguments, arguments);
    DDX_Text(pDX, kWidth, width);
    DDV_MinMaxInt(pDX, width, 1, 3000);
    DDX_Text(pDX, kHeight, height);
    DDV_MinMaxInt(pDX, height, 1, 3000);
    // Only the store direction writes members. On load, the locals just carried the members'
    // values to the controls. The typed link is kept only as its id, so a reopened dialog shows
    // the id and not the full link.
    if (pDX->m_bSaveAndValidate) {
        m_strLink = ExtractVideoId(link);
        m_strArguments = arguments;
        m_nWidth = width;
        m_nHeight = height;
    }
}

// ---- DShape

DShape::DShape(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kShapeTemplate);
    KeepColorSwatches(*this, {kFillColor, kGradientColor, kLineColor});
    // A change of shape, fill or line width reruns UpdateVisibility, which reads the combos'
    // current indices directly.
    for (int id : {kShape, kFill, kLineWidth})
        OnNotify(id, CBN_SELCHANGE, [this] { UpdateVisibility(); });
    OnNotify(kText, BN_CLICKED, [this] { OnText(); });
}

BOOL DShape::OnInitDialog()
{
    // The item's fields are copied into members, so the controls edit copies. Only OnOK writes
    // them back.
    const CShapeItem& s = *m_pItem;
    m_nShape = s.m_nFrameShape;
    m_nWidth = s.m_nRenderWidth;
    m_nHeight = s.m_nRenderHeight;
    m_nRadius = s.m_nCornerRadius;
    m_nFill = s.m_nFill;
    m_crFill = s.m_crSecond;
    m_crGradient = s.m_crGradient;
    m_crLine = s.m_crFrame;
    m_b2Way = s.m_b2Way;
    m_nFillStyle = s.m_nInteriorShading;
    m_nLineWidth = std::clamp(s.m_nFrameWidth, 0, 20);
    m_nLineStyle = s.m_nFrameShading;
    m_nOpacity = s.m_nOpacityStep;
    m_dAngle = s.m_dRotation;
    // Any non-zero supersampling shows as a tick. OnOK writes back the check's value, not the
    // number that was stored before.
    m_bAntialiased = s.m_nSupersampling ? 1 : 0;
    m_bBehind = s.m_bLineBehind;
    // Members are set before the base OnInitDialog and UpdateVisibility runs after it. The
    // visibility can then follow the item's fill and line.
    CDialog::OnInitDialog();
    UpdateVisibility();
    return TRUE;
}

void DShape::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, kShape, m_nShape);
    DDX_Text(pDX, kWidth, m_nWidth);
    DDV_MinMaxInt(pDX, m_nWidth, 1, 3000);
    DDX_Text(pDX, kHeight, m_nHeight);
    DDV_MinMaxInt(pDX, m_nHeight, 1, 3000);
    DDX_Text(pDX, kRadius, m_nRadius);
    // The radius is validated even while its edit is disabled for the chosen shape. A value
    // outside 0 to 1000 still refuses OK.
    DDV_MinMaxInt(pDX, m_nRadius, 0, 1000);
    DDX_CBIndex(pDX, kFill, m_nFill);
    DdxUserData(pDX, kFillColor, m_crFill);
    DdxUserData(pDX, kGradientColor, m_crGradient);
    DDX_Check(pDX, kTwoWay, m_b2Way);
    DDX_CBIndex(pDX, kFillRelief, m_nFillStyle);
    DDX_CBIndex(pDX, kLineWidth, m_nLineWidth);
    DdxUserData(pDX, kLineColor, m_crLine);
    DDX_CBIndex(pDX, kLineRelief, m_nLineStyle);
    DDX_CBIndex(pDX, kOpacity, m_nOpacity);
    DDX_Text(pDX, kAngle, m_dAngle);
    DDX_Check(pDX, kAntialiased, m_bAntialiased);
    DDX_Check(pDX, kBehind, m_bBehind);
}

void DShape::UpdateVisibility()
{
    // Works only on controls built as combo boxes, which kShape, kFill and kLineWidth are.
    auto index = [this](int id) { return qobject_cast<QComboBox*>(GetDlgItem(id))->currentIndex(); };
    // a colour control stands in a box with its caption: the box shows or hides
    auto show = [this](int id, bool on) {
        QWidget* w = GetDlgItem(id);
        QWidget* box = dynamic_cast<CColorButton*>(w) ? w->parentWidget() : w;
        box->setVisible(on);
    };
    // Example: fill 1 (Solid Fill) shows the fill colour, relief and 2 Way but keeps Gradient
    // Color hidden. Fill 3 shows all four.
    const int shape = index(kShape), fill = index(kFill), line = index(kLineWidth);
    show(kFillColor, fill > 0);
    show(kFillRelief, fill > 0);
    show(kTwoWay, fill > 0);
    show(kGradientColor, fill >= 2);
    show(kLineColor, line > 0);
    show(kLineRelief, line > 0);
    // Other shapes leave the radius edit visible but disabled, and its value is still exchanged
    // and stored.
    EnableDlgItem(kRadius, shape == 2 || shape == 6 || shape == 7);
}

void DShape::OnText()
{
    DArtisticText dlg(this);
    // The caption dialog is given the address of m_caption inside the shape, so it edits that
    // caption directly.
    dlg.m_pItem = &m_pItem->m_caption;
    if (dlg.DoModal() != IDOK)
        return;
    // Only after that dialog's OK are the caption's colour and font copied into the shape's own
    // text fields.
    m_pItem->m_crText = m_pItem->m_caption.m_crText;
    m_pItem->m_lf = m_pItem->m_caption.m_lf;
}

void DShape::OnOK()
{
    if (!UpdateData(TRUE))
        return; // the refused value is named; nothing reached the shape
    // Members go back field by field, the reverse of OnInitDialog. A field copied there needs its
    // partner here.
    CShapeItem& s = *m_pItem;
    s.m_nFrameShape = m_nShape;
    s.m_nRenderWidth = m_nWidth;
    s.m_nRenderHeight = m_nHeight;
    s.m_nCornerRadius = m_nRadius;
    s.m_nFill = m_nFill;
    s.m_crSecond = m_crFill;
    s.m_crGradient = m_crGradient;
    s.m_crFrame = m_crLine;
    s.m_b2Way = m_b2Way;
    s.m_nInteriorShading = m_nFillStyle;
    s.m_nFrameWidth = m_nLineWidth;
    s.m_nFrameShading = m_nLineStyle;
    s.m_nOpacityStep = m_nOpacity;
    s.m_dRotation = m_dAngle;
    s.m_nSupersampling = m_bAntialiased;
    s.m_bLineBehind = m_bBehind;
    // With no rotation, the item's own size follows the render size. With an angle, only the
    // render size changes.
    if (m_dAngle == 0) {
        s.m_nWidth = m_nWidth;
        s.m_nHeight = m_nHeight;
    }
    // Invalidation comes after every field is written, so it covers all the new values.
    s.InvalidateRendering();
    // Ends with IDOK directly, since the exchange above has already run.
    EndDialog(IDOK);
}
