// An edit whose undo record cannot get memory (the process near its limit) is refused with
// one message and leaves the project as it was, whether it came from the mouse, a key, a
// dialog's OK, a paste or a dropped picture: the failure never leaves the event handler,
// and the designer goes on (the same edit works once memory is there again).
#include "CommandTestSupport.h"
#include "InsertTestSupport.h"

#include "dialogs/TitleDialog.h"
#include "framework/ui/EventGuard.h"
#include "document/SnapshotWriting.h"
#include "model/Page.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <functional>
#include <new>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace failed_edit_test {

using namespace edtest;

namespace {

// While alive, no memory can be had for an undo record.
struct RecordMemoryFails {
    RecordMemoryFails() { SetRecordMemoryFailsForTests(true); }
    ~RecordMemoryFails() { SetRecordMemoryFailsForTests(false); }
    RecordMemoryFails(const RecordMemoryFails&) = delete;
    RecordMemoryFails& operator=(const RecordMemoryFails&) = delete;
};

// A drag as the window system delivers it: each event queued for the canvas, then the event
// loop runs.
void PostDrag(EditCanvas& c, int x0, int y0, int x1, int y1)
{
    const struct {
        QEvent::Type type;
        int x, y;
        Qt::MouseButton button;
        Qt::MouseButtons held;
    } steps[] = {
        {QEvent::MouseMove, x0, y0, Qt::NoButton, Qt::NoButton},
        {QEvent::MouseButtonPress, x0, y0, Qt::LeftButton, Qt::LeftButton},
        {QEvent::MouseMove, (x0 + x1) / 2, (y0 + y1) / 2, Qt::NoButton, Qt::LeftButton},
        {QEvent::MouseMove, x1, y1, Qt::NoButton, Qt::LeftButton},
        {QEvent::MouseButtonRelease, x1, y1, Qt::LeftButton, Qt::NoButton},
    };
    for (const auto& step : steps) {
        const QPointF at = c.Client(step.x, step.y);
        QCoreApplication::postEvent(&c.view(),
                                    new QMouseEvent(step.type, at, at, step.button, step.held, Qt::NoModifier));
    }
    QCoreApplication::processEvents();
}

// The wizard's default site with a box of ours on its home page, selected.
struct SiteWithBox {
    EditCanvas c{EditCanvas::NewSite{}};
    CItem* box = nullptr;
    SiteWithBox()
    {
        box = c.Add(ITEM_GROUP, 300, 220, 100, 60);
        c.LayOut();
        SelectOnly(*c.page, {box});
    }
};

struct Case {
    const char* what;
    std::function<void(SiteWithBox&)> prepare;
    std::function<void(SiteWithBox&)> act;
};

} // namespace

