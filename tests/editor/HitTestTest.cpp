// The mouse reaches the item it points at: on every page of the Tutorial, a click and a
// double-click on the middle and the outermost painted pixels of each item select it and
// open its properties, never the page's.
#include "EditingFixture.h"

#include "document/SampleSites.h"
#include "editor/commands/ItemKinds.h"
#include "editor/commands/ItemProperties.h"
#include "framework/ui/Dialog.h"
#include "document/SiteEdits.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/MasterItem.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>
#include <QtGui/QImage>
#include <map>
#include <optional>
#include <set>
#include <string>

using namespace edtest;

namespace {

// The page points where the item's own paint shows: the canvas with the item against the
// canvas with the item moved far away.
std::vector<CPoint> InkPoints(CKJView& view, CItem& item)
{
    const QImage with = view.RenderClient();
    item.m_nX += 100000;
    const QImage without = view.RenderClient();
    item.m_nX -= 100000;
    std::vector<CPoint> ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink.push_back(view.ClientToPage(CPoint(x, y)));
    return ink;
}

// The middle of the ink and the inked pixels nearest each corner of its bounding box.
std::vector<CPoint> Probes(const std::vector<CPoint>& ink)
{
    if (ink.empty())
        return {};
    CRect box(ink.front(), ink.front());
    for (const CPoint& p : ink)
        box.UnionRect(box, CRect(p.x, p.y, p.x + 1, p.y + 1));
    std::vector<CPoint> probes;
    const CPoint targets[] = {
        box.CenterPoint(), {box.left, box.top}, {box.right, box.top}, {box.left, box.bottom}, {box.right, box.bottom}};
    for (const CPoint& t : targets) {
        const CPoint* best = nullptr;
        long bestDistance = 0;
        for (const CPoint& p : ink) {
            const long d = long(p.x - t.x) * (p.x - t.x) + long(p.y - t.y) * (p.y - t.y);
            if (!best || d < bestDistance) {
                best = &p;
                bestDistance = d;
            }
        }
        probes.push_back(*best);
    }
    return probes;
}

// The child painted on top at a point, from the children's own places and sizes: the last
// in list order whose rectangle holds it (left and top inside, right and bottom outside).
CItem* TopmostAt(const CGroupItem& group, CPoint p)
{
    CItem* top = nullptr;
    for (const auto& child : group.GetChildren()) {
        const CItem& c = *child;
        if (p.x >= c.m_nX && p.x < c.m_nX + c.m_nWidth && p.y >= c.m_nY && p.y < c.m_nY + c.m_nHeight)
            top = child.get();
    }
    return top;
}

// The middle of a rectangle and its four corners, 2 units inside.
std::vector<CPoint> CornersAndMiddle(int x, int y, int w, int h)
{
    const int in = std::min(2, std::max(0, (std::min(w, h) - 1) / 2));
    const int r = x + w - 1 - in, b = y + h - 1 - in;
    return {{x + w / 2, y + h / 2}, {x + in, y + in}, {r, y + in}, {x + in, b}, {r, b}};
}

bool IsEntered(const CItem& item)
{
    return item.m_nType == ITEM_GROUP || item.m_nType == ITEM_FORM || item.m_nType == ITEM_SLIDER;
}

// Clicks and double-clicks on a shown project, telling which item each properties dialog
// was run for; the dialogs themselves are cancelled by the modal hook.
struct ClickRecorder {
    EditCanvas& c;
    std::vector<const CItem*> runFor; // the item of each properties run
    std::vector<CString> dialogs;     // the title of each dialog that opened
    CDialog::ModalHook previousHook;
    std::map<int, PropertiesDialog> previous;

