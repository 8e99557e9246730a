// Every dialog of the designer's commands, field by field (the engine in
// support/DialogRoundTrip.h): for each control, a run sets it alone to another value and
// presses OK, and the record the dialog edits must differ; a run that sets every control
// and presses Cancel must leave the record byte-identical. A control added to a dialog is
// covered without a new test. Dialogs run as the designer opens them where a command does
// (the caller's copy back counts), else on their own: the Item, Format, Align, Page, Insert,
// Form and Image menus' dialogs, the site's page, folder, layout, band, master, grid and
// ruler dialogs, every kind's Item/Properties and the font chooser.
#include "EditingFixture.h"
#include "InsertTestSupport.h"
#include "support/DialogRoundTrip.h"
#include "support/ProjectRecord.h"
#include "support/SourceRules.h"

#include "controls/FontChooser.h"
#include "dialogs/ActionDialogs.h"
#include "dialogs/ArtisticTextDialogs.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/GalleryDialogs.h"
#include "dialogs/LinkItemDialogs.h"
#include "dialogs/MenuDialogs.h"
#include "dialogs/SiteListDialogs.h"
#include "dialogs/SliderDialogs.h"
#include "dialogs/TableDialogs.h"
#include "dialogs/TextMediaDialogs.h"
#include "document/EditScope.h"
#include "document/SiteEdits.h"
#include "framework/core/Profile.h"
#include "framework/ui/PropertySheet.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemAction.h"
#include "model/ItemLink.h"
#include "model/MasterItem.h"
#include "model/SizeLimits.h"
#include "model/TextStyle.h"
#include "model/items/GalleryItem.h"
#include "model/items/ImageItem.h"
#include "model/items/PayPalItem.h"
#include "model/items/SliderItem.h"
#include "model/items/TableItem.h"
#include "editor/commands/ItemKinds.h"
#include "editor/commands/ItemProperties.h"
#include "resources/CommandIds.h"

#include <QtCore/QRegularExpression>
#include <climits>
#include <QtCore/QTemporaryDir>
#include <optional>
#include <set>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtGui/QFont>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace dialog_round_trip_test {

using namespace edtest;
using namespace roundtrip;

