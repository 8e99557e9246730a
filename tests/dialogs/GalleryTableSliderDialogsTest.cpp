// Gallery, table and slider dialogs on real items: list edits, fitting, thumbnails,
// positions and enabling; Cancel through the opener's edit scope leaves the item's
// archive as it was.
#include "DialogTestSupport.h"

#include "controls/DialogKit.h"
#include "controls/FileChooser.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/GalleryDialogs.h"
#include "dialogs/ImageCrop.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/SliderDialogs.h"
#include "dialogs/TableDialogs.h"
#include "document/EditScope.h"
#include "document/ImageItemImport.h"
#include "document/KJDoc.h"
#include "model/FillStyle.h"
#include "model/Page.h"
#include "model/PageOutput.h"
#include "model/items/GalleryItem.h"
#include "model/items/ImageItem.h"
#include "model/items/SliderItem.h"
#include "model/items/TableItem.h"
#include "model/items/TextItem.h"
#include "tests/support/ExternalTools.h"

#include <gtest/gtest.h>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace gallery_table_slider_dialogs_test {

using namespace dialogtest;

namespace {

// Finds the control by id, casts it to a button and clicks it, so the dialog's own handler runs as
// it would for a user press; a control that is not a QAbstractButton gives a null cast here.
void Click(CDialog& d, int id) { qobject_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); }
// Reports whether the control is enabled, which is how these tests check which buttons a dialog
// turns on for the current selection.
bool IsOn(CDialog& d, int id) { return d.GetDlgItem(id)->isEnabled(); }

// Writes a solid blue PNG of w by h pixels into the temporary directory and returns its full path;
// a failed save is flagged by EXPECT_TRUE, but the path is still returned.
CString Picture(const QTemporaryDir& dir, const char* name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path, "PNG"));
    return CString::FromQString(path);
}

// Answers the next file choosers with these files (none: cancelled).
struct ChooseFiles {
    // The hook that was installed before this one; the destructor puts it back, so the answers
    // last only as long as this object.
    CFileChooser::DialogHook previous;
    explicit ChooseFiles(std::vector<CString> paths)
    {
        // The lambda keeps its own copy of the paths, so it stays valid after the constructor
        // returns; each file chooser opened while this object lives gets the same answer.
        previous = CFileChooser::SetDialogHook([paths](CFileChooser& chooser, bool) {
            // An empty list makes the chooser report a cancelled choice.
            if (paths.empty())
                return false;
            // Only bare file names are selected; the folder is passed on its own in the next step.
            std::vector<CString> names;
            for (const CString& p : paths)
                names.push_back(CString::FromQString(QFileInfo(p.ToQString()).fileName()));
            // The folder comes from the first path only, so every file given here must sit in that
            // folder; the Picture helper writes them all into one temporary directory.
            chooser.SetSelection(CString::FromQString(QFileInfo(paths[0].ToQString()).absolutePath()), names);
            return true;
        });
    }
    // Restores the earlier hook, so later tests do not get these files.
    ~ChooseFiles() { CFileChooser::SetDialogHook(previous); }
};

// A project with one page for the items under test.
struct Project {
    // The document owns the page pushed in the constructor; page is a borrowed pointer that stays
    // valid while doc lives.
    CKJDoc doc;
    CPage* page = nullptr;
    // Builds one 1000 by 800 page with the base name index and extension .html, which every item
    // here is added to.
    Project()
    {
        auto p = std::make_unique<CPage>();
        p->m_nWidth = 1000;
        p->m_nHeight = 800;
        p->m_strBaseName = "index";
        p->m_strExtension = ".html";
        // The unique_ptr moves into the document's page list, so the raw pointer must be read back
        // from the list afterwards.
        doc.m_pages.push_back(std::move(p));
        page = doc.m_pages.front().get();
    }
    // Serialises the item with WriteSnapshot and returns the raw bytes as a string, so two states
    // of a page or item can be compared with a plain ==; this is how the Cancel tests prove
    // nothing changed.
    std::string Bytes(CItem& item)
    {
        CDataBlock block;
        CKJDoc::WriteSnapshot(item, block);
        return std::string(reinterpret_cast<const char*>(block.Data()), block.Size());
    }
};

// A gallery of pictures of the given sizes, placed on the page.
CGalleryItem* AddGallery(Project& p, const QTemporaryDir& dir, const std::vector<std::pair<int, int>>& sizes)
{
    // Built with new and given to the page by AddChild at the end; the site styles are set before
    // any picture is added.
    auto* gallery = new CGalleryItem;
    gallery->m_strName = "Gallery1";
    gallery->SetSiteStyles(&p.doc.m_styles);
    // k numbers the files g0.png, g1.png and so on, so each picture gets its own file in the
    // directory.
    int k = 0;
    for (const auto& [w, h] : sizes) {
        const CString path = Picture(dir, CString::Formatted("g%d.png", k++).GetString(), w, h);
        CImageItem* picture = CreateImageItemFromFile(p.doc, path);
        EXPECT_TRUE(picture);
        // The image item's size is set to the picture's pixel size before MakeScaledCopy and
        // AddPicture run on it.
        picture->m_nWidth = w;
        picture->m_nHeight = h;
        MakeScaledCopy(*gallery, *picture);
        gallery->AddPicture(picture);
    }
    // The gallery's box is set and laid out only after every picture is in, so the layout covers
    // all of them.
    gallery->m_nWidth = 616;
    gallery->m_nHeight = 540;
    gallery->RecalcLayout();
    p.page->AddChild(gallery);
    return gallery;
}

// Copies the gallery's pictures as raw pointers in their current order, so a later reorder can be
// checked by identity against the order before.
std::vector<CImageItem*> Pictures(const CGalleryItem& g)
{
    std::vector<CImageItem*> out;
    for (const auto& p : g.m_pictures)
        out.push_back(p.get());
    return out;
}

// A page of the project as the generator writes it.
CString PageHtml(Project& p)
{
    // Wraps the page body in a minimal UTF-8 HTML document, so the HTML checker sees a whole page
    // and not a fragment.
    CPageOutput out;
    p.page->WriteHtml(out);
    return "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>t</title></head><body>\r\n" + out.m_strBody
        + "</body></html>\r\n";
}