    explicit ClickRecorder(EditCanvas& canvas) : c(canvas)
    {
        previousHook = CDialog::SetModalHook([this](CDialog& dlg) {
            dialogs.push_back(CString::FromQString(dlg.windowTitle()));
            dlg.OnCancel();
            return dlg.GetResult();
        });
        for (ItemKind& kind : ItemKinds())
            if (kind.properties) {
                PropertiesDialog real = kind.properties;
                previous[kind.type] = real;
                kind.properties = [this, real](PropertiesRun& run) {
                    runFor.push_back(&run.item);
                    return real(run);
                };
            }
    }
    ~ClickRecorder()
    {
        for (const auto& [type, dialog] : previous)
            FindItemKind(type)->properties = dialog;
        CDialog::SetModalHook(previousHook);
    }
    void Click(CPoint p)
    {
        c.Press(p.x, p.y);
        c.Release(p.x, p.y);
    }
    void DoubleClick(CPoint p)
    {
        runFor.clear();
        dialogs.clear();
        c.DoubleClick(p.x, p.y);
        QCoreApplication::processEvents(); // the posted command runs
    }
};

void Deselect(CGroupItem& group)
{
    for (const auto& child : group.GetChildren())
        child->m_bSelected = 0;
}

// Every child of the shown container, at its middle and corners: a click selects the child
// on top there, a double-click opens that child's own properties (or enters it, for the
// kinds that hold items, whose children are then probed the same way). A cancelled dialog
// puts the container back from its snapshot, so items are looked up afresh each time.
// Counts the points probed.
void ProbeContainer(int& probed, ClickRecorder& rec, const std::string& where)
{
    CKJView& view = rec.c.view();
    CItem* const shown = view.CurrentContainer();
    auto group = [&view]() -> CGroupItem& { return *dynamic_cast<CGroupItem*>(view.CurrentContainer()); };
    for (int i = 0; i < group().GetChildCount(); ++i) {
        const CItem* item = group().GetChild(i);
        if (item->m_nWidth <= 0 || item->m_nHeight <= 0)
            continue; // nothing shows, nothing to reach (a hidden form field)
        for (std::size_t j = 0; j < 5; ++j) {
            // from the item as it is now: a cancelled dialog may have laid it out anew
            const CItem& now = *group().GetChild(i);
            const CPoint p = CornersAndMiddle(now.m_nX, now.m_nY, now.m_nWidth, now.m_nHeight)[j];
            SCOPED_TRACE(testing::Message() << where << ": child " << i << " of kind " << group().GetChild(i)->m_nType
                                            << " at " << p.x << "," << p.y);
            CItem* top = TopmostAt(group(), p);
            ASSERT_NE(top, nullptr);
            const bool onItself = top == group().GetChild(i);
            ++probed;
            Deselect(group());
            rec.Click(p);
            EXPECT_EQ(view.HoverItem(), top) << "on top there: kind " << top->m_nType;
            EXPECT_EQ(top->m_bSelected, 1) << "a click selects the item on top";
            EXPECT_EQ(group().CountFlaggedChildren(), 1) << "and nothing else";
            Deselect(group());
            const bool enters = IsEntered(*top);
            rec.DoubleClick(p);
            if (enters) {
                EXPECT_EQ(view.CurrentContainer(), top) << "a double-click enters it";
                if (view.CurrentContainer() == top) {
                    if (j == 0 && onItself)
                        ProbeContainer(probed, rec, where + " > child " + std::to_string(i));
                    rec.c.Key(Qt::Key_Escape);
                }
                ASSERT_EQ(view.CurrentContainer(), shown);
                continue;
            }
            ASSERT_EQ(view.CurrentContainer(), shown);
            ASSERT_EQ(rec.runFor.size(), 1u) << "a double-click runs Item/Properties once";
            EXPECT_EQ(rec.runFor.front(), top) << "for the item on top";
            EXPECT_EQ(rec.dialogs.size(), 1u) << "its dialog opens";
        }
    }
}

} // namespace

