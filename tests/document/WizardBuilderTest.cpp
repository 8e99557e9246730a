// The Website Wizard's builders without a window: the sample site, the page changes the
// wizard makes live, the finish step with its mail script, and the contact form.
#include "DocTestSupport.h"
#include "GenerateTestSupport.h"
#include "document/ContactForm.h"
#include "document/EditScope.h"
#include "document/Generate.h"
#include "document/KJDoc.h"
#include "document/SiteCss.h"
#include "document/WizardState.h"
#include "framework/core/ColorConversions.h"
#include "framework/core/Colors.h"
#include "model/HeaderFooterItem.h"
#include "model/MailRecipients.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/SiteObject.h"
#include "model/Picture.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/FormFieldItem.h"
#include "model/items/FormItem.h"
#include "model/items/GoogleMapItem.h"
#include "model/items/HeadingItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageItem.h"
#include "model/items/InputFieldItem.h"
#include "model/items/LinkItem.h"
#include "model/items/ListControlItem.h"
#include "model/items/MenuItem.h"
#include "model/items/PhpItem.h"
#include "model/items/SubmitButtonItem.h"
#include "model/items/TextItem.h"
#include "support/ExternalTools.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace wizard_builder_test {

namespace {
using gentest::WizardFolder;

// Drives the website wizard's builders on a document with no window and checks what they leave in
// it: pages, master links, menu and buttons, colours, fonts, backgrounds, the finish step's
// thank-you page and mail script, and the contact form. BuiltSite runs BuildThemeWebsite with a
// CWizardState. That state then holds pointers to the items it placed, such as menu buttons, main
// image, slogan, logo and footer text, so its Apply and Change methods must be given the same
// document it built. Many checks measure colour contrast with tessel::ContrastRatio against the
// page colour, the drawn browser background or the faces of rendered buttons. Some tests run
// outside tools: php for the mail script, and tidy, vnu and a link check over an exported site.
struct BuiltSite {
    CKJDoc doc;
    CWizardState state;
    explicit BuiltSite(bool allSubpages = true, bool menu = true)
    {
        // Points the state at the wizard's resource folder, from which the build reads pictures
        // such as the home page's main image.
        state.wizardFolder = WizardFolder();
        // The five subpage choices switch together: all on gives fourteen pages and all off gives
        // nine, as the tests below expect.
        state.wantDiscounts = state.wantVideos = state.wantGallery = state.wantPrices = state.wantDirections =
            allSubpages ? 1 : 0;
        state.dropDownMenu = menu ? 1 : 0;
        // The document is reset and then emptied, so the site comes only from BuildThemeWebsite.
        doc.ResetToNewSite();
        doc.FreeDocumentContent();
        doc.BuildThemeWebsite(state);
    }
};

// Collects the group's direct children of type T in child order; items inside nested groups are
// not searched.
template <class T> std::vector<T*> ChildrenOf(const CGroupItem& group)
{
    std::vector<T*> out;
    for (const auto& child : group.GetChildren())
        if (auto* t = dynamic_cast<T*>(child.get()))
            out.push_back(t);
    return out;
}

QString Text(const CWString& s) { return s.ToQString(); }
} // namespace

TEST(WizardState, ScaleBySizeModeTruncatesTowardZero)
{
    CWizardState s;
    // Mode 0 scales by two thirds and mode 2 by three halves, dropping the fraction toward zero:
    // -16 becomes -10.67 and so -10, 25 becomes 37.5 and so 37. Any other mode returns the value
    // unchanged.
    struct Case {
        int mode, v, expected;
    } cases[] = {{0, 900, 600}, {2, 900, 1350}, {0, -16, -10}, {2, -16, -24},
                 {0, -20, -13}, {2, 25, 37},    {1, 77, 77},   {5, 77, 77}};
    for (const Case& c : cases) {
        s.sizeMode = c.mode;
        EXPECT_EQ(s.ScaleBySizeMode(c.v), c.expected) << c.mode << " " << c.v;
    }
}

TEST(WizardState, FontNamesByIndex)
{
    CWizardState s;
    // Indexes past the table (11) or below it (-1) fall back to Verdana, the face of index 0.
    const std::pair<int, const char*> cases[] = {
        {0, "Verdana"},       {1, "Arial"},    {2, "Times"},   {3, "Courier"}, {6, "Lucida Sans Unicode"},
        {10, "Trebuchet MS"}, {11, "Verdana"}, {-1, "Verdana"}};
    for (auto [index, face] : cases) {
        s.defaultFont = index;
        EXPECT_EQ(s.GetFontName(), CString(face)) << index;
    }
}

TEST(ThemeBuilder, EverySubpageGivesFourteenPagesAndTheLinkColumn)
{
    BuiltSite site(true);
    CKJDoc& doc = site.doc;
    // With every subpage on, pages 8 to 13 are the six pages reached from the master's link
    // column.
    ASSERT_EQ(doc.m_pages.size(), 14u);
    const char* titles[] = {"Home Page",          "Start",         "Company",       "Products",
                            "Services",           "Delivery",      "Resources",     "Contact",
                            "Special Discounts",  "Videos",        "Photo Gallery", "Price Lists",
                            "Driving Directions", "More Resources"};
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ(Text(doc.m_pages[i]->m_title), QString::fromUtf8(titles[i])) << i;
    EXPECT_EQ(doc.m_pages[0]->m_strBaseName, CString("index"));
    ASSERT_EQ(doc.m_masters.size(), 1u);
    // Six links at x 680 with y rising by 25 from 455 (455, 480 ... 580), each aimed by serial at
    // one of pages 8 to 13.
    const auto links = ChildrenOf<CLinkItem>(*doc.m_masters[0]);
    ASSERT_EQ(links.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(links[i]->m_nY, 455 + 25 * int(i));
        EXPECT_EQ(links[i]->m_nX, 680);
        EXPECT_EQ(links[i]->m_link.m_nTargetId, doc.m_pages[8 + i]->m_nSerial);
    }
    // The first eight pages carry the master.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(doc.m_pages[i]->m_pMaster1, doc.m_masters[0].get()) << i;
    // Driving Directions holds one map named contactmap at y 90, and one address link that opens a
    // new window on an https URL.
    CPage* directions = doc.m_pages[12].get();
    const auto maps = ChildrenOf<CGoogleMapItem>(*directions);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]->m_strName, CString("contactmap"));
    EXPECT_EQ(maps[0]->m_nY, 90);
    const auto lookups = ChildrenOf<CLinkItem>(*directions);
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0]->m_link.m_nKind, int(kLinkAddress));
    EXPECT_EQ(lookups[0]->m_link.m_bNewWindow, 1);
    EXPECT_TRUE(lookups[0]->m_link.m_strUrl.Left(8) == "https://");
}

TEST(ThemeBuilder, NoSubpageGivesNinePages)
{
    BuiltSite site(false);
    // With the subpages off, only More Resources follows the eight main pages, and the column
    // keeps one link in its first row.
    ASSERT_EQ(site.doc.m_pages.size(), 9u);
    EXPECT_EQ(Text(site.doc.m_pages[8]->m_title), QStringLiteral("More Resources"));
    const auto links = ChildrenOf<CLinkItem>(*site.doc.m_masters[0]);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->m_nY, 455);
}

