// What the canvas shows after a Cancel or an Undo is the page as it was before the command,
// and after an edit what saving and reopening the project shows.
#include "CommandTestSupport.h"
#include "EditingFixture.h"

#include "dialogs/FontDialogs.h"
#include "dialogs/SiteListDialogs.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/SliderDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "document/SampleSites.h"
#include "framework/ui/Dialog.h"
#include "model/items/FormItem.h"
#include "model/items/HeadingItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"
#include "model/items/LinkItem.h"
#include "model/items/SliderItem.h"

#include <gtest/gtest.h>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QListWidget>
#include <functional>
#include <string>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace canvas_restore_test {

namespace {

using edtest::EditCanvas;

// How the modal dialogs the commands open answer, for the length of a test.
struct DialogAnswer {
    explicit DialogAnswer(CDialog::ModalHook hook) : previous(CDialog::SetModalHook(std::move(hook))) {}
    ~DialogAnswer() { CDialog::SetModalHook(previous); }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;
    CDialog::ModalHook previous;
};

void Deselect(CKJDoc& doc)
{
    CItemList all;
    doc.CollectAllItems(all);
    for (CItem* i : all)
        i->m_bSelected = 0;
}

void SelectOnly(CKJDoc& doc, CItem* item)
{
    Deselect(doc);
    item->m_bSelected = 1;
}

// The canvas without selection handles, painted twice so that the second painting uses
// what the first kept of each item.
QImage Canvas(CKJView& view)
{
    Deselect(*view.GetProject());
    view.RenderClient();
    return view.RenderClient();
}

// Pixels whose colour channels differ by more than shade together.
int DifferingPixels(const QImage& a, const QImage& b, int shade = 0)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > shade)
                ++n;
        }
    return n;
}

// Text drawn in another document's painting may be smoothed a few shades apart.
constexpr int kTextShade = 48;

template <class T> T* FirstChildOf(CGroupItem& group)
{
    for (const auto& child : group.GetChildren())
        if (auto* t = dynamic_cast<T*>(child.get()))
            return t;
    return nullptr;
}

// The tutorial opened as the designer opens it, on its page with the contact form.
struct TutorialForms : EditCanvas {
    CPage* forms = nullptr;
    CHeadingItem* heading = nullptr;
    CFormItem* form = nullptr;
    TutorialForms() : EditCanvas(EditCanvas::OpenedSite{BuildTutorialSite})
    {
        for (auto& p : doc.m_pages)
            if (FirstChildOf<CFormItem>(*p) && FirstChildOf<CHeadingItem>(*p)) {
                forms = p.get();
                break;
            }
        if (!forms)
            return;
        heading = FirstChildOf<CHeadingItem>(*forms);
        form = FirstChildOf<CFormItem>(*forms);
        page = forms;
        view().SetCurrentPage(forms);
    }
};

// A one-colour picture item of the given size, its picture kept as a project keeps it.
CImageItem* NewPicture(CGroupItem& parent, int x, int y, int w, int h, COLORREF colour)
{
    auto* image = static_cast<CImageItem*>(CreateItem(ITEM_IMAGE));
    image->m_bPositioned = 1;
    image->m_nX = x;
    image->m_nY = y;
    image->m_picture.Create(w, h);
    image->m_picture.FillRect(colour);
    image->m_nRenderWidth = w;
    image->m_nRenderHeight = h;
    SaveItemPictureTemp(*image);
    parent.AddChild(image);
    return image;
}

struct RestoreCase {
    const char* name;
    // Picks the item the command works on (and may add what it needs); the command runs
    // with it selected and the dialogs answered by the hook, then what puts it back.
    std::function<CItem*(TutorialForms&)> target;
    UINT command;
    std::function<int(CDialog&)> answer;
    bool undo; // the command stands and Edit/Undo takes it back; else the dialog is cancelled
};

int Cancel(CDialog&) { return IDCANCEL; }