TEST(HitTest, EveryItemOfTheTutorialAndItsBandsIsReachedByClickAndDoubleClick)
{
    EditCanvas c(EditCanvas::OpenedSite{BuildTutorialSite});
    CViewSettings viewSettings = c.doc.ViewSettings();
    viewSettings.m_bGridOn = 0;
    viewSettings.m_bShowGuides = 0;
    c.doc.SetViewSettings(viewSettings);
    ASSERT_GE(c.doc.m_pages.size(), 7u);
    ClickRecorder rec(c);
    ASSERT_FALSE(rec.previous.empty());
    CKJView& view = c.view();
    int probed = 0;
    std::set<std::string> bandsEntered;
    for (const auto& page : c.doc.m_pages) {
        c.page = page.get();
        view.SetCurrentPage(c.page);
        ASSERT_EQ(view.CurrentContainer(), c.page);
        const std::string title = CString(c.page->m_title.GetUtf8()).GetString();
        ProbeContainer(probed, rec, title);
        if (HasFatalFailure())
            return;
        // The bands, above and below the page: a double-click enters them, their items are
        // reached there.
        const int pw = c.page->m_nWidth, ph = c.page->m_nHeight;
        for (const bool header : {true, false}) {
            // looked up afresh: a cancelled dialog inside puts the band back from its snapshot
            auto band = [&c, header] { return header ? c.page->m_pHeaderBand : c.page->m_pFooterBand; };
            if (!band())
                continue;
            const int x = (pw - band()->m_nWidth) / 2, y = header ? -band()->m_nHeight : ph;
            for (const CPoint& p : CornersAndMiddle(x, y, band()->m_nWidth, band()->m_nHeight)) {
                SCOPED_TRACE(testing::Message()
                             << title << (header ? ": header" : ": footer") << " at " << p.x << "," << p.y);
                Deselect(*c.page);
                rec.Click(p);
                EXPECT_EQ(view.HoverBand(), band());
                EXPECT_EQ(c.page->CountFlaggedChildren(), 0);
                rec.DoubleClick(p);
                EXPECT_TRUE(rec.runFor.empty());
                ASSERT_EQ(view.CurrentContainer(), band()) << "a double-click enters the band";
                if (bandsEntered.insert(header ? "header" : "footer").second)
                    ProbeContainer(probed, rec, title + (header ? " > header" : " > footer"));
                if (HasFatalFailure())
                    return;
                c.Key(Qt::Key_Escape);
                ASSERT_EQ(view.CurrentContainer(), c.page);
            }
        }
    }
    EXPECT_EQ(bandsEntered.size(), 2u) << "the pages share one header and one footer";
    EXPECT_GE(probed, 5 * 40) << "every page's items, the bands' and the form's fields";
}

namespace {

// The Tutorial with a master on every page: a heading, a paragraph with a shape partly over
// it, and a group holding a text, each placed over the pages' own items.
void BuildTutorialWithMaster(CKJDoc& doc)
{
    BuildTutorialSite(doc);
    CMasterItem* master = InsertSiteMaster(doc);
    auto place = [](CGroupItem& into, int type, const char* text, int x, int y, int w, int h) {
        CItem* item = CreateItem(type);
        item->m_strText = text;
        item->m_bPositioned = 1;
        item->m_nX = x;
        item->m_nY = y;
        item->m_nWidth = w;
        item->m_nHeight = h;
        into.AddChild(item);
        item->RecalcLayout();
        return item;
    };
    place(*master, ITEM_HEADING, "On every page", 40, 30, 260, 40);
    place(*master, ITEM_PARAGRAPH, "Shown under each page's own items, edited on its own.", 40, 120, 300, 60);
    place(*master, ITEM_SHAPE, "", 250, 130, 120, 80);
    auto* group = static_cast<CGroupItem*>(place(*master, ITEM_GROUP, "", 420, 260, 240, 120));
    place(*group, ITEM_TEXT, "Inside a group", 10, 10, 150, 30);
}

} // namespace

