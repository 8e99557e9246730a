// Edit menu on the selection: the clipboard (items and text), Delete, Duplicate, Group,
// Ungroup, Group as Form, Select All, dropped files and the canvas keys, each one undo step.
#include "CommandTestSupport.h"

#include "dialogs/PasteImage.h"
#include "dialogs/SiteListDialogs.h"
#include "controls/DialogKit.h"
#include "model/Page.h"
#include "document/Generate.h"
#include "model/Clipboard.h"
#include "model/PageOutput.h"
#include "support/ExternalTools.h"
#include "model/items/FlashItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"
#include "model/items/InputFieldItem.h"
#include "model/items/TableItem.h"
#include "model/items/TextItem.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>
#include <gtest/gtest.h>
#include <optional>

#include <cstring>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace clipboard_commands_test {

using namespace edtest;

namespace {

// Puts plain text on the system clipboard, replacing any item block set there before.
void SetClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

// Puts raw bytes on the clipboard under the item-stream MIME type only, so a test can hand Paste a
// block of its own making, including damaged ones.
void SetClipboardItems(const QByteArray& bytes)
{
    // Ownership of the new QMimeData passes to the clipboard in setMimeData, so it is not deleted
    // here.
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kItemStreamMimeType), bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
}

// Returns the item-stream bytes now on the clipboard, or an empty array when the clipboard holds
// no data or nothing of that type; the tests read empty as no items copied.
QByteArray ClipboardItems()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime ? mime->data(QString::fromLatin1(kItemStreamMimeType)) : QByteArray();
}

// Reports whether a command is on. A CCmdUI for the id is run through the view's update handler,
// as a menu would be before showing the entry.
bool Enabled(CKJView& view, UINT id)
{
    CCmdUI ui(id);
    UpdateCommand(&view, ui);
    return ui.m_bEnabled;
}

// Sets the item's name and returns the same pointer, so a test can name an item in the same
// expression that adds it.
CItem* Named(CItem* item, const char* name)
{
    item->m_strName = name;
    return item;
}

} // namespace

// Copy then Paste of two items adds one undo step named "Paste Item" and appends the copies after
// the originals, selecting only the copies. Their records match the originals byte for byte once
// serial, name and selection are set back.
TEST(ClipboardCommands, PastedRecordsEqualTheCopiedButForSerialsAndNames)
{
    EditCanvas c;
    CItem* text = Named(c.Add(ITEM_TEXT, 20, 30, 120, 40), "Text4");
    text->m_strText.SetQString(QStringLiteral("hello"));
    CItem* input = Named(c.Add(ITEM_INPUT_FIELD, 200, 40, 145, 22), "Input9");
    c.LayOut();
    SelectOnly(*c.page, {text, input});
    // With the counter at 30, the two copies are named Text30 and Input31 in their order on the
    // page, and the counter is left at 32.
    c.doc.SetItemCounter(30);

    ExecuteCommand(&c.view(), ID_EDIT_COPY);
    ASSERT_FALSE(ClipboardItems().isEmpty());
    EXPECT_TRUE(c.view().ClipboardItemsInProject());
    EXPECT_TRUE(Enabled(c.view(), ID_EDIT_PASTE));
    // The undo count is taken after Copy, which must add no step of its own.
    const size_t undo = c.doc.UndoRecordsForTests().GetCount();
    ExecuteCommand(&c.view(), ID_EDIT_PASTE);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), undo + 1);
    EXPECT_STREQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), "Paste Item");

    const std::vector<CItem*> kids = Children(*c.page);
    ASSERT_EQ(kids.size(), 4u);
    CItem* originals[2] = {text, input};
    const char* names[2] = {"Text30", "Input31"};
    for (int i = 0; i < 2; ++i) {
        // The copies follow the two originals, so they sit at indexes 2 and 3.
        CItem* copy = kids[size_t(2 + i)];
        EXPECT_NE(copy->m_nSerial, originals[i]->m_nSerial);
        EXPECT_STREQ(copy->m_strName.GetString(), names[i]);
        EXPECT_TRUE(copy->m_bSelected);
        EXPECT_FALSE(originals[i]->m_bSelected);
        // but for serial, name and selection the records are the same
        copy->m_nSerial = originals[i]->m_nSerial;
        copy->m_strName = originals[i]->m_strName;
        copy->m_bSelected = originals[i]->m_bSelected;
        // FirstDifference gives -1 when the two byte runs are equal, so any other record field
        // that Paste changed shows here as the offset of the first changed byte.
        const auto a = RecordBytes(*originals[i]), b = RecordBytes(*copy);
        EXPECT_EQ(FirstDifference(a, b), -1) << i;
    }
    EXPECT_EQ(c.doc.ItemCounter(), 32);
}

// A pasted Image Clone shows the source its copy showed, and a pasted source is shown by no
// clone but those pasted with it.
TEST(ClipboardCommands, APastedCloneShowsItsSource)
{
    // An Image Clone points at its source by serial. UpdateItemLinks turns that serial into the
    // m_pSource pointer, which the first assert checks before anything is copied.
    EditCanvas c;
    CItem* source = c.Add(ITEM_SHAPE, 20, 30, 80, 60);
    auto* clone = static_cast<CImageCloneItem*>(c.Add(ITEM_IMAGE_CLONE, 200, 30, 80, 60));
    clone->m_nSourceId = source->m_nSerial;
    c.doc.UpdateItemLinks();
    c.LayOut();
    ASSERT_EQ(clone->m_pSource, source);
    SelectOnly(*c.page, {clone});
    ExecuteCommand(&c.view(), ID_EDIT_COPY);
    ExecuteCommand(&c.view(), ID_EDIT_PASTE);
    const std::vector<CItem*> kids = Children(*c.page);
    ASSERT_EQ(kids.size(), 3u);
    const auto* pasted = dynamic_cast<const CImageCloneItem*>(kids[2]);
    ASSERT_NE(pasted, nullptr);
    // The pasted clone keeps pointing at the original source, which is still on the page, not at a
    // fresh copy.
    EXPECT_EQ(pasted->m_pSource, source) << "the pasted clone shows nothing";
    SelectOnly(*c.page, {source});
    ExecuteCommand(&c.view(), ID_EDIT_COPY);
    ExecuteCommand(&c.view(), ID_EDIT_PASTE);
    // Pasting a copy of the source must not move the existing clone over to the new copy, and the
    // clone pasted earlier keeps its source too.
    EXPECT_EQ(clone->m_pSource, source) << "a clone shows the pasted source";
    EXPECT_EQ(pasted->m_pSource, source);
}