namespace {

// ---- openings

// A command of the designer on one selected item of a page; the record is the item's.
struct CommandOnItem : Opening {
    EditCanvas canvas{700, 500};
    CItem* item;
    UINT command;
    CommandOnItem(int type, UINT id, const std::function<void(CItem&)>& prepare = {}) : command(id)
    {
        item = canvas.Add(type, 40, 60, 200, 120);
        if (prepare)
            prepare(*item);
        // Read back through an undo snapshot once, as Cancel reads it: kinds that size
        // themselves (form fields, shapes, buttons, pictures drawn from their settings)
        // take here the size a record read back lays out to, not the fixture's made-up
        // one, so that only the dialog's doing shows in the comparison.
        canvas.LayOut();
        {
            CEditScope readBack(canvas.doc, canvas.page, canvas.page, item, "read back");
            readBack.Cancel();
        }
        item->m_bSelected = 1;
    }
    void Open() override { ExecuteCommand(&canvas.view(), command); }
    std::vector<BYTE> Record() override
    {
        // Cancel reads the container back as new objects: look the item up again (an
        // emptied text deletes its item: no record is a record too)
        return canvas.page->GetChildCount() > 0 ? RecordBytes(*canvas.page->GetChild(0)) : std::vector<BYTE>{};
    }
};

// A command of the page, nothing selected; the record is the whole project (page settings
// live in the page, some in the project).
struct CommandOnPage : CommandOnItem {
    explicit CommandOnPage(UINT id) : CommandOnItem(ITEM_TEXT, id) { item->m_bSelected = 0; }
    std::vector<BYTE> Record() override { return ProjectRecord(canvas.doc); }
};

struct TableColumnOpening : Opening {
    CTableItem table;
    TableColumnOpening()
    {
        auto& column = table.AddColumn();
        column.m_strHeader = "Price";
        column.m_nWidth = 120;
        table.AddColumn();
    }
    void Open() override
    {
        DTableColumn dlg;
        dlg.m_pColumn = table.m_columns.front().get();
        dlg.DoModal();
    }
    std::vector<BYTE> Record() override { return RecordBytes(table); }
};

// The value of an action step that sets a font size, asked as the Action dialog's Add asks
// it; the record is the step's value.
struct ActionFontSizeOpening : Opening {
    CActionStep step;
    void Open() override
    {
        DAction action;
        step.m_nKind = kStepFontSize;
        action.AskValues(step);
    }
    std::vector<BYTE> Record() override
    {
        const auto* bytes = reinterpret_cast<const BYTE*>(&step.m_nValue);
        return std::vector<BYTE>(bytes, bytes + sizeof step.m_nValue);
    }
};

struct FontStyleOpening : Opening {
    CTextStyle style;
    void Open() override
    {
        DFontStyle dlg(&style);
        dlg.DoModal();
    }
    std::vector<BYTE> Record() override
    {
        style.m_nId = 1; // drawn at random, no field of the dialog's
        return Bytes([&](CArchive& ar) { style.Serialize(ar, kVersionMemory); });
    }
};

// A command on the wizard's default site (the one the Tutorial starts from), its home page
// shown and nothing selected; the record is the whole project.
struct CommandOnSite : Opening {
    EditCanvas canvas{EditCanvas::NewSite{}};
    UINT command;
    CommandOnSite(UINT id, const std::function<void(EditCanvas&)>& prepare) : command(id)
    {
        if (prepare)
            prepare(canvas);
    }
    void Open() override { ExecuteCommand(&canvas.view(), command); }
    std::vector<BYTE> Record() override { return ProjectRecord(canvas.doc); }
};

// The files an insert's chooser answers with: written once for all the openings of a trip,
// so that every opening reads the same pictures from the same folder and the records of
// two openings differ only by what the dialog did.
struct TripFiles {
    QTemporaryDir dir;
    std::vector<CString> paths;
    explicit TripFiles(bool pictures)
    {
        paths = pictures ? std::vector<CString>{instest::WritePicture(dir, "wide.png", 640, 300),
                                                instest::WritePicture(dir, "tall.png", 200, 400)}
                         : std::vector<CString>{instest::WriteBytes(dir, "price list.pdf", "%PDF-1.4\n%%EOF\n")};
    }
};

// Two numbers "(W x H)" of a size list's entry; false for "Other size...".
bool SizeOfEntry(const QString& text, int& w, int& h)
{
    static const QRegularExpression size(QStringLiteral("\\((\\d+) x (\\d+)\\)"));
    const QRegularExpressionMatch m = size.match(text);
    if (!m.hasMatch())
        return false;
    w = m.captured(1).toInt();
    h = m.captured(2).toInt();
    return true;
}

// Insert commands whose dialog takes files: the chooser answers with the trip's files, and
// the dialog's own Add button is pressed first. After an OK the item built holds what the
// dialog's controls showed when OK was pressed, value by value.
struct InsertWithFiles : CommandOnPage {
    std::shared_ptr<TripFiles> shared;
    std::unique_ptr<instest::Files> files;
    int addButton;
    std::vector<std::pair<const char*, int>> shown; // name, value as the controls showed it
    InsertWithFiles(UINT id, int add, std::shared_ptr<TripFiles> tripFiles)
        : CommandOnPage(id), shared(std::move(tripFiles)), addButton(add)
    {
        files = std::make_unique<instest::Files>(shared->paths);
    }
    void Shown(CDialog& d) override
    {
        if (addButton)
            qobject_cast<QAbstractButton*>(d.GetDlgItem(addButton))->click();
    }
    void Confirm(CDialog& d) override
    {
        shown.clear();
        auto text = [&](int id) { return d.GetDlgItemText(id).ToQString(); };
        auto index = [&](int id) { return qobject_cast<QComboBox*>(d.GetDlgItem(id))->currentIndex(); };
        if (dynamic_cast<DInsertGallery*>(&d)) {
            int w = 0, h = 0, tw = 0, th = 0;
            if (SizeOfEntry(text(DInsertGallery::kPictureSize), w, h)
                && SizeOfEntry(text(DInsertGallery::kThumbnailSize), tw, th))
                shown = {{"gallery width", w + 16}, {"thumbnail width", tw}, {"thumbnail height", th}};
        } else if (dynamic_cast<DNewSlider*>(&d)) {
            shown = {{"slider width", text(DNewSlider::kWidth).toInt()},
                     {"slider height", text(DNewSlider::kHeight).toInt()},
                     {"frame time (s)", index(DNewSlider::kFrameTime) + 1},
                     {"direction", index(DNewSlider::kDirection)},
                     {"descriptions", d.IsDlgButtonChecked(DNewSlider::kDescriptions) ? 1 : 0}};
        }
        d.OnOK();
    }
    void ExpectValues(const std::string& after) override
    {
        if (shown.empty())
            return;
        CItem* built =
            canvas.page->GetChildCount() > 0 ? canvas.page->GetChild(canvas.page->GetChildCount() - 1) : nullptr;
        std::map<std::string, int> held;
        if (auto* gallery = dynamic_cast<CGalleryItem*>(built)) {
            held = {{"gallery width", gallery->m_nWidth},
                    {"thumbnail width", gallery->m_nThumbWidth},
                    {"thumbnail height", gallery->m_nThumbHeight}};
        } else if (auto* slider = dynamic_cast<CSliderItem*>(built)) {
            // a frame with a description holds its picture and the description's text
            const bool described = !slider->m_frames.empty() && slider->m_frames.front()->GetChildCount() > 1;
            held = {{"slider width", slider->m_nWidth},
                    {"slider height", slider->m_nHeight},
                    {"frame time (s)", slider->m_nInterval},
                    {"direction", slider->m_nTransition},
                    {"descriptions", described ? 1 : 0}};
        }
        ASSERT_FALSE(held.empty()) << after << ": no gallery or slider was built";
        for (const auto& [name, value] : shown)
            EXPECT_EQ(held[name], value) << after << ": the " << name << " the dialog showed";
    }
};

// What inserts that name their item before the dialog keep on Cancel, as the system does.
constexpr const char* kNameDrawnFirst = "the item's name is drawn before the dialog and stays used";

// A picture with pixels, as Image commands (and Export as JPEG) need one.
void GivePicture(CItem& item)
{
    auto* image = dynamic_cast<CImageItem*>(&item);
    if (!image)
        return;
    image->m_strBaseName = "picture";
    // colours across and down, grey in a corner: every adjustment has something to move
    CDib& picture = image->m_picture;
    picture.Create(item.m_nWidth, item.m_nHeight);
    picture.BeginPixels();
    for (int y = 0; y < item.m_nHeight; ++y)
        for (int x = 0; x < item.m_nWidth; ++x)
            picture.SetPixel(x, y,
                             x < 20 && y < 20 ? 0x808080u
                                              : std::uint32_t((x * 255 / item.m_nWidth) << 16
                                                              | (y * 255 / item.m_nHeight) << 8 | 0x40));
    picture.EndPixels();
    image->m_nRenderWidth = item.m_nWidth;
    image->m_nRenderHeight = item.m_nHeight;
    image->Render(0);
}

std::function<std::unique_ptr<Opening>()> OnPage(UINT id, std::function<void(EditCanvas&)> prepare = {})
{
    return [=] {
        auto opening = std::make_unique<CommandOnPage>(id);
        if (prepare)
            prepare(opening->canvas);
        return opening;
    };
}

// The same opening with what a user does first in the dialog before any field is tried:
// turning a sheet to one of its pages, choosing a mode that enables fields.
struct FirstSteps : Opening {
    std::unique_ptr<Opening> inner;
    std::function<void(CDialog&)> steps;
    FirstSteps(std::unique_ptr<Opening> opening, std::function<void(CDialog&)> first)
        : inner(std::move(opening)), steps(std::move(first))
    {
    }
    void Open() override { inner->Open(); }
    std::vector<BYTE> Record() override { return inner->Record(); }
    void Shown(CDialog& shown) override
    {
        inner->Shown(shown);
        steps(shown);
    }
};

template <class Inner>
std::function<std::unique_ptr<Opening>()> After(std::function<std::unique_ptr<Inner>()> make,
                                                std::function<void(CDialog&)> first)
{
    return [=] { return std::make_unique<FirstSteps>(make(), first); };
}

void Click(CDialog& d, int id) { qobject_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); }