TEST(HitTest, EveryItemOfAMasterIsReachedWhereTheMasterIsEdited)
{
    EditCanvas c(EditCanvas::OpenedSite{BuildTutorialWithMaster});
    CViewSettings viewSettings = c.doc.ViewSettings();
    viewSettings.m_bGridOn = 0;
    viewSettings.m_bShowGuides = 0;
    c.doc.SetViewSettings(viewSettings);
    ASSERT_EQ(c.doc.m_masters.size(), 1u);
    ClickRecorder rec(c);
    CKJView& view = c.view();
    auto master = [&c] { return c.doc.m_masters.front().get(); };
    ASSERT_EQ(master()->GetChildCount(), 4);
    for (const auto& page : c.doc.m_pages)
        ASSERT_EQ(page->m_pMaster2, master()) << "every page shows the master";
    // On a page, the master's items are painted under the page's own and belong to the
    // master: the mouse finds the page's item on top there, or none, never the master's.
    for (std::size_t k = 0; k < c.doc.m_pages.size(); ++k) {
        // looked up afresh: a cancelled dialog puts the page back from its snapshot
        auto page = [&c, k]() -> CPage& { return *c.doc.m_pages[k]; };
        c.page = &page();
        view.SetCurrentPage(c.page);
        const std::string title = CString(page().m_title.GetUtf8()).GetString();
        for (int i = 0; i < master()->GetChildCount(); ++i) {
            const CItem& item = *master()->GetChild(i);
            for (const CPoint& p : CornersAndMiddle(item.m_nX, item.m_nY, item.m_nWidth, item.m_nHeight)) {
                SCOPED_TRACE(testing::Message() << title << ": master child " << i << " at " << p.x << "," << p.y);
                Deselect(page());
                rec.Click(p);
                CItem* top = TopmostAt(page(), p);
                EXPECT_EQ(view.HoverItem(), top);
                EXPECT_EQ(page().CountFlaggedChildren(), top ? 1 : 0);
                EXPECT_EQ(master()->CountFlaggedChildren(), 0) << "the master's items are not edited from a page";
                if (top && IsEntered(*top))
                    continue; // entering a page's group is the page's table's business
                rec.DoubleClick(p);
                if (top)
                    EXPECT_EQ(rec.runFor, std::vector<const CItem*>{top}) << "the page's own item on top";
                else
                    EXPECT_TRUE(rec.runFor.empty()) << "no item's properties: the page's own dialog";
                ASSERT_EQ(view.CurrentContainer(), &page());
            }
        }
    }
    // Entered as the site tree enters it, the master's items are reached as a page's are.
    c.page = c.doc.m_pages.front().get();
    view.SetCurrentPage(c.page);
    view.EnterContainer(master());
    ASSERT_EQ(view.CurrentContainer(), master());
    int probed = 0;
    ProbeContainer(probed, rec, "master");
    if (HasFatalFailure())
        return;
    EXPECT_EQ(view.CurrentContainer(), master());
    EXPECT_GE(probed, 5 * 5) << "the master's four items and the group's text";
}

namespace {

// On every page of the shown project, a click and a double-click on the middle and the
// outermost painted pixels of each item select it and open its properties (enter it, for
// the kinds that hold items), never the page's. Counts the items and the points probed.
void ProbeInk(EditCanvas& c, int& items, int& probed)
{
    CViewSettings viewSettings = c.doc.ViewSettings();
    viewSettings.m_bGridOn = 0;
    viewSettings.m_bShowGuides = 0;
    c.doc.SetViewSettings(viewSettings);
    UINT posted = 0;
    for (UINT id : {ID_ITEM_PROPERTIES, ID_PAGE_SETUP, ID_PAGE_TITLE, ID_PAGE_RENAME_MOVE, ID_BACKGROUND_MASTER,
                    ID_BACKGROUND_BROWSER})
        c.view().OnCommand(id, [&posted, id] { posted = id; });
    for (const auto& page : c.doc.m_pages) {
        c.page = page.get();
        c.view().SetCurrentPage(c.page);
        for (int i = 0; i < c.page->GetChildCount(); ++i) {
            CItem* item = c.page->GetChild(i);
            const std::vector<CPoint> probes = Probes(InkPoints(c.view(), *item));
            EXPECT_EQ(probes.size(), 5u) << "item " << i << " is painted";
            ++items;
            for (const CPoint& p : probes) {
                SCOPED_TRACE(testing::Message() << CString(c.page->m_title.GetUtf8()).GetString() << ": item " << i
                                                << " of kind " << item->m_nType << " at " << p.x << "," << p.y);
                for (const auto& child : c.page->GetChildren())
                    child->m_bSelected = 0;
                c.Press(p.x, p.y);
                c.Release(p.x, p.y);
                EXPECT_EQ(item->m_bSelected, 1) << "a click selects it";
                posted = 0;
                c.DoubleClick(p.x, p.y);
                QCoreApplication::processEvents();
                if (IsEntered(*item)) {
                    EXPECT_EQ(c.view().CurrentContainer(), item) << "a double-click enters it";
                    c.Key(Qt::Key_Escape);
                } else {
                    EXPECT_EQ(posted, UINT(ID_ITEM_PROPERTIES)) << "a double-click opens its properties";
                }
                ++probed;
            }
        }
    }
}

} // namespace

