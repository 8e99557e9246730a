// After an edit that changed only items of the page shown, the window repaints only where
// they stood and stand; what it shows stays the reference paint after every kind of such
// edit, after edits it must paint whole for (a band's item, also when the edit is the
// page's; the page's own fill) and after each Undo.
#include "DesignerFixture.h"

#include "dialogs/CreateItemDialog.h"
#include "document/EditScope.h"
#include "document/SnapshotWriting.h"
#include "document/KJDoc.h"
#include "editor/KJView.h"
#include "editor/SiteTreeNodes.h"
#include "editor/ViewFrame.h"
#include "framework/core/Colors.h"
#include "framework/core/KeptState.h"
#include "model/CanvasLooks.h"
#include "model/FillStyle.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemPainting.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"
#include "model/items/ImageItemBase.h"

#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QRegion>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QtGui/QMouseEvent>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace window_region_test {

namespace {

using apptest::ExpectCanvasAsReference;

struct Edit {
    const char* name;
    bool region; // repainted in part (else whole)
    std::function<void()> run;
};

CItem* Add(CKJDoc& doc, CGroupItem& into, int type, int x, int y, int w, int h, const char* text)
{
    CItem* item = CreateItem(type);
    item->m_bPositioned = 1;
    item->m_nX = x;
    item->m_nY = y;
    item->m_nWidth = w;
    item->m_nHeight = h;
    item->m_strText.FromUtf8(text);
    into.AddChild(item);
    item->SetSiteStyles(&doc.m_styles);
    return item;
}

// A red box at the page's top left, as most rows move it.
CItem* AddRedBox(CKJDoc& doc, CGroupItem& into)
{
    CItem* box = Add(doc, into, ITEM_GROUP, 40, 60, 120, 70, "");
    box->m_pFill->m_crColor = RGB(200, 40, 40);
    return box;
}

// The page laid out as opened, with no step to undo.
void Settle(CKJDoc& doc, CPage& page)
{
    page.RecalcLayout();
    page.LayoutChildren();
    doc.ClearUndo();
}

// Whether the page's (or box's) record now is before.
bool PageIs(CItem& page, const CDataBlock& before)
{
    CDataBlock now;
    CKJDoc::WriteSnapshot(page, now);
    return now.Size() == before.Size() && std::memcmp(now.Data(), before.Data(), before.Size()) == 0;
}

// The user's keys and mouse sent to the canvas, each followed by the window's paint.
struct Hands {
    CKJView& view;
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&view, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(&view, &release);
        QCoreApplication::processEvents();
    }
    void Mouse(QEvent::Type type, CPoint page, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const CPoint c = view.PageToClient(page);
        QMouseEvent e(type, QPointF(c.x, c.y), QPointF(c.x, c.y), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &e);
    }
    void Press(CPoint at)
    {
        Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    }
    void Release(CPoint at)
    {
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    }
    // Pressed at from and moved to to in two steps, the window painted with the outline.
    void DragTo(CPoint from, CPoint to)
    {
        Press(from);
        Mouse(QEvent::MouseMove, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void Click(const CItem& item)
    {
        const CPoint at(item.m_nX + 4, item.m_nY + 4);
        Press(at);
        Release(at);
    }
    // The item chosen, moved by a key and back, chosen again: the window's third paint in
    // the same place, after which its edits paint in part (as after a scroll or an entry).
    void ThereAndBack(const CItem& item, int there, int back)
    {
        Click(item);
        Key(there);
        Key(back);
        Click(item);
    }
    void DoubleClick(const CItem& item)
    {
        const CPoint at(item.m_nX + 4, item.m_nY + 4);
        Press(at);
        Release(at);
        Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        Release(at);
    }
};

// The view scrolled so that the page's item stands near its top-left corner.
void ScrollToShow(CKJView& view, CPoint point)
{
    const CPoint at = view.PageToClient(point);
    const CPoint scroll = view.GetScrollPosition();
    view.ScrollToPosition(CPoint(scroll.x + at.x - 20, scroll.y + at.y - 40));
    QCoreApplication::processEvents();
}

void ScrollToShow(CKJView& view, const CItem& item) { ScrollToShow(view, CPoint(item.m_nX, item.m_nY)); }

// Where an item's bottom-right handle is grabbed (page units of its container).
CPoint CornerGrip(const CItem& item)
{
    const CRect r = item.GetHandleRect(HANDLE_BOTTOM_RIGHT);
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The running designer on its new project's home page, looks kept whatever their first use
// costs (a look whose first use is slower than drawing a small page is given back: then the
// next edit would paint whole, and what is counted would follow the machine's speed).
struct DesignerOnPage {
    DesignerOnPage()
    {
        canvas_looks::SetWeighing(false);
        page = view ? view->CurrentPage() : nullptr;
        doc = view ? view->GetProject() : nullptr;
    }
    ~DesignerOnPage()
    {
        canvas_looks::SetWeighing(true);
        kept_state::Set(KeptState::PageLooks, true);
    }
    apptest::RunningDesigner d;
    CKJView* view = d.view;
    CKJDoc* doc = nullptr;
    CPage* page = nullptr;
};

} // namespace

TEST(WindowRegions, EveryPaintTheWindowShowsAfterAnEditIsTheReference)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    apptest::RunningDesigner& d = on.d;
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    ASSERT_NE(page->m_pHeaderBand, nullptr);
    CItem* box = AddRedBox(doc, *page);
    CItem* words = Add(doc, *page, ITEM_PARAGRAPH, 200, 60, 220, 80, "Words that wrap on the page");
    CItem* heading = Add(doc, *page, ITEM_HEADING, 40, 200, 300, 40, "A heading");
    CItem* field = Add(doc, *page, ITEM_INPUT_FIELD, 460, 60, 150, 24, "");
    CItem* over = Add(doc, *page, ITEM_SHAPE, 220, 90, 90, 90, ""); // over the paragraph
    CItem* banded = Add(doc, *page->m_pHeaderBand, ITEM_PARAGRAPH, 20, 10, 200, 40, "In the band");
    page->RecalcLayout();
    page->LayoutChildren();
    page->m_pHeaderBand->RecalcLayout();
    CGuide* guide = doc.m_guides.emplace_back(std::make_unique<CGuide>()).get();
    guide->m_nPosition = 180;
    guide->m_bVertical = 1;
    doc.ClearUndo();
    words->m_bSelected = 1;
    ScrollToShow(view, *box);
    ExpectCanvasAsReference(view, "before the edits"); // (the page's look is taken)
    const int fieldSerial = field->m_nSerial;
    const COLORREF fieldColour = field->m_pFill->m_crColor;

    const auto scoped = [&](CItem* container, CItem* item, const std::function<void()>& change) {
        CEditScope scope(doc, page, container, nullptr, "Edit");
        scope.Touch(item);
        change();
    };
    // A menu command on the items given, selected alone.
    const auto command = [&](const std::vector<CItem*>& selected, UINT id) {
        for (const auto& child : page->GetChildren())
            child->m_bSelected = 0;
        for (CItem* item : selected)
            item->m_bSelected = 1;
        d.app.MainFrame()->SendCommand(id);
    };
    const Edit edits[] = {
        {"colour", true, [&] { scoped(page, box, [&] { box->m_pFill->m_crColor = RGB(30, 160, 60); }); }},
        {"move", true,
         [&] {
             scoped(page, box, [&] {
                 box->m_nX += 23;
                 box->m_nY += 37;
             });
         }},
        {"resize under another item", true,
         [&] {
             scoped(page, words, [&] {
                 words->m_nWidth -= 60;
                 words->m_nHeight += 30;
             });
         }},
        {"text", true, [&] { scoped(page, heading, [&] { heading->m_strText.FromUtf8("Another heading, longer"); }); }},
        {"the selection moved within the edit", true,
         [&] {
             CEditScope scope(doc, page, page, nullptr, "Select");
             scope.Touch(field);
             scope.Touch(words);
             words->m_bSelected = 0;
             field->m_bSelected = 1;
             field->m_nX += 9;
         }},
        {"the item over another moved", true, [&] { scoped(page, over, [&] { over->m_nY += 15; }); }},
        {"an arrow key", true,
         [&] {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
             QCoreApplication::sendEvent(&view, &press);
             QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
             QCoreApplication::sendEvent(&view, &release);
         }},
        // (the arrange commands name the items they move)
        {"Align Left", true,
         [&] {
             command({box, over}, ID_ARRANGE_LEFT);
         }},
        {"Align Bottom", true,
         [&] {
             command({box, over}, ID_ARRANGE_BOTTOM);
         }},
        {"Bring to Front", true, [&] { command({words}, ID_ARRANGE_BRING_TO_FRONT); }},
        {"Space Evenly Across", true,
         [&] {
             command({box, over, field}, ID_ARRANGE_SPACE_ACROSS);
         }},
        {"a band's item", false,
         [&] { scoped(page->m_pHeaderBand, banded, [&] { banded->m_strText.FromUtf8("Other band words"); }); }},
        {"a band's item in an edit of the page", false,
         [&] { scoped(page, banded, [&] { banded->m_strText.FromUtf8("Band words again"); }); }},
        // (the flow commands name the items they put into the flow or move in it; what flows
        // after them moves with them, and the region holds it; they come before the rows
        // that set the page's laid-out colour straight, which their layout gives back)
        {"Add to Flow", true, [&] { command({heading}, ID_ARRANGE_ADD_TO_FLOW); }},
        {"Flow as Last", true, [&] { command({field}, ID_ARRANGE_FLOW_LAST); }},
        {"Flow as First", true, [&] { command({field}, ID_ARRANGE_FLOW_FIRST); }},
        {"a flow insert", true,
         [&] {
             // ("Create new item" answered "At the end")
             const CDialog::ModalHook previous = CDialog::SetModalHook([](CDialog& dlg) {
                 dlg.CheckDlgButton(DCreateItem::IDC_AT_END, 1);
                 dlg.OnOK();
                 return dlg.GetResult();
             });
             CItem* inserted = CreateItem(ITEM_TEXT);
             inserted->m_nWidth = 120;
             inserted->m_nHeight = 24;
             view.AddItemToPage(inserted, false);
             CDialog::SetModalHook(previous);
             EXPECT_FALSE(inserted->m_bPositioned) << "placed, not put into the flow";
             EXPECT_EQ(page->GetChild(page->GetChildCount() - 1), inserted);
         }},
        {"Delete of a flowing item", true, [&] { command({heading}, ID_EDIT_DELETE); }},
        {"an item and the page's layout colour", false,
         [&] {
             scoped(page, box, [&] {
                 box->m_nX += 5;
                 page->m_crLayoutBack = RGB(235, 245, 255);
             });
         }},
        {"an item and the page's own fill", false,
         [&] {
             scoped(page, box, [&] {
                 box->m_nX -= 5;
                 page->m_pFill->m_crColor = RGB(250, 250, 210);
             });
         }},
        {"an item put on, named", true,
         [&] {
             CEditScope scope(doc, page, page, nullptr, "Insert");
             scope.Touch(Add(doc, *page, ITEM_TEXT, 540, 120, 80, 20, "New"));
         }},
        // (what the window draws beside the page's items, changed with them)
        {"an item and a guide", false,
         [&] {
             scoped(page, box, [&] {
                 box->m_nY += 3;
                 guide->m_nPosition += 25;
             });
         }},
        {"an item and the site's colour", false,
         [&] {
             scoped(page, box, [&] {
                 box->m_nY -= 3;
                 doc.m_websiteBackground.m_crColor = RGB(180, 200, 230);
             });
         }},
        // (a scope without a snapshot within tells nothing of what it changed)
        {"an item named, another changed in a scope without a snapshot within", false,
         [&] {
             scoped(page, box, [&] {
                 box->m_nX += 4;
                 CEditScope unnamed(doc);
                 field->m_pFill->m_crColor = RGB(250, 200, 40);
             });
         }},
        // (an edit that names only the page tells nothing of which of its items changed)
        {"an item put on, the page named", false,
         [&] { scoped(page, page, [&] { Add(doc, *page, ITEM_TEXT, 540, 150, 80, 20, "Newer"); }); }},
    };
    const std::size_t steps = doc.UndoRecordsForTests().GetCount();
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        const std::uint64_t before = canvas_looks::WindowRegionPaints();
        e.run();
        ExpectCanvasAsReference(view, std::string("after the edit of ") + e.name);
        EXPECT_EQ(canvas_looks::WindowRegionPaints() > before, e.region)
            << (e.region ? "painted whole" : "painted in part");
    }
    EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), steps + std::size(edits));
    for (std::size_t i = std::size(edits); i-- > 0;) {
        SCOPED_TRACE(std::string("undo of ") + edits[i].name);
        d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
        ExpectCanvasAsReference(view, std::string("after the Undo of ") + edits[i].name);
    }
    // (the reference paint is of the page as it stands: what the Undo gave back is read here,
    // the field the scope without a snapshot coloured among it)
    const CItem* fieldNow = doc.FindItemById(fieldSerial);
    ASSERT_NE(fieldNow, nullptr);
    EXPECT_EQ(fieldNow->m_pFill->m_crColor, fieldColour) << "the Undo kept a change it was not told of";
}

