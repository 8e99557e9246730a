// The Insert and Form commands that wait for the gallery, table, slider, form and small
// item dialogs: enabled, each dialog filled as a user does, one undo step on OK, the
// project byte-identical on Cancel; Send Form Data To through its real dialog.
#include "FormatTestSupport.h"
#include "InsertTestSupport.h"

#include "dialogs/FormDialogs.h"
#include "framework/core/Profile.h"
#include "dialogs/GalleryDialogs.h"
#include "dialogs/SliderDialogs.h"
#include "dialogs/TableDialogs.h"
#include "dialogs/TextMediaDialogs.h"
#include "model/items/EmailItem.h"
#include "model/items/FormItem.h"
#include "model/items/ShapeItem.h"
#include "model/items/VideoStreamItem.h"
#include "model/items/YouTubeItem.h"
#include "tests/support/ExternalTools.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QRadioButton>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace insert_item_dialogs_test {

namespace {
using namespace instest;

// Presses the button as a click on the Qt widget, so the dialog's own click handlers run just as
// they do for the mouse.
void Click(CDialog& d, int id) { qobject_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); }
// A list entry chosen as the user chooses it (the dialog hears of it).
void Choose(CDialog& d, int id, int index)
{
    auto* box = qobject_cast<QComboBox*>(d.GetDlgItem(id));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// OK as the user presses it; a dialog that refuses stays open and counts as Cancel.
int PressOk(CDialog& d)
{
    // OnOK may refuse the values and leave the dialog open. Returning IDCANCEL then matches a user
    // who gives up, so the command goes down its Cancel path.
    d.OnOK();
    return d.IsEnded() ? d.GetResult() : IDCANCEL;
}

// The e-mail insert remembers the address in the profile: each test leaves it as it was
// (an address never stored reads as the insert's own default, and is put back as that).
struct KeptEmail {
    // Read once, when the canvas is built. The destructor writes it back, so an address stored by
    // an e-mail insert does not leak into the next test.
    const CString saved = GetProfileString("Current", "Email", "name@example.org");
    ~KeptEmail() { WriteProfileString("Current", "Email", saved); }
};

// Each test gets a fresh, laid-out canvas whose page is marked uploaded, so the OK case can see an
// insert set the page's upload state back to 0. KeptEmail is a member, so every canvas restores
// the e-mail profile entry when it goes.
struct ItemCanvas : FormatCanvas {
    KeptEmail keptEmail;
    ItemCanvas()
    {
        LayOut();
        SetUploaded();
    }
    // The most recently appended child of the page, or null on an empty page; the tests assert on
    // it before use.
    CItem* Last() { return page->GetChildCount() ? page->GetChild(page->GetChildCount() - 1) : nullptr; }
};

} // namespace

// Every command runs twice on a fresh canvas, once cancelled and once confirmed, and must open
// exactly one dialog each time.
TEST(InsertItemDialogs, EachCommandMakesItsItemOnOkAndLeavesTheProjectOnCancel)
{
    const struct {
        UINT id;
        int type;
        // For such a command the item counter has already moved when Cancel returns, so the
        // expected bytes are taken with the counter one higher.
        bool namedFirst; // the name is drawn before the dialog and stays used
    } cases[] = {
        {ID_INSERT_TEXT, ITEM_TEXT, true},           {ID_INSERT_PREFORMATTED, ITEM_PREFORMATTED_TEXT, false},
        {ID_INSERT_SHAPE, ITEM_SHAPE, false},        {ID_INSERT_TAB, ITEM_SHAPE, false},
        {ID_INSERT_GRADIENT, ITEM_SHAPE, false},     {ID_INSERT_YOUTUBE, ITEM_YOUTUBE, false},
        {ID_INSERT_VIDEO, ITEM_VIDEO_STREAM, false}, {ID_INSERT_EMAIL, ITEM_EMAIL, false},
    };
    for (const auto& k : cases) {
        for (bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.id << (ok ? " OK" : " Cancel"));
            ItemCanvas c;
            EXPECT_TRUE(c.Enabled(k.id));
            if (k.namedFirst)
                c.doc.SetItemCounter(c.doc.ItemCounter() + 1); // what the project holds after the drawn name
            const std::vector<BYTE> before = c.Bytes();
            if (k.namedFirst)
                c.doc.SetItemCounter(c.doc.ItemCounter() - 1);
            int dialogs = 0;
            // The hook counts every modal dialog, so a command that opens none, or a second one,
            // fails the count below.
            Modal answer([&](CDialog& d) {
                ++dialogs;
                return ok ? PressOk(d) : IDCANCEL;
            });
            c.Run(k.id);
            EXPECT_EQ(dialogs, 1);
            // Cancel must leave no trace: same bytes, no undo record, and the modified flag still
            // clear.
            if (!ok) {
                EXPECT_EQ(c.Bytes(), before) << "the project file is byte-identical";
                EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
                EXPECT_FALSE(c.doc.IsModified());
                continue;
            }
            // OK must add exactly one item of the listed type, as a single undo record that marks
            // the project modified and clears the page's upload state.
            ASSERT_EQ(c.page->GetChildCount(), 1);
            EXPECT_EQ(c.Last()->m_nType, k.type);
            EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
            EXPECT_TRUE(c.doc.IsModified());
            EXPECT_EQ(c.page->m_nUploadState, 0);
        }
    }
}