std::function<std::unique_ptr<Opening>()> OnSite(UINT id, std::function<void(EditCanvas&)> prepare = {})
{
    return [=] { return std::make_unique<CommandOnSite>(id, prepare); };
}

// Setup of a container of the site entered: a master, a header band, a div.
std::function<std::unique_ptr<Opening>()> SetupOf(std::function<CGroupItem*(EditCanvas&)> container)
{
    return OnSite(ID_PAGE_SETUP, [container](EditCanvas& c) { c.view().EnterContainer(container(c)); });
}

std::function<std::unique_ptr<Opening>()> WithFiles(UINT id, int addButton, bool pictures = true)
{
    std::shared_ptr<TripFiles> files; // written at the trip's first opening, kept for the others
    return [=]() mutable {
        if (!files)
            files = std::make_shared<TripFiles>(pictures);
        return std::make_unique<InsertWithFiles>(id, addButton, files);
    };
}

std::function<std::unique_ptr<Opening>()> OnItem(int type, UINT id, std::function<void(CItem&)> prepare = {})
{
    return [=] { return std::make_unique<CommandOnItem>(type, id, prepare); };
}

// Insert and Form commands whose dialog needs nothing of the fixture: the record is the
// project the new item joins.
const struct {
    const char* name;
    UINT command;
} kInserts[] = {
    {"Insert Paragraph", ID_INSERT_PARAGRAPH},
    {"Insert Heading", ID_INSERT_HEADING},
    {"Insert Link", ID_INSERT_LINK},
    {"Insert Artistic Text", ID_INSERT_ARTISTIC},
    {"Insert Preformatted", ID_INSERT_PREFORMATTED},
    {"Insert List", ID_INSERT_LIST},
    {"Insert Marquee", ID_INSERT_MARQUEE},
    {"Insert Email", ID_INSERT_EMAIL},
    {"Insert Shape", ID_INSERT_SHAPE},
    {"Insert Tab", ID_INSERT_TAB},
    {"Insert Gradient", ID_INSERT_GRADIENT},
    {"Insert YouTube", ID_INSERT_YOUTUBE},
    {"Insert Video", ID_INSERT_VIDEO},
    {"Insert Symbol", ID_INSERT_SYMBOL},
    {"Insert Like Button", ID_INSERT_LIKE_BUTTON},
    {"Insert Facebook", ID_INSERT_FACEBOOK},
    {"Insert External Image", ID_INSERT_EXTERNAL_IMAGE},
    {"Insert External Website", ID_INSERT_EXTERNAL_WEBSITE},
    {"Insert HTML", ID_INSERT_HTML},
    {"Insert JavaScript", ID_INSERT_JAVASCRIPT},
    {"Insert PHP, the kind", ID_INSERT_PHP},
};

// The borders sheet's pages, one side each.
const char* const kBorderPages[] = {"all sides", "left", "top", "right", "bottom"};