// After Cut the item is gone from the project, so the first paste keeps its name. The second paste
// would clash and takes the counter's number instead.
TEST(ClipboardCommands, CutThenTwoPastesKeepsTheNamesThenRenewsThem)
{
    EditCanvas c;
    CItem* input = Named(c.Add(ITEM_INPUT_FIELD, 10, 10, 145, 22), "Input7");
    input->m_bSelected = 1;
    // The counter at 12 is what the second paste uses: it becomes Input12 and the counter moves to
    // 13.
    c.doc.SetItemCounter(12);
    EXPECT_TRUE(Enabled(c.view(), ID_EDIT_CUT));

    ExecuteCommand(&c.view(), ID_EDIT_CUT);
    EXPECT_EQ(c.page->GetChildCount(), 0);
    // The clipboard still holds the block, but its items are no longer found in the project.
    EXPECT_FALSE(c.view().ClipboardItemsInProject());
    EXPECT_FALSE(Enabled(c.view(), ID_EDIT_CUT)); // nothing selected any more

    ExecuteCommand(&c.view(), ID_EDIT_PASTE);
    ASSERT_EQ(c.page->GetChildCount(), 1);
    EXPECT_STREQ(c.page->GetChild(0)->m_strName.GetString(), "Input7");
    ExecuteCommand(&c.view(), ID_EDIT_PASTE);
    ASSERT_EQ(c.page->GetChildCount(), 2);
    EXPECT_STREQ(c.page->GetChild(1)->m_strName.GetString(), "Input12");
    EXPECT_NE(c.page->GetChild(0)->m_nSerial, c.page->GetChild(1)->m_nSerial);
    EXPECT_EQ(c.doc.ItemCounter(), 13);
}

// A pasted block that lies wholly beyond the page's right edge is moved back across so that it is
// centred on the page's width.
TEST(ClipboardCommands, ABlockBeyondTheRightEdgeIsRecentredAcross)
{
    EditCanvas c(600, 400);
    CItem* item = c.Add(ITEM_GROUP, 500, 100, 50, 20);
    item->m_bSelected = 1;
    ExecuteCommand(&c.view(), ID_EDIT_COPY);
    // Narrowing the page after Copy is what puts the block, from x 500 to 550, past the right edge
    // at 300.
    c.page->m_nWidth = 300; // the block now lies wholly right of the page
    ExecuteCommand(&c.view(), ID_EDIT_PASTE);
    CItem* pasted = c.page->GetChild(1);
    // centre 525 goes to 150: dx = -375; the vertical place is inside and stays
    EXPECT_EQ(pasted->m_nX, 125);
    EXPECT_EQ(pasted->m_nY, 100);
}

// Each damaged block shows one message and leaves the project bytes, the undo list and the
// modified mark as they were. The intact block still pastes afterwards.
TEST(ClipboardCommands, DamagedBlocksPasteNothingAndChangeNothing)
{
    EditCanvas c;
    CItem* a = c.Add(ITEM_TEXT, 20, 20);
    c.Add(ITEM_GROUP, 200, 40)->m_bSelected = 1;
    a->m_bSelected = 1;
    ExecuteCommand(&c.view(), ID_EDIT_COPY);
    const QByteArray good = ClipboardItems();
    // More than 12 bytes are needed, since the cases below cut the block at up to 9 bytes and
    // overwrite its first 8 bytes.
    ASSERT_GT(good.size(), 12);

    std::vector<QByteArray> bad;
    // Prefixes of the good block: none, a few bytes, half, and all but the last byte. Each one
    // ends before the block does.
    for (int n : {0, 3, 4, 9, int(good.size()) / 2, int(good.size()) - 1})
        bad.push_back(good.left(n));
    // The first four bytes are overwritten with counts that cannot match the two items present:
    // negative, one too many, and the largest int32.
    for (std::int32_t count : {-1, 3, 0x7FFFFFFF}) {
        QByteArray d = good;
        std::memcpy(d.data(), &count, 4);
        bad.push_back(d);
    }
    // Bytes 4 to 7 are set to 77, a value the paste is expected to reject as unknown.
    QByteArray unknown = good;
    const std::int32_t code = 77;
    std::memcpy(unknown.data() + 4, &code, 4);
    bad.push_back(unknown);

    // The modified mark is cleared first, so a paste that fails and still marks the document would
    // show up.
    c.doc.SetModifiedFlag(false);
    const std::vector<BYTE> before = ProjectBytes(c.doc);
    const size_t undo = c.doc.UndoRecordsForTests().GetCount();
    for (const QByteArray& d : bad) {
        MessageLog log;
        SetClipboardItems(d);
        ExecuteCommand(&c.view(), ID_EDIT_PASTE);
        // Exactly one message per damaged block, neither silence nor a cascade of messages.
        EXPECT_EQ(log.texts.size(), 1u) << d.size();
        EXPECT_EQ(FirstDifference(ProjectBytes(c.doc), before), -1) << d.size();
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), undo);
        EXPECT_FALSE(c.doc.IsModified());
    }
    // the whole block still pastes
    SetClipboardItems(good);
    ExecuteCommand(&c.view(), ID_EDIT_PASTE);
    EXPECT_EQ(c.page->GetChildCount(), 4);
}