// All four inserts go onto one canvas, so each dialog is told apart by its type inside a single
// hook, and Last() is the item the latest command made.
TEST(InsertItemDialogs, TheDialogsValuesReachTheNewItem)
{
    ItemCanvas c;
    Modal answer([](CDialog& d) {
        if (dynamic_cast<DYouTube*>(&d)) {
            // Only the part after v= and before the & is expected to reach the item as its video
            // id, "abc"; the t=10 part is not.
            d.SetDlgItemText(DYouTube::kLink, "https://www.youtube.com/watch?v=abc&t=10");
            d.SetDlgItemText(DYouTube::kArguments, "autoplay=1");
            d.SetDlgItemText(DYouTube::kWidth, "640");
            d.SetDlgItemText(DYouTube::kHeight, "360");
        } else if (dynamic_cast<DVideoStream*>(&d)) {
            // The dialog opens on 445 by 364. Only the path and the autostart box are changed, so
            // the width and the controller flag keep those defaults.
            EXPECT_EQ(d.GetDlgItemText(DVideoStream::kWidth), "445");
            EXPECT_EQ(d.GetDlgItemText(DVideoStream::kHeight), "364");
            d.SetDlgItemText(DVideoStream::kPath, "https://example.org/v.mp4");
            d.CheckDlgButton(DVideoStream::kAutostart, 0);
        } else if (dynamic_cast<DShape*>(&d)) {
            // List index 1 is expected to arrive as the item's frame shape 1, and the width field
            // as its render width.
            Choose(d, DShape::kShape, 1);
            d.SetDlgItemText(DShape::kWidth, "240");
            d.SetDlgItemText(DShape::kHeight, "120");
        } else if (dynamic_cast<DEmail*>(&d)) {
            d.SetDlgItemText(DEmail::kAddress, "me@example.org");
            d.SetDlgItemText(DEmail::kSubject, "Hello");
        }
        return PressOk(d);
    });
    c.Run(ID_INSERT_YOUTUBE);
    auto* video = dynamic_cast<CYouTubeItem*>(c.Last());
    ASSERT_TRUE(video);
    EXPECT_EQ(video->m_strVideoId, "abc");
    EXPECT_EQ(video->m_strParameters, "autoplay=1");
    EXPECT_EQ(video->m_nWidth, 640);
    EXPECT_EQ(video->m_nHeight, 360);

    c.Run(ID_INSERT_VIDEO);
    auto* stream = dynamic_cast<CVideoStreamItem*>(c.Last());
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->m_strThirdName, "https://example.org/v.mp4");
    EXPECT_EQ(stream->m_bAutoStart, 0);
    EXPECT_EQ(stream->m_bShowController, 1);
    EXPECT_EQ(stream->m_nWidth, 445);

    c.Run(ID_INSERT_SHAPE);
    auto* shape = dynamic_cast<CShapeItem*>(c.Last());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->m_nFrameShape, 1);
    EXPECT_EQ(shape->m_nRenderWidth, 240);
    EXPECT_EQ(shape->m_nHeight, 120);

    c.Run(ID_INSERT_EMAIL);
    auto* mail = dynamic_cast<CEmailItem*>(c.Last());
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->m_strAddress, "me@example.org");
    EXPECT_EQ(mail->m_strSubject, "Hello");
    EXPECT_EQ(c.page->GetChildCount(), 4);
    // With all four items on the page, the generated HTML must draw no complaints from Tidy.
    EXPECT_EQ(testsupport::TidyErrors(QByteArray(c.PageHtmlNow().GetString())), QByteArray());
}

