// The Image, Image Clone and image map dialogs, driven as the user drives them.
#include "DialogTestSupport.h"

#include "dialogs/Background.h"
#include "dialogs/ImageDialogs.h"
#include "dialogs/ImageMap.h"
#include "dialogs/LinkDialog.h"
#include "document/KJDoc.h"
#include "model/FillStyle.h"
#include "model/Page.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"
#include "resources/CommandIds.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <gtest/gtest.h>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace image_dialogs_test {

using namespace dialogtest;

namespace {

struct ImageSite {
    CKJDoc doc;
    CPage* page = nullptr;
    CImageItem* image = nullptr;
    ImageSite(int w = 60, int h = 40, int type = ITEM_IMAGE)
    {
        auto p = std::make_unique<CPage>();
        p->m_strBaseName = "index";
        p->m_strExtension = ".html";
        page = p.get();
        doc.m_pages.push_back(std::move(p));
        // The page pointer was taken before the move, so it still points at the page now held by
        // doc.m_pages; Add needs it, so the first image can only be made after this push.
        image = Add(type, "photo", ".png", w, h);
    }
    // Makes an image item with new and hands it to the page through AddChild. The caller keeps
    // only the returned pointer. Each pixel's value varies with x and y, so the picture is not one
    // flat colour.
    CImageItem* Add(int type, const char* base, const char* ext, int w, int h)
    {
        auto* item = new CImageItem;
        item->m_nType = type;
        item->m_strBaseName = base;
        item->m_strExtension = ext;
        item->m_picture.Create(w, h);
        // Pixels are written only between BeginPixels and EndPixels.
        item->m_picture.BeginPixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                item->m_picture.SetPixel(x, y, 0x00000000u | std::uint32_t((x * 4) << 16 | (y * 5) << 8 | 160));
        item->m_picture.EndPixels();
        // The item's own width and height are set apart from the picture's, to the same numbers.
        // For the default site that is 60 x 40, which later checks expect in the dialogs' texts.
        item->m_nWidth = w;
        item->m_nHeight = h;
        page->AddChild(item);
        return item;
    }
};

// Answers every message box with answer, recording the texts.
struct Answering {
    // Installs a handler that returns answer for every message box and records its text, ignoring
    // the title and flags. The handler it replaces is saved and restored by the destructor, so the
    // answering lasts only for this object's scope.
    explicit Answering(int answer)
    {
        previous = SetMessageBoxHandler([this, answer](const CString& text, const CString&, unsigned) {
            texts.push_back(text);
            return answer;
        });
    }
    ~Answering() { SetMessageBoxHandler(previous); }
    std::vector<CString> texts;
    MessageBoxHandler previous;
};

} // namespace

// Each case types a name and gives the answer to any message box. It then checks whether OK was
// accepted, which single message appeared, and whether the base name changed. PHOTO2 and Photo2
// both meet the page's photo2, so the name match ignores case. Answering No keeps the old name.
// Answering Yes accepts the conflict.
TEST(ImageDialog, OkChecksTheFileNameInOrder)
{
    const struct {
        const char* name;
        int answer;
        const char* message;
        bool accepted;
    } cases[] = {
        {"", IDOK, "File name can not be empty.", false},
        {"PHOTO2", IDNO,
         "The name PHOTO2 already exists and items will conflict with each other. Do you want to use this name anyway?",
         false},
        {"Photo2", IDYES,
         "The name Photo2 already exists and items will conflict with each other. Do you want to use this name anyway?",
         true},
        {"a&b", IDOK, "The name can not contain the following characters / \\ : < > | ? * \" & % |", false},
        {"a#b", IDOK, "The name can not contain the following characters / \\ : < > | ? * \" & % |", false},
        {"a b", IDOK, "The name can not contain the following characters / \\ : < > | ? * \" & % |", false},
        {"caf\xC3\xA9", IDOK, "The name can not contain diacritics.", false},
        {"holiday_1", IDOK, nullptr, true},
    };
    for (const auto& k : cases) {
        ImageSite site;
        // A second image, photo2, is on the page so that the conflict cases have a name to collide
        // with.
        site.Add(ITEM_IMAGE, "photo2", ".png", 10, 10);
        DImage dlg;
        dlg.m_pItem = site.image;
        dlg.m_pDoc = &site.doc;
        Answering answers(k.answer);
        const CString name = k.name;
        // The lambda acts inside the running dialog: it types the name into the file-name field
        // and presses OK.
        const int result = RunDialog(dlg, [&name](CDialog& d) {
            d.SetDlgItemText(DImage::kFileName, name);
            PressOk(d);
        });
        EXPECT_EQ(result == IDOK, k.accepted) << k.name;
        if (k.message) {
            // Exactly one text is expected, so a bad name raises one message and no later check
            // adds another.
            ASSERT_EQ(answers.texts.size(), 1u) << k.name;
            EXPECT_EQ(answers.texts[0], CString(k.message)) << k.name;
        } else {
            EXPECT_TRUE(answers.texts.empty()) << k.name;
        }
        // A refused name leaves the item's base name at its original photo.
        EXPECT_EQ(site.image->m_strBaseName, k.accepted ? CString(k.name) : CString("photo")) << k.name;
    }
}