std::vector<Trip> Trips()
{
    std::vector<Trip> trips = {
        {"Item Rename", [] { return std::make_unique<CommandOnItem>(ITEM_TEXT, ID_ITEM_RENAME); }},
        {"Link, a mail link",
         [] {
             return std::make_unique<CommandOnItem>(ITEM_TEXT, ID_ACTION_LINK, [](CItem& item) {
                 item.m_link.m_nKind = 4;
                 item.m_link.m_strEmail = "info@example.com";
                 item.m_link.m_strSubject = "Hello";
                 item.m_link.m_strBody = "Body";
             });
         }},
        {"Link, a web address",
         [] {
             return std::make_unique<CommandOnItem>(ITEM_TEXT, ID_ACTION_LINK, [](CItem& item) {
                 item.m_link.m_nKind = 2;
                 item.m_link.m_strUrl = "https://example.com/";
                 item.m_link.m_strArguments = "a=1";
             });
         }},
        {"Table column", [] { return std::make_unique<TableColumnOpening>(); }},
        {"Item Font", [] { return std::make_unique<CommandOnItem>(ITEM_TEXT, ID_ITEM_FONT); }},
        // text drawn into a picture: the same dialog, its web font off
        {"Item Font on an artistic text",
         [] { return std::make_unique<CommandOnItem>(ITEM_ARTISTIC_TEXT, ID_ITEM_FONT); }},
        {"Font style", [] { return std::make_unique<FontStyleOpening>(); }},
        // the Item, Format and Align menus' dialogs on the selected item
        {"Item Padding", OnItem(ITEM_TEXT, ID_ITEM_PADDING)},
        {"Item Background", OnItem(ITEM_TEXT, ID_ITEM_BACKGROUND)},
        {"Text Align", OnItem(ITEM_TEXT, ID_TEXT_ALIGN_DIALOG)},
        {"Box Align", OnItem(ITEM_TEXT, ID_BOX_ALIGN_DIALOG)},
        {"Item Radius", OnItem(ITEM_TEXT, ID_ITEM_RADIUS)},
        {"Item Opacity", OnItem(ITEM_TEXT, ID_ITEM_OPACITY)},
        {"Item Box Shadow", OnItem(ITEM_TEXT, ID_ITEM_BOX_SHADOW)},
        {"Item Text Shadow", OnItem(ITEM_TEXT, ID_ITEM_TEXT_SHADOW)},
        {"Item Margins", OnItem(ITEM_TEXT, ID_ITEM_MARGINS, [](CItem& item) { item.m_bPositioned = 0; })},
        {"Item Columns", OnItem(ITEM_PARAGRAPH, ID_ITEM_COLUMNS)},
        {"Item Bullet", OnItem(ITEM_TEXT, ID_ITEM_BULLET)},
        {"Tab Index", OnItem(ITEM_INPUT_FIELD, ID_FORM_TAB_INDEX)},
        {"Position", OnItem(ITEM_TEXT, ID_ARRANGE_POSITION)},
        {"Overlapping", OnItem(ITEM_TEXT, ID_ARRANGE_OVERLAPPING)},
        // the Page menu's dialogs
        {"Page Title", [] { return std::make_unique<CommandOnPage>(ID_PAGE_TITLE); }},
        {"Page Setup", [] { return std::make_unique<CommandOnPage>(ID_PAGE_SETUP); }},
        {"Page Margin", [] { return std::make_unique<CommandOnPage>(ID_PAGE_MARGIN); }},
        {"Page Height", [] { return std::make_unique<CommandOnPage>(ID_PAGE_HEIGHT); }},
        {"Page Padding", OnPage(ID_PAGE_PADDING)},
        // a second page of another colour, for "Apply to all pages"
        {"Page Background",
         OnPage(ID_BACKGROUND_PAGE, [](EditCanvas& c) { AddPage(c.doc, 700, 500, 0x00FF00, "second"); })},
        {"Page JavaScript", OnPage(ID_PAGE_JAVASCRIPT)},
        {"Page Raw HTML", OnPage(ID_PAGE_RAW_HTML)},
        {"Page Raw PHP", OnPage(ID_PAGE_RAW_PHP)},
        {"Page Raw Head", OnPage(ID_PAGE_RAW_HEAD)},
        {"View Source", OnPage(ID_VIEW_SOURCE), {}, 0, true},
        {"View Styles", OnPage(ID_VIEW_STYLES), {}, 0, true},
        // the Insert and Form menus' dialogs that need more of the fixture (kInserts below)
        {"Insert Text", OnPage(ID_INSERT_TEXT), {}, 0, false, false, kNameDrawnFirst},
        {"Insert Flash",
         OnPage(ID_INSERT_FLASH),
         {{1017, "the insert names the item Flash%d after OK, as the system does"}}},
        {"Insert Audio", OnPage(ID_INSERT_AUDIO), {}, 0, false, false, kNameDrawnFirst},
        {"Insert Map", OnPage(ID_INSERT_GOOGLE_MAP), {}, 0, false, false, kNameDrawnFirst},
        // the address it pays to, as the last PayPal insert left it: OK asks for one
        {"Insert PayPal",
         OnPage(ID_INSERT_PAYPAL, [](EditCanvas&) { WriteProfileString("Current", "PayPalID", "shop@example.com"); })},
        {"Insert PHP, the code", OnPage(ID_INSERT_PHP), {}, 1},
        {"Insert Table", OnPage(ID_INSERT_TABLE), {}, 0, false, false, kNameDrawnFirst},
        // Add Fields chosen and First Name ticked (with no box ticked it builds the blank
        // form): each field box, and Blank Form, then count
        {"Insert Form",
         After<CommandOnPage>([] { return std::make_unique<CommandOnPage>(ID_FORM_NEW); },
                              [](CDialog& d) {
                                  Click(d, 1044);
                                  Click(d, 1001);
                              })},
        // the list shows the pictures chosen: which of them is current is no value
        {"Insert Gallery",
         WithFiles(ID_INSERT_GALLERY, DInsertGallery::kAddImages),
         {{DInsertGallery::kPictures, "the list of the pictures chosen"}}},
        {"Insert Slider",
         WithFiles(ID_INSERT_SLIDER, DNewSlider::kAdd),
         {{DNewSlider::kPictures, "the list of the pictures chosen"}}},
        {"Insert PDF, the file name", WithFiles(ID_INSERT_PDF, 0, false)},
        // a form that mails to an address already: Send by Email alone takes an OK
        {"Send Form Data To",
         OnItem(ITEM_FORM, ID_FORM_SEND_TO, [](CItem& form) { form.m_link.m_strEmail = "forms@example.org"; })},
        // the Image menu's dialogs on a picture
        {"Image Contrast", OnItem(ITEM_IMAGE, ID_IMAGE_CONTRAST, GivePicture)},
        {"Image Hue", OnItem(ITEM_IMAGE, ID_IMAGE_HUE, GivePicture)},
        {"Image Saturation", OnItem(ITEM_IMAGE, ID_IMAGE_SATURATION, GivePicture)},
        {"Image Remove Background", OnItem(ITEM_IMAGE, ID_IMAGE_REMOVE_BACKGROUND, GivePicture)},
        {"Image Shadow", OnItem(ITEM_IMAGE, ID_IMAGE_SHADOW, GivePicture)},
        {"Image Fadeout", OnItem(ITEM_IMAGE, ID_IMAGE_FADEOUT, GivePicture)},
        {"Image Angle", OnItem(ITEM_IMAGE, ID_IMAGE_ANGLE, GivePicture)},
        {"Image Over Color", OnItem(ITEM_IMAGE_BUTTON, ID_IMAGE_OVER_COLOR)},
        {"Image Crop",
         OnItem(ITEM_IMAGE, ID_IMAGE_CROP, GivePicture),
         {{1018,
           "where the part kept sits: the dialog opens keeping the whole picture, which sits alike at every anchor"}}},
        // the site's dialogs on the wizard's default site
        {"Page Insert, the title", OnSite(ID_PAGE_INSERT)},
        {"Page Insert, the file name", OnSite(ID_PAGE_INSERT), {}, 1},
        {"New Folder, the name", OnSite(ID_FOLDER_INSERT)},
        {"New Folder, the home page title", OnSite(ID_FOLDER_INSERT), {}, 1},
        {"Page Rename Move", OnSite(ID_PAGE_RENAME_MOVE)},
        {"Page Header Footer", OnSite(ID_PAGE_HEADER_FOOTER)},
        {"Website Layout", OnSite(ID_WEBSITE_LAYOUT)},
        {"Master Background", OnSite(ID_BACKGROUND_MASTER)},
        {"Master Setup", SetupOf([](EditCanvas& c) -> CGroupItem* { return InsertSiteMaster(c.doc); })},
        {"Header Setup", SetupOf([](EditCanvas& c) -> CGroupItem* { return c.doc.m_headerBands.front().get(); })},
        {"Div Setup",
         SetupOf([](EditCanvas& c) { return static_cast<CGroupItem*>(c.Add(ITEM_GROUP, 40, 300, 300, 120)); })},
        {"Grid", OnSite(ID_VIEW_GRID)},
        {"Ruler Move",
         OnSite(ID_GUIDE_MOVE,
                [](EditCanvas& c) {
                    CViewSettings viewSettings = c.doc.ViewSettings();
                    viewSettings.m_bShowGuides = 1;
                    c.doc.SetViewSettings(viewSettings);
                    SetGuides(c.doc, {{120, 1, 0}});
                    c.Hover(120, 200);
                })},
    };
    for (const auto& insert : kInserts)
        trips.push_back({insert.name, OnPage(insert.command)});
    // Borders of the page and of an item, each side's page of the sheet
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const char* what : {"Page Borders, ", "Item Borders, "})
            for (const char* side : kBorderPages)
                out.push_back(std::string(what) + side);
        return out;
    }();
    for (int page = 0; page < int(std::size(kBorderPages)); ++page) {
        const auto turn = [page](CDialog& d) { dynamic_cast<CPropertySheet&>(d).SetActivePage(page); };
        trips.push_back({names[size_t(page)].c_str(),
                         After<CommandOnPage>([] { return std::make_unique<CommandOnPage>(ID_PAGE_BORDERS); }, turn)});
        trips.push_back(
            {names[std::size(kBorderPages) + size_t(page)].c_str(),
             After<CommandOnItem>([] { return std::make_unique<CommandOnItem>(ITEM_TEXT, ID_ITEM_BORDERS); }, turn)});
    }
    return trips;
}

