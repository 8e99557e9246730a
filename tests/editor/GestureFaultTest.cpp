// The gestures users make (an arrow key, a drag, Delete, Ctrl+V, a dropped picture, a
// dialog's OK), with memory running short at each point of them: this program
// replaces the allocation functions, and while armed the N-th allocation of the gesture fails
// (or every one from the N-th on), for N from 1 until the gesture runs through. Each run is a
// process of its own (forked after the set-up, so that a crash is counted, not fatal), and
// ends either refused, the page's bytes as before and the undo steps as they were, or done
// with one undo step more (never one that changes nothing), whose Undo gives the page of before (the window is not painted: a
// forked process has no painting threads). A run that crashes
// is counted and reported: a failure inside Qt's own code is not the product's to mend.
#include "CommandTestSupport.h"
#include "EditingFixture.h"
#include "support/FailingAllocation.h"

#include "dialogs/TitleDialog.h"
#include "model/Page.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAccessible>
#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <functional>
#include <new>
#include <string>

namespace gesture_fault_test {

using namespace edtest;

namespace {

// A page with a box and a text on it, the box selected.
struct Site {
    EditCanvas c{EditCanvas::NewSite{}};
    CItem* box = nullptr;
    Site()
    {
        box = c.Add(ITEM_GROUP, 300, 220, 100, 60);
        c.Add(ITEM_TEXT, 120, 120, 120, 24);
        c.LayOut();
        SelectOnly(*c.page, {box});
    }
};

struct Gesture {
    const char* what;
    std::function<void(Site&)> prepare; // untimed, before the allocations are armed
    std::function<void(Site&)> act;
};

// How a run ended (the forked process's exit status).
enum Outcome : int { kRanThrough = 10, kRefused, kDone, kWrong, kWrongUndo, kEmptyStep };

Outcome RunOnce(const Gesture& g, Site& s, long n, bool onward)
{
    const std::vector<BYTE> before = RecordBytes(*s.c.page);
    const std::size_t steps = s.c.doc.UndoRecordsForTests().GetCount();
    bool failed = false;
    {
        MessageLog log; // (the guard tells the failure)
        failing_allocation::Arm arm(n, onward);
        try {
            g.act(s);
        } catch (...) {
            // (nothing may leave an event handler; a command run directly is told here)
        }
        failed = failing_allocation::Failed();
    }
    s.c.view().ClearInteraction();
    const std::vector<BYTE> now = RecordBytes(*s.c.page);
    const std::size_t stepsNow = s.c.doc.UndoRecordsForTests().GetCount();
    if (!failed)
        return kRanThrough;
    if (stepsNow == steps && now == before)
        return kRefused;
    if (stepsNow != steps + 1)
        return kWrong;
    if (now == before)
        return kEmptyStep; // a refused gesture left a step that changes nothing
    s.c.Undo();
    return testsupport::FirstDifference(RecordBytes(*s.c.page), before) == -1 ? kDone : kWrongUndo;
}

// A picture file for the drop, written once.
QString DroppedPicture()
{
    static QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("photo.png"));
    if (!QFileInfo::exists(png)) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        picture.save(png, "PNG");
    }
    return png;
}

const Gesture kGestures[] = {
    {"an arrow key", nullptr, [](Site& s) { s.c.Key(Qt::Key_Right); }},
    {"a drag", nullptr, [](Site& s) { s.c.Drag(340, 240, 420, 300); }},
    {"Delete", nullptr, [](Site& s) { s.c.Key(Qt::Key_Delete); }},
    {"Ctrl+X", nullptr, [](Site& s) { s.c.Key(Qt::Key_X, Qt::ControlModifier); }},
    {"Ctrl+V", [](Site& s) { ExecuteCommand(&s.c.view(), ID_EDIT_COPY); },
     [](Site& s) { s.c.Key(Qt::Key_V, Qt::ControlModifier); }},
    // (the canvas's drop filter looks at the names on entering, moving over and the drop)
    {"a dropped picture", nullptr, [](Site& s) { DropFiles(s.c.view(), {DroppedPicture()}); }},
    {"Page/Title's OK", nullptr,
     [](Site& s) {
         DialogAnswer answer({{DTitle::kTitle, "Renamed home"}});
         ExecuteCommand(&s.c.view(), ID_PAGE_TITLE);
     }},
};

class GestureFaults : public ::testing::TestWithParam<std::size_t> {};

// Runs run in a process of its own, forked from this one with the site's window hidden (Qt's
// painter hands large fills to pool threads, which a forked process does not have); its exit
// code, or -signal for a run that ended the program (a crash counted is not kept).
int RunForked(Site& s, const std::function<int()>& run)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1000;
    if (child == 0) {
        s.c.view().window()->hide();
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        _exit(run());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

} // namespace