int HeadingToLevel3(CDialog& d)
{
    auto* heading = dynamic_cast<DHeading*>(&d);
    EXPECT_NE(heading, nullptr) << typeid(d).name();
    if (!heading)
        return IDCANCEL;
    heading->m_nLevel = 2;
    return IDOK;
}

int FirstSlideLast(CDialog& d)
{
    auto* slider = dynamic_cast<DSlider*>(&d);
    EXPECT_NE(slider, nullptr) << typeid(d).name();
    if (!slider)
        return IDCANCEL;
    qobject_cast<QListWidget*>(d.GetDlgItem(DSlider::kFrames))->setCurrentRow(0);
    qobject_cast<QAbstractButton*>(d.GetDlgItem(DSlider::kMakeLast))->click();
    return IDOK;
}

// A slider of three slides of their own colours beside the form, laid out as the page is.
CItem* AddSlider(TutorialForms& t)
{
    auto* slider = static_cast<CSliderItem*>(CreateItem(ITEM_SLIDER));
    slider->m_bPositioned = 1;
    t.forms->AddChild(slider);
    for (COLORREF c : {COLORREF(0x0000FF), COLORREF(0x00FF00), COLORREF(0xFF0000)}) {
        auto* picture = static_cast<CImageItem*>(CreateItem(ITEM_IMAGE));
        picture->m_picture.Create(120, 80);
        picture->m_picture.FillRect(c);
        picture->m_nRenderWidth = 120;
        picture->m_nRenderHeight = 80;
        SaveItemPictureTemp(*picture);
        slider->AddPicture(picture);
    }
    slider->SetRect(10, 10, 130, 90);
    t.LayOut();
    return slider;
}

TEST(CanvasRestore, CancelAndUndoLeaveThePagePaintedAsBefore)
{
    const RestoreCase cases[] = {
        {"Rename cancelled on a heading", [](TutorialForms& t) -> CItem* { return t.heading; }, ID_ITEM_RENAME, Cancel,
         false},
        {"Rename cancelled on a form", [](TutorialForms& t) -> CItem* { return t.form; }, ID_ITEM_RENAME, Cancel,
         false},
        {"Undo of a heading's new level", [](TutorialForms& t) -> CItem* { return t.heading; }, ID_ITEM_PROPERTIES,
         HeadingToLevel3, true},
        {"Undo of a slide made last", AddSlider, ID_ITEM_PROPERTIES, FirstSlideLast, true},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialForms t;
        ASSERT_TRUE(t.forms && t.heading && t.form);
        CItem* item = c.target(t);
        ASSERT_NE(item, nullptr);
        const QImage before = Canvas(t.view());
        const std::size_t steps = t.doc.UndoRecordsForTests().GetCount();
        {
            DialogAnswer answer(c.answer);
            SelectOnly(t.doc, item);
            ExecuteCommand(&t.view(), c.command);
        }
        if (c.undo) {
            ASSERT_EQ(t.doc.UndoRecordsForTests().GetCount(), steps + 1);
            EXPECT_GT(DifferingPixels(before, Canvas(t.view())), 0) << "the command shows";
            t.Undo();
        }
        EXPECT_EQ(t.doc.UndoRecordsForTests().GetCount(), steps);
        EXPECT_EQ(DifferingPixels(before, Canvas(t.view())), 0);
    }
}

// The project saved and opened again, shown on the page at the same index.
struct Reopened {
    QTemporaryDir dir;
    CKJDoc doc;
    std::unique_ptr<edtest::ViewFixture> f;
    Reopened(CKJDoc& from, CPage* shown)
    {
        const CString path = CString::FromQString(dir.filePath(QStringLiteral("again.kjproj")));
        Deselect(from);
        EXPECT_TRUE(from.OnSaveDocument(path));
        EXPECT_TRUE(doc.OnOpenDocument(path));
        f = std::make_unique<edtest::ViewFixture>(doc);
        std::size_t index = 0;
        while (index < from.m_pages.size() && from.m_pages[index].get() != shown)
            ++index;
        if (index < doc.m_pages.size())
            f->view.SetCurrentPage(doc.m_pages[index].get());
    }
};

