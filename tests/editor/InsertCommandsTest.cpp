// The Insert and Form commands through the command map: each new item's kind, name,
// size, style and undo step, its dialog's Cancel, the width caps, images from files, and
// the builders of galleries, sliders, tables and attached files.
#include "InsertTestSupport.h"
#include "dialogs/CodeTextDialogs.h"
#include "framework/core/Profile.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>

#include "../support/Artifacts.h"
#include "../support/ExternalTools.h"
#include "editor/SiteTreeNodes.h"
#include <QtGui/QImageReader>
#include <cstring>

#include "controls/FileChooser.h"
#include "dialogs/LinkItemDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "document/EditScope.h"
#include "editor/commands/InsertCommands.h"
#include "editor/commands/ItemKinds.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/Dialog.h"
#include "model/HeaderFooterItem.h"
#include "model/items/CategoriesItem.h"
#include "model/items/EmailItem.h"
#include "model/items/PayPalItem.h"
#include "model/items/SymbolItem.h"
#include "model/items/GalleryItem.h"
#include "model/items/HeadingItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"
#include "model/items/ListControlItem.h"
#include "model/items/MenuItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/SliderItem.h"
#include "model/items/SubmitButtonItem.h"
#include "model/items/TableItem.h"
#include "model/items/TextItem.h"

#include <gtest/gtest.h>
#include <utility>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace insert_commands_test {

using namespace edtest;
using namespace instest;

namespace {

// InsertCanvas lays out an EditCanvas and sets the item counter to 5, so the first new item's name
// ends in 5 (for example Input5). It clears the modified flag so each test can see a command set
// it, and sets the page's upload state to 2 so each test can see an insert reset it to 0.
struct InsertCanvas : EditCanvas {
    InsertCanvas(int w = 600, int h = 400) : EditCanvas(w, h)
    {
        LayOut();
        doc.SetItemCounter(5);
        doc.SetModifiedFlag(false);
        page->m_nUploadState = 2;
    }
    // Last gives the page's last child, where inserts land, or null when the page is empty.
    CItem* Last() { return page->GetChildCount() ? page->GetChild(page->GetChildCount() - 1) : nullptr; }
    // Run executes the command through ExecuteCommand on the view, the same route as a menu
    // choice.
    void Run(UINT id) { ExecuteCommand(&view(), id); }
};

// A dialog that no one answers would wait for a user for ever: one still open after the
// deadline is closed, and the test fails naming it.
struct DialogDeadline {
    // A timer polls every 50 ms for a modal dialog. The first tick that sees one starts the clock,
    // and any tick that sees none stops it, so each dialog is timed from its own start. A dialog
    // still open after the limit is reported as a failure and rejected, and the clock is reset for
    // the next one. Modal dialogs run a nested event loop, which is why the timer's ticks keep
    // arriving.
    explicit DialogDeadline(int milliseconds)
    {
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [this, milliseconds] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal) {
                open.invalidate();
                return;
            }
            if (!open.isValid()) {
                open.start();
            } else if (open.elapsed() > milliseconds) {
                ADD_FAILURE() << "the dialog \"" << modal->windowTitle().toStdString() << "\" waited " << milliseconds
                              << " ms for an answer";
                modal->reject();
                open.invalidate();
            }
        });
        timer.start();
    }
    // timer is the poll. It lives as long as the object, so the deadline holds for the whole test.
    QTimer timer;
    // open measures how long the current modal dialog has been up. It is invalid while none is
    // open.
    QElapsedTimer open;
};

// The click that sets down the item following the mouse: it must follow it.
void SetDownAt(EditCanvas& c, int x, int y)
{
    // ASSERT only returns from this void helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE so
    // that a failure stops the test as well.
    ASSERT_EQ(c.view().GetDragMode(), DragMode::Placing) << "the item inserted does not follow the mouse";
    // A press and release at the same point set the following item down and return the view to
    // Idle.
    c.Press(x, y);
    c.Release(x, y);
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Idle);
}

// ------------------------------------------------------------------ the rows without a dialog

TEST(InsertCommands, EveryCommandWithoutADialogMakesItsItem)
{
    // Each case gives the command, the item kind and name it must make, the expected width and
    // height, the element style index, the undo label, and whether the item is centred on the 600
    // by 400 page.
    struct Case {
        UINT id;
        int type;
        const char* name;
        int w, h;    // -1: the constructor's
        int element; // element style, -1 the base style
        const char* undo;
        bool centred;
    };
    const Case cases[] = {
        {ID_FORM_INPUT, ITEM_INPUT_FIELD, "Input5", 145, -1, STYLE_INPUT_TEXT, "Insert Input", false},
        {ID_FORM_LIST, ITEM_LIST_CONTROL, "List5", 160, -1, STYLE_SELECT, "Insert Combo", false},
        {ID_FORM_DROPDOWN, ITEM_LIST_CONTROL, "List5", 200, -1, STYLE_SELECT, "Insert Combo", false},
        {ID_FORM_TEXTAREA, ITEM_TEXT_AREA, "TextArea5", -1, -1, STYLE_TEXTAREA, "Insert Text Area", false},
        {ID_FORM_CHECKBOX, ITEM_CHECK_BOX, "Check5", -1, -1, -1, "Insert Checkbox", false},
        {ID_FORM_RADIO, ITEM_RADIO_CHOICE, "Radio5", -1, -1, -1, "Insert Radio Button", false},
        {ID_FORM_SUBMIT, ITEM_SUBMIT_BUTTON, "Button5", 100, 30, STYLE_INPUT_SUBMIT, "Insert Button", true},
        {ID_FORM_DATE_PICKER, ITEM_DATE_PICKER, "Date5", 160, -1, STYLE_SELECT, "Insert Date Picker", false},
        {ID_FORM_FILE_CHOOSER, ITEM_SUBMIT_BUTTON, "FileChooser5", 160, 30, STYLE_INPUT_SUBMIT, "Insert File Chooser",
         true},
        {ID_FORM_COLOR_PICKER, ITEM_SUBMIT_BUTTON, "Color5", 60, 30, STYLE_INPUT_SUBMIT, "Insert Color Picker", true},
        {ID_INSERT_GROUP, ITEM_GROUP, "Div5", 200, 200, -1, "Insert Div", true},
        {ID_INSERT_SCROLLAREA, ITEM_GROUP, "Scroll5", 200, 200, -1, "Insert Scroll", true},
        {ID_INSERT_MENU, ITEM_MENU, "Menu5", 600, 35, -1, "Insert Menu", true},
        {ID_INSERT_CATEGORIES, ITEM_CATEGORIES, "Categories5", 300, -1, -1, "Insert Categories", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InsertCanvas canvas;
        // The selected group checks that the insert replaces the selection. The page's bytes are
        // kept so the test can check that Undo restores them exactly.
        CItem* before = canvas.Add(ITEM_GROUP, 10, 10, 20, 20);
        before->m_bSelected = 1;
        const std::string original = Bytes(*canvas.page);
        EXPECT_TRUE(Enabled(canvas.view(), c.id));
        canvas.Run(c.id);
        ASSERT_EQ(canvas.page->GetChildCount(), 2);
        CItem* item = canvas.Last();
        EXPECT_EQ(item->m_nType, c.type);
        EXPECT_EQ(item->m_strName, c.name);
        // Every insert draws one number: the counter goes from 5 to 6 and the name ends in 5.
        EXPECT_EQ(canvas.doc.ItemCounter(), 6);
        if (c.w >= 0) {
            EXPECT_EQ(item->m_nWidth, c.w);
        }
        if (c.h >= 0) {
            EXPECT_EQ(item->m_nHeight, c.h);
        }
        // An element index of -1 means the item keeps the document's base style.
        const CTextStyle* style =
            c.element >= 0 ? &canvas.doc.m_styles.m_styles[c.element] : &canvas.doc.m_styles.m_base;
        EXPECT_EQ(item->m_pBaseStyle, style);
        if (c.centred) {
            // Centred kinds sit in the middle of the page. For example the submit button is 100 by
            // 30, which gives x = (600 - 100) / 2 = 250 and y = (400 - 30) / 2 = 185.
            EXPECT_EQ(item->m_nX, (600 - item->m_nWidth) / 2);
            EXPECT_EQ(item->m_nY, (400 - item->m_nHeight) / 2);
        }
        EXPECT_TRUE(item->m_bSelected);
        EXPECT_FALSE(before->m_bSelected) << "the new item alone is selected";
        EXPECT_EQ(canvas.view().GetDragMode(), DragMode::Placing) << "it follows the mouse";
        EXPECT_EQ(canvas.doc.UndoRecordsForTests().GetCount(), 1u);
        EXPECT_EQ(canvas.doc.UndoRecordsForTests().GetHead()->m_strDescription, c.undo);
        EXPECT_TRUE(canvas.doc.IsModified());
        // The insert sends the page's upload state from 2 back to 0.
        EXPECT_EQ(canvas.page->m_nUploadState, 0);
        canvas.Undo();
        EXPECT_EQ(Bytes(*canvas.page), original) << "Undo gives the container back";
        EXPECT_EQ(canvas.page->GetChildCount(), 1);
    }
}

TEST(InsertCommands, KindDefaults)
{
    {
        // Six inserts run on one canvas, so the counter climbs from 5 to 11.
        InsertCanvas c;
        c.Run(ID_FORM_LIST);
        auto* list = dynamic_cast<CListControlItem*>(c.Last());
        ASSERT_TRUE(list);
        // The list and dropdown commands make the same kind and differ in rows (4 and 0) and
        // default text. The dropdown's lines carry "=value".
        EXPECT_EQ(list->m_nRows, 4);
        EXPECT_EQ(list->m_strText, CWString(u"Item 1\r\nItem 2\r\nItem 3"));
        c.Run(ID_FORM_DROPDOWN);
        list = dynamic_cast<CListControlItem*>(c.Last());
        EXPECT_EQ(list->m_nRows, 0);
        EXPECT_EQ(list->m_strText, CWString(u"Item 1=1\r\nItem 2=2\r\nItem 3=3"));
        c.Run(ID_FORM_FILE_CHOOSER);
        // The file chooser and the colour picker are both submit button items, told apart only by
        // m_nButtonKind.
        EXPECT_EQ(dynamic_cast<CSubmitButtonItem*>(c.Last())->m_nButtonKind, 2);
        c.Run(ID_FORM_COLOR_PICKER);
        EXPECT_EQ(dynamic_cast<CSubmitButtonItem*>(c.Last())->m_nButtonKind, 3);
        c.Run(ID_INSERT_SCROLLAREA);
        EXPECT_EQ(dynamic_cast<CGroupItem*>(c.Last())->m_nOverflow, 2);
        c.Run(ID_FORM_SUBMIT);
        EXPECT_EQ(c.Last()->m_strText, CWString(u"OK"));
        EXPECT_EQ(c.doc.ItemCounter(), 11);
    }
    {
        InsertCanvas c;
        c.Run(ID_INSERT_CATEGORIES);
        auto* cat = dynamic_cast<CCategoriesItem*>(c.Last());
        ASSERT_TRUE(cat);
        ASSERT_EQ(cat->m_entries.size(), 5u);
        // Categories start with five entries, each a page link to the current page, titled Item 0
        // to Item 4.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(cat->m_entries[size_t(i)]->m_nKind, kLinkPage);
            EXPECT_EQ(cat->m_entries[size_t(i)]->m_nTargetId, c.page->m_nSerial);
            EXPECT_EQ(cat->m_entries[size_t(i)]->m_wstrTitle, W(CString::Formatted("Item %d", i)));
        }
        EXPECT_EQ(cat->m_bPositioned, 0) << "categories start in the flow";
    }
}