namespace {

struct Gesture {
    const char* name;
    bool inPart;                 // the window repainted in part only (else whole)
    std::function<void()> ready; // what leads up to it (its paints not counted)
    std::function<void()> gesture;
};

} // namespace

// The gestures users make most, as keys and mouse sent to the canvas, at page level, in a
// form, in a group and in a scrolled view: after each, and after each Undo, the window shows
// the reference paint; each paints in part (on the page shown, or in the box, band or master
// the window shows entered).
TEST(WindowRegions, TheGesturesUsersMakeMostPaintInPartAndAsTheReference)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    apptest::RunningDesigner& d = on.d;
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    page->m_nHeight = 2400;
    CItem* box = AddRedBox(doc, *page);
    Add(doc, *page, ITEM_PARAGRAPH, 200, 60, 220, 80, "Words that wrap on the page");
    CItem* doomed = Add(doc, *page, ITEM_HEADING, 40, 160, 300, 40, "Deleted");
    CItem* cut = Add(doc, *page, ITEM_TEXT, 360, 170, 120, 24, "Cut away");
    auto* form = static_cast<CGroupItem*>(Add(doc, *page, ITEM_FORM, 460, 240, 260, 140, ""));
    CItem* field = Add(doc, *form, ITEM_INPUT_FIELD, 20, 20, 150, 24, "");
    auto* group = static_cast<CGroupItem*>(Add(doc, *page, ITEM_GROUP, 40, 260, 240, 120, ""));
    group->m_pFill->m_crColor = RGB(220, 220, 250);
    CItem* inGroup = Add(doc, *group, ITEM_TEXT, 20, 20, 120, 24, "In the group");
    CItem* far = Add(doc, *page, ITEM_GROUP, 300, 1900, 100, 60, "");
    far->m_pFill->m_crColor = RGB(40, 120, 200);
    ASSERT_NE(page->m_pHeaderBand, nullptr);
    CItem* banded = Add(doc, *page->m_pHeaderBand, ITEM_GROUP, 30, 10, 80, 40, "");
    banded->m_pFill->m_crColor = RGB(250, 200, 40);
    auto owned = std::make_unique<CMasterItem>();
    CMasterItem* master = owned.get();
    master->m_nWidth = 600;
    master->m_nHeight = 400;
    doc.m_masters.push_back(std::move(owned));
    CItem* mastered = Add(doc, *master, ITEM_GROUP, 60, 60, 90, 50, "");
    mastered->m_pFill->m_crColor = RGB(120, 40, 160);
    view.FillSiteTree();
    page->RecalcLayout();
    page->LayoutChildren();
    page->m_pHeaderBand->RecalcLayout();
    doc.ClearUndo();
    ScrollToShow(view, *box);
    ExpectCanvasAsReference(view, "before the gestures");
    Hands hands{view};
    CPoint dropAt;

    const Gesture gestures[] = {
        {"an arrow key", true, [&] { hands.Click(*box); }, [&] { hands.Key(Qt::Key_Right); }},
        {"Shift+arrow", true, [&] { hands.Click(*box); }, [&] { hands.Key(Qt::Key_Down, Qt::ShiftModifier); }},
        {"a run of three arrow presses", true, [&] { hands.Click(*box); },
         [&] {
             for (int i = 0; i < 3; ++i)
                 hands.Key(Qt::Key_Left);
         }},
        {"a drag's drop", true,
         [&] {
             dropAt = CPoint(box->m_nX + 30, box->m_nY + 24);
             hands.DragTo(CPoint(box->m_nX + 4, box->m_nY + 4), dropAt);
         },
         [&] { hands.Release(dropAt); }},
        {"a handle resize", true,
         [&] {
             hands.Click(*box);
             const CPoint grip = CornerGrip(*box);
             dropAt = CPoint(grip.x + 25, grip.y + 15);
             hands.DragTo(grip, dropAt);
         },
         [&] { hands.Release(dropAt); }},
        {"Delete", true, [&] { hands.Click(*doomed); }, [&] { hands.Key(Qt::Key_Delete); }},
        {"Paste", true,
         [&] {
             hands.Click(*box);
             hands.Key(Qt::Key_C, Qt::ControlModifier);
         },
         [&] { hands.Key(Qt::Key_V, Qt::ControlModifier); }},
        {"Cut", true, [&] { hands.Click(*cut); }, [&] { hands.Key(Qt::Key_X, Qt::ControlModifier); }},
        {"an arrow key in a form", true,
         [&] {
             hands.DoubleClick(*form);
             // (as after a scroll, the first edits in what the window shows anew paint
             // whole: its look is had by the third paint there)
             hands.ThereAndBack(*field, Qt::Key_Left, Qt::Key_Right);
         },
         [&] { hands.Key(Qt::Key_Right); }},
        {"Delete in a form", true, nullptr, [&] { hands.Key(Qt::Key_Delete); }},
        {"an arrow key in a group", true,
         [&] {
             hands.Key(Qt::Key_Escape);
             hands.DoubleClick(*group);
             hands.ThereAndBack(*inGroup, Qt::Key_Down, Qt::Key_Up);
         },
         [&] { hands.Key(Qt::Key_Up); }},
        {"Paste in a group", true, [&] { hands.Key(Qt::Key_C, Qt::ControlModifier); },
         [&] { hands.Key(Qt::Key_V, Qt::ControlModifier); }},
        {"Cut in a group", true, nullptr, [&] { hands.Key(Qt::Key_X, Qt::ControlModifier); }},
        {"an arrow key in a scrolled view", true,
         [&] {
             hands.Key(Qt::Key_Escape);
             ScrollToShow(view, *far);
             // (the first edits after a scroll paint whole: the page's look there is had by
             // the third paint in the same place)
             hands.ThereAndBack(*far, Qt::Key_Right, Qt::Key_Left);
         },
         [&] { hands.Key(Qt::Key_Right); }},
        {"a drag's drop in a scrolled view", true,
         [&] {
             dropAt = CPoint(far->m_nX + 44, far->m_nY - 20);
             hands.DragTo(CPoint(far->m_nX + 4, far->m_nY + 4), dropAt);
         },
         [&] { hands.Release(dropAt); }},
        // (a band and a master shown alone, entered)
        {"an arrow key in a band", true,
         [&] {
             hands.Key(Qt::Key_Escape);
             view.SetCurrentPage(page);
             view.EnterContainer(page->m_pHeaderBand);
             hands.ThereAndBack(*banded, Qt::Key_Up, Qt::Key_Down);
         },
         [&] { hands.Key(Qt::Key_Down); }},
        {"Delete in a band", true, nullptr, [&] { hands.Key(Qt::Key_Delete); }},
        {"an arrow key in a master", true,
         [&] {
             view.SetCurrentPage(page);
             view.EnterContainer(master);
             hands.ThereAndBack(*mastered, Qt::Key_Right, Qt::Key_Left);
         },
         [&] { hands.Key(Qt::Key_Left); }},
        {"a drag's drop in a master", true,
         [&] {
             dropAt = CPoint(mastered->m_nX + 40, mastered->m_nY + 30);
             hands.DragTo(CPoint(mastered->m_nX + 4, mastered->m_nY + 4), dropAt);
         },
         [&] { hands.Release(dropAt); }},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        if (g.ready)
            g.ready();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const std::uint64_t before = canvas_looks::WindowRegionPaints();
        const std::size_t steps = doc.UndoRecordsForTests().GetCount();
        g.gesture();
        ExpectCanvasAsReference(view, std::string("after ") + g.name);
        EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), steps + 1) << "not one undo step";
        EXPECT_EQ(canvas_looks::WindowRegionPaints() > before, g.inPart)
            << (g.inPart ? "painted whole" : "painted in part");
    }
    view.SetCurrentPage(page);
    ASSERT_EQ(view.CurrentContainer(), page);
    for (int undo = 0; doc.NextUndo() && undo < 40; ++undo) {
        SCOPED_TRACE("undo " + std::to_string(undo + 1));
        d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
        ExpectCanvasAsReference(view, "after an Undo");
    }
    EXPECT_FALSE(doc.NextUndo()) << "the steps were not all undone";
    // (the designer's own checker compared the window after each edit's end as well)
    EXPECT_GE(d.checker.checks, std::size(gestures)) << "the edits' ends were not checked";
}

