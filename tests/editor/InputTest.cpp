// The canvas's input entry points: hover state and cursors, the idle tool's info text, the
// context menu chosen by what is under the mouse, selection by right click, keys.
#include "EditorTestSupport.h"

#include "editor/ViewContextMenu.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLineEdit>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace input_test {

using namespace edtest;

namespace {

// Canvas builds one 600 by 400 white page in a fresh document and a ViewFixture whose view shows
// it. The helpers below take page coordinates and turn them into client points through the view's
// PageToClient, so each test can name places on the page. Events are sent straight to the view
// widget, so they arrive synchronously.
struct Canvas {
    CKJDoc doc;
    CPage* page = nullptr;
    std::unique_ptr<ViewFixture> f;
    Canvas()
    {
        // The page is added before the fixture is made, so SetCurrentPage below has a page to
        // show.
        page = AddPage(doc, 600, 400, 0xFFFFFF);
        f = std::make_unique<ViewFixture>(doc);
        f->view.SetCurrentPage(page);
    }
    // Add creates an item of the given kind, marks it positioned at x,y with size w by h (100 by
    // 50 unless given) and appends it to the page. Items added later come later in the child list,
    // and the hover test shows that the later one lies on top.
    CItem* Add(int type, int x, int y, int w = 100, int h = 50)
    {
        CItem* item = CreateItem(type);
        item->m_bPositioned = 1;
        item->m_nX = x;
        item->m_nY = y;
        item->m_nWidth = w;
        item->m_nHeight = h;
        page->AddChild(item);
        return item;
    }
    // Client maps a page point to a widget point. Both the local and window positions of each
    // event use it, because the events are sent directly to the view.
    QPoint Client(int x, int y) const
    {
        const CPoint c = f->view.PageToClient(CPoint(x, y));
        return QPoint(c.x, c.y);
    }
    // Move sends a mouse move with no button held, so the view treats it as hovering and not as a
    // drag.
    void Move(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(Client(x, y)), QPointF(Client(x, y)), Qt::NoButton, Qt::NoButton,
                      mods);
        QApplication::sendEvent(&f->view, &e);
    }
    // Press sends only the press, with no release. The button is both the one that changed and the
    // one held, as for a real press.
    void Press(int x, int y, Qt::MouseButton button)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(Client(x, y)), QPointF(Client(x, y)), button, button,
                      Qt::NoModifier);
        QApplication::sendEvent(&f->view, &e);
    }
    // Key sends only a key press. Tab, Backtab and Escape are handled on press.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(&f->view, &e);
    }
    // Entries builds the popup at the given index and lists each action that is not a separator as
    // a pair of command id (read from the action's data) and enabled state. The menu is owned here
    // and deleted on return.
    std::vector<std::pair<UINT, bool>> Entries(int index)
    {
        std::unique_ptr<QMenu> menu(f->view.CreateContextPopup(index, nullptr));
        std::vector<std::pair<UINT, bool>> out;
        // CreateContextPopup gives null for an index with no popup, and Entries then returns an
        // empty list.
        if (menu)
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    out.emplace_back(a->data().toUInt(), a->isEnabled());
        return out;
    }
};

TEST(Input, HoverAndCursorFollowTheMouse)
{
    Canvas c;
    CItem* back = c.Add(ITEM_GROUP, 100, 100, 200, 100);
    CItem* front = c.Add(ITEM_PARAGRAPH, 150, 120, 100, 50);
    // The point (160,130) lies inside both items: the group spans 100..300 by 100..200 and the
    // paragraph spans 150..250 by 120..170.
    c.Move(160, 130);
    // the last child in list order is on top
    EXPECT_EQ(c.f->view.HoverItem(), front);
    // The ruler text shows the mouse position in page coordinates, not client coordinates.
    EXPECT_EQ(c.f->frame.rulerText, CString("160,130"));
    EXPECT_EQ(c.f->view.CursorId(), UINT(IDC_CURSOR_DEFAULT));
    // The point (110,110) is inside the group only, so hover falls back to it.
    c.Move(110, 110);
    EXPECT_EQ(c.f->view.HoverItem(), back);

    // a selected item's handle wins over the body under it; the cursor follows one message later
    back->m_bSelected = 1;
    c.Move(95, 95); // top-left handle square (92..99)
    EXPECT_EQ(c.f->view.HoverHandle(), 1);
    EXPECT_EQ(c.f->view.HoverItem(), back);
    // A second move inside the same handle square gives the cursor its update.
    c.Move(96, 96);
    EXPECT_EQ(c.f->view.CursorId(), UINT(IDC_CURSOR_RESIZE));
    // Page x 5 is on no item and close to the page's left edge at x 0, so the edge is hovered and
    // no item is.
    c.Move(5, 200); // left page edge
    EXPECT_EQ(c.f->view.HoverPageEdge(), HANDLE_LEFT);
    EXPECT_EQ(c.f->view.HoverItem(), nullptr);
}