TEST(ImageDialog, ShowsThePictureAndDisablesEffectsForGif)
{
    // Both item types are given the same 60 x 40 picture and the .png extension. The extension
    // field shows .png even for ITEM_GIF, and only the shape, fadeout and shadow switches differ.
    for (int type : {ITEM_IMAGE, ITEM_GIF}) {
        ImageSite site(60, 40, type);
        const char bytes[] = "0123456789";
        // A 10-byte blob is what makes the Original field read 10 bytes after the size.
        site.image->m_blob.Allocate(10);
        std::memcpy(site.image->m_blob.Data(), bytes, 10);
        site.image->m_strName = "pic";
        DImage dlg;
        dlg.m_pItem = site.image;
        dlg.m_pDoc = &site.doc;
        // Clearing the clipboard first makes the disabled Paste Into check hold whatever earlier
        // tests left there.
        QGuiApplication::clipboard()->clear();
        RunDialog(dlg, [type](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(DImage::kOriginal), CString("[ 60 x 40 ] 10 bytes")) << type;
            EXPECT_EQ(d.GetDlgItemText(DImage::kExtension), CString(".png"));
            EXPECT_EQ(d.GetDlgItemText(DImage::kName), CString("pic"));
            for (int id : {DImage::kShape, DImage::kFadeout, DImage::kShadow})
                EXPECT_EQ(d.GetDlgItem(id)->isEnabled(), type == ITEM_IMAGE) << type << " " << id;
            EXPECT_FALSE(d.GetDlgItem(DImage::kPasteInto)->isEnabled()) << "no picture on the clipboard";
            if (type == ITEM_IMAGE)
                Screenshot(d, "image-dialog");
            PressCancel(d);
        });
    }
}

// An alternate text longer than its field is shown from its start, where it says what the
// picture is, in the picture's dialog and in its clone's; OK keeps it whole.
TEST(ImageDialog, ALongAlternateTextShowsFromItsStart)
{
    // The 300 dots push the text far past the field, so the check below can demand more than twice
    // the field's width.
    const QString text = QStringLiteral("A red bicycle leaning on a garden wall") + QString(300, u'.')
        + QStringLiteral(" in the morning sun");
    for (const bool clone : {false, true}) {
        SCOPED_TRACE(clone ? "clone" : "picture");
        ImageSite site;
        site.image->m_strText.SetQString(text);
        // Both dialogs are built on each pass, but only the one chosen by clone is run.
        auto* copy = new CImageCloneItem;
        copy->m_pSource = site.image;
        copy->m_nWidth = 30;
        copy->m_nHeight = 20;
        copy->m_strText.SetQString(text);
        site.page->AddChild(copy);
        DImage image;
        image.m_pItem = site.image;
        image.m_pDoc = &site.doc;
        DImageClone cloneDialog;
        cloneDialog.m_pItem = copy;
        cloneDialog.m_pDoc = &site.doc;
        // The two enumerations are different types, so both ids are cast to int to share one
        // variable.
        const int altText = clone ? int(DImageClone::kAltText) : int(DImage::kAltText);
        CDialog& dlg = clone ? static_cast<CDialog&>(cloneDialog) : static_cast<CDialog&>(image);
        const int result = RunDialog(dlg, [&](CDialog& d) {
            auto* field = qobject_cast<QLineEdit*>(d.GetDlgItem(altText));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(), text);
            EXPECT_GT(field->fontMetrics().horizontalAdvance(text), 2 * field->width()) << "the text is long";
            // Cursor position 0 means the field is scrolled to the text's start.
            EXPECT_EQ(field->cursorPosition(), 0);
            PressOk(d);
        });
        EXPECT_EQ(result, IDOK);
        // OK writes the text back in full, not cut to what the field showed.
        EXPECT_EQ((clone ? copy->m_strText : site.image->m_strText).ToQString(), text);
    }
}