// After an arrow press the next paint of the page draws again only what moved: every other
// item's look is used as it was.
TEST(WindowRegions, AfterAnArrowPressTheNextPaintReusesTheLooksOfWhatDidNotMove)
{
    // on the page, and inside an entered group (whose edit the scope names for its layout:
    // that does not make the looks of what it holds stale)
    for (const bool inGroup : {false, true}) {
        SCOPED_TRACE(inGroup ? "inside an entered group" : "on the page");
        DesignerOnPage on;
        ASSERT_NE(on.page, nullptr);
        CKJView& view = *on.view;
        CKJDoc& doc = *on.doc;
        CPage* page = on.page;
        auto* group = inGroup ? static_cast<CGroupItem*>(Add(doc, *page, ITEM_GROUP, 20, 40, 520, 240, "")) : nullptr;
        CGroupItem& holder = group ? *group : *page;
        std::vector<CItem*> boxes;
        for (int i = 0; i < 6; ++i) {
            boxes.push_back(Add(doc, holder, ITEM_PARAGRAPH, 20 + (i % 3) * 150, 20 + (i / 3) * 90, 130, 70,
                                "Words of a paragraph that wrap"));
        }
        page->LayoutChildren();
        doc.ClearUndo();
        ScrollToShow(view, group ? *static_cast<CItem*>(group) : *boxes.front());
        Hands hands{view};
        if (group) {
            hands.DoubleClick(*group);
            ASSERT_EQ(view.CurrentContainer(), group) << "the group is not entered";
        }
        hands.Click(*boxes.front());
        kept_state::Set(KeptState::PageLooks, false); // (the items' own looks are counted)
        for (int i = 0; i < 3; ++i)
            view.RenderClient(); // every look taken
        const canvas_looks::Statistics before = canvas_looks::Counters();
        hands.Key(Qt::Key_Right); // (and the window's paint)
        ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), 1u) << "the arrow press made no step";
        const canvas_looks::Statistics painted = canvas_looks::Counters();
        view.RenderClient();
        const canvas_looks::Statistics after = canvas_looks::Counters();
        EXPECT_GE(after.reused - painted.reused, boxes.size() - 1)
            << "the looks of the items that stayed were not used";
        // only the item moved is drawn anew (its look taken again), by the window's paint
        // or the next
        EXPECT_LE(after.taken - before.taken, 1u) << "the looks of the items that stayed were taken again";
        ExpectCanvasAsReference(view, "after the arrow press");
        kept_state::Set(KeptState::PageLooks, true);
    }
}

// Whether the view was asked to paint all of itself since it was last cleared.
class WholePaints : public QObject {
public:
    explicit WholePaints(CKJView& view) : m_view(view) { view.installEventFilter(this); }
    ~WholePaints() override { m_view.removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && watched == &m_view) {
            const CSize client = m_view.GetClientSize();
            seen = seen || static_cast<QPaintEvent*>(e)->rect().contains(QRect(0, 0, client.cx, client.cy));
        }
        return QObject::eventFilter(watched, e);
    }

private:
    CKJView& m_view;
};

// Every kind an item can be made of, as a page holds it (not the page, nor its bands).
std::vector<int> EveryPlacedKind()
{
    std::vector<int> kinds;
    for (const ItemTypeRow& row : ItemTypeRows())
        if (row.make && row.type != ITEM_PAGE && row.type != ITEM_HEADER_FOOTER)
            kinds.push_back(row.type);
    return kinds;
}

// An item of the kind on the page, filled where it can be, as the rows below measure it.
CItem* AddOfKind(CKJDoc& doc, CPage& page, int kind, int x, int y)
{
    CItem* item = Add(doc, page, kind, x, y, 150, 100, "Words of the item");
    if (item->m_pFill)
        item->m_pFill->m_crColor = RGB(20, 90, 200);
    return item;
}

