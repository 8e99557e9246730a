// Item/Properties through the command, its dialogs answered by the modal hook.
#include "FormatTestSupport.h"
#include "model/ItemTypes.h"

#include "dialogs/CodeTextDialogs.h"
#include "dialogs/EditText.h"
#include "dialogs/ImageDialogs.h"
#include "dialogs/ImageButtonDialog.h"
#include "dialogs/CodeView.h"
#include "dialogs/ArtisticTextDialogs.h"
#include "framework/core/Profile.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/ImageButtonItem.h"
#include "dialogs/LinkItemDialogs.h"
#include "dialogs/PhpDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "editor/commands/ItemKinds.h"
#include "editor/commands/ItemProperties.h"
#include "model/Dib.h"
#include "model/items/HeadingItem.h"
#include "model/items/ImageItem.h"
#include "model/items/InputFieldItem.h"
#include "model/items/LinkItem.h"
#include "model/items/PayPalItem.h"
#include "controls/ColorControl.h"
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include "resources/CommandIds.h"
#include "tests/support/ExternalTools.h"

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

using namespace edtest;

namespace {

// Every dialog is confirmed as it opened; one that refuses its OK is a failure.
struct ConfirmAll {
    // Hook that was installed before this one; the destructor puts it back, so nested or later
    // tests see their own hook again.
    CDialog::ModalHook previous;
    // Window title of every dialog the hook opened, in opening order; tests count these to check
    // how many dialogs one command showed.
    std::vector<CString> titles;
    // Optional step run on the open dialog before OK is pressed, so a test can fill in fields
    // first.
    std::function<void(CDialog&)> act;
    explicit ConfirmAll(std::function<void(CDialog&)> a = {}) : act(std::move(a))
    {
        // The lambda captures this, so the object must outlive every dialog opened while it is
        // installed; the destructor removes the hook again.
        previous = CDialog::SetModalHook([this](CDialog& d) {
            titles.push_back(CString::FromQString(d.windowTitle()));
            if (act)
                act(d);
            // OnOK runs the dialog's own validation; a dialog that rejects its values stays open
            // instead of ending.
            d.OnOK();
            EXPECT_TRUE(d.IsEnded()) << "OK refused by " << d.windowTitle().toStdString();
            // A refused OK is reported as IDCANCEL, so the command under test takes the cancel
            // path rather than a half-validated one.
            return d.IsEnded() ? d.GetResult() : IDCANCEL;
        });
    }
    // Restoring in the destructor ties the hook's life to the scope, e.g. the inner block of the
    // all-kinds test.
    ~ConfirmAll() { CDialog::SetModalHook(previous); }
};

// Builds a w by h picture in which every pixel holds the same value, so its encoded size and look
// are predictable.
CDib SolidPicture(int w, int h, std::uint32_t pixel)
{
    CDib dib;
    dib.Create(w, h);
    // Pixel writes are bracketed by BeginPixels and EndPixels; SetPixel is only called between
    // them.
    dib.BeginPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dib.SetPixel(x, y, pixel);
    dib.EndPixels();
    return dib;
}

// An item of the kind as the user meets it: a text, a file name for pictures.
CItem* AddKind(FormatCanvas& c, int type)
{
    // Every kind starts from the same rectangle, so the kinds differ only in type and in the
    // fields set below.
    CItem* item = c.Add(type, 20, 20, 120, 60);
    item->m_strText.FromUtf8("Words");
    // Name carries the type code, e.g. type 13 gives "item13", so failures can be told apart.
    item->m_strName = CString::Formatted("item%d", type);
    // Picture kinds get an 8 by 8 picture, a base name such as "picture13" and a ".png" extension;
    // m_nType is set again so an ITEM_GIF keeps its own code.
    if (type == ITEM_IMAGE || type == ITEM_GIF) {
        auto* image = static_cast<CImageItem*>(item);
        image->m_nType = type;
        image->m_picture = SolidPicture(8, 8, 0x00FF0000);
        image->m_strBaseName = CString::Formatted("picture%d", type);
        image->m_strExtension = ".png";
    }
    // The PayPal item gets a business value, so its dialog opens with that field filled.
    if (type == ITEM_PAYPAL)
        static_cast<CPayPalItem*>(item)->m_strBusiness = "shop@example.com";
    return item;
}

} // namespace