TEST(InsertCommands, MenuEntriesAndABandMenuOverThePage)
{
    InsertCanvas c;
    // A 600 by 100 header band is attached to the page and entered as the container, so the menu
    // is inserted into the band and not into the page.
    CHeaderFooterItem* band = AddBand(c.doc, true, 600, 100, 0xFFFFFF);
    c.page->m_pHeaderBand = band;
    c.view().EnterContainer(band);
    c.Run(ID_INSERT_MENU);
    CGroupItem* group = band;
    ASSERT_EQ(group->GetChildCount(), 1);
    auto* menu = dynamic_cast<CMenuItem*>(group->GetChild(0));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->m_topEntries.size(), 2u);
    EXPECT_EQ(menu->m_topEntries[0]->m_strCaption, CWString(u"Home"));
    EXPECT_EQ(menu->m_topEntries[1]->m_strCaption, CWString(u"Submenu 1"));
    const char16_t* drops[] = {u"More Items Here", u"Another Subitem", u"Double click to edit"};
    ASSERT_EQ(menu->m_dropEntries.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(menu->m_dropEntries[i]->m_strCaption, CWString(drops[i]));
        EXPECT_EQ(menu->m_dropEntries[i]->m_nNumber, 1);
        // Each drop-down entry links to the current page.
        EXPECT_EQ(menu->m_dropEntries[i]->m_link.m_nTargetId, c.page->m_nSerial);
    }
    EXPECT_EQ(menu->m_pFill->m_crColor, 0xC0C0C0u);
    EXPECT_EQ(menu->m_borders[0].m_color, 0xCCCCCCu);
    EXPECT_EQ(menu->m_borders[0].m_nWidth, 2);
    // A menu inserted into the header band raises the page's header z-index to 1, which is how the
    // band's menu ends up over the page.
    EXPECT_EQ(c.page->m_nHeaderZIndex, 1);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, "Insert Menu");
}

TEST(InsertCommands, NamesAnotherItemBearsAreSkipped)
{
    InsertCanvas c;
    // The names Input5 and Input6 are already taken. The command keeps drawing numbers until a
    // name is free, so it gives Input7, and the counter ends at 8 after three draws.
    c.Add(ITEM_GROUP, 0, 0)->m_strName = "Input5";
    c.Add(ITEM_GROUP, 0, 0)->m_strName = "Input6";
    c.Run(ID_FORM_INPUT);
    EXPECT_EQ(c.Last()->m_strName, "Input7");
    EXPECT_EQ(c.doc.ItemCounter(), 8);
}

TEST(InsertCommands, WithoutACurrentContainerTheFirstPageIsUsed)
{
    InsertCanvas c;
    // Clearing the shown page leaves no current container. The insert falls back to the first page
    // and makes that page current.
    c.view().ShowPageAfresh(nullptr);
    c.Run(ID_INSERT_GROUP);
    EXPECT_EQ(c.view().CurrentContainer(), c.page);
    EXPECT_EQ(c.page->GetChildCount(), 1);

    // A document with no pages has nothing to insert into, so the command is disabled.
    CKJDoc empty;
    ViewFixture f(empty);
    EXPECT_FALSE(Enabled(f.view, ID_INSERT_GROUP));
    ExecuteCommand(&f.view, ID_INSERT_GROUP); // nothing to insert into: nothing happens
    EXPECT_TRUE(empty.UndoRecordsForTests().IsEmpty());
}

TEST(InsertCommands, AFlowInsertIsOneStepAndNotPlaced)
{
    // The flow canvas already holds three children, and the checkbox dialog places the new item
    // fourth. Unchecking control 1001 before OK keeps the dialog's end-of-flow choice.
    FlowCanvas c;
    c.doc.SetModifiedFlag(false);
    Modal answer([](CDialog& dlg) {
        dlg.CheckDlgButton(1001, 0);
        dlg.OnOK(); // the dialog's own choice: at the end
        return dlg.GetResult();
    });
    ExecuteCommand(&c.view(), ID_FORM_CHECKBOX);
    ASSERT_EQ(c.page->GetChildCount(), 4);
    EXPECT_EQ(c.page->GetChild(3)->m_nType, ITEM_CHECK_BOX);
    EXPECT_EQ(c.page->GetChild(3)->m_bPositioned, 0);
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Idle);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
    EXPECT_TRUE(c.doc.IsModified());
}

// ------------------------------------------------------------------ dialogs

