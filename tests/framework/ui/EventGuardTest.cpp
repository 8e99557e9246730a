// No failure leaves the program's code for Qt's event loop: a command, a view's event and a
// timer's tick that throw are told in one message (what failed, and that the action was
// stopped), and the program goes on; a validation that told its own says nothing more.
#include "UiTestSupport.h"
#include "framework/core/Exceptions.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/DocView.h"
#include "framework/ui/EventGuard.h"
#include "framework/ui/Timers.h"

#include <gtest/gtest.h>
#include <QtCore/QDeadlineTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <functional>
#include <new>
#include <stdexcept>

namespace event_guard_test {

namespace {

// A target with one command that runs what the case gives it.
class Target : public CCmdTarget {
public:
    explicit Target(std::function<void()> work) { OnCommand(100, std::move(work)); }
};

// A view whose press fails as the case says, and that notes when it hears of it.
class FailingView : public CView {
public:
    std::function<void()> press;
    int failed = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { press(); }
    void paintEvent(QPaintEvent*) override { press(); }
    void OnEventFailed() override { ++failed; }
};

} // namespace

TEST(EventGuard, AFailedCommandIsToldOnceWithWhatFailed)
{
    const struct {
        const char* what;
        std::function<void()> fail;
        const char* text; // the message begins with it; none: no message
    } cases[] = {
        {"no memory", [] { AfxThrowMemoryException(); }, "Out of memory."},
        {"no memory from the library", [] { throw std::bad_alloc(); }, "Out of memory."},
        {"a file", [] { AfxThrowFileException(CFileException::fileNotFound, 0, "photo.png"); },
         "photo.png was not found."},
        {"something else", [] { throw std::runtime_error("the bytes ran out"); },
         "An unexpected error occurred: the bytes ran out"},
        {"anything", [] { throw 7; }, "An unexpected error occurred."},
        {"a value refused (its check told it)", [] { throw CUserException(); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageRecorder messages;
        bool after = false;
        Target target([&] {
            c.fail();
            after = true;
        });
        EXPECT_TRUE(ExecuteCommand(&target, 100)) << "the command was found and run";
        EXPECT_FALSE(after);
        if (!c.text) {
            EXPECT_TRUE(messages.messages.empty());
            continue;
        }
        ASSERT_EQ(messages.messages.size(), 1u);
        const CString& text = messages.messages[0].text;
        EXPECT_EQ(text.Find(c.text), 0) << text.GetString();
        EXPECT_GE(text.Find("The action was stopped"), 0) << text.GetString();
        // the program goes on: the next command runs
        bool ran = false;
        Target next([&] { ran = true; });
        ExecuteCommand(&next, 100);
        EXPECT_TRUE(ran);
    }
}

// A check of whether a command is enabled that fails has told so: the command stays
// disabled, and a caller that asks first (a key, a menu) does not run it after all.
TEST(EventGuard, AFailedEnableCheckLeavesItsCommandDisabled)
{
    class Checked : public CCmdTarget {
    public:
        Checked()
        {
            OnUpdateCommand(100, [](CCmdUI*) { AfxThrowMemoryException(); });
            OnUpdateCommandRange(200, 210, [](CCmdUI*) { throw std::bad_alloc(); });
            OnUpdateCommand(300, [](CCmdUI* ui) { ui->Enable(TRUE); });
        }
    } target;
    for (const UINT id : {100u, 205u, 300u}) {
        SCOPED_TRACE(id);
        MessageRecorder messages;
        CCmdUI ui(id);
        UpdateCommand(&target, ui);
        EXPECT_EQ(ui.m_bEnabled, id == 300u);
        EXPECT_EQ(messages.messages.size(), id == 300u ? 0u : 1u);
    }
}

TEST(EventGuard, AFailureUnderAnOpenMessageIsNotToldAgain)
{
    int shown = 0;
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const CString&, const CString&, unsigned) {
        ++shown;
        // while the box is open, what runs under it (a repaint, a tick) fails too
        Target again([] { AfxThrowMemoryException(); });
        ExecuteCommand(&again, 100);
        return IDOK;
    });
    Target target([] { AfxThrowMemoryException(); });
    ExecuteCommand(&target, 100);
    SetMessageBoxHandler(previous);
    EXPECT_EQ(shown, 1);
}

TEST(EventGuard, AViewEventThatFailsIsToldAndEndsWhatTheViewWasDoing)
{
    MessageRecorder messages;
    FailingView view;
    view.resize(100, 100);
    view.press = [] { AfxThrowMemoryException(); };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text.Find("Out of memory."), 0);
    EXPECT_EQ(view.failed, 1);

    // a paint tells it from the event loop, not while it paints, and once however often it
    // fails meanwhile; it asks for no repaint that would fail again
    QPaintEvent paint(QRect(0, 0, 100, 100));
    QApplication::sendEvent(&view, &paint);
    QApplication::sendEvent(&view, &paint);
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(view.failed, 1);
    QApplication::processEvents();
    EXPECT_EQ(messages.messages.size(), 2u);
    QApplication::processEvents();
    EXPECT_EQ(messages.messages.size(), 2u);
}

TEST(EventGuard, ATimerTickThatFailsIsToldOnceAndStops)
{
    MessageRecorder messages;
    int ticks = 0;
    CTimerSet timers([&](UINT) {
        ++ticks;
        AfxThrowMemoryException();
    });
    timers.SetTimer(1, 5);
    QDeadlineTimer until(400);
    while (!until.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_FALSE(timers.IsRunning(1));
}

// A slot connected through the guard that fails (a dialog's list, a button) is told like a
// command, and the program goes on: the signal's next emission runs the slot again. The slot
// takes as many of the signal's arguments as it wants.
TEST(EventGuard, ASlotThatFailsIsToldAndTheProgramGoesOn)
{
    QListWidget list;
    list.addItems({QStringLiteral("one"), QStringLiteral("two")});
    MessageRecorder messages;
    int calls = 0, row = -1;
    bool fail = true;
    tessel::GuardedConnect(&list, &QListWidget::currentRowChanged, &list, [&](int current) {
        ++calls;
        row = current;
        if (fail)
            throw std::bad_alloc();
    });
    int bare = 0;
    tessel::GuardedConnect(&list, &QListWidget::currentRowChanged, &list, [&] { ++bare; });
    list.setCurrentRow(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(row, 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text.Find("Out of memory."), 0) << messages.messages[0].text.GetString();
    fail = false;
    list.setCurrentRow(0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(bare, 2);
    EXPECT_EQ(messages.messages.size(), 1u);
}

} // namespace event_guard_test
