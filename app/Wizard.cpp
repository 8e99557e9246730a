/*
 * Builds the website wizard: a sheet of pages, each laid out from a control table, that share one
 * CWizardState and one document through a CWizardTarget. The first page throws away the document's
 * content and builds a theme site from the chosen menu words and subpages. The pages after it edit
 * that site live, and each control change runs inside an edit scope that marks the whole site
 * changed. RunWebsiteWizard shows the sheet modally. Finish adds the contact form and the closing
 * build in one more edit, while any other result keeps the built site but clears the modified
 * flag.
 */
#include "app/Wizard.h"

#include "model/MailRecipients.h"

#include "controls/ColorControl.h"
#include "controls/DialogKit.h"
#include "controls/DialogTemplate.h"
#include "controls/FileChooser.h"
#include "dialogs/FormDialogs.h"
#include "dialogs/SliderDialogs.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/commands/InsertCommands.h"
#include "model/items/SliderItem.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Profile.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/DocView.h"
#include "framework/ui/Frames.h"
#include "framework/ui/Shell.h"
#include "framework/ui/Translation.h"
#include "framework/ui/WinApp.h"
#include "model/Page.h"
#include "model/Translate.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/ImageButtonItem.h"

#include <QtCore/QStandardPaths>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <algorithm>
#include <string>

// Only scalable, public font families without the Symbol writing system are offered, sorted
// ignoring case.
std::vector<CString> WizardFontFamilies()
{
    std::vector<CString> out;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isScalable(family) || QFontDatabase::isPrivateFamily(family))
            continue;
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol))
            continue;
        out.push_back(CString::FromQString(family));
    }
    std::sort(out.begin(), out.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return out;
}

// ---------------------------------------------------------------- common

BOOL CWizardPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    TranslateWindow(this);
    return TRUE;
}

// The scope opens and marks the whole site before the change runs, and it closes when Edit
// returns, so each control action becomes one edit.
void CWizardPage::Edit(const std::function<void()>& change)
{
    CEditScope scope(Doc());
    scope.TouchSite();
    change();
}

// Does nothing when the page is not on a sheet.
void CWizardPage::SetButtons(UINT flags)
{
    if (GetSheet())
        GetSheet()->SetWizardButtons(flags);
}

void CWizardPage::FillFontList(int id, const CString& selected)
{
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id));
    if (!combo)
        return;
    // Signals are blocked so that filling the list and setting its selection fire no change
    // notification that would edit the site.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const CString& family : WizardFontFamilies())
        combo->addItem(family.ToQString());
    // A font that is not in the list leaves no selection, since findText then gives -1.
    combo->setCurrentIndex(combo->findText(selected.ToQString(), Qt::MatchExactly));
}

namespace {
QComboBox* Combo(const CDialog& dialog, int id) { return qobject_cast<QComboBox*>(dialog.GetDlgItem(id)); }
int Selection(const CDialog& dialog, int id)
{
    QComboBox* combo = Combo(dialog, id);
    // Gives -1 when the control is missing or is not a combo box, the same value as no selection.
    return combo ? combo->currentIndex() : -1;
}
COLORREF ButtonColor(const CDialog& dialog, int id)
{
    auto* button = dynamic_cast<CColorButton*>(dialog.GetDlgItem(id));
    // Gives 0 when the control is not a colour button.
    return button ? button->GetColor() : 0;
}
void LimitEdit(const CDialog& dialog, int id, int limit)
{
    if (auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(id)))
        edit->setMaxLength(limit);
}
CWString WideText(const CDialog& dialog, int id)
{
    CWString text;
    // Dialog text comes as UTF-8 and is turned into the wide string the state keeps.
    text.FromUtf8(dialog.GetDlgItemText(id).GetString());
    return text;
}
void SetWideText(CDialog& dialog, int id, const CWString& text) { dialog.SetDlgItemText(id, text.GetUtf8()); }
} // namespace

// ---------------------------------------------------------------- 318: pages