TEST(InsertCommands, CommandsWhoseDialogIsMissingAreDisabled)
{
    InsertCanvas c;
    // every dialog step taken away: its command is off and does nothing when run anyway
    const UINT itemRows[] = {ID_INSERT_TEXT,     ID_INSERT_PREFORMATTED, ID_INSERT_SHAPE, ID_INSERT_TAB,
                             ID_INSERT_GRADIENT, ID_INSERT_YOUTUBE,      ID_INSERT_VIDEO, ID_INSERT_EMAIL};
    // std::exchange takes each dialog step out and keeps the old value, so it can be put back
    // below.
    std::vector<InsertDialog> saved;
    for (UINT id : itemRows)
        saved.push_back(std::exchange(FindInsertKind(id)->insert, nullptr));
    const GalleryDialog gallery = SetGalleryDialog(nullptr);
    const SliderDialog slider = SetSliderDialog(nullptr);
    const TableDialog table = SetTableDialog(nullptr);
    // Removing the form kind's builder is what disables ID_FORM_NEW.
    const NewItemBuilder form = std::exchange(FindItemKind(ITEM_FORM)->build, nullptr);
    const UINT disabled[] = {ID_INSERT_TEXT,     ID_INSERT_PREFORMATTED, ID_INSERT_SHAPE, ID_INSERT_TAB,
                             ID_INSERT_GRADIENT, ID_INSERT_YOUTUBE,      ID_INSERT_VIDEO, ID_INSERT_EMAIL,
                             ID_INSERT_GALLERY,  ID_INSERT_SLIDER,       ID_INSERT_TABLE, ID_FORM_NEW};
    // Each disabled command is still run, to check that running it anyway adds no child and no
    // undo record.
    for (UINT id : disabled) {
        EXPECT_FALSE(Enabled(c.view(), id)) << id;
        c.Run(id);
    }
    EXPECT_EQ(c.page->GetChildCount(), 0);
    EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
    // back in reverse: the commands that make one kind (Shape, Tab, Gradient) share its step
    for (size_t i = std::size(itemRows); i-- > 0;)
        FindInsertKind(itemRows[i])->insert = saved[i];
    SetGalleryDialog(gallery);
    SetSliderDialog(slider);
    SetTableDialog(table);
    FindItemKind(ITEM_FORM)->build = form;
    for (UINT id : disabled)
        EXPECT_TRUE(Enabled(c.view(), id)) << id << " with its dialog back";
    // The commands whose steps were never removed stay enabled throughout.
    const UINT enabled[] = {ID_INSERT_PARAGRAPH,   ID_INSERT_HEADING,        ID_INSERT_LIST,
                            ID_INSERT_MARQUEE,     ID_INSERT_AUDIO,          ID_INSERT_ICON,
                            ID_INSERT_IMAGE,       ID_INSERT_BUTTON,         ID_INSERT_LINK,
                            ID_INSERT_ARTISTIC,    ID_INSERT_FLASH,          ID_INSERT_GOOGLE_MAP,
                            ID_INSERT_PAYPAL,      ID_INSERT_EXTERNAL_IMAGE, ID_INSERT_EXTERNAL_WEBSITE,
                            ID_INSERT_LIKE_BUTTON, ID_INSERT_FACEBOOK,       ID_INSERT_SYMBOL,
                            ID_INSERT_HTML,        ID_INSERT_JAVASCRIPT,     ID_INSERT_PHP};
    for (UINT id : enabled)
        EXPECT_TRUE(Enabled(c.view(), id)) << id;
}

// The item dialogs themselves: OK in each gives one item of the kind, Cancel none.
TEST(InsertCommands, ItemDialogsMakeTheirItemOnOkAndNothingOnCancel)
{
    struct Case {
        UINT id;
        int type;
    };
    const Case cases[] = {
        {ID_INSERT_LINK, ITEM_LINK},
        {ID_INSERT_ARTISTIC, ITEM_ARTISTIC_TEXT},
        {ID_INSERT_FLASH, ITEM_FLASH},
        {ID_INSERT_GOOGLE_MAP, ITEM_GOOGLE_MAP},
        {ID_INSERT_PAYPAL, ITEM_PAYPAL},
        {ID_INSERT_EXTERNAL_IMAGE, ITEM_EXTERNAL_IMAGE},
        {ID_INSERT_EXTERNAL_WEBSITE, ITEM_EXTERNAL_WEBSITE},
        {ID_INSERT_LIKE_BUTTON, ITEM_LIKE_BUTTON},
        {ID_INSERT_FACEBOOK, ITEM_FACEBOOK},
        {ID_INSERT_SYMBOL, ITEM_SYMBOL},
        {ID_INSERT_HTML, ITEM_HTML},
        {ID_INSERT_JAVASCRIPT, ITEM_JAVASCRIPT},
        {ID_INSERT_PHP, ITEM_PHP},
    };
    // the payment button needs the seller's address, which the last insert remembers
    const CString savedSeller = GetProfileString("Current", "PayPalID", "");
    // The profile's seller value is saved here and written back at the end of the test. The seller
    // is set to a non-empty value during the loop so the payment dialog's OK goes through.
    WriteProfileString("Current", "PayPalID", "shop@example.com");
    for (const Case& k : cases) {
        // Each kind runs twice on a fresh canvas: once cancelled, once confirmed.
        for (bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.id << (ok ? " OK" : " Cancel"));
            InsertCanvas c;
            int dialogs = 0;
            // The hook counts every dialog it is given. It fills any code editor with a small
            // piece of markup, then either cancels or presses OK. When OK leaves the dialog open
            // because its input was refused, the hook cancels it, so the checks below fail instead
            // of the test waiting.
            const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
                ++dialogs;
                if (auto* code = dynamic_cast<DCodeTextBase*>(&d); code && code->Editor())
                    code->Editor()->setPlainText(QStringLiteral("<b>typed</b>"));
                if (!ok)
                    return IDCANCEL;
                d.OnOK();
                if (!d.IsEnded())
                    d.OnCancel(); // refused as it stands: the test fails below
                return d.GetResult();
            });
            c.Run(k.id);
            // The previous hook is restored right after the run, before any check can end the
            // iteration early.
            CDialog::SetModalHook(previous);
            EXPECT_GE(dialogs, 1) << "the command asks first";
            if (!ok) {
                EXPECT_EQ(c.page->GetChildCount(), 0);
                EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
                EXPECT_FALSE(c.doc.IsModified());
                continue;
            }
            ASSERT_EQ(c.page->GetChildCount(), 1);
            EXPECT_EQ(c.Last()->m_nType, k.type);
            EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
            EXPECT_TRUE(c.doc.IsModified());
            // The HTML, JavaScript and PHP kinds keep the typed markup verbatim as their text.
            if (k.id == ID_INSERT_HTML || k.id == ID_INSERT_JAVASCRIPT || k.id == ID_INSERT_PHP) {
                EXPECT_EQ(c.Last()->m_strText.ToQString(), QStringLiteral("<b>typed</b>"));
            }
        }
    }
    WriteProfileString("Current", "PayPalID", savedSeller);
}

TEST(InsertCommands, CancelLeavesTheProjectAsItWas)
{
    struct Case {
        UINT id;
        bool consumesNumber;
    };
    // The audio command draws its number before its dialog opens, so a cancel leaves the counter
    // one higher. The other four kinds draw no number when cancelled.
    const Case cases[] = {{ID_INSERT_PARAGRAPH, false},
                          {ID_INSERT_HEADING, false},
                          {ID_INSERT_LIST, false},
                          {ID_INSERT_MARQUEE, false},
                          {ID_INSERT_AUDIO, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        InsertCanvas c;
        c.Add(ITEM_GROUP, 10, 10);
        // The counter is raised only while the snapshot is serialized, then lowered again, so the
        // run still starts from 5. The snapshot thus shows the counter a cancelled audio insert
        // leaves, and the whole file can be compared byte for byte.
        if (k.consumesNumber)
            c.doc.SetItemCounter(c.doc.ItemCounter() + 1); // what the project holds after a drawn number
        const std::string project = Bytes(*c.page);
        CMemFile before;
        {
            CArchive ar(&before, CArchive::store);
            c.doc.Serialize(ar);
        }
        if (k.consumesNumber)
            c.doc.SetItemCounter(c.doc.ItemCounter() - 1);
        {
            // The Modal hook is scoped to the run, so it is gone before the checks.
            Modal cancel(Cancel);
            c.Run(k.id);
        }
        EXPECT_EQ(Bytes(*c.page), project);
        EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
        EXPECT_FALSE(c.doc.IsModified());
        EXPECT_EQ(c.doc.ItemCounter(), k.consumesNumber ? 6 : 5);
        CMemFile after;
        {
            CArchive ar(&after, CArchive::store);
            c.doc.Serialize(ar);
        }
        EXPECT_EQ(before.Bytes(), after.Bytes()) << "the project file is byte-identical";
    }
}

TEST(InsertCommands, HeadingFromItsDialogIsCappedAtHalfTheContainer)
{
    // On a 500 wide page the heading is capped at half, 250, and centred at x = (500 - 250) / 2 =
    // 125.
    InsertCanvas c(500, 400);
    Modal answer([](CDialog& dlg) {
        auto& heading = dynamic_cast<DHeading&>(dlg);
        EXPECT_EQ(heading.m_text, CWString(u"New Title"));
        heading.SetDlgItemText(DHeading::kText, "A heading far wider than half of this page can hold");
        heading.CheckDlgButton(DHeading::kLevelH1, 0);
        heading.CheckDlgButton(DHeading::kLevelH2, 1); // H2
        heading.OnOK();
        return heading.GetResult();
    });
    c.Run(ID_INSERT_HEADING);
    auto* heading = dynamic_cast<CHeadingItem*>(c.Last());
    ASSERT_TRUE(heading);
    // Checking H2 gives m_nLevel 1 together with the H2 element style.
    EXPECT_EQ(heading->m_nLevel, 1);
    EXPECT_EQ(heading->m_pBaseStyle, &c.doc.m_styles.m_styles[STYLE_H2]);
    EXPECT_EQ(heading->m_strName, "") << "headings are not named";
    EXPECT_EQ(heading->m_nWidth, 250);
    EXPECT_EQ(heading->m_nWidthMode, 0);
    EXPECT_EQ(heading->m_nX, (500 - 250) / 2);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, "Insert Heading");
    // Headings draw no number, so the counter stays at 5.
    EXPECT_EQ(c.doc.ItemCounter(), 5);
}