// Kinds whose round trip on a new item does not hold yet, with what the run showed; each
// needs a look of its own (a real fault, or a fixture the dialog needs) before it joins.
const std::map<int, const char*> kKindsNotYetClean = {
    // it opens, but is a picture list and push buttons (add, remove, move, sub-dialogs):
    // no control here takes a value to set and read back
    {ITEM_GALLERY, "no control of the dialog takes a value"},
};

// The kinds Item/Properties knows, by type code.
const std::vector<int>& PropertyKinds()
{
    static const std::vector<int> kinds = [] {
        std::vector<int> out;
        for (int type = 0; type < 64; ++type)
            if (FindItemKind(type) && !kKindsNotYetClean.count(type))
                out.push_back(type);
        return out;
    }();
    return kinds;
}

// Item/Properties on a new item of the kind.
Trip PropertiesTrip(int type)
{
    return {FindItemKind(type)->undo, [type] {
                // with words of its own: an emptied text item is deleted on OK
                return std::make_unique<CommandOnItem>(type, ID_ITEM_PROPERTIES, [](CItem& item) {
                    if (item.m_strText.IsEmpty())
                        item.m_strText = "Some words";
                    // what OK asks of the kind before it takes anything: a picture its file
                    // name, a PayPal button the address it pays to
                    if (item.m_nType == ITEM_IMAGE || item.m_nType == ITEM_GIF)
                        GivePicture(item);
                    if (auto* paypal = dynamic_cast<CPayPalItem*>(&item))
                        paypal->m_strBusiness = "shop@example.com";
                });
            }};
}

class DialogRoundTrip : public ::testing::TestWithParam<std::size_t> {};
class ItemPropertiesRoundTrip : public ::testing::TestWithParam<std::size_t> {};

} // namespace

TEST_P(DialogRoundTrip, EveryControlReachesTheRecordOnOkAndCancelKeepsIt) { CheckRoundTrip(Trips()[GetParam()]); }

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogRoundTrip, ::testing::Range(std::size_t(0), Trips().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return TestName(Trips()[info.param].name);
                         });

// Item/Properties of every kind, on a new item of the kind.
TEST_P(ItemPropertiesRoundTrip, EveryControlReachesTheItemOnOkAndCancelKeepsIt)
{
    const int type = PropertyKinds()[GetParam()];
    {
        EditCanvas registers;
    } // the first view registers the commands and the dialogs
    ASSERT_TRUE(FindItemKind(type)->properties) << "Item/Properties has no dialog for this kind";
    CheckRoundTrip(PropertiesTrip(type));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemPropertiesRoundTrip, ::testing::Range(std::size_t(0), PropertyKinds().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return TestName(FindItemKind(PropertyKinds()[info.param])->undo)
                                 + std::to_string(PropertyKinds()[info.param]);
                         });

// ---- numeric fields at their extremes

// The project an opening edits, where it edits one.
CKJDoc* ProjectOf(Opening& opening)
{
    if (auto* first = dynamic_cast<FirstSteps*>(&opening))
        return ProjectOf(*first->inner);
    if (auto* item = dynamic_cast<CommandOnItem*>(&opening))
        return &item->canvas.doc;
    if (auto* site = dynamic_cast<CommandOnSite*>(&opening))
        return &site->canvas.doc;
    return nullptr;
}