TEST(ThemeBuilder, DropDownMenuOffMakesNoMenuAndKeepsTheCounter)
{
    // Built on a bare document without ResetToNewSite, with the counter preset to 7 to see whether
    // the build uses it.
    CKJDoc doc;
    CWizardState state;
    state.wizardFolder = WizardFolder();
    state.dropDownMenu = 0;
    doc.SetItemCounter(7);
    doc.BuildThemeWebsite(state);
    // With the menu off, the header band stays 100 high and the item counter is not used.
    ASSERT_EQ(doc.m_headerBands.size(), 1u);
    EXPECT_EQ(doc.m_headerBands[0]->m_nHeight, 100);
    EXPECT_TRUE(ChildrenOf<CMenuItem>(*doc.m_headerBands[0]).empty());
    EXPECT_EQ(doc.ItemCounter(), 7);

    // With the menu on, the menu is named from the counter (Menu7) and the counter moves to 8. The
    // band grows to 135 so that the menu's bottom edge meets it.
    CKJDoc withMenu;
    CWizardState on;
    on.wizardFolder = WizardFolder();
    withMenu.SetItemCounter(7);
    withMenu.BuildThemeWebsite(on);
    const auto menus = ChildrenOf<CMenuItem>(*withMenu.m_headerBands[0]);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0]->m_strName, CString("Menu7"));
    EXPECT_EQ(withMenu.ItemCounter(), 8);
    EXPECT_EQ(withMenu.m_headerBands[0]->m_nHeight, 135);
    EXPECT_EQ(menus[0]->m_topEntries.size(), 5u);
    EXPECT_EQ(menus[0]->m_dropEntries.size(), 12u);
    EXPECT_EQ(menus[0]->m_nY + menus[0]->m_nHeight, 135);
}

TEST(ThemeBuilder, MenuButtonsStandInARowEndingAt900)
{
    BuiltSite site;
    CWizardState& s = site.state;
    ASSERT_EQ(s.menuButtons.size(), 6u);
    struct Style {
        int style, firstX, step, y, height, shape;
    } styles[] = {
        {4, 310, 100, 35, 30, 3}, {1, 285, 105, 10, 80, 0}, {3, 285, 105, 10, 80, 1}, {6, 310, 100, 35, 30, 4}};
    // For each style tried, the six buttons stand in a row from firstX in steps of step. Both 310
    // + 5 * 100 + 90 and 285 + 5 * 105 + 90 come to 900, so the last button ends at 900.
    for (const Style& st : styles) {
        s.menuStyle = st.style;
        s.ApplyWizardMenuStyle();
        for (size_t i = 0; i < 6; ++i) {
            const CImageButtonItem& b = *s.menuButtons[i];
            EXPECT_EQ(b.m_nX, st.firstX + st.step * int(i)) << st.style << " " << i;
            EXPECT_EQ(b.m_nY, st.y) << st.style;
            EXPECT_EQ(b.m_nRenderWidth, 90);
            EXPECT_EQ(b.m_nRenderHeight, st.height);
            EXPECT_EQ(b.m_nFrameShape, st.shape);
        }
        EXPECT_EQ(s.menuButtons[5]->m_nX + s.menuButtons[5]->m_nRenderWidth, 900);
    }
    // The buttons link to the six menu pages and carry their titles.
    for (size_t i = 0; i < 6; ++i) {
        // Button i goes by serial to page 2 + i, Company to Contact, and carries that page's title
        // as its caption.
        EXPECT_EQ(s.menuButtons[i]->m_link.m_nTargetId, site.doc.m_pages[2 + i]->m_nSerial);
        EXPECT_EQ(s.menuButtons[i]->m_strText, site.doc.m_pages[2 + i]->m_title);
    }
}

TEST(ThemeBuilder, HomePageHoldsPictureSloganButtonAndTexts)
{
    BuiltSite site;
    CWizardState& s = site.state;
    CPage* home = site.doc.m_pages[0].get();
    ASSERT_NE(s.mainImage, nullptr) << "the wizard's own picture was read";
    // The main image is the 900 by 300 picture; the slogan's bottom right corner sits at 870, 270,
    // 30 short of both of its sizes.
    EXPECT_EQ(s.mainImage->m_picture.GetWidth(), 900);
    EXPECT_EQ(s.mainImage->m_picture.GetHeight(), 300);
    ASSERT_NE(s.sloganItem, nullptr);
    EXPECT_EQ(s.sloganItem->m_nX + s.sloganItem->m_nWidth, 870);
    EXPECT_EQ(s.sloganItem->m_nY + s.sloganItem->m_nHeight, 270);
    ASSERT_NE(s.mainButton, nullptr);
    // The main button leads to Start, page 1.
    EXPECT_EQ(s.mainButton->m_link.m_nTargetId, site.doc.m_pages[1]->m_nSerial);
    EXPECT_EQ(s.mainButton->m_nX, 690);
    ASSERT_NE(s.companyItem, nullptr);
    // In COLORREF's 0x00BBGGRR order, 0x0000FF is red.
    EXPECT_EQ(s.companyItem->m_crText, COLORREF(0x0000FF));
    EXPECT_EQ(site.doc.m_styles.m_styles[0].m_nSize, 28);
    EXPECT_EQ(site.doc.m_websiteBackground.m_nKind, int(CFillStyle::KindGradient));
    EXPECT_EQ(site.doc.m_websiteBackground.m_nLength, 700);
    // Ten texts, the picture, the button and the slogan.
    EXPECT_EQ(home->GetChildCount(), 13);
    // The home page uses the first header band and the first footer band.
    EXPECT_EQ(home->m_pHeaderBand, site.doc.m_headerBands[0].get());
    EXPECT_EQ(home->m_pFooterBand, site.doc.m_footerBands[0].get());
}

TEST(WizardChanges, ColourPresetsAndHeadingTablesReachTheFields)
{
    BuiltSite site;
    CWizardState& s = site.state;
    // Preset 4 sets the gradient's start and end colours, the button faces and the logo text;
    // afterwards every page fill reads 0xFFFFFFFF.
    s.ApplyColourPreset(site.doc, 4); // "Blue"
    EXPECT_EQ(site.doc.m_websiteBackground.m_crStart, COLORREF(0xA87464));
    EXPECT_EQ(site.doc.m_websiteBackground.m_crColor, COLORREF(0xFFCEAA));
    for (const auto& b : s.menuButtons) {
        EXPECT_EQ(b->m_crSecond, COLORREF(0xFFAA96));
        EXPECT_EQ(b->m_crFrame, COLORREF(0xFAFAFA));
        EXPECT_EQ(b->m_nFrameShading, 1);
        EXPECT_EQ(b->m_nInteriorShading, 2);
        EXPECT_EQ(b->m_bGlass, 1);
    }
    EXPECT_EQ(s.mainButton->m_crSecond, COLORREF(0xFFAA96));
    EXPECT_EQ(s.companyItem->m_crText, COLORREF(0xFFFFFF));
    for (const auto& page : site.doc.m_pages)
        EXPECT_EQ(page->m_pFill->m_crColor, COLORREF(0xFFFFFFFF));
    // Sepia, preset 6, gives page 3 the fill 0xAFE3FF.
    s.ApplyColourPreset(site.doc, 6); // "Sepia"
    EXPECT_EQ(site.doc.m_pages[3]->m_pFill->m_crColor, COLORREF(0xAFE3FF));
    // Sepia's own caption is too dark on the mouse-over face: its text colour instead
    EXPECT_EQ(s.menuButtons[0]->m_crText, COLORREF(0x000000));
    // Out of range: no field changes, the site gets the record again.
    s.ApplyColourPreset(site.doc, 99);
    // Index 99 is out of range and leaves generalStyle at 6, the last preset applied.
    EXPECT_EQ(s.generalStyle, 6);

    // The first number picks the font set and the second the colour row. Heading 4 takes Times
    // while heading 1 takes the set's Palatino Linotype, and heading 2's size becomes 14.
    s.ApplyHeadingTables(site.doc, 2, 8); // "Palatino", "Pink"
    const CSiteStyles& st = site.doc.m_styles;
    EXPECT_EQ(st.m_styles[0].m_strFamily, CString("Palatino Linotype"));
    EXPECT_EQ(st.m_styles[1].m_nSize, 14);
    EXPECT_EQ(st.m_styles[3].m_strFamily, CString("Times"));
    EXPECT_EQ(st.m_styles[0].m_crText, COLORREF(0xAA00E6));
    EXPECT_EQ(st.m_styles[3].m_crText, COLORREF(0xBE00FF));
    // Set 40 is outside the font table, so the families stay from set 2, while colour row 10 is
    // still applied.
    s.ApplyHeadingTables(site.doc, 40, 10); // fonts stay, colours from "Emerald"
    EXPECT_EQ(st.m_styles[0].m_strFamily, CString("Palatino Linotype"));
    EXPECT_EQ(st.m_styles[2].m_crText, COLORREF(0x82BE3C));
    // Default font 9 sets only the base style's family.
    s.ApplyDefaultFont(site.doc, 9);
    EXPECT_EQ(st.m_base.m_strFamily, CString("Comic Sans MS"));
}