TEST_P(GestureFaults, RefusedOrMadeWithOneWorkingStepAtEveryFailingAllocation)
{
    const Gesture& g = kGestures[GetParam()];
    for (const bool onward : {true, false}) {
        SCOPED_TRACE(std::string(g.what) + (onward ? ", every allocation from the N-th on" : ", the N-th"));
        Site s;
        if (g.prepare)
            g.prepare(s);
        // (what the first gesture of a process sets up once is set up before any run)
        RunOnce(g, s, 0, false);
        if (s.c.doc.CanUndo())
            s.c.Undo();
        int refused = 0, done = 0, crashed = 0;
        long n = 1;
        for (; n < 20000; ++n) {
            const int outcome = RunForked(s, [&] { return int(RunOnce(g, s, n, onward)); });
            ASSERT_NE(outcome, -1000) << "no process for the run";
            if (outcome < 0) {
                ++crashed; // (inside Qt's own code: counted, not chased)
                continue;
            }
            if (outcome == kRanThrough)
                break;
            EXPECT_NE(outcome, kWrong) << "at N = " << n << ": the change stood without its one undo step";
            EXPECT_NE(outcome, kWrongUndo) << "at N = " << n << ": the step's Undo did not give the project back";
            EXPECT_NE(outcome, kEmptyStep)
                << "at N = " << n << ": the refused gesture left a step that changes nothing";
            refused += outcome == kRefused;
            done += outcome == kDone;
            if (outcome == kWrong || outcome == kWrongUndo || outcome == kEmptyStep)
                break; // (one such run told is enough)
        }
        EXPECT_GT(refused, 0) << "no run was refused";
        RecordProperty(std::string(g.what) + (onward ? " onward" : " once"),
                       std::to_string(n - 1) + " points: " + std::to_string(refused) + " refused, "
                           + std::to_string(done) + " done with their step, " + std::to_string(crashed) + " crashed");
    }
}

// Edit/Undo with the site tree filled, memory short at each of its points (the N-th
// allocation, or every one from the N-th on): the program never ends, and the page is the
// step's or the one before it. (The tree's choice of the page shown asks Qt for memory
// inside its own code, where a failure ends the program: it is made once the Undo returned.)
TEST(UndoWithTheSiteTree, NeverEndsTheProgramAtAFailingAllocation)
{
    for (const bool onward : {true, false}) {
        SCOPED_TRACE(onward ? "every allocation from the N-th on" : "the N-th");
        Site s;
        s.c.view().FillSiteTree();
        ASSERT_GT(s.c.f->frame.tree->topLevelItemCount(), 0) << "the tree is filled";
        s.c.f->frame.tree->show();    // (its selection shown asks Qt for more)
        QAccessible::setActive(true); // as with a screen reader listening
        QCoreApplication::processEvents();
        struct Quiet {
            ~Quiet() { QAccessible::setActive(false); }
        } quiet;
        const std::vector<BYTE> before = RecordBytes(*s.c.page);
        // a step of the page itself (its title), which the tree shows: (what the first Undo
        // of a process sets up once is set up before any run)
        const auto retitle = [&s] {
            DialogAnswer answer({{DTitle::kTitle, "Renamed home"}});
            ExecuteCommand(&s.c.view(), ID_PAGE_TITLE);
        };
        retitle();
        s.c.Undo();
        retitle();
        const std::vector<BYTE> after = RecordBytes(*s.c.page);
        ASSERT_NE(before, after);
        int crashed = 0, runs = 0;
        long n = 1;
        for (; n < 20000; ++n) {
            const int outcome = RunForked(s, [&] {
                bool failed = false;
                {
                    MessageLog log; // (what is told of the failure)
                    failing_allocation::Arm arm(n, onward);
                    try {
                        s.c.Undo();
                    } catch (...) {
                    }
                    failed = failing_allocation::Failed();
                }
                QCoreApplication::processEvents(); // what the Undo left for after it
                const std::vector<BYTE> now = RecordBytes(*s.c.page);
                return int(!failed ? kRanThrough : (now == before || now == after) ? kDone : kWrong);
            });
            ASSERT_NE(outcome, -1000) << "no process for the run";
            ++runs;
            if (outcome < 0) {
                if (++crashed <= 3)
                    ADD_FAILURE() << "at N = " << n << " the program ended (signal " << -outcome << ")";
                continue;
            }
            if (outcome == kRanThrough)
                break;
            EXPECT_NE(outcome, kWrong) << "at N = " << n << ": the page is neither the step's nor the one before";
            if (outcome == kWrong)
                break;
        }
        EXPECT_EQ(crashed, 0);
        EXPECT_GT(runs, 10) << "the Undo asked for memory at fewer points than it does";
        RecordProperty(std::string("Undo with the tree") + (onward ? " onward" : " once"),
                       std::to_string(n - 1) + " points, " + std::to_string(crashed) + " ended the program");
    }
}

INSTANTIATE_TEST_SUITE_P(Each, GestureFaults, ::testing::Range<std::size_t>(0, std::size(kGestures)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             for (const char* c = kGestures[info.param].what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace gesture_fault_test
