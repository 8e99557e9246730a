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
#include <QtGui/QDropEvent>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <functional>
#include <string>
#include <vector>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace placing_window_test {

namespace {

// A picture file for the commands that make items from files.
QString WritePicture(const QTemporaryDir& dir, const char* name, QColor colour)
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// What a user gives each dialog of an insert to make its item, then OK.
struct Answers {
    std::vector<CString> pictures;
    CDialog::ModalHook previousDialog;
    CFileChooser::DialogHook previousChooser;
    std::vector<std::string> refused; // dialogs that did not close on OK
    explicit Answers(std::vector<CString> files) : pictures(std::move(files))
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
        previousChooser = CFileChooser::SetDialogHook([this](CFileChooser& chooser, bool) {
            chooser.SetSelection(CString(), {pictures.front()});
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

// Inserts as the case says, moves the mouse twice (the outline follows), clicks and finds
// the item under the click, centred on it.
void InsertMoveAndClick(Designer& d, const PlacingCase& c, int round)
{
    SCOPED_TRACE(c.name);
    d.view->DeselectAll();
    d.MoveMouse(QPoint(40, 40)); // out of the way of the page's middle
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
    ASSERT_TRUE(item->m_bSelected);
    ASSERT_EQ(d.view->GetDragMode(), DragMode::Placing) << "the item does not follow the mouse";
    const CRect start = item->GetRect();
    const std::size_t steps = d.Project().UndoRecordsForTests().GetCount();

    // The outline of the item follows the pointer, centred on it; the item stays put.
    const int x = 120 + (round % 5) * 90, y = 110 + (round % 3) * 70;
    for (const CPoint page : {CPoint(x + 60, y + 40), CPoint(x, y)}) {
        d.MoveMouse(d.ClientOf(page));
        ASSERT_EQ(d.view->GetDragMode(), DragMode::Placing);
        ExpectOutlineAt(d, *item, page);
        EXPECT_EQ(item->GetRect(), start);
    }
    SaveScreenshot(*d.app.MainFrame(), std::to_string(round));

    // The click sets it down there: under the click, centred on it, as one step.
    const QPoint click = d.ClientOf(CPoint(x, y));
    d.Click(click);
    EXPECT_EQ(d.view->GetDragMode(), DragMode::Idle);
    EXPECT_LE(std::abs(item->m_nX + item->m_nWidth / 2 - x), 1) << item->m_nX << " wide " << item->m_nWidth;
    EXPECT_LE(std::abs(item->m_nY + item->m_nHeight / 2 - y), 1) << item->m_nY << " high " << item->m_nHeight;
    d.view->HitTest(CPoint(click.x(), click.y()));
    EXPECT_EQ(d.view->HoverItem(), item) << "another item is under the click";
    EXPECT_EQ(d.Project().UndoRecordsForTests().GetCount(), steps + 1);
    EXPECT_EQ(d.Container().GetChildCount(), before + 1);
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
    int round = 0;
    for (const PlacingCase& c : cases) {
        InsertMoveAndClick(d, c, round++);
        if (HasFatalFailure())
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

} // namespace placing_window_test