// A numeric field: an edit or an editable list that holds a number, or nothing (a size
// shown empty when 0).
bool IsNumericField(QWidget* w)
{
    if (!w || !w->isEnabled() || w->isHidden())
        return false;
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->isReadOnly())
            return false;
        text = edit->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (!combo->isEditable())
            return false;
        text = combo->currentText();
    } else {
        return false;
    }
    bool number = false;
    text.trimmed().toDouble(&number);
    return number || text.trimmed().isEmpty();
}

// The extremes typed: the ends of a 32-bit number, and just past what a project holds.
const std::vector<const char*> kExtremes = {"2147483647", "-2147483648", "100001", "-100001"};
// An insert builds from its numbers (a slider's slides, a gallery's thumbnails): also the
// smallest sizes, and one a little wider than none.
const std::vector<const char*> kInsertExtremes = {"2147483647", "-2147483648", "100001", "-100001", "0", "1", "30"};

// The bytes of a save of the project at a fixed object counter.
std::vector<BYTE> SaveAt(CKJDoc& doc, int counter)
{
    const int now = GetObjectCounter();
    SetObjectCounter(counter);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    SetObjectCounter(std::max(now, counter));
    return file.Bytes();
}

// Every numeric field of the trip's dialog, alone, typed at each extreme: whether the dialog
// takes it (OK) or refuses it (then Cancel), the project saves into a file that opens without
// a message, and a save of that is the same bytes.
void CheckExtremes(const Trip& trip, const std::vector<const char*>& extremes = kExtremes)
{
    SCOPED_TRACE(trip.name);
    const testsupport::ProfileGuard profile;
    const int serials = GetObjectCounter();
    std::vector<int> fields;
    {
        std::unique_ptr<Opening> opening = trip.make();
        ASSERT_TRUE(ProjectOf(*opening)) << "no project to save";
        RunOpening(*opening, trip.dialog, [&](CDialog& d) {
            CDialog& face = opening->Face(d);
            for (int id : face.ControlIds())
                if (!trip.notFields.count(id) && IsNumericField(face.GetDlgItem(id)))
                    fields.push_back(id);
            d.OnCancel();
        });
    }
    for (int id : fields) {
        for (const char* value : extremes) {
            SCOPED_TRACE(::testing::Message() << "control " << id << " set to " << value);
            const testsupport::ProfileGuard kept;
            SetObjectCounter(serials);
            std::unique_ptr<Opening> opening = trip.make();
            // the fixture's page is narrower than a new site's pages: the site takes its width,
            // as a project opened holds one width for all its pages
            CKJDoc& project = *ProjectOf(*opening);
            CSiteLook look = project.SiteLook();
            look.m_nPageWidth = project.m_pages.front()->m_nWidth;
            project.SetSiteLook(look);
            {
                Messages refusals; // a range the dialog keeps to says so
                RunOpening(*opening, trip.dialog, [&](CDialog& d) {
                    QWidget* w = opening->Face(d).GetDlgItem(id);
                    if (auto* edit = qobject_cast<QLineEdit*>(w))
                        edit->setText(QString::fromLatin1(value));
                    else if (auto* combo = qobject_cast<QComboBox*>(w))
                        combo->setEditText(QString::fromLatin1(value));
                    opening->Confirm(d);
                    if (!d.IsEnded())
                        d.OnCancel();
                });
            }
            const std::vector<BYTE> first = SaveAt(*ProjectOf(*opening), serials + 100000);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("extremes.kjproj"));
            {
                QFile out(path);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(reinterpret_cast<const char*>(first.data()), qint64(first.size()));
            }
            Messages messages;
            CKJDoc reopened;
            ASSERT_TRUE(reopened.OnOpenDocument(CString::FromQString(path)))
                << "the save does not open: " << (messages.texts.empty() ? "" : messages.texts.front());
            EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
            const std::vector<BYTE> second = SaveAt(reopened, serials + 100000);
            EXPECT_TRUE(first == second) << "a save of the opened save differs at byte "
                                         << FirstDifference(first, second);
        }
    }
}

// The item dialogs: the Item, Format, Align, Action, Form and Image menus' dialogs on an
// item (every kind's Item/Properties below).
std::vector<Trip> ItemDialogTrips()
{
    static const std::set<std::string> others = {"Text Align", "Box Align",   "Tab Index",
                                                 "Position",   "Overlapping", "Send Form Data To"};
    std::vector<Trip> out;
    for (const Trip& t : Trips()) {
        const std::string name = t.name;
        if (name.rfind("Item ", 0) == 0 || name.rfind("Link, ", 0) == 0 || name.rfind("Image ", 0) == 0
            || others.count(name))
            out.push_back(t);
    }
    return out;
}