// A size refused by the YouTube or Shape dialog keeps it open: the user cancels then and
// nothing was inserted.
TEST(InsertItemDialogs, ARefusedSizeInsertsNothing)
{
    // Both dialogs share one hook because their width control has the same id, which the
    // static_assert checks at compile time.
    for (UINT id : {ID_INSERT_YOUTUBE, ID_INSERT_SHAPE}) {
        SCOPED_TRACE(id);
        ItemCanvas c;
        const std::vector<BYTE> before = c.Bytes();
        Messages said;
        Modal answer([](CDialog& d) {
            // the width: the same control in both
            static_assert(UINT(DYouTube::kWidth) == UINT(DShape::kWidth));
            // 3001 is outside the accepted range, so OK must keep the dialog open and show one
            // message; Cancel then ends it.
            d.SetDlgItemText(DYouTube::kWidth, "3001");
            d.OnOK();
            EXPECT_FALSE(d.IsEnded());
            d.OnCancel();
            return d.GetResult();
        });
        c.Run(id);
        // The Messages object answers that box and records its text; exactly one box is expected.
        EXPECT_EQ(said.texts.size(), 1u) << "the range is named";
        EXPECT_EQ(c.Bytes(), before);
        EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
    }
}

TEST(InsertItemDialogs, GalleryFromItsDialogWaitsForPicturesAndFitsThem)
{
    QTemporaryDir dir;
    ItemCanvas c;
    EXPECT_TRUE(c.Enabled(ID_INSERT_GALLERY));
    // Once the dialog asks for files, the Files hook supplies both pictures from the temporary
    // folder.
    Files files({WritePicture(dir, "wide.png", 1200, 400), WritePicture(dir, "small.png", 100, 60)});
    Modal answer([](CDialog& d) {
        EXPECT_NE(dynamic_cast<DInsertGallery*>(&d), nullptr);
        // OK stays disabled until the dialog holds pictures; after the click below it must be
        // enabled.
        EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled()) << "no picture yet";
        Click(d, 1025);
        EXPECT_TRUE(d.GetDlgItem(IDOK)->isEnabled());
        Choose(d, 1036, 2); // Small (300 x 200)
        return PressOk(d);
    });
    c.Run(ID_INSERT_GALLERY);
    auto* gallery = dynamic_cast<CGalleryItem*>(c.Last());
    ASSERT_TRUE(gallery);
    ASSERT_EQ(gallery->m_pictures.size(), 2u);
    // The wide picture is fitted into the chosen size by keeping its proportions: 1200 by 400
    // scaled by a quarter gives 300 by 100. The 100 by 60 picture already fits and is not
    // enlarged.
    EXPECT_EQ(gallery->m_pictures[0]->m_picture.GetWidth(), 300);
    EXPECT_EQ(gallery->m_pictures[0]->m_picture.GetHeight(), 100);
    EXPECT_EQ(gallery->m_pictures[1]->m_picture.GetWidth(), 100) << "a small picture keeps its size";
    for (const auto& p : gallery->m_pictures)
        EXPECT_TRUE(p->m_pLinked) << "every picture has its thumbnail";
    // The gallery, its pictures and their thumbnails together form one undo step.
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
}

TEST(InsertItemDialogs, SliderFromItsDialogWaitsForPictures)
{
    QTemporaryDir dir;
    ItemCanvas c;
    // Two equal pictures, and a slider width set to match them.
    Files files({WritePicture(dir, "a.png", 400, 200), WritePicture(dir, "b.png", 400, 200)});
    Modal answer([](CDialog& d) {
        EXPECT_NE(dynamic_cast<DNewSlider*>(&d), nullptr);
        EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
        Click(d, 3);
        EXPECT_TRUE(d.GetDlgItem(IDOK)->isEnabled());
        d.SetDlgItemText(1000, "400");
        d.SetDlgItemText(1001, "200");
        d.CheckDlgButton(1002, 0);
        return PressOk(d);
    });
    c.Run(ID_INSERT_SLIDER);
    auto* slider = dynamic_cast<CSliderItem*>(c.Last());
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->m_nWidth, 400);
    ASSERT_EQ(slider->m_frames.size(), 2u);
    // With control 1002 cleared, each frame is expected to hold a single child.
    EXPECT_EQ(slider->m_frames[0]->GetChildCount(), 1) << "no descriptions";
}

