#include "document/WizardState.h"

#include "document/ImageItemImport.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "framework/core/ColorConversions.h"
#include "framework/core/Colors.h"
#include "framework/core/Paths.h"
#include "model/Escaping.h"
#include "model/MailRecipients.h"
#include "model/HeaderFooterItem.h"
#include "model/Page.h"
#include "model/items/FormItem.h"
#include "model/items/PhpItem.h"

#include <memory>
#include "model/Picture.h"
#include "model/Translate.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/GalleryItem.h"
#include "model/items/HeadingItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/ShapeItem.h"

#include <algorithm>
#include <cstdint>

CContactFormOptions DefaultContactFormOptions()
{
    CContactFormOptions options{};
    options[0] = options[1] = options[2] = options[3] = options[13] = 1;
    return options;
}

const CWizardColourPreset kWizardColourPresets[kWizardPresetCount] = {
    {"Black", 0x000000, 0x808080, 0x000000, 0xFFFFFF, 0, 0, 4, 0, 0, 0xCCCCCC, 0x808080, 0xFFFFFF, 0x0000FF},
    {"White", 0xFFFFFF, 0x808080, 0xFFFFFF, 0x000000, 0, 0, 4, 0, 0, 0xCCCCCC, 0x808080, 0xFFFFFF, 0x000000},
    {"Green", 0x00FF80, 0x00FFFF, 0xFFFFFFFF, 0x000000, 0, 2, 3, 1, 1, 0x00CC9C, 0x16F0FC, 0x004040, 0x404040},
    {"Orange", 0x0080FF, 0x00FFFF, 0xFFFFFFFF, 0x000000, 0, 2, 3, 1, 1, 0x0080FF, 0x16F0FC, 0xFFFFFF, 0xFFFFFF},
    {"Blue", 0xA87464, 0xFFCEAA, 0xFFFFFFFF, 0x000000, 1, 2, 4, 0, 1, 0xFFAA96, 0xFAFAFA, 0xFFFFFF, 0xFFFFFF},
    {"Pink", 0x9A07BC, 0xFFD1EA, 0xFFFFFFFF, 0x000000, 0, 2, 0, 0, 1, 0xFF6DDB, 0xFAFAFA, 0xFFFFFF, 0xFFFFFF},
    {"Sepia", 0x7484BA, 0xAFE3FF, 0xAFE3FF, 0x000000, 0, 2, 2, 0, 1, 0x67BAF2, 0x384566, 0x235268, 0xFFFFFF},
    {"Emerald", 0x7CA85D, 0xF4FFA3, 0xFFFFFFFF, 0x000000, 1, 2, 4, 1, 0, 0xE7FFC9, 0xD5FFB7, 0x565B43, 0xFFFFFF},
};

const CWizardHeadingFont kWizardHeadingFonts[kWizardHeadingSets][4] = {
    {{"Trebuchet MS", 28}, {"Verdana", 18}, {"Times New Roman", 18}, {"Arial", 12}},
    {{"Georgia", 28}, {"Georgia", 18}, {"Lucida Sans Unicode", 14}, {"Arial", 12}},
    {{"Palatino Linotype", 28}, {"Tahoma", 14}, {"Verdana", 14}, {"Times", 12}},
    {{"Comic Sans MS", 28}, {"Trebuchet MS", 18}, {"Georgia", 14}, {"Times", 12}},
    {{"Arial", 28}, {"Georgia", 18}, {"Tahoma", 14}, {"Arial", 12}},
    {{"Tahoma", 28}, {"Lucida Sans Unicode", 18}, {"Georgia", 14}, {"Tahoma", 12}},
};

// Gray's fourth heading is a grey just dark enough to be read on the default site's white
// page (4.5:1).
const COLORREF kWizardHeadingColourTable[kWizardHeadingColours][4] = {
    {0x696969, 0x949494, 0x000000, 0x767676}, {0xE1E1E1, 0xC0C0C0, 0xFFFFFF, 0x808080},
    {0x0000FF, 0x7878B4, 0xC0C0C0, 0x0080FF}, {0xFF0000, 0xB47878, 0xC0C0C0, 0xFF8000},
    {0x008000, 0x78B478, 0xC0C0C0, 0x80FF00}, {0x00A4FF, 0x78468C, 0x0064FF, 0x0000FF},
    {0x0AE60F, 0x64A046, 0x64FF82, 0x00FFC8}, {0xFFE600, 0xE68C00, 0xFFB432, 0xCDFF5A},
    {0xAA00E6, 0x780096, 0x3C00FF, 0xBE00FF}, {0xE60082, 0x730096, 0xFF005A, 0xFF00A0},
    {0x80A400, 0x965050, 0x82BE3C, 0x288028},
};