class NumericExtremes : public ::testing::TestWithParam<std::size_t> {};
class ItemPropertiesExtremes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(NumericExtremes, EveryNumericFieldAtItsExtremesSavesIntoAProjectThatOpens)
{
    CheckExtremes(ItemDialogTrips()[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, NumericExtremes, ::testing::Range(std::size_t(0), ItemDialogTrips().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return TestName(ItemDialogTrips()[info.param].name);
                         });

TEST_P(ItemPropertiesExtremes, EveryNumericFieldAtItsExtremesSavesIntoAProjectThatOpens)
{
    const int type = PropertyKinds()[GetParam()];
    {
        EditCanvas registers;
    } // the first view registers the commands and the dialogs
    CheckExtremes(PropertiesTrip(type));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemPropertiesExtremes, ::testing::Range(std::size_t(0), PropertyKinds().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return TestName(FindItemKind(PropertyKinds()[info.param])->undo)
                                 + std::to_string(PropertyKinds()[info.param]);
                         });

// The insert dialogs, each field at its extremes: what an insert builds from the numbers a
// user types saves into a project that opens as it was saved.
std::vector<Trip> InsertDialogTrips()
{
    std::vector<Trip> out;
    for (const Trip& t : Trips())
        if (std::string(t.name).rfind("Insert ", 0) == 0)
            out.push_back(t);
    return out;
}

class InsertDialogExtremes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(InsertDialogExtremes, EveryNumericFieldAtItsExtremesSavesIntoAProjectThatOpens)
{
    CheckExtremes(InsertDialogTrips()[GetParam()], kInsertExtremes);
}

INSTANTIATE_TEST_SUITE_P(Inserts, InsertDialogExtremes, ::testing::Range(std::size_t(0), InsertDialogTrips().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return TestName(InsertDialogTrips()[info.param].name);
                         });

// ---- font sizes

namespace {

// Every font-size field of the dialogs: where it is opened, its control and the source that
// exchanges it (the completeness check below counts the fields of each source).
struct FontSizeField {
    const char* what;
    std::function<Trip()> trip;
    int control;
    const char* source;
    // The least size taken: a size at or below 0 takes the style's, except where the size
    // is set as it stands.
    int least = -kMaxFontSize;
};

Trip NamedTrip(const char* name)
{
    for (const Trip& t : Trips())
        if (std::string(t.name) == name)
            return t;
    ADD_FAILURE() << "no trip " << name;
    return Trips().front();
}

const std::vector<FontSizeField>& FontSizeFields()
{
    static const std::vector<FontSizeField> fields = {
        {"Item/Font", [] { return NamedTrip("Item Font"); }, DFont::kSize, "FontDialogs.cpp"},
        {"a text style", [] { return NamedTrip("Font style"); }, DFontStyle::kSize, "FontDialogs.cpp"},
        {"a text's properties", [] { return PropertiesTrip(ITEM_TEXT); }, DText::kSize, "TextMediaDialogs.cpp"},
        {"a mail link's properties", [] { return PropertiesTrip(ITEM_EMAIL); }, DEmail::kSize, "TextMediaDialogs.cpp"},
        {"a menu's entries", [] { return PropertiesTrip(ITEM_MENU); }, DMenu::kSize, "MenuDialogs.cpp"},
        {"a menu's drop-down entries", [] { return PropertiesTrip(ITEM_MENU); }, DMenu::kSubSize, "MenuDialogs.cpp"},
        {"a category list's heading", [] { return PropertiesTrip(ITEM_CATEGORIES); }, DCategories::kHeaderSize,
         "SiteListDialogs.cpp"},
        {"a category list's entries", [] { return PropertiesTrip(ITEM_CATEGORIES); }, DCategories::kItemSize,
         "SiteListDialogs.cpp"},
        {"a link's properties", [] { return PropertiesTrip(ITEM_LINK); }, DLinkItem::kSize, "LinkItemDialogs.cpp"},
        {"an action's Set font size step",
         [] {
             return Trip{"Action font size", [] { return std::make_unique<ActionFontSizeOpening>(); }};
         },
         DNumber::kValue, "ActionDialogs.cpp", 1},
    };
    return fields;
}

// The value typed into the field, then OK: whether the dialog took it, and what it said.
bool TypeAndConfirm(const Trip& trip, int control, const QString& value, std::vector<std::string>* said)
{
    const testsupport::ProfileGuard kept;
    std::unique_ptr<Opening> opening = trip.make();
    bool shown = false, ended = false;
    Messages messages;
    RunOpening(*opening, trip.dialog, [&](CDialog& d) {
        QWidget* w = opening->Face(d).GetDlgItem(control);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(value);
            shown = true;
        } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) {
            combo->setEditText(value);
            shown = true;
        }
        if (!shown)
            return d.OnCancel();
        opening->Confirm(d);
        ended = d.IsEnded() && d.GetResult() != IDCANCEL;
        if (!d.IsEnded())
            d.OnCancel();
    });
    EXPECT_TRUE(shown) << "no field to type into";
    if (said)
        *said = messages.texts;
    return ended;
}

} // namespace

// A size in points past what the open keeps of a font size (it holds a read one to 1,000 pt)
// is refused by every font-size field, saying the range; the open's largest size is taken.
// A size set as it stands (an action's step) takes no size below 1 pt either.
// (The distance limit, 100,000, is no font size's.)
TEST(FontSizeFields, EveryFieldRefusesASizeTheOpenWouldNotKeep)
{
    {
        EditCanvas registers;
    } // the first view registers the commands and the dialogs
    ASSERT_EQ(kMaxFontSize, 1000);
    for (const FontSizeField& field : FontSizeFields()) {
        SCOPED_TRACE(field.what);
        const Trip trip = field.trip();
        std::vector<int> refusedSizes{kMaxFontSize + 1, -kMaxFontSize - 1, kMaxLayoutDistance, INT_MAX};
        if (field.least > -kMaxFontSize)
            refusedSizes.insert(refusedSizes.end(), {field.least - 1, -5});
        for (const int refused : refusedSizes) {
            std::vector<std::string> said;
            EXPECT_FALSE(TypeAndConfirm(trip, field.control, QString::number(refused), &said))
                << refused << " pt was taken";
            ASSERT_FALSE(said.empty()) << refused << " pt was refused without a word";
            EXPECT_NE(said.front().find(std::to_string(kMaxFontSize)), std::string::npos) << said.front();
        }
        EXPECT_TRUE(TypeAndConfirm(trip, field.control, QString::number(kMaxFontSize), nullptr))
            << "the largest size the open keeps was refused";
        EXPECT_TRUE(TypeAndConfirm(trip, field.control, QString::number(std::max(field.least, 1)), nullptr))
            << "the least size was refused";
    }
}