// Text on the clipboard becomes a table when it has tabs and more than one line, a paragraph when
// it has several lines without tabs, a text for a single line, and nothing for a single tabbed
// line.
TEST(ClipboardCommands, TextBecomesATableAParagraphATextOrNothing)
{
    // One paste case. columns holds the expected table headers, taken from the first line; rows
    // holds the cells expected in each later row. Cells past a row's list must be absent.
    struct Case {
        const char* text;
        int type; // 0: nothing made
        std::vector<const char*> columns;
        std::vector<std::vector<const char*>> rows; // nullptr: no cell
    };
    // The trailing CRLF in the first case yields a second row with one empty cell. The doubled tab
    // in the third case makes an empty middle column.
    const Case cases[] = {
        {"a\tb\r\nc\td\r\n", ITEM_TABLE, {"a", "b"}, {{"c", "d"}, {""}}},
        {"a\tb\nc\td", ITEM_TABLE, {"a", "b"}, {{"c", "d"}}}, // a Linux clipboard
        {"a\t\tb\r\nc\t\td", ITEM_TABLE, {"a", "", "b"}, {{"c", "", "d"}}},
        {"one\r\ntwo", ITEM_PARAGRAPH, {}, {}},
        {"one\ntwo", ITEM_PARAGRAPH, {}, {}},
        {"plain words", ITEM_TEXT, {}, {}},
        {"a\tb", 0, {}, {}},
    };
    for (const Case& k : cases) {
        EditCanvas c;
        // The counter at 5 is what names the table Table5.
        c.doc.SetItemCounter(5);
        SetClipboardText(QString::fromUtf8(k.text));
        ASSERT_TRUE(Enabled(c.view(), ID_EDIT_PASTE));
        const size_t undo = c.doc.UndoRecordsForTests().GetCount();
        ExecuteCommand(&c.view(), ID_EDIT_PASTE);
        // A type of 0 means the paste must add neither an item nor an undo step.
        if (!k.type) {
            EXPECT_EQ(c.page->GetChildCount(), 0) << k.text;
            EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), undo) << k.text;
            continue;
        }
        ASSERT_EQ(c.page->GetChildCount(), 1) << k.text;
        CItem* item = c.page->GetChild(0);
        EXPECT_EQ(item->m_nType, k.type) << k.text;
        EXPECT_TRUE(item->m_bSelected);
        EXPECT_STREQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), "Paste Text");
        // The new item is centred across the test page, which is 600 wide as the expected value
        // assumes.
        EXPECT_EQ(item->m_nX, (600 - item->m_nWidth) / 2) << k.text;
        if (k.type == ITEM_PARAGRAPH) {
            // The LF-only text is stored with CRLF line ends, the same as the CRLF case.
            EXPECT_EQ(item->m_strText.ToQString(), QStringLiteral("one\r\ntwo"));
        }
        if (k.type == ITEM_TEXT) {
            EXPECT_EQ(item->m_strText.ToQString(), QStringLiteral("plain words"));
        }
        if (k.type != ITEM_TABLE)
            continue;
        auto* table = dynamic_cast<CTableItem*>(item);
        ASSERT_TRUE(table);
        EXPECT_STREQ(table->m_strName.GetString(), "Table5");
        ASSERT_EQ(table->m_columns.size(), k.columns.size()) << k.text;
        for (size_t i = 0; i < k.columns.size(); ++i) {
            EXPECT_EQ(table->m_columns[i]->m_strHeader.ToQString(), QString::fromUtf8(k.columns[i])) << k.text;
            EXPECT_EQ(table->m_columns[i]->m_nWidth, 100);
        }
        ASSERT_EQ(table->m_rows.size(), k.rows.size()) << k.text;
        for (size_t r = 0; r < k.rows.size(); ++r)
            for (size_t i = 0; i < size_t(kTableMaxCells); ++i) {
                const CWString* cell = table->m_rows[r]->m_cells[i].get();
                if (i < k.rows[r].size()) {
                    ASSERT_TRUE(cell) << k.text << " " << r << "," << i;
                    EXPECT_EQ(cell->ToQString(), QString::fromUtf8(k.rows[r][i]));
                } else
                    EXPECT_FALSE(cell) << k.text << " " << r << "," << i;
            }
    }
}

// A line of 30 tab-separated fields is cut down to kTableMaxCells columns. The expected last
// header, "24", fixes that limit for this case.
TEST(ClipboardCommands, ALineOfThirtyFieldsKeepsTwentyFourCells)
{
    EditCanvas c;
    QStringList fields;
    for (int i = 1; i <= 30; ++i)
        fields << QString::number(i);
    // The first line becomes the headers and the second line the only row, which is why one row is
    // expected.
    SetClipboardText(fields.join('\t') + "\n" + fields.join('\t'));
    ExecuteCommand(&c.view(), ID_EDIT_PASTE);
    auto* table = dynamic_cast<CTableItem*>(c.page->GetChild(0));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->m_columns.size(), size_t(kTableMaxCells));
    EXPECT_EQ(table->m_columns.back()->m_strHeader.ToQString(), QStringLiteral("24"));
    ASSERT_EQ(table->m_rows.size(), 1u);
    // The row is cut at the same column as the headers, so its last kept cell, index 23, holds
    // field 24.
    EXPECT_EQ(table->m_rows[0]->m_cells[23]->ToQString(), QStringLiteral("24"));
    // the table reads back as written
    CTableItem back;
    // The table's record is read back into a fresh CTableItem. This checks that a table built at
    // the cell limit serializes into something that loads without throwing.
    const std::vector<BYTE> bytes = RecordBytes(*table);
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    EXPECT_NO_THROW(back.Serialize(ar, kVersionMemory));
    EXPECT_EQ(back.m_rows.size(), 1u);
}