// The contrast a text of the style needs on its background: 3:1 from 18 pt or from 14 pt
// bold, 4.5:1 below.
double Needed(const CTextStyle& style)
{
    // Size 18 or more, or 14 to 17 with m_nBold exactly 1, needs 3.0: size 16 with m_nBold 1 gives
    // 3.0, and size 16 normal gives 4.5.
    return style.m_nSize >= 18 || (style.m_nSize >= 14 && style.m_nBold == 1) ? 3.0 : 4.5;
}

// The contrast a heading of the style needs in the smallest size the "Headers" rows give
// its level; browsers draw headings bold unless the style says normal.
double NeediestHeadingSize(const CTextStyle& style, int level)
{
    // Starts from the large-text need and drops to 4.5 once any row gives the level a size below
    // 18 that is not 14-plus bold. One row with size 12 decides it, whatever the other rows give;
    // boldness comes from the style, not from the row.
    double needed = 3.0;
    for (const auto& row : kWizardHeadingFonts) {
        const int size = row[level].size;
        if (!(size >= 18 || (size >= 14 && style.m_nBold != 0)))
            needed = 4.5;
    }
    return needed;
}

TEST(WizardChanges, EveryGeneralStyleLeavesHeadingsAndLinksReadableOnItsPageColour)
{
    // Built once with no preset applied, to hold the colours that a preset without a page colour
    // must leave untouched.
    const BuiltSite built; // the colours before any General Style is chosen
    int withPageColour = 0;
    for (int k = 0; k < kWizardPresetCount; ++k) {
        const CWizardColourPreset& preset = kWizardColourPresets[k];
        SCOPED_TRACE(preset.name);
        BuiltSite site;
        site.state.ApplyColourPreset(site.doc, k);
        const CSiteStyles& st = site.doc.m_styles;
        EXPECT_EQ(st.m_base.m_crText, preset.text);
        // A preset without a page colour must change no colour from H1 to H6 and not the link
        // colour.
        if (tessel::ColorIsUnset(preset.page)) {
            // no page colour: nothing changes under the headings and links
            for (int i = STYLE_H1; i <= STYLE_H6; ++i)
                EXPECT_EQ(st.m_styles[i].m_crText, built.doc.m_styles.m_styles[i].m_crText) << "heading " << i + 1;
            EXPECT_EQ(st.m_link.m_crColor, built.doc.m_styles.m_link.m_crColor);
            continue;
        }
        ++withPageColour;
        for (int i = STYLE_H1; i <= STYLE_H6; ++i) {
            // Heading 1 to 4 in the "Colors" row the wizard starts with (the built site's
            // may be repaired for White already)
            const COLORREF before =
                i <= STYLE_H4 ? kWizardHeadingColourTable[0][i] : built.doc.m_styles.m_styles[i].m_crText;
            // Each heading must meet its own need on the page colour after the preset.
            const COLORREF after = st.m_styles[i].m_crText;
            EXPECT_GE(tessel::ContrastRatio(after, preset.page), Needed(st.m_styles[i])) << "heading " << i + 1;
            // a readable colour stays; one that is not becomes the text colour (read in every
            // size the "Headers" rows give the heading)
            const double needed = i <= STYLE_H4 ? NeediestHeadingSize(st.m_styles[i], i) : Needed(st.m_styles[i]);
            // A heading keeps its old colour only if that colour meets the need at every size it
            // can get. So H1 to H4 use the strictest need over all Headers rows, and H5 and H6 use
            // their current style's need.
            const bool readable = tessel::ContrastRatio(before, preset.page) >= needed;
            EXPECT_EQ(after, readable ? before : preset.text) << "heading " << i + 1;
        }
        EXPECT_GE(tessel::ContrastRatio(st.m_link.m_crColor, preset.page), Needed(st.m_base)) << "the links";
    }
    // Exactly three presets give the pages a colour.
    EXPECT_EQ(withPageColour, 3) << "Black, White and Sepia give the pages a colour";

    // "Colors" keeps the colours chosen but for one the page colour hides
    BuiltSite site;
    // Black, then Colors row 0: a heading that reads on the black page keeps its colour, like H1's
    // 0x696969.
    site.state.ApplyColourPreset(site.doc, 0);     // "Black"
    site.state.ApplyHeadingTables(site.doc, 0, 0); // "Gray": Heading 3 is black
    const CSiteStyles& st = site.doc.m_styles;
    EXPECT_EQ(st.m_styles[STYLE_H1].m_crText, COLORREF(0x696969));
    // H3's black cannot be seen on black and becomes 0xFFFFFF, which by the loop above is Black's
    // text colour.
    EXPECT_EQ(st.m_styles[STYLE_H3].m_crText, COLORREF(0xFFFFFF));
    site.state.ApplyHeadingTables(site.doc, 0, 1); // "Light Gray": light on black
    EXPECT_EQ(st.m_styles[STYLE_H3].m_crText, COLORREF(0xFFFFFF));
    EXPECT_EQ(st.m_styles[STYLE_H4].m_crText, COLORREF(0x808080));
    // White with the Light Gray row: H2's pale 0xC0C0C0 stays because it can still be told from
    // white, while H3's white on white becomes black.
    site.state.ApplyColourPreset(site.doc, 1); // "White"
    site.state.ApplyHeadingTables(site.doc, 0, 1);
    EXPECT_EQ(st.m_styles[STYLE_H2].m_crText, COLORREF(0xC0C0C0)) << "pale, but told apart";
    EXPECT_EQ(st.m_styles[STYLE_H3].m_crText, COLORREF(0x000000)) << "white on white";
}

// The company name is a picture in the header band, over the browser background: in every
// General Style each inked pixel of it stands out from the background of its row by 3:1
// (large text), and a style chosen after another gives the logo its own look again.
TEST(WizardChanges, TheLogoReadsOnTheHeaderInEveryStyle)
{
    for (int k = 0; k < kWizardPresetCount; ++k) {
        SCOPED_TRACE(kWizardColourPresets[k].name);
        BuiltSite site;
        // A different preset, (k + 3) modulo the count, is applied first, to check that the chosen
        // one rebuilds the logo rather than keeping the earlier look.
        site.state.ApplyColourPreset(site.doc, (k + 3) % kWizardPresetCount); // another style first
        site.state.ApplyColourPreset(site.doc, k);
        const CArtisticTextItem& logo = *site.state.companyItem;
        const CFillStyle& bg = site.doc.m_websiteBackground;
        ASSERT_TRUE(bg.m_bitmap->IsValid());
        const CDib& look = logo.StateBitmap(0);
        ASSERT_TRUE(look.IsValid());
        // Row y of the logo lies over row top + y of the background: the page margin plus the
        // logo's y.
        const int top = site.doc.SiteLook().m_nPageMargin + logo.m_nY;
        int inked = 0;
        // 21 is the highest contrast ratio possible, so any inked pixel can only lower it.
        double least = 21.0;
        for (int y = 0; y < look.GetHeight(); ++y) {
            const int row = top + y;
            // Each row is taken as one colour, read from column 0 of the drawn background; rows
            // below the bitmap's height take the fill's m_crColor.
            const COLORREF behind = row < bg.m_bitmap->GetHeight()
                ? tessel::PixelToColorRef(bg.m_bitmap->GetPixelChecked(0, row)) & 0xFFFFFF
                : bg.m_crColor & 0xFFFFFF;
            for (int x = 0; x < look.GetWidth(); ++x) {
                const std::uint32_t p = look.GetPixelChecked(x, y);
                // Only pixels whose top byte is zero count as ink; each must reach 3:1 on its row,
                // and more than 100 must exist.
                if ((p >> 24) != 0)
                    continue; // clear, or an edge drawn in part
                ++inked;
                least = std::min(least, tessel::ContrastRatio(tessel::PixelToColorRef(p) & 0xFFFFFF, behind));
            }
        }
        EXPECT_GT(inked, 100) << "the name is drawn";
        EXPECT_GE(least, 3.0);
        // the accent colour where it reads, with the look a new logo has
        if (tessel::ContrastRatio(kWizardColourPresets[k].accent, bg.m_crStart & 0xFFFFFF) >= 3.5) {
            // Where the accent reaches 3.5:1 on the gradient's start colour, the logo takes the
            // accent as its text colour.
            EXPECT_EQ(logo.m_crText, kWizardColourPresets[k].accent);
        }
    }
    // Black keeps the logo as the wizard draws it: red fading to yellow, pale outline
    BuiltSite site;
    // Orange, preset 3, gives the logo black text. Going back to Black must restore every field a
    // new CArtisticTextItem has, not just the text colour.
    site.state.ApplyColourPreset(site.doc, 3); // "Orange": white would not read
    EXPECT_EQ(site.state.companyItem->m_crText, COLORREF(0x000000));
    site.state.ApplyColourPreset(site.doc, 0);
    // Default-constructed, to give the logo's starting gradient, frame and second line colour.
    const CArtisticTextItem fresh;
    EXPECT_EQ(site.state.companyItem->m_crText, COLORREF(0x0000FF));
    EXPECT_EQ(site.state.companyItem->m_nGradient, fresh.m_nGradient);
    EXPECT_EQ(site.state.companyItem->m_crFrame, fresh.m_crFrame);
    EXPECT_EQ(site.state.companyItem->m_crLine2, fresh.m_crLine2);
}