QImage ReferencePaint(CKJView& view)
{
    const kept_state::CReferencePaint off;
    return view.RenderClient().convertToFormat(QImage::Format_RGB32);
}

// Where an item can draw (its reach, which the region of an edit is made of) holds every
// pixel it draws, for every kind whose reach is known (the others are drawn whole).
TEST(WindowRegions, EveryKindsReachHoldsEveryPixelItDraws)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    const CPoint place(60, 80);
    ScrollToShow(view, place);
    const QImage without = ReferencePaint(view);
    std::size_t measured = 0;
    for (int kind : EveryPlacedKind()) {
        SCOPED_TRACE(std::string("kind ") + GetItemTypeName(kind) + " (" + std::to_string(kind) + ")");
        CItem* item = AddOfKind(doc, *page, kind, place.x, place.y);
        Settle(doc, *page);
        const std::optional<CRect> ink = CanvasInkBox(*item);
        const QImage with = ReferencePaint(view);
        const CPoint at = view.PageToClient(CPoint(item->m_nX, item->m_nY));
        delete page->DetachChild(item);
        Settle(doc, *page);
        ASSERT_EQ(with.size(), without.size());
        if (!ink)
            continue;
        ++measured;
        const QRect reach(at.x + ink->left, at.y + ink->top, ink->Width(), ink->Height());
        QRect drawn;
        for (int y = 0; y < with.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
            for (int x = 0; x < with.width(); ++x)
                if (a[x] != b[x])
                    drawn |= QRect(x, y, 1, 1);
        }
        EXPECT_FALSE(drawn.isEmpty()) << "the item drew nothing";
        EXPECT_TRUE(reach.contains(drawn))
            << "drawn from (" << drawn.left() << ", " << drawn.top() << ") to (" << drawn.right() << ", "
            << drawn.bottom() << "), its reach from (" << reach.left() << ", " << reach.top() << ") to ("
            << reach.right() << ", " << reach.bottom() << ")";
    }
    EXPECT_EQ(measured, EveryPlacedKind().size()) << "kinds had no reach to measure";
}

// With nothing selected (no handles' box to widen it) the region of an edit is exactly where
// the items stood and stand: every kind (among them those that draw a pixel past their box),
// moved, grown and shrunk through named edits, shows the reference paint after each, and
// paints in part where its reach is known.
TEST(WindowRegions, WithNothingSelectedTheRegionReachesEveryPixelTheItemsDraw)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    const std::vector<int> kinds = EveryPlacedKind();
    std::vector<CItem*> items;
    // (one to a window's height: the kinds drawn at every change, a menu or a picture's
    // clone, are not in view beside another)
    for (std::size_t i = 0; i < kinds.size(); ++i)
        items.push_back(AddOfKind(doc, *page, kinds[i], 40, 60 + int(i) * 800));
    Settle(doc, *page);
    const struct {
        const char* name;
        int dx, dy, dw, dh;
    } changes[] = {{"moved right and down", 3, 2, 0, 0},
                   {"moved left and up", -3, -2, 0, 0},
                   {"grown", 0, 0, 2, 3},
                   {"shrunk", 0, 0, -2, -3}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        CItem* item = items[i];
        SCOPED_TRACE(std::string("kind ") + GetItemTypeName(kinds[i]) + " (" + std::to_string(kinds[i]) + ")");
        ScrollToShow(view, *item);
        ExpectCanvasAsReference(view, "after the scroll");
        for (const auto& c : changes) {
            SCOPED_TRACE(c.name);
            for (const auto& child : page->GetChildren())
                ASSERT_FALSE(child->m_bSelected) << "an item is selected: its handles widen the region";
            WholePaints whole(view);
            {
                CEditScope scope(doc, page, page, nullptr, "Edit");
                scope.Touch(item);
                item->m_nX += c.dx;
                item->m_nY += c.dy;
                item->m_nWidth += c.dw;
                item->m_nHeight += c.dh;
            }
            ExpectCanvasAsReference(view, std::string("after ") + c.name);
            // (a kind that draws the same at its new size asks for no paint at all)
            if (CanvasInkBox(*item)) {
                EXPECT_FALSE(whole.seen) << "painted whole";
            }
        }
    }
}

// The region the view was asked to paint since it was last cleared.
class PaintedRegions : public QObject {
public:
    explicit PaintedRegions(CKJView& view) : m_view(view) { view.installEventFilter(this); }
    ~PaintedRegions() override { m_view.removeEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && watched == &m_view)
            painted |= static_cast<QPaintEvent*>(e)->region();
        return QObject::eventFilter(watched, e);
    }

private:
    CKJView& m_view;
};

// Two items far apart changed by one edit repaint two small areas, not the box around both:
// the window paints where each stood and stands, draws nothing again of a menu, a category
// list and a picture's clone in view (none of them shows what changed), and shows the
// reference paint.
TEST(WindowRegions, TwoItemsFarApartRepaintTwoSmallAreas)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    ScrollToShow(view, CPoint(20, 40));
    // (placed by where the window shows them: two corners of the view, the others between)
    const CSize size = view.GetClientSize();
    const auto at = [&](double fx, double fy) {
        return view.ClientToPage(CPoint(int(size.cx * fx), int(size.cy * fy)));
    };
    const CPoint a = at(0.1, 0.15), b = at(0.75, 0.75), m = at(0.35, 0.3), c = at(0.55, 0.3), s = at(0.35, 0.55),
                 k = at(0.55, 0.55);
    CItem* left = Add(doc, *page, ITEM_GROUP, a.x, a.y, 80, 50, "");
    left->m_pFill->m_crColor = RGB(200, 40, 40);
    CItem* right = Add(doc, *page, ITEM_GROUP, b.x, b.y, 80, 50, "");
    right->m_pFill->m_crColor = RGB(40, 40, 200);
    CItem* menu = AddOfKind(doc, *page, ITEM_MENU, m.x, m.y);
    CItem* categories = AddOfKind(doc, *page, ITEM_CATEGORIES, c.x, c.y);
    auto* source = static_cast<CImageItemBase*>(Add(doc, *page, ITEM_ARTISTIC_TEXT, s.x, s.y, 120, 50, "Shown"));
    source->Render(0);
    auto* clone = static_cast<CImageCloneItem*>(Add(doc, *page, ITEM_IMAGE_CLONE, k.x, k.y, 120, 50, ""));
    clone->m_pSource = source;
    clone->m_nSourceId = source->m_nSerial;
    Settle(doc, *page);
    canvas_looks::Invalidate(); // (added outside an edit)
    view.update();
    const QRect client(0, 0, view.GetClientSize().cx, view.GetClientSize().cy);
    const auto shownAt = [&](const CItem& item) {
        const CPoint at = view.PageToClient(CPoint(item.m_nX, item.m_nY));
        return QRect(at.x, at.y, item.m_nWidth, item.m_nHeight);
    };
    for (const CItem* item : std::initializer_list<const CItem*>{left, right, menu, categories, clone})
        ASSERT_TRUE(client.contains(shownAt(*item))) << GetItemTypeName(item->m_nType) << " is out of view";
    ExpectCanvasAsReference(view, "before the edit");
    PaintedRegions regions(view);
    {
        CEditScope scope(doc, page, page, nullptr, "Edit");
        scope.Touch(left);
        scope.Touch(right);
        left->m_nX += 3;
        right->m_nY += 2;
    }
    ExpectCanvasAsReference(view, "after the edit");
    const QRegion& painted = regions.painted;
    ASSERT_FALSE(painted.isEmpty()) << "nothing was painted";
    for (const CItem* item : {left, right})
        EXPECT_TRUE(painted.contains(shownAt(*item))) << GetItemTypeName(item->m_nType) << "'s new place not painted";
    for (const CItem* item : std::initializer_list<const CItem*>{menu, categories, clone})
        EXPECT_FALSE(painted.intersects(shownAt(*item))) << GetItemTypeName(item->m_nType) << " was drawn again";
    // between the two: nothing of the box around them
    const QRect between = shownAt(*left).united(shownAt(*right));
    EXPECT_FALSE(painted.contains(between.center())) << "the box around both was painted";
    std::int64_t area = 0;
    for (const QRect& r : painted)
        area += std::int64_t(r.width()) * r.height();
    EXPECT_LT(area, std::int64_t(between.width()) * between.height() / 8) << "painted more than where they stand";
}