// A clipboard picture opens the Paste Image dialog. Cancel must leave the page and the picture
// counter as they were. OK adds one picture, named and scaled as set in the dialog.
TEST(ClipboardCommands, APictureGoesThroughThePasteImageDialog)
{
    EditCanvas c;
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
    EXPECT_TRUE(Enabled(c.view(), ID_EDIT_PASTE));
    const int counter = c.doc.ImageCounter();
    struct Case {
        bool ok;
        const char* name;
        size_t children;
    };
    for (const Case k : {Case{false, nullptr, 0}, Case{true, "My Logo", 1}}) {
        SCOPED_TRACE(k.ok ? "OK" : "Cancel");
        const std::vector<BYTE> before = RecordBytes(*c.page);
        CWString shownName;
        int shownWidth = 0;
        // The hook stands in for the modal loop. It records what the dialog proposed, then
        // cancels, or fills in the name, steps the scale down three times, picks the first format
        // and presses OK. Any other dialog is cancelled.
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            auto* paste = dynamic_cast<DPasteImage*>(&d);
            if (!paste)
                return IDCANCEL;
            shownName = paste->m_name;
            shownWidth = paste->m_nWidth;
            if (!k.ok)
                return IDCANCEL;
            d.SetDlgItemText(1000, k.name);
            for (int i = 0; i < 3; ++i)
                paste->OnMinus();                                             // 100 % to 85 %
            qobject_cast<QComboBox*>(d.GetDlgItem(1018))->setCurrentIndex(0); // PNG
            paste->OnOK();
            return d.GetResult();
        });
        ExecuteCommand(&c.view(), ID_EDIT_PASTE);
        // The hook that was in place before is put back, so later dialogs in the run are not
        // answered by this one.
        CDialog::SetModalHook(previous);
        // Both runs, Cancel and OK, are shown the same proposed name, since Cancel does not use up
        // a picture number.
        EXPECT_EQ(shownName.ToQString(), QStringLiteral("image%1").arg(counter)) << "the next picture number, proposed";
        EXPECT_EQ(shownWidth, 40);
        const std::vector<CItem*> kids = Children(*c.page);
        ASSERT_EQ(kids.size(), k.children);
        if (!k.ok) {
            EXPECT_EQ(RecordBytes(*c.page), before);
            EXPECT_EQ(c.doc.ImageCounter(), counter);
            continue;
        }
        auto* picture = dynamic_cast<CImageItem*>(kids[0]);
        ASSERT_NE(picture, nullptr);
        // The typed name "My Logo" is stored in lower case with an underscore for the space.
        EXPECT_EQ(picture->m_strName, CString("my_logo"));
        // Three steps from 100 % reach 85 %: 40 × 0.85 = 34 and 20 × 0.85 = 17.
        EXPECT_EQ(picture->m_picture.GetWidth(), 34);
        EXPECT_EQ(picture->m_picture.GetHeight(), 17);
        EXPECT_EQ(c.doc.ImageCounter(), counter + 1);
        EXPECT_STREQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), "Paste Image");
    }
}

// Duplicate asks for a step and a count, then makes that many copies, each one step further from
// the one before. Only the last copy is selected. A step that is entered is stored in the
// document's view settings.
TEST(ClipboardCommands, DuplicateStepsFromTheCopyBefore)
{
    EditCanvas c;
    CItem* item = c.Add(ITEM_GROUP, 100, 100, 40, 30);
    item->m_bSelected = 1;
    const std::vector<BYTE> before = RecordBytes(*c.page);
    {
        // Fields 1000 and 1002 take the horizontal and vertical step and 1004 the count, as the
        // stored DX and DY values below bear out. Here the answer is three copies at 10, 10.
        DialogAnswer answer({{1000, "10"}, {1002, "10"}, {1004, "3"}});
        ExecuteCommand(&c.view(), ID_EDIT_DUPLICATE);
        EXPECT_EQ(answer.shown[1000], CString("10")); // the document's step
        // The count field opens at 1, even though the step field shows the document's 10.
        EXPECT_EQ(answer.shown[1004], CString("1"));
    }
    const std::vector<CItem*> kids = Children(*c.page);
    ASSERT_EQ(kids.size(), 4u);
    for (int k = 1; k <= 3; ++k) {
        // Copy k sits k steps from the original: (110, 110), (120, 120) and (130, 130).
        EXPECT_EQ(kids[size_t(k)]->GetRect().TopLeft(), CPoint(100 + 10 * k, 100 + 10 * k)) << k;
        EXPECT_EQ(kids[size_t(k)]->m_bPositioned, 1);
        EXPECT_EQ(kids[size_t(k)]->m_bSelected, k == 3 ? 1 : 0) << k;
    }
    EXPECT_STREQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), "Duplicate");
    c.Undo();
    EXPECT_EQ(FirstDifference(RecordBytes(*c.page), before), -1);

    // a new step is kept; Cancel keeps the project as it was
    {
        DialogAnswer answer({{1000, "-7"}, {1002, "4"}, {1004, "1"}});
        ExecuteCommand(&c.view(), ID_EDIT_DUPLICATE);
    }
    EXPECT_EQ(c.doc.ViewSettings().m_nDuplicateDX, -7);
    EXPECT_EQ(c.doc.ViewSettings().m_nDuplicateDY, 4);
    c.doc.SetModifiedFlag(false);
    const std::vector<BYTE> project = ProjectBytes(c.doc);
    const size_t undo = c.doc.UndoRecordsForTests().GetCount();
    {
        // The false argument cancels the dialog after filling it in, so neither the step of 50 nor
        // the count may change the project.
        DialogAnswer answer({{1000, "50"}, {1004, "5"}}, false);
        ExecuteCommand(&c.view(), ID_EDIT_DUPLICATE);
        EXPECT_EQ(answer.opened, 1);
    }
    EXPECT_EQ(FirstDifference(ProjectBytes(c.doc), project), -1);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), undo);
    EXPECT_FALSE(c.doc.IsModified());
}