TEST(WizardChanges, BackgroundColoursFollowTheTheme)
{
    BuiltSite site;
    CWizardState& s = site.state;
    CFillStyle& bg = site.doc.m_websiteBackground;
    // Theme 0 is a single colour, which ApplyBottomColour sets.
    s.ApplyBackgroundTheme(site.doc, 0);
    s.ApplyBottomColour(site.doc, 0x123456);
    EXPECT_EQ(bg.m_nKind, int(CFillStyle::KindColor));
    EXPECT_EQ(bg.m_crColor, COLORREF(0x123456));
    // Theme 1 is a gradient: its start is the top colour and its end keeps the bottom colour
    // 0x123456.
    s.ApplyBackgroundTheme(site.doc, 1);
    s.ApplyTopColour(site.doc, 0x00FF00);
    EXPECT_EQ(bg.m_nKind, int(CFillStyle::KindGradient));
    EXPECT_EQ(bg.m_crStart, COLORREF(0x00FF00));
    EXPECT_EQ(bg.m_crColor, COLORREF(0x123456));
    // Theme 3 loads a picture into a new texture; theme 2 reuses that texture, so the list stays
    // at one.
    s.ApplyBackgroundTheme(site.doc, 3); // "Stars"
    EXPECT_EQ(bg.m_nKind, int(CFillStyle::KindPicture));
    ASSERT_EQ(site.doc.m_textures.size(), 1u);
    EXPECT_EQ(bg.m_pPicture, site.doc.m_textures[0].get());
    EXPECT_GT(bg.m_pPicture->m_picture.GetWidth(), 0);
    s.ApplyBackgroundTheme(site.doc, 2); // reuses the texture
    EXPECT_EQ(site.doc.m_textures.size(), 1u);
    // The stretch choice shows in the top byte of the all-pages background colour: 0xFF when off,
    // 0 when on, with m_bStretchToBrowser set.
    s.ApplyStretchToBrowser(site.doc, false);
    EXPECT_EQ(site.doc.m_allPagesBackground.m_crColor >> 24, 0xFFu);
    s.ApplyStretchToBrowser(site.doc, true);
    EXPECT_EQ(site.doc.m_allPagesBackground.m_crColor >> 24, 0u);
    EXPECT_EQ(site.doc.SiteLook().m_bStretchToBrowser, 1);
}

// A picture background goes into a texture of the wizard's own, added as every texture
// is, and the views hear of the new texture; a texture of the user's is left alone.
TEST(WizardChanges, PictureBackgroundsUseTheirOwnTextureAndTellTheViews)
{
    BuiltSite site;
    CWizardState& s = site.state;
    CFillStyle& bg = site.doc.m_websiteBackground;
    // A user's texture with a name and no picture goes first, to see that the wizard neither loads
    // into it nor takes its place.
    auto mine = std::make_unique<CPicture>();
    mine->m_strName = "Mine";
    CPicture* user = mine.get();
    site.doc.m_textures.push_back(std::move(mine));
    std::vector<long> hints;
    // Records each hint the document sends while it is edited.
    site.doc.m_onEdited = [&](long hint) { hints.push_back(hint); };
    {
        CEditScope scope(site.doc); // as the wizard's page edits
        s.ApplyBackgroundTheme(site.doc, 3);
    }
    // The wizard's texture is appended after the user's, and the first picture theme reports
    // HINT_TEXTURES once.
    ASSERT_EQ(site.doc.m_textures.size(), 2u);
    EXPECT_EQ(site.doc.m_textures[0].get(), user);
    EXPECT_EQ(user->m_strName, CString("Mine"));
    EXPECT_FALSE(user->m_picture.IsValid()) << "nothing loaded over the user's texture";
    EXPECT_EQ(bg.m_pPicture, site.doc.m_textures[1].get());
    EXPECT_GT(bg.m_pPicture->m_picture.GetWidth(), 0);
    EXPECT_EQ(hints, std::vector<long>{HINT_TEXTURES});
    hints.clear();
    {
        CEditScope scope(site.doc);
        s.ApplyBackgroundTheme(site.doc, 2); // the wizard's texture again: no new entry
    }
    // A later theme finds the wizard's texture already there, adds nothing and reports only
    // HINT_REPAINT.
    EXPECT_EQ(site.doc.m_textures.size(), 2u);
    EXPECT_EQ(bg.m_pPicture, site.doc.m_textures[1].get());
    EXPECT_EQ(hints, std::vector<long>{HINT_REPAINT});
}

namespace {
// Writes a w by h PNG in one red tone, with a middle column whose blue follows the row number
// modulo 256, and returns its path inside dir.
QString WritePicture(const QTemporaryDir& dir, const char* name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    for (int y = 0; y < h; ++y)
        image.setPixel(w / 2, y, qRgb(0, 0, y % 256));
    const QString path = dir.filePath(QString::fromLatin1(name));
    image.save(path, "PNG");
    return path;
}
} // namespace

TEST(WizardChanges, MainImageIsKeptOrScaledAndCropped)
{
    QTemporaryDir dir;
    BuiltSite site;
    CWizardState& s = site.state;
    CImageItem* first = s.mainImage;
    // A picture of exactly 900 by 300 goes into the main image that is already there.
    ASSERT_TRUE(s.ChangeMainImage(site.doc, CString::FromQString(WritePicture(dir, "exact.png", 900, 300))));
    EXPECT_EQ(s.mainImage, first) << "the existing main image takes the picture";
    EXPECT_EQ(s.mainImage->m_picture.GetWidth(), 900);
    EXPECT_EQ(s.mainImage->m_picture.GetHeight(), 300);
    // 1800 by 300 is halved to 900 by 150, keeping its shape.
    ASSERT_TRUE(s.ChangeMainImage(site.doc, CString::FromQString(WritePicture(dir, "wide.png", 1800, 300))));
    EXPECT_EQ(s.mainImage->m_picture.GetWidth(), 900);
    EXPECT_EQ(s.mainImage->m_picture.GetHeight(), 150);
    // 900 by 900 keeps its width and is cropped to 300 rows.
    ASSERT_TRUE(s.ChangeMainImage(site.doc, CString::FromQString(WritePicture(dir, "tall.png", 900, 900))));
    EXPECT_EQ(s.mainImage->m_picture.GetWidth(), 900);
    EXPECT_EQ(s.mainImage->m_picture.GetHeight(), 300);
    EXPECT_EQ(s.mainImage->m_nUploadState, 0);
    // Only one main image on the home page.
    EXPECT_EQ(ChildrenOf<CImageItem>(*site.doc.m_pages[0]).size(), 1u);
}