TEST(ImageDialog, BackgroundGivesAnImageFourPixelsOfPaddingButNotAClone)
{
    ImageSite site;
    auto* clone = new CImageCloneItem;
    clone->m_pSource = site.image;
    clone->m_nWidth = 30;
    clone->m_nHeight = 20;
    site.page->AddChild(clone);
    // Every modal dialog goes through this hook. For the image or clone dialog, it clicks
    // Background, which opens DBackground through the same hook, where OK is pressed. It then
    // presses OK on the outer dialog and returns IDCANCEL if that did not end it.
    const CDialog::ModalHook previous = CDialog::SetModalHook([](CDialog& d) {
        if (dynamic_cast<DBackground*>(&d)) {
            PressOk(d);
            return d.GetResult();
        }
        // both dialogs' Background button
        static_assert(UINT(DImage::kBackground) == UINT(DImageClone::kBackground));
        d.SendNotify(DImage::kBackground, BN_CLICKED);
        PressOk(d);
        return d.IsEnded() ? d.GetResult() : IDCANCEL;
    });
    DImage image;
    image.m_pItem = site.image;
    image.m_pDoc = &site.doc;
    EXPECT_EQ(image.DoModal(), IDOK);
    // After Background and OK, the image carries 4 pixels of padding. The clone checked below
    // keeps 0.
    EXPECT_EQ(site.image->m_nPadding, 4);
    DImageClone copy;
    copy.m_pItem = clone;
    copy.m_pDoc = &site.doc;
    EXPECT_EQ(copy.DoModal(), IDOK);
    EXPECT_EQ(clone->m_nPadding, 0);
    // The hook is restored by hand, so it must stay the last step of the test.
    CDialog::SetModalHook(previous);
}

TEST(ImageCloneDialog, SizesRunFromOneTo3000)
{
    const struct {
        const char* w;
        const char* h;
        bool ok;
    } cases[] = {
        {"1", "1", true}, {"3000", "20", true}, {"0", "20", false}, {"20", "3001", false}, {"-5", "20", false},
    };
    for (const auto& k : cases) {
        ImageSite site;
        // The clone lives on the stack and is never added to the page; the dialog only needs its
        // source and size.
        CImageCloneItem clone;
        clone.m_pSource = site.image;
        clone.m_nWidth = 30;
        clone.m_nHeight = 20;
        site.image->m_strName = "photo";
        MessageLog log;
        DImageClone dlg;
        dlg.m_pItem = &clone;
        dlg.m_pDoc = &site.doc;
        // The serial is read before the run because the Original field shows it. For serial 7 it
        // reads photo [60 x 40] #7, taking name and size from the source image.
        const int serial = clone.m_nSerial;
        const int result = RunDialog(dlg, [&k, serial](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(DImageClone::kOriginal), CString::Formatted("photo [60 x 40] #%d", serial));
            d.SetDlgItemText(DImageClone::kWidth, k.w);
            d.SetDlgItemText(DImageClone::kHeight, k.h);
            PressOk(d);
        });
        EXPECT_EQ(result == IDOK, k.ok) << k.w << "x" << k.h;
        if (k.ok) {
            // An accepted size is stored as the number typed.
            EXPECT_EQ(clone.m_nWidth, std::atoi(k.w));
            EXPECT_EQ(clone.m_nHeight, std::atoi(k.h));
        }
    }
}

// ---- the image map editor, by synthetic mouse events on its canvas

