// After an edit that changed only items of the page shown, the window repaints only where
// they stood and stand; what it shows stays the reference paint after every kind of such
// edit, after edits it must paint whole for (a band's item, also when the edit is the
// page's; the page's own fill) and after each Undo.
#include "DesignerFixture.h"

#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/KJView.h"
#include "framework/core/Colors.h"
#include "model/CanvasLooks.h"
#include "model/FillStyle.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"

#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <functional>
#include <string>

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

} // namespace

TEST(WindowRegions, EveryPaintTheWindowShowsAfterAnEditIsTheReference)
{
    // (a look whose first use is slower than drawing this small page is given back: then the
    // next edit would paint whole, and what is counted below would follow the machine's speed)
    canvas_looks::SetWeighing(false);
    struct Weighing {
        ~Weighing() { canvas_looks::SetWeighing(true); }
    } weighing;
    apptest::RunningDesigner d;
    ASSERT_NE(d.view, nullptr);
    CKJView& view = *d.view;
    CKJDoc& doc = *view.GetProject();
    CPage* page = view.CurrentPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pHeaderBand, nullptr);
    CItem* box = Add(doc, *page, ITEM_GROUP, 40, 60, 120, 70, "");
    box->m_pFill->m_crColor = RGB(200, 40, 40);
    CItem* words = Add(doc, *page, ITEM_PARAGRAPH, 200, 60, 220, 80, "Words that wrap on the page");
    CItem* heading = Add(doc, *page, ITEM_HEADING, 40, 200, 300, 40, "A heading");
    CItem* field = Add(doc, *page, ITEM_INPUT_FIELD, 460, 60, 150, 24, "");
    CItem* over = Add(doc, *page, ITEM_SHAPE, 220, 90, 90, 90, ""); // over the paragraph
    CItem* banded = Add(doc, *page->m_pHeaderBand, ITEM_PARAGRAPH, 20, 10, 200, 40, "In the band");
    page->RecalcLayout();
    page->LayoutChildren();
    page->m_pHeaderBand->RecalcLayout();
    doc.ClearUndo();
    words->m_bSelected = 1;
    view.update();
    ExpectCanvasAsReference(view, "before the edits"); // (the page's look is taken)

    const auto scoped = [&](CItem* container, CItem* item, const std::function<void()>& change) {
        CEditScope scope(doc, page, container, nullptr, "Edit");
        scope.Touch(item);
        change();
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
        {"a band's item", false,
         [&] { scoped(page->m_pHeaderBand, banded, [&] { banded->m_strText.FromUtf8("Other band words"); }); }},
        {"a band's item in an edit of the page", false,
         [&] { scoped(page, banded, [&] { banded->m_strText.FromUtf8("Band words again"); }); }},
        {"an item and the page's own fill", false,
         [&] {
             scoped(page, box, [&] {
                 box->m_nX -= 5;
                 page->m_pFill->m_crColor = RGB(250, 250, 210);
             });
         }},
        {"an item put on", true,
         [&] { scoped(page, page, [&] { Add(doc, *page, ITEM_TEXT, 640, 120, 80, 20, "New"); }); }},
    };
    const std::size_t steps = doc.UndoRecordsForTests().GetCount();
    int regions = 0;
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        const std::uint64_t before = canvas_looks::WindowRegionPaints();
        e.run();
        ExpectCanvasAsReference(view, std::string("after the edit of ") + e.name);
        const bool inPart = canvas_looks::WindowRegionPaints() > before;
        if (e.region)
            regions += inPart;
        else
            EXPECT_FALSE(inPart) << "painted in part";
    }
    // (an edit may have to paint whole, as the item put on when its kind's ink is not known)
    EXPECT_GE(regions, 6) << "the edits of the page's items painted the window whole";
    EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), steps + std::size(edits));
    for (std::size_t i = std::size(edits); i-- > 0;) {
        SCOPED_TRACE(std::string("undo of ") + edits[i].name);
        d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
        ExpectCanvasAsReference(view, std::string("after the Undo of ") + edits[i].name);
    }
}

} // namespace window_region_test