// Sends one synthetic left-button mouse event straight to the widget: a press has button Left and
// buttons Left, a move has button NoButton and buttons Left (a drag), and a release has button
// Left and buttons NoButton.
void Mouse(QWidget* w, QEvent::Type type, QPoint p)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    // The global position is mapped from the widget position so both coordinates in the event
    // describe the same point.
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Crops the picture in the crop dialog to (10, 10, 60, 40) and confirms.
int CropTo50By30(CDialog& d)
{
    // The static_cast expects the crop dialog; the only caller reaches here after a dynamic_cast
    // to DImageCrop succeeded.
    auto* canvas = static_cast<DImageCrop&>(d).m_pCanvas;
    // A fixed canvas size makes ToClient map picture coordinates to the same widget points on
    // every run.
    canvas->resize(300, 200);
    // Press at (10, 10), drag to (60, 40) and release: a selection 50 wide and 30 high in picture
    // coordinates.
    Mouse(canvas, QEvent::MouseButtonPress, canvas->ToClient({10, 10}));
    Mouse(canvas, QEvent::MouseMove, canvas->ToClient({60, 40}));
    Mouse(canvas, QEvent::MouseButtonRelease, canvas->ToClient({60, 40}));
    // (30, 20) lies inside the rectangle from (10, 10) to (60, 40).
    Mouse(canvas, QEvent::MouseButtonPress, canvas->ToClient({30, 20})); // inside: OK
    // If the inner click did not end the dialog, IDCANCEL is returned, so a crop that never
    // confirmed shows up as a failed crop, not as a stale result.
    return d.IsEnded() ? d.GetResult() : IDCANCEL;
}

} // namespace

// ------------------------------------------------------------------ gallery

TEST(GalleryDialogs, FittingComparesCrossProducts)
{
    // Each case is a picture of w by h, a box of W by H, whether fitting succeeds and the size it
    // yields. Examples: 1200x400 in 600x400 is limited by width, so 600x200; 1100x450 gives
    // 450*600/1100 = 245.45, cut to 245; 400x1200 gives 1200 down to 400 and 400*400/1200 = 133;
    // 90x60 already fits and stays; a zero box side fails.
    const struct {
        int w, h, W, H;
        bool ok;
        int outW, outH;
    } cases[] = {
        {1200, 400, 600, 400, true, 600, 200}, {1100, 450, 600, 400, true, 600, 245},
        {400, 1200, 600, 400, true, 133, 400}, {600, 400, 600, 400, true, 600, 400},
        {90, 60, 600, 400, true, 90, 60},      {601, 401, 600, 400, true, 599, 400},
        {300, 200, 0, 400, false, 0, 0},       {300, 200, 600, 0, false, 0, 0},
    };
    // 601x401 in 600x400: 601*400 = 240400 is less than 401*600 = 240600, so the height limits,
    // and the width is 601*400/401 = 599.5, cut to 599.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.W << "x" << c.H);
        int w = 0, h = 0;
        // The output sizes are checked only for accepted cases; after a failure their values are
        // not compared.
        EXPECT_EQ(FitIntoBox(c.w, c.h, c.W, c.H, w, h), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(w, c.outW);
        EXPECT_EQ(h, c.outH);
        // Whatever the rounding, an accepted result never exceeds the box on either side.
        EXPECT_LE(w, c.W);
        EXPECT_LE(h, c.H);
    }
}

TEST(GalleryDialogs, InsertGalleryOkOnlyAfterAddImagesAndPresets)
{
    QTemporaryDir dir;
    // Two small pictures in one folder, as the file chooser answer needs.
    const CString a = Picture(dir, "first.png", 10, 10), b = Picture(dir, "second.png", 10, 10);
    DInsertGallery dlg;
    // Every file chooser in this test gets both files, so each Add click adds a and then b.
    ChooseFiles files({a, b});
    std::vector<CString> captions;
    // One hook answers every modal dialog: the size dialog opened from inside the gallery dialog,
    // and the gallery dialog itself.
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        // The size dialog opens exactly once in the whole run (checked after DoModal); it starts
        // with width 300, and the 320 by 240 given here becomes the picture size.
        if (auto* size = dynamic_cast<DResize*>(&d)) {
            captions.push_back(size->m_strCaption);
            EXPECT_EQ(size->m_nWidth, 300); // the box chosen before
            size->m_nWidth = 320;
            size->m_nHeight = 240;
            return IDOK;
        }
        // OK stays disabled until images have been added.
        EXPECT_FALSE(IsOn(d, IDOK));
        // The two preset combos both start at entry 3; entries 2 and 0 are picked in turn for the
        // pictures, and entry 5 for the thumbnails.
        auto* pictures = qobject_cast<QComboBox*>(d.GetDlgItem(1036));
        auto* thumbs = qobject_cast<QComboBox*>(d.GetDlgItem(1037));
        EXPECT_EQ(pictures->currentIndex(), 3);
        EXPECT_EQ(thumbs->currentIndex(), 3);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run
        // the dialog's handler as a user's pick would.
        pictures->setCurrentIndex(2);
        emit pictures->activated(2);
        pictures->setCurrentIndex(0);
        emit pictures->activated(0);
        thumbs->setCurrentIndex(5);
        emit thumbs->activated(5);
        // The first Add fills the list and turns OK on.
        Click(d, 1025);
        EXPECT_TRUE(IsOn(d, IDOK));
        // A second Add appends the same two files again, so the list becomes a, b, a, b.
        Click(d, 1025); // repeated use appends
        auto* list = qobject_cast<QListWidget*>(d.GetDlgItem(1078));
        EXPECT_EQ(list->count(), 4);
        // List rows show the file's base name with no folder or extension.
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("second"));
        // OnOK ends the dialog, and GetResult gives DoModal the result that OK set.
        d.OnOK();
        return d.GetResult();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The hook is restored before any ASSERT, so a failed assertion cannot leave it installed for
    // later tests.
    CDialog::SetModalHook(previous);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], "Image Size");
    EXPECT_EQ(dlg.m_nWidth, 320);
    EXPECT_EQ(dlg.m_nHeight, 240);
    // Thumbnail entry 5 is expected to yield 300 by 200, while the pictures keep the size typed
    // into the size dialog.
    EXPECT_EQ(dlg.m_nThumbWidth, 300);
    EXPECT_EQ(dlg.m_nThumbHeight, 200);
    EXPECT_EQ(dlg.m_files, (std::vector<CString>{a, b, a, b}));
}