// The table above holds every font-size field: each source of the dialogs checks as many
// font sizes as the table names in it, and only through DDX_FontSize or DDV_FontSize.
TEST(FontSizeFields, TheTableHoldsEveryFontSizeFieldOfTheDialogs)
{
    std::map<std::string, int> named;
    for (const FontSizeField& field : FontSizeFields())
        ++named[field.source];
    const QDir dir(source_rules::SourceFolder() + QStringLiteral("/dialogs"));
    const QStringList files = dir.entryList({QStringLiteral("*.cpp")}, QDir::Files, QDir::Name);
    ASSERT_GT(files.size(), 20);
    static const QRegularExpression check(QStringLiteral("\\b(DDX_FontSize|DDV_FontSize)\\s*\\(pDX"));
    for (const QString& name : files) {
        if (name == QStringLiteral("ItemExchange.cpp"))
            continue; // where the check is written
        const QString text = source_rules::ReadSource(QStringLiteral("dialogs/") + name);
        EXPECT_EQ(text.count(check), named[name.toStdString()]) << name.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("kMaxFontSize")))
            << name.toStdString() << " checks a font size by its own hand";
    }
}

// The platform's font dialog (the Font button of the artistic text's properties) has no
// control table of ours: what it offers is what a QFont carries back through the same
// conversion the chooser uses. Each choice alone reaches the item on OK; a cancelled chooser
// leaves the item as a chooser cancelled untouched does.
TEST(FontChooserRoundTrip, EveryChoiceReachesTheItemOnOkAndCancelKeepsIt)
{
    const struct {
        const char* what;
        std::function<void(QFont&)> change;
    } choices[] = {
        {"face",
         [](QFont& f) {
             f.setFamily(f.family() == QStringLiteral("Liberation Serif") ? QStringLiteral("Liberation Mono")
                                                                          : QStringLiteral("Liberation Serif"));
         }},
        {"size", [](QFont& f) { f.setPointSize(f.pointSize() + 7); }},
        {"weight", [](QFont& f) { f.setBold(!f.bold()); }},
        {"italic", [](QFont& f) { f.setItalic(!f.italic()); }},
    };
    const ProfileGuard profile;
    const int serials = GetObjectCounter();
    auto run = [&](const std::function<bool(LOGFONT&)>& answer) {
        SetObjectCounter(serials);
        // (with a text: an emptied artistic text is deleted on OK)
        CommandOnItem opening(ITEM_ARTISTIC_TEXT, ID_ITEM_PROPERTIES, [](CItem& i) { i.m_strText.FromUtf8("Art"); });
        const std::vector<BYTE> before = opening.Record();
        const FontDialogHook previous = SetFontDialogHook(answer);
        int chooserButtons = 0;
        const CDialog::ModalHook previousModal = CDialog::SetModalHook([&](CDialog& d) {
            if (dynamic_cast<DArtisticText*>(&d)) {
                qobject_cast<QAbstractButton*>(d.GetDlgItem(DArtisticText::kFont))->click();
                ++chooserButtons;
            }
            d.OnOK();
            return d.IsEnded() ? d.GetResult() : IDCANCEL;
        });
        opening.Open();
        CDialog::SetModalHook(previousModal);
        SetFontDialogHook(previous);
        EXPECT_EQ(chooserButtons, 1) << "the artistic text's properties did not open";
        return std::make_pair(before, opening.Record());
    };
    // the description as the dialog hands it back unchanged: through the same conversion
    const std::vector<BYTE> unchangedOk = run([](LOGFONT& lf) {
                                              lf = LogFontFromQFont(QFontFromLogFont(lf));
                                              return true;
                                          }).second;
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.what);
        const std::vector<BYTE> after = run([&](LOGFONT& lf) {
                                            QFont font = QFontFromLogFont(lf);
                                            choice.change(font);
                                            lf = LogFontFromQFont(font);
                                            return true;
                                        }).second;
        EXPECT_TRUE(after != unchangedOk) << "the chooser's " << choice.what << " did not reach the item";
    }
    const std::vector<BYTE> untouchedCancel = run([](LOGFONT&) { return false; }).second;
    const std::vector<BYTE> after = run([&](LOGFONT& lf) {
                                        for (const auto& choice : choices) {
                                            QFont font = QFontFromLogFont(lf);
                                            choice.change(font);
                                            lf = LogFontFromQFont(font);
                                        }
                                        return false;
                                    }).second;
    EXPECT_TRUE(after == untouchedCancel)
        << "Cancel changed the item at byte " << FirstDifference(untouchedCancel, after);
}

} // namespace dialog_round_trip_test

namespace {

// The Set font size step's box opens with a size its own OK takes: the target item's size,
// else 12 points; the size as shown is what the step keeps.
TEST(ActionFontSize, ThePresetIsTheTargetsSizeElseTwelveAndItsOkTakesIt)
{
    const struct {
        const char* what;
        std::optional<int> targetSize; // no target when empty
        int expected;
    } cases[] = {
        {"no target", std::nullopt, 12},
        {"a target of 18 points", 18, 18},
        {"a target of the default size", 0, 12},
        {"a target sized in pixels", -14, 12},
        {"a target of the largest size", kMaxFontSize, kMaxFontSize},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        CItem target;
        if (k.targetSize)
            target.m_nFontSize = *k.targetSize;
        CActionStep step;
        step.m_nKind = kStepFontSize;
        DAction action;
        int shown = 0;
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) {
            ++shown;
            d.OnOK(); // unchanged
            return d.IsEnded() ? d.GetResult() : IDCANCEL;
        });
        const bool took = action.AskValues(step, k.targetSize ? &target : nullptr);
        CDialog::SetModalHook(previous);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(took) << "the box refused its own preset";
        EXPECT_EQ(step.m_nValue, k.expected);
    }
}

} // namespace