// Group wraps the selected items in a new group sized to their joint bounds, with the children
// moved to coordinates inside it. Ungroup moves the children back onto the parent at page
// coordinates.
TEST(ClipboardCommands, GroupAndUngroup)
{
    EditCanvas c;
    CItem* a = c.Add(ITEM_GROUP, 100, 100, 50, 20);
    CItem* b = c.Add(ITEM_GROUP, 200, 150, 30, 30);
    Named(c.Add(ITEM_TEXT, 400, 10, 10, 10), "Group5");
    SelectOnly(*c.page, {a, b});
    // The counter stands at 5, but an item named Group5 already exists, so the group must skip to
    // Group6.
    c.doc.SetItemCounter(5);
    c.LayOut(); // as Undo leaves the page
    const std::vector<BYTE> before = RecordBytes(*c.page);
    ASSERT_TRUE(Enabled(c.view(), ID_EDIT_GROUP));
    EXPECT_FALSE(Enabled(c.view(), ID_EDIT_UNGROUP));
    ExecuteCommand(&c.view(), ID_EDIT_GROUP);
    ASSERT_EQ(c.page->GetChildCount(), 2);
    auto* group = dynamic_cast<CGroupItem*>(c.page->GetChild(1));
    ASSERT_TRUE(group);
    EXPECT_STREQ(group->m_strName.GetString(), "Group6"); // Group5 is taken
    // The joint bounds of (100, 100, 150, 120) and (200, 150, 230, 180).
    EXPECT_EQ(group->GetRect(), CRect(100, 100, 230, 180));
    EXPECT_EQ(group->GetChild(0)->GetRect().TopLeft(), CPoint(0, 0));
    // The second child's page position (200, 150) less the group's top-left (100, 100).
    EXPECT_EQ(group->GetChild(1)->GetRect().TopLeft(), CPoint(100, 50));
    EXPECT_TRUE(group->m_bSelected);
    c.Undo();
    EXPECT_EQ(FirstDifference(RecordBytes(*c.page), before), -1);

    // Ungroup: a group at (50, 60) whose child lies at (10, 20)
    EditCanvas u;
    // The inner box is added at (10, 20) inside the outer box at (50, 60), and becomes positioned,
    // so that its place survives ungrouping.
    CGroupItem* outer = AddBox(*u.page, 50, 60, 200, 100, 0xFFFFFF);
    CGroupItem* inner = AddBox(*outer, 10, 20, 30, 30, 0x00FF00);
    inner->m_bPositioned = 1;
    outer->m_bSelected = 1;
    ASSERT_TRUE(Enabled(u.view(), ID_EDIT_UNGROUP));
    ExecuteCommand(&u.view(), ID_EDIT_UNGROUP);
    ASSERT_EQ(u.page->GetChildCount(), 1);
    EXPECT_EQ(u.page->GetChild(0), inner);
    // The child's place on the page is its offset inside the group plus the group's place: (50 +
    // 10, 60 + 20).
    EXPECT_EQ(inner->GetRect().TopLeft(), CPoint(60, 80));
    EXPECT_EQ(inner->m_bPositioned, 1);
    EXPECT_TRUE(inner->m_bSelected);
    EXPECT_STREQ(u.doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), "Ungroup");
}

// Group as Form makes a form whose box reaches 10 pixels past the items' joint bounds on each
// side, with fixed width and height modes. Forms are named from the item counter.
TEST(ClipboardCommands, GroupAsFormGrowsTheBoxAndNamesFreeForms)
{
    EditCanvas c;
    CItem* a = c.Add(ITEM_TEXT, 100, 100, 50, 20);
    CItem* b = c.Add(ITEM_TEXT, 200, 150, 30, 30);
    SelectOnly(*c.page, {a, b});
    c.doc.SetItemCounter(3);
    ExecuteCommand(&c.view(), ID_EDIT_GROUP_AS_FORM);
    ASSERT_EQ(c.page->GetChildCount(), 1);
    auto* form = dynamic_cast<CGroupItem*>(c.page->GetChild(0));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->m_nType, ITEM_FORM);
    // The bounds (100, 100, 230, 180) grown by 10 on every side.
    EXPECT_EQ(form->GetRect(), CRect(90, 90, 240, 190));
    EXPECT_EQ(form->m_nWidthMode, 0);
    EXPECT_EQ(form->m_nHeightMode, 0);
    EXPECT_STREQ(form->m_strName.GetString(), "Form3");
    // The children are shifted by the 10-pixel margin: (100 − 90, 100 − 90) and (200 − 90, 150 −
    // 90).
    EXPECT_EQ(form->GetChild(0)->GetRect().TopLeft(), CPoint(10, 10));
    EXPECT_EQ(form->GetChild(1)->GetRect().TopLeft(), CPoint(110, 60));
    EXPECT_EQ(c.doc.ItemCounter(), 4);
    EXPECT_STREQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), "Group as Form");

    // the next form takes the next number; one selected item is enough for the command
    CItem* d = c.Add(ITEM_TEXT, 400, 300, 20, 20);
    SelectOnly(*c.page, {d});
    // With a single item the update handler reports the command as off, yet running it still wraps
    // that item in a form named Form4.
    EXPECT_FALSE(Enabled(c.view(), ID_EDIT_GROUP_AS_FORM));
    ExecuteCommand(&c.view(), ID_EDIT_GROUP_AS_FORM);
    EXPECT_STREQ(c.page->GetChild(1)->m_strName.GetString(), "Form4");
}

// Select All picks every item on the page. Delete removes the selected items, and removing a
// flowed one closes the gap in the flow. The Delete key adds one undo step, which restores the
// page byte for byte.
TEST(ClipboardCommands, SelectAllAndDelete)
{
    FlowCanvas c;
    CItem* positioned = c.Add(ITEM_TEXT, 300, 300, 20, 20);
    ExecuteCommand(&c.view(), ID_EDIT_SELECT_ALL);
    // FlowCanvas brings its own items, and together with the positioned text that makes four.
    EXPECT_EQ(c.view().CountSelected(), 4);
    // positioned only: no re-layout is asked for
    SelectOnly(*c.page, {positioned});
    // Deleting the positioned item alone returns 0. It is still removed, since the page then goes
    // from three children to two after f2 is deleted.
    EXPECT_EQ(c.view().DeleteSelectedItems(), 0);
    SelectOnly(*c.page, {c.f2});
    const std::vector<BYTE> before = RecordBytes(*c.page);
    const int y3 = c.f3->m_nY;
    c.Key(Qt::Key_Delete);
    ASSERT_EQ(c.page->GetChildCount(), 2);
    EXPECT_LT(c.f3->m_nY, y3); // the flow closed up
    EXPECT_STREQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), "Delete");
    c.Undo();
    EXPECT_EQ(FirstDifference(RecordBytes(*c.page), before), -1);
}