TEST(GalleryDialogs, AddFitsIntoTheCurrentPictureAndGivesEveryPictureItsThumbnail)
{
    QTemporaryDir dir;
    Project p;
    // The gallery starts with one 600 by 400 picture, the box the added pictures are fitted into.
    CGalleryItem* gallery = AddGallery(p, dir, {{600, 400}});
    const CString wide = Picture(dir, "wide.png", 1200, 400), inside = Picture(dir, "inside.png", 1100, 450),
                  small = Picture(dir, "small.png", 80, 50);
    // A file with a .png name but text content, so decoding it fails.
    QFile bad(dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    const CString broken = CString::FromQString(bad.fileName());
    // Collects the texts of the messages shown while it lives.
    MessageLog said;
    // The broken file is placed between good ones, so the test also shows that adding goes on
    // after a failure.
    ChooseFiles files({wide, broken, inside, small});
    DGallery dlg;
    dlg.m_pItem = gallery;
    dlg.m_pDoc = &p.doc;
    // Button 4 adds the chosen files to the gallery.
    RunDialog(dlg, [](CDialog& d) { Click(d, 4); });
    // One picture from before plus the three that decode.
    ASSERT_EQ(gallery->m_pictures.size(), 4u) << "the undecodable file is skipped, the others added";
    EXPECT_EQ(said.texts.size(), 1u) << "the unreadable file is named";
    // Each added picture fitted into 600 by 400: 1200x400 becomes 600x200, 1100x450 becomes
    // 600x245, and 80x50 is small enough to stay as it is.
    const int expected[3][2] = {{600, 200}, {600, 245}, {80, 50}};
    for (int i = 0; i < 3; ++i) {
        // Index i + 1 skips the picture the gallery started with.
        const CImageItem& picture = *gallery->m_pictures[std::size_t(i) + 1];
        EXPECT_EQ(picture.m_picture.GetWidth(), expected[i][0]) << i;
        EXPECT_EQ(picture.m_picture.GetHeight(), expected[i][1]) << i;
        EXPECT_TRUE(picture.m_pLinked) << "picture " << i << " has its thumbnail";
    }
    // The caption is the file's base name, without the extension.
    EXPECT_EQ(gallery->m_pictures[1]->m_strText, CWString(u"wide"));
    // the rows show what the gallery holds
    EXPECT_EQ(dlg.List()->GetItemCount(), 4);
    // Column 1 of a row shows the picture's stored pixel size as width x height.
    EXPECT_EQ(dlg.List()->GetItemText(1, 1), "600x200");
    // The last row's fourth column is expected to hold text too.
    EXPECT_FALSE(dlg.List()->GetItemText(3, 3).IsEmpty());
    const CString html = PageHtml(p);
    // An empty result from TidyErrors means the HTML checker found nothing; the page HTML is
    // printed when it fails.
    EXPECT_EQ(testsupport::TidyErrors(QByteArray(html.GetString())), QByteArray()) << html.GetString();
}

TEST(GalleryDialogs, MakeFirstAndLastMoveTheSelectedRowsAndTheButtonsFollowTheSelection)
{
    QTemporaryDir dir;
    Project p;
    CGalleryItem* gallery = AddGallery(p, dir, {{10, 10}, {20, 20}, {30, 30}, {40, 40}});
    const std::vector<CImageItem*> was = Pictures(*gallery);
    DGallery dlg;
    dlg.m_pItem = gallery;
    dlg.m_pDoc = &p.doc;
    RunDialog(dlg, [&](CDialog&) {
        CReportList* list = dlg.List();
        // Buttons 3, 5 and 6 stay off while no row is selected.
        for (int id : {3, 5, 6})
            EXPECT_FALSE(IsOn(dlg, id)) << id << " without a selection";
        list->SelectRow(0);
        EXPECT_TRUE(IsOn(dlg, 3));
        // With the first row selected, button 5 is off, while buttons 3 and 6 are on.
        EXPECT_FALSE(IsOn(dlg, 5)) << "the first row cannot move up";
        EXPECT_TRUE(IsOn(dlg, 6));
        // Clears row 0 so only rows 2 and 3 are selected when button 5 is clicked.
        list->SelectRow(0, false);
        list->SelectRow(2);
        list->SelectRow(3);
        Click(dlg, 5);
    });
    // Button 5 puts the selected rows first, with the lower row ahead: from 0, 1, 2, 3 the order
    // becomes 3, 2, 0, 1.
    EXPECT_EQ(Pictures(*gallery), (std::vector<CImageItem*>{was[3], was[2], was[0], was[1]}));
    // A second dialog on the same gallery starts from the order 3, 2, 0, 1.
    DGallery again;
    again.m_pItem = gallery;
    again.m_pDoc = &p.doc;
    RunDialog(again, [&](CDialog&) {
        again.List()->SelectRow(0);
        again.List()->SelectRow(1);
        Click(again, 6);
    });
    // Button 6 moves rows 0 and 1 (pictures 3 and 2) to the end in the same order, giving 0, 1, 3,
    // 2.
    EXPECT_EQ(Pictures(*gallery), (std::vector<CImageItem*>{was[0], was[1], was[3], was[2]}));
    const CString html = PageHtml(p);
    EXPECT_EQ(testsupport::TidyErrors(QByteArray(html.GetString())), QByteArray());
}

TEST(GalleryDialogs, AfterDeletingEveryPictureAddAsksForTheBoxFrom600By400)
{
    QTemporaryDir dir;
    Project p;
    CGalleryItem* gallery = AddGallery(p, dir, {{10, 10}, {20, 20}});
    // A 900 by 900 picture, larger than any box offered here.
    const CString big = Picture(dir, "big.png", 900, 900);
    ChooseFiles files({big});
    std::vector<std::pair<int, int>> asked;
    // The first size dialog is refused and the second accepted.
    int answer = IDCANCEL;
    DGallery dlg;
    dlg.m_pItem = gallery;
    dlg.m_pDoc = &p.doc;
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        // With no picture left in the gallery, the size dialog starts at 600 by 400 (checked after
        // the run) and only its width is changed to 300.
        if (auto* size = dynamic_cast<DResize*>(&d)) {
            asked.emplace_back(size->m_nWidth, size->m_nHeight);
            EXPECT_EQ(size->m_strCaption, "Maximum Image Size");
            size->m_nWidth = 300;
            return answer;
        }
        // Both rows selected and deleted with button 3, which empties the gallery and the list.
        dlg.List()->SelectRow(0);
        dlg.List()->SelectRow(1);
        Click(d, 3);
        EXPECT_TRUE(gallery->m_pictures.empty());
        EXPECT_EQ(dlg.List()->GetItemCount(), 0);
        // A refused size dialog ends the add before any picture is placed.
        Click(d, 4); // refused box: nothing added
        EXPECT_TRUE(gallery->m_pictures.empty());
        answer = IDOK;
        Click(d, 4);
        return IDOK;
    });
    dlg.DoModal();
    CDialog::SetModalHook(previous);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(600, 400));
    ASSERT_EQ(gallery->m_pictures.size(), 1u);
    // 900x900 fitted into 300 by 400: the width limits it, so 300x300.
    EXPECT_EQ(gallery->m_pictures[0]->m_picture.GetWidth(), 300);
    EXPECT_EQ(gallery->m_pictures[0]->m_picture.GetHeight(), 300);
}