namespace {
struct MapEditor {
    ImageSite site{200, 100};
    DImageMap dlg;
    CDialog::ModalHook previous;
    // The dialog is initialised and shown directly, not run modally, so the test can send mouse
    // events to its canvas. processEvents lets the show and the resize take effect first.
    MapEditor()
    {
        // a dialog nobody expects is a failure, never a wait
        previous = CDialog::SetModalHook([](CDialog& d) {
            ADD_FAILURE() << "unexpected dialog " << d.windowTitle().toStdString();
            return IDCANCEL;
        });
        dlg.m_pItem = site.image;
        dlg.m_pDoc = &site.doc;
        dlg.OnInitDialog();
        dlg.resize(400, 300);
        dlg.show();
        QApplication::processEvents();
    }
    // Hiding the dialog and restoring the saved hook also undoes any hook a test installs in the
    // meantime.
    ~MapEditor()
    {
        dlg.hide();
        CDialog::SetModalHook(previous);
    }
    CImageMapWnd& canvas() { return *dlg.m_pCanvas; }
    // Test coordinates are picture pixels; adding the canvas Origin turns them into canvas
    // positions.
    QPointF At(int x, int y) { return QPointF(canvas().Origin() + QPoint(x, y)); }
    void Send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, At(x, y), canvas().mapToGlobal(At(x, y)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&canvas(), &e);
    }
    void Move(int x, int y, bool held = true)
    {
        Send(QEvent::MouseMove, x, y, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton);
    }
    void Press(int x, int y)
    {
        // A hover move without buttons comes before each press, as with a real mouse, so the
        // canvas knows the pointer's place when the button goes down.
        Move(x, y, false);
        Send(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    }
    void Release(int x, int y) { Send(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton); }
    // A drag sends exactly one move between press and release.
    void Drag(int x0, int y0, int x1, int y1)
    {
        Press(x0, y0);
        Move(x1, y1);
        Release(x1, y1);
    }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
    void Mode(int id) { dlg.Action(id)->trigger(); }
    std::vector<std::unique_ptr<CImageMapArea>>& areas() { return site.image->m_areas; }
};
} // namespace

TEST(ImageMap, RectanglesAndCirclesAreKeptAsDraggedAndClamped)
{
    MapEditor m;
    // Dragging from (150,80) back to (20,10) stores the rectangle in drag order, not normalised.
    m.Drag(150, 80, 20, 10);
    ASSERT_EQ(m.areas().size(), 1u);
    EXPECT_EQ(m.areas()[0]->m_nKind, CImageMapArea::Rect);
    EXPECT_EQ(m.areas()[0]->m_rect, CRect(150, 80, 20, 10)) << "stored as dragged";
    m.Mode(ID_MAP_CIRCLE);
    EXPECT_TRUE(m.dlg.Action(ID_MAP_CIRCLE)->isChecked());
    EXPECT_FALSE(m.dlg.Action(ID_MAP_RECTANGLE)->isChecked());
    m.Drag(160, 50, 260, 140); // beyond the picture: clamped to its last pixel on release
    ASSERT_EQ(m.areas().size(), 2u);
    EXPECT_EQ(m.areas()[1]->m_nKind, CImageMapArea::Circle);
    // The end point (260,140) lies outside the 200 x 100 picture and is clamped to (199,99), its
    // last pixel.
    EXPECT_EQ(m.areas()[1]->m_rect, CRect(160, 50, 199, 99));
    // a plain click (no drag) makes no area
    m.Mode(ID_MAP_RECTANGLE);
    m.Click(5, 95);
    EXPECT_EQ(m.areas().size(), 2u);
    Screenshot(m.dlg, "image-map-areas");
}