TEST(CanvasRestore, ANewHeadingLevelIsPaintedAtOnceAsReopeningShowsIt)
{
    TutorialForms t;
    ASSERT_TRUE(t.forms && t.heading);
    const QImage before = Canvas(t.view());
    {
        DialogAnswer answer(HeadingToLevel3);
        SelectOnly(t.doc, t.heading);
        ExecuteCommand(&t.view(), ID_ITEM_PROPERTIES);
    }
    ASSERT_EQ(t.heading->m_nLevel, 2);
    EXPECT_EQ(CString(t.doc.UndoRecordsForTests().GetHead()->m_strDescription), CString("Heading Properties"));
    const QImage shown = Canvas(t.view());
    EXPECT_GT(DifferingPixels(before, shown), 0);
    Reopened again(t.doc, t.forms);
    EXPECT_EQ(DifferingPixels(shown, Canvas(again.f->view), kTextShade), 0);
}

// An edit whose result depends on the layout: what the page shows after it, item by item,
// against the same items in the project saved and opened again.
struct LayoutCase {
    const char* name;
    bool tutorial; // on the tutorial's first page, else on a new site's
    // Readies the page and selects what the command works on.
    std::function<void(EditCanvas&)> ready;
    UINT command;
    std::function<int(CDialog&)> answer;
    // What the edit must have done to the page (may be empty).
    std::function<void(EditCanvas&)> check = nullptr;
    // false: the command leaves the project's bytes as they were (the layout puts the item
    // back), so it marks nothing; what the canvas shows is still what a reopen shows
    bool changes = true;
};

// A group in the flow of its parent, of the given width, as tall as its content.
CGroupItem* FlowingGroup(CGroupItem& parent, const char* name, int width, int height)
{
    auto* group = static_cast<CGroupItem*>(CreateItem(ITEM_GROUP));
    group->m_strName = name;
    group->m_bPositioned = 0;
    group->m_nWidth = width;
    group->m_nHeight = height;
    group->m_nWidthMode = group->m_nHeightMode = 0;
    parent.AddChild(group);
    return group;
}

// Item/Resize's answer for an item that is no picture: the size given, OK.
std::function<int(CDialog&)> BoxSize(int width, int height)
{
    return [width, height](CDialog& d) {
        auto* size = dynamic_cast<DBoxResize*>(&d);
        EXPECT_NE(size, nullptr) << typeid(d).name();
        if (!size)
            return int(IDCANCEL);
        size->m_nWidth = width;
        size->m_nHeight = height;
        return int(IDOK);
    };
}

CItem* Named(CGroupItem& within, const char* name)
{
    CItemList items;
    within.CollectItems(items);
    for (CItem* item : items)
        if (item->m_strName == name)
            return item;
    return nullptr;
}

void ExpectLaidOutAsReopened(const LayoutCase& c)
{
    SCOPED_TRACE(c.name);
    std::unique_ptr<EditCanvas> canvas = c.tutorial
        ? std::make_unique<EditCanvas>(EditCanvas::OpenedSite{BuildTutorialSite})
        : std::make_unique<EditCanvas>(EditCanvas::NewSite{});
    EditCanvas& e = *canvas;
    c.ready(e);
    e.doc.SetModifiedFlag(false);
    {
        DialogAnswer answer(c.answer ? c.answer : Cancel);
        ExecuteCommand(&e.view(), c.command);
    }
    ASSERT_EQ(e.doc.IsModified(), c.changes) << "the command ran";
    if (c.check)
        c.check(e);
    while (e.view().CanLeaveContainer()) // the page, as the reopened project shows it
        e.view().LeaveContainer();
    CItemList shown;
    e.page->CollectItems(shown);
    Reopened again(e.doc, e.page);
    for (CItem* item : shown) {
        CItem* read = again.doc.FindItemById(item->m_nSerial);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(item->GetRect(), read->GetRect())
            << GetItemTypeName(item->m_nType) << " \"" << item->m_strName.GetString() << "\" shows at " << item->m_nX
            << "," << item->m_nY << " " << item->m_nWidth << "x" << item->m_nHeight << ", reopens at " << read->m_nX
            << "," << read->m_nY << " " << read->m_nWidth << "x" << read->m_nHeight;
    }
    EXPECT_EQ(DifferingPixels(Canvas(e.view()), Canvas(again.f->view), kTextShade), 0);
}