TEST(InsertItemDialogs, TableFromItsDialog)
{
    const struct {
        int columns, rows;
        std::size_t expectColumns, expectRows;
    } cases[] = {{0, 0, 1, 0}, {23, 2, 24, 2}, {4, 4, 5, 4}};
    for (const auto& k : cases) {
        ItemCanvas c;
        Modal answer([&](CDialog& d) {
            // The default name is built from the item counter, which is set to 5 before the
            // command runs; the hook reads it only once the dialog is open.
            EXPECT_EQ(d.GetDlgItemText(DCreateTable::kName), "Table5");
            d.SetDlgItemText(DCreateTable::kName, "Prices");
            Choose(d, DCreateTable::kColumns, k.columns);
            Choose(d, DCreateTable::kRows, k.rows);
            return PressOk(d);
        });
        c.doc.SetItemCounter(5);
        c.Run(ID_INSERT_TABLE);
        auto* table = dynamic_cast<CTableItem*>(c.Last());
        ASSERT_TRUE(table);
        EXPECT_EQ(table->m_strName, "Prices");
        EXPECT_EQ(table->m_columns.size(), k.expectColumns);
        EXPECT_EQ(table->m_rows.size(), k.expectRows);
    }
}

// The blank case runs first and stores its child count, and the field case is measured against it,
// so the case order matters.
TEST(InsertItemDialogs, NewFormIsBlankOrHasTheCheckedFields)
{
    std::size_t blankChildren = 0;
    const struct {
        bool addFields;
        bool moreThanBlank;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& k : cases) {
        ItemCanvas c;
        Modal answer([&](CDialog& d) {
            // The form opens on the blank choice, so the field boxes are expected to be disabled.
            for (int id : {DInsertForm::kFirstName, DInsertForm::kEmail})
                EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << "a blank form offers no fields";
            qobject_cast<QRadioButton*>(d.GetDlgItem(DInsertForm::kAddFields))->click();
            d.CheckDlgButton(DInsertForm::kFirstName, 1);
            d.CheckDlgButton(DInsertForm::kEmail, 1);
            // In the blank case the boxes are ticked first and the blank choice is picked again
            // afterwards, so ticked fields must not show up in a blank form.
            if (!k.addFields)
                qobject_cast<QRadioButton*>(d.GetDlgItem(DInsertForm::kBlankForm))->click();
            return PressOk(d);
        });
        c.Run(ID_FORM_NEW);
        auto* form = dynamic_cast<CFormItem*>(c.Last());
        ASSERT_TRUE(form);
        const std::size_t children = std::size_t(form->GetChildCount());
        if (!k.addFields)
            blankChildren = children;
        else
            EXPECT_GE(children, blankChildren + 4) << "two labels and two fields";
    }
}

TEST(InsertItemDialogs, SendFormDataToRunsItsDialogInOneStep)
{
    ItemCanvas c;
    // The form is added directly, then laid out and marked uploaded again, so the bytes taken
    // below include it.
    CItem* form = c.Add(ITEM_FORM, 10, 10, 400, 200);
    c.LayOut();
    c.SetUploaded();
    c.Select({form});
    EXPECT_TRUE(c.Enabled(ID_FORM_SEND_TO));
    const std::vector<BYTE> before = c.Bytes();
    // The false run must leave the project bytes as they were; the true run below applies the
    // e-mail choice.
    c.Answer<DSendForm>([](DSendForm& d) { qobject_cast<QRadioButton*>(d.GetDlgItem(DSendForm::kSendToUrl))->click(); },
                        false);
    c.Run(ID_FORM_SEND_TO);
    EXPECT_EQ(c.Bytes(), before) << "Cancel changes nothing";
    c.Answer<DSendForm>(
        [](DSendForm& d) {
            qobject_cast<QRadioButton*>(d.GetDlgItem(DSendForm::kSendByEmail))->click();
            d.SetDlgItemText(DSendForm::kEmail, "forms@example.org");
        },
        true);
    c.Run(ID_FORM_SEND_TO);
    // Read again from the page instead of reusing the earlier pointer.
    form = c.page->GetChild(0);
    EXPECT_EQ(form->m_link.m_nKind, 3);
    EXPECT_EQ(form->m_link.m_strEmail, "forms@example.org");
    // The whole Send Form Data To change is one undo record.
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
}

} // namespace insert_item_dialogs_test