TEST(Input, ContextMenuChoosesThePopupOfWhatIsUnderTheMouse)
{
    Canvas c;
    // Without modality the press shows the popup and returns at once. LastContextPopup records
    // which popup was chosen.
    c.f->view.SetContextMenuModal(false);
    CItem* para = c.Add(ITEM_PARAGRAPH, 100, 100);
    CItem* like = c.Add(ITEM_LIKE_BUTTON, 300, 100);
    c.Press(120, 120, Qt::RightButton);
    // Each item popup is found at the item's kind plus POPUP_ITEM_OFFSET.
    EXPECT_EQ(c.f->view.LastContextPopup(), ITEM_PARAGRAPH + int(POPUP_ITEM_OFFSET));
    EXPECT_TRUE(para->m_bSelected);

    // a kind without a popup is selected and shows nothing
    c.Press(320, 120, Qt::RightButton);
    EXPECT_EQ(c.f->view.LastContextPopup(), -1);
    EXPECT_TRUE(like->m_bSelected);
    EXPECT_FALSE(para->m_bSelected);

    // The point (500,300) is on the page but on no item, so the page popup is used and the earlier
    // selection is cleared.
    c.Press(500, 300, Qt::RightButton);
    EXPECT_EQ(c.f->view.LastContextPopup(), int(POPUP_PAGE));
    EXPECT_FALSE(like->m_bSelected);
    // Page x -200 lies left of the page, on the surface around it.
    c.Press(-200, 300, Qt::RightButton);
    EXPECT_EQ(c.f->view.LastContextPopup(), int(POPUP_SURFACE));

    // A vertical guide at page x 450 is added, and guides are switched on through the view
    // settings. A right click at 453, 3 units from the guide, picks the ruler popup over the page
    // popup.
    auto guide = std::make_unique<CGuide>();
    guide->m_bVertical = 1;
    guide->m_nPosition = 450;
    c.doc.m_guides.push_back(std::move(guide));
    CViewSettings viewSettings = c.doc.ViewSettings();
    viewSettings.m_bShowGuides = 1;
    c.doc.SetViewSettings(viewSettings);
    c.Press(453, 300, Qt::RightButton);
    EXPECT_EQ(c.f->view.LastContextPopup(), int(POPUP_RULER));
}

TEST(Input, ContextMenuEntriesRunTheirUpdateHandlers)
{
    Canvas c;
    // the view's own handlers answer; commands nobody handles yet are disabled
    int updates = 0;
    // The command handler makes the view answer ID_PAGE_PREVIEW. Its update handler counts its
    // calls and disables the entry.
    c.f->view.OnCommand(ID_PAGE_PREVIEW, [] {});
    c.f->view.OnUpdateCommand(ID_PAGE_PREVIEW, [&](CCmdUI* ui) {
        ++updates;
        ui->Enable(FALSE);
    });
    const auto entries = c.Entries(POPUP_PAGE);
    ASSERT_FALSE(entries.empty());
    bool sawPreview = false, sawSetup = false;
    for (const auto& [id, enabled] : entries) {
        if (id == ID_PAGE_PREVIEW) {
            sawPreview = true;
            EXPECT_FALSE(enabled);
        }
        if (id == ID_PAGE_SETUP) {
            sawSetup = true;
            EXPECT_TRUE(enabled); // the page command answers while a page is shown
        }
    }
    EXPECT_TRUE(sawPreview);
    EXPECT_TRUE(sawSetup);
    // Building the page popup calls the update handler exactly once.
    EXPECT_EQ(updates, 1);

    // the grid command has a handler on the view: enabled on the surface popup
    bool gridEnabled = false;
    for (const auto& [id, enabled] : c.Entries(POPUP_SURFACE))
        if (id == ID_VIEW_GRID)
            gridEnabled = enabled;
    EXPECT_TRUE(gridEnabled);
    // every popup exists and the ones past the last item kind do not
    const CMenu menu = MakeViewContextMenu();
    ASSERT_EQ(menu.items.size(), size_t(POPUP_COUNT));
    EXPECT_EQ(menu.items[0].text, CString("Surface"));
    EXPECT_EQ(menu.items[45].text, CString("OSlider"));
    // The like button has no popup, which matches the -1 that the right click on it gave earlier.
    EXPECT_EQ(c.f->view.CreateContextPopup(ITEM_LIKE_BUTTON + int(POPUP_ITEM_OFFSET), nullptr), nullptr);
    std::vector<UINT> ruler;
    for (const auto& e : c.Entries(POPUP_RULER))
        ruler.push_back(e.first);
    // The ruler popup holds exactly these three guide commands, in this order.
    EXPECT_EQ(ruler, (std::vector<UINT>{ID_GUIDE_MOVE, ID_GUIDE_DUPLICATE, ID_GUIDE_DELETE}));
}

