// In the running designer an inserted item follows the mouse until the click, which sets it
// down there: every kind that places, inserted from the menus and toolbars, by the Image
// menu, a pasted picture and a dropped file, with the mouse moved and clicked as the window
// system delivers it. Saving while an item follows saves it where the canvas shows it, and
// the main window names the file once and marks a change once.
#include "DesignerFixture.h"

#include "controls/FileChooser.h"
#include "dialogs/CodeTextDialogs.h"
#include "dialogs/GalleryDialogs.h"
#include "dialogs/SliderDialogs.h"
#include "document/KJDoc.h"
#include "editor/commands/ItemKinds.h"
#include "framework/core/Profile.h"
#include "model/GroupItem.h"
#include "model/ItemTypes.h"
#include "model/Page.h"

#include <gtest/gtest.h>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QCursor>
#include <QtGui/QDropEvent>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <functional>
#include <set>
#include <string>
#include <vector>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace placing_window_test {

namespace {

// How long the kinds of one test may take together: a test whose item stops following the
// mouse fails instead of waiting for moves and clicks that never set anything down.
constexpr int kPlacingDeadline = 240000;

// A picture file for the commands that make items from files.
QString WritePicture(const QTemporaryDir& dir, const char* name, QColor colour)
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// What a user gives each dialog of an insert to make its item, then OK; a file chooser
// that saves is given the project's path.
struct Answers {
    std::vector<CString> pictures;
    CString project;
    CDialog::ModalHook previousDialog;
    CFileChooser::DialogHook previousChooser;
    std::vector<std::string> refused; // dialogs that did not close on OK
    explicit Answers(std::vector<CString> files, CString projectPath = CString())
        : pictures(std::move(files)), project(std::move(projectPath))
    {
        previousDialog = CDialog::SetModalHook([this](CDialog& d) -> int {
            if (auto* code = dynamic_cast<DCodeTextBase*>(&d); code && code->Editor())
                code->Editor()->setPlainText(QStringLiteral("<b>typed</b>"));
            if (auto* gallery = dynamic_cast<DInsertGallery*>(&d))
                gallery->m_files = pictures;
            if (auto* slider = dynamic_cast<DNewSlider*>(&d))
                slider->m_paths = pictures;
            d.OnOK();
            if (!d.IsEnded()) {
                refused.push_back(typeid(d).name());
                d.OnCancel();
            }
            return d.GetResult();
        });
        previousChooser = CFileChooser::SetDialogHook([this](CFileChooser& chooser, bool save) {
            chooser.SetSelection(CString(), {save ? project : pictures.front()});
            return true;
        });
    }
    ~Answers()
    {
        CDialog::SetModalHook(previousDialog);
        CFileChooser::SetDialogHook(previousChooser);
    }
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;
};

// Where the last mouse move the view received was.
struct MoveWatch : QObject {
    explicit MoveWatch(QWidget* watched) : target(watched) { target->installEventFilter(this); }
    ~MoveWatch() override { target->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove)
            last = static_cast<QMouseEvent*>(event)->position().toPoint();
        return false;
    }
    QWidget* target;
    QPoint last{-1, -1};
};