TEST(GalleryDialogs, CancelThroughTheOpenersScopeLeavesTheGalleryByteIdentical)
{
    QTemporaryDir dir;
    Project p;
    AddGallery(p, dir, {{10, 10}, {20, 20}, {30, 30}});
    // Snapshot of the whole page before the scope opens.
    const std::string before = p.Bytes(*p.page);
    ChooseFiles files({Picture(dir, "more.png", 50, 50)});
    {
        // The edit scope covers the page with the gallery as its item; the gallery dialog changes
        // the gallery in place and the scope's Cancel restores it.
        CEditScope scope(p.doc, p.page, p.page, p.page->GetChild(0), "Properties");
        DGallery dlg;
        // Taken from the page again after the scope is made, not from the value AddGallery
        // returned.
        dlg.m_pItem = static_cast<CGalleryItem*>(p.page->GetChild(0));
        dlg.m_pDoc = &p.doc;
        // Moves row 2 first, deletes row 0, adds a picture, then cancels the dialog.
        const int result = RunDialog(dlg, [&](CDialog& d) {
            dlg.List()->SelectRow(2);
            Click(d, 5);
            dlg.List()->SelectRow(0);
            Click(d, 3);
            Click(d, 4);
            PressCancel(d);
        });
        // The dialog's own Cancel is followed by the scope's, as an opener would do.
        EXPECT_EQ(result, IDCANCEL);
        scope.Cancel();
    }
    EXPECT_EQ(p.Bytes(*p.page), before);
    // A cancelled scope leaves no undo record behind.
    EXPECT_TRUE(p.doc.UndoRecordsForTests().IsEmpty());
    EXPECT_EQ(static_cast<CGalleryItem*>(p.page->GetChild(0))->m_pictures.size(), 3u);
}

TEST(GalleryDialogs, ADoubleClickCropsThePictureAndCancelThroughTheScopePutsItBack)
{
    QTemporaryDir dir;
    Project p;
    CGalleryItem* gallery = AddGallery(p, dir, {{100, 80}, {120, 90}});
    const std::string before = p.Bytes(*p.page);
    // Two rounds on one gallery: the first keeps the crop and undoes it, the second cancels
    // through the scope; both must leave the page as it was.
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        // Held by a unique_ptr so the scope can be ended at a chosen point by reset, after an
        // optional Cancel.
        auto scope = std::make_unique<CEditScope>(p.doc, p.page, p.page, p.page->GetChild(0), "Properties");
        // Fetched from the page anew each round, so the dialog works on the item the page holds
        // after the previous round's Undo.
        gallery = static_cast<CGalleryItem*>(p.page->GetChild(0));
        DGallery dlg;
        dlg.m_pItem = gallery;
        dlg.m_pDoc = &p.doc;
        int crops = 0;
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            // The crop dialog is opened by the double click below and is answered by CropTo50By30.
            if (dynamic_cast<DImageCrop*>(&d)) {
                ++crops;
                return CropTo50By30(d);
            }
            dlg.List()->SelectRow(0);
            // A double click on the first row opens the crop dialog for that row's picture.
            emit dlg.List()->itemDoubleClicked(dlg.List()->topLevelItem(0), 0);
            // The gallery dialog's result differs by round, but the crop is already on the picture
            // either way, as the checks below show.
            return keep ? IDOK : IDCANCEL;
        });
        dlg.DoModal();
        CDialog::SetModalHook(previous);
        EXPECT_EQ(crops, 1);
        const CImageItem& cropped = *gallery->m_pictures[0];
        EXPECT_EQ(cropped.m_picture.GetWidth(), 50);
        EXPECT_EQ(cropped.m_picture.GetHeight(), 30);
        // The item's own size follows the cropped picture.
        EXPECT_EQ(cropped.m_nWidth, 50);
        EXPECT_EQ(cropped.m_nHeight, 30);
        ASSERT_TRUE(cropped.m_pLinked);
        // The thumbnail is rebuilt for the cropped picture, giving 116 by 70.
        EXPECT_EQ(cropped.m_pLinked->m_nHeight, 70) << "the thumbnail is made again";
        EXPECT_EQ(cropped.m_pLinked->m_nWidth, 116);
        EXPECT_EQ(dlg.List()->GetItemText(0, 1), "50x30");
        // In the cancel round the scope restores the page; in the keep round ending the scope
        // without Cancel keeps the crop as an undoable change.
        if (!keep)
            scope->Cancel();
        scope.reset();
        if (keep) {
            // The kept crop changes the page's bytes, and Undo must bring them back before the
            // second round.
            EXPECT_NE(p.Bytes(*p.page), before);
            p.doc.Undo(); // back for the second round
        }
    }
    // After both rounds the page matches the snapshot taken before the first.
    EXPECT_EQ(p.Bytes(*p.page), before) << "Cancel puts the cropped picture back";
}

TEST(GalleryDialogs, Screenshot)
{
    QTemporaryDir dir;
    Project p;
    CGalleryItem* gallery = AddGallery(p, dir, {{640, 480}, {300, 200}});
    DGallery dlg;
    dlg.m_pItem = gallery;
    dlg.m_pDoc = &p.doc;
    RunDialog(dlg, [](CDialog& d) { Screenshot(d, "DGallery"); });
    // The gallery list has four columns, with the pixel size in column 1.
    EXPECT_EQ(dlg.List()->columnCount(), 4);
    EXPECT_EQ(dlg.List()->GetItemText(0, 1), "640x480");
}

// ------------------------------------------------------------------ table