TEST(FailedEdit, AnEditWithoutMemoryForItsRecordIsRefusedAndChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    const QString png = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(picture.save(png, "PNG"));

    const Case cases[] = {
        // real mouse events to the canvas: press on the box, move, release elsewhere
        {"a drag", [](SiteWithBox&) {}, [](SiteWithBox& s) { s.c.Drag(340, 240, 420, 300); }},
        {"a drag from the event queue", [](SiteWithBox&) {}, [](SiteWithBox& s) { PostDrag(s.c, 340, 240, 420, 300); }},
        {"an arrow key", [](SiteWithBox&) {}, [](SiteWithBox& s) { s.c.Key(Qt::Key_Right); }},
        // the dialog edits a copy; its OK takes the record
        {"Page/Title's OK", [](SiteWithBox&) {},
         [](SiteWithBox& s) {
             DialogAnswer answer({{DTitle::kTitle, "Renamed home"}});
             ExecuteCommand(&s.c.view(), ID_PAGE_TITLE);
             EXPECT_EQ(answer.opened, 1);
         }},
        {"Edit/Paste", [](SiteWithBox& s) { ExecuteCommand(&s.c.view(), ID_EDIT_COPY); },
         [](SiteWithBox& s) { ExecuteCommand(&s.c.view(), ID_EDIT_PASTE); }},
        {"Edit/Paste of a table's text",
         [](SiteWithBox&) { QGuiApplication::clipboard()->setText(QStringLiteral("Name\tPrice\nTea\t3")); },
         [](SiteWithBox& s) { ExecuteCommand(&s.c.view(), ID_EDIT_PASTE); }},
        {"Ctrl+V on the canvas", [](SiteWithBox& s) { ExecuteCommand(&s.c.view(), ID_EDIT_COPY); },
         [](SiteWithBox& s) { s.c.Key(Qt::Key_V, Qt::ControlModifier); }},
        {"a dropped picture", [](SiteWithBox&) {},
         [&png](SiteWithBox& s) { EXPECT_TRUE(DropFiles(s.c.view(), {png})); }},
        {"Insert/Image", [](SiteWithBox&) {},
         [&png](SiteWithBox& s) {
             instest::Files files({CString::FromQString(png)});
             ExecuteCommand(&s.c.view(), ID_INSERT_IMAGE);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SiteWithBox s;
        k.prepare(s);
        const std::vector<BYTE> before = ProjectBytes(s.c.doc);
        const std::vector<BYTE> pageBefore = RecordBytes(*s.c.page);
        const bool couldUndo = s.c.doc.CanUndo();
        const bool modified = s.c.doc.IsModified();
        {
            MessageLog log;
            RecordMemoryFails fails;
            k.act(s);
            ASSERT_EQ(log.texts.size(), 1u);
            EXPECT_EQ(log.texts[0].Find("Out of memory."), 0) << log.texts[0].GetString();
        }
        EXPECT_EQ(testsupport::FirstDifference(ProjectBytes(s.c.doc), before), -1);
        EXPECT_EQ(s.c.doc.CanUndo(), couldUndo);
        EXPECT_EQ(s.c.doc.IsModified(), modified);
        EXPECT_EQ(s.c.view().GetDragMode(), DragMode::Idle) << "no gesture is left going";
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

        // the designer goes on: with memory, the same edit is made, as one undo step
        MessageLog log;
        k.act(s);
        s.c.view().ClearInteraction();        // (a dropped picture follows the mouse)
        for (const CString& text : log.texts) // (Insert/Image asks about large pictures)
            EXPECT_LT(text.Find("Out of memory"), 0) << text.GetString();
        EXPECT_NE(testsupport::FirstDifference(ProjectBytes(s.c.doc), before), -1);
        ASSERT_TRUE(s.c.doc.CanUndo());
        s.c.Undo();
        EXPECT_EQ(testsupport::FirstDifference(RecordBytes(*s.c.page), pageBefore), -1) << "one step";
    }
}

// A failure after the edit was made (in what listens to the change, a view or the tree): the
// message says that the change was made and that Undo takes it back, not that the project
// was left as it was; the change stands as one working undo step.
TEST(FailedEdit, AFailureAfterTheEditSaysTheChangeWasMade)
{
    const struct {
        const char* what;
        std::function<void(SiteWithBox&)> act;
    } cases[] = {
        {"an arrow key", [](SiteWithBox& s) { s.c.Key(Qt::Key_Right); }},
        {"a drag", [](SiteWithBox& s) { s.c.Drag(340, 240, 420, 300); }},
        {"Page/Title's OK",
         [](SiteWithBox& s) {
             DialogAnswer answer({{DTitle::kTitle, "Renamed home"}});
             ExecuteCommand(&s.c.view(), ID_PAGE_TITLE);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SiteWithBox s;
        const std::vector<BYTE> before = ProjectBytes(s.c.doc);
        const std::vector<BYTE> pageBefore = RecordBytes(*s.c.page);
        // the views hear of the change, then a listener fails once
        const std::function<void(long)> views = s.c.doc.m_onEdited;
        bool failed = false;
        s.c.doc.m_onEdited = [&](long hint) {
            if (views)
                views(hint);
            if (!failed) {
                failed = true;
                throw std::bad_alloc();
            }
        };
        MessageLog log;
        k.act(s);
        s.c.doc.m_onEdited = views;
        ASSERT_TRUE(failed) << "the edit was made and told";
        ASSERT_EQ(log.texts.size(), 1u);
        const CString& text = log.texts[0];
        EXPECT_EQ(text.Find("Out of memory."), 0) << text.GetString();
        EXPECT_GE(text.Find("The change was made, and Edit/Undo takes it back"), 0) << text.GetString();
        EXPECT_LT(text.Find("left as it was"), 0) << text.GetString();
        EXPECT_NE(testsupport::FirstDifference(ProjectBytes(s.c.doc), before), -1) << "the change stands";
        ASSERT_TRUE(s.c.doc.CanUndo());
        s.c.Undo();
        EXPECT_EQ(testsupport::FirstDifference(RecordBytes(*s.c.page), pageBefore), -1) << "one step";
    }
    // a failure before any change keeps the old words
    EXPECT_GE(tessel::UnhandledFailureText(std::make_exception_ptr(std::bad_alloc())).Find("left as it was"), 0);
}

// An Undo whose step was taken back before a failure in what follows it (its paint, a
// listener): the message says that the step was taken back, judged by the whole command, and
// promises no Undo of the Undo (there is none); the project is the one before the edit.
TEST(FailedEdit, AFailureAfterAnUndoSaysTheStepWasTakenBack)
{
    for (const bool inPaint : {false, true}) {
        SCOPED_TRACE(inPaint ? "its paint fails" : "a listener fails");
        SiteWithBox s;
        s.c.view().show();
        QCoreApplication::processEvents();
        const std::vector<BYTE> pageBefore = RecordBytes(*s.c.page);
        s.c.Key(Qt::Key_Right);
        ASSERT_TRUE(s.c.doc.CanUndo());
        // what hears that the project is back at its saved state (the title's mark)
        const std::function<void()> views = s.c.doc.m_onModifiedChanged;
        bool failed = false;
        s.c.doc.m_onModifiedChanged = [&] {
            if (inPaint) {
                // a paint at once, under the view's own guard inside the command's (as a
                // window's paint runs), that fails
                if (views)
                    views();
                tessel::GuardEvent(
                    [&] {
                        failed = true;
                        throw std::bad_alloc();
                    },
                    tessel::FailureNotice::Later);
                return;
            }
            if (views)
                views();
            if (!failed) {
                failed = true;
                throw std::bad_alloc();
            }
        };
        MessageLog log;
        s.c.Undo();
        QCoreApplication::processEvents(); // a paint's message comes from the event loop
        s.c.doc.m_onModifiedChanged = views;
        ASSERT_TRUE(failed);
        ASSERT_EQ(log.texts.size(), 1u);
        const CString& text = log.texts[0];
        EXPECT_EQ(text.Find("Out of memory."), 0) << text.GetString();
        EXPECT_GE(text.Find("The step was taken back"), 0) << text.GetString();
        EXPECT_LT(text.Find("left as it was"), 0) << text.GetString();
        EXPECT_LT(text.Find("Edit/Undo"), 0) << "no Undo of an Undo: " << text.GetString();
        EXPECT_EQ(testsupport::FirstDifference(RecordBytes(*s.c.page), pageBefore), -1) << "the step is back";
        EXPECT_FALSE(s.c.doc.CanUndo());
    }
}

} // namespace failed_edit_test