// Among many items, the gestures that take items out of the page's order, put them into it or
// move them in it (a run of items deleted, items deleted here and there, one sent to the back
// over another, a paste) and the Undo of each paint in part, and the window is the reference.
TEST(WindowRegions, ItemsTakenOutPutInAndReorderedAmongManyPaintInPartAsTheReference)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    // sixty boxes in rows of ten, each its own colour, and one over the first of them
    std::vector<int> serials;
    for (int i = 0; i < 60; ++i) {
        CItem* box = Add(doc, *page, ITEM_GROUP, 40 + (i % 10) * 36, 60 + (i / 10) * 26, 32, 22, "");
        box->m_pFill->m_crColor = RGB(40 + (i * 37) % 200, 60 + (i * 53) % 180, 80 + (i * 29) % 160);
        serials.push_back(box->m_nSerial);
    }
    CItem* over = Add(doc, *page, ITEM_GROUP, 52, 66, 40, 30, "");
    over->m_pFill->m_crColor = RGB(250, 220, 0);
    const int overSerial = over->m_nSerial;
    Settle(doc, *page);
    ScrollToShow(view, CPoint(20, 40));
    ExpectCanvasAsReference(view, "before the gestures");
    Hands hands{view};
    const auto select = [&](const std::vector<int>& chosen) {
        view.DeselectAll();
        for (const int serial : chosen)
            if (CItem* item = doc.FindItemById(serial))
                view.SelectItem(item);
    };
    const auto of = [&](int from, int to, int every) {
        std::vector<int> chosen;
        for (int i = from; i < to; i += every)
            chosen.push_back(serials[std::size_t(i)]);
        return chosen;
    };
    const struct {
        const char* name;
        std::vector<int> selected;
        std::function<void()> gesture;
    } gestures[] = {
        {"Delete of twelve items in a row", of(10, 22, 1), [&] { hands.Key(Qt::Key_Delete); }},
        {"Delete of every third item", of(0, 30, 3), [&] { hands.Key(Qt::Key_Delete); }},
        {"Send to Back of the item over another",
         {overSerial},
         [&] {
             on.d.app.MainFrame()->SendCommand(ID_ARRANGE_SEND_TO_BACK);
             QCoreApplication::processEvents();
         }},
        {"Paste of five items", of(40, 45, 1),
         [&] {
             hands.Key(Qt::Key_C, Qt::ControlModifier);
             hands.Key(Qt::Key_V, Qt::ControlModifier);
         }},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        select(g.selected);
        ExpectCanvasAsReference(view, std::string("before ") + g.name); // (the look taken with the selection)
        CDataBlock before;
        CKJDoc::WriteSnapshot(*page, before);
        const std::size_t steps = doc.UndoRecordsForTests().GetCount();
        std::uint64_t regions = canvas_looks::WindowRegionPaints();
        g.gesture();
        ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), steps + 1) << "not one undo step";
        ExpectCanvasAsReference(view, std::string("after ") + g.name);
        EXPECT_GT(canvas_looks::WindowRegionPaints(), regions) << "painted the window whole";
        regions = canvas_looks::WindowRegionPaints();
        on.d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
        QCoreApplication::processEvents();
        ExpectCanvasAsReference(view, std::string("after the Undo of ") + g.name);
        EXPECT_GT(canvas_looks::WindowRegionPaints(), regions) << "the Undo painted the window whole";
        EXPECT_TRUE(PageIs(*page, before)) << "not the page before the gesture";
    }
}

// The Undo of a gesture on the page shown puts back only what the gesture changed: every other
// item of the page stays the object it was (with its rendered picture and its look), the
// project is the one before the gesture, and the window paints in part, as the reference.
TEST(WindowRegions, TheUndoOfAGestureOnThePageKeepsEveryOtherItemAndPaintsInPart)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    CItem* box = AddRedBox(doc, *page);
    CItem* art = Add(doc, *page, ITEM_ARTISTIC_TEXT, 200, 60, 220, 60, "Drawn once");
    Add(doc, *page, ITEM_PARAGRAPH, 200, 160, 220, 80, "Words that wrap on the page");
    CItem* doomed = Add(doc, *page, ITEM_HEADING, 40, 260, 300, 40, "Deleted");
    Settle(doc, *page);
    ScrollToShow(view, *box);
    const int boxSerial = box->m_nSerial, artSerial = art->m_nSerial, doomedSerial = doomed->m_nSerial;
    Hands hands{view};
    CPoint dropAt;
    const struct {
        const char* name;
        std::function<void()> ready, gesture;
        int changed; // the serial of the item the gesture changes (the others stay the objects they are)
    } gestures[] = {
        {"an arrow key", [&] { hands.Click(*box); }, [&] { hands.Key(Qt::Key_Right); }, boxSerial},
        {"a drag's drop",
         [&] {
             dropAt = CPoint(box->m_nX + 30, box->m_nY + 24);
             hands.DragTo(CPoint(box->m_nX + 4, box->m_nY + 4), dropAt);
         },
         [&] { hands.Release(dropAt); }, boxSerial},
        {"Delete", [&] { hands.Click(*doomed); }, [&] { hands.Key(Qt::Key_Delete); }, doomedSerial},
        {"Paste",
         [&] {
             hands.Click(*box);
             hands.Key(Qt::Key_C, Qt::ControlModifier);
         },
         [&] { hands.Key(Qt::Key_V, Qt::ControlModifier); }, boxSerial}, // (it was selected: the Undo selects it again)
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        g.ready();
        CDataBlock before; // (the counters of serials drawn are not given back)
        CKJDoc::WriteSnapshot(*page, before);
        std::map<int, const CItem*> objects; // by serial
        for (const auto& child : page->GetChildren())
            objects.emplace(child->m_nSerial, child.get());
        const std::size_t steps = doc.UndoRecordsForTests().GetCount();
        g.gesture();
        ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), steps + 1) << "not one undo step";
        ExpectCanvasAsReference(view, std::string("after ") + g.name);
        const std::uint64_t regions = canvas_looks::WindowRegionPaints();
        on.d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
        // no picture of the page is to be rendered again (the gesture changed none)
        int pending = 0;
        for (const auto& child : page->GetChildren())
            if (const auto* drawn = dynamic_cast<const CImageItemBase*>(child.get()))
                pending += drawn->IsRenderPending();
        EXPECT_EQ(pending, 0) << "the Undo made pictures it did not change to be rendered again";
        QCoreApplication::processEvents();
        ExpectCanvasAsReference(view, std::string("after the Undo of ") + g.name);
        EXPECT_GT(canvas_looks::WindowRegionPaints(), regions) << "the Undo painted the window whole";
        EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), steps);
        EXPECT_TRUE(PageIs(*page, before)) << "not the page before the gesture";
        ASSERT_EQ(page->GetChildCount(), int(objects.size()));
        for (const auto& child : page->GetChildren()) {
            if (child->m_nSerial != g.changed) {
                EXPECT_EQ(child.get(), objects[child->m_nSerial])
                    << GetItemTypeName(child->m_nType) << " was read anew, left alone by the gesture";
            }
        }
        EXPECT_EQ(doc.FindItemById(artSerial), art) << "the artistic text was read anew (its picture rendered again)";
        box = doc.FindItemById(boxSerial);
        doomed = doc.FindItemById(doomedSerial);
        ASSERT_TRUE(box && doomed);
    }
}