namespace {
// Builds a table with the given number of columns, each headed Col 1, Col 2 and so on and 80 wide,
// and rows whose cells read A1, B1, A2 and so on (column letter, row number).
CTableItem* AddTable(Project& p, int columns, int rows)
{
    auto* table = new CTableItem;
    table->m_strName = "Table1";
    table->SetSiteStyles(&p.doc.m_styles);
    for (int c = 0; c < columns; ++c) {
        CTableColumn& column = table->AddColumn();
        column.m_strHeader = CString::Formatted("Col %d", c + 1).GetString();
        column.m_nWidth = 80;
    }
    for (int r = 0; r < rows; ++r) {
        CTableRow& row = table->AddRow();
        for (int c = 0; c < columns; ++c) {
            // Cells are separate heap strings, so a row can lack a cell; FirstCell and the dialogs
            // have to cope with a null one.
            row.m_cells[c] = std::make_unique<CWString>();
            *row.m_cells[c] = CString::Formatted("%c%d", 'A' + c, r + 1).GetString();
        }
    }
    table->m_nWidth = 400;
    table->m_nHeight = 200;
    table->RecalcLayout();
    p.page->AddChild(table);
    return table;
}

// Returns the first cell as UTF-8, or an empty string when that cell is missing.
CString FirstCell(const CTableRow& row) { return row.m_cells[0] ? CString(row.m_cells[0]->GetUtf8()) : CString(); }
} // namespace

TEST(TableDialogs, RecordHeightFollowsTheColumns)
{
    // Expected record dialog heights: 240 for up to six columns, growing from seven columns on;
    // both the helper and the open dialog must give these values.
    const int cases[][2] = {{1, 240}, {5, 240}, {6, 240}, {7, 258}, {10, 324}, {24, 632}};
    for (const auto& c : cases) {
        EXPECT_EQ(RecordDialogHeight(c[0]), c[1]) << c[0];
        Project p;
        CTableItem* table = AddTable(p, c[0], 1);
        DRecord dlg;
        dlg.m_pTable = table;
        dlg.m_pRow = table->m_rows[0].get();
        dlg.m_strCaption = "Edit Record";
        RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.height(), c[1]) << c[0] << " columns";
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Record"));
            // The edit control of the last column is visible, and the control after it is hidden.
            EXPECT_TRUE(d.GetDlgItem(DRecord::kFirstCell + c[0] - 1)->isVisibleTo(&d));
            // At 24 columns the control after the last is not checked.
            if (c[0] < 24) {
                EXPECT_FALSE(d.GetDlgItem(DRecord::kFirstCell + c[0])->isVisibleTo(&d));
            }
        });
    }
}

TEST(TableDialogs, RecordCreatesMissingCellsAndKeepsLongOnes)
{
    Project p;
    CTableItem* table = AddTable(p, 3, 1);
    CTableRow& row = *table->m_rows[0];
    // Removes the third cell so the dialog meets a row with fewer cells than columns.
    row.m_cells[2].reset(); // made when the table had fewer columns
    // 12000 characters, past 9999, to show long cell text is not cut.
    const QString longText(12000, QLatin1Char('x'));
    DRecord dlg;
    dlg.m_pTable = table;
    dlg.m_pRow = &row;
    EXPECT_EQ(RunDialog(dlg,
                        [&](CDialog& d) {
                            // Existing cells load into their controls; a missing cell shows as
                            // empty text.
                            EXPECT_EQ(d.GetDlgItemText(DRecord::kFirstCell), "A1");
                            EXPECT_EQ(d.GetDlgItemText(DRecord::kFirstCell + 2), "");
                            qobject_cast<QLineEdit*>(d.GetDlgItem(DRecord::kFirstCell + 1))->setText(longText);
                            PressOk(d);
                        }),
              IDOK);
    // OK creates the missing cell as an empty string rather than leaving it null.
    ASSERT_TRUE(row.m_cells[2]);
    EXPECT_TRUE(row.m_cells[2]->IsEmpty());
    EXPECT_EQ(row.m_cells[1]->ToQString(), longText) << "a cell over 9999 characters is kept";
    // No cell is created at index 3 for a three-column table.
    EXPECT_FALSE(row.m_cells[3]) << "no cell beyond the columns";
}

TEST(TableDialogs, AddInsertBeforeAndAfterPlaceTheNewRow)
{
    const struct {
        const char* what;
        int selected; // -1 none
        bool before;
        std::vector<const char*> order;
    } cases[] = {
        {"add without selection", -1, false, {"A1", "A2", "A3", "new"}},
        {"add after the last", 2, false, {"A1", "A2", "A3", "new"}},
        {"insert after the first", 0, false, {"A1", "new", "A2", "A3"}},
        {"insert before the second", 1, true, {"A1", "new", "A2", "A3"}},
        {"insert before the first", 0, true, {"new", "A1", "A2", "A3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        CTableItem* table = AddTable(p, 2, 3);
        DTable dlg;
        dlg.m_pItem = table;
        dlg.m_pDoc = &p.doc;
        // The record dialog opened by Add is titled New Record and gets new in its first cell.
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            if (auto* record = dynamic_cast<DRecord*>(&d)) {
                EXPECT_EQ(record->windowTitle(), QStringLiteral("New Record"));
                d.SetDlgItemText(DRecord::kFirstCell, "new");
                d.OnOK();
                return d.GetResult();
            }
            // Without a selection the new row goes last; with one, before or after the selected
            // row, as chosen by OnAdd's argument.
            if (c.selected >= 0)
                dlg.List()->SelectRow(c.selected);
            dlg.OnAdd(c.before);
            d.OnOK();
            return d.GetResult();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        CDialog::SetModalHook(previous);
        ASSERT_EQ(table->m_rows.size(), c.order.size());
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(FirstCell(*table->m_rows[i]), c.order[i]) << i;
            // The list rows must follow the table's new order too.
            EXPECT_EQ(dlg.List()->GetItemText(int(i), 0), c.order[i]) << "list row " << i;
        }
    }
}

TEST(TableDialogs, TheRowMenusEntriesRunTheirCommands)
{
    const struct {
        UINT id;
        const char* text;
        std::vector<const char*> order; // with the second row selected
    } cases[] = {{ID_TABLE_DELETE, "Delete", {"A1", "A3"}},
                 {ID_TABLE_INSERT_BEFORE, "Insert Before", {"A1", "new", "A2", "A3"}},
                 {ID_TABLE_INSERT_AFTER, "Insert After", {"A1", "A2", "new", "A3"}},
                 {ID_TABLE_EDIT, "Edit", {"A1", "new", "A3"}}};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.text);
        Project p;
        CTableItem* table = AddTable(p, 2, 3);
        DTable dlg;
        dlg.m_pItem = table;
        dlg.m_pDoc = &p.doc;
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            if (dynamic_cast<DRecord*>(&d)) {
                d.SetDlgItemText(DRecord::kFirstCell, "new");
                d.OnOK();
                return d.GetResult();
            }
            // The row menu holds four actions in the same order as the cases, so k picks this
            // case's action, and each action's data holds its command id.
            const std::unique_ptr<QMenu> menu = dlg.CreateRowMenu();
            const QList<QAction*> actions = menu->actions();
            EXPECT_EQ(actions.size(), 4);
            EXPECT_EQ(actions[qsizetype(k)]->text(), QString::fromUtf8(c.text));
            EXPECT_EQ(UINT(actions[qsizetype(k)]->data().toInt()), c.id);
            dlg.List()->SelectRow(1);
            // The command runs with row 1 (A2) selected; Edit replaces that row's first cell with
            // new, giving A1, new, A3.
            dlg.OnRowCommand(c.id);
            d.OnOK();
            return d.GetResult();
        });
        dlg.DoModal();
        CDialog::SetModalHook(previous);
        ASSERT_EQ(table->m_rows.size(), c.order.size());
        for (std::size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(FirstCell(*table->m_rows[i]), c.order[i]) << i;
    }
}

