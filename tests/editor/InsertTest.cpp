// Where a new item goes: into the flow at the place chosen in "Create new item", or
// absolutely, centred, following the mouse until the next click.
#include "EditingFixture.h"

#include "dialogs/CreateItemDialog.h"
#include "document/EditScope.h"
#include "model/ItemTypes.h"

#include <gtest/gtest.h>
#include <QtWidgets/QWidget>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace insert_test {

using namespace edtest;

namespace {

// A plain group item of the given size, handed over unowned to AddItemToPage or to a unique_ptr.
CItem* NewBox(int w = 100, int h = 50)
{
    CItem* item = CreateItem(ITEM_GROUP);
    item->m_nWidth = w;
    item->m_nHeight = h;
    return item;
}

using FlowInsert = FlowCanvas;

// Answers "Create new item" with a choice (or cancels with -1), noting what it opened on.
struct Answer {
    // The index of the radio button to pick, in the order of the ids below; a negative value
    // cancels instead.
    int choice = 1;
    // Index of the button that was checked when the dialog opened; it stays -1 if the dialog never
    // opened.
    int shown = -1;
    bool enabled[5] = {};
    // The hook in place before this one, restored by the destructor, so Answer objects must end in
    // reverse order of creation.
    CDialog::ModalHook previous;
    explicit Answer(int c) : choice(c)
    {
        previous = CDialog::SetModalHook([this](CDialog& dlg) {
            static const int ids[5] = {DCreateItem::IDC_AT_BEGINNING, DCreateItem::IDC_AT_END,
                                       DCreateItem::IDC_BEFORE_SELECTED, DCreateItem::IDC_AFTER_SELECTED,
                                       DCreateItem::IDC_AT_XY};
            // Everything is read before the choice is applied, so enabled and shown describe the
            // dialog as it opened.
            for (int i = 0; i < 5; ++i) {
                enabled[i] = dlg.GetDlgItem(ids[i])->isEnabled();
                if (dlg.IsDlgButtonChecked(ids[i]))
                    shown = i;
            }
            if (choice < 0) {
                dlg.OnCancel();
                return dlg.GetResult();
            }
            // Only the chosen button ends up checked. An index above 4 leaves none checked.
            for (int i = 0; i < 5; ++i)
                dlg.CheckDlgButton(ids[i], i == choice);
            dlg.OnOK();
            return dlg.GetResult();
        });
    }
    ~Answer() { CDialog::SetModalHook(previous); }
};

TEST(Insert, WithoutAFlowTheItemIsCentredAndPlaced)
{
    EditCanvas c;
    CItem* other = c.Add(ITEM_GROUP, 10, 10);
    other->m_bSelected = 1;
    CItem* item = NewBox();
    // A page without a flow must not open the dialog, which the untouched shown value proves.
    Answer answer(0); // must not be asked
    c.view().AddItemToPage(item, true);
    EXPECT_EQ(answer.shown, -1);
    // Centred on the canvas: (600 - 100) / 2 = 250 and (400 - 50) / 2 = 175, assuming the canvas
    // default is 600 by 400 as these numbers imply.
    EXPECT_EQ(item->GetRect(), CRect(250, 175, 350, 225));
    EXPECT_EQ(item->m_bPositioned, 1);
    EXPECT_TRUE(item->m_bSelected);
    EXPECT_FALSE(other->m_bSelected);
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Placing);

    // a given position is kept; no placing without place
    CItem* placed = NewBox();
    placed->m_nX = 40;
    placed->m_nY = 30;
    // With false, the item's own position is kept and no placing drag begins.
    c.view().AddItemToPage(placed, false);
    EXPECT_EQ(placed->GetRect(), CRect(40, 30, 140, 80));
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Idle);
}

TEST(Insert, EachChoiceGivesItsChildOrderAndIsRemembered)
{
    for (int choice = 0; choice <= 3; ++choice) {
        FlowInsert c;
        c.f2->m_bSelected = 1;
        c.view().SetLastInsertPosition(1);
        CItem* item = NewBox();
        {
            Answer answer(choice);
            c.view().AddItemToPage(item, true);
            EXPECT_EQ(answer.shown, 1) << "opens on the last position";
        }
        std::vector<CItem*> expected{c.f1, c.f2, c.f3};
        // The insert index for each choice among f1, f2 and f3 with f2 selected: beginning 0, end
        // 3, before f2 1, after f2 2.
        const int at[] = {0, 3, 1, 2};
        expected.insert(expected.begin() + at[choice], item);
        EXPECT_EQ(c.Order(), expected) << choice;
        EXPECT_EQ(item->m_bPositioned, 0);
        EXPECT_TRUE(item->m_bSelected);
        EXPECT_EQ(c.view().CountSelected(), 1) << "the new item alone is selected";
        // and one more after it: that one alone
        CItem* second = NewBox();
        {
            Answer again(choice);
            c.view().AddItemToPage(second, true);
        }
        EXPECT_TRUE(second->m_bSelected);
        EXPECT_FALSE(item->m_bSelected);
        EXPECT_EQ(c.view().CountSelected(), 1) << "each insert leaves its new item alone selected";
        // Undoing the second insert leaves the first one, whose remembered position and drag state
        // are checked below.
        c.Undo(); // (the second insert: the rows below are about the first)
        EXPECT_EQ(c.view().GetDragMode(), DragMode::Idle) << "no placing after a flow insert";
        EXPECT_EQ(c.view().LastInsertPosition(), choice);
        // Cancelling still shows the dialog, which must open on the choice the first insert
        // remembered.
        Answer next(-1);
        c.view().AddItemToPage(NewBox(), true);
        EXPECT_EQ(next.shown, choice);
    }
}