// The table by type code: undo texts as stored, and the kinds that have no dialog.
TEST(ItemProperties, TableHoldsEveryKindWithItsUndoText)
{
    // One row per type code: the undo text stored in the table and the exact set of step flags
    // expected for it.
    const struct {
        int type;
        const char* undo;
        unsigned steps;
    } cases[] = {
        {2, "Group Properties", 0},
        {3, "Paragraph Properties", kStepEmptyDeletes | kStepFlow},
        {4, "Input Properties", kStepFlow | kStepNameCleaned},
        {5, "Combo Properties", kStepFlow | kStepNameCleaned},
        {6, "Button Properties", kStepFlow | kStepNameCleaned},
        {7, "Text Area Properties", kStepFlow | kStepNameCleaned},
        {8, "Checkbox Properties", kStepFlow | kStepNameCleaned},
        {9, "Radio Button Properties", kStepFlow | kStepNameCleaned},
        {10, "Link Properties", kStepEmptyDeletes | kStepFlow | kStepCopyLook},
        {11, "Artistic Text Properties", kStepEmptyDeletes | kStepPicture | kStepFlow | kStepCopyLook},
        {12, "Preformatted Text Properties", kStepEmptyDeletes | kStepFlow},
        {13, "Image Properties", kStepPicture},
        {14, "Text Properties", kStepEmptyDeletes | kStepFlow},
        {15, "Heading Properties", kStepEmptyDeletes | kStepFlow | kStepLateSnapshot},
        {16, "Image Button Properties", kStepPicture | kStepFlow | kStepCopyLook},
        {17, "Form Properties", kStepFlow},
        {18, "YouTube Properties", kStepFlow},
        {19, "Google Map Properties", kStepFlow},
        {20, "Video Properties", kStepFlow},
        {21, "Shape Properties", kStepPicture | kStepFlow},
        {22, "Flash Properties", kStepFlow},
        {23, "Marquee Properties", kStepFlow},
        {24, "PHP Properties", kStepFlow},
        {25, "Gallery Properties", 0},
        {26, "Clone Properties", 0},
        {27, "Audio Properties", 0},
        {28, "Image Properties", kStepPicture},
        {29, "Menu Properties", kStepFlow},
        {30, "Email Properties", kStepFlow},
        {31, "PayPal Properties", kStepPicture | kStepFlow},
        {32, "Date Picker Properties", kStepFlow | kStepNameCleaned},
        {33, "List Properties", kStepFlow},
        {34, "Table Properties", kStepFlow},
        {35, "HTML Properties", kStepFlow},
        {36, "External Website Properties", kStepFlow},
        {37, "Symbol Properties", kStepPicture | kStepFlow | kStepCopyLook},
        {40, "JavaScript Properties", kStepFlow},
        {41, "Slider Properties", 0},
        {43, "Like Properties", 0},
        {44, "Facebook Properties", 0},
        {45, "External Image Properties", 0},
        {46, "Categories Properties", 0},
    };
    // Steps are compared with EXPECT_EQ, so a row with an extra or a missing flag fails as well as
    // a wrong undo text; rows 13 and 28 share the text "Image Properties".
    for (const auto& k : cases) {
        const ItemKind* row = FindItemKind(k.type);
        ASSERT_NE(row, nullptr) << k.type;
        EXPECT_STREQ(row->undo, k.undo) << k.type;
        EXPECT_EQ(row->steps, k.steps) << k.type;
    }
    // Codes that must have no row: 0, the page-level kinds and one past the last row, so the
    // lookup has to reject out-of-range codes rather than index past the table.
    for (int type : {0, int(ITEM_PAGE), int(ITEM_HEADER_FOOTER), int(ITEM_FILE_RECORD), int(ITEM_MASTER),
                     int(ITEM_PICTURE), int(ItemTypeRows().size()) + 1})
        EXPECT_EQ(FindItemKind(type), nullptr) << type;
}