TEST(HitTest, EveryItemOfTheWizardsSiteIsReachedWhereItIsPainted)
{
    EditCanvas c(EditCanvas::NewSite{{u"Getting Started", u"Pages and Items", u"Publishing"}});
    int items = 0, probed = 0;
    ProbeInk(c, items, probed);
    EXPECT_EQ(probed, 5 * items);
    EXPECT_GE(items, 9) << "the home page holds the wizard's items, the other pages theirs";
}

TEST(HitTest, EveryItemOfTheTutorialIsReachedWhereItIsPainted)
{
    EditCanvas c(EditCanvas::OpenedSite{BuildTutorialSite});
    int items = 0, probed = 0;
    ProbeInk(c, items, probed);
    EXPECT_EQ(probed, 5 * items);
    EXPECT_GE(items, 40) << "seven pages of headings, texts, links, pictures, shapes and a form";
}

TEST(HitTest, ArrowKeysRefreshHoverCursorAndInfoUnderTheRestingMouse)
{
    EditCanvas c;
    CItem* item = c.Add(ITEM_PARAGRAPH, 100, 100, 100, 50);
    item->m_bSelected = 1;
    item->m_nHeightMode = 0; // its 50 px stand when a move lays it out
    // The mouse rests left of the item, where its left handle (52..60, 121..129) will be.
    c.Hover(56, 125);
    EXPECT_EQ(c.view().HoverItem(), nullptr);
    EXPECT_EQ(c.view().CursorId(), UINT(IDC_CURSOR_DEFAULT));
    c.view().SetInfoText("");
    for (int i = 0; i < 4; ++i)
        c.Key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(item->m_nX, 60);
    EXPECT_EQ(c.view().HoverItem(), item) << "the handle came under the mouse";
    EXPECT_EQ(c.view().HoverHandle(), 5);
    EXPECT_EQ(c.view().CursorId(), UINT(IDC_CURSOR_RESIZE));
    EXPECT_EQ(c.view().InfoText(), CString("56,125"));
    // Moved on, the body lies under the mouse: no handle, the default cursor.
    c.Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(c.view().HoverItem(), item);
    EXPECT_EQ(c.view().HoverHandle(), 0);
    EXPECT_EQ(c.view().CursorId(), UINT(IDC_CURSOR_DEFAULT));
}