// Inside an entered form and an entered group: the Undo of an arrow press and of a Delete
// there keeps the box the object the window shows entered, and every item the gesture left
// alone the object it was (an artistic text's picture is not rendered again); the window
// paints in part, as the reference paint.
TEST(WindowRegions, TheUndoOfAGestureInsideABoxKeepsTheBoxAndItsOtherItemsAndPaintsInPart)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    AddRedBox(doc, *page);
    auto* form = static_cast<CGroupItem*>(Add(doc, *page, ITEM_FORM, 40, 120, 320, 200, ""));
    auto* group = static_cast<CGroupItem*>(Add(doc, *page, ITEM_GROUP, 400, 120, 320, 200, ""));
    group->m_pFill->m_crColor = RGB(220, 230, 250);
    for (CGroupItem* box : {form, group}) {
        Add(doc, *box, ITEM_INPUT_FIELD, 20, 20, 150, 24, "");
        Add(doc, *box, ITEM_ARTISTIC_TEXT, 20, 60, 200, 50, "Kept");
        Add(doc, *box, ITEM_SUBMIT_BUTTON, 20, 130, 90, 28, "Send");
    }
    Settle(doc, *page);
    ScrollToShow(view, *form);
    Hands hands{view};
    for (CGroupItem* box : {form, group}) {
        SCOPED_TRACE(GetItemTypeName(box->m_nType));
        hands.Key(Qt::Key_Escape);
        view.SetCurrentPage(page);
        hands.DoubleClick(*box);
        ASSERT_EQ(view.CurrentContainer(), box) << "the box is not entered";
        CItem* moved = box->GetChild(0);
        CItem* doomed = box->GetChild(2);
        const int artSerial = box->GetChild(1)->m_nSerial;
        // (the first edits in what the window shows anew paint whole: its look is had by the
        // third paint there)
        hands.ThereAndBack(*moved, Qt::Key_Left, Qt::Key_Right);
        const struct {
            const char* name;
            CItem* item;
            int key;
        } gestures[] = {{"an arrow key", moved, Qt::Key_Right}, {"Delete", doomed, Qt::Key_Delete}};
        for (const auto& g : gestures) {
            SCOPED_TRACE(g.name);
            hands.Click(*g.item);
            const int changed = g.item->m_nSerial;
            CDataBlock before;
            CKJDoc::WriteSnapshot(*box, before);
            std::map<int, const CItem*> objects; // by serial
            for (const auto& child : box->GetChildren())
                objects.emplace(child->m_nSerial, child.get());
            const std::size_t steps = doc.UndoRecordsForTests().GetCount();
            hands.Key(g.key);
            ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), steps + 1) << "not one undo step";
            ExpectCanvasAsReference(view, std::string("after ") + g.name);
            const std::uint64_t regions = canvas_looks::WindowRegionPaints();
            on.d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
            QCoreApplication::processEvents();
            ExpectCanvasAsReference(view, std::string("after the Undo of ") + g.name);
            EXPECT_GT(canvas_looks::WindowRegionPaints(), regions) << "the Undo painted the window whole";
            ASSERT_EQ(view.CurrentContainer(), box) << "the window no longer shows the box entered";
            EXPECT_TRUE(PageIs(*box, before)) << "not the box before the gesture";
            ASSERT_EQ(box->GetChildCount(), int(objects.size()));
            for (const auto& child : box->GetChildren())
                if (child->m_nSerial != changed) {
                    EXPECT_EQ(child.get(), objects[child->m_nSerial])
                        << GetItemTypeName(child->m_nType) << " was read anew, left alone by the gesture";
                }
            const auto* art = dynamic_cast<const CImageItemBase*>(doc.FindItemById(artSerial));
            ASSERT_NE(art, nullptr);
            EXPECT_FALSE(art->IsRenderPending()) << "the artistic text's picture is to be rendered again";
            moved = box->GetChild(0);
            doomed = box->GetChild(2);
        }
    }
}

// In an entered group that flows on the page, arrow presses on three of its forty items,
// then their Undos in turn: no layout measures anew the items a press left alone, so each
// press's record takes their bytes from the record before (only the items the press or its
// click changed are written), no Undo writes an item again to find it as its record holds
// it but those the steps moved, and no picture waits for a render; the group is as before
// and the window as the reference paint.
TEST(WindowRegions, ArrowPressesInAGroupInTheFlowAndTheirUndosLeaveItsOtherItemsAlone)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    auto* group = static_cast<CGroupItem*>(Add(doc, *page, ITEM_GROUP, 0, 0, 680, 800, ""));
    group->m_bPositioned = 0;
    const int kinds[] = {ITEM_TEXT, ITEM_PARAGRAPH, ITEM_SHAPE, ITEM_ARTISTIC_TEXT, ITEM_INPUT_FIELD};
    constexpr int kItems = 40, kCell = 110;
    std::vector<CItem*> items;
    for (int i = 0; i < kItems; ++i)
        items.push_back(
            Add(doc, *group, kinds[i % std::size(kinds)], 10 + (i % 6) * kCell, 10 + (i / 6) * kCell, 60, 50, "Aa"));
    Settle(doc, *page);
    ScrollToShow(view, *group);
    // (the pictures rendered, then laid out again: each as big as its picture, as opening shows)
    ExpectCanvasAsReference(view, "before the presses");
    Settle(doc, *page);
    Hands hands{view};
    hands.DoubleClick(*group);
    ASSERT_EQ(view.CurrentContainer(), group) << "the group is not entered";
    hands.ThereAndBack(*items[1], Qt::Key_Left, Qt::Key_Right);
    const std::size_t pressed[] = {9, 18, 27};
    hands.Click(*items[pressed[0]]);
    CDataBlock before;
    CKJDoc::WriteSnapshot(*group, before);
    std::map<int, const CItem*> objects; // by serial
    for (const auto& child : group->GetChildren())
        objects.emplace(child->m_nSerial, child.get());
    const std::size_t steps = doc.UndoRecordsForTests().GetCount();
    shared_snapshots::ResetCounts();
    for (std::size_t at : pressed) {
        hands.Click(*items[at]);
        hands.Key(Qt::Key_Right);
    }
    ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), steps + std::size(pressed)) << "not one step each";
    const shared_snapshots::Totals presses = shared_snapshots::Counts();
    ASSERT_GT(presses.records, 0u) << "no record was made from the one before";
    // (the item the press before moved, the one clicked and the one the click left)
    EXPECT_LE(presses.written, 3 * presses.records) << "items the presses left alone were written anew";
    ExpectCanvasAsReference(view, "after the presses");
    shared_snapshots::ResetCounts();
    for (std::size_t n = 0; n < std::size(pressed); ++n)
        on.d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
    QCoreApplication::processEvents();
    // (each Undo may write the items the steps undone by then moved: 1 + 2 + 3)
    EXPECT_LE(shared_snapshots::Counts().compared, 6u) << "the Undos wrote items again to compare them";
    int pending = 0;
    for (const auto& child : group->GetChildren())
        if (const auto* picture = dynamic_cast<const CImageItemBase*>(child.get()))
            pending += picture->IsRenderPending();
    EXPECT_EQ(pending, 0) << "pictures the steps did not change wait to be rendered again";
    ASSERT_EQ(view.CurrentContainer(), group) << "the window no longer shows the group entered";
    EXPECT_TRUE(PageIs(*group, before)) << "not the group before the presses";
    for (const auto& child : group->GetChildren()) {
        const bool moved = std::any_of(std::begin(pressed), std::end(pressed),
                                       [&](std::size_t at) { return objects[child->m_nSerial] == items[at]; });
        if (!moved) {
            EXPECT_EQ(child.get(), objects[child->m_nSerial])
                << GetItemTypeName(child->m_nType) << " was read anew, left alone by the presses";
        }
    }
    ExpectCanvasAsReference(view, "after the Undos");
}

// A thousand items of fifteen kinds (pictures among them) in 22 x 30 cells, 40 to a row, on
// the page, in that order.
constexpr int kThousandCellW = 22, kThousandCellH = 30;
std::vector<CItem*> AddThousandItems(CKJDoc& doc, CPage& page)
{
    const int kinds[] = {ITEM_TEXT,  ITEM_PARAGRAPH,     ITEM_LINK,          ITEM_GROUP,       ITEM_HEADING,
                         ITEM_SHAPE, ITEM_ARTISTIC_TEXT, ITEM_SUBMIT_BUTTON, ITEM_INPUT_FIELD, ITEM_CHECK_BOX,
                         ITEM_LINK,  ITEM_ARTISTIC_TEXT, ITEM_TEXT_AREA,     ITEM_LIST,        ITEM_SHAPE};
    constexpr int kItems = 1000, kColumns = 40;
    page.m_nHeight = std::max(page.m_nHeight, (kItems / kColumns + 1) * kThousandCellH);
    std::vector<CItem*> added;
    for (int i = 0; i < kItems; ++i)
        added.push_back(Add(doc, page, kinds[i % std::size(kinds)], (i % kColumns) * kThousandCellW,
                            (i / kColumns) * kThousandCellH, kThousandCellW - 2, kThousandCellH - 2, "Aa"));
    return added;
}