CWizardState::CWizardState()
{
    wizardFolder = tessel::ProgramFolder() + "wizard/";
    companyName = Translate("ACME, Inc.");
    slogan = Translate("The future will come tomorrow");
    const char* words[6] = {"Company", "Products", "Services", "Delivery", "Resources", "Contact"};
    for (int i = 0; i < 6; ++i)
        menuWords[i] = Translate(words[i]);
}

CWizardState::~CWizardState() { menuButtons.clear(); }

int CWizardState::ScaleBySizeMode(int v) const
{
    if (sizeMode == 0)
        return int(std::int64_t(v) * 2 / 3);
    if (sizeMode == 2)
        return int(std::int64_t(v) * 3 / 2);
    return v;
}

CString CWizardState::FontNameByIndex(int index)
{
    static const char* const kFaces[] = {"Verdana",
                                         "Arial",
                                         "Times",
                                         "Courier",
                                         "Tahoma",
                                         "Georgia",
                                         "Lucida Sans Unicode",
                                         "Lucida Console",
                                         "Palatino Linotype",
                                         "Comic Sans MS",
                                         "Trebuchet MS"};
    return index >= 1 && index <= 10 ? CString(kFaces[index]) : CString("Verdana");
}

CString CWizardState::GetFontName() const { return FontNameByIndex(defaultFont); }

void RerenderWizardItem(CImageItemBase& item)
{
    item.Render(0);
    item.RecalcLayout();
}

void CWizardState::ApplyWizardMenuStyle()
{
    int gap = ScaleBySizeMode(10);
    const int width = ScaleBySizeMode(90);
    int height = ScaleBySizeMode(30);
    int shape = -1;
    switch (menuStyle) {
    case 0: shape = 0; break;
    case 1: shape = 0, height = ScaleBySizeMode(80), gap = ScaleBySizeMode(15); break;
    case 2: shape = 1; break;
    case 3: shape = 1, height = ScaleBySizeMode(80), gap = ScaleBySizeMode(15); break;
    case 4: shape = 3; break;
    case 5: shape = 3, height = ScaleBySizeMode(80), gap = ScaleBySizeMode(15); break;
    case 6: shape = 4; break;
    default: break;
    }
    for (size_t i = 0; i < menuButtons.size(); ++i) {
        CImageButtonItem* button = menuButtons[i];
        if (shape >= 0)
            button->m_nFrameShape = shape;
        button->m_nRenderWidth = width;
        button->m_nRenderHeight = height;
        button->m_nX = ScaleBySizeMode(900) + gap - (6 - int(i)) * (width + gap);
        button->m_nY = (ScaleBySizeMode(100) - height) / 2;
        RerenderWizardItem(*button);
    }
}

void CWizardState::GiveButtonLook(CImageButtonItem& b) const
{
    b.m_crText = buttonTextColour;
    b.m_crSecond = fillColour;
    b.m_crFrame = lineColour;
    b.m_nFrameWidth = borderWidth;
    b.m_nFrameShading = borderRelief;
    b.m_nInteriorShading = faceRelief;
    b.m_bHairline = hairline;
    b.m_bGlass = glass;
}

