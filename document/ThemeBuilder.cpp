// The Website Wizard's sample site: bands with logo and top menu, home page, menu pages,
// a master with links to the optional subpages, and the subpages.
#include "document/ImageItemImport.h"
#include "document/KJDoc.h"
#include "document/WizardState.h"
#include "model/HeaderFooterItem.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Translate.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/GalleryItem.h"
#include "model/items/GoogleMapItem.h"
#include "model/items/HeadingItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageItem.h"
#include "model/items/LinkItem.h"
#include "model/items/MenuItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/ShapeItem.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {
// Where "Find your Longitude and Latitude" leads.
constexpr const char* kLatLongAddress = "https://www.latlong.net/";

constexpr const char* kLorem =
    "Lorem ipsum dolor sit amet, consectetur adipisicing elit, sed do eiusmod tempor incididunt ut labore et "
    "dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex "
    "ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat "
    "nulla pariatur. Nemo enim ipsam voluptatem quia voluptas sit aspernatur aut odit aut fugit. Quis autem vel "
    "eum iure reprehenderit qui in ea voluptate velit esse quam nihil molestiae consequatur?";

// What every step of the sample site works with. The size mode is the one the build
// started with.
struct ThemeSite {
    CKJDoc& doc;
    CWizardState& state;
    const int mode;
    // The document's own binding of a new band or master to the site styles.
    std::function<void(CItem&)> bindObject;

    int S(int v) const { return state.ScaleBySizeMode(v); }
    // The room left between a text block and the one it follows.
    int Gap() const { return S(6); }
};

// A block stands at its place y in the sample layout, or lower when the block above it
// takes more room with the fonts at hand: below it by the gap.
int Below(const CItem* above, int y, int gap) { return above ? std::max(y, above->m_nY + above->m_nHeight + gap) : y; }

// The preview frame, the colours, the browser background and the site font.
void SetThemeLook(const ThemeSite& site)
{
    CKJDoc& doc = site.doc;
    CWizardState& state = site.state;
    const int mode = site.mode;
    CViewSettings view = doc.ViewSettings();
    view.m_nPreviewFrame = mode == 0 ? 2 : (mode == 1 ? 1 : 0);
    doc.SetViewSettings(view);
    if (mode == 0)
        state.generalStyle = 0;
    const bool dark = state.generalStyle == 0;
    doc.m_websiteBackground.m_crStart = dark ? 0x000000 : 0xFFFFFF;
    doc.m_styles.m_base.m_crText = dark ? 0xFFFFFF : 0x000000;
    if (mode == 0)
        doc.m_styles.m_base.m_nSize = 8;
    else if (mode == 2)
        doc.m_styles.m_base.m_nSize = 10;
    doc.m_websiteBackground.m_crColor = 0x808080;
    doc.m_websiteBackground.m_nKind = CFillStyle::KindGradient;
    doc.m_websiteBackground.m_nLength = 700;
    doc.m_websiteBackground.Render(true);

    state.menuButtons.clear();
    doc.m_styles.m_base.m_strFamily = state.GetFontName();
    // the buttons are drawn with a caption that reads on their face
    state.MakeCaptionReadable();
}

// The home page; it also sets the page background and width every page takes.
CPage* AddHomePage(const ThemeSite& site)
{
    CKJDoc& doc = site.doc;
    CPage* home = doc.AddPage(nullptr, nullptr);
    doc.m_allPagesBackground.m_crColor = site.state.generalStyle == 0 ? 0x000000 : 0xFFFFFF;
    if (site.mode == 0)
        doc.m_allPagesBackground.m_crColor = 0xFF000000;
    CSiteLook look = doc.SiteLook();
    look.m_nPageWidth = site.S(900);
    doc.SetSiteLook(look);
    home->m_title = Translate("Home Page").GetString();
    home->m_strBaseName = "index";
    return home;
}

std::unique_ptr<CHeaderFooterItem> MakeBand(const ThemeSite& site, const char* name)
{
    CKJDoc& doc = site.doc;
    auto band = std::make_unique<CHeaderFooterItem>();
    doc.BindSiteLook(*band);
    band->m_nWidth = doc.SiteLook().m_nPageWidth;
    band->m_nHeight = site.S(100);
    band->m_bPositioned = 0;
    band->m_nOverflow = 3;
    band->m_strName = name;
    site.bindObject(*band);
    return band;
}