// Each registered kind: Cancel leaves the project's bytes and the undo list as they were;
// OK is one undo step with the kind's text, the project marked and the page to be sent.
TEST(ItemProperties, EveryRegisteredKindCancelsToTheSameBytesAndConfirmsInOneStep)
{
    // Message boxes raised during the loop are answered Yes.
    Answers yes(IDYES);
    ProfileGuard profile;
    int tried = 0;
    // Walks every code from ITEM_GROUP to the number of rows inclusive and skips codes that have
    // no row.
    for (int type = ITEM_GROUP; type <= int(ItemTypeRows().size()); ++type) {
        const ItemKind* row = FindItemKind(type);
        if (!row)
            continue;
        {
            FormatCanvas c;
            CItem* item = AddKind(c, type);
            c.Settle();
            c.Select({item});
            ExecuteCommand(&c.view(), ID_ITEM_PROPERTIES); // registers the dialogs with the commands
            // A row without a properties dialog must leave the command disabled; continue here
            // moves on to the next type and also skips the OK half below.
            if (!row->properties) {
                EXPECT_FALSE(c.Enabled(ID_ITEM_PROPERTIES)) << type << ": no dialog, no command";
                continue;
            }
            // Counts only the kinds that really opened a dialog, checked against a lower bound at
            // the end.
            ++tried;
            EXPECT_TRUE(c.Enabled(ID_ITEM_PROPERTIES)) << type;
            // Marks page and items as uploaded first, so that a reset upload state after OK shows
            // that the page must be sent again.
            c.SetUploaded();
            const std::vector<BYTE> bytes = c.Bytes();
            c.hints.clear();
            c.Run(ID_ITEM_PROPERTIES); // the fixture's hook cancels
            // The Cancel half must give back exactly the bytes taken before the command ran.
            c.ExpectUnchanged(bytes);
        }
        {
            FormatCanvas c;
            CItem* item = AddKind(c, type);
            c.Settle();
            c.Select({item});
            c.SetUploaded();
            c.hints.clear();
            const FormatCanvas::Counts before = c.Count();
            const std::vector<BYTE> bytes = c.Bytes();
            // Fresh canvas for the OK half: every dialog is confirmed as it opens, and its titles
            // are recorded.
            ConfirmAll ok;
            c.Run(ID_ITEM_PROPERTIES);
            // Properties must open exactly one dialog for a single selected item.
            EXPECT_EQ(ok.titles.size(), 1u) << type;
            if (c.Bytes() == bytes) {
                // an OK that changes nothing is no step, and touches nothing
                EXPECT_EQ(c.Count().undo, before.undo) << type;
                EXPECT_FALSE(c.doc.IsModified()) << type;
                continue;
            }
            // A real change is exactly one undo record, and it carries this row's undo text.
            c.ExpectOneUndoStep(before, row->undo);
            // The item is looked up again from the page, because the command may have replaced the
            // object the old pointer named.
            CItem* now = c.page->GetChildren()[0].get();
            EXPECT_EQ(now->m_nType, type);
            // Upload state 0 on the page means it is to be sent again.
            EXPECT_EQ(c.page->m_nUploadState, 0) << type;
            // Kinds flagged kStepPicture must also reset the item's own upload state, so its
            // picture is sent again.
            if (row->steps & kStepPicture) {
                EXPECT_EQ(now->m_nUploadState, 0) << type << ": its picture is sent again";
            }
        }
    }
    // A lower bound, so that losing a whole group of dialog registrations cannot go unnoticed.
    EXPECT_GE(tried, 24) << "the dialogs the designer has";
}

TEST(ItemProperties, KindsWithoutADialogRowAreDisabled)
{
    FormatCanvas c;
    // The command is run once with nothing selected, which also registers the dialogs; the command
    // must be disabled.
    ExecuteCommand(&c.view(), ID_ITEM_PROPERTIES);
    EXPECT_FALSE(c.Enabled(ID_ITEM_PROPERTIES)) << "nothing selected";
    CItem* item = AddKind(c, ITEM_PARAGRAPH);
    c.Select({item});
    EXPECT_TRUE(c.Enabled(ID_ITEM_PROPERTIES));
    // a kind whose dialog is taken away again is off
    PropertiesDialog saved = std::exchange(FindItemKind(ITEM_PARAGRAPH)->properties, {});
    EXPECT_FALSE(c.Enabled(ID_ITEM_PROPERTIES));
    const std::vector<BYTE> bytes = c.Bytes();
    c.hints.clear();
    // The modified flag is cleared so that ExpectUnchanged can notice if a disabled command still
    // marks the document.
    c.doc.SetModifiedFlag(false);
    // Running the disabled command must do nothing at all.
    c.Run(ID_ITEM_PROPERTIES);
    c.ExpectUnchanged(bytes);
    // Restores the paragraph dialog taken away above.
    FindItemKind(ITEM_PARAGRAPH)->properties = saved;
}

TEST(ItemProperties, HeadingRecordsOnlyAfterOkAndTakesTheStyleOfItsLevel)
{
    FormatCanvas c;
    CItem* heading = AddKind(c, ITEM_HEADING);
    c.Settle();
    c.Select({heading});
    const std::vector<BYTE> bytes = c.Bytes();
    c.hints.clear();
    c.doc.SetModifiedFlag(false);
    // First pass changes the level and then cancels (false); since the heading snapshots late,
    // nothing may be recorded or changed.
    c.Answer<DHeading>(
        [](DHeading& d) {
            d.CheckDlgButton(DHeading::kLevelH1, 0);
            d.CheckDlgButton(DHeading::kLevelH2, 1);
        },
        false);
    c.Run(ID_ITEM_PROPERTIES);
    c.ExpectUnchanged(bytes);

    const FormatCanvas::Counts before = c.Count();
    c.Answer<DHeading>(
        [](DHeading& d) {
            // Dialog opens with the text AddKind gave the item.
            EXPECT_EQ(d.GetDlgItemText(DHeading::kText), CString("Words"));
            d.SetDlgItemText(DHeading::kText, "Chapter");
            d.CheckDlgButton(DHeading::kLevelH1, 0);
            // Ticking H2 is stored as m_nLevel 1, and the item takes m_styles[1] as its base
            // style, so the level indexes the style list.
            d.CheckDlgButton(DHeading::kLevelH2, 1); // H2
        },
        true);
    c.Run(ID_ITEM_PROPERTIES);
    c.ExpectOneUndoStep(before, "Heading Properties");
    auto* now = static_cast<CHeadingItem*>(c.page->GetChildren()[0].get());
    EXPECT_EQ(now->m_nLevel, 1);
    EXPECT_EQ(now->m_strText.GetUtf8(), CString("Chapter"));
    EXPECT_EQ(now->m_pBaseStyle, &c.doc.m_styles.m_styles[1]);
}