TEST(CanvasRestore, AnEditShowsThePageAsReopeningTheSavedProjectDoes)
{
    const LayoutCase cases[] = {
        {"Center on Page of a flowing Audio", false,
         [](EditCanvas& e) {
             CItem* audio = e.Add(ITEM_AUDIO_STREAM, 20, 20, 300, 40, false);
             e.LayOut();
             SelectOnly(e.doc, audio);
         },
         ID_ARRANGE_CENTER_ON_PAGE, nullptr, nullptr, false},
        {"Item/Resize of the first link", true,
         [](EditCanvas& e) {
             CItemList items;
             e.page->CollectItems(items);
             const auto link =
                 std::find_if(items.begin(), items.end(), [](const CItem* i) { return i->m_nType == ITEM_LINK; });
             ASSERT_NE(link, items.end());
             SelectOnly(e.doc, *link);
         },
         ID_ITEM_RESIZE, BoxSize(516, 34)},
        {"Rotating a picture with an Image Clone", false,
         [](EditCanvas& e) {
             CImageItem* picture = NewPicture(*e.page, 40, 40, 120, 40, 0x3060C0);
             e.LayOut();
             SelectOnly(e.doc, picture);
             ExecuteCommand(&e.view(), ID_IMAGE_CLONE);
             SelectOnly(e.doc, picture);
         },
         ID_IMAGE_ROTATE_CW, nullptr},
        {"Item/Resize of an item in flowing groups three deep", false,
         [](EditCanvas& e) {
             // each group with an item flowing after it: a group that grows pushes it down
             CGroupItem* outer = e.page;
             const char* names[] = {"Outer", "Middle", "Inner"};
             for (int depth = 0; depth < 3; ++depth) {
                 CGroupItem* group = FlowingGroup(*outer, names[depth], 400 - 60 * depth, 0);
                 FlowingGroup(*outer, "After", 200, 30);
                 outer = group;
             }
             CGroupItem* leaf = FlowingGroup(*outer, "Leaf", 120, 40);
             e.LayOut();
             ASSERT_EQ(Named(*e.page, "Outer")->m_nHeight, 100);
             for (const char* name : names)
                 e.view().EnterContainer(static_cast<CGroupItem*>(Named(*e.page, name)));
             SelectOnly(e.doc, leaf);
         },
         ID_ITEM_RESIZE, BoxSize(120, 140),
         [](EditCanvas& e) {
             // every group around the item grew by as much, and what flows after each moved down
             int inside = 140;
             for (const char* name : {"Inner", "Middle", "Outer"}) {
                 CItem* group = Named(*e.page, name);
                 ASSERT_NE(group, nullptr);
                 EXPECT_EQ(group->m_nHeight, inside) << name;
                 inside += 30;
             }
             CItemList items{e.page};
             e.page->CollectItems(items);
             int followers = 0;
             for (CItem* item : items)
                 if (auto* parent = dynamic_cast<CGroupItem*>(item))
                     for (int at = 1; at < parent->GetChildCount(); ++at)
                         if (CItem* after = parent->GetChild(at); after->m_strName == "After") {
                             const CItem* group = parent->GetChild(at - 1);
                             EXPECT_EQ(after->m_nY, group->m_nY + group->m_nHeight) << "below " << group->m_strName;
                             ++followers;
                         }
             EXPECT_EQ(followers, 3);
         }},
        {"Delete of a flowing item and a placed one in an entered group in the flow", false,
         [](EditCanvas& e) {
             CGroupItem* outer = FlowingGroup(*e.page, "Outer", 400, 0);
             FlowingGroup(*e.page, "After", 200, 30);
             FlowingGroup(*outer, "First", 300, 50);
             FlowingGroup(*outer, "Second", 120, 40);
             CItem* placed = e.page->DetachChild(e.Add(ITEM_HEADING, 200, 10, 150, 30, true));
             placed->m_strText.SetText(u"Placed");
             outer->AddChild(placed);
             e.LayOut();
             e.view().EnterContainer(outer);
             SelectOnly(e.doc, Named(*e.page, "First"));
             placed->m_bSelected = 1;
         },
         ID_EDIT_DELETE, nullptr,
         [](EditCanvas& e) {
             const auto* outer = static_cast<CGroupItem*>(Named(*e.page, "Outer"));
             ASSERT_NE(outer, nullptr);
             ASSERT_EQ(outer->GetChildCount(), 1);
             EXPECT_EQ(outer->GetChild(0)->m_nY, 0) << "what flowed after the item deleted stayed down";
         }},
    };
    for (const LayoutCase& c : cases)
        ExpectLaidOutAsReopened(c);
}