TEST(WizardChanges, ChangedImageRemovesTheSlideshow)
{
    QTemporaryDir dir;
    BuiltSite site;
    CWizardState& s = site.state;
    CPage* home = site.doc.m_pages[0].get();
    // A slideshow where the wizard puts it, in place of the main image.
    delete home->DetachChild(s.mainImage);
    s.mainImage = nullptr;
    auto* show = new CGroupItem();
    home->InsertChild(0, show);
    s.slideshow = show;
    // With a slideshow in place, changing the image removes the group, clears s.slideshow and puts
    // a new image at child 0.
    ASSERT_TRUE(s.ChangeMainImage(site.doc, CString::FromQString(WritePicture(dir, "p.png", 400, 200))));
    EXPECT_EQ(s.slideshow, nullptr);
    ASSERT_NE(s.mainImage, nullptr);
    EXPECT_EQ(home->GetChild(0), s.mainImage);
    for (const auto& child : home->GetChildren())
        EXPECT_EQ(dynamic_cast<CGroupItem*>(child.get()), nullptr) << "the slideshow is gone";
    EXPECT_EQ(s.mainImage->m_picture.GetWidth(), 400) << "a picture within the limits keeps its size";
}

// ---------------------------------------------------------------- finish step and mailer

TEST(WizardFinish, FormKindZeroMakesNothing)
{
    BuiltSite site;
    const size_t pages = site.doc.m_pages.size();
    // Form kind 0 returns true and adds no page.
    EXPECT_TRUE(BuildWizardFinish(site.doc, 0, "me@example.com", DefaultContactFormOptions()));
    EXPECT_EQ(site.doc.m_pages.size(), pages);
}

TEST(WizardFinish, ThankYouPageScriptAndFormOnTheContactPage)
{
    BuiltSite site;
    CKJDoc& doc = site.doc;
    // Kind 1 appends the thank-you page send_form.php, holding one PHP item at 8, 100.
    ASSERT_TRUE(BuildWizardFinish(doc, 1, "me@example.com", DefaultContactFormOptions()));
    CPage* thanks = doc.m_pages.back().get();
    EXPECT_EQ(Text(thanks->m_title), QStringLiteral("Thank you"));
    EXPECT_EQ(thanks->m_strBaseName, CString("send_form"));
    EXPECT_EQ(thanks->m_strExtension, CString(".php"));
    const auto scripts = ChildrenOf<CPhpItem>(*thanks);
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0]->m_nX, 8);
    EXPECT_EQ(scripts[0]->m_nY, 100);
    // The contact page, index 7, gets the form at 250, 100, submitting to the thank-you page by
    // serial; the page must have room for it below y 100.
    CPage* contact = doc.m_pages[7].get();
    EXPECT_EQ(Text(contact->m_title), QStringLiteral("Contact"));
    const auto forms = ChildrenOf<CFormItem>(*contact);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0]->m_nX, 250);
    EXPECT_EQ(forms[0]->m_nY, 100);
    EXPECT_EQ(forms[0]->m_link.m_nTargetId, thanks->m_nSerial);
    EXPECT_GE(contact->m_nHeight - 100, forms[0]->m_nHeight);

    // Options without a form: the page and script, but no form.
    BuiltSite other;
    CContactFormOptions none = DefaultContactFormOptions();
    // Clearing option 0 leaves out the form, while kind 2 still adds the thank-you page.
    none[0] = 0;
    ASSERT_TRUE(BuildWizardFinish(other.doc, 2, "me@example.com", none));
    EXPECT_EQ(Text(other.doc.m_pages.back()->m_title), QStringLiteral("Thank you"));
    EXPECT_TRUE(ChildrenOf<CFormItem>(*other.doc.m_pages[7]).empty());
}

TEST(WizardFinish, AddressesThatCouldReachTheHeadersAreRefused)
{
    // Refused: line breaks, an empty string, a missing or doubled @, an empty local or domain
    // part, spaces, a semicolon, a quote, escaped non-ASCII bytes, empty domain labels, and dots
    // at either end of a part.
    const char* refused[] = {"me@example.com\r\nBcc: x@y.z",
                             "me@example.com\nX: y",
                             "",
                             "no-at-sign",
                             "a@b@c",
                             "@example.com",
                             "me@",
                             "me @example.com",
                             "me@example.com;rm",
                             "me\"@x.org",
                             "info@example.com\xC2\x85",
                             "info@example.com\xC2\xA0",
                             "info@exam\xE2\x80\x8Bple.com",
                             "info@exam ple.com",
                             "info@.com",
                             "info@a..com",
                             "info.@example.com",
                             ".info@example.com",
                             "info@example.com."};
    // Each refused address gives a problem from ReadMailRecipients, an empty script, and a finish
    // step that returns false without adding a page.
    for (const char* address : refused) {
        EXPECT_FALSE(ReadMailRecipients(address).problem.IsEmpty()) << address;
        EXPECT_TRUE(BuildWizardMailScript(address).IsEmpty()) << address;
        BuiltSite site;
        const size_t pages = site.doc.m_pages.size();
        EXPECT_FALSE(BuildWizardFinish(site.doc, 1, address, DefaultContactFormOptions()));
        EXPECT_EQ(site.doc.m_pages.size(), pages);
    }
    // An apostrophe and a plus in the local part are accepted.
    EXPECT_TRUE(ReadMailRecipients("o'brien+site@mail.example.org").problem.IsEmpty());
}