// Ctrl+C, Ctrl+X and Ctrl+V on the canvas run Copy, Cut and Paste. With nothing selected, Ctrl+X
// changes neither the page nor the undo list.
TEST(ClipboardCommands, CanvasKeysCopyCutAndPaste)
{
    EditCanvas c;
    CItem* item = Named(c.Add(ITEM_TEXT, 40, 40, 60, 20), "Text1");
    item->m_bSelected = 1;
    c.Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(ClipboardItems().isEmpty());
    c.Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(c.page->GetChildCount(), 0);
    c.Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(c.page->GetChildCount(), 1);
    EXPECT_STREQ(c.page->GetChild(0)->m_strName.GetString(), "Text1");
    // a disabled command takes its key and does nothing
    c.view().DeselectAll();
    // The undo count is taken with nothing selected, so any step that Ctrl+X added would show up.
    const size_t undo = c.doc.UndoRecordsForTests().GetCount();
    c.Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(c.page->GetChildCount(), 1);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), undo);
}

namespace {

// A Flash movie header of 400 x 300 (twips in a 15-bit rectangle).
QByteArray MinimalSwf()
{
    // Bits are collected most significant first, as they are packed into the rectangle below.
    std::vector<int> bits;
    auto put = [&bits](unsigned value, int n) {
        for (int i = n - 1; i >= 0; --i)
            bits.push_back((value >> i) & 1);
    };
    // The rectangle field width of 15 bits, then x min, x max, y min and y max. At 20 twips per
    // pixel, 8000 and 6000 come to 400 by 300.
    put(15, 5);
    put(0, 15);
    put(8000, 15);
    put(0, 15);
    put(6000, 15);
    QByteArray rect;
    // 5 + 4 × 15 = 65 bits pack into 9 bytes, and the last byte is padded with zero bits.
    for (size_t i = 0; i < bits.size(); i += 8) {
        int byte = 0;
        for (size_t j = 0; j < 8; ++j)
            byte = (byte << 1) | (i + j < bits.size() ? bits[i + j] : 0);
        rect.append(char(byte));
    }
    // The header is the signature, a version byte and a 32-bit length. The length counts these 8
    // bytes, the rectangle and the 4 bytes appended last: 8 + 9 + 4 = 21.
    QByteArray swf("FWS");
    swf.append(char(6));
    const std::uint32_t length = std::uint32_t(8 + rect.size() + 4);
    swf.append(reinterpret_cast<const char*>(&length), 4);
    swf.append(rect);
    swf.append(QByteArray("\x00\x18\x01\x00", 4));
    return swf;
}

// Drops local files on the view at client point (300, 300). A drag-enter event goes first, and the
// drop is sent only if the view accepts that event.
void Drop(CKJView& view, const QStringList& paths)
{
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    mime->setUrls(urls);
    const QPointF at(300, 300);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    if (enter.isAccepted()) {
        QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &drop);
    }
    // The events only borrow the data, so it is freed here once both have been handled.
    delete mime;
}

} // namespace

// Dropped files become items by type: a PNG picture and a Flash movie. A sound gives a message and
// changes nothing. A project file is refused by the view. The whole drop is one undo step.
TEST(ClipboardCommands, DroppedFilesBecomeItemsOrMessages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString png = dir.filePath("Photo.PNG");
    ASSERT_TRUE(image.save(png, "PNG"));
    const QString swf = dir.filePath("movie.swf");
    {
        QFile f(swf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(MinimalSwf());
    }
    const QString mp3 = dir.filePath("song.mp3");
    // An empty sound file is enough, since only its type is needed to trigger the message.
    QFile(mp3).open(QIODevice::WriteOnly);

    EditCanvas c;
    // a sound alone: its message, and no change at all
    {
        MessageLog log;
        const size_t undo = c.doc.UndoRecordsForTests().GetCount();
        Drop(c.view(), {mp3});
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0], CString("Sound"));
        EXPECT_EQ(c.page->GetChildCount(), 0);
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), undo);
    }
    const std::vector<BYTE> before = RecordBytes(*c.page);
    MessageLog log;
    Drop(c.view(), {png, mp3, swf});
    // Of the three files only the sound gives a message, and the picture and the movie are still
    // added.
    EXPECT_EQ(log.texts.size(), 1u);
    ASSERT_EQ(c.page->GetChildCount(), 2);
    CItem* picture = c.page->GetChild(0);
    EXPECT_EQ(picture->m_nType, ITEM_IMAGE);
    // The picture is centred on the 600 × 400 page instead of being placed at the drop point.
    EXPECT_EQ(picture->m_nX, (600 - picture->m_nWidth) / 2);
    EXPECT_EQ(picture->m_nY, (400 - picture->m_nHeight) / 2);
    CItem* movie = c.page->GetChild(1);
    EXPECT_EQ(movie->m_nType, ITEM_FLASH);
    EXPECT_TRUE(movie->m_bSelected);
    // The movie is left selected and following the mouse. ClearInteraction ends that state so that
    // Undo runs on a settled view.
    EXPECT_EQ(c.view().GetDragMode(), DragMode::Placing); // the movie follows the mouse
    c.view().ClearInteraction();
    // one undo step for the whole drop
    c.Undo();
    EXPECT_EQ(FirstDifference(RecordBytes(*c.page), before), -1);

    // a project file is left to the main window
    const QString project = dir.filePath("site.kjproj");
    QFile(project).open(QIODevice::WriteOnly);
    // The enter event alone is sent, and refusing it leaves the file for the main window to open.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(project)});
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&c.view(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    delete mime;
}