TEST(ItemProperties, EmptiedParagraphIsDeletedAboveItsRecordAndAnEmptiedPhpItemStays)
{
    {
        FormatCanvas c;
        CItem* para = AddKind(c, ITEM_PARAGRAPH);
        c.Settle();
        c.Select({para});
        // Clearing the editor and pressing OK empties the paragraph; its row has
        // kStepEmptyDeletes, so the item is removed.
        c.Answer<DEditText>([](DEditText& d) { d.Editor()->clear(); }, true);
        c.Run(ID_ITEM_PROPERTIES);
        EXPECT_TRUE(c.page->GetChildren().empty());
        // Two records: at index 0 the newer "Delete", at index 1 the properties step under it.
        ASSERT_EQ(c.doc.UndoRecordsForTests().GetCount(), 2u);
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetAt(0)->m_strDescription, CString("Delete"));
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetAt(1)->m_strDescription, CString("Paragraph Properties"));
    }
    {
        FormatCanvas c;
        CItem* php = AddKind(c, ITEM_PHP);
        c.Settle();
        c.Select({php});
        // The PHP row lacks kStepEmptyDeletes, so an emptied PHP item stays on the page with empty
        // text and one record.
        c.Answer<DPhpCode>([](DPhpCode& d) { d.Editor()->clear(); }, true);
        c.Run(ID_ITEM_PROPERTIES);
        ASSERT_EQ(c.page->GetChildren().size(), 1u);
        EXPECT_TRUE(c.page->GetChildren()[0]->m_strText.IsEmpty());
        ASSERT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, CString("PHP Properties"));
    }
}

TEST(ItemProperties, FormControlNamesAreCleaned)
{
    // Traces: "1a b,c" drops the space and comma and gets "id" before its leading digit; "%%"
    // loses both characters and becomes "id"; an empty name stays empty; "_x" also gets the
    // prefix.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"1a b,c", "id1abc"}, {"Name_2", "Name_2"}, {"%%", "id"}, {"", ""}, {"_x", "id_x"},
    };
    for (const auto& k : cases) {
        FormatCanvas c;
        CItem* field = AddKind(c, ITEM_INPUT_FIELD);
        c.Settle();
        c.Select({field});
        // Message boxes raised by the input dialog are answered Yes.
        Answers yes(IDYES);
        const CString typed = k.typed;
        // The typed text is captured by value because the lambda runs later, inside the command.
        c.Answer<DInputField>([typed](DInputField& d) { d.SetDlgItemText(DInputField::kName, typed); }, true);
        c.Run(ID_ITEM_PROPERTIES);
        // Input fields carry kStepNameCleaned, so the stored name is the cleaned form.
        EXPECT_EQ(c.page->GetChildren()[0]->m_strName, CString(k.stored)) << k.typed;
    }
}