TEST(TableDialogs, WidthsAreStoredOnOkAndBeforeAnEditNotOnCancel)
{
    for (int way = 0; way < 3; ++way) { // 0 OK, 1 Cancel, 2 Edit then Cancel
        SCOPED_TRACE(way);
        Project p;
        CTableItem* table = AddTable(p, 3, 2);
        DTable dlg;
        dlg.m_pItem = table;
        dlg.m_pDoc = &p.doc;
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            // The record dialog is always cancelled, so only the column width, not a cell, can
            // change in the third way.
            if (dynamic_cast<DRecord*>(&d))
                return IDCANCEL;
            // Widens column 1 in the list alone; the table gets the width only when the dialog
            // stores it.
            dlg.List()->setColumnWidth(1, 155);
            if (way == 2) {
                dlg.List()->SelectRow(0);
                dlg.OnEdit();
            }
            if (way == 0)
                d.OnOK();
            else
                d.OnCancel();
            return d.GetResult();
        });
        dlg.DoModal();
        CDialog::SetModalHook(previous);
        // Cancel keeps 80; OK and an Edit opened before the Cancel both keep 155.
        EXPECT_EQ(table->m_columns[1]->m_nWidth, way == 1 ? 80 : 155);
        // The untouched column stays at 80 in every way.
        EXPECT_EQ(table->m_columns[0]->m_nWidth, 80);
    }
}

TEST(TableDialogs, DeleteEditAndColumnHeader)
{
    Project p;
    CTableItem* table = AddTable(p, 2, 3);
    DTable dlg;
    dlg.m_pItem = table;
    dlg.m_pDoc = &p.doc;
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        if (dynamic_cast<DRecord*>(&d)) {
            d.SetDlgItemText(DRecord::kFirstCell + 1, "edited");
            d.OnOK();
            return d.GetResult();
        }
        if (dynamic_cast<DTableColumn*>(&d)) {
            d.SetDlgItemText(DTableColumn::kName, "Price");
            d.SetDlgItemText(DTableColumn::kWidth, "140");
            d.OnOK();
            return d.GetResult();
        }
        // Delete and Edit are off until a row is selected.
        EXPECT_FALSE(IsOn(d, DTable::kDelete));
        EXPECT_FALSE(IsOn(d, DTable::kEdit));
        dlg.List()->SelectRow(1);
        EXPECT_TRUE(IsOn(d, DTable::kDelete));
        // Deleting row 1 removes A2, leaving A1 and A3.
        Click(d, DTable::kDelete);
        // Row 1 is now A3; Edit sets its second cell to edited.
        dlg.List()->SelectRow(1);
        Click(d, DTable::kEdit);
        // Opens the column dialog for column 1, which renames it Price and sets width 140.
        dlg.OnColumn(1);
        d.OnOK();
        return d.GetResult();
    });
    dlg.DoModal();
    CDialog::SetModalHook(previous);
    ASSERT_EQ(table->m_rows.size(), 2u);
    EXPECT_EQ(FirstCell(*table->m_rows[1]), "A3");
    EXPECT_EQ(CString(table->m_rows[1]->m_cells[1]->GetUtf8()), "edited");
    EXPECT_EQ(table->m_columns[1]->m_strHeader, CWString(u"Price"));
    EXPECT_EQ(table->m_columns[1]->m_nWidth, 140) << "the header's width is what OK stores";
    EXPECT_EQ(dlg.List()->headerItem()->text(1), QStringLiteral("Price"));
    const CString html = PageHtml(p);
    EXPECT_EQ(testsupport::TidyErrors(QByteArray(html.GetString())), QByteArray()) << html.GetString();
}

TEST(TableDialogs, CreateTableOffersOneTo24AndCancelThroughTheScopeKeepsTheTable)
{
    DCreateTable create;
    RunDialog(create, [](CDialog& d) {
        auto* columns = qobject_cast<QComboBox*>(d.GetDlgItem(DCreateTable::kColumns));
        EXPECT_EQ(columns->count(), 24);
        // 24 entries with entry 4 picked at first; picking entry 23 stores 23 in m_nColumns.
        EXPECT_EQ(columns->currentIndex(), 4);
        columns->setCurrentIndex(23);
        PressOk(d);
    });
    EXPECT_EQ(create.m_nColumns, 23);

    Project p;
    AddTable(p, 3, 3);
    const std::string before = p.Bytes(*p.page);
    {
        // The scope covers the page with the table as its item; every change below is undone by
        // its Cancel.
        CEditScope scope(p.doc, p.page, p.page, p.page->GetChild(0), "Properties");
        DTable dlg;
        dlg.m_pItem = static_cast<CTableItem*>(p.page->GetChild(0));
        dlg.m_pDoc = &p.doc;
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            if (dynamic_cast<DRecord*>(&d) || dynamic_cast<DTableColumn*>(&d)) {
                // One branch serves both child dialogs: if a control with DRecord::kFirstCell
                // exists it gets the text, otherwise the column dialog's name field does.
                d.SetDlgItemText(
                    d.GetDlgItem(DRecord::kFirstCell) ? int(DRecord::kFirstCell) : int(DTableColumn::kName), "changed");
                d.OnOK();
                return d.GetResult();
            }
            // Edits row 0, renames column 0, deletes row 2 and adds a row, then cancels the
            // dialog.
            dlg.List()->SelectRow(0);
            dlg.OnEdit();
            dlg.OnColumn(0);
            dlg.List()->SelectRow(2);
            dlg.OnDelete();
            dlg.OnAdd();
            d.OnCancel();
            return d.GetResult();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        CDialog::SetModalHook(previous);
        scope.Cancel();
    }
    EXPECT_EQ(p.Bytes(*p.page), before);
}