TEST(ImageMap, PolygonClosesBySnappingOntoItsFirstPoint)
{
    MapEditor m;
    m.Mode(ID_MAP_POLYGON);
    // Each press, move and release adds the release point. The click at (60,10) has no movement
    // and adds nothing. The next move and release then add (60,60).
    m.Press(10, 10);
    m.Move(60, 10);
    m.Release(60, 10);
    m.Click(60, 10); // no movement: no point
    m.Move(60, 60);
    m.Release(60, 60);
    m.Press(60, 60);
    m.Move(12, 8); // within 3 pixels of the first point: snapped
    // (12,8) is within 3 pixels of the first point (10,10), so the last point snaps onto it.
    // Releasing there closes the polygon with the first point repeated and ends drawing.
    EXPECT_EQ(m.canvas().m_points.back(), CPoint(10, 10));
    m.Release(12, 8);
    ASSERT_EQ(m.areas().size(), 1u);
    const CImageMapArea& poly = *m.areas()[0];
    EXPECT_EQ(poly.m_nKind, CImageMapArea::Polygon);
    const std::vector<CPoint> want = {CPoint(10, 10), CPoint(60, 10), CPoint(60, 60), CPoint(10, 10)};
    EXPECT_EQ(poly.m_points, want);
    EXPECT_FALSE(m.canvas().m_bDrawing);
    Screenshot(m.dlg, "image-map-polygon");
}

TEST(ImageMap, PolygonRefusesPointsBeyondTheLimit)
{
    MapEditor m;
    m.Mode(ID_MAP_POLYGON);
    m.Press(1, 1);
    // x alternates between 20 and 120 and y cycles through 20, 40 and 60, so consecutive points
    // always differ. No point comes back near (1,1), so the polygon never closes. The 1100 steps
    // exceed the limit, and the point list stops at kMaxPoints with no area made.
    for (int i = 0; i < 1100; ++i) {
        const int x = 20 + (i % 2) * 100, y = 20 + (i % 3) * 20;
        m.Move(x, y);
        m.Release(x, y);
        m.Press(x, y);
    }
    EXPECT_EQ(m.canvas().m_points.size(), std::size_t(CImageMapWnd::kMaxPoints));
    EXPECT_TRUE(m.areas().empty());
}

TEST(ImageMap, ClickOnAnAreaOpensItsLinkAndTheLastAreaWins)
{
    MapEditor m;
    m.Drag(10, 10, 100, 80);
    // The second rectangle is dragged from (150,90) to (50,40), so the point (70,60) lies inside
    // both it and the first, (10,10) to (100,80).
    m.Drag(150, 90, 50, 40); // started outside the first, overlapping it
    ASSERT_EQ(m.areas().size(), 2u);
    CImageMapArea* second = m.areas()[1].get();
    CItemLink* opened = nullptr;
    // The hook records which link the Link dialog was given and then cancels it.
    CDialog::SetModalHook([&opened](CDialog& d) {
        auto* link = dynamic_cast<DLink*>(&d);
        EXPECT_NE(link, nullptr);
        if (link)
            opened = link->m_pLink;
        d.OnCancel();
        return IDCANCEL;
    });
    m.Move(70, 60, false); // in both
    m.Press(70, 60);
    m.Release(70, 60);
    EXPECT_EQ(opened, &second->m_link) << "overlaps take the last";
    EXPECT_EQ(m.areas().size(), 2u) << "a cancelled link changes nothing";
    // the Link dialog's Delete removes the area
    CDialog::SetModalHook([](CDialog& d) {
        d.SendNotify(3, BN_CLICKED);
        return d.IsEnded() ? d.GetResult() : IDCANCEL;
    });
    // (20,20) lies only in the first rectangle, so Delete there leaves just the second area.
    m.Move(20, 20, false);
    m.Press(20, 20);
    m.Release(20, 20);
    ASSERT_EQ(m.areas().size(), 1u);
    EXPECT_EQ(m.areas()[0].get(), second);
}