// The first Link's look reaches the other two; texts and destinations stay; one Undo.
TEST(ItemProperties, LinkLookGoesToTheOtherSelectedLinksAndOneUndoRestoresAll)
{
    FormatCanvas c;
    std::vector<CItem*> links;
    const char* texts[] = {"Home", "About", "Contact"};
    for (int i = 0; i < 3; ++i) {
        // Three links side by side, each 150 wide apart, with their own text and destination.
        CItem* link = c.Add(ITEM_LINK, 20 + 150 * i, 40, 120, 30);
        link->m_strText.FromUtf8(texts[i]);
        link->m_link.m_strUrl = CString::Formatted("https://example.com/%d", i);
        link->m_link.m_nKind = 2;
        links.push_back(link);
    }
    c.Settle();
    c.Select(links);
    c.SetUploaded();
    const std::vector<BYTE> bytes = c.Bytes();
    c.Answer<DLinkItem>(
        [](DLinkItem& d) {
            // With several links selected the dialog locks its text box, so no single caption can
            // be written onto all of them.
            EXPECT_EQ(d.m_bTextLocked, 1) << "several selected: the text box is off";
            // Colour, bold and size go through the dialog's controls; borders, fill and icon are
            // set on the dialog's working item.
            dynamic_cast<CColorButton*>(d.GetDlgItem(DLinkItem::kColor))->SetColor(RGB(200, 0, 0));
            qobject_cast<QComboBox*>(d.GetDlgItem(DLinkItem::kBold))->setCurrentIndex(1);
            d.SetDlgItemText(DLinkItem::kSize, "18");
            d.m_pItem->m_borders[0].m_nWidth = 3;
            d.m_pItem->m_borders[0].m_nStyle = 2;
            d.m_pItem->m_borders[0].m_color = RGB(0, 0, 180);
            d.m_pItem->m_pFill->m_crColor = RGB(250, 250, 0);
            d.m_pItem->m_nIcon = 2;
            d.m_pItem->m_crIcon = RGB(0, 128, 0);
        },
        true);
    c.Run(ID_ITEM_PROPERTIES);
    // The look copied to all three links is still a single undo record.
    ASSERT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, CString("Link Properties"));
    for (int i = 0; i < 3; ++i) {
        auto* link = static_cast<CLinkItem*>(c.page->GetChildren()[std::size_t(i)].get());
        EXPECT_EQ(link->m_crText, RGB(200, 0, 0)) << i;
        EXPECT_EQ(link->m_nBold, 1) << i;
        EXPECT_EQ(link->m_nFontSize, 18) << i;
        EXPECT_EQ(link->m_borders[0].m_nWidth, 3) << i;
        EXPECT_EQ(link->m_borders[0].m_color, RGB(0, 0, 180)) << i;
        EXPECT_EQ(link->m_pFill->m_crColor, RGB(250, 250, 0)) << i;
        EXPECT_EQ(link->m_nIcon, 2) << i;
        EXPECT_EQ(link->m_crIcon, RGB(0, 128, 0)) << i;
        // Text and destination of each link stay its own; only the look is copied.
        EXPECT_EQ(link->m_strText.GetUtf8(), CString(texts[i])) << i;
        EXPECT_EQ(link->m_link.m_strUrl, CString::Formatted("https://example.com/%d", i)) << i;
        // Every link that took the new look is marked to be sent again.
        EXPECT_EQ(link->m_nUploadState, 0) << i;
    }
    SaveScreenshot(c.view().RenderClient(), "three-links-look-copy");
    c.Run(ID_EDIT_UNDO);
    const std::vector<BYTE> after = c.Bytes();
    // FirstDifference returns -1 when the two byte sequences are equal, so one Undo restores all
    // three links.
    EXPECT_EQ(FirstDifference(after, bytes), -1) << "one Undo gives all three back";
}

TEST(ItemProperties, ImageHandsChangeImageAndPasteIntoToTheirCommandsKeepingTheRecord)
{
    const struct {
        int button;
        UINT command;
    } cases[] = {{DImage::kChangeImage, ID_IMAGE_CHANGE}, {DImage::kPasteInto, ID_EDIT_PASTE_INTO}};
    for (const auto& k : cases) {
        FormatCanvas c;
        CItem* image = AddKind(c, ITEM_IMAGE);
        c.Settle();
        c.Select({image});
        int ran = 0;
        CItem* ranOn = nullptr;
        // Stands in for the real command, counting its runs and the item selected when it runs.
        c.view().OnCommand(k.command, [&] {
            ++ran;
            ranOn = c.view().GetSelectedItem();
        });
        const int button = k.button;
        // The hook only clicks the button; if the click ended the dialog, its result is passed on,
        // otherwise IDCANCEL.
        CDialog::SetModalHook([button](CDialog& d) {
            d.SendNotify(button, BN_CLICKED);
            return d.IsEnded() ? d.GetResult() : IDCANCEL;
        });
        c.Run(ID_ITEM_PROPERTIES);
        // The command is posted while the dialog is still open, so it has not run before events
        // are processed.
        EXPECT_EQ(ran, 0) << "posted: runs once the dialog has closed";
        QCoreApplication::processEvents();
        EXPECT_EQ(ran, 1) << k.command;
        // The command must run on the same image that the dialog was showing.
        EXPECT_EQ(ranOn, c.page->GetChildren()[0].get());
        // the dialog handed over before anything changed: no step of its own (the command
        // records its change itself)
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 0u);
        EXPECT_FALSE(c.doc.IsModified());
    }
}