// The company name and the logo shape, both leading home.
void AddLogo(const ThemeSite& site, CHeaderFooterItem& header, int homeId)
{
    CWizardState& state = site.state;
    auto* logo = new CArtisticTextItem();
    logo->SetSiteStyles(&site.doc.m_styles);
    logo->m_strName = "logo";
    logo->m_nInteriorShading = 0;
    logo->m_crText = state.accentColour;
    logo->m_strText = state.companyName.GetString();
    logo->m_lf.lfHeight = site.S(-20);
    logo->m_nX = site.S(60);
    logo->m_nY = site.S(35);
    logo->m_link.SetPageLink(homeId);
    state.companyItem = logo;
    RerenderWizardItem(*logo);
    header.InsertChild(0, logo);

    auto* shape = new CShapeItem();
    shape->SetSiteStyles(&site.doc.m_styles);
    shape->m_nX = 0;
    shape->m_nY = site.S(25);
    shape->m_nRenderWidth = shape->m_nRenderHeight = site.S(50);
    shape->m_nFrameShape = 9;
    shape->m_crSecond = 0xFFFFFF;
    shape->m_crFrame = state.accentColour;
    shape->m_nFrameWidth = site.S(4);
    shape->m_crGradient = 0x00A0A0;
    shape->m_nFill = 2;
    shape->m_link.SetPageLink(homeId);
    RerenderWizardItem(*shape);
    state.logoShape = shape;
    header.InsertChild(0, shape);
}

// A menu bar along the foot of the header, which grows to hold it.
void AddDropDownMenu(const ThemeSite& site, CHeaderFooterItem& header, int homeId)
{
    CKJDoc& doc = site.doc;
    header.m_nHeight += 35;
    auto* menu = new CMenuItem();
    menu->m_strName = doc.TakeItemName("Menu%d");
    if (menu->m_pFill)
        menu->m_pFill->m_crColor = 0x181818;
    menu->m_borders[0].m_color = 0xCCCCCC;
    menu->m_borders[0].m_nWidth = 0;
    auto entry = [&](const CString& caption, int number) {
        auto e = std::make_unique<CMenuEntry>();
        e->m_strCaption = caption.GetString();
        e->m_link.SetPageLink(homeId);
        e->m_nNumber = number;
        return e;
    };
    menu->m_topEntries.push_back(entry("Home", 0));
    for (int i = 1; i <= 4; ++i) {
        menu->m_topEntries.push_back(entry(CString::Formatted("Menu %d", i), i));
        for (const char* sub : {"More Items Here", "Another Subitem", "Double click to edit"})
            menu->m_dropEntries.push_back(entry(sub, i));
    }
    menu->m_pBaseStyle = &doc.m_styles.m_base;
    menu->m_pLinkStyle = &doc.m_styles.m_link;
    menu->m_nX = 0;
    menu->m_nWidth = header.m_nWidth;
    menu->RecalcLayout();
    menu->m_nY = header.m_nHeight - menu->m_nHeight;
    header.AddChild(menu);
}

// The header band of the home page with the logo and, when chosen, the drop-down menu.
CHeaderFooterItem* AddHeaderBand(const ThemeSite& site, CPage& home)
{
    const int homeId = home.m_nSerial;
    auto header = MakeBand(site, "Main Header");
    AddLogo(site, *header, homeId);
    header->RecalcLayout();
    if (site.state.dropDownMenu)
        AddDropDownMenu(site, *header, homeId);

    home.m_pHeaderBand = header.get();
    home.m_nHeaderBandId = header->m_nSerial;
    CHeaderFooterItem* headerBand = header.get();
    site.doc.m_headerBands.push_back(std::move(header));
    return headerBand;
}

// The footer band with the copyright line, and the rule above it on the home page.
void AddFooterBand(const ThemeSite& site, CPage& home)
{
    CKJDoc& doc = site.doc;
    auto footer = MakeBand(site, "Main Footer");
    home.m_borders[BORDER_BOTTOM].m_color = 0x808080;
    home.m_borders[BORDER_BOTTOM].m_nWidth = 1;
    home.m_borders[BORDER_BOTTOM].m_nStyle = 1;
    CParagraphItem* copyright = doc.NewParagraph();
    copyright->m_strText =
        Translate("© Copyright. Double click to edit, the footer will appear on all pages.").GetString();
    copyright->m_nX = site.S(12);
    copyright->m_nY = site.S(6);
    copyright->m_nWidth = site.S(800);
    footer->InsertChild(0, copyright);
    site.state.footerText = copyright;
    footer->RecalcLayout();
    home.m_pFooterBand = footer.get();
    home.m_nFooterBandId = footer->m_nSerial;
    doc.m_footerBands.push_back(std::move(footer));
}