TEST(InsertCommands, TextIsCappedAt1000AndItsNumberStaysUsedOnCancel)
{
    // On a 1400 wide page the text's width is capped at 1000 and centred at x = (1400 - 1000) / 2
    // = 200.
    InsertCanvas c(1400, 400);
    // a stand-in for the Text dialog
    InsertDialog previous = std::exchange(FindInsertKind(ID_INSERT_TEXT)->insert, [](CEditorContext&, CItem& item) {
        if (item.m_strText == CWString(u"cancel"))
            return false;
        CString words;
        // Sixty copies of "Wide words " at font size 30 are far wider than 1000, so the cap
        // applies.
        for (int i = 0; i < 60; ++i)
            words += "Wide words ";
        item.m_strText = words.GetString();
        item.m_nFontSize = 30;
        return true;
    });
    EXPECT_TRUE(Enabled(c.view(), ID_INSERT_TEXT));
    c.Run(ID_INSERT_TEXT);
    CItem* text = c.Last();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->m_strName, "Text5");
    EXPECT_EQ(text->m_nWidth, 1000);
    EXPECT_EQ(text->m_nWidthMode, 0);
    EXPECT_EQ(text->m_nX, 200);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, "Insert Span");
    // A dialog that always refuses: the second run adds no item, yet its number is drawn, which
    // takes the counter from 6 to 7.
    std::exchange(FindInsertKind(ID_INSERT_TEXT)->insert, [](CEditorContext&, CItem&) { return false; });
    c.Run(ID_INSERT_TEXT);
    EXPECT_EQ(c.doc.ItemCounter(), 7) << "a cancelled Text keeps its number used";
    EXPECT_EQ(c.page->GetChildCount(), 1);
    std::exchange(FindInsertKind(ID_INSERT_TEXT)->insert, previous);
    EXPECT_TRUE(Enabled(c.view(), ID_INSERT_TEXT)) << "the Text dialog is back";
    // With a null step the command turns off. The registered step is put back afterwards.
    std::exchange(FindInsertKind(ID_INSERT_TEXT)->insert, nullptr);
    EXPECT_FALSE(Enabled(c.view(), ID_INSERT_TEXT)) << "without its dialog the command is off";
    std::exchange(FindInsertKind(ID_INSERT_TEXT)->insert, previous);
}

// ------------------------------------------------------------------ images from files

TEST(InsertCommands, ImagesFromFilesAreOneStepWithOneDownsizeQuestion)
{
    QTemporaryDir dir;
    // The chosen files are a 3000 by 300 PNG, a file that is not a picture, and a small GIF.
    const CString wide = WritePicture(dir, "wide.png", 3000, 300);
    const CString bad = WriteBytes(dir, "broken.png", QByteArray("not a picture at all"));
    const CString gif = WriteBytes(dir, "small.gif", kGif);
    for (const int answer : {IDYES, IDNO}) {
        InsertCanvas c(1000, 600);
        // Padding of 20 on a 1000 wide page leaves an inner width of 960, and large images are
        // downsized to that width.
        c.page->m_nPadding = 20;
        c.LayOut();
        ASSERT_EQ(c.page->m_nWidth - c.page->m_nInset[0] - c.page->m_nInset[3], 960);
        // Messages answers every message box with the given answer and records its text. Files
        // supplies the three paths as the user's choice and records each file dialog it is asked
        // for.
        Messages messages(answer);
        Files files({wide, bad, gif});
        c.Run(ID_INSERT_IMAGE);
        ASSERT_EQ(files.seen.size(), 1u);
        ASSERT_EQ(c.page->GetChildCount(), 2) << "the broken file is left out";
        int questions = 0, named = 0;
        for (const CString& t : messages.texts) {
            questions += t == "Do you want to downsize large images?";
            named += t.Find("broken.png") >= 0;
        }
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(named, 1) << "the unreadable file is named";
        auto* first = dynamic_cast<CImageItem*>(c.page->GetChild(0));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->m_nType, ITEM_IMAGE);
        if (answer == IDYES) {
            EXPECT_EQ(first->m_picture.GetWidth(), 960);
            // The height scales in proportion: 300 * 960 / 3000 = 96.
            EXPECT_EQ(first->m_picture.GetHeight(), 300 * 960 / 3000);
        } else
            EXPECT_EQ(first->m_picture.GetWidth(), 3000);
        // The GIF becomes an ITEM_GIF item. It is the second child because the broken file is
        // skipped.
        EXPECT_EQ(c.page->GetChild(1)->m_nType, ITEM_GIF);
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, "Insert Image");
        // All the files together make one undo step, and that one Undo removes both items.
        EXPECT_EQ(c.view().GetDragMode(), DragMode::Idle) << "files are not placed with the mouse";
        c.Undo();
        EXPECT_EQ(c.page->GetChildCount(), 0);
    }
}

TEST(InsertCommands, ImageEdgeCases)
{
    QTemporaryDir dir;
    const CString wide = WritePicture(dir, "wide.png", 300, 30);
    {
        // a container with no inner width: nothing is downsized
        InsertCanvas c;
        // A 0 by 0 group has no inner width. Even though the downsize question is answered yes,
        // the 300 wide picture keeps its width.
        auto* box = static_cast<CGroupItem*>(c.Add(ITEM_GROUP, 0, 0, 0, 0));
        c.LayOut();
        c.view().EnterContainer(box);
        Messages yes(IDYES);
        Files files({wide});
        c.Run(ID_INSERT_IMAGE);
        auto* group = dynamic_cast<CGroupItem*>(box);
        ASSERT_EQ(group->GetChildCount(), 1);
        EXPECT_EQ(dynamic_cast<CImageItem*>(group->GetChild(0))->m_picture.GetWidth(), 300);
    }
    {
        // an empty choice or only broken files leave no undo record
        InsertCanvas c;
        Messages ok;
        {
            // The empty choice is scoped so its file list ends before the broken file's run.
            Files none({});
            c.Run(ID_INSERT_IMAGE);
        }
        Files broken({WriteBytes(dir, "x.png", QByteArray("xx"))});
        c.Run(ID_INSERT_IMAGE);
        EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
        EXPECT_FALSE(c.doc.IsModified());
        EXPECT_EQ(c.page->GetChildCount(), 0);
    }
    {
        // with a picture on the site, the clone chooser decides; without it the command is off
        InsertCanvas c;
        // Answering no keeps the picture at its own size. It becomes the clone source below.
        Messages no(IDNO);
        {
            Files files({wide});
            c.Run(ID_INSERT_IMAGE);
        }
        CItem* source = c.Last();
        source->m_nX = 40;
        source->m_nY = 50;
        {
            // SetImageChoiceDialog returns the registered chooser. With a picture already on the
            // site, an empty chooser turns the command off, and the registered chooser is then put
            // back.
            const ImageChoiceDialog registered = SetImageChoiceDialog({});
            EXPECT_FALSE(Enabled(c.view(), ID_INSERT_IMAGE));
            SetImageChoiceDialog(registered);
        }
        // The chooser takes the only candidate. The clone is placed 10 units right and down of its
        // source, so (40,50) gives (50,60).
        ImageChoiceDialog previous = SetImageChoiceDialog(
            [](CEditorContext&, const std::vector<CItem*>& candidates, const CString& label, CItem*& chosen) {
                EXPECT_EQ(label, "Load New Image from File");
                EXPECT_EQ(candidates.size(), 1u);
                chosen = candidates.front();
                return IDOK;
            });
        EXPECT_TRUE(Enabled(c.view(), ID_INSERT_IMAGE));
        c.Run(ID_INSERT_IMAGE);
        auto* clone = dynamic_cast<CImageCloneItem*>(c.Last());
        ASSERT_TRUE(clone);
        EXPECT_EQ(clone->m_pSource, source);
        EXPECT_EQ(clone->m_nSourceId, source->m_nSerial);
        EXPECT_EQ(clone->m_nX, 50);
        EXPECT_EQ(clone->m_nY, 60);
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, "Clone Image");
        SetImageChoiceDialog(previous);
    }
}

TEST(InsertCommands, IconsStartBesideTheProgramAndAreOneStepEach)
{
    QTemporaryDir dir;
    const CString a = WritePicture(dir, "a.png", 32, 32);
    const CString b = WritePicture(dir, "b.png", 16, 16);
    InsertCanvas c;
    // Two chosen icons come from one file dialog, whose start folder ends in /icons. Each icon is
    // its own undo step, and the last one follows the mouse.
    Files files({a, b});
    c.Run(ID_INSERT_ICON);
    ASSERT_EQ(files.seen.size(), 1u);
    EXPECT_TRUE(files.seen[0].initialFolder.ToQString().endsWith(QStringLiteral("/icons")));
    EXPECT_EQ(c.page->GetChildCount(), 2);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 2u);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, "Insert Icon");
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Placing);
}