// A positioned heading put into the flow is laid out at once as opening the saved project
// lays it out: the page's width, its text on one line (it kept its old width, on two).
TEST(CanvasRestore, AHeadingPutIntoTheFlowIsLaidOutAsReopeningShowsIt)
{
    const auto heading = [](EditCanvas& e) {
        CItem* text = e.Add(ITEM_HEADING, 30, 40, 300, 40, true);
        text->m_strName = "Heading";
        text->m_strText.SetText(u"Welcome to the garden of many colours");
        e.Add(ITEM_GROUP, 0, 0, 200, 30, false)->m_strName = "Flowing";
        e.LayOut();
        SelectOnly(e.doc, text);
    };
    const LayoutCase cases[] = {
        {"Add to Flow", false, heading, ID_ARRANGE_ADD_TO_FLOW, nullptr,
         [](EditCanvas& e) { EXPECT_GT(Named(*e.page, "Heading")->m_nWidth, 300) << "it kept its old width"; }},
        {"Flow as First", false, heading, ID_ARRANGE_FLOW_FIRST, nullptr,
         [](EditCanvas& e) { EXPECT_GT(Named(*e.page, "Heading")->m_nWidth, 300) << "it kept its old width"; }},
        {"Flow as Last", false, heading, ID_ARRANGE_FLOW_LAST, nullptr,
         [](EditCanvas& e) { EXPECT_GT(Named(*e.page, "Heading")->m_nWidth, 300) << "it kept its old width"; }},
    };
    for (const LayoutCase& c : cases)
        ExpectLaidOutAsReopened(c);
}

// Edit/Group and Group as Form of a heading in the flow, narrower than the page, and a
// placed box: the box made and what it holds are laid out at once as opening the saved
// project lays them out (the heading kept the page flow's width live, and took the box's
// width, or more, when the file was opened again).
TEST(CanvasRestore, AGroupOfAFlowingHeadingIsLaidOutAsReopeningShowsIt)
{
    const auto headingAndBox = [](EditCanvas& e) {
        CItem* text = e.Add(ITEM_HEADING, 0, 0, 300, 40, false);
        text->m_strName = "Heading";
        text->m_strText.SetText(u"Welcome to the garden of many colours");
        CItem* box = e.Add(ITEM_GROUP, 120, 200, 160, 60, true);
        box->m_strName = "Box";
        e.LayOut();
        SelectOnly(e.doc, text);
        box->m_bSelected = 1;
    };
    const LayoutCase cases[] = {
        {"Group", false, headingAndBox, ID_EDIT_GROUP, nullptr,
         [](EditCanvas& e) { EXPECT_NE(Named(*e.page, "Group1"), nullptr); }},
        {"Group as Form", false, headingAndBox, ID_EDIT_GROUP_AS_FORM, nullptr,
         [](EditCanvas& e) { EXPECT_NE(Named(*e.page, "Form1"), nullptr); }},
    };
    for (const LayoutCase& c : cases)
        ExpectLaidOutAsReopened(c);
}

// A font style dialog's answer: the size given, then OK.
std::function<int(CDialog&)> FontSize(const char* size)
{
    return [size](CDialog& d) {
        d.SetDlgItemText(DFontStyle::kSize, size);
        d.OnOK();
        return d.GetResult();
    };
}