TEST(Insert, ASelectedItemChoiceWithoutSelectionOpensOnXY)
{
    FlowInsert c;
    c.view().SetLastInsertPosition(2);
    CItem* item = NewBox();
    // The remembered before-selected choice cannot apply without a selection, so the dialog opens
    // on x,y with both selected-item buttons disabled.
    Answer answer(4);
    c.view().AddItemToPage(item, true);
    EXPECT_EQ(answer.shown, 4);
    EXPECT_FALSE(answer.enabled[2]);
    EXPECT_FALSE(answer.enabled[3]);
    EXPECT_TRUE(answer.enabled[1]);
    EXPECT_EQ(item->m_bPositioned, 1);
    EXPECT_EQ(item->GetRect(), CRect(250, 175, 350, 225));
    // An x,y insert does not overwrite the remembered flow position.
    EXPECT_EQ(c.view().LastInsertPosition(), 2) << "x,y is not remembered";
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Placing);
}

TEST(Insert, CancelInsertsAbsolutely)
{
    FlowInsert c;
    CItem* item = NewBox();
    Answer answer(-1);
    c.view().AddItemToPage(item, true);
    // The cancelled item is still appended after the three flow children, positioned absolutely
    // and centred.
    EXPECT_EQ(c.page->GetChildCount(), 4);
    EXPECT_EQ(c.page->GetChild(3), item);
    EXPECT_EQ(item->m_bPositioned, 1);
    EXPECT_EQ(item->GetRect(), CRect(250, 175, 350, 225));
    EXPECT_EQ(c.view().LastInsertPosition(), 1);
}

TEST(Insert, InsertingIsOneUndoStepWithTheCallersScope)
{
    FlowInsert c;
    c.f1->m_bSelected = 1;
    const std::vector<BYTE> before = RecordBytes(*c.page);
    {
        // The caller's scope wraps the insert, and the insert must add no second undo record of
        // its own.
        CEditScope scope(c.doc, c.page, c.page, nullptr, "Insert Div");
        Answer answer(3);
        c.view().AddItemToPage(NewBox(), true);
    }
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
    EXPECT_TRUE(c.doc.IsModified());
    c.Undo();
    // Undo brings the page back byte for byte.
    EXPECT_EQ(RecordBytes(*c.page), before);
}

TEST(Insert, CreateItemDialogEnabling)
{
    const struct {
        int flow, selected, choice;
        int shown;
        bool end, before, after;
    } cases[] = {
        {0, 0, 1, 0, false, false, false}, // an empty flow opens at the beginning
        {0, 1, 3, 0, false, false, false}, {2, 0, 1, 1, true, false, false},
        {2, 0, 3, 4, true, false, false}, // no selection: x,y
        {2, 1, 3, 3, true, true, true},
    };
    for (const auto& k : cases) {
        DCreateItem dlg;
        dlg.m_nFlowCount = k.flow;
        dlg.m_bSelected = k.selected;
        dlg.m_nChoice = k.choice;
        bool beginning = false, xy = false, end = false, before = false, after = false;
        int shown = -1;
        // The hook presses OK without changing the choice, so m_nChoice must come back as the
        // button the dialog opened on.
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) {
            beginning = d.GetDlgItem(DCreateItem::IDC_AT_BEGINNING)->isEnabled();
            end = d.GetDlgItem(DCreateItem::IDC_AT_END)->isEnabled();
            before = d.GetDlgItem(DCreateItem::IDC_BEFORE_SELECTED)->isEnabled();
            after = d.GetDlgItem(DCreateItem::IDC_AFTER_SELECTED)->isEnabled();
            xy = d.GetDlgItem(DCreateItem::IDC_AT_XY)->isEnabled();
            const int ids[5] = {DCreateItem::IDC_AT_BEGINNING, DCreateItem::IDC_AT_END,
                                DCreateItem::IDC_BEFORE_SELECTED, DCreateItem::IDC_AFTER_SELECTED,
                                DCreateItem::IDC_AT_XY};
            for (int i = 0; i < 5; ++i)
                if (d.IsDlgButtonChecked(ids[i]))
                    shown = i;
            // The full case, with a flow and a selection, is the one kept as a screenshot.
            if (k.flow == 2 && k.selected)
                SaveScreenshot(d.grab().toImage(), "create-new-item");
            d.OnOK();
            return d.GetResult();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        CDialog::SetModalHook(previous);
        EXPECT_TRUE(beginning);
        EXPECT_TRUE(xy);
        EXPECT_EQ(end, k.end) << k.flow << k.selected;
        EXPECT_EQ(before, k.before) << k.flow << k.selected;
        EXPECT_EQ(after, k.after) << k.flow << k.selected;
        EXPECT_EQ(shown, k.shown) << k.flow << k.selected << k.choice;
        EXPECT_EQ(dlg.m_nChoice, k.shown);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Create new item"));
    }
}

TEST(Insert, CenterInContainerTruncatesTowardZero)
{
    // A 601 by 401 container makes every centring an odd difference, so the division's rounding
    // shows.
    EditCanvas c(601, 401);
    const struct {
        int w, h, x, y;
    } cases[] = {{100, 50, 250, 175}, {800, 500, -99, -49}, {601, 401, 0, 0}};
    for (const auto& k : cases) {
        // The item is never added to a page, so the unique_ptr owns and frees it.
        std::unique_ptr<CItem> item(NewBox(k.w, k.h));
        c.view().CenterInContainer(item.get());
        EXPECT_EQ(item->m_nX, k.x) << k.w;
        EXPECT_EQ(item->m_nY, k.y) << k.w;
    }
}

} // namespace

} // namespace insert_test