TEST(InsertCommands, ChooserFiltersMatchNamesWithoutADotAndAnyCase)
{
    CFileChooser chooser;
    // The filter is a list of description and pattern pairs separated by "|". A pattern list is
    // split at ";" and matched without regard to case against the whole extension. The "*.*"
    // pattern also matches names without a dot, and an index past the last pair matches nothing.
    // QtFilter writes "*.*" as "*".
    chooser.SetFilter("Adobe PDF (*.pdf)|*.pdf|Microsoft (*.xls,*.doc)|*.xls;*.doc|All files (*.*)|*.*|");
    EXPECT_TRUE(chooser.FilterMatches(0, "A.PDF"));
    EXPECT_TRUE(chooser.FilterMatches(0, "a.pdf"));
    EXPECT_FALSE(chooser.FilterMatches(0, "a.pdf.txt"));
    EXPECT_TRUE(chooser.FilterMatches(1, "Sheet.XLS"));
    EXPECT_FALSE(chooser.FilterMatches(1, "Sheet.xlsx"));
    EXPECT_TRUE(chooser.FilterMatches(2, "README"));
    EXPECT_TRUE(chooser.FilterMatches(2, "x.y"));
    EXPECT_FALSE(chooser.FilterMatches(3, "README"));
    EXPECT_TRUE(chooser.QtFilter().endsWith(QStringLiteral("All files (*)")));
}

// ------------------------------------------------------------------ galleries, sliders, tables, files

TEST(InsertBuilders, GalleryMeasuresAndFitsItsPictures)
{
    QTemporaryDir dir;
    CKJDoc doc;
    AddPage(doc, 900, 600, 0xFFFFFF);
    doc.SetItemCounter(3);
    Messages ok;
    const std::vector<CString> paths = {WritePicture(dir, "wide.png", 1200, 600),
                                        WritePicture(dir, "tall.png", 600, 1200),
                                        WritePicture(dir, "exact.png", 600, 400), WriteBytes(dir, "bad.png", "zz")};
    // The builder's name comes from the counter, 3 here. Each picture is fitted into 600 by 400:
    // 1200 by 600 becomes 600 by 300, 600 by 1200 becomes 200 by 400, and 600 by 400 stays as it
    // is. The gallery's width of 616 is the 600 box plus twice the padding of 8.
    std::unique_ptr<CGalleryItem> g(BuildGallery(doc, 600, 400, 100, 70, paths));
    EXPECT_EQ(g->m_strName, "Gallery3");
    EXPECT_EQ(g->m_nWidth, 616);
    EXPECT_EQ(g->m_nHeight, 537);
    EXPECT_EQ(g->m_nPadding, 8);
    ASSERT_EQ(g->m_pictures.size(), 3u);
    const int expected[3][2] = {{600, 300}, {200, 400}, {600, 400}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g->m_pictures[i]->m_picture.GetWidth(), expected[i][0]) << i;
        EXPECT_EQ(g->m_pictures[i]->m_picture.GetHeight(), expected[i][1]) << i;
    }
    // Each picture's text is its file's base name.
    EXPECT_EQ(g->m_pictures[0]->m_strText, CWString(u"wide"));
    // The unreadable file is dropped and named in exactly one message.
    EXPECT_EQ(ok.texts.size(), 1u) << "the unreadable file is named once";

    // An empty list still draws a number, giving Gallery4.
    std::unique_ptr<CGalleryItem> empty(BuildGallery(doc, 600, 400, 100, 70, {}));
    EXPECT_TRUE(empty->m_pictures.empty());
    EXPECT_EQ(empty->m_strName, "Gallery4");
}

TEST(InsertBuilders, FitTable)
{
    // Each row gives the source width and height, the box, and the fitted size. Fitting keeps the
    // aspect ratio and only scales down: 600 by 1200 in 600 by 400 is limited by height and
    // becomes 200 by 400, and 100 by 50 stays as it is.
    const int cases[][6] = {{1200, 600, 600, 400, 600, 300},
                            {600, 1200, 600, 400, 200, 400},
                            {600, 400, 600, 400, 600, 400},
                            {100, 50, 600, 400, 100, 50}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        FitPictureSize(c[0], c[1], c[2], c[3], w, h);
        EXPECT_EQ(w, c[4]);
        EXPECT_EQ(h, c[5]);
    }
}

TEST(InsertBuilders, SliderFramesCarryTheirInfoTexts)
{
    QTemporaryDir dir;
    CKJDoc doc;
    AddPage(doc, 1000, 600, 0xFFFFFF);
    CSiteLook look = doc.SiteLook();
    look.m_nPageWidth = 1000;
    doc.SetSiteLook(look);
    // A 1000 wide slider with a height of 1000 / 3, which is 333 in integer division. With the
    // sixth argument true, each frame holds its picture and an info text.
    std::unique_ptr<CSliderItem> s(
        BuildSlider(doc, 1000, 1000 / 3, 5, 1, true,
                    {WritePicture(dir, "a.png", 1000, 333), WritePicture(dir, "b.png", 500, 200)}));
    EXPECT_EQ(s->m_nWidth, 1000);
    EXPECT_EQ(s->m_nHeight, 333);
    EXPECT_EQ(s->m_nTransition, 1);
    ASSERT_EQ(s->m_frames.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        CGroupItem& frame = *s->m_frames[k];
        ASSERT_EQ(frame.GetChildCount(), 2);
        auto* text = dynamic_cast<CTextItem*>(frame.GetChild(1));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->m_strText, W(CString::Formatted("Info %d", int(k) + 1)));
        EXPECT_EQ(text->m_crText, 0xFFFFFFu);
        // The info text is 960 wide at x 20, which is 20 in from each side of 1000. It sits at y
        // 293, 40 above the bottom of the 333 tall frame.
        EXPECT_EQ(text->m_nWidth, 960);
        EXPECT_EQ(text->m_nX, 20);
        EXPECT_EQ(text->m_nY, 293);
    }
    // With the sixth argument false, a frame holds its picture alone.
    std::unique_ptr<CSliderItem> plain(BuildSlider(doc, 900, 300, 5, 4, false, {WritePicture(dir, "c.png", 50, 50)}));
    ASSERT_EQ(plain->m_frames.size(), 1u);
    EXPECT_EQ(plain->m_frames[0]->GetChildCount(), 1);
}

TEST(InsertBuilders, TablePresets)
{
    CKJDoc doc;
    // The table gets four columns headed "Col 1" to "Col 4" and four rows of cells named by column
    // letter and row number. No cell exists past the last column.
    std::unique_ptr<CTableItem> t(BuildTable(doc, "Table7", 3, 4));
    EXPECT_EQ(t->m_strName, "Table7");
    ASSERT_EQ(t->m_columns.size(), 4u);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(t->m_columns[size_t(c)]->m_strHeader, W(CString::Formatted("Col %d", c + 1)));
    ASSERT_EQ(t->m_rows.size(), 4u);
    const char16_t* first[] = {u"A1", u"B1", u"C1", u"D1"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(*t->m_rows[0]->m_cells[c], CWString(first[c]));
    EXPECT_EQ(*t->m_rows[3]->m_cells[3], CWString(u"D4"));
    EXPECT_FALSE(t->m_rows[0]->m_cells[4]);
    // Zero arguments still give one column and no body rows.
    std::unique_ptr<CTableItem> one(BuildTable(doc, "T", 0, 0));
    EXPECT_EQ(one->m_columns.size(), 1u);
    EXPECT_TRUE(one->m_rows.empty()) << "one row shown: the header alone";
}

TEST(InsertBuilders, AttachedFiles)
{
    CString ext;
    // The proposed name is the file's base name in lower case with spaces turned into underscores.
    // The extension is returned separately with its case kept, and a name without a dot gives an
    // empty extension.
    EXPECT_EQ(ProposeAttachedName("/home/u/My Report.PDF", ext), "my_report");
    EXPECT_EQ(ext, ".PDF");
    EXPECT_EQ(ProposeAttachedName("/home/u/README", ext), "readme");
    EXPECT_EQ(ext, "");

    QTemporaryDir dir;
    QByteArray bytes;
    // Five thousand bytes cycling through every byte value let the test check the stored copy byte
    // for byte.
    for (int i = 0; i < 5000; ++i)
        bytes.append(char(i * 7));
    const CString path = WriteBytes(dir, "My Report.PDF", bytes);
    CKJDoc doc;
    AddPage(doc, 600, 400, 0xFFFFFF);
    doc.SetModifiedFlag(false);
    // Attaching a file marks the document modified but adds no undo record.
    CFileRecord* record = AttachFileToProject(doc, path, "my_report", ".PDF", nullptr);
    ASSERT_TRUE(record);
    ASSERT_EQ(doc.m_fileRecords.size(), 1u);
    EXPECT_EQ(record->GetFileName(), "my_report.PDF");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(record->m_blob.Data()), int(record->m_blob.Size())), bytes);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.UndoRecordsForTests().IsEmpty());

    Messages messages;
    // A missing file gives null and one message that names it, and no record is added.
    EXPECT_EQ(AttachFileToProject(doc, dir.filePath("missing.pdf").toUtf8().constData(), "x", ".pdf", nullptr),
              nullptr);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_GE(messages.texts[0].Find("missing.pdf"), 0);
    EXPECT_EQ(doc.m_fileRecords.size(), 1u) << "nothing half-attached";
}