void AddMainPicture(const ThemeSite& site, CPage& home)
{
    if (CImageItem* picture = CreateImageItemFromFile(site.doc, site.state.wizardFolder + "theme/abstract.jpg")) {
        ResizeItemPicture(*picture, site.S(900), site.S(300));
        RerenderWizardItem(*picture);
        home.AddChild(picture);
        site.state.mainImage = picture;
    }
}

void SetHeadingSizes(const ThemeSite& site)
{
    const int headingSizes[5] = {28, 18, 18, 12, 12};
    for (int i = 0; i < 5; ++i)
        site.doc.m_styles.m_styles[i].m_nSize = site.S(headingSizes[i]);
    // the headings start in the colours of the wizard's "Colors" choice (Gray at first),
    // as the list shows it, and read on the page as a style's own colours must
    site.state.ApplyHeadingColours(site.doc);
}

// The "Start" page with its introduction.
CPage* AddStartPage(const ThemeSite& site, CPage& home)
{
    CKJDoc& doc = site.doc;
    CWString startTitle;
    startTitle = "Start";
    CPage* start = doc.AddPage(&home, &startTitle);
    CParagraphItem* intro = doc.NewParagraph();
    intro->m_nX = site.S(8);
    intro->m_nY = site.S(180);
    intro->m_strText = (Translate("You have only seconds to attract visitor's attention.") + "\r\n\r\n"
                        + Translate("Use simple language to point out the value of your website.") + "\r\n\r\n")
                           .GetString();
    start->AddChild(intro);
    return start;
}

// The home page's main button, leading to the "Start" page.
void AddStartButton(const ThemeSite& site, CPage& home, const CPage& start)
{
    CWizardState& state = site.state;
    auto* button = new CImageButtonItem();
    button->SetSiteStyles(&site.doc.m_styles);
    button->m_strName = "Start";
    button->m_strText = Translate("START HERE").GetString();
    SetLogFontFace(button->m_lf, "Arial Black");
    button->m_lf.lfHeight = site.S(-16);
    state.GiveButtonLook(*button);
    button->m_crHoverFace = state.overColour;
    button->m_nFrameWidth = state.borderWidth;
    button->m_nRenderWidth = site.S(180);
    button->m_nRenderHeight = site.S(60);
    button->m_nX = site.S(690);
    button->m_nY = site.S(120);
    button->m_link.SetPageLink(start.m_nSerial);
    RerenderWizardItem(*button);
    state.mainButton = button;
    home.AddChild(button);
}

// The top menu pages and their buttons in the header band.
void AddMenuPages(const ThemeSite& site, CPage& home, CHeaderFooterItem& headerBand)
{
    CKJDoc& doc = site.doc;
    CWizardState& state = site.state;
    for (int i = 0; i < 6; ++i) {
        CPage* page = doc.AddPage(&home, &state.menuWords[i]);
        auto* b = new CImageButtonItem();
        b->SetSiteStyles(&doc.m_styles);
        b->m_strText = page->m_title;
        SetLogFontFace(b->m_lf, "Arial");
        b->m_lf.lfHeight = site.S(-16);
        state.GiveButtonLook(*b);
        b->m_crHoverFace = state.overColour;
        b->m_nFrameWidth = site.S(state.borderWidth);
        headerBand.AddChild(b);
        state.menuButtons.push_back(b);
        b->m_link.SetPageLink(page->m_nSerial);
        RerenderWizardItem(*b);
    }
    state.ApplyWizardMenuStyle();
}