TEST(TableDialogs, FontsGoThroughTheFontDialogAndBordersHasNoAction)
{
    for (bool header : {true, false}) {
        SCOPED_TRACE(header);
        Project p;
        CTableItem* table = AddTable(p, 2, 2);
        // Two different faces, so the test can tell which one reached the font dialog and see that
        // the other stays.
        table->m_strHeaderFace = "Verdana";
        table->m_strFontFace = "Arial";
        // Snapshot of the table alone, to show the Borders button changes nothing.
        const std::string before = p.Bytes(*table);
        DTable dlg;
        dlg.m_pItem = table;
        dlg.m_pDoc = &p.doc;
        int opened = 0;
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            if (auto* font = dynamic_cast<DFont*>(&d)) {
                ++opened;
                EXPECT_EQ(font->m_strFace, header ? "Verdana" : "Arial");
                font->m_strFace = "Georgia";
                font->m_nSize = 14;
                // Underline 2 comes back as decoration 2 on the table.
                font->m_nUnderline = 2;
                font->m_crColor = 0x123456;
                return IDOK;
            }
            Click(d, DTable::kBorders); // Borders: nothing opens, nothing changes
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(p.Bytes(*table), before);
            // Only the button of the round opens the font dialog, so exactly one font set changes.
            Click(d, header ? DTable::kHeaderStyle : DTable::kFont);
            d.OnOK();
            return d.GetResult();
        });
        dlg.DoModal();
        CDialog::SetModalHook(previous);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(header ? table->m_strHeaderFace : table->m_strFontFace, "Georgia");
        EXPECT_EQ(header ? table->m_nHeaderSize : table->m_nFontSize, 14);
        EXPECT_EQ(header ? table->m_nHeaderDecoration : table->m_nDecoration, 2);
        EXPECT_EQ(header ? table->m_crHeaderText : table->m_crText, 0x123456u);
        // The other font set keeps its face.
        EXPECT_EQ(header ? table->m_strFontFace : table->m_strHeaderFace, header ? "Arial" : "Verdana");
    }
}

TEST(TableDialogs, Screenshot)
{
    Project p;
    CTableItem* table = AddTable(p, 4, 5);
    DTable dlg;
    dlg.m_pItem = table;
    dlg.m_pDoc = &p.doc;
    RunDialog(dlg, [](CDialog& d) { Screenshot(d, "DTable"); });
    // The list holds one row per table row.
    EXPECT_EQ(dlg.List()->GetItemCount(), 5);
}

// ------------------------------------------------------------------ slider

namespace {
// Adds a 900 by 300 slider to the page before its frames are added, then adds the given number of
// frames with AddFrame.
CSliderItem* AddSlider(Project& p, int frames)
{
    auto* slider = new CSliderItem;
    slider->m_strName = "Slider1";
    slider->m_nWidth = 900;
    slider->m_nHeight = 300;
    slider->SetSiteStyles(&p.doc.m_styles);
    p.page->AddChild(slider);
    for (int i = 0; i < frames; ++i)
        slider->AddFrame();
    return slider;
}
} // namespace

TEST(SliderDialogs, InsertingBlankFramesColoursAndLabelsThem)
{
    Project p;
    CSliderItem* slider = AddSlider(p, 2);
    DSlider dlg;
    dlg.m_pItem = slider;
    dlg.m_pDoc = &p.doc;
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        if (dynamic_cast<DInsertFrames*>(&d)) {
            // Control 1000 takes the number of blank frames to insert.
            d.SetDlgItemText(1000, "3");
            d.OnOK();
            return d.GetResult();
        }
        // Button 1025 opens the insert dialog, and its frames are added after the slider's
        // existing ones.
        Click(d, 1025);
        d.OnOK();
        return d.GetResult();
    });
    dlg.DoModal();
    CDialog::SetModalHook(previous);
    ASSERT_EQ(slider->m_frames.size(), 5u);
    // The three new frames (indices 2, 3 and 4) get alternating greys: 175, then 192, then 175.
    const COLORREF greys[3] = {RGB(175, 175, 175), RGB(192, 192, 192), RGB(175, 175, 175)};
    for (int i = 0; i < 3; ++i) {
        CGroupItem& frame = *slider->m_frames[std::size_t(i) + 2];
        ASSERT_TRUE(frame.m_pFill);
        EXPECT_EQ(frame.m_pFill->m_crColor, greys[i]) << i;
        ASSERT_EQ(frame.GetChildCount(), 1);
        auto* text = dynamic_cast<CTextItem*>(frame.GetChild(0));
        ASSERT_TRUE(text);
        // Each label is numbered by the frame's 1-based position, so the new frames read Frame 4
        // to Frame 6.
        EXPECT_EQ(CString(text->m_strText.GetUtf8()), CString::Formatted("Frame %d", i + 4));
        // Each label sits at x 20, y 240 with width 145.
        EXPECT_EQ(text->m_nX, 20);
        EXPECT_EQ(text->m_nY, 240);
        EXPECT_EQ(text->m_nWidth, 145);
    }
    EXPECT_EQ(qobject_cast<QListWidget*>(dlg.GetDlgItem(1078))->count(), 5);
    const CString html = PageHtml(p);
    EXPECT_EQ(testsupport::TidyErrors(QByteArray(html.GetString())), QByteArray()) << html.GetString();
}