TEST(ItemProperties, ExportAsJpegGivesABaselineJpegPillowReads)
{
    FormatCanvas c;
    auto* image = static_cast<CImageItem*>(AddKind(c, ITEM_IMAGE));
    // A 40 by 30 picture, whose size the Pillow check expects back.
    image->m_picture = SolidPicture(40, 30, 0x0020A040);
    c.Settle();
    c.Select({image});
    c.Answer<DImage>(
        [](DImage& d) {
            EXPECT_TRUE(d.GetDlgItem(DImage::kExportJpeg)->isEnabled()) << "a PNG can be exported as JPEG";
            // The box is ticked and OK pressed, so the PNG item is converted to JPEG.
            d.CheckDlgButton(DImage::kExportJpeg, 1);
        },
        true);
    c.Run(ID_ITEM_PROPERTIES);
    auto* now = static_cast<CImageItem*>(c.page->GetChildren()[0].get());
    // After conversion the item is flagged as a JPEG source, takes the ".jpg" extension and holds
    // the encoded bytes in m_blob.
    EXPECT_EQ(now->m_bJpegSource, 1);
    EXPECT_EQ(now->m_strExtension, CString(".jpg"));
    ASSERT_GT(now->m_blob.Size(), 4u);
    // The temporary directory and the written file are removed when dir leaves scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("out.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(now->m_blob.Data()), qint64(now->m_blob.Size()));
    file.close();
    // Pillow prints format, width, height, mode and whether it found the progressive key; "False"
    // there means a baseline JPEG.
    const auto r =
        testsupport::RunPython("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                               "print(im.format, im.size[0], im.size[1], im.mode, 'progressive' in im.info)\n",
                               {path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed().toStdString(), "JPEG 40 30 RGB False");

    // a JPEG shows the box ticked and fixed
    c.Select({now});
    // Second open is cancelled (false); for a JPEG item the box shows ticked and disabled.
    c.Answer<DImage>(
        [](DImage& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(DImage::kExportJpeg), 1);
            EXPECT_FALSE(d.GetDlgItem(DImage::kExportJpeg)->isEnabled());
        },
        false);
    c.Run(ID_ITEM_PROPERTIES);
}

TEST(ItemProperties, AFailedJpegConversionKeepsThePictureAndSaysSo)
{
    FormatCanvas c;
    auto* image = static_cast<CImageItem*>(AddKind(c, ITEM_IMAGE));
    // An empty picture gives the encoder nothing, so the conversion must fail.
    image->m_picture = CDib(); // nothing to encode
    const char bytes[] = "\x89PNG....";
    // Eight known bytes stand in for the stored file, compared byte by byte after the failed
    // conversion.
    image->m_blob.Allocate(8);
    std::memcpy(image->m_blob.Data(), bytes, 8);
    c.Settle();
    c.Select({image});
    // The message box is answered OK, and its text is recorded.
    Answers ok(IDOK);
    c.Answer<DImage>([](DImage& d) { d.CheckDlgButton(DImage::kExportJpeg, 1); }, true);
    c.Run(ID_ITEM_PROPERTIES);
    // Exactly one message, carrying the error text.
    ASSERT_EQ(ok.texts.size(), 1u);
    EXPECT_EQ(ok.texts[0], CString("Error writing JPEG file"));
    auto* now = static_cast<CImageItem*>(c.page->GetChildren()[0].get());
    // On failure the flag, the extension and the stored bytes all stay as they were.
    EXPECT_EQ(now->m_bJpegSource, 0);
    EXPECT_EQ(now->m_strExtension, CString(".png"));
    ASSERT_EQ(now->m_blob.Size(), 8u);
    EXPECT_EQ(std::memcmp(now->m_blob.Data(), bytes, 8), 0);
}

TEST(ItemProperties, InsertImageWithAPictureOnTheSiteAsksWhichToClone)
{
    FormatCanvas c;
    CItem* image = AddKind(c, ITEM_IMAGE);
    c.Settle();
    ExecuteCommand(&c.view(), ID_ITEM_PROPERTIES); // the designer's dialogs are registered with the view
    // With a picture on the page, Insert Image is enabled.
    EXPECT_TRUE(c.Enabled(ID_INSERT_IMAGE));
    int pasted = 0;
    c.view().OnCommand(ID_EDIT_PASTE, [&pasted] { ++pasted; });
    // The hook accepts only the insert-image dialog and clicks its Paste choice.
    CDialog::SetModalHook([](CDialog& d) {
        EXPECT_NE(dynamic_cast<DInsertImage*>(&d), nullptr);
        d.SendNotify(DInsertImage::kPaste, BN_CLICKED);
        return d.IsEnded() ? d.GetResult() : IDCANCEL;
    });
    c.Run(ID_INSERT_IMAGE);
    QCoreApplication::processEvents();
    // Paste runs once after events are processed, and no new image is added, so the page still has
    // one child.
    EXPECT_EQ(pasted, 1) << "the clipboard's picture is pasted instead";
    EXPECT_EQ(c.page->GetChildren().size(), 1u);
    (void)image;
}