// A page holding what the commands make, and a new item following the mouse: checked
// item by item, and left as pictures for a person to look at.
TEST(InsertCommands, Screenshots)
{
    QTemporaryDir dir;
    // A 900 by 1100 page. The deadline fails and closes any dialog left unanswered for 5000 ms.
    InsertCanvas c(900, 1100);
    Messages ok(IDNO);
    const DialogDeadline deadline(5000);
    CKJView& view = c.view();
    c.Run(ID_INSERT_MENU);
    ASSERT_NO_FATAL_FAILURE(SetDownAt(c, 450, 30));
    {
        // Each builder's item goes in inside its own CEditScope, one undo step per item, placed at
        // fixed points.
        CEditScope scope(c.doc, c.page, c.page, nullptr, "Insert Gallery");
        CGalleryItem* g = BuildGallery(c.doc, 400, 260, 80, 56,
                                       {WritePicture(dir, "g1.png", 800, 520, QColor(40, 120, 200)),
                                        WritePicture(dir, "g2.png", 400, 600, QColor(220, 120, 40)),
                                        WritePicture(dir, "g3.png", 300, 200, QColor(60, 170, 80))});
        g->m_nX = 20;
        g->m_nY = 80;
        view.AddItemToPage(g, false);
    }
    {
        CEditScope scope(c.doc, c.page, c.page, nullptr, "Insert Slider");
        CSliderItem* s =
            BuildSlider(c.doc, 420, 140, 5, 1, true, {WritePicture(dir, "s1.png", 840, 280, QColor(90, 60, 160))});
        s->m_nX = 460;
        s->m_nY = 80;
        view.AddItemToPage(s, false);
    }
    {
        CEditScope scope(c.doc, c.page, c.page, nullptr, "Insert Table");
        CTableItem* t = BuildTable(c.doc, "Table1", 3, 4);
        t->m_nX = 460;
        t->m_nY = 260;
        view.AddItemToPage(t, false);
    }
    c.Run(ID_INSERT_CATEGORIES);
    ASSERT_NO_FATAL_FAILURE(SetDownAt(c, 120, 700));
    c.Run(ID_FORM_DATE_PICKER);
    ASSERT_NO_FATAL_FAILURE(SetDownAt(c, 600, 650));
    c.Run(ID_FORM_COLOR_PICKER);
    ASSERT_NO_FATAL_FAILURE(SetDownAt(c, 600, 720));
    // a symbol and a PayPal button, their dialogs stood in for
    InsertDialog previousSymbol =
        std::exchange(FindInsertKind(ID_INSERT_SYMBOL)->insert, [](CEditorContext&, CItem& item) {
            auto& symbol = dynamic_cast<CSymbolItem&>(item);
            symbol.m_nGlyph = 0x4A;
            std::strcpy(symbol.m_lf.lfFaceName, "Wingdings");
            return true;
        });
    InsertDialog previousPayPal =
        std::exchange(FindInsertKind(ID_INSERT_PAYPAL)->insert, [](CEditorContext&, CItem&) { return true; });
    c.Run(ID_INSERT_SYMBOL);
    CItem* symbol = c.Last();
    // The symbol is not placed with the mouse, so it is moved by hand to a free spot.
    symbol->m_nX = 700;
    symbol->m_nY = 560;
    c.Run(ID_INSERT_PAYPAL);
    ASSERT_NO_FATAL_FAILURE(SetDownAt(c, 800, 860));
    std::exchange(FindInsertKind(ID_INSERT_SYMBOL)->insert, previousSymbol);
    std::exchange(FindInsertKind(ID_INSERT_PAYPAL)->insert, previousPayPal);
    // Nine items are expected: menu, gallery, slider, table, categories, date picker, colour
    // picker, symbol and payment button.
    EXPECT_GE(c.page->GetChildCount(), 9);
    view.resize(1100, 1200);
    QImage page = view.RenderClient();
    EXPECT_TRUE(page.save(testsupport::ArtifactPath(QStringLiteral("insert/page-with-inserts.png"))));
    // What the picture shows: every inserted item draws inside its own box, and the gallery
    // and the slider show their pictures' colours there.
    auto clientBox = [&](const CItem& item) {
        const CPoint a = view.PageToClient(CPoint(item.m_nX, item.m_nY));
        const CPoint b = view.PageToClient(CPoint(item.m_nX + item.m_nWidth, item.m_nY + item.m_nHeight));
        return QRect(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1)).intersected(page.rect());
    };
    auto count = [&](const QRect& box, const std::function<bool(QColor)>& wanted) {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += wanted(page.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    auto near = [](QColor want) {
        return [want](QColor c) {
            return std::abs(c.red() - want.red()) < 24 && std::abs(c.green() - want.green()) < 24
                && std::abs(c.blue() - want.blue()) < 24;
        };
    };
    // The background colour is sampled near the page's bottom-left corner.
    const QColor background =
        page.pixelColor(view.PageToClient(CPoint(5, 1095)).x, view.PageToClient(CPoint(5, 1095)).y);
    for (const auto& child : c.page->GetChildren()) {
        const QRect box = clientBox(*child);
        ASSERT_FALSE(box.isEmpty()) << "item of type " << child->m_nType << " lies outside the picture";
        // Each item must differ from the background in more than one fiftieth of its box's pixels.
        EXPECT_GT(count(box, [&](QColor px) { return px != background; }), box.width() * box.height() / 50)
            << "item of type " << child->m_nType << " draws (almost) nothing in its box";
    }
    auto boxOf = [&](int type) {
        for (const auto& child : c.page->GetChildren())
            if (child->m_nType == type)
                return clientBox(*child);
        return QRect();
    };
    const QRect galleryBox = boxOf(ITEM_GALLERY);
    const QRect sliderBox = boxOf(ITEM_SLIDER);
    EXPECT_GT(count(galleryBox, near(QColor(40, 120, 200))), 100) << "the gallery's first picture";
    EXPECT_GT(count(sliderBox, near(QColor(90, 60, 160))), 1000) << "the slider's picture";
    // The slider's colour must not show up inside the gallery's box.
    EXPECT_EQ(count(galleryBox, near(QColor(90, 60, 160))), 0) << "the slider's picture inside the gallery";

    c.Run(ID_INSERT_GROUP);
    EXPECT_EQ(view.GetDragMode(), DragMode::Placing);
    // Two hovers move the new group, so its outline is drawn at the second point.
    c.Hover(300, 900);
    c.Hover(320, 940);
    QImage following = view.DragFeedbackImage();
    EXPECT_TRUE(following.save(testsupport::ArtifactPath(QStringLiteral("insert/new-item-following-mouse.png"))));
    // the new item's outline follows the mouse: the picture differs from the view drawn
    // without it, around the mouse
    const QImage plain = view.RenderClient();
    ASSERT_EQ(following.size(), plain.size());
    const CPoint mouse = view.PageToClient(CPoint(320, 940));
    int changed = 0, changedNear = 0;
    for (int y = 0; y < following.height(); ++y)
        for (int x = 0; x < following.width(); ++x)
            if (following.pixel(x, y) != plain.pixel(x, y)) {
                ++changed;
                // A changed pixel counts as near when it is within 300 pixels of the mouse on both
                // axes. More than half of the changed pixels must be near.
                changedNear += std::abs(x - mouse.x) < 300 && std::abs(y - mouse.y) < 300 ? 1 : 0;
            }
    EXPECT_GT(changed, 40) << "no outline follows the mouse";
    EXPECT_GT(changedNear, changed / 2) << "the outline is not where the mouse is";
    // Setting the group down ends the drag before the test finishes.
    ASSERT_NO_FATAL_FAILURE(SetDownAt(c, 320, 940));
}

TEST(InsertCommands, PdfIsAttachedInSortedPlaceAndSelected)
{
    QTemporaryDir dir;
    QByteArray bytes("%PDF-1.4 report body\n");
    const CString path = WriteBytes(dir, "My Report.PDF", bytes);
    InsertCanvas c;
    // Two existing records, aaa.zip and zzz.zip, are added and the site tree is filled with them.
    // This lets the test see where the new file's node lands.
    auto first = std::make_unique<CFileRecord>();
    first->m_strBaseName = "aaa";
    first->m_strExtension = ".zip";
    c.doc.m_fileRecords.push_back(std::move(first));
    auto last = std::make_unique<CFileRecord>();
    last->m_strBaseName = "zzz";
    last->m_strExtension = ".zip";
    c.doc.m_fileRecords.push_back(std::move(last));
    c.view().FillSiteTree();
    FileNameValues seen;
    // The file name dialog receives the proposed name and extension, which are recorded here, and
    // accepts them.
    FileNameDialog previous = SetFileNameDialog([&](CEditorContext&, FileNameValues& values) {
        seen = values;
        return true;
    });
    Files files({path});
    EXPECT_TRUE(Enabled(c.view(), ID_INSERT_PDF));
    c.Run(ID_INSERT_PDF);
    SetFileNameDialog(previous);
    EXPECT_EQ(seen.name, "my_report");
    EXPECT_EQ(seen.extension, ".PDF");
    ASSERT_EQ(files.seen.size(), 1u);
    // Files reports whether the PDF filter offered by the file dialog takes upper-case names.
    EXPECT_TRUE(files.seen[0].pdfFilterTakesUpperCase);
    ASSERT_EQ(c.doc.m_fileRecords.size(), 3u);
    // The new record is appended at the back of the document's list.
    CFileRecord* record = c.doc.m_fileRecords.back().get();
    EXPECT_EQ(record->GetFileName(), "my_report.PDF");
    EXPECT_TRUE(c.doc.IsModified());
    EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
    QTreeWidget* tree = c.f->frame.tree.get();
    QTreeWidgetItem* node = tree->currentItem();
    ASSERT_TRUE(node);
    // The new file's node becomes the tree's current item. aaa.zip sits above it and the page's
    // node below it.
    EXPECT_EQ(NodeObject(node), record);
    EXPECT_EQ(NodeImage(node), IMAGE_FILE);
    QTreeWidgetItem* before = tree->itemAbove(node);
    QTreeWidgetItem* after = tree->itemBelow(node);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->text(0), QStringLiteral("aaa.zip"));
    EXPECT_EQ(after->text(0), QStringLiteral("page [page.html]"));
}