// Clone to Page is off with a single page. Ticking the second page and pressing OK clones the item
// there, and unticking and pressing OK removes the clone. Each OK is one named undo step and
// resets the page's upload state; Cancel changes nothing.
TEST(ClipboardCommands, CloneToPageShowsTheItemOnTheTickedPagesOnly)
{
    EditCanvas c;
    CItem* text = c.Add(ITEM_TEXT, 10, 10);
    text->m_bSelected = 1;
    EXPECT_FALSE(Enabled(c.view(), ID_EDIT_CLONE_TO_PAGE)) << "one page has nowhere to clone to";
    CPage* second = AddPage(c.doc, 600, 400, 0xFFFFFF, "second");
    ASSERT_TRUE(Enabled(c.view(), ID_EDIT_CLONE_TO_PAGE));
    struct Step {
        bool toggle;
        bool ok;
        bool cloned;
    };
    // tick and Cancel, tick and OK, untick and OK
    for (const Step step : {Step{true, false, false}, Step{true, true, true}, Step{true, true, false}}) {
        // Both the modified mark and the upload state are reset at the start of each round, so
        // each round's result reflects only that round's step.
        c.doc.SetModifiedFlag(false);
        second->m_nUploadState = 2;
        // The hook toggles the second page's row when the step asks for it, then cancels or
        // presses OK. Any other dialog is cancelled.
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            auto* clone = dynamic_cast<DCloneToPage*>(&d);
            if (!clone)
                return IDCANCEL;
            for (int row = 0; row < clone->List()->GetItemCount(); ++row)
                if (reinterpret_cast<CPage*>(clone->List()->GetItemData(row)) == second && step.toggle)
                    clone->ToggleRow(row);
            if (!step.ok)
                return IDCANCEL;
            clone->OnOK();
            return d.GetResult();
        });
        ExecuteCommand(&c.view(), ID_EDIT_CLONE_TO_PAGE);
        CDialog::SetModalHook(previous);
        EXPECT_EQ(PageHasClone(second, text) != 0, step.cloned);
        EXPECT_EQ(c.doc.IsModified(), step.ok);
        // OK sets the page's upload state from 2 back to 0, while Cancel leaves it at 2.
        EXPECT_EQ(second->m_nUploadState, step.ok ? 0 : 2);
        // one step, named, that one Undo takes back (and nothing before it)
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), step.ok ? 1u : 0u);
        if (step.ok) {
            const std::optional<CKJDoc::UndoStep> undo = c.doc.NextUndo();
            ASSERT_TRUE(undo);
            EXPECT_EQ(undo->description, CString("Clone to Page"));
            ExecuteCommand(&c.view(), ID_EDIT_UNDO);
            // Undo restores the page, so the item is fetched from the page again instead of
            // relying on the pointer taken earlier.
            text = c.page->GetChild(0); // read anew
            EXPECT_EQ(PageHasClone(second, text) != 0, !step.cloned) << "Undo gives the clones back as they were";
            EXPECT_FALSE(c.doc.IsModified());
            EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 0u);
            // on again from the state the step made
            second = static_cast<CPage*>(c.doc.m_pages.back().get());
            // The row is toggled again to bring the clones back to the state the step made. The
            // next round starts from that state: the item cloned after the second round, unticked
            // for the third.
            const CDialog::ModalHook redo = CDialog::SetModalHook([&](CDialog& d) -> int {
                auto* clone = dynamic_cast<DCloneToPage*>(&d);
                if (!clone)
                    return IDCANCEL;
                for (int row = 0; row < clone->List()->GetItemCount(); ++row)
                    if (reinterpret_cast<CPage*>(clone->List()->GetItemData(row)) == second)
                        clone->ToggleRow(row);
                clone->OnOK();
                return d.GetResult();
            });
            ExecuteCommand(&c.view(), ID_EDIT_CLONE_TO_PAGE);
            // SetModalHook returned the hook that was in place before, and putting it back here
            // undoes this hook.
            CDialog::SetModalHook(redo);
            ASSERT_EQ(PageHasClone(second, text) != 0, step.cloned);
            // The undo list is emptied, so the next round's expected count of 0 or 1 holds.
            c.doc.ClearUndo();
        }
    }
}

// A page holding a pasted table, a form made with Group as Form and a z-index set by Arrange
// writes HTML that passes Tidy, with the cell text escaped.
TEST(ClipboardCommands, PagesWithPastedTablesFormsAndZIndexesPassTidy)
{
    EditCanvas c;
    // The angle brackets and the ampersand in the cells must come out escaped, as the check for
    // "Tea &amp; cake" shows.
    SetClipboardText(QStringLiteral("Name\tPrice <b>\r\nTea & cake\t3\r\n"));
    ExecuteCommand(&c.view(), ID_EDIT_PASTE);
    CItem* a = c.Add(ITEM_INPUT_FIELD, 100, 100, 145, 22);
    CItem* b = c.Add(ITEM_SUBMIT_BUTTON, 100, 140, 80, 24);
    a->m_strName = "field";
    SelectOnly(*c.page, {a, b});
    ExecuteCommand(&c.view(), ID_EDIT_GROUP_AS_FORM);
    // The table was pasted first, so it is child 0. The form took the place of the two fields it
    // wraps.
    c.page->GetChild(0)->m_bSelected = 1; // the table
    {
        // The dialog's value 4 is what appears in the HTML as z-index:4.
        DialogAnswer answer({{1000, "4"}});
        ExecuteCommand(&c.view(), ID_ARRANGE_OVERLAPPING);
    }
    c.LayOut();
    CPageOutput out;
    BuildPageHtml(c.doc, c.page, out);
    const QByteArray html(out.m_strFinalPage.GetString());
    EXPECT_TRUE(html.contains("<table")) << html.constData();
    EXPECT_TRUE(html.contains("<form")) << html.constData();
    EXPECT_TRUE(html.contains("z-index:4;")) << html.constData();
    EXPECT_TRUE(html.contains("Tea &amp; cake")) << html.constData();
    EXPECT_EQ(testsupport::TidyErrors(html), QByteArray()) << html.constData();
}