TEST(ItemProperties, InsertButtonTwiceWithPlainOkMakesTwoButtonsAndNoClone)
{
    FormatCanvas c;
    ExecuteCommand(&c.view(), ID_ITEM_PROPERTIES); // the designer's dialogs are registered with the view
    int shown = 0;
    bool listFocused = false;
    CDialog::SetModalHook([&](CDialog& d) {
        if (d.IsEnded()) // no picture to clone yet: a new button at once
            return d.GetResult();
        EXPECT_NE(dynamic_cast<DInsertImage*>(&d), nullptr);
        ++shown;
        // Shown as the user meets it: the candidate list takes the focus, then plain OK.
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        // Focus must go to control 1078, the candidate list named in the comment above.
        listFocused = QApplication::focusWidget() == d.GetDlgItem(1078);
        d.OnOK();
        d.hide();
        return d.GetResult();
    });
    // The first insert has no button to clone and ends at once; the second finds one and shows the
    // dialog, so shown ends at 1.
    c.Run(ID_INSERT_BUTTON);
    c.Run(ID_INSERT_BUTTON);
    // The hook captures shown and listFocused by reference; it is replaced so no later dialog
    // touches these locals.
    CDialog::SetModalHook([](CDialog&) { return IDCANCEL; });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(listFocused);
    ASSERT_EQ(c.page->GetChildren().size(), 2u);
    for (const auto& child : c.page->GetChildren())
        EXPECT_EQ(child->m_nType, ITEM_IMAGE_BUTTON) << "a plain OK is a new button, not a clone";
    // The newest record sits at the head and carries the insert text.
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, "Insert Image Button");
}

TEST(ItemProperties, ImageButtonLookGoesToTheOtherSelectedButtonsButNotTheirCaptions)
{
    FormatCanvas c;
    ProfileGuard profile;
    CItem* first = c.Add(ITEM_IMAGE_BUTTON, 10, 10, 88, 35);
    CItem* second = c.Add(ITEM_IMAGE_BUTTON, 10, 100, 88, 35);
    first->m_strText.FromUtf8("Buy");
    second->m_strText.FromUtf8("Sell");
    c.Settle();
    c.Select({first, second});
    c.SetUploaded();
    c.Answer<DImageButton>(
        [](DImageButton& d) {
            // The frame look is set on the dialog's working item; controls 1000 and 1023 take the
            // render width and height.
            d.m_pItem->m_crFrame = RGB(10, 20, 30);
            d.m_pItem->m_nFrameShape = 3;
            d.m_pItem->m_bGlass = 1;
            d.SetDlgItemText(1000, "120");
            d.SetDlgItemText(1023, "40");
        },
        true);
    c.Run(ID_ITEM_PROPERTIES);
    ASSERT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
    const char* captions[] = {"Buy", "Sell"};
    for (int i = 0; i < 2; ++i) {
        auto* b = static_cast<CImageButtonItem*>(c.page->GetChildren()[std::size_t(i)].get());
        EXPECT_EQ(b->m_crFrame, RGB(10, 20, 30)) << i;
        EXPECT_EQ(b->m_nFrameShape, 3) << i;
        EXPECT_EQ(b->m_bGlass, 1) << i;
        // Typing "120" and "40" gives m_nRenderWidth 120 and m_nRenderHeight 40 on both buttons.
        EXPECT_EQ(b->m_nRenderWidth, 120) << i;
        EXPECT_EQ(b->m_nRenderHeight, 40) << i;
        // Captions stay per button: "Buy" and "Sell" are kept.
        EXPECT_EQ(b->m_strText.GetUtf8(), CString(captions[i])) << i;
        EXPECT_EQ(b->m_nUploadState, 0) << i;
    }
    // The chosen shape is written to the profile.
    EXPECT_EQ(GetProfileInt("ImageButton", "Shape", -1), 3) << "the look is the next button's default";
    // one Undo gives both back
    c.Run(ID_EDIT_UNDO);
    // After one Undo neither button keeps the new frame colour.
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(static_cast<CImageButtonItem*>(c.page->GetChildren()[std::size_t(i)].get())->m_crFrame,
                  RGB(10, 20, 30));
}