namespace {
const DlgControl kPagesControls[] = {
    {IDC_STATIC, DlgKind::Static, "Top Menu Pages:", nullptr, 0},
    {DWizardPages::kMenuWord1, DlgKind::Edit, nullptr, nullptr, 0},
    {DWizardPages::kMenuWord2, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DWizardPages::kMenuWord3, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DWizardPages::kMenuWord4, DlgKind::Edit, nullptr, nullptr, 0},
    {DWizardPages::kMenuWord5, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DWizardPages::kMenuWord6, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "More subpages:", nullptr, 0},
    {DWizardPages::kDiscounts, DlgKind::Check, "Special Discounts", nullptr, 0},
    {DWizardPages::kVideos, DlgKind::Check, "Videos", nullptr, kDlgBeside},
    {DWizardPages::kGallery, DlgKind::Check, "Photo Gallery", nullptr, kDlgBeside},
    {DWizardPages::kPrices, DlgKind::Check, "Price Lists", nullptr, 0},
    {DWizardPages::kDirections, DlgKind::Check, "Driving Directions", nullptr, kDlgBeside},
    {DWizardPages::kDropDownMenu, DlgKind::Check, "Drop Down Menu", nullptr, 0},
};
const DlgTemplate kPagesTemplate{318, "Website Wizard", true, kPagesControls};
// The five subpage boxes, all ticked when the page opens.
const int kSubpageBoxes[5] = {DWizardPages::kDiscounts, DWizardPages::kVideos, DWizardPages::kGallery,
                              DWizardPages::kPrices, DWizardPages::kDirections};
} // namespace

DWizardPages::DWizardPages(const CWizardTarget& target) : CWizardPage(target) { BuildDialog(*this, kPagesTemplate); }

BOOL DWizardPages::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // The six menu fields are addressed as kMenuWord1 + i, so their ids must be consecutive; each
    // is limited to 10 characters and shows the state's word.
    for (int i = 0; i < 6; ++i) {
        LimitEdit(*this, kMenuWord1 + i, 10);
        SetWideText(*this, kMenuWord1 + i, State().menuWords[i]);
        // one label above the six: each field its own name for a screen reader
        GetDlgItem(kMenuWord1 + i)
            ->setAccessibleName(UiTranslate("Top Menu Pages").ToQString() + QStringLiteral(" %1").arg(i + 1));
    }
    // Every subpage box starts ticked, whatever the state held; OnWizardNext reads the boxes back.
    for (int id : kSubpageBoxes)
        CheckDlgButton(id, 1);
    return TRUE;
}

BOOL DWizardPages::OnSetActive()
{
    // Next only, since the first page has no Back.
    SetButtons(PSWIZB_NEXT);
    return TRUE;
}

// Only the drop-down box goes through data exchange; the other boxes and the words are read in
// OnWizardNext.
void DWizardPages::DoDataExchange(CDataExchange* pDX) { DDX_Check(pDX, kDropDownMenu, State().dropDownMenu); }

int DWizardPages::OnWizardNext()
{
    CWizardState& s = State();
    // Every box is copied into the state's flags before the rebuild reads them.
    s.wantDirections = IsDlgButtonChecked(kDirections);
    s.wantGallery = IsDlgButtonChecked(kGallery);
    s.wantPrices = IsDlgButtonChecked(kPrices);
    s.wantDiscounts = IsDlgButtonChecked(kDiscounts);
    s.wantVideos = IsDlgButtonChecked(kVideos);
    s.dropDownMenu = IsDlgButtonChecked(kDropDownMenu);
    for (int i = 0; i < 6; ++i)
        s.menuWords[i] = WideText(*this, kMenuWord1 + i);
    {
        // One scope covers both the clearing and the rebuilding, so the new site is a single edit
        // and carries the fill-tree hint.
        CEditScope scope(Doc());
        scope.TouchSite();
        scope.SetHint(HINT_FILL_TREE);
        // Going Back to this page and pressing Next again rebuilds the site from scratch, dropping
        // the edits made on later pages.
        Doc().FreeDocumentContent();
        Doc().BuildThemeWebsite(s);
    }
    // The window is told to show the first page, or none when the build made no pages, and then to
    // repaint.
    if (m_target.update) {
        m_target.update(HINT_SET_PAGE, Doc().m_pages.empty() ? nullptr : Doc().m_pages.front().get());
        m_target.update(HINT_REPAINT, nullptr);
    }
    // 0 lets the sheet go on to the next page.
    return 0;
}

// ---------------------------------------------------------------- 245: company