// A project saved and opened again takes Copy, Paste, Align Left and Delete from the keyboard,
// each as one named undo step. Undo restores the page, and the project still saves and opens.
TEST(ClipboardCommands, KeysOnASavedProjectEachOneUndoStep)
{
    // a new project written to disk and opened again, as the user has it
    QTemporaryDir dir;
    // The temporary folder is removed with everything in it when the test ends.
    const CString path = CString::FromQString(dir.filePath("site.kjproj"));
    {
        CKJDoc fresh;
        ASSERT_TRUE(fresh.OnNewDocument());
        ASSERT_TRUE(fresh.OnSaveDocument(path));
    }
    CKJDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_FALSE(doc.m_pages.empty());
    CPage* page = doc.m_pages.front().get();
    ASSERT_GE(page->GetChildCount(), 1);
    ViewFixture f(doc);
    f.view.SetCurrentPage(page);
    CItem* paragraph = page->GetChild(0);
    // Sends a key press straight to the view, as the canvas gets it from the keyboard.
    auto key = [&f](int k, Qt::KeyboardModifiers mods) {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(&f.view, &e);
    };
    f.view.SelectItem(paragraph);
    const int children = page->GetChildCount();

    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        int childrenAfter;
        const char* undo; // null: no undo step
    };
    // Each step gives the key, the child count expected after it and the undo name expected, or
    // null where no step may be added.
    const Step steps[] = {
        {Qt::Key_C, Qt::ControlModifier, children, nullptr},
        {Qt::Key_V, Qt::ControlModifier, children + 1, "Paste Item"},
        {Qt::Key_Left, Qt::ControlModifier, children + 1, "Align Left"},
        {Qt::Key_Delete, Qt::NoModifier, children, "Delete"},
        {Qt::Key_X, Qt::ControlModifier, children, nullptr}, // nothing selected: Cut is off
    };
    for (const Step& s : steps) {
        const std::vector<BYTE> before = RecordBytes(*page);
        const size_t undo = doc.UndoRecordsForTests().GetCount();
        key(s.key, s.mods);
        EXPECT_EQ(page->GetChildCount(), s.childrenAfter) << s.key;
        if (!s.undo) {
            EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), undo) << s.key;
            continue;
        }
        ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), undo + 1) << s.key;
        EXPECT_STREQ(doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), s.undo);
        // Undo gives the page back, then the step is done again for the next one
        ExecuteCommand(&f.view, ID_EDIT_UNDO);
        EXPECT_EQ(FirstDifference(RecordBytes(*page), before), -1) << s.key;
        // After Undo the last child is selected again and the key is sent once more. This redoes
        // the step, so the next row starts from the page that step made. After the redone Delete
        // nothing is selected, which is why Cut is off.
        f.view.DeselectAll();
        f.view.SelectItem(page->GetChild(page->GetChildCount() - 1));
        key(s.key, s.mods);
    }
    // the project still saves and opens
    EXPECT_TRUE(doc.IsModified());
    const CString again = CString::FromQString(dir.filePath("again.kjproj"));
    ASSERT_TRUE(doc.OnSaveDocument(again));
    CKJDoc reopened;
    EXPECT_TRUE(reopened.OnOpenDocument(again));
    EXPECT_EQ(reopened.m_pages.front()->GetChildCount(), page->GetChildCount());
}

// Copy, Cut, Delete and Duplicate act on the selection: with none they are off, and run
// anyway they leave the clipboard, the undo list and the modified mark alone.
TEST(ClipboardCommands, SelectionCommandsNeedASelection)
{
    // With no selection, Copy, Cut, Delete and Duplicate are off. Run anyway, they open no dialog
    // and leave the clipboard text, the item, the undo list and the modified mark as they were.
    EditCanvas c;
    CItem* item = Named(c.Add(ITEM_TEXT, 40, 40, 60, 20), "Text1");
    c.doc.SetModifiedFlag(false);
    const UINT ids[] = {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_DELETE, ID_EDIT_DUPLICATE};
    for (UINT id : ids)
        EXPECT_FALSE(Enabled(c.view(), id)) << id;
    SetClipboardText(QStringLiteral("kept"));
    // The hook counts every dialog opened and answers OK, so any dialog shown by a command run
    // without a selection would show up as a non-zero count.
    int dialogs = 0;
    const CDialog::ModalHook previous = CDialog::SetModalHook([&dialogs](CDialog&) {
        ++dialogs;
        return int(IDOK);
    });
    for (UINT id : ids)
        ExecuteCommand(&c.view(), id);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->text(), QStringLiteral("kept"));
    // None of the four commands put items on the clipboard.
    EXPECT_TRUE(ClipboardItems().isEmpty());
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(c.page->GetChildCount(), 1);
    EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
    EXPECT_FALSE(c.doc.IsModified());
    // the Align entries too
    EXPECT_FALSE(Enabled(c.view(), ID_ARRANGE_LEFT));

    item->m_bSelected = 1;
    for (UINT id : ids)
        EXPECT_TRUE(Enabled(c.view(), id)) << id;
    EXPECT_TRUE(Enabled(c.view(), ID_ARRANGE_LEFT));
    // without a container nothing is
    c.view().SetContainerChain({});
    for (UINT id : ids)
        EXPECT_FALSE(Enabled(c.view(), id)) << id;
    // The hook that was in place before the test is put back.
    CDialog::SetModalHook(previous);
}

// A dropped picture that cannot be read is named in a message and leaves no undo step and
// no modified mark; a readable one beside it is still one step.
TEST(ClipboardCommands, AnUnreadableDroppedPictureChangesNothing)
{
    // A file named .png whose contents are not a picture gives one message and adds no item, no
    // undo step and no modified mark. Dropped together with a readable picture, it still leaves
    // one step named "Drop Files".
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString broken = dir.filePath("broken.png");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    EditCanvas c;
    c.doc.SetModifiedFlag(false);
    {
        MessageLog log;
        Drop(c.view(), {broken});
        EXPECT_EQ(log.texts.size(), 1u);
    }
    EXPECT_EQ(c.page->GetChildCount(), 0);
    EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
    EXPECT_FALSE(c.doc.IsModified());

    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString good = dir.filePath("good.png");
    ASSERT_TRUE(image.save(good, "PNG"));
    {
        MessageLog log;
        // The unreadable file comes first, and the readable one after it is still added.
        Drop(c.view(), {broken, good});
    }
    EXPECT_EQ(c.page->GetChildCount(), 1);
    ASSERT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
    EXPECT_STREQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), "Drop Files");
}

} // namespace clipboard_commands_test