TEST(ItemProperties, AFlowingItemLaysItsContainerOutAndAPositionedOneDoesNot)
{
    // Runs once positioned and once flowing, with the same items and the same edit.
    for (bool positioned : {true, false}) {
        FormatCanvas c;
        CItem* para = c.Add(ITEM_PARAGRAPH, 10, 10, 200, 40, positioned);
        CItem* after = c.Add(ITEM_PARAGRAPH, 10, 10, 200, 40, positioned);
        para->m_strText.FromUtf8("One line");
        after->m_strText.FromUtf8("After");
        // LayOut first, so the second paragraph's starting Y is the laid-out one.
        c.LayOut();
        c.Select({para});
        const int afterY = after->m_nY;
        const int redraws = c.view().RedrawCount();
        // Four lines make the paragraph taller than its one line before.
        c.Answer<DEditText>([](DEditText& d) { d.Editor()->setPlainText("One line\nTwo lines\nThree lines\nFour"); },
                            true);
        c.Run(ID_ITEM_PROPERTIES);
        CItem* now = c.page->GetChildren()[1].get();
        // A positioned item repaints only the selection and moves nothing; a flowing one redraws
        // the view and pushes the next item down.
        if (positioned) {
            EXPECT_EQ(c.view().RedrawCount(), redraws) << "only the selection is repainted";
            EXPECT_EQ(now->m_nY, afterY);
        } else {
            EXPECT_GT(c.view().RedrawCount(), redraws) << "the whole view is drawn at once";
            EXPECT_GT(now->m_nY, afterY) << "the taller paragraph pushes the next one down";
        }
    }
}

TEST(ItemProperties, ViewSourceShowsTheItemsHtmlWithItsName)
{
    FormatCanvas c;
    CItem* para = AddKind(c, ITEM_PARAGRAPH);
    para->m_strName = "intro";
    c.Settle();
    c.Select({para});
    const std::vector<BYTE> bytes = c.Bytes();
    c.hints.clear();
    c.doc.SetModifiedFlag(false);
    CString shown, caption;
    c.Answer<DCodeView>(
        [&shown, &caption](DCodeView& d) {
            shown = d.m_strText;
            caption = d.m_strCaption;
        },
        true);
    // View Source shows the HTML in a code view and takes the item's name as caption.
    c.Run(ID_ITEM_VIEW_SOURCE);
    EXPECT_EQ(caption, CString("intro"));
    // The HTML must carry the name as its id and the item's text.
    EXPECT_NE(shown.Find("id=\"intro\""), -1) << shown.GetString();
    EXPECT_NE(shown.Find("Words"), -1) << shown.GetString();
    // Viewing source changes nothing.
    c.ExpectUnchanged(bytes);
}

TEST(ItemProperties, ArtisticTextFontGoesToTheOtherSelectedArtisticTexts)
{
    FormatCanvas c;
    ProfileGuard profile;
    CItem* first = c.Add(ITEM_ARTISTIC_TEXT, 10, 10, 200, 60);
    CItem* second = c.Add(ITEM_ARTISTIC_TEXT, 10, 100, 200, 60);
    // The paragraph is also selected; only the two artistic texts are checked for the copied font.
    CItem* para = c.Add(ITEM_PARAGRAPH, 10, 200, 200, 60);
    first->m_strText.FromUtf8("Title");
    second->m_strText.FromUtf8("Other");
    para->m_strText.FromUtf8("Plain");
    c.Settle();
    c.Select({first, second, para});
    c.SetUploaded();
    // Pixels of the second item's bitmap before the change, to prove it is drawn again.
    const std::vector<std::uint32_t> looks = Pixels(static_cast<CImageItemBase*>(second)->StateBitmap(0));
    c.Answer<DArtisticText>(
        [](DArtisticText& d) {
            LOGFONT& lf = d.m_pItem->m_lf;
            // The face name is zeroed first, so no bytes of the old name remain after strcpy.
            std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
            std::strcpy(lf.lfFaceName, "Liberation Serif");
            // In LOGFONT a negative height gives the character height, here 48.
            lf.lfHeight = -48;
            lf.lfWeight = 700;
            lf.lfItalic = 1;
        },
        true);
    c.Run(ID_ITEM_PROPERTIES);
    ASSERT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, CString("Artistic Text Properties"));
    const char* texts[] = {"Title", "Other"};
    for (int i = 0; i < 2; ++i) {
        auto* art = static_cast<CImageItemBase*>(c.page->GetChildren()[std::size_t(i)].get());
        EXPECT_STREQ(art->m_lf.lfFaceName, "Liberation Serif") << i;
        EXPECT_EQ(art->m_lf.lfHeight, -48) << i;
        EXPECT_EQ(art->m_lf.lfWeight, 700) << i;
        EXPECT_EQ(art->m_lf.lfItalic, 1) << i;
        // Each text keeps its own words and is marked to be sent again.
        EXPECT_EQ(art->m_strText.GetUtf8(), CString(texts[i])) << i;
        EXPECT_EQ(art->m_nUploadState, 0) << i;
    }
    // The second item's bitmap must differ from before, because it is drawn in the new font.
    EXPECT_NE(Pixels(static_cast<CImageItemBase*>(c.page->GetChildren()[1].get())->StateBitmap(0)), looks)
        << "drawn again in the new font";
    // The face is written to the profile.
    EXPECT_EQ(GetProfileString("ArtisticText", "Face", ""), CString("Liberation Serif")) << "the next one's default";
}