// After a step of the whole site (a style command, Clone to Page) and its Undo, the window
// shows what saving and opening the same bytes shows on every page (the templates' header
// logos are artistic texts drawn from the styles), and the project is the one before.
TEST(CanvasRestore, ASiteStepsUndoShowsEveryPageAsReopeningTheSameBytesDoes)
{
    const struct {
        const char* name;
        UINT command;
        std::function<int(CDialog&)> answer;
        bool itemSelected = false;
    } cases[] = {
        {"Style/Default Font", ID_STYLE_DEFAULT_FONT,
         [](CDialog& d) {
             d.SetDlgItemText(DFontStyle::kSize, "21");
             d.OnOK();
             return d.GetResult();
         }},
        {"Style/Heading 1", ID_STYLE_HEADING1,
         [](CDialog& d) {
             d.SetDlgItemText(DFontStyle::kSize, "30");
             d.OnOK();
             return d.GetResult();
         }},
        {"Style/Heading 2", ID_STYLE_HEADING2, FontSize("29")},
        {"Style/Heading 3", ID_STYLE_HEADING3, FontSize("27")},
        {"Style/Normal", ID_STYLE_NORMAL, FontSize("17")},
        {"Style/Preformatted", ID_STYLE_PREFORMATTED, FontSize("15")},
        {"Edit/Clone to Page", ID_EDIT_CLONE_TO_PAGE,
         [](CDialog& d) {
             auto* clone = dynamic_cast<DCloneToPage*>(&d);
             if (!clone)
                 return int(IDCANCEL);
             for (int row = 0; row < clone->List()->GetItemCount(); ++row)
                 clone->ToggleRow(row); // onto every other page
             clone->OnOK();
             return d.GetResult();
         },
         true},
    };
    std::vector<std::pair<std::string, void (*)(CKJDoc&)>> sites = {{"Tutorial", BuildTutorialSite}};
    for (const SampleTemplate& t : SampleTemplates())
        sites.emplace_back(t.fileName, t.build);
    for (const auto& [site, build] : sites)
        for (const auto& c : cases) {
            SCOPED_TRACE(site + ": " + c.name);
            EditCanvas t(EditCanvas::OpenedSite{build});
            ASSERT_NE(t.page, nullptr);
            // the page shown is the last: the others are drawn only after the Undo
            t.page = t.doc.m_pages.back().get();
            t.view().SetCurrentPage(t.page);
            Canvas(t.view());
            if (c.itemSelected) {
                ASSERT_GT(t.page->GetChildCount(), 0);
                SelectOnly(t.doc, t.page->GetChild(0));
            }
            const std::vector<BYTE> before = ProjectBytes(t.doc);
            {
                DialogAnswer answer(c.answer);
                ExecuteCommand(&t.view(), c.command);
            }
            ASSERT_NE(testsupport::FirstDifference(ProjectBytes(t.doc), before), -1) << "the command changed nothing";
            ExecuteCommand(&t.view(), ID_EDIT_UNDO);
            EXPECT_EQ(testsupport::FirstDifference(ProjectBytes(t.doc), before), -1) << "the Undo left a difference";
            EXPECT_FALSE(t.doc.CanUndo());
            // the page the window shows after the Undo, then every other page, to the pixel
            Reopened again(t.doc, t.view().CurrentPage());
            EXPECT_EQ(DifferingPixels(Canvas(t.view()), Canvas(again.f->view), 0), 0);
            ASSERT_EQ(again.doc.m_pages.size(), t.doc.m_pages.size());
            for (std::size_t i = 0; i < t.doc.m_pages.size(); ++i) {
                t.view().SetCurrentPage(t.doc.m_pages[i].get());
                again.f->view.SetCurrentPage(again.doc.m_pages[i].get());
                EXPECT_EQ(DifferingPixels(Canvas(t.view()), Canvas(again.f->view), 0), 0) << "page " << i;
            }
        }
}

} // namespace

} // namespace canvas_restore_test