TEST(HitTest, KeysThatChangeWhatLiesUnderTheRestingMouseRefreshItsHoverState)
{
    // A picture (selected) and a paragraph side by side; each case rests the mouse, presses
    // its keys and finds hover item, handle, cursor and info text as a move there gives.
    enum Who { kNone, kPicture, kText };
    struct Key {
        int key;
        Qt::KeyboardModifiers mods;
        bool up;
    };
    struct Case {
        const char* what;
        CPoint mouse;
        std::vector<Key> keys;
        Who hover;
        int handle;
        UINT cursor;
    };
    const Key ctrl{Qt::Key_Control, Qt::ControlModifier, false}, ctrlUp{Qt::Key_Control, Qt::NoModifier, true};
    const Key tab{Qt::Key_Tab, Qt::NoModifier, false}, del{Qt::Key_Delete, Qt::NoModifier, false};
    const Key right{Qt::Key_Right, Qt::ShiftModifier, false};
    const Case cases[] = {
        {"Ctrl held on a picture's handle crops", {204, 154}, {ctrl}, kPicture, 4, IDC_CURSOR_CROP},
        {"Ctrl let go resizes again", {204, 154}, {ctrl, ctrlUp}, kPicture, 4, IDC_CURSOR_RESIZE},
        {"Tab selects the text whose handle is under the mouse", {404, 154}, {tab}, kText, 4, IDC_CURSOR_RESIZE},
        {"Delete takes the picture under the mouse away", {150, 125}, {del}, kNone, 0, IDC_CURSOR_DEFAULT},
        {"Shift+Right moves the picture's body under the mouse",
         {215, 125},
         {right, right},
         kPicture,
         0,
         IDC_CURSOR_DEFAULT},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EditCanvas c;
        CItem* picture = c.Add(ITEM_IMAGE, 100, 100, 100, 50);
        CItem* text = c.Add(ITEM_PARAGRAPH, 300, 100, 100, 50);
        picture->m_bSelected = 1;
        c.Hover(k.mouse.x, k.mouse.y);
        const CItem* expected = k.hover == kPicture ? picture : k.hover == kText ? text : nullptr;
        CKJView& view = c.view();
        const bool differs =
            view.HoverItem() != expected || view.HoverHandle() != k.handle || view.CursorId() != k.cursor;
        EXPECT_TRUE(differs) << "the keys change what the mouse finds";
        view.SetInfoText("");
        for (const Key& key : k.keys)
            key.up ? c.KeyUp(key.key, key.mods) : c.Key(key.key, key.mods);
        EXPECT_EQ(view.HoverItem(), expected);
        EXPECT_EQ(view.HoverHandle(), k.handle);
        EXPECT_EQ(view.CursorId(), k.cursor);
        EXPECT_EQ(view.InfoText(), CString::Formatted("%d,%d", k.mouse.x, k.mouse.y));
    }
}

TEST(HitTest, KeysDoNotRefreshTheHoverStateOfAMouseThatLeftTheCanvas)
{
    EditCanvas c;
    CItem* item = c.Add(ITEM_PARAGRAPH, 100, 100, 100, 50);
    item->m_bSelected = 1;
    c.Hover(56, 125);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&c.view(), &leave);
    for (int i = 0; i < 5; ++i)
        c.Key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(item->m_nX, 50);
    EXPECT_EQ(c.view().HoverItem(), nullptr) << "the mouse is elsewhere: nothing is under it";
}

TEST(HitTest, HeadingLowerThanItsTextIsReachedOnItsText)
{
    // A box lower than its text (a size from a file): the text runs on below the box and
    // the mouse still finds the heading there.
    EditCanvas c(EditCanvas::NewSite{{}});
    CViewSettings viewSettings = c.doc.ViewSettings();
    viewSettings.m_bGridOn = 0;
    viewSettings.m_bShowGuides = 0;
    c.doc.SetViewSettings(viewSettings);
    CItem* heading = nullptr;
    for (const auto& child : c.page->GetChildren())
        if (!heading && child->m_nType == ITEM_HEADING)
            heading = child.get();
    ASSERT_TRUE(heading);
    heading->m_nHeight = 4;
    UINT posted = 0;
    for (UINT id : {ID_ITEM_PROPERTIES, ID_PAGE_SETUP})
        c.view().OnCommand(id, [&posted, id] { posted = id; });
    const std::vector<CPoint> ink = InkPoints(c.view(), *heading);
    const std::vector<CPoint> probes = Probes(ink);
    ASSERT_EQ(probes.size(), 5u);
    int below = 0;
    for (const CPoint& p : probes) {
        below += p.y >= heading->m_nY + heading->m_nHeight;
        posted = 0;
        c.DoubleClick(p.x, p.y);
        QCoreApplication::processEvents();
        EXPECT_EQ(posted, UINT(ID_ITEM_PROPERTIES)) << p.x << "," << p.y;
        EXPECT_EQ(heading->m_bSelected, 1);
    }
    EXPECT_GE(below, 3) << "most probes lie on the text below the box";
}