struct Designer : apptest::RunningDesigner {
    Designer()
    {
        app.MainFrame()->resize(1280, 900);
        app.MainFrame()->show();
        QApplication::setActiveWindow(app.MainFrame());
        Settle();
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    CKJDoc& Project() { return *view->GetProject(); }
    CGroupItem& Container() { return *view->CurrentContainer(); }
    // The command's entry in the main menu, or its toolbar button (the commands without an
    // entry of their own).
    QAction* Entry(UINT id)
    {
        if (QAction* a = MainMenuEntry(id))
            return a;
        for (CToolBar* bar : app.MainFrame()->ToolBars())
            if (QAction* a = bar->ActionOf(id))
                return a;
        return nullptr;
    }
    // The mouse to a point of the canvas: the pointer itself moves, and the window system
    // sends the view its move (on a display, some time later).
    void MoveMouse(QPoint client)
    {
        if (QCursor::pos() == view->mapToGlobal(client))
            return; // already there: the window system sends no move
        MoveWatch watch(view);
        QTest::mouseMove(view, client);
        QDeadlineTimer until(5000);
        while (watch.last != client && !until.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        EXPECT_EQ(watch.last, client) << "the move did not reach the view";
        Settle();
    }
    // A click at a point of the canvas, delivered to the main window as the window system
    // delivers it.
    void Click(QPoint client)
    {
        QWindow* window = app.MainFrame()->windowHandle();
        const QPoint at = window->mapFromGlobal(view->mapToGlobal(client));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        Settle();
    }
    QPoint ClientOf(CPoint page) const
    {
        const CPoint c = view->PageToClient(page);
        return QPoint(c.x, c.y);
    }
};

// How an item of the case comes: a command from the menus or toolbars, or an act of its own.
struct PlacingCase {
    std::string name;
    UINT command = 0;
    int type = 0;
    std::function<void(Designer&)> act = nullptr; // instead of the command
};

// The pixels where the canvas as painted differs from the project drawn afresh: the
// outline that follows the mouse.
QRect OutlineDrawn(CKJView& view, QRect* shownArea)
{
    const QImage shown = view.DragFeedbackImage(), drawn = view.RenderClient();
    *shownArea = shown.rect();
    QRect box;
    if (shown.size() != drawn.size())
        return QRect(0, 0, -1, -1);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != drawn.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The outline drawn is the frame of the selection's box moved so that the item's centre
// is at the pointer (the part of it inside the window; its dots every other pixel).
void ExpectOutlineAt(Designer& d, const CItem& item, CPoint pointer)
{
    CRect r = GetBoundingRect(*d.view->CurrentContainer());
    r.OffsetRect(pointer.x - (item.m_nX + item.m_nWidth / 2), pointer.y - (item.m_nY + item.m_nHeight / 2));
    const QPoint topLeft = d.ClientOf(CPoint(r.left, r.top));
    QRect area;
    const QRect drawn = OutlineDrawn(*d.view, &area);
    const QRect expected = QRect(topLeft, QSize(r.Width() + 1, r.Height() + 1)).intersected(area);
    ASSERT_FALSE(drawn.isEmpty()) << "no outline";
    EXPECT_TRUE(expected.adjusted(-1, -1, 1, 1).contains(drawn))
        << "drawn at " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height()
        << ", expected around the pointer at " << expected.x() << "," << expected.y() << " " << expected.width() << "x"
        << expected.height();
    EXPECT_TRUE(drawn.adjusted(-1, -1, 1, 1).contains(expected)) << "a side of the outline is missing";
}

void SaveScreenshot(QWidget& window, const std::string& name)
{
    const QByteArray dir = qgetenv("TESSEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    window.grab().save(QString::fromLocal8Bit(dir) + "/placing-" + QString::fromStdString(name) + ".png");
}

// The item the case inserted: the last child of the container, of the case's type.
CItem* Inserted(Designer& d, int childrenBefore)
{
    CGroupItem& container = d.Container();
    if (container.GetChildCount() != childrenBefore + 1)
        return nullptr;
    return container.GetChild(container.GetChildCount() - 1);
}

// Inserts as the case says (from the mouse out of the way of the page's middle) and gives
// the item inserted, the last child of the container; null when nothing was inserted.
void Insert(Designer& d, const PlacingCase& c, CItem** inserted)
{
    *inserted = nullptr;
    d.view->DeselectAll();
    d.MoveMouse(QPoint(40, 40));
    const int before = d.Container().GetChildCount();
    if (c.act) {
        c.act(d);
    } else {
        d.app.MainFrame()->UpdateCmdUI();
        QAction* entry = d.Entry(c.command);
        ASSERT_NE(entry, nullptr) << "no menu entry or button";
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
    }
    Designer::Settle();
    CItem* item = Inserted(d, before);
    ASSERT_NE(item, nullptr) << "nothing was inserted";
    EXPECT_EQ(item->m_nType, c.type) << GetItemTypeName(item->m_nType);
    *inserted = item;
}

// The point of the page the case's round moves the item to.
CPoint RoundPoint(int round) { return CPoint(120 + (round % 5) * 90, 110 + (round % 3) * 70); }

// Inserts as the case says, moves the mouse twice (the outline follows, centred on the
// pointer; the item stays put) and leaves the item following the mouse; null after a
// failure.
CItem* InsertAndFollow(Designer& d, const PlacingCase& c, int round)
{
    CItem* item = nullptr;
    Insert(d, c, &item);
    if (!item)
        return nullptr;
    EXPECT_TRUE(item->m_bSelected);
    EXPECT_EQ(d.view->GetDragMode(), DragMode::Placing) << "the item does not follow the mouse";
    if (!item->m_bSelected || d.view->GetDragMode() != DragMode::Placing)
        return nullptr;
    const CRect start = item->GetRect();
    const CPoint at = RoundPoint(round);
    for (const CPoint page : {CPoint(at.x + 60, at.y + 40), at}) {
        d.MoveMouse(d.ClientOf(page));
        EXPECT_EQ(d.view->GetDragMode(), DragMode::Placing);
        ExpectOutlineAt(d, *item, page);
        EXPECT_EQ(item->GetRect(), start);
    }
    return item;
}

// The click sets the item down at the round's point: under the click, centred on it, as
// one step.
void SetDown(Designer& d, CItem* item, int round)
{
    const std::size_t steps = d.Project().UndoRecordsForTests().GetCount();
    const int children = d.Container().GetChildCount();
    const CPoint at = RoundPoint(round);
    const QPoint click = d.ClientOf(at);
    d.Click(click);
    EXPECT_EQ(d.view->GetDragMode(), DragMode::Idle);
    EXPECT_LE(std::abs(item->m_nX + item->m_nWidth / 2 - at.x), 1) << item->m_nX << " wide " << item->m_nWidth;
    EXPECT_LE(std::abs(item->m_nY + item->m_nHeight / 2 - at.y), 1) << item->m_nY << " high " << item->m_nHeight;
    d.view->HitTest(CPoint(click.x(), click.y()));
    EXPECT_EQ(d.view->HoverItem(), item) << "another item is under the click";
    EXPECT_EQ(d.Project().UndoRecordsForTests().GetCount(), steps + 1);
    EXPECT_EQ(d.Container().GetChildCount(), children);
}

// Inserts as the case says, moves the mouse twice (the outline follows), clicks and finds
// the item under the click, centred on it. False when the item did not follow the mouse.
bool InsertMoveAndClick(Designer& d, const PlacingCase& c, int round)
{
    SCOPED_TRACE(c.name);
    CItem* item = InsertAndFollow(d, c, round);
    if (!item)
        return false;
    SaveScreenshot(*d.app.MainFrame(), std::to_string(round));
    SetDown(d, item, round);
    return true;
}

// Every insert row of the kinds table that places, then the commands of their own.
std::vector<PlacingCase> PlacingCases(const QTemporaryDir& files)
{
    std::vector<PlacingCase> cases;
    for (const ItemKind& kind : ItemKinds())
        for (const InsertRow& row : kind.inserts)
            if (row.place)
                cases.push_back({std::string("row ") + row.undo + " " + std::to_string(row.id), row.id, kind.type});
    cases.push_back({"Insert/Button", ID_INSERT_BUTTON, ITEM_IMAGE_BUTTON});
    cases.push_back({"Form/New Form", ID_FORM_NEW, ITEM_FORM});
    cases.push_back({"Insert/Table", ID_INSERT_TABLE, ITEM_TABLE});
    cases.push_back({"Insert/Gallery", ID_INSERT_GALLERY, ITEM_GALLERY});
    cases.push_back({"Insert/Slider", ID_INSERT_SLIDER, ITEM_SLIDER});
    cases.push_back({"Insert/Icon", ID_INSERT_ICON, ITEM_IMAGE});
    // Image/Clone Image of the icon just set down
    cases.push_back({"Image/Clone Image", 0, ITEM_IMAGE_CLONE, [](Designer& d) {
                         CGroupItem& page = *d.view->CurrentContainer();
                         CItem* icon = page.GetChild(page.GetChildCount() - 1);
                         ASSERT_EQ(icon->m_nType, ITEM_IMAGE);
                         d.view->SelectItem(icon);
                         d.app.MainFrame()->UpdateCmdUI();
                         QAction* clone = d.Entry(ID_IMAGE_CLONE);
                         ASSERT_TRUE(clone && clone->isEnabled());
                         clone->trigger();
                     }});
    // Edit/Paste of a picture on the clipboard, as a movable image
    cases.push_back({"Edit/Paste of a picture", 0, ITEM_IMAGE, [](Designer& d) {
                         QImage picture(80, 60, QImage::Format_RGB32);
                         picture.fill(QColor(200, 60, 30));
                         QApplication::clipboard()->setImage(picture);
                         d.app.MainFrame()->UpdateCmdUI();
                         QAction* paste = d.Entry(ID_EDIT_PASTE);
                         ASSERT_TRUE(paste && paste->isEnabled());
                         paste->trigger();
                     }});
    // a Flash movie dropped on the canvas
    const QString movie = files.filePath(QStringLiteral("intro.swf"));
    cases.push_back({"a dropped Flash movie", 0, ITEM_FLASH, [movie](Designer& d) {
                         // a movie's header: 200 x 100 pixels, 12 frames a second, one frame
                         QFile f(movie);
                         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                         f.write(QByteArray::fromHex("4657530915000000780001f4000003e800000c0100"));
                         f.close();
                         QMimeData mime;
                         mime.setUrls({QUrl::fromLocalFile(movie)});
                         const QPointF at(300, 200);
                         QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                         QApplication::sendEvent(d.view, &enter);
                         QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                         QApplication::sendEvent(d.view, &drop);
                     }});
    return cases;
}

} // namespace

TEST(PlacingWindow, EveryInsertedKindFollowsTheMouseUntilTheClickSetsItDown)
{
    QTemporaryDir files;
    const CString picture = CString::FromQString(WritePicture(files, "photo.png", QColor(40, 120, 200)));
    WriteProfileString("Current", "PayPalID", "shop@example.com"); // the payment button's seller
    Designer d;
    ASSERT_NE(d.view, nullptr);
    const std::vector<PlacingCase> cases = PlacingCases(files);
    ASSERT_GT(cases.size(), 30u);
    Answers answers({picture, picture});
    const QDeadlineTimer deadline(kPlacingDeadline);
    int round = 0;
    for (const PlacingCase& c : cases) {
        ASSERT_FALSE(deadline.hasExpired()) << "the kinds took longer than " << kPlacingDeadline << " ms";
        // the next would wait for a placing that does not come
        if (!InsertMoveAndClick(d, c, round++) || HasFatalFailure())
            return;
    }
    EXPECT_TRUE(answers.refused.empty()) << answers.refused.front();
}

// Saved while the item follows the mouse, the project holds it where the canvas shows it;
// it goes on following, and the click then sets it down. The main window names the file
// once and marks a change once.
TEST(PlacingWindow, SavingWhileAnItemFollowsSavesItWhereTheCanvasShowsIt)
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("T1.kjproj"));
    Designer d;
    ASSERT_NE(d.view, nullptr);
    auto title = [&] { return d.app.MainFrame()->windowTitle().toStdString(); };
    const CFileChooser::DialogHook previous = CFileChooser::SetDialogHook([&](CFileChooser& chooser, bool save) {
        EXPECT_TRUE(save);
        chooser.SetSelection(CString(), {CString::FromQString(path)});
        return true;
    });
    ASSERT_TRUE(d.app.MainFrame()->SendCommand(ID_FILE_SAVE));
    EXPECT_EQ(title(), "Tessel Web Designer - [T1.kjproj]");

    d.MoveMouse(QPoint(40, 40));
    d.app.MainFrame()->UpdateCmdUI();
    QAction* group = d.Entry(ID_INSERT_GROUP);
    ASSERT_TRUE(group && group->isEnabled());
    group->trigger();
    Designer::Settle();
    CItem* item = d.Container().GetChild(d.Container().GetChildCount() - 1);
    ASSERT_EQ(item->m_nType, ITEM_GROUP);
    ASSERT_EQ(d.view->GetDragMode(), DragMode::Placing);
    EXPECT_EQ(title(), "Tessel Web Designer - [T1.kjproj*]");
    d.MoveMouse(d.ClientOf(CPoint(150, 120)));
    const CRect shown = item->GetRect();
    const int serial = item->m_nSerial;

    ASSERT_TRUE(d.app.MainFrame()->SendCommand(ID_FILE_SAVE));
    Designer::Settle();
    CFileChooser::SetDialogHook(previous);
    EXPECT_EQ(title(), "Tessel Web Designer - [T1.kjproj]");
    {
        CKJDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(CString::FromQString(path)));
        const CItem* read = reopened.FindItemById(serial);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetRect(), shown);
    }
    EXPECT_EQ(d.view->GetDragMode(), DragMode::Placing) << "saving ended the placing";
    d.Click(d.ClientOf(CPoint(150, 120)));
    EXPECT_EQ(item->m_nX + item->m_nWidth / 2, 150);
    EXPECT_EQ(item->m_nY + item->m_nHeight / 2, 120);
    EXPECT_EQ(title(), "Tessel Web Designer - [T1.kjproj*]");
}