TEST(SliderDialogs, InsertFramesAcceptsOneTo100AndImportEndsWith3000)
{
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"0", false}, {"1", true}, {"100", true}, {"101", false}, {"-3", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        MessageLog said;
        DInsertFrames dlg;
        const int result = RunDialog(dlg, [&](CDialog& d) {
            d.SetDlgItemText(1000, c.typed);
            PressOk(d);
        });
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(said.texts.size(), c.accepted ? 0u : 1u);
    }
    DInsertFrames import;
    // The import button ends the insert dialog with IDR_IMPORT_IMAGE as its result instead of
    // IDOK.
    EXPECT_EQ(RunDialog(import, [](CDialog& d) { Click(d, IDR_IMPORT_IMAGE); }), IDR_IMPORT_IMAGE);
}

TEST(SliderDialogs, ButtonsFollowTheSelectionAndFramesMove)
{
    for (int frames : {1, 3}) {
        SCOPED_TRACE(frames);
        Project p;
        CSliderItem* slider = AddSlider(p, frames);
        std::vector<CGroupItem*> was;
        for (const auto& f : slider->m_frames)
            was.push_back(f.get());
        DSlider dlg;
        dlg.m_pItem = slider;
        dlg.m_pDoc = &p.doc;
        RunDialog(dlg, [&](CDialog& d) {
            auto* list = qobject_cast<QListWidget*>(d.GetDlgItem(1078));
            // Button 3 deletes the selected frame, button 5 moves it up, button 6 moves it down.
            EXPECT_FALSE(IsOn(d, 3)) << "Delete needs a selection";
            list->setCurrentRow(0);
            EXPECT_TRUE(IsOn(d, 3));
            EXPECT_FALSE(IsOn(d, 5));
            // Button 6 is on only when there is more than one frame.
            EXPECT_EQ(IsOn(d, 6), frames > 1);
            if (frames == 3) {
                // Starting from 0, 1, 2: button 5 on row 1 gives 1, 0, 2 and keeps the moved frame
                // selected at row 0.
                list->setCurrentRow(1);
                Click(d, 5);
                EXPECT_EQ(list->currentRow(), 0);
                list->setCurrentRow(0);
                // Button 6 on row 0 moves frame 1 to the end, giving 0, 2, 1; deleting row 0 then
                // leaves 2, 1.
                Click(d, 6);
                list->setCurrentRow(0);
                Click(d, 3);
            }
        });
        if (frames == 3) {
            ASSERT_EQ(slider->m_frames.size(), 2u);
            EXPECT_EQ(slider->m_frames[0].get(), was[2]);
            EXPECT_EQ(slider->m_frames[1].get(), was[1]);
            // Frames are renamed after their new position, so the first frame is named after the
            // slider's HTML id plus Frame1.
            EXPECT_EQ(slider->m_frames[0]->m_strName, CString(slider->GetHtmlId() + "Frame1"));
        }
    }
}

TEST(SliderDialogs, ImportedPicturesBecomeFramesAndACancelledChoiceChangesNothing)
{
    QTemporaryDir dir;
    Project p;
    CSliderItem* slider = AddSlider(p, 1);
    for (bool choose : {false, true}) {
        // The same slider serves both rounds: an empty list cancels the file chooser, and two
        // files add two frames.
        ChooseFiles files(choose ? std::vector<CString>{Picture(dir, "a.png", 900, 300), Picture(dir, "b.png", 90, 30)}
                                 : std::vector<CString>{});
        DSlider dlg;
        dlg.m_pItem = slider;
        dlg.m_pDoc = &p.doc;
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            // Answers the insert dialog the way its import button does, so DSlider goes on to
            // choose pictures.
            if (dynamic_cast<DInsertFrames*>(&d))
                return IDR_IMPORT_IMAGE;
            // OnInsert runs inside the slider dialog's own modal run and opens the insert dialog
            // through this same hook.
            dlg.OnInsert();
            return IDOK;
        });
        dlg.DoModal();
        CDialog::SetModalHook(previous);
        EXPECT_EQ(slider->m_frames.size(), choose ? 3u : 1u);
    }
}

TEST(SliderDialogs, NewSliderDefaultsAndScreenshot)
{
    DNewSlider fresh;
    RunDialog(fresh, [](CDialog& d) {
        // A new slider starts at 900 by 300, 5 seconds per frame, with the from right transition
        // and control 1002 checked.
        EXPECT_EQ(d.GetDlgItemText(1000), "900");
        EXPECT_EQ(d.GetDlgItemText(1001), "300");
        EXPECT_EQ(d.GetDlgItemText(1036), "5"); // seconds
        EXPECT_EQ(d.GetDlgItemText(1037), "from right");
        EXPECT_EQ(d.IsDlgButtonChecked(1002), 1);
        // OK starts disabled.
        EXPECT_FALSE(IsOn(d, IDOK));
    });
    Project p;
    CSliderItem* slider = AddSlider(p, 3);
    // Stored values show as the entries 4 and fade.
    slider->m_nInterval = 4;
    slider->m_nTransition = 4;
    DSlider dlg;
    dlg.m_pItem = slider;
    dlg.m_pDoc = &p.doc;
    RunDialog(dlg, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1036), "4");
        EXPECT_EQ(d.GetDlgItemText(1037), "fade");
        Screenshot(d, "DSlider");
    });
}

// The frame time list shows seconds and the slideshow waits the interval in seconds: each
// entry stores what it shows, and a stored interval outside the list shows its nearest end.
TEST(SliderDialogs, FrameTimeEntriesAreTheSecondsTheyShow)
{
    struct Case {
        int stored;
        const char* shown;
        int chosen; // entry chosen before OK (-1: none)
        int afterOk;
    } cases[] = {{3, "3", -1, 3}, {1, "1", 9, 10}, {10, "10", 0, 1}, {0, "1", -1, 1}, {25, "10", -1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Project p;
        CSliderItem* slider = AddSlider(p, 1);
        slider->m_nInterval = c.stored;
        DSlider dlg;
        dlg.m_pItem = slider;
        dlg.m_pDoc = &p.doc;
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            EXPECT_EQ(d.GetDlgItemText(1036), c.shown);
            if (c.chosen >= 0)
                qobject_cast<QComboBox*>(d.GetDlgItem(1036))->setCurrentIndex(c.chosen);
            d.OnOK();
            // If OK did not end the dialog, IDCANCEL makes DoModal's check fail instead of
            // returning a stale result.
            return d.IsEnded() ? d.GetResult() : IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        CDialog::SetModalHook(previous);
        EXPECT_EQ(slider->m_nInterval, c.afterOk);
    }
}

} // namespace gallery_table_slider_dialogs_test