// The slogan, its lower right corner at a fixed point of the main picture.
void AddSlogan(const ThemeSite& site, CPage& home)
{
    CWizardState& state = site.state;
    auto* slogan = new CArtisticTextItem();
    slogan->SetSiteStyles(&site.doc.m_styles);
    slogan->m_strName = "slogan";
    slogan->m_nGradient = 1;
    slogan->m_nFrameWidth = 0;
    slogan->m_nInteriorShading = 0;
    slogan->m_nShadowKind = 1;
    slogan->m_nShadowOffset = 2;
    slogan->m_nShadowBlur = 2;
    slogan->m_crText = state.sloganColour;
    slogan->m_strText = state.slogan.GetString();
    slogan->m_lf.lfHeight = site.S(-48);
    SetLogFontFace(slogan->m_lf, state.sloganFont.GetString());
    RerenderWizardItem(*slogan);
    slogan->m_nX = site.S(870) - slogan->m_nWidth;
    slogan->m_nY = site.S(270) - slogan->m_nHeight;
    home.AddChild(slogan);
    state.sloganItem = slogan;
}

// Places a text block of the home page at (x, y), out of the flow, and lays it out.
CItem* PlaceOnHome(CPage& home, CItem* block, int x, int y)
{
    block->m_nX = x;
    block->m_nY = y;
    block->m_bPositioned = 1;
    block->RecalcLayout();
    home.AddChild(block);
    return block;
}

CItem* AddHeading(const ThemeSite& site, CPage& home, int level, const CString& text, int x, int y)
{
    CSiteStyles& styles = site.doc.m_styles;
    auto* h = new CHeadingItem();
    h->m_nLevel = level - 1;
    h->SetSiteStyles(&styles);
    h->m_pBaseStyle = &styles.m_styles[level - 1];
    h->m_strText = text.GetString();
    return PlaceOnHome(home, h, x, y);
}

CItem* AddParagraph(const ThemeSite& site, CPage& home, const char* text, int x, int y, int width)
{
    CParagraphItem* p = site.doc.NewParagraph();
    p->m_strText = text;
    p->m_nWidth = width;
    return PlaceOnHome(home, p, x, y);
}

// The home page's headings and texts: a title, a subtitle and three columns, each block
// below the one it follows (Below). Returns where the link column of the master starts:
// below the third column's "Categories" heading.
int AddHomeTexts(const ThemeSite& site, CPage& home)
{
    auto S = [&](int v) { return site.S(v); };
    const int gap = site.Gap();
    const int small = site.mode == 0 ? 20 : 0;
    CItem* welcome = AddHeading(site, home, 1, Translate("Welcome to our website"), S(16), S(308));
    CItem* subtitle = AddHeading(site, home, 2, Translate("Headings improve your rank in search engine listings."),
                                 S(16), Below(welcome, S(360), gap));
    // the three columns start on one line below the subtitle
    const int columnsTop = Below(subtitle, S(410), gap);
    const int shift = columnsTop - S(410);
    CItem* left = AddHeading(site, home, 3, Translate("Latest News"), S(16), columnsTop);
    left = AddHeading(site, home, 4, Translate("Upcoming Events"), S(16), Below(left, S(455) + shift, gap));
    left = AddParagraph(
        site, home,
        "Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt mollit anim id.", S(16),
        Below(left, S(480) + shift, gap), S(220));
    left = AddHeading(site, home, 4, Translate("New Products"), S(16), Below(left, S(540) + small + shift, gap));
    AddParagraph(site, home, "Sed ut perspiciatis unde omnis iste natus error sit voluptatem accusantium doloremque.",
                 S(16), Below(left, S(565) + small + shift, gap), S(220));
    CItem* about = AddHeading(site, home, 3, Translate("About Us"), S(290), columnsTop);
    AddParagraph(site, home, kLorem, S(290), Below(about, S(455) + shift, gap), S(345));
    CItem* categories = AddHeading(site, home, 3, Translate("Categories"), S(680), columnsTop);
    return Below(categories, S(455) + shift, gap);
}

// The master of every page made so far.
CMasterItem* AddMaster(const ThemeSite& site)
{
    CKJDoc& doc = site.doc;
    auto master = std::make_unique<CMasterItem>();
    CMasterItem* m = master.get();
    m->m_strName = "Master 1";
    m->m_nWidth = doc.SiteLook().m_nPageWidth;
    site.bindObject(*m);
    m->m_nHeight = 700;
    doc.m_masters.push_back(std::move(master));
    for (auto& page : doc.m_pages) {
        page->m_pMaster1 = m;
        page->m_nMaster1Id = m->m_nSerial;
    }
    return m;
}