TEST(ImageMap, CancelBringsBackTheAreasItOpenedWith)
{
    // The image starts with one area. The first pass cancels and the second presses OK, and each
    // pass replaces the areas while the dialog runs. Cancel must put back the area the dialog
    // opened with; OK keeps the replacement.
    ImageSite site{200, 100};
    auto kept = std::make_unique<CImageMapArea>();
    kept->m_rect = CRect(1, 2, 30, 40);
    kept->m_link.m_strUrl = "https://example.com/";
    site.image->m_areas.push_back(std::move(kept));
    for (bool ok : {false, true}) {
        DImageMap dlg;
        dlg.m_pItem = site.image;
        dlg.m_pDoc = &site.doc;
        RunDialog(dlg, [ok](CDialog& d) {
            auto& map = static_cast<DImageMap&>(d);
            map.m_pItem->m_areas.clear();
            auto added = std::make_unique<CImageMapArea>();
            added->m_rect = CRect(5, 5, 50, 50);
            map.m_pItem->m_areas.push_back(std::move(added));
            map.Action(ok ? ID_MAP_OK : ID_MAP_CANCEL)->trigger();
        });
        ASSERT_EQ(site.image->m_areas.size(), 1u);
        if (!ok) {
            EXPECT_EQ(site.image->m_areas[0]->m_rect, CRect(1, 2, 30, 40));
            EXPECT_EQ(site.image->m_areas[0]->m_link.m_strUrl, CString("https://example.com/"));
        } else {
            EXPECT_EQ(site.image->m_areas[0]->m_rect, CRect(5, 5, 50, 50));
        }
    }
}

// ---- Insert Image

TEST(InsertImageDialog, ResultsByButton)
{
    ImageSite site;
    site.image->m_nWidth = 60;
    site.image->m_nHeight = 40;
    // An item with alternate text is listed by that text. One without it is listed by base name
    // and extension, as in photo.png.
    CImageItem* titled = site.Add(ITEM_IMAGE, "logo", ".png", 20, 10);
    titled->m_strText.FromUtf8("Our logo");
    const struct {
        int button;
        int result;
        bool chosen;
    } cases[] = {
        {IDOK, IDOK, true},
        {DInsertImage::kLoadNew, IDOK, false},
        {DInsertImage::kPaste, ID_EDIT_PASTE, false},
        {DInsertImage::kFromInternet, ID_INSERT_EXTERNAL_IMAGE, false},
        {IDCANCEL, IDCANCEL, false},
    };
    // A 4 x 4 image on the clipboard is what enables Paste. It is cleared at the end so later
    // tests start without it.
    QImage clip(4, 4, QImage::Format_RGB32);
    clip.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(clip);
    // The titled item is preselected at row 1; each case selects row 0 and then presses its
    // button. Only OK returns the selected item. Load New also returns IDOK but with no item
    // chosen. Paste and From Internet return their command ids.
    for (const auto& k : cases) {
        DInsertImage dlg;
        dlg.m_candidates = {site.image, titled};
        dlg.m_strLoadCaption = "Load New Image from File";
        dlg.m_pChosen = titled; // preselected
        const int button = k.button;
        const int result = RunDialog(dlg, [button](CDialog& d) {
            auto* list = qobject_cast<QListWidget*>(d.GetDlgItem(DInsertImage::kClones));
            ASSERT_EQ(list->count(), 2);
            EXPECT_EQ(list->item(0)->text(), QStringLiteral("photo.png [ 60 x 40 ]"));
            EXPECT_EQ(list->item(1)->text(), QStringLiteral("Our logo [ 20 x 10 ]"));
            EXPECT_EQ(list->currentRow(), 1);
            EXPECT_EQ(d.GetDlgItemText(DInsertImage::kLoadNew), CString("Load New Image from File"));
            EXPECT_TRUE(d.GetDlgItem(DInsertImage::kPaste)->isEnabled()) << "a picture on the clipboard";
            list->setCurrentRow(0);
            PressButton(d, button);
        });
        EXPECT_EQ(result, k.result) << k.button;
        // The chosen item is only checked when the result is IDOK.
        if (k.result == IDOK) {
            EXPECT_EQ(dlg.m_pChosen, k.chosen ? site.image : nullptr) << k.button;
        }
    }
    QGuiApplication::clipboard()->clear();
}

TEST(InsertImageDialog, NoCandidatesMeansLoadingANewFileAtOnce)
{
    // With an empty candidate list, the dialog ends while it opens, returning IDOK with no item
    // chosen.
    DInsertImage dlg;
    int hooked = 0;
    const int result = RunDialog(dlg, [&hooked](CDialog& d) {
        ++hooked;
        EXPECT_TRUE(d.IsEnded()) << "ended by its own opening";
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_pChosen, nullptr);
}

} // namespace image_dialogs_test