TEST(Input, TabWalksTheChildrenAndEscapeLeavesTheContainer)
{
    Canvas c;
    CItem* a = c.Add(ITEM_PARAGRAPH, 10, 10);
    CItem* b = c.Add(ITEM_PARAGRAPH, 10, 100);
    auto* box = static_cast<CGroupItem*>(c.Add(ITEM_GROUP, 10, 200, 200, 100));
    // The group is the last child, so Tab moves past it and wraps to the first child, a.
    c.f->view.SelectItem(box);
    c.Key(Qt::Key_Tab);
    EXPECT_TRUE(a->m_bSelected); // wraps to the first
    EXPECT_FALSE(box->m_bSelected);
    // Backtab from a, the first child, wraps the other way to the group. Exactly one item stays
    // selected, and b is skipped.
    c.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(box->m_bSelected);
    EXPECT_EQ(c.f->view.CountSelected(), 1);
    EXPECT_FALSE(b->m_bSelected);

    // After the group is entered it becomes the current container, and Escape returns to the page.
    c.f->view.EnterContainer(box);
    EXPECT_EQ(c.f->view.CurrentContainer(), box);
    c.Key(Qt::Key_Escape);
    EXPECT_EQ(c.f->view.CurrentContainer(), c.page);
    // selecting is not an edit
    EXPECT_FALSE(c.doc.IsModified());
    EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
}

TEST(Input, SelectionQueriesOnlySeeTheContainersChildren)
{
    Canvas c;
    CItem* a = c.Add(ITEM_PARAGRAPH, 10, 10);
    // This item was never added to any container. Selecting it is ignored, and the test deletes it
    // itself afterwards.
    CItem* stranger = CreateItem(ITEM_PARAGRAPH);
    c.f->view.SelectItem(stranger);
    EXPECT_EQ(c.f->view.GetSelectedItem(), nullptr);
    EXPECT_FALSE(stranger->m_bSelected);
    delete stranger;
    c.f->view.SelectItem(a);
    EXPECT_EQ(c.f->view.GetSelectedItem(), a);
    // The result of InvalidateSelection follows the selected item's m_bPositioned: it is 1 while
    // that flag is 0 and 0 once the flag is back to 1.
    a->m_bPositioned = 0;
    EXPECT_EQ(c.f->view.InvalidateSelection(), 1);
    a->m_bPositioned = 1;
    EXPECT_EQ(c.f->view.InvalidateSelection(), 0);
    c.f->view.DeselectAll();
    EXPECT_EQ(c.f->view.CountSelected(), 0);
}

TEST(Input, AClickGivesTheCanvasTheKeys)
{
    // The view is built by hand inside a real shown window, beside a line edit that holds focus
    // first. This lets keyboard focus actually move when the view is clicked.
    CKJDoc doc;
    CPage* page = AddPage(doc, 600, 400, 0xFFFFFF);
    testsupport::ProjectWindowDocument document(doc);
    QWidget window;
    auto* edit = new QLineEdit(&window);
    FakeFrame frame;
    auto* view = new CKJView;
    view->setParent(&window);
    view->SetDocument(&document);
    view->SetFrame(&frame);
    // The view starts 30 pixels down the 800 by 640 window, below the line edit.
    view->setGeometry(0, 30, 800, 600);
    window.resize(800, 640);
    window.show();
    view->SetCurrentPage(page);
    // Focus changes only inside the active window, so the window is activated before focus is
    // given to the edit.
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(edit->hasFocus());
    // The point (400,300) is in view coordinates, well inside its 800 by 600 area.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(400, 300), QPointF(400, 300), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(view, &e);
    QApplication::processEvents();
    EXPECT_TRUE(view->hasFocus());
    // With click focus, the view takes the keys on a click but is not reached by tabbing.
    EXPECT_EQ(view->focusPolicy(), Qt::ClickFocus);
}

} // namespace

} // namespace input_test