// At a thousand items of every kind an arrow press's Undo renders no picture again: every
// drawn item but the one moved stays the object it was, none of them waits for a render, and
// the window paints in part, as the reference paint.
TEST(WindowRegions, TheUndoOfAnArrowPressAtAThousandItemsRendersNoPictureAgain)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    const std::vector<CItem*> added = AddThousandItems(doc, *page);
    Settle(doc, *page);
    CItem* moved = added[6]; // an artistic text
    ASSERT_EQ(moved->m_nType, ITEM_ARTISTIC_TEXT);
    ScrollToShow(view, *added.front());
    ExpectCanvasAsReference(view, "before the arrow press"); // (every picture shown rendered)
    Hands hands{view};
    hands.Click(*moved);
    hands.Key(Qt::Key_Right);
    ExpectCanvasAsReference(view, "after the arrow press");
    std::map<int, const CItem*> objects; // by serial
    for (const auto& child : page->GetChildren())
        objects.emplace(child->m_nSerial, child.get());
    const int movedSerial = moved->m_nSerial;
    const std::uint64_t regions = canvas_looks::WindowRegionPaints();
    on.d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
    int pending = 0, readAnew = 0, drawn = 0;
    for (const auto& child : page->GetChildren()) {
        if (const auto* picture = dynamic_cast<const CImageItemBase*>(child.get())) {
            ++drawn;
            pending += picture->IsRenderPending();
        }
        if (child->m_nSerial != movedSerial && objects[child->m_nSerial] != child.get())
            ++readAnew;
    }
    EXPECT_GT(drawn, int(added.size()) / 10);
    EXPECT_EQ(pending, 0) << "pictures the step did not change wait to be rendered again";
    EXPECT_EQ(readAnew, 0) << "items the step left alone were read anew";
    QCoreApplication::processEvents();
    ExpectCanvasAsReference(view, "after the Undo");
    EXPECT_GT(canvas_looks::WindowRegionPaints(), regions) << "the Undo painted the window whole";
}

// Three steps undone in turn, each an arrow press on another item of a thousand, after the
// Delete of an item an Image Clone shows (the clone goes with it) and its Undo: each Undo
// reads back only the items its step changed (and those an Undo before it read back, whose
// selection it gave back), every other item stays the object it was, no picture waits for a
// render (those read again take their pictures from the objects they replace), the window paints in part, as the reference paint, and the page holds
// the items of before, the clone showing its source again.
TEST(WindowRegions, EveryUndoInTurnReadsBackOnlyWhatItsStepChanged)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    const std::vector<CItem*> added = AddThousandItems(doc, *page);
    // (each below the page's own flowing heading, which a click near the top would hit)
    CItem* shown = added[216]; // an artistic text
    ASSERT_EQ(shown->m_nType, ITEM_ARTISTIC_TEXT);
    auto* clone = static_cast<CImageCloneItem*>(
        Add(doc, *page, ITEM_IMAGE_CLONE, 10 * kThousandCellW, 3 * kThousandCellH, 60, 40, ""));
    clone->m_nSourceId = shown->m_nSerial;
    doc.UpdateItemLinks();
    ASSERT_EQ(clone->m_pSource, shown);
    const int cloneSerial = clone->m_nSerial;
    Settle(doc, *page);
    ScrollToShow(view, *added.front());
    ExpectCanvasAsReference(view, "before the steps"); // (every picture shown rendered)
    std::set<int> serials;
    for (const auto& child : page->GetChildren())
        serials.insert(child->m_nSerial);
    Hands hands{view};
    const int steps[] = {201, 200, 211};   // an artistic text, a shape, a paragraph
    std::vector<std::vector<int>> stepped; // the serials each step changed
    for (int at : steps) {
        hands.Click(*added[std::size_t(at)]);
        hands.Key(Qt::Key_Right);
        stepped.push_back({added[std::size_t(at)]->m_nSerial});
    }
    hands.Click(*shown);
    const int shownSerial = shown->m_nSerial;
    hands.Key(Qt::Key_Delete);
    ASSERT_EQ(doc.FindItemById(shownSerial), nullptr) << "the Delete did not take the item";
    ASSERT_EQ(doc.FindItemById(cloneSerial), nullptr) << "the clone of the item deleted stayed";
    stepped.push_back({shownSerial, cloneSerial});
    ExpectCanvasAsReference(view, "after the steps");
    ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), stepped.size()) << "not one step each";
    // (read anew by an Undo before, selected then: read again, their pictures kept)
    std::set<int> readBack;
    for (std::size_t n = stepped.size(); n-- > 0;) {
        SCOPED_TRACE("the Undo of step " + std::to_string(n + 1));
        std::map<int, const CItem*> objects; // by serial
        for (const auto& child : page->GetChildren())
            objects.emplace(child->m_nSerial, child.get());
        const std::uint64_t regions = canvas_looks::WindowRegionPaints();
        on.d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
        int pending = 0, readAnew = 0;
        for (const auto& child : page->GetChildren()) {
            const int serial = child->m_nSerial;
            const bool own = std::find(stepped[n].begin(), stepped[n].end(), serial) != stepped[n].end();
            const bool anew = objects[serial] != child.get();
            const auto* picture = dynamic_cast<const CImageItemBase*>(child.get());
            if (picture && picture->IsRenderPending())
                ++pending;
            if (anew && !own && !readBack.count(serial))
                ++readAnew;
            if (anew)
                readBack.insert(serial);
        }
        EXPECT_EQ(pending, 0) << "pictures no step changed wait to be rendered again";
        EXPECT_EQ(readAnew, 0) << "items no step changed were read anew";
        QCoreApplication::processEvents();
        ExpectCanvasAsReference(view, "after the Undo");
        EXPECT_GT(canvas_looks::WindowRegionPaints(), regions) << "the Undo painted the window whole";
    }
    std::set<int> serialsNow;
    for (const auto& child : page->GetChildren())
        serialsNow.insert(child->m_nSerial);
    EXPECT_EQ(serialsNow, serials) << "the Undos gave back other items";
    const auto* cloneNow = dynamic_cast<const CImageCloneItem*>(doc.FindItemById(cloneSerial));
    ASSERT_NE(cloneNow, nullptr);
    EXPECT_EQ(cloneNow->m_pSource, doc.FindItemById(shownSerial)) << "the clone shows another source";
}

// The red box, a shape beside it (shape) and a paragraph under it on the page, laid out with
// no step, the view scrolled to show them; gives the box.
CItem* RedBoxAndWordsInView(CKJDoc& doc, CPage& page, CKJView& view, bool shape)
{
    CItem* box = AddRedBox(doc, page);
    if (shape)
        Add(doc, page, ITEM_SHAPE, 240, 80, 90, 90, "");
    Add(doc, page, ITEM_PARAGRAPH, 40, 200, 300, 60, "Words that stay where they are");
    Settle(doc, page);
    ScrollToShow(view, *box);
    return box;
}

// An arrow press after a drag of the same item and the drag's Undo (the item read anew)
// paints in part, as the reference, and two Undos give the page of before.
TEST(WindowRegions, AnArrowPressAfterADragsUndoPaintsInPart)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    CItem* box = RedBoxAndWordsInView(doc, *page, view, true);
    const int boxSerial = box->m_nSerial;
    ExpectCanvasAsReference(view, "before the run");
    CDataBlock before;
    CKJDoc::WriteSnapshot(*page, before);
    Hands hands{view};
    hands.Click(*box);
    hands.Key(Qt::Key_Right);
    hands.Key(Qt::Key_Right); // (the third paint there has the page's look)
    // another step between (a drag of the same item), and its Undo
    const CPoint dropAt(box->m_nX + 30, box->m_nY + 20);
    hands.DragTo(CPoint(box->m_nX + 4, box->m_nY + 4), dropAt);
    hands.Release(dropAt);
    on.d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
    ExpectCanvasAsReference(view, "after the other step's Undo");
    ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), 1u) << "the run is not one step";
    box = doc.FindItemById(boxSerial); // (read anew by the Undo)
    ASSERT_TRUE(box && box->m_bSelected);
    const std::uint64_t regions = canvas_looks::WindowRegionPaints();
    hands.Key(Qt::Key_Down);
    ExpectCanvasAsReference(view, "after the press");
    EXPECT_GT(canvas_looks::WindowRegionPaints(), regions) << "the press painted the window whole";
    ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), 2u) << "not a step of its own (a drag ends a run)";
    for (int i = 0; i < 2; ++i) {
        on.d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
        ExpectCanvasAsReference(view, "after an Undo");
    }
    for (auto& child : page->GetChildren())
        child->m_bSelected = 0; // (as before the run)
    EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), 0u);
    EXPECT_TRUE(PageIs(*page, before)) << "not the page before the press and the drag";
}