namespace {
struct MailRun {
    // Standard output and standard error, joined.
    QByteArray output;
    // The stub's mail file, which stays empty when no mail was sent.
    QByteArray mails;
    int exitCode = -1;
};

// Runs the script with php-cli as a request with the given method and fields; mail()
// goes to a stub that appends each message to a file.
MailRun RunMailer(const CString& script, const char* method, const QByteArray& postFields)
{
    // Everything is written in a temporary directory, which is removed when the function returns
    // after the mail file has been read.
    QTemporaryDir dir;
    MailRun run;
    const QString mailFile = dir.filePath(QStringLiteral("mails.txt"));
    const QString stub = dir.filePath(QStringLiteral("sendmail.sh"));
    {
        QFile f(stub);
        f.open(QIODevice::WriteOnly);
        // The stub appends a marker line and then the message from standard input, so each mail()
        // call adds one marker to count.
        f.write(QByteArray("#!/bin/sh\necho '=====MESSAGE=====' >> '") + mailFile.toUtf8() + "'\ncat >> '"
                + mailFile.toUtf8() + "'\n");
        // Owner execute permission lets php run the stub as its sendmail.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString page = dir.filePath(QStringLiteral("send_form.php"));
    {
        QFile f(page);
        f.open(QIODevice::WriteOnly);
        // The page sets the request method and fills $_POST from the URL-encoded field string
        // before the script runs. The fields sit inside a single-quoted PHP string, so they must
        // contain no single quote.
        f.write(QByteArray("<?php\n$_SERVER['REQUEST_METHOD'] = '") + method + "';\nparse_str('" + postFields
                + "', $_POST);\n?>\n<?php " + script.GetString() + " ?>\n");
    }
    // sendmail_path makes PHP's mail() hand each message to the stub.
    const auto r = testsupport::RunProcess(QStringLiteral("php"),
                                           {QStringLiteral("-d"), QStringLiteral("sendmail_path=") + stub, page});
    run.exitCode = r.exitCode;
    run.output = r.out + r.err;
    QFile m(mailFile);
    // When no mail was sent the file does not exist, and mails stays empty.
    if (m.open(QIODevice::ReadOnly))
        run.mails = m.readAll();
    return run;
}
} // namespace

TEST(WizardFinish, MailScriptIsPhp8AndSendsOneSafeMessage)
{
    // An apostrophe in the address tests the quoting of the script's first statement.
    const CString script = BuildWizardMailScript("o'brien@example.com");
    ASSERT_FALSE(script.IsEmpty());
    // each() no longer exists in PHP 8, so the script must not call it.
    EXPECT_TRUE(script.Find("each(") < 0);
    EXPECT_TRUE(script.Find("$youremail = 'o\\'brien@example.com';") == 0) << script.GetString();
    // php lint of the script wrapped in PHP tags must report nothing.
    EXPECT_EQ(testsupport::PhpLintErrors(QByteArray("<?php ") + script.GetString() + " ?>"), QByteArray());

    // A POST: one message; a field that tries a header line stays in the body; the
    // echoed values are escaped.
    const MailRun post =
        RunMailer(script, "POST", "name=%3Cb%3EAnn%3C%2Fb%3E&email=x%40y.z%0D%0ABcc%3A+victim%40evil.test&x=1&y=2");
    // The POST carries a name with HTML tags, an email field holding CR LF and a Bcc line, and x
    // and y values.
    EXPECT_EQ(post.exitCode, 0) << post.output.constData();
    EXPECT_EQ(post.mails.count("=====MESSAGE====="), 1) << post.mails.constData();
    // The headers end at the first blank line: LF LF, or else CR LF CR LF.
    const qsizetype bodyStart =
        post.mails.indexOf("\n\n") >= 0 ? post.mails.indexOf("\n\n") : post.mails.indexOf("\r\n\r\n");
    ASSERT_GT(bodyStart, 0) << post.mails.constData();
    const QByteArray headers = post.mails.left(bodyStart);
    // The Bcc line must not reach the headers, and From must be the configured address.
    EXPECT_FALSE(headers.contains("victim")) << headers.constData();
    EXPECT_TRUE(headers.contains("From: o'brien@example.com")) << headers.constData();
    // The mail body keeps the name as typed and leaves x out, while the page's echo shows the name
    // escaped and without warnings.
    EXPECT_TRUE(post.mails.contains("name : <b>Ann</b>")) << "the mail body is plain text";
    EXPECT_FALSE(post.mails.contains("x : 1"));
    EXPECT_TRUE(post.output.contains("name : &lt;b&gt;Ann&lt;/b&gt;<br>")) << post.output.constData();
    EXPECT_FALSE(post.output.contains("<b>Ann")) << post.output.constData();
    EXPECT_FALSE(post.output.contains("Warning")) << post.output.constData();

    // A GET sends nothing.
    const MailRun get = RunMailer(script, "GET", "");
    // A GET runs the script without mailing anything.
    EXPECT_EQ(get.exitCode, 0) << get.output.constData();
    EXPECT_TRUE(get.mails.isEmpty()) << get.mails.constData();
}

// ---------------------------------------------------------------- contact form

namespace {
// Only the listed option indexes become 1; all others stay 0.
CContactFormOptions Options(std::initializer_list<int> on)
{
    CContactFormOptions o{};
    for (int i : on)
        o[size_t(i)] = 1;
    return o;
}
} // namespace

// With no option the form is 400 by 400 and holds only its OK button at 150, 340.
TEST(ContactForm, OnlyTheButtonWithoutRows)
{
    CKJDoc doc;
    std::unique_ptr<CFormItem> form(doc.BuildContactForm(Options({})));
    ASSERT_EQ(form->GetChildCount(), 1);
    EXPECT_EQ(form->m_nWidth, 400);
    EXPECT_EQ(form->m_nHeight, 400);
    auto* button = dynamic_cast<CSubmitButtonItem*>(form->GetChild(0));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_nX, 150);
    EXPECT_EQ(button->m_nY, 340);
    EXPECT_EQ(button->m_strText.ToQString(), QStringLiteral("OK"));
}

TEST(ContactForm, EveryRowMakesTheFormHeight850)
{
    CKJDoc doc;
    CContactFormOptions all{};
    all.fill(1);
    // With every option on, the form grows to 850.
    std::unique_ptr<CFormItem> form(doc.BuildContactForm(all));
    EXPECT_EQ(form->m_nHeight, 850);
    // Fourteen labels, fifteen fields, the button.
    EXPECT_EQ(form->GetChildCount(), 30);
    // Each field's name is the form's name followed by its row name, in child order, with the
    // submit button last.
    const CString name = form->m_strName;
    const char* order[] = {"First_Name",   "Last_Name",   "Company",  "Email",   "Address", "ZIP",
                           "City",         "Phone",       "Fax",      "Country", "Date",    "Time",
                           "CustomOption", "RadioOption", "Comments", "Submit"};
    std::vector<CString> names;
    for (const auto& child : form->GetChildren())
        if (dynamic_cast<CFormFieldItem*>(child.get()))
            names.push_back(child->m_strName);
    ASSERT_EQ(names.size(), std::size(order));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], name + order[i]) << i;
    // Rows 40 apart; the radio choice after the thirteenth row, Comments 100 further.
    std::vector<int> ys;
    for (const auto& child : form->GetChildren())
        if (dynamic_cast<CFormFieldItem*>(child.get()) && !dynamic_cast<CSubmitButtonItem*>(child.get()))
            ys.push_back(child->m_nY);
    ASSERT_EQ(ys.size(), 15u);
    // The first thirteen rows sit at 20 + 40 * i, from 20 to 500; the radio choice follows at 540
    // and Comments at 640 + 25.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(ys[size_t(i)], 20 + 40 * i) << i;
    EXPECT_EQ(ys[13], 540);
    EXPECT_EQ(ys[14], 640 + 25);
    // Child 7 is the Email field: it must contain @ and . but is not required.
    const auto* email = dynamic_cast<CInputFieldItem*>(form->GetChild(7));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->m_strName, name + "Email");
    EXPECT_EQ(email->m_strRequiredChars.ToQString(), QStringLiteral("@."));
    EXPECT_EQ(email->m_strRuleMessage.ToQString(), QStringLiteral("Enter valid email."));
    EXPECT_EQ(email->m_strRequiredMessage.ToQString(), QStringLiteral("Enter your email."));
    EXPECT_EQ(email->m_bRequired, 0);
    // Child 0 is the first label: 145 wide, text alignment 1, at y 22, two below its row.
    const auto* label = dynamic_cast<CTextItem*>(form->GetChild(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->m_nWidth, 145);
    EXPECT_EQ(label->m_nTextAlign, 1);
    EXPECT_EQ(label->m_nY, 22);
    // The last child, the submit button, sits at 790.
    EXPECT_EQ(form->GetChild(29)->m_nY, 790);
}

TEST(ContactForm, NamesComeFromTheCounterAndSkipTakenNumbers)
{
    CKJDoc doc;
    doc.ResetToNewSite();
    doc.SetItemCounter(3);
    // Counter 3 names the form Form3 and gives its fields that prefix; the counter then moves on,
    // so the next form is Form4.
    std::unique_ptr<CFormItem> third(doc.BuildContactForm(Options({1})));
    EXPECT_EQ(third->m_strName, CString("Form3"));
    EXPECT_EQ(third->GetChild(1)->m_strName, CString("Form3First_Name"));
    std::unique_ptr<CFormItem> fourth(doc.BuildContactForm(Options({})));
    EXPECT_EQ(fourth->m_strName, CString("Form4"));
    // A page item already named Form5 makes the next form Form6.
    auto* taken = new CTextItem();
    taken->m_strName = "Form5";
    doc.m_pages[0]->AddChild(taken);
    std::unique_ptr<CFormItem> next(doc.BuildContactForm(Options({})));
    EXPECT_EQ(next->m_strName, CString("Form6"));
}