// Every kind the program can insert today on one page, with hostile texts; the page
// passes tidy, the texts come out escaped, the attached file and the gallery's pictures
// come out as they should.
TEST(InsertCommands, APageOfEveryInsertedKindIsValid)
{
    EveryKindSite site;
    const QString index = site.Generate();
    // The returned index path is empty when generating fails, and the error text then says why.
    ASSERT_FALSE(index.isEmpty()) << site.error.GetString();
    QTemporaryDir& dir = site.dir;
    const QByteArray& fileBytes = site.fileBytes;
    CPage* page = site.page;
    QFile html(index);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray text = html.readAll();
    // An empty error list from tidy means the page passed.
    EXPECT_EQ(testsupport::TidyErrors(text), QByteArray());
    // The script text typed by the user must appear only in its escaped form.
    EXPECT_FALSE(text.contains("<script>window.pwned=1")) << "no user text runs as a script";
    EXPECT_TRUE(text.contains("&lt;script&gt;window.pwned=1"));
    EXPECT_FALSE(text.contains("<img src=x"));
    EXPECT_FALSE(text.contains("y=\"2\"")) << "a quote in an address is escaped";

    QFile attached(dir.filePath(QStringLiteral("site/data_file.zip")));
    ASSERT_TRUE(attached.open(QIODevice::ReadOnly));
    EXPECT_EQ(attached.readAll(), fileBytes);

    // the gallery's pictures as written: read back by a picture reader
    auto* gallery = dynamic_cast<CGalleryItem*>(page->GetChild(page->GetChildCount() - 3));
    ASSERT_TRUE(gallery);
    // The published pictures keep the sizes the gallery builder fitted them to.
    const QSize expected[] = {{600, 300}, {200, 400}, {600, 400}};
    for (size_t i = 0; i < gallery->m_pictures.size(); ++i) {
        const QString name = gallery->m_pictures[i]->GetPublishedName().ToQString();
        QImageReader reader(dir.filePath(QStringLiteral("site/") + name));
        EXPECT_EQ(reader.size(), expected[i]) << name.toStdString();
    }
}

} // namespace

namespace {

// Insert/PHP's own steps (its dialogs come from elsewhere; a stand-in gives the code):
// the page becomes a PHP page and the generated file passes php -l.
TEST(InsertCommands, PhpMakesThePageAPhpPage)
{
    InsertCanvas c;
    InsertDialog previous = std::exchange(FindInsertKind(ID_INSERT_PHP)->insert, [](CEditorContext&, CItem& item) {
        item.m_strText = "echo htmlspecialchars(\"it's <b>\");";
        return true;
    });
    EXPECT_TRUE(Enabled(c.view(), ID_INSERT_PHP));
    c.Run(ID_INSERT_PHP);
    std::exchange(FindInsertKind(ID_INSERT_PHP)->insert, previous);
    CItem* php = c.Last();
    ASSERT_TRUE(php);
    EXPECT_EQ(php->m_nType, ITEM_PHP);
    EXPECT_EQ(php->m_nWidth, 300);
    // The PHP item is 300 wide, centred on the 600 wide page at x 150.
    EXPECT_EQ(php->m_nX, 150);
    EXPECT_EQ(c.page->m_strExtension, ".php");
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, "Insert PHP");

    QTemporaryDir dir;
    CPublishContext context;
    context.m_strOutputFolder = CString::FromQString(dir.filePath(QStringLiteral("site")));
    // Export mode with everything uploaded writes every page. GenerateWebsite returns 1 on
    // success.
    context.m_nMode = kPublishExport;
    context.m_bUploadAll = 1;
    CString error;
    ASSERT_EQ(GenerateWebsite(c.doc, context, &error), 1) << error.GetString();
    QFile file(dir.filePath(QStringLiteral("site/page.php")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray code = file.readAll();
    EXPECT_TRUE(code.contains("echo htmlspecialchars"));
    // An empty lint result means PHP's syntax check passed.
    EXPECT_EQ(testsupport::PhpLintErrors(code).toStdString(), std::string());
}

} // namespace

namespace {

// Rows whose dialogs come from elsewhere, run with stand-ins for those dialogs: what the
// command itself does before and after (presets from and back to the profile, the
// symbol's font, the map's number drawn before the dialog).
TEST(InsertCommands, EmailAndPayPalRememberTheLastValues)
{
    InsertCanvas c;
    std::vector<CString> presets;
    // Each dialog function records the value the command preset before the dialog, then sets a new
    // one. The second round's presets show the values written back after the first.
    InsertDialog previousEmail =
        std::exchange(FindInsertKind(ID_INSERT_EMAIL)->insert, [&](CEditorContext&, CItem& item) {
            auto& email = dynamic_cast<CEmailItem&>(item);
            presets.push_back(email.m_strAddress);
            email.m_strAddress = "me&you@example.org";
            return true;
        });
    InsertDialog previousPayPal =
        std::exchange(FindInsertKind(ID_INSERT_PAYPAL)->insert, [&](CEditorContext&, CItem& item) {
            auto& pay = dynamic_cast<CPayPalItem&>(item);
            presets.push_back(pay.m_strBusiness);
            pay.m_strBusiness = "SHOP42";
            return true;
        });
    // The order of presets is email and payment from round one, then email and payment from round
    // two.
    for (int round = 0; round < 2; ++round) {
        c.Run(ID_INSERT_EMAIL);
        EXPECT_EQ(c.Last()->m_nType, ITEM_EMAIL);
        EXPECT_EQ(c.Last()->m_nX, (600 - c.Last()->m_nWidth) / 2);
        c.Run(ID_INSERT_PAYPAL);
        EXPECT_EQ(c.Last()->m_nType, ITEM_PAYPAL);
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, "Insert PayPal");
    }
    std::exchange(FindInsertKind(ID_INSERT_EMAIL)->insert, previousEmail);
    std::exchange(FindInsertKind(ID_INSERT_PAYPAL)->insert, previousPayPal);
    ASSERT_EQ(presets.size(), 4u);
    // The first email preset is the default address and the first payment preset is empty. In
    // round two the presets are the values set in round one.
    EXPECT_EQ(presets[0], "name@example.org");
    EXPECT_EQ(presets[1], "");
    EXPECT_EQ(presets[2], "me&you@example.org");
    EXPECT_EQ(presets[3], "SHOP42");
}

TEST(InsertCommands, SymbolTakesTheChosenFaceAtAFixedSizeAndIsNotPlaced)
{
    InsertCanvas c;
    // The 40-character face name is copied without a terminator and fills the whole face array.
    // The command keeps 31 characters and terminates the name.
    const std::string longFace(40, 'F');
    InsertDialog previous = std::exchange(FindInsertKind(ID_INSERT_SYMBOL)->insert, [&](CEditorContext&, CItem& item) {
        auto& symbol = dynamic_cast<CSymbolItem&>(item);
        symbol.m_nGlyph = 0x4A;
        std::memcpy(symbol.m_lf.lfFaceName, longFace.data(), sizeof symbol.m_lf.lfFaceName); // no terminator
        symbol.m_lf.lfWeight = 900;
        return true;
    });
    c.Run(ID_INSERT_SYMBOL);
    std::exchange(FindInsertKind(ID_INSERT_SYMBOL)->insert, previous);
    auto* symbol = dynamic_cast<CSymbolItem*>(c.Last());
    ASSERT_TRUE(symbol);
    // Whatever the dialog set, the command fixes the height at -100 and brings the weight back
    // from 900 to 400.
    EXPECT_EQ(symbol->m_lf.lfHeight, -100);
    EXPECT_EQ(symbol->m_lf.lfWeight, 400);
    EXPECT_EQ(symbol->m_lf.lfCharSet, 1);
    EXPECT_EQ(symbol->m_lf.lfOutPrecision, 4);
    EXPECT_EQ(symbol->m_lf.lfQuality, 1);
    EXPECT_EQ(std::string(symbol->m_lf.lfFaceName), std::string(31, 'F'));
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Idle) << "a symbol is not placed with the mouse";
    EXPECT_EQ(symbol->m_nX, (600 - symbol->m_nWidth) / 2);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, "Insert Symbol");
}