namespace {
const DlgControl kCompanyControls[] = {
    {IDC_STATIC, DlgKind::Static, "Company Name:", nullptr, 0},
    {DWizardCompany::kCompany, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Company Slogan:", nullptr, 0},
    {DWizardCompany::kSlogan, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Main Button:", nullptr, 0},
    {DWizardCompany::kMainButton, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
};
const DlgTemplate kCompanyTemplate{245, "Website Wizard", true, kCompanyControls};
} // namespace

DWizardCompany::DWizardCompany(const CWizardTarget& target) : CWizardPage(target)
{
    BuildDialog(*this, kCompanyTemplate);
    LimitEdit(*this, kCompany, 18);
    LimitEdit(*this, kSlogan, 46);
    LimitEdit(*this, kMainButton, 14);
}

BOOL DWizardCompany::OnSetActive()
{
    SetButtons(PSWIZB_NEXT);
    const CWizardState& s = State();
    // A field shows an item's text only when the built site has that item; otherwise the field
    // keeps what it holds.
    if (s.companyItem)
        SetWideText(*this, kCompany, s.companyItem->m_strText);
    if (s.sloganItem)
        SetWideText(*this, kSlogan, s.sloganItem->m_strText);
    if (s.mainButton)
        SetWideText(*this, kMainButton, s.mainButton->m_strText);
    return TRUE;
}

BOOL DWizardCompany::OnKillActive()
{
    const CWString company = WideText(*this, kCompany), slogan = WideText(*this, kSlogan),
                   button = WideText(*this, kMainButton);
    // Leaving the page, Back or Next, writes the three texts into the site as one edit.
    Edit([&] { State().ApplyCompanyTexts(company, slogan, button); });
    return CWizardPage::OnKillActive();
}

// ---------------------------------------------------------------- 319: style and main image

namespace {
// The list offers the presets of the style table, in its order.
std::string GeneralStyleEntries()
{
    std::string entries;
    // Names are joined by '|', the combo list's separator: presets A, B and C give "A|B|C".
    for (const CWizardColourPreset& preset : kWizardColourPresets)
        entries += (entries.empty() ? "" : "|") + std::string(preset.name);
    return entries;
}
// Kept in a static string because the control table below holds only its c_str pointer; it is
// defined first so it is built before that table.
const std::string kGeneralStyleEntries = GeneralStyleEntries();
const DlgControl kStyleControls[] = {
    {IDC_STATIC, DlgKind::Static, "General Style:", nullptr, 0},
    {DWizard1A::kGeneralStyle, DlgKind::Combo, nullptr, kGeneralStyleEntries.c_str(), kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Default Font:", nullptr, kDlgBeside},
    {DWizard1A::kDefaultFont, DlgKind::Combo, nullptr,
     "Verdana|Arial|Times|Courier|Tahoma|Georgia|Lucida Sans Unicode|Lucida Console|Palatino Linotype|Comic Sans "
     "MS|Trebuchet MS",
     kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Headers:", nullptr, 0},
    {DWizard1A::kHeaders, DlgKind::Combo, nullptr, "Trebuchet|Georgia|Palatino|Comic|Arial|Tahoma", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Colors:", nullptr, kDlgBeside},
    {DWizard1A::kHeaderColors, DlgKind::Combo, nullptr,
     "Gray|Light Gray|Red|Blue|Green|Orange|Lime|Cyan|Pink|Violet|Emerald", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Main Image:", nullptr, 0},
    {DWizard1A::kChangeImage, DlgKind::Button, "Change Image", nullptr, kDlgBeside},
    {DWizard1A::kBrowsePictures, DlgKind::Button, "Browse My Pictures", nullptr, kDlgBeside},
    {DWizard1A::kCreateSlideshow, DlgKind::Button, "Create Slideshow", nullptr, 0},
    {DWizard1A::kBuyPhotos, DlgKind::Button, "Buy Photos", nullptr, kDlgBeside},
};
const DlgTemplate kStyleTemplate{319, "Website Wizard", true, kStyleControls};
} // namespace

DWizard1A::DWizard1A(const CWizardTarget& target) : CWizardPage(target)
{
    BuildDialog(*this, kStyleTemplate);
    // Each list change is applied to the site at once, inside its own edit.
    OnNotify(kGeneralStyle, CBN_SELCHANGE, [this] {
        const int k = Selection(*this, kGeneralStyle);
        Edit([&] { State().ApplyColourPreset(Doc(), k); });
    });
    OnNotify(kDefaultFont, CBN_SELCHANGE, [this] {
        const int index = Selection(*this, kDefaultFont);
        Edit([&] { State().ApplyDefaultFont(Doc(), index); });
    });
    // Both boxes give both tables; only a "Colors" pick makes the colours the user's.
    auto headings = [this](bool coloursPicked) {
        // Both selections are read on either change, so a Headers pick keeps the current Colors
        // selection.
        const int set = Selection(*this, kHeaders), colours = Selection(*this, kHeaderColors);
        Edit([&] { State().ApplyHeadingTables(Doc(), set, colours, coloursPicked); });
    };
    OnNotify(kHeaders, CBN_SELCHANGE, [headings] { headings(false); });
    OnNotify(kHeaderColors, CBN_SELCHANGE, [headings] { headings(true); });
    // The main image comes from the wizard's theme folder or from the user's Pictures folder; both
    // go through ChooseMainImage.
    OnNotify(kChangeImage, BN_CLICKED, [this] { ChooseMainImage(State().wizardFolder + "theme/"); });
    OnNotify(kBrowsePictures, BN_CLICKED, [this] {
        ChooseMainImage(CString::FromQString(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
    });
    OnNotify(kCreateSlideshow, BN_CLICKED, [this] { CreateSlideshow(); });
    OnNotify(kBuyPhotos, BN_CLICKED, [] { ShellOpenOrReport(kWizardPhotoShop); });
}

BOOL DWizard1A::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    return TRUE;
}

void DWizard1A::CreateSlideshow()
{
    DNewSlider dlg(this);
    dlg.m_nWidth = Doc().SiteLook().m_nPageWidth;
    // The slideshow defaults to the page width and a third of it in height: a width of 900 gives
    // 300.
    dlg.m_nHeight = Doc().SiteLook().m_nPageWidth / 3;
    if (dlg.DoModal() != IDOK)
        return;
    // The wait cursor stays up for the whole build, which runs inside the edit.
    CWaitCursor wait;
    Edit([&] {
        State().SetSlideshow(Doc(),
                             BuildSlider(Doc(), dlg.m_nWidth, dlg.m_nHeight, dlg.m_nFrameTime, dlg.m_nDirection,
                                         dlg.m_bDescriptions != 0, dlg.m_paths));
    });
}

BOOL DWizard1A::OnSetActive()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return TRUE;
}

void DWizard1A::DoDataExchange(CDataExchange* pDX)
{
    CWizardState& s = State();
    // The four lists exchange indexes with the state, with -1 meaning no selection.
    DDX_CBIndex(pDX, kGeneralStyle, s.generalStyle);
    DDX_CBIndex(pDX, kDefaultFont, s.defaultFont);
    DDX_CBIndex(pDX, kHeaders, s.headerSet);
    DDX_CBIndex(pDX, kHeaderColors, s.headerColours);
}

void DWizard1A::ChooseMainImage(const CString& folder)
{
    CFileChooser chooser;
    chooser.SetFilter("Images (*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp||");
    chooser.AddFlags(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    chooser.SetTitle(Translate("Import Image"));
    chooser.SetInitialFolder(folder);
    if (!chooser.DoOpen())
        return;
    // Only the first chosen file is used.
    const std::vector<CString> paths = chooser.GetPathNames();
    if (paths.empty())
        return;
    CWaitCursor wait;
    Edit([&] { State().ChangeMainImage(Doc(), paths.front()); });
}

// ---------------------------------------------------------------- 313: buttons

namespace {
const DlgControl kButtonsControls[] = {
    {IDC_STATIC, DlgKind::Static, "Top Menu Buttons:", nullptr, 0},
    {DWizardButtons::kMenuStyle, DlgKind::Combo, nullptr,
     "Rectangle|Square|Ellipse|Circle|Rounded Rectangle|Rounded Square|Full Rounded Rectangle", kDlgBeside},
    {DWizardButtons::kFaceRelief, DlgKind::Combo, nullptr, "Flat|Outset|Inset", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Button Border:", nullptr, 0},
    {DWizardButtons::kBorderWidth, DlgKind::Combo, nullptr, "0|1|2|3|4|5|6|7|8", kDlgBeside},
    {DWizardButtons::kBorderRelief, DlgKind::Combo, nullptr, "Flat|Outset|Inset", kDlgBeside},
    {DWizardButtons::kLineColor, DlgKind::Color, "Line Color", nullptr, 0},
    {DWizardButtons::kFillColor, DlgKind::Color, "Fill Color", nullptr, kDlgBeside},
    {DWizardButtons::kTextColor, DlgKind::Color, "Text Color", nullptr, 0},
    {DWizardButtons::kOverColor, DlgKind::Color, "Over Color", nullptr, kDlgBeside},
    {DWizardButtons::kHairline, DlgKind::Check, "Hairline", nullptr, 0},
    {DWizardButtons::kGlass, DlgKind::Check, "Glass", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Button Font:", nullptr, 0},
    {DWizardButtons::kFont, DlgKind::Combo, nullptr, nullptr, kDlgBeside},
};
const DlgTemplate kButtonsTemplate{313, "Website Wizard", true, kButtonsControls};
} // namespace

DWizardButtons::DWizardButtons(const CWizardTarget& target) : CWizardPage(target)
{
    BuildDialog(*this, kButtonsTemplate);
    OnNotify(kMenuStyle, CBN_SELCHANGE, [this] {
        // The style is stored before the edit, because ApplyWizardMenuStyle takes no index and
        // works from the state.
        State().menuStyle = Selection(*this, kMenuStyle);
        Edit([&] { State().ApplyWizardMenuStyle(); });
    });
    // Every look control leads to LookChanged, which rereads all of them.
    for (int id : {kFaceRelief, kBorderWidth, kBorderRelief})
        OnNotify(id, CBN_SELCHANGE, [this] { LookChanged(); });
    for (int id : {kHairline, kGlass})
        OnNotify(id, BN_CLICKED, [this] { LookChanged(); });
    // Colour buttons report a pick with NM_CLICK.
    for (int id : {kFillColor, kTextColor, kLineColor, kOverColor})
        OnNotify(id, NM_CLICK, [this] { LookChanged(); });
    OnNotify(kFont, CBN_SELCHANGE, [this] {
        const CString face = GetDlgItemText(kFont);
        Edit([&] { State().ApplyButtonFont(face); });
    });
}

BOOL DWizardButtons::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // The list is filled once, selecting the state's button font when the list has it.
    FillFontList(kFont, State().buttonFont);
    return TRUE;
}

BOOL DWizardButtons::OnSetActive()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return TRUE;
}

void DWizardButtons::DoDataExchange(CDataExchange* pDX)
{
    CWizardState& s = State();
    DdxUserData(pDX, kFillColor, s.fillColour);
    DdxUserData(pDX, kTextColor, s.buttonTextColour);
    DdxUserData(pDX, kLineColor, s.lineColour);
    DdxUserData(pDX, kOverColor, s.overColour);
    DDX_CBIndex(pDX, kMenuStyle, s.menuStyle);
    DDX_CBIndex(pDX, kFaceRelief, s.faceRelief);
    DDX_CBIndex(pDX, kBorderWidth, s.borderWidth);
    DDX_CBIndex(pDX, kBorderRelief, s.borderRelief);
    DDX_Check(pDX, kGlass, s.glass);
    DDX_Check(pDX, kHairline, s.hairline);
}

void DWizardButtons::LookChanged()
{
    CWizardState& s = State();
    // All nine values are read from the controls each time, so the state matches the whole page
    // before ApplyButtonLook runs.
    s.faceRelief = Selection(*this, kFaceRelief);
    s.borderWidth = Selection(*this, kBorderWidth);
    s.borderRelief = Selection(*this, kBorderRelief);
    s.hairline = IsDlgButtonChecked(kHairline);
    s.glass = IsDlgButtonChecked(kGlass);
    s.fillColour = ButtonColor(*this, kFillColor);
    s.buttonTextColour = ButtonColor(*this, kTextColor);
    s.lineColour = ButtonColor(*this, kLineColor);
    s.overColour = ButtonColor(*this, kOverColor);
    Edit([&] { s.ApplyButtonLook(); });
}

// ---------------------------------------------------------------- 314: slogan

namespace {
const DlgControl kSloganControls[] = {
    {IDC_STATIC, DlgKind::Static, "Slogan Font:", nullptr, 0},
    {DWizardSlogan::kFont, DlgKind::Combo, nullptr, nullptr, kDlgBeside},
    {DWizardSlogan::kColor, DlgKind::Color, "Slogan Color", nullptr, 0},
    {DWizardSlogan::kShadow, DlgKind::Check, "Shadow", nullptr, 0},
    {DWizardSlogan::kBold, DlgKind::Check, "Bold", nullptr, kDlgBeside},
    {DWizardSlogan::kItalic, DlgKind::Check, "Italic", nullptr, kDlgBeside},
};
const DlgTemplate kSloganTemplate{314, "Website Wizard", true, kSloganControls};
} // namespace

DWizardSlogan::DWizardSlogan(const CWizardTarget& target) : CWizardPage(target)
{
    BuildDialog(*this, kSloganTemplate);
    OnNotify(kFont, CBN_SELCHANGE, [this] {
        State().sloganFont = GetDlgItemText(kFont);
        // The font is stored in the state first, and the item change reads it back from there.
        SloganChanged([this](CArtisticTextItem& s) { SetLogFontFace(s.m_lf, State().sloganFont.GetString()); });
    });
    OnNotify(kShadow, BN_CLICKED, [this] {
        const int on = IsDlgButtonChecked(kShadow);
        SloganChanged([on](CArtisticTextItem& s) { s.m_nShadowKind = on; });
    });
    OnNotify(kBold, BN_CLICKED, [this] {
        const bool on = IsDlgButtonChecked(kBold) != 0;
        // Bold is weight 700 and regular is 400, as in a LOGFONT.
        SloganChanged([on](CArtisticTextItem& s) { s.m_lf.lfWeight = on ? 700 : 400; });
    });
    OnNotify(kItalic, BN_CLICKED, [this] {
        const bool on = IsDlgButtonChecked(kItalic) != 0;
        SloganChanged([on](CArtisticTextItem& s) { s.m_lf.lfItalic = on ? 1 : 0; });
    });
    OnNotify(kColor, NM_CLICK, [this] {
        State().sloganColour = ButtonColor(*this, kColor);
        // A colour change passes false, so the slogan is re-rendered but not anchored again; every
        // other slogan change anchors it.
        SloganChanged([this](CArtisticTextItem& s) { s.m_crText = State().sloganColour; }, false);
    });
}

BOOL DWizardSlogan::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    FillFontList(kFont, State().sloganFont);
    if (const CArtisticTextItem* slogan = State().sloganItem) {
        // Bold shows as ticked for any weight of 700 or more.
        CheckDlgButton(kBold, slogan->m_lf.lfWeight >= 700 ? 1 : 0);
        CheckDlgButton(kItalic, slogan->m_lf.lfItalic ? 1 : 0);
    }
    return TRUE;
}

void DWizardSlogan::DoDataExchange(CDataExchange* pDX)
{
    DdxUserData(pDX, kColor, State().sloganColour);
    // Without a slogan item, the shadow box exchanges with a local 0, so nothing in the state is
    // written.
    int shadowless = 0;
    DDX_Check(pDX, kShadow, State().sloganItem ? State().sloganItem->m_nShadowKind : shadowless);
}

void DWizardSlogan::SloganChanged(const std::function<void(CArtisticTextItem&)>& change, bool anchor)
{
    CArtisticTextItem* slogan = State().sloganItem;
    // With no slogan in the built site, every slogan control does nothing.
    if (!slogan)
        return;
    Edit([&] {
        change(*slogan);
        // The item is re-rendered inside the same edit as the change.
        RerenderWizardItem(*slogan);
        if (anchor)
            State().AnchorSlogan(true);
    });
}

// ---------------------------------------------------------------- 315: background

namespace {
const DlgControl kBackgroundControls[] = {
    {IDC_STATIC, DlgKind::Static, "Background Theme:", nullptr, 0},
    {DWizardBackground::kTheme, DlgKind::Combo, nullptr, "Solid|Gradient|Abstract|Stars", kDlgBeside},
    {DWizardBackground::kTopColor, DlgKind::Color, "Top Color", nullptr, 0},
    {DWizardBackground::kBottomColor, DlgKind::Color, "Bottom Color", nullptr, kDlgBeside},
    {DWizardBackground::kNegative, DlgKind::Check, "Negative", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Colorize:", nullptr, kDlgBeside},
    {DWizardBackground::kColorize, DlgKind::Combo, nullptr, "<none>|R<>G|G<>B|R<>B|R>G>B|R<G<B", kDlgBeside},
    {DWizardBackground::kStretch, DlgKind::Check, "Stretch to Browser", nullptr, 0},
};
const DlgTemplate kBackgroundTemplate{315, "Website Wizard", true, kBackgroundControls};
} // namespace

DWizardBackground::DWizardBackground(const CWizardTarget& target) : CWizardPage(target)
{
    BuildDialog(*this, kBackgroundTemplate);
    OnNotify(kTheme, CBN_SELCHANGE, [this] {
        const int theme = Selection(*this, kTheme);
        Edit([&] { State().ApplyBackgroundTheme(Doc(), theme); });
        // ShowThemeControls reads State().backgroundTheme, not the list, so it follows what the
        // state holds after the edit.
        ShowThemeControls();
    });
    OnNotify(kTopColor, NM_CLICK, [this] {
        const COLORREF c = ButtonColor(*this, kTopColor);
        Edit([&] { State().ApplyTopColour(Doc(), c); });
    });
    OnNotify(kBottomColor, NM_CLICK, [this] {
        const COLORREF c = ButtonColor(*this, kBottomColor);
        Edit([&] { State().ApplyBottomColour(Doc(), c); });
    });
    OnNotify(kNegative, BN_CLICKED, [this] {
        const bool on = IsDlgButtonChecked(kNegative) != 0;
        Edit([&] { State().ApplyBackgroundNegative(Doc(), on); });
    });
    OnNotify(kColorize, CBN_SELCHANGE, [this] {
        const int mode = Selection(*this, kColorize);
        Edit([&] { State().ApplyBackgroundColorize(Doc(), mode); });
    });
    OnNotify(kStretch, BN_CLICKED, [this] {
        const bool on = IsDlgButtonChecked(kStretch) != 0;
        Edit([&] { State().ApplyStretchToBrowser(Doc(), on); });
    });
}

BOOL DWizardBackground::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    CheckDlgButton(kStretch, Doc().SiteLook().m_bStretchToBrowser ? 1 : 0);
    if (QComboBox* colorize = Combo(*this, kColorize))
        colorize->setCurrentIndex(0);
    ShowThemeControls();
    return TRUE;
}

void DWizardBackground::DoDataExchange(CDataExchange* pDX)
{
    CWizardState& s = State();
    DDX_CBIndex(pDX, kTheme, s.backgroundTheme);
    DdxUserData(pDX, kTopColor, s.topColour);
    DdxUserData(pDX, kBottomColor, s.bottomColour);
}

void DWizardBackground::ShowThemeControls()
{
    // By the list's order, theme 0 (Solid) shows only the bottom colour, 1 (Gradient) shows both
    // colours, and 2 and 3 show neither. Only themes above 1 enable Negative and Colorize.
    const int t = State().backgroundTheme;
    if (QWidget* top = GetDlgItem(kTopColor))
        top->setVisible(t == 1);
    if (QWidget* bottom = GetDlgItem(kBottomColor))
        bottom->setVisible(t <= 1);
    EnableDlgItem(kNegative, t > 1);
    EnableDlgItem(kColorize, t > 1);
}

// ---------------------------------------------------------------- 316: contact form

namespace {
const DlgControl kContactControls[] = {
    {IDC_STATIC, DlgKind::Static, "Add contact form to your website. The form will be sent by email.", nullptr, 0},
    {DWizardContact::kFormKind, DlgKind::Combo, nullptr,
     "No contact form|Message (first name, last name, email, message)|Schedule visit (first name, last name, email, "
     "phone, date, time)|Order (first name, last name, email, company, address, product)",
     0},
    {IDC_STATIC, DlgKind::Static, "Email:", nullptr, 0},
    {DWizardContact::kEmail, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DWizardContact::kCustomize, DlgKind::Button, "Customize Form", nullptr, kDlgBeside},
};
const DlgTemplate kContactTemplate{316, "Website Wizard", true, kContactControls};
} // namespace

DWizardContact::DWizardContact(const CWizardTarget& target) : CWizardPage(target)
{
    BuildDialog(*this, kContactTemplate);
    // The last address saved by RunWebsiteWizard is offered; an empty stored value also falls back
    // to the placeholder.
    m_strEmail = GetProfileString("Current", "Email", kWizardPlaceholderEmail);
    if (m_strEmail.IsEmpty())
        m_strEmail = kWizardPlaceholderEmail;
    OnNotify(kFormKind, CBN_SELCHANGE, [this] { KindChanged(); });
    OnNotify(kCustomize, BN_CLICKED, [this] { CustomizeForm(); });
}

BOOL DWizardContact::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    KindChanged();
    return TRUE;
}

BOOL DWizardContact::OnSetActive()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return TRUE;
}

void DWizardContact::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, kFormKind, m_nFormKind);
    DDX_Text(pDX, kEmail, m_strEmail);
}

void DWizardContact::KindChanged()
{
    // Entry 0 is "No contact form"; the address field and the Customize button are enabled only
    // for the form kinds after it.
    const bool form = Selection(*this, kFormKind) >= 1;
    EnableDlgItem(kEmail, form);
    EnableDlgItem(kCustomize, form);
}

void DWizardContact::CustomizeForm()
{
    DInsertForm dlg(this);
    dlg.m_options = m_options; // a copy: Cancel leaves the record alone
    // OK replaces the whole options record.
    if (dlg.DoModal() == IDOK)
        m_options = dlg.m_options;
}

int DWizardContact::OnWizardNext()
{
    // With no form chosen, any address passes.
    if (m_nFormKind < 1)
        return 0;
    // the rule every door of the form's recipient follows; the reason is told
    const CMailRecipients read = ReadMailRecipients(m_strEmail);
    if (!read.problem.IsEmpty()) {
        AfxMessageBox(Translate("Enter a valid email address.") + "\n\n" + RecipientProblemSentence(read.problem),
                      MB_ICONEXCLAMATION);
        // -1 keeps the wizard on this page.
        return -1;
    }
    // a domain mailed as another than the one shown is told before it is taken
    if (const CString note = RecipientDomainNote(read); !note.IsEmpty())
        AfxMessageBox(note, MB_ICONINFORMATION);
    return 0;
}

// ---------------------------------------------------------------- 317: finish

namespace {
const DlgControl kFinishControls[] = {
    {IDC_STATIC, DlgKind::Static,
     "Congratulations! Your website is now created. Click Finish to start editing the project.", nullptr, 0},
};
const DlgTemplate kFinishTemplate{317, "Website Wizard", true, kFinishControls};
} // namespace

// The last page has no target: it only shows the closing text and the Back and Finish buttons.
DWizardFinish::DWizardFinish() { BuildDialog(*this, kFinishTemplate); }

BOOL DWizardFinish::OnSetActive()
{
    // Finish replaces Next on the last page.
    if (GetSheet())
        GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return TRUE;
}

// ---------------------------------------------------------------- the sheet

int RunWebsiteWizard(CDocument& frameDoc, CKJDoc& doc)
{
    CWizardState state;
    // View hints go to frameDoc's views, while edits go to doc, the project being built.
    CWizardTarget target{&doc, &state,
                         [&frameDoc](long hint, void* object) { frameDoc.UpdateAllViews(nullptr, hint, object); }};
    // The pages live on this stack frame and the sheet holds pointers to them, so all of them stay
    // valid through DoModal.
    DWizardPages pages(target);
    DWizardCompany company(target);
    DWizard1A style(target);
    DWizardButtons buttons(target);
    DWizardSlogan slogan(target);
    DWizardBackground background(target);
    DWizardContact contact(target);
    DWizardFinish finish;
    CWinApp* app = AfxGetApp();
    // The sheet's parent is the main window, or none when there is no application object.
    CPropertySheet sheet("Website Wizard", app ? static_cast<QWidget*>(app->m_pMainWnd) : nullptr);
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&pages, &company, &style, &buttons, &slogan,
                                                                     &background, &contact, &finish})
        sheet.AddPage(page);
    // Wizard mode shows Back, Next and Finish instead of tabs; each page chooses its buttons in
    // OnSetActive.
    sheet.SetWizardMode();
    const int result = sheet.DoModal();
    if (result != ID_WIZFINISH) {
        // The site the pages built stays in its window as a new project that nothing
        // changed yet: closing it asks nothing.
        frameDoc.SetModifiedFlag(FALSE);
        return result;
    }

    // The address is stored only when a form was chosen and the trimmed address reads without a
    // problem, so the next wizard offers it.
    CString email = contact.m_strEmail;
    email.Trim();
    if (contact.m_nFormKind >= 1 && ReadMailRecipients(email).problem.IsEmpty())
        WriteProfileString("Current", "Email", email.GetString());
    {
        // The closing build is one more edit that marks the whole site and carries the fill-tree
        // hint.
        CEditScope scope(doc);
        scope.TouchSite();
        scope.SetHint(HINT_FILL_TREE);
        BuildWizardFinish(doc, contact.m_nFormKind, email, contact.m_options);
    }
    // ID_WIZFINISH here; any other result was returned unchanged above.
    return result;
}