TEST(ContactForm, CountryListHasTheEmptyEntryThenTwoHundredCountries)
{
    CKJDoc doc;
    // The country option puts the list at child 1, its entries separated by CR LF.
    std::unique_ptr<CFormItem> form(doc.BuildContactForm(Options({8})));
    auto* list = dynamic_cast<CListControlItem*>(form->GetChild(1));
    ASSERT_NE(list, nullptr);
    const QStringList lines = list->m_strText.ToQString().split(QStringLiteral("\r\n"));
    // 201 lines: the empty choice first, then the 200 names of ContactFormCountries in their
    // order.
    ASSERT_EQ(lines.size(), 201);
    EXPECT_EQ(lines[0], QString());
    EXPECT_EQ(lines[1], QStringLiteral("Afghanistan"));
    EXPECT_EQ(lines[43], QStringLiteral("Cote d'Ivoire"));
    EXPECT_EQ(lines[200], QStringLiteral("Zimbabwe"));
    const std::vector<CString> countries = ContactFormCountries();
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(lines[i + 1], countries[size_t(i)].ToQString());
    EXPECT_EQ(list->m_strRequiredMessage.ToQString(), QStringLiteral("Choose your country."));
}

TEST(ThemeBuilder, NoTwoTextsOverlapOnAnyPage)
{
    for (bool allSubpages : {true, false}) {
        BuiltSite site(allSubpages, true);
        // measured as the canvas measures them once the pages are shown
        doctest::SettleLayout(site.doc);
        int texts = 0;
        for (const auto& page : site.doc.m_pages) {
            std::vector<const CItem*> boxes;
            // Takes the positioned heading, paragraph, link and text children of one group; a null
            // group, such as a page without a master, is skipped.
            auto collect = [&](const CGroupItem* group) {
                if (!group)
                    return;
                for (const auto& child : group->GetChildren()) {
                    const CItem* c = child.get();
                    const bool text = dynamic_cast<const CHeadingItem*>(c) || dynamic_cast<const CParagraphItem*>(c)
                        || dynamic_cast<const CLinkItem*>(c) || dynamic_cast<const CTextItem*>(c);
                    if (text && c->m_bPositioned)
                        boxes.push_back(c);
                }
            };
            collect(page.get());
            collect(page->m_pMaster1);
            texts += int(boxes.size());
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    const CItem& a = *boxes[i];
                    const CItem& b = *boxes[j];
                    // Two boxes are apart when one ends at or before the other starts on either
                    // axis, so touching edges pass: x 0 with width 100 and x 100 do not overlap.
                    const bool apart = a.m_nX + a.m_nWidth <= b.m_nX || b.m_nX + b.m_nWidth <= a.m_nX
                        || a.m_nY + a.m_nHeight <= b.m_nY || b.m_nY + b.m_nHeight <= a.m_nY;
                    EXPECT_TRUE(apart) << page->m_strBaseName.GetString() << ": \"" << Text(a.m_strText).toStdString()
                                       << "\" " << a.m_nX << "," << a.m_nY << " " << a.m_nWidth << "x" << a.m_nHeight
                                       << " overlaps \"" << Text(b.m_strText).toStdString() << "\" " << b.m_nX << ","
                                       << b.m_nY << " " << b.m_nWidth << "x" << b.m_nHeight;
                }
        }
        EXPECT_GE(texts, 11); // the home page's headings and paragraphs at least
    }
}

TEST(ThemeBuilder, EveryPageOfTheFullSiteIsValid)
{
    BuiltSite site(true, true);
    // The finish step adds the thank-you page, so the export holds fifteen pages.
    ASSERT_TRUE(BuildWizardFinish(site.doc, 1, "site@example.com", DefaultContactFormOptions()));
    site.doc.SetTitle("Full Wizard Site");
    QTemporaryDir out;
    CString written;
    ASSERT_TRUE(ExportWebsiteToFolder(site.doc, CString::FromQString(out.path()), &written));
    QDir folder(written.ToQString());
    const QStringList pages = folder.entryList({QStringLiteral("*.php"), QStringLiteral("*.html")}, QDir::Files);
    ASSERT_EQ(pages.size(), 15) << pages.join(QLatin1Char(' ')).toStdString();
    QList<QByteArray> documents;
    QStringList documentNames;
    for (const QString& name : pages) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The PHP page is linted; every other page goes through tidy with its PHP block removed.
        if (name == QStringLiteral("send_form.php")) {
            EXPECT_EQ(testsupport::PhpLintErrors(bytes), QByteArray());
        } else {
            EXPECT_EQ(testsupport::TidyErrors(gentest::WithoutPhpBlock(bytes)), QByteArray()) << name.toStdString();
            // Each HTML page is kept for a single vnu run and listed as n.html = name, n being its
            // place in the list, so a reported document can be traced to its page.
            documentNames << QStringLiteral("%1.html = %2").arg(documents.size()).arg(name);
            documents << gentest::WithoutPhpBlock(bytes);
            // a visitor's browser without the face picks one of its kind
            for (const QString& family : gentest::FontFamilies(bytes))
                EXPECT_TRUE(gentest::EndsWithGenericFamily(family))
                    << name.toStdString() << ": " << family.toStdString();
            EXPECT_TRUE(bytes.contains("<html lang=\"en\">")) << name.toStdString();
        }
    }
    // every menu entry, button and link leads to a page of the site
    EXPECT_EQ(gentest::DeadAnchorsOfSite(folder.path()).join('\n').toStdString(), "");
    EXPECT_EQ(QString::fromUtf8(testsupport::VnuErrors(documents)).toStdString(), "")
        << documentNames.join('\n').toStdString();
    // The stylesheet must also end every font family with a generic one.
    QFile css(folder.filePath(QStringLiteral("styles.css")));
    ASSERT_TRUE(css.open(QIODevice::ReadOnly));
    for (const QString& family : gentest::FontFamilies(css.readAll()))
        EXPECT_TRUE(gentest::EndsWithGenericFamily(family)) << "styles.css: " << family.toStdString();
    // No page's content runs below its end.
    for (const auto& page : site.doc.m_pages)
        for (const auto& child : page->GetChildren())
            EXPECT_LE(child->m_nY + child->m_nHeight, page->m_nHeight) << page->m_strBaseName.GetString();
}

// ---- every heading seen and every text read, in any order of the choices

// What a visitor sees behind the home page's texts: the page's own colour, else the page
// column's, else the browser's white.
COLORREF ShownPageColour(const CKJDoc& doc)
{
    const CPage& home = *doc.m_pages.front();
    if (home.m_pFill && !tessel::ColorIsUnset(home.m_pFill->m_crColor))
        return home.m_pFill->m_crColor;
    // The column colour's top byte changes with the stretch choice, so it is masked off before
    // use.
    const COLORREF column = doc.m_allPagesBackground.m_crColor;
    return tessel::ColorIsUnset(column) ? COLORREF(0xFFFFFF) : column & 0xFFFFFF;
}

// A heading's need: browsers draw headings bold unless the style says normal.
double HeadingNeeds(const CTextStyle& style)
{
    // Any nonzero m_nBold counts as bold here, where Needed above asks for exactly 1.
    const bool bold = style.m_nBold != 0;
    return style.m_nSize >= 18 || (style.m_nSize >= 14 && bold) ? 3.0 : 4.5;
}

// Returns the site's CSS as BuildSiteCss writes it, so that two documents can be compared.
CString SiteCss(const CKJDoc& doc)
{
    CString css;
    BuildSiteCss(doc, css);
    return css;
}