TEST(InsertCommands, ACancelledMapKeepsItsNumberUsed)
{
    InsertCanvas c;
    int answer = 0;
    InsertDialog previous =
        std::exchange(FindInsertKind(ID_INSERT_GOOGLE_MAP)->insert, [&](CEditorContext&, CItem& item) {
            // The first call refuses and sees the name Map5. The second accepts and sees Map6,
            // which shows that the refused insert kept its number.
            EXPECT_EQ(item.m_strName, answer ? "Map6" : "Map5");
            return answer++ > 0;
        });
    c.Run(ID_INSERT_GOOGLE_MAP);
    EXPECT_EQ(c.page->GetChildCount(), 0);
    EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
    c.Run(ID_INSERT_GOOGLE_MAP);
    std::exchange(FindInsertKind(ID_INSERT_GOOGLE_MAP)->insert, previous);
    ASSERT_EQ(c.page->GetChildCount(), 1);
    EXPECT_EQ(c.Last()->m_strName, "Map6");
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, "Insert Map");
}

} // namespace

namespace {

// Insert/PHP changes the page's address only once: the first insert sends every page
// (links to this one) and the stylesheet back to "not uploaded" and relabels the page in
// the site tree; a second one touches its own page only.
TEST(InsertCommands, PhpTouchesTheSiteOnlyWhenTheAddressChanges)
{
    InsertCanvas c;
    // The base name "shop" makes the page's tree label show "shop.php". A second page gives the
    // test a page whose state only the address change should touch.
    c.page->m_strBaseName = "shop";
    CPage* other = AddPage(c.doc, 600, 400, 0xFFFFFF, "other");
    c.view().FillSiteTree();
    InsertDialog previous = std::exchange(FindInsertKind(ID_INSERT_PHP)->insert, [](CEditorContext&, CItem& item) {
        item.m_strText = "echo 1;";
        return true;
    });
    struct Round {
        int otherState, css;
        const char* label;
    };
    // Each round resets all three states to 2. The first insert changes the address and sends the
    // other page and the stylesheet to 0. The second insert leaves them at 2, and its own page
    // always goes to 0.
    const Round rounds[] = {{0, 0, "shop.php"}, {2, 2, "shop.php"}};
    for (const Round& r : rounds) {
        c.page->m_nUploadState = 2;
        other->m_nUploadState = 2;
        c.doc.PublishState().m_nCssUploadState = 2;
        c.Run(ID_INSERT_PHP);
        EXPECT_EQ(c.page->m_strExtension, ".php");
        EXPECT_EQ(c.page->m_nUploadState, 0);
        EXPECT_EQ(other->m_nUploadState, r.otherState);
        EXPECT_EQ(c.doc.PublishState().m_nCssUploadState, r.css);
        QTreeWidgetItem* node = FindNode(c.view().GetFrameWnd()->GetSiteTree(), c.page);
        ASSERT_TRUE(node);
        EXPECT_TRUE(node->text(0).contains(QLatin1String(r.label))) << node->text(0).toStdString();
    }
    std::exchange(FindInsertKind(ID_INSERT_PHP)->insert, previous);
    // One undo record is made per insert, and undoing both brings back .html.
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 2u);
    // Undo gives the page its old address back
    c.Undo();
    c.Undo();
    EXPECT_EQ(c.page->m_strExtension, ".html");
}

// The link dialog may change the site's link style on OK. The insert's change holds that:
// a link then dropped (no text) leaves the project byte-identical; an inserted one sends
// every page and the stylesheet back to "not uploaded".
TEST(InsertCommands, TheLinkDialogsSiteStyleIsPartOfTheInsert)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "inserted" : "dropped");
        InsertCanvas c;
        CPage* other = AddPage(c.doc, 600, 400, 0xFFFFFF, "other");
        // a paragraph in the flow of the other page: laid out again with the link style
        CItem* words = c.doc.NewParagraph();
        words->m_strText = CWString(u"Some words");
        other->AddChild(words);
        // the pages' own width: laying out changes no width
        CSiteLook look = c.doc.SiteLook();
        look.m_nPageWidth = 600;
        c.doc.SetSiteLook(look);
        c.doc.ApplyPageWidth();
        other->m_nUploadState = 2;
        c.doc.PublishState().m_nCssUploadState = 2;
        // The link style's bold setting and the object counter are kept, so the test can check
        // that a dropped insert changes neither.
        const int bold = c.doc.m_styles.m_link.m_nBold;
        const int serials = GetObjectCounter();
        CMemFile before;
        {
            CArchive ar(&before, CArchive::store);
            c.doc.Serialize(ar);
        }
        int styles = 0;
        // For the link style dialog, the hook flips the bold choice and presses OK. For the link
        // dialog, clicking the style button opens that style dialog inside this one, then the link
        // text is set and OK pressed. An empty text leaves the dialog open, and the hook then
        // answers Cancel.
        Modal answer([&](CDialog& d) -> int {
            if (auto* style = dynamic_cast<DDefaultLinkStyle*>(&d)) {
                ++styles;
                auto* box = dynamic_cast<QComboBox*>(style->GetDlgItem(DDefaultLinkStyle::kBold));
                EXPECT_TRUE(box);
                if (box)
                    box->setCurrentIndex(bold == 1 ? 0 : 1);
                style->OnOK();
                return style->GetResult();
            }
            d.SendNotify(DLinkItem::kStyle, BN_CLICKED); // the site's link style
            d.SetDlgItemText(DLinkItem::kText, keep ? "Go" : "");
            d.OnOK();
            return d.IsEnded() ? d.GetResult() : int(IDCANCEL);
        });
        c.Run(ID_INSERT_LINK);
        EXPECT_EQ(styles, 1);
        // The dropped insert reverts the style change and uses no serial. FirstDifference of -1
        // means the two serialized files are identical.
        if (!keep) {
            EXPECT_EQ(c.page->GetChildCount(), 0);
            EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
            EXPECT_FALSE(c.doc.IsModified());
            EXPECT_EQ(c.doc.m_styles.m_link.m_nBold, bold);
            EXPECT_EQ(GetObjectCounter(), serials);
            CMemFile after;
            {
                CArchive ar(&after, CArchive::store);
                c.doc.Serialize(ar);
            }
            EXPECT_EQ(FirstDifference(before.Bytes(), after.Bytes()), -1) << "the project file is byte-identical";
            continue;
        }
        ASSERT_EQ(c.page->GetChildCount(), 1);
        // The kept insert holds the flipped bold setting in its single undo record, and it resets
        // both the other page and the stylesheet to 0.
        EXPECT_NE(c.doc.m_styles.m_link.m_nBold, bold);
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
        EXPECT_EQ(other->m_nUploadState, 0) << "every page shows the link style";
        EXPECT_EQ(c.doc.PublishState().m_nCssUploadState, 0) << "the stylesheet holds it";
    }
}

} // namespace

} // namespace insert_commands_test