namespace {

// Every item of the project where the project reopened from its file has it, every page
// laid out as the open lays it out: the same box, item by item.
void ExpectReopenedAsShown(CKJDoc& project, const QString& path)
{
    CKJDoc reopened;
    reopened.SetDeferPageLayout(false);
    ASSERT_TRUE(reopened.OnOpenDocument(CString::FromQString(path)));
    CItemList shown, read;
    project.CollectAllItems(shown);
    reopened.CollectAllItems(read);
    EXPECT_EQ(read.size(), shown.size());
    for (const CItem* item : shown) {
        const CItem* again = reopened.FindItemById(item->m_nSerial);
        if (!again) {
            ADD_FAILURE() << GetItemTypeName(item->m_nType) << " " << item->m_nSerial << " is not in the file";
            continue;
        }
        EXPECT_EQ(again->GetRect(), item->GetRect())
            << GetItemTypeName(item->m_nType) << " " << item->m_strName.GetString() << ": shown at " << item->m_nX
            << "," << item->m_nY << " " << item->m_nWidth << "x" << item->m_nHeight << ", reopened at " << again->m_nX
            << "," << again->m_nY << " " << again->m_nWidth << "x" << again->m_nHeight;
    }
}

// The new child of the container: the one whose serial was not there before.
CItem* NewChild(CGroupItem& container, const std::set<int>& before)
{
    for (const auto& child : container.GetChildren())
        if (!before.count(child->m_nSerial))
            return child.get();
    return nullptr;
}

std::set<int> Serials(CGroupItem& container)
{
    std::set<int> out;
    for (const auto& child : container.GetChildren())
        out.insert(child->m_nSerial);
    return out;
}

} // namespace