TEST(WizardChanges, EveryStyleAndColorsInEitherOrderShowEveryHeadingAndGiveOneSite)
{
    // kept and repaired count headings that stayed as chosen or took the preset's text colour;
    // both must occur, so that both branches are covered.
    int kept = 0, repaired = 0;
    for (int k = 0; k < kWizardPresetCount; ++k) {
        for (int c = 0; c < kWizardHeadingColours; ++c) {
            SCOPED_TRACE(std::string(kWizardColourPresets[k].name) + " with Colors row " + std::to_string(c));
            // One site gets the preset before the Colors row, the other the reverse.
            BuiltSite styleFirst(false, false), coloursFirst(false, false);
            styleFirst.state.ApplyColourPreset(styleFirst.doc, k);
            styleFirst.state.ApplyHeadingTables(styleFirst.doc, 0, c);
            coloursFirst.state.ApplyHeadingTables(coloursFirst.doc, 0, c);
            coloursFirst.state.ApplyColourPreset(coloursFirst.doc, k);
            for (const BuiltSite* site : {&styleFirst, &coloursFirst}) {
                const COLORREF page = ShownPageColour(site->doc);
                for (int i = STYLE_H1; i <= STYLE_H4; ++i) {
                    const COLORREF shown = site->doc.m_styles.m_styles[i].m_crText;
                    const COLORREF chosen = kWizardHeadingColourTable[c][i];
                    // Every heading must reach 1.5:1 on the page colour shown; a chosen colour
                    // that reaches it stays, and any other becomes the preset's text colour.
                    EXPECT_GE(tessel::ContrastRatio(shown, page), 1.5) << "heading " << i + 1;
                    // the user's colour stays wherever it can be told apart
                    if (tessel::ContrastRatio(chosen, page) >= 1.5) {
                        EXPECT_EQ(shown, chosen) << "heading " << i + 1;
                        ++kept;
                    } else {
                        EXPECT_EQ(shown, kWizardColourPresets[k].text) << "heading " << i + 1;
                        ++repaired;
                    }
                }
            }
            // Both orders must give identical CSS.
            EXPECT_EQ(SiteCss(styleFirst.doc), SiteCss(coloursFirst.doc)) << "the same site in either order";
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(repaired, 0);
}

TEST(WizardChanges, AnotherHeadersFaceKeepsTheStylesHeadingColours)
{
    for (int k = 0; k < kWizardPresetCount; ++k) {
        SCOPED_TRACE(kWizardColourPresets[k].name);
        BuiltSite site(false, false);
        site.state.ApplyColourPreset(site.doc, k);
        // The heading colours the preset left, which a later change of font set must not alter.
        COLORREF before[4];
        for (int i = 0; i < 4; ++i)
            before[i] = site.doc.m_styles.m_styles[i].m_crText;
        for (int set = 0; set < kWizardHeadingSets; ++set) {
            // the "Headers" box changed, the "Colors" box shows the row it showed
            site.state.ApplyHeadingTables(site.doc, set, site.state.headerColours, false);
            const COLORREF page = ShownPageColour(site.doc);
            for (int i = 0; i < 4; ++i) {
                const CTextStyle& style = site.doc.m_styles.m_styles[i];
                EXPECT_EQ(style.m_nSize, kWizardHeadingFonts[set][i].size);
                EXPECT_EQ(style.m_crText, before[i]) << "set " << set << ", heading " << i + 1;
                EXPECT_GE(tessel::ContrastRatio(style.m_crText, page), HeadingNeeds(style))
                    << "set " << set << ", heading " << i + 1;
            }
        }
    }
}

// The pixels a button's caption covers in a look, each with the face drawn under it: the
// look drawn again without the caption tells them apart.
std::vector<std::pair<QPoint, COLORREF>> CaptionPixels(CImageButtonItem& button, int state)
{
    // Draws the look with its caption and copies it, then draws it again with an empty caption. It
    // then restores the caption and redraws this look and look 0, so the button ends with its
    // caption drawn.
    button.Render(state);
    const CDib with = button.StateBitmap(state);
    const CWString caption = button.m_strText;
    button.m_strText = CWString();
    button.Render(state);
    const CDib without = button.StateBitmap(state);
    button.m_strText = caption;
    button.Render(state);
    button.Render(0);
    std::vector<std::pair<QPoint, COLORREF>> out;
    // A pixel that differs between the two drawings lies under the caption; its colour comes from
    // the drawing without caption, the face behind the text.
    for (int y = 0; y < with.GetHeight(); ++y)
        for (int x = 0; x < with.GetWidth(); ++x)
            if (with.GetPixelChecked(x, y) != without.GetPixelChecked(x, y))
                out.push_back({QPoint(x, y), tessel::PixelToColorRef(without.GetPixelChecked(x, y)) & 0xFFFFFF});
    return out;
}

// The least contrast of text over the rows top to bottom of the browser background as it
// is drawn: its gradient's rows, then its second colour.
double LeastOnBackground(CKJDoc& doc, COLORREF text, int top, int bottom)
{
    CFillStyle& bg = doc.m_websiteBackground;
    // The fill is rendered first, so the bitmap read below reflects the colours now set.
    bg.Render(true);
    const CDib& drawn = *bg.m_bitmap;
    double least = 21;
    for (int y = top; y <= bottom; ++y) {
        // Rows run through bottom inclusive. Gradient rows inside the drawn bitmap take column 0's
        // colour; all other rows, and any fill that is not a gradient, take m_crColor.
        const COLORREF behind = bg.m_nKind == CFillStyle::KindGradient && drawn.IsValid() && y < drawn.GetHeight()
            ? tessel::PixelToColorRef(drawn.GetPixelChecked(0, y)) & 0xFFFFFF
            : bg.m_crColor & 0xFFFFFF;
        least = std::min(least, tessel::ContrastRatio(text, behind));
    }
    return least;
}

TEST(WizardChanges, EveryStylesOwnSiteReadsPicturesIncluded)
{
    // the site as built (White), then each style chosen after it
    for (int k = -1; k < kWizardPresetCount; ++k) {
        // k = -1 checks the site as built, before any preset.
        SCOPED_TRACE(k < 0 ? "as built" : kWizardColourPresets[k].name);
        BuiltSite site(false, true);
        CKJDoc& doc = site.doc;
        CWizardState& s = site.state;
        if (k >= 0)
            s.ApplyColourPreset(doc, k);
        // captions: large bold text, 3:1 on every pixel of the face they are drawn over,
        // in the normal look and the mouse-over look
        std::vector<CImageButtonItem*> buttons = s.menuButtons;
        // The main button joins the six menu buttons; each caption is checked in look 0 and look
        // 1.
        buttons.push_back(s.mainButton);
        for (CImageButtonItem* b : buttons) {
            for (int state : {0, 1}) {
                const auto pixels = CaptionPixels(*b, state);
                // More than 20 differing pixels shows that the caption was drawn at all.
                ASSERT_GT(pixels.size(), 20u) << Text(b->m_strText).toStdString();
                double least = 21;
                for (const auto& [at, face] : pixels)
                    least = std::min(least, tessel::ContrastRatio(b->m_crText, face));
                EXPECT_GE(least, 3.0) << Text(b->m_strText).toStdString() << ", look " << state;
            }
        }
        // the texts of the pages
        const COLORREF page = ShownPageColour(doc);
        const CSiteStyles& st = doc.m_styles;
        // Paragraphs and links need 4.5:1 on the page colour shown, and headings what HeadingNeeds
        // gives.
        EXPECT_GE(tessel::ContrastRatio(st.m_base.m_crText, page), 4.5) << "the paragraphs";
        EXPECT_GE(tessel::ContrastRatio(st.m_link.m_crColor, page), 4.5) << "the links";
        for (int i = STYLE_H1; i <= STYLE_H4; ++i)
            EXPECT_GE(tessel::ContrastRatio(st.m_styles[i].m_crText, page), HeadingNeeds(st.m_styles[i]))
                << "heading " << i + 1;
        // the footer line on the browser background (the logo is the company's mark, which
        // the guidelines leave to its owner)
        const int margin = doc.SiteLook().m_nPageMargin;
        const CPage& home = *doc.m_pages.front();
        ASSERT_NE(s.footerText, nullptr);
        // An unset footer colour means the base text colour is used.
        const COLORREF footerColour =
            tessel::ColorIsUnset(s.footerText->m_crText) ? st.m_base.m_crText : s.footerText->m_crText;
        // The footer's top in background rows: the page margin, the header band's height, the home
        // page's height, and the footer's own y.
        const int footerTop = margin + home.m_pHeaderBand->m_nHeight + home.m_nHeight + s.footerText->m_nY;
        // Every background row the footer covers must give its colour 4.5:1.
        EXPECT_GE(LeastOnBackground(doc, footerColour, footerTop, footerTop + s.footerText->m_nHeight), 4.5)
            << "the footer";
    }
}

} // namespace wizard_builder_test