// The "Driving Directions" page: a map and, below it, a link to find coordinates.
void AddDirections(const ThemeSite& site, CPage& page)
{
    CSiteStyles& styles = site.doc.m_styles;
    auto* map = new CGoogleMapItem();
    map->m_strName = "contactmap";
    map->SetDefaultCentre();
    map->m_nX = site.S(250);
    map->m_nY = 90;
    map->m_nWidth = site.S(400);
    map->m_strText = Translate("Our company is here").GetString();
    map->RecalcLayout();
    page.AddChild(map);
    auto* lookup = new CLinkItem();
    lookup->m_link.m_nKind = kLinkAddress;
    lookup->m_link.m_strUrl = kLatLongAddress;
    lookup->m_link.m_bNewWindow = 1;
    lookup->m_nIcon = 26;
    lookup->m_pBaseStyle = &styles.m_base;
    lookup->m_pLinkStyle = &styles.m_link;
    lookup->m_strText = Translate("Find your Longitude and Latitude").GetString();
    // below the map at its left edge, clear of the link column on the right
    lookup->RecalcLayout();
    lookup->m_nX = map->m_nX;
    lookup->m_nY = std::max(site.S(500), map->m_nY + map->m_nHeight + site.Gap());
    page.AddChild(lookup);
}

// The chosen subpages, each with a link in the master's column starting at y.
void AddSubpages(const ThemeSite& site, CPage& home, CMasterItem& master, int y)
{
    CKJDoc& doc = site.doc;
    const CWizardState& state = site.state;
    struct Sub {
        int want;
        const char* text;
    };
    const Sub subs[] = {{state.wantDiscounts, "Special Discounts"},   {state.wantVideos, "Videos"},
                        {state.wantGallery, "Photo Gallery"},         {state.wantPrices, "Price Lists"},
                        {state.wantDirections, "Driving Directions"}, {1, "More Resources"}};
    for (const Sub& sub : subs) {
        if (!sub.want)
            continue;
        CWString title;
        title = Translate(sub.text).GetString();
        auto* link = new CLinkItem();
        link->m_nIcon = 8;
        link->m_pBaseStyle = &doc.m_styles.m_base;
        link->m_pLinkStyle = &doc.m_styles.m_link;
        link->m_strText = title;
        link->m_nX = site.S(680);
        link->m_nY = y;
        master.AddChild(link);
        CPage* page = doc.AddPage(&home, &title);
        link->m_link.SetPageLink(page->m_nSerial);
        link->RecalcLayout();
        y = std::max(y + 25, link->m_nY + link->m_nHeight + 2);
        if (std::strcmp(sub.text, "Driving Directions") == 0)
            AddDirections(site, *page);
    }
}

// Texts measured with the fonts at hand may run longer than the sample layout allows:
// a page grows rather than let its content run into the footer.
void GrowPagesToContent(CKJDoc& doc)
{
    for (auto& page : doc.m_pages) {
        int bottom = 0;
        for (const auto& child : page->GetChildren())
            if (child->m_bPositioned)
                bottom = std::max(bottom, child->m_nY + child->m_nHeight);
        if (bottom + 20 > page->m_nHeight)
            page->m_nHeight = bottom + 20;
    }
}

} // namespace

void CKJDoc::BuildThemeWebsite(CWizardState& state)
{
    const ThemeSite site{*this, state, state.sizeMode, [this](CItem& object) { BindObject(object); }};
    SetThemeLook(site);
    CPage* home = AddHomePage(site);
    CHeaderFooterItem* headerBand = AddHeaderBand(site, *home);
    AddFooterBand(site, *home);
    AddMainPicture(site, *home);
    SetHeadingSizes(site);
    CPage* start = AddStartPage(site, *home);
    AddStartButton(site, *home, *start);
    AddMenuPages(site, *home, *headerBand);
    AddSlogan(site, *home);
    const int linkColumnTop = AddHomeTexts(site, *home);
    CMasterItem* master = AddMaster(site);
    AddSubpages(site, *home, *master, linkColumnTop);
    master->LayoutChildren();
    ApplyPageWidth();
    GrowPagesToContent(*this);
    // the footer line where it stands now
    state.MakeStyleColoursReadable(*this);
}