// Saved while an item of each kind follows the mouse, the project holds every item where the
// canvas shows it: reopened, every page laid out, each item has the box the canvas has. On
// a page that lays its items out in a flow, with one of them selected, each kind inserted
// into the flow is saved as the canvas lays it out too.
TEST(PlacingWindow, SavingWhileEachKindFollowsKeepsEveryItemWhereTheCanvasShowsIt)
{
    QTemporaryDir files;
    const CString picture = CString::FromQString(WritePicture(files, "photo.png", QColor(40, 120, 200)));
    const QString path = files.filePath(QStringLiteral("placed.kjproj"));
    WriteProfileString("Current", "PayPalID", "shop@example.com");
    Designer d;
    ASSERT_NE(d.view, nullptr);
    Answers answers({picture, picture}, CString::FromQString(path));
    ASSERT_TRUE(d.app.MainFrame()->SendCommand(ID_FILE_SAVE));
    ASSERT_TRUE(QFile::exists(path));
    const std::vector<PlacingCase> cases = PlacingCases(files);
    const QDeadlineTimer deadline(kPlacingDeadline);
    int round = 0;
    for (const PlacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(deadline.hasExpired()) << "the kinds took longer than " << kPlacingDeadline << " ms";
        CItem* item = InsertAndFollow(d, c, round);
        if (!item)
            return; // it says why; the next would wait for a placing that does not come
        ASSERT_TRUE(d.app.MainFrame()->SendCommand(ID_FILE_SAVE));
        Designer::Settle();
        EXPECT_EQ(d.view->GetDragMode(), DragMode::Placing) << "saving ended the placing";
        ExpectReopenedAsShown(d.Project(), path);
        SetDown(d, item, round++);
    }

    // A new page, whose heading and paragraph flow: each kind is inserted with the paragraph
    // selected.
    d.app.MainFrame()->UpdateCmdUI();
    QAction* newPage = d.Entry(ID_PAGE_INSERT);
    ASSERT_TRUE(newPage && newPage->isEnabled());
    newPage->trigger();
    Designer::Settle();
    ASSERT_EQ(d.Project().m_pages.size(), 2u);
    d.view->SetCurrentPage(d.Project().m_pages.back().get());
    ASSERT_EQ(d.view->CurrentContainer(), d.Project().m_pages.back().get());
    CItem* paragraph = nullptr;
    for (const auto& child : d.Container().GetChildren())
        if (child->m_nType == ITEM_PARAGRAPH && !child->m_bPositioned)
            paragraph = child.get();
    ASSERT_NE(paragraph, nullptr) << "the new page has no paragraph in its flow";
    for (const PlacingCase& c : cases) {
        if (c.act)
            continue; // the commands of the menus and toolbars
        SCOPED_TRACE(c.name + " into the flow");
        ASSERT_FALSE(deadline.hasExpired()) << "the kinds took longer than " << kPlacingDeadline << " ms";
        const std::set<int> before = Serials(d.Container());
        d.view->DeselectAll();
        d.view->SelectItem(paragraph);
        d.app.MainFrame()->UpdateCmdUI();
        QAction* entry = d.Entry(c.command);
        ASSERT_TRUE(entry && entry->isEnabled());
        entry->trigger();
        Designer::Settle();
        CItem* item = NewChild(d.Container(), before);
        ASSERT_NE(item, nullptr) << "nothing was inserted";
        EXPECT_EQ(item->m_bPositioned, 0) << "not in the flow";
        EXPECT_EQ(d.view->GetDragMode(), DragMode::Idle);
        ASSERT_TRUE(d.app.MainFrame()->SendCommand(ID_FILE_SAVE));
        Designer::Settle();
        ExpectReopenedAsShown(d.Project(), path);
    }
    EXPECT_TRUE(answers.refused.empty()) << answers.refused.front();
}

} // namespace placing_window_test