// Another project opened between an arrow press and its Undo (its pages laid out as it
// opens) leaves this window's looks standing: the Undo paints in part, as the reference.
TEST(WindowRegions, AnotherProjectOpenedBeforeAnUndoLeavesItPaintingInPart)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    CKJView& view = *on.view;
    CItem* box = RedBoxAndWordsInView(*on.doc, *on.page, view, false);
    QTemporaryDir dir;
    const CString other = CString::FromQString(dir.filePath(QStringLiteral("other.kjproj")));
    {
        CKJDoc made;
        ASSERT_TRUE(made.OnNewDocument());
        Add(made, *made.m_pages.front(), ITEM_PARAGRAPH, 40, 40, 300, 60, "Another project's words");
        ASSERT_TRUE(made.OnSaveDocument(other));
    }
    Hands hands{view};
    hands.Click(*box);
    hands.Key(Qt::Key_Right);
    hands.Key(Qt::Key_Right); // (the third paint there has the page's look)
    view.EndArrowRun();
    hands.Key(Qt::Key_Right);
    ExpectCanvasAsReference(view, "after the press");
    CKJDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(other));
    const std::uint64_t regions = canvas_looks::WindowRegionPaints();
    on.d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
    QCoreApplication::processEvents();
    ExpectCanvasAsReference(view, "after the Undo");
    EXPECT_GT(canvas_looks::WindowRegionPaints(), regions) << "the Undo painted the window whole";
}

// An Image grown by its bottom-right handle and the resize undone: the window shows the
// reference paint after each, also where the grown picture stood before the Undo (it kept a
// box of the grown picture's blue there), the view scrolled or not, the looks weighed or not.
TEST(WindowRegions, TheUndoOfAResizedImageIsTheReference)
{
    for (const bool scrolled : {false, true}) {
        for (const bool weighed : {false, true}) {
            SCOPED_TRACE(::testing::Message() << (scrolled ? "scrolled" : "not scrolled") << ", "
                                              << (weighed ? "looks weighed" : "looks kept"));
            DesignerOnPage on;
            ASSERT_NE(on.page, nullptr);
            canvas_looks::SetWeighing(weighed);
            on.d.app.MainFrame()->showMaximized();
            QCoreApplication::processEvents();
            CKJView& view = *on.view;
            CKJDoc& doc = *on.doc;
            CPage* page = on.page;
            // a page holding one item of each kind, the Image among them
            CItem* image = nullptr;
            std::vector<int> kinds = EveryPlacedKind();
            // (the Image first, at the page's top left, where the window shows it unscrolled)
            std::stable_partition(kinds.begin(), kinds.end(), [](int kind) { return kind == ITEM_IMAGE; });
            for (std::size_t i = 0; i < kinds.size(); ++i) {
                CItem* item = AddOfKind(doc, *page, kinds[i], 40 + int(i % 4) * 220, 60 + int(i / 4) * 160);
                if (kinds[i] == ITEM_IMAGE)
                    image = item;
            }
            ASSERT_NE(image, nullptr);
            // with a picture of its own, drawn over its fill
            auto& picture = static_cast<CImageItem&>(*image);
            picture.m_picture.Create(150, 100);
            picture.m_picture.FillRect(0x0020C060);
            picture.m_nRenderWidth = 150;
            picture.m_nRenderHeight = 100;
            ASSERT_TRUE(SaveItemPictureTemp(picture));
            picture.Render(0);
            picture.RecalcLayout();
            Settle(doc, *page);
            if (scrolled)
                ScrollToShow(view, *image);
            CDataBlock before;
            CKJDoc::WriteSnapshot(*page, before);
            Hands hands{view};
            hands.Click(*image);
            const CPoint grip = CornerGrip(*image);
            const CPoint to(grip.x + 200, grip.y + 150);
            hands.DragTo(grip, to);
            hands.Release(to);
            ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), 1u) << "the resize is not one step";
            ExpectCanvasAsReference(view, "after the resize");
            on.d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
            ExpectCanvasAsReference(view, "after the resize's Undo");
            for (auto& child : page->GetChildren())
                child->m_bSelected = 0;
            EXPECT_TRUE(PageIs(*page, before)) << "not the page before the resize";
        }
    }
}

// After the Undo of a step that changed only items of the page (a run of arrow presses, Delete
// of a PHP item: the page keeps its file name) the site tree keeps its nodes; after the Undo
// of a change of the page's own title it shows the title given back.
TEST(WindowRegions, TheUndoOfAnItemsStepKeepsTheSiteTreeAndAPageTitleComesBackInIt)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    QTreeWidget* tree = view.GetFrameWnd() ? view.GetFrameWnd()->GetSiteTree() : nullptr;
    ASSERT_NE(tree, nullptr);
    CItem* box = Add(doc, *page, ITEM_GROUP, 40, 60, 120, 70, "");
    page->LayoutChildren();
    doc.ClearUndo();
    view.FillSiteTree();
    ScrollToShow(view, *box);
    const QString label = GetPageTreeLabel(page).ToQString();
    const QTreeWidgetItem* node = FindNode(tree, page);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->text(0), label);

    Hands hands{view};
    hands.Click(*box);
    for (int i = 0; i < 3; ++i)
        hands.Key(Qt::Key_Right);
    ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), 1u);
    const int serial = box->m_nSerial;
    on.d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
    ASSERT_NE(doc.FindItemById(serial), nullptr);
    EXPECT_EQ(doc.FindItemById(serial)->m_nX, 40);
    EXPECT_EQ(FindNode(tree, page), node) << "the tree was filled again";
    EXPECT_EQ(FindNode(tree, page)->text(0), label);

    {
        CEditScope scope(doc, page, page, nullptr, "Title");
        page->m_title = "Another title";
    }
    view.FillSiteTree();
    ASSERT_NE(FindNode(tree, page)->text(0), label);
    on.d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
    ASSERT_NE(FindNode(tree, page), nullptr);
    EXPECT_EQ(FindNode(tree, page)->text(0), label) << "the tree shows the title undone";

    // Delete of a PHP item and its Undo, steps of the page's items: the page keeps its file
    // name (a page that ran PHP stays a PHP page), the tree its node.
    CItem* script = Add(doc, *page, ITEM_PHP, 40, 200, 120, 40, "");
    page->LayoutChildren();
    doc.ClearUndo();
    view.FillSiteTree();
    node = FindNode(tree, page);
    QCoreApplication::processEvents(); // (the window shows the page again before the click)
    hands.Click(*script);
    hands.Key(Qt::Key_Delete);
    ASSERT_EQ(doc.FindItemById(script->m_nSerial), nullptr);
    on.d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
    EXPECT_EQ(FindNode(tree, page), node) << "the tree was filled again";
    ASSERT_NE(FindNode(tree, page), nullptr);
    EXPECT_EQ(FindNode(tree, page)->text(0), label);
}

} // namespace window_region_test

namespace window_region_test {

// A group's dotted outline (a group without borders) keeps the reference's dots wherever the
// view scrolls to after Group: its kept look is drawn at an offset of either parity.
TEST(WindowRegions, AGroupsDottedOutlineAfterAScrollIsTheReference)
{
    DesignerOnPage on;
    ASSERT_NE(on.page, nullptr);
    CKJView& view = *on.view;
    CKJDoc& doc = *on.doc;
    CPage* page = on.page;
    CItem* left = Add(doc, *page, ITEM_PARAGRAPH, 41, 60, 120, 70, "Words in a group");
    CItem* right = Add(doc, *page, ITEM_SHAPE, 201, 80, 90, 90, "");
    Settle(doc, *page);
    ScrollToShow(view, *left);
    for (const auto& child : page->GetChildren())
        child->m_bSelected = child.get() == left || child.get() == right;
    on.d.app.MainFrame()->SendCommand(ID_EDIT_GROUP);
    ASSERT_EQ(page->GetChildCount() > 0 ? page->GetChild(page->GetChildCount() - 1)->m_nType : 0, ITEM_GROUP);
    ExpectCanvasAsReference(view, "after Group");
    const CPoint steps[] = {{1, 0}, {0, 1}, {1, 1}, {-1, 0}, {3, 2}, {0, 37}, {-40, 0}, {0, -40}};
    for (const CPoint& step : steps) {
        const CPoint scroll = view.GetScrollPosition();
        view.ScrollToPosition(CPoint(scroll.x + step.x, scroll.y + step.y));
        QCoreApplication::processEvents();
        ExpectCanvasAsReference(view, "after a scroll by " + std::to_string(step.x) + "," + std::to_string(step.y));
    }
}

} // namespace window_region_test