namespace {

// The least contrast a text needs on its background, as the web's accessibility guidelines
// rate it: 3:1 for large text (18 pt, or 14 pt bold), 4.5:1 for any other.
double NeededContrast(int size, bool bold) { return size >= 18 || (bold && size >= 14) ? 3.0 : 4.5; }
double NeededContrast(const CTextStyle& style) { return NeededContrast(style.m_nSize, style.m_nBold == 1); }
// A heading is bold unless its style says normal: the browser's own headings are.
double HeadingNeeds(const CTextStyle& style, int level)
{
    const bool bold = style.m_nBold != 0;
    // the neediest of the sizes the "Headers" rows give the level, so that another face
    // keeps the colour
    double needed = NeededContrast(style.m_nSize, bold);
    for (const auto& row : kWizardHeadingFonts)
        needed = std::max(needed, NeededContrast(row[level].size, bold));
    return needed;
}
// Two colours a visitor can hardly tell apart.
constexpr double kNearlyEqual = 1.5;
// A button's caption is large bold text.
constexpr double kCaptionContrast = 3.0;

// A set colour that stands out less than needed from the page's: the site's text colour
// takes its place.
void FollowTextWhereUnread(COLORREF& colour, COLORREF page, COLORREF text, double needed)
{
    if (!tessel::ColorIsUnset(colour) && tessel::ContrastRatio(colour, page) < needed)
        colour = text;
}

// Black or white, whichever stands out more from background.
COLORREF BlackOrWhiteOn(COLORREF background)
{
    return tessel::ContrastRatio(0x000000, background) >= tessel::ContrastRatio(0xFFFFFF, background) ? 0x000000
                                                                                                      : 0xFFFFFF;
}

COLORREF ShadeBy(COLORREF c, int d)
{
    auto ch = [d](int v) { return std::clamp(v + d, 0, 255); };
    return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

// The least contrast of caption on a face drawn in fill: the relief darkens and lightens
// the face from top to bottom (up to the shifts the button drawing gives each relief), the
// glass lightens its upper part up to white.
double CaptionContrast(COLORREF caption, COLORREF fill, int relief, bool glass)
{
    const int darkest = relief == 1 ? -138 : (relief == 2 ? -16 : 0);
    const int lightest = relief == 1 ? 46 : (relief == 2 ? 48 : 0);
    double least = std::min(tessel::ContrastRatio(caption, ShadeBy(fill, darkest)),
                            tessel::ContrastRatio(caption, ShadeBy(fill, lightest)));
    least = std::min(least, tessel::ContrastRatio(caption, fill));
    if (glass)
        least = std::min(least, tessel::ContrastRatio(caption, 0xFFFFFF));
    return least;
}

// The least contrast of text on the browser background over the rows top to bottom of
// the window: its gradient as drawn, then its second colour beyond the gradient's length.
double LeastContrastOnBackground(COLORREF text, const CFillStyle& bg, int top, int bottom)
{
    const COLORREF last = bg.m_crColor & 0xFFFFFF;
    if (bg.m_nKind != CFillStyle::KindGradient)
        return tessel::ContrastRatio(text, last);
    const CDib& drawn = *bg.m_bitmap;
    double least = 21.0;
    if (bg.m_nDirection == 0 && drawn.IsValid()) {
        for (int y = std::max(top, 0); y <= bottom && y < drawn.GetHeight(); ++y)
            least = std::min(
                least, tessel::ContrastRatio(text, tessel::PixelToColorRef(drawn.GetPixelChecked(0, y)) & 0xFFFFFF));
        if (bottom >= drawn.GetHeight())
            least = std::min(least, tessel::ContrastRatio(text, last));
        return least;
    }
    // another direction: anywhere between its two colours
    return std::min(tessel::ContrastRatio(text, bg.m_crStart & 0xFFFFFF), tessel::ContrastRatio(text, last));
}

} // namespace

COLORREF CWizardState::ShownPageColour(const CKJDoc& doc) const
{
    if (!tessel::ColorIsUnset(pageColour))
        return pageColour;
    const COLORREF column = doc.m_allPagesBackground.m_crColor;
    return tessel::ColorIsUnset(column) ? COLORREF(0xFFFFFF) : (column & 0xFFFFFF);
}

void CWizardState::ApplyHeadingColours(CKJDoc& doc) const
{
    const COLORREF page = ShownPageColour(doc);
    for (int i = 0; i < 4; ++i) {
        CTextStyle& style = doc.m_styles.m_styles[i];
        if (headerColours >= 0 && headerColours < kWizardHeadingColours)
            style.m_crText = kWizardHeadingColourTable[headerColours][i];
        FollowTextWhereUnread(style.m_crText, page, textColour,
                              headerColoursChosen ? kNearlyEqual : HeadingNeeds(style, i));
    }
}

void CWizardState::MakeCaptionReadable()
{
    // on the face and on the mouse-over face: the caption the style gives, else its text
    // colour, else black or white
    const bool shine = glass != 0;
    auto least = [&](COLORREF caption) {
        double on = CaptionContrast(caption, fillColour, faceRelief, shine);
        if (!tessel::ColorIsUnset(overColour))
            on = std::min(on, CaptionContrast(caption, overColour, faceRelief, shine));
        return on;
    };
    if (least(buttonTextColour) >= kCaptionContrast)
        return;
    if (least(textColour) >= kCaptionContrast)
        buttonTextColour = textColour;
    else
        buttonTextColour = least(0x000000) >= least(0xFFFFFF) ? 0x000000 : 0xFFFFFF;
}

void CWizardState::MakeStyleColoursReadable(CKJDoc& doc)
{
    MakeCaptionReadable();
    MakeLogoReadable(doc);
    // The footer band shows the browser background: the footer line takes black or white
    // where the text colour would not read on it.
    if (footerText && !doc.m_pages.empty()) {
        CFillStyle& bg = doc.m_websiteBackground;
        bg.Render(true);
        const CPage& home = *doc.m_pages.front();
        int top = doc.SiteLook().m_nPageMargin + home.m_nHeight + footerText->m_nY;
        if (home.m_pHeaderBand)
            top += home.m_pHeaderBand->m_nHeight;
        const int bottom = top + footerText->m_nHeight;
        const double needed = NeededContrast(doc.m_styles.m_base);
        const bool reads = LeastContrastOnBackground(textColour, bg, top, bottom) >= needed;
        footerText->m_crText = reads ? COLORREF(0xFFFFFFFF) : BlackOrWhiteOn(bg.m_crColor & 0xFFFFFF);
    }
}

void CWizardState::MakeLogoReadable(CKJDoc& doc)
{
    if (!companyItem)
        return;
    // The company name in the style's accent colour, drawn as a new logo is (a face that
    // fades to a second colour, an inner and an outer outline), over the browser background
    // of the header band's rows it stands on.
    CArtisticTextItem& logo = *companyItem;
    const CArtisticTextItem drawn;
    logo.m_crText = accentColour;
    logo.m_nGradient = drawn.m_nGradient;
    logo.m_crFill2 = drawn.m_crFill2;
    logo.m_crFrame = drawn.m_crFrame;
    logo.m_crLine2 = drawn.m_crLine2;
    CFillStyle& bg = doc.m_websiteBackground;
    bg.Render(true);
    const int top = doc.SiteLook().m_nPageMargin + logo.m_nY;
    const int bottom = top + logo.m_nHeight;
    const auto least = [&](COLORREF c) { return LeastContrastOnBackground(c & 0xFFFFFF, bg, top, bottom); };
    // It is large text in a picture: each colour it is drawn in stands out by 3:1. A face
    // that does not becomes black or white and is drawn solid, as is one whose fade does
    // not (the shades between would not either); an outline that does not takes the face's.
    constexpr double kLogoContrast = 3.0;
    if (least(logo.m_crText) < kLogoContrast) {
        logo.m_crText = least(0x000000) >= least(0xFFFFFF) ? 0x000000 : 0xFFFFFF;
        logo.m_nGradient = 0;
    }
    if (logo.m_nGradient != 0 && least(logo.m_crFill2) < kLogoContrast)
        logo.m_nGradient = 0;
    if (least(logo.m_crFrame) < kLogoContrast)
        logo.m_crFrame = logo.m_crText;
    if (least(logo.m_crLine2) < kLogoContrast)
        logo.m_crLine2 = logo.m_crText;
    RerenderWizardItem(logo);
}

void CWizardState::ApplyColourPreset(CKJDoc& doc, int k)
{
    if (k >= 0 && k < kWizardPresetCount) {
        const CWizardColourPreset& p = kWizardColourPresets[k];
        generalStyle = k;
        topColour = p.top, bottomColour = p.bottom, pageColour = p.page, textColour = p.text;
        borderRelief = p.borderRelief, faceRelief = p.faceRelief, borderWidth = p.borderWidth;
        hairline = p.hairline, glass = p.glass;
        fillColour = p.fill, lineColour = p.line, buttonTextColour = p.buttonText, accentColour = p.accent;
    }
    doc.m_websiteBackground.m_crStart = topColour;
    doc.m_websiteBackground.m_crColor = bottomColour;
    doc.m_styles.m_base.m_crText = textColour;
    MakeStyleColoursReadable(doc);
    for (auto& page : doc.m_pages) {
        if (!page->m_pFill)
            page->m_pFill = std::make_unique<CFillStyle>();
        page->m_pFill->m_crColor = pageColour;
    }
    // The preset puts its page colour under headings and links it leaves as they are
    // (black headings and links on "Black", grey ones on "Sepia"): each that would not
    // stand out from it follows the site's text colour.
    ApplyHeadingColours(doc);
    const COLORREF shown = ShownPageColour(doc);
    for (int i = STYLE_H5; i <= STYLE_H6; ++i) {
        CTextStyle& style = doc.m_styles.m_styles[i];
        FollowTextWhereUnread(style.m_crText, shown, textColour, NeededContrast(style));
    }
    const double linkNeeds = NeededContrast(doc.m_styles.m_base);
    FollowTextWhereUnread(doc.m_styles.m_link.m_crColor, shown, textColour, linkNeeds);
    FollowTextWhereUnread(doc.m_styles.m_link.m_crHoverColor, shown, textColour, linkNeeds);
    for (CImageButtonItem* b : menuButtons) {
        GiveButtonLook(*b);
        b->Render(0);
    }
    if (mainButton) {
        GiveButtonLook(*mainButton);
        mainButton->Render(0);
    }
    if (logoShape) {
        logoShape->m_crFrame = accentColour;
        RerenderWizardItem(*logoShape);
    }
    doc.m_websiteBackground.Render(true);
    doc.ApplyPageWidth();
}

void CWizardState::ApplyDefaultFont(CKJDoc& doc, int index)
{
    defaultFont = index;
    doc.m_styles.m_base.m_strFamily = FontNameByIndex(index);
    doc.ApplyPageWidth();
}

void CWizardState::ApplyHeadingTables(CKJDoc& doc, int set, int colours, bool coloursPicked)
{
    headerSet = set;
    headerColours = colours;
    if (coloursPicked)
        headerColoursChosen = 1;
    for (int i = 0; i < 4; ++i) {
        CTextStyle& style = doc.m_styles.m_styles[i];
        if (set >= 0 && set < kWizardHeadingSets) {
            style.m_strFamily = kWizardHeadingFonts[set][i].face;
            style.m_nSize = kWizardHeadingFonts[set][i].size;
        }
    }
    ApplyHeadingColours(doc);
    doc.ApplyPageWidth();
}

void CWizardState::ApplyButtonLook()
{
    if (mainButton) {
        GiveButtonLook(*mainButton);
        mainButton->m_crHoverFace = overColour;
        RerenderWizardItem(*mainButton);
    }
    for (CImageButtonItem* b : menuButtons) {
        GiveButtonLook(*b);
        b->m_crHoverFace = overColour;
        RerenderWizardItem(*b);
    }
}

void CWizardState::ApplyButtonFont(const CString& face)
{
    buttonFont = face;
    for (CImageButtonItem* b : menuButtons) {
        SetLogFontFace(b->m_lf, face.GetString());
        RerenderWizardItem(*b);
    }
}

void CWizardState::ApplyCompanyTexts(const CWString& company, const CWString& sloganText, const CWString& button)
{
    if (companyItem) {
        companyItem->m_strText = company;
        RerenderWizardItem(*companyItem);
    }
    if (sloganItem) {
        sloganItem->m_strText = sloganText;
        RerenderWizardItem(*sloganItem);
        AnchorSlogan(false);
    }
    if (mainButton) {
        mainButton->m_strText = button;
        RerenderWizardItem(*mainButton);
    }
}

void CWizardState::AnchorSlogan(bool vertical)
{
    if (!sloganItem)
        return;
    sloganItem->m_nX = ScaleBySizeMode(870) - sloganItem->m_nWidth;
    if (vertical)
        sloganItem->m_nY = ScaleBySizeMode(270) - sloganItem->m_nHeight;
}

void CWizardState::ApplyBackgroundTheme(CKJDoc& doc, int theme)
{
    backgroundTheme = theme;
    CFillStyle& bg = doc.m_websiteBackground;
    if (theme == 0) {
        bg.m_nKind = CFillStyle::KindColor;
    } else if (theme == 1) {
        bg.m_nKind = CFillStyle::KindGradient;
        bg.m_crStart = topColour;
        bg.m_crColor = bottomColour;
    } else if (theme >= 2) {
        // Ours while the background still shows it; a new texture otherwise, which the
        // view's texture entries must hear of.
        CPicture* picture = nullptr;
        const bool ours = backgroundTexture && bg.m_pPicture == backgroundTexture
            && std::any_of(doc.m_textures.begin(), doc.m_textures.end(),
                           [this](const auto& t) { return t.get() == backgroundTexture; });
        if (ours) {
            picture = backgroundTexture;
        } else {
            CEditScope scope(doc);
            scope.SetHint(HINT_TEXTURES);
            auto made = std::make_unique<CPicture>();
            made->m_strName = doc.TakeTextureName();
            picture = made.get();
            doc.AddTexture(std::move(made));
            backgroundTexture = picture;
        }
        picture->LoadFile(wizardFolder + CString::Formatted("background%d.jpg", theme - 1));
        picture->Render();
        bg.m_nKind = CFillStyle::KindPicture;
        bg.m_pPicture = picture;
        bg.m_nPictureId = picture->m_nPictureId;
        const CDib& dib = picture->m_rendering.IsValid() ? picture->m_rendering : picture->m_picture;
        if (dib.IsValid())
            bg.m_crColor = tessel::PixelToColorRef(dib.GetPixelChecked(0, 0)) & 0xFFFFFF;
    }
    bg.Render(true);
}

void CWizardState::ApplyTopColour(CKJDoc& doc, COLORREF colour)
{
    topColour = colour;
    CFillStyle& bg = doc.m_websiteBackground;
    bg.m_nKind = CFillStyle::KindGradient;
    bg.m_crStart = colour;
    bg.Render(true);
}

void CWizardState::ApplyBottomColour(CKJDoc& doc, COLORREF colour)
{
    bottomColour = colour;
    CFillStyle& bg = doc.m_websiteBackground;
    bg.m_crColor = colour;
    if (backgroundTheme == 1)
        bg.m_nKind = CFillStyle::KindGradient;
    else if (backgroundTheme == 0)
        bg.m_nKind = CFillStyle::KindColor;
    bg.Render(true);
}

void CWizardState::ApplyBackgroundNegative(CKJDoc& doc, bool on)
{
    CPicture* picture = doc.m_websiteBackground.m_pPicture;
    if (!picture)
        return;
    picture->m_bInvert = on ? 1 : 0;
    picture->Render();
}

void CWizardState::ApplyBackgroundColorize(CKJDoc& doc, int mode)
{
    CPicture* picture = doc.m_websiteBackground.m_pPicture;
    if (!picture)
        return;
    picture->m_nChannelSwap = mode;
    picture->Render();
}

void CWizardState::ApplyStretchToBrowser(CKJDoc& doc, bool on)
{
    CSiteLook look = doc.SiteLook();
    look.m_bStretchToBrowser = on ? 1 : 0;
    doc.SetSiteLook(look);
    COLORREF& c = doc.m_allPagesBackground.m_crColor;
    c = on ? (c & 0xFFFFFF) : (c | 0xFF000000u);
}

bool CWizardState::ChangeMainImage(CKJDoc& doc, const CString& path)
{
    if (doc.m_pages.empty())
        return false;
    CPage* home = doc.m_pages.front().get();
    if (slideshow) {
        delete home->DetachChild(slideshow);
        slideshow = nullptr;
    }
    if (!mainImage) {
        // Named after its file, as every imported picture is.
        mainImage = CreateImageItemFromFile(doc, path);
        if (!mainImage)
            return true;
        mainImage->SetSiteStyles(&doc.m_styles);
        home->InsertChild(0, mainImage);
    } else {
        ImportImageFile(*mainImage, path.GetString());
    }
    const int maxW = ScaleBySizeMode(900), maxH = ScaleBySizeMode(300);
    const int w = mainImage->m_picture.GetWidth(), h = mainImage->m_picture.GetHeight();
    if (w > 0 && h > 0 && (w > maxW || h > maxH)) {
        const int newH = int(std::int64_t(h) * maxW / w);
        ResizeItemPicture(*mainImage, maxW, newH);
        int top = (newH - maxH) / 2;
        if (top < 0)
            top = 0;
        CropImage(*mainImage, 0, top, maxW, top + maxH);
        ResizeItemPicture(*mainImage, mainImage->m_nRenderWidth, mainImage->m_nRenderHeight);
    }
    mainImage->m_nUploadState = 0;
    RerenderWizardItem(*mainImage);
    return true;
}

void CWizardState::SetSlideshow(CKJDoc& doc, CItem* slider)
{
    std::unique_ptr<CItem> owned(slider);
    if (!slider || doc.m_pages.empty())
        return;
    CPage* home = doc.m_pages.front().get();
    // at most one of the two heads the home page
    if (slideshow) {
        delete home->DetachChild(slideshow);
        slideshow = nullptr;
    }
    if (mainImage) {
        delete home->DetachChild(mainImage);
        mainImage = nullptr;
    }
    slider->m_nX = slider->m_nY = 0;
    slider->RecalcLayout();
    home->InsertChild(0, owned.release());
    slideshow = slider;
}

// ---- finish step

CString BuildWizardMailScript(const CString& email)
{
    // the form page names its owner as the sender: only an address the rule takes
    if (!ReadMailRecipients(email).problem.IsEmpty())
        return CString();
    return BuildMailScript(email);
}

void MarkPhpPage(CPage& page)
{
    // The extension is the page's "Enable PHP" flag: Page/Setup reads it back from there.
    page.m_strExtension = ".php";
}

bool BuildWizardFinish(CKJDoc& doc, int formKind, const CString& email, const CContactFormOptions& options)
{
    if (formKind < 1)
        return true;
    const CString script = BuildWizardMailScript(email);
    if (script.IsEmpty() || doc.m_pages.empty())
        return false;
    CWString title;
    title = "Thank you";
    CPage* thanks = doc.AddPage(doc.m_pages.front().get(), &title);
    thanks->m_strBaseName = "send_form";
    MarkPhpPage(*thanks);
    // The page's title and its heading thank for a message sent; when none went out (an
    // empty form, a mail the server refused), its answer says so, and so do its title and
    // its heading, whatever the page or the heading are renamed to: the page's own code runs
    // first and, once the script in its body has decided $sent, rewrites the page's title
    // and the heading it finds by its name. (a page whose script went keeps them: $sent
    // stays unset)
    CString headingId;
    for (const auto& child : thanks->GetChildren())
        if (auto* heading = dynamic_cast<CHeadingItem*>(child.get())) {
            heading->m_strName = "answerHeading";
            headingId = heading->GetHtmlId();
            break;
        }
    const CString unsent = PhpQuoted(HtmlEscape(Translate("Message not sent").GetString()));
    CString code = "$sent = null;\r\n";
    code += "ob_start(function ($page) use (&$sent) {\r\n";
    code += "    if ($sent !== false) {\r\n        return $page;\r\n    }\r\n";
    code += "    $page = preg_replace_callback('~<title>.*?</title>~s', function ($m) { return '<title>' . " + unsent
        + " . '</title>'; }, $page, 1);\r\n";
    if (!headingId.IsEmpty())
        code += "    $page = preg_replace_callback('~(<h[1-6][^>]*\\sid=\"" + headingId
            + "\"[^>]*>).*?(</h[1-6]>)~s', function ($m) { return $m[1] . " + unsent + " . $m[2]; }, $page, 1);\r\n";
    code += "    return $page;\r\n";
    code += "});\r\n";
    thanks->m_phpCode.FromUtf8(code.GetString());
    auto* php = new CPhpItem();
    php->SetSiteStyles(&doc.m_styles);
    php->m_pBaseStyle = &doc.m_styles.m_base;
    php->m_nX = 8;
    php->m_nY = 100;
    php->m_nWidth = 400;
    php->m_nHeight = 300;
    php->m_strText = script.GetString();
    php->RecalcLayout();
    thanks->AddChild(php);

    if (options[0] && doc.m_pages.size() > 7) {
        CPage* contact = doc.m_pages[7].get();
        CFormItem* form = doc.BuildContactForm(options);
        form->m_nX = 250;
        form->m_nY = 100;
        form->RecalcLayout();
        contact->AddChild(form);
        if (contact->m_nHeight - 100 < form->m_nHeight)
            contact->m_nHeight = form->m_nHeight + 140;
        form->m_link.SetPageLink(thanks->m_nSerial);
        // The form writes its address as it stands: without it the form would post to its
        // own page instead of the script.
        form->m_link.m_strUrl = thanks->m_strBaseName + thanks->m_strExtension;
        // the script counts the form's button and hidden values as nothing the visitor wrote
        php->m_strText = BuildMailScript(email, form->NotVisitorInput()).GetString();
    }
    return true;
}
