#include "framework/ui/EventGuard.h"

#include "framework/core/Exceptions.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/Translation.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <new>

namespace {
// A failure's message is open, or one waits to open: what fails meanwhile is not told
// again (a repaint behind the box that fails once more would open box after box).
bool g_telling = false;
bool g_waiting = false;
} // namespace

namespace {
// (the program's event loop runs on one thread)
int t_guardDepth = 0;
std::uint64_t t_outermostBefore = 0;
} // namespace

tessel::guard_detail::Level::Level() noexcept
{
    if (t_guardDepth++ == 0)
        t_outermostBefore = ChangesMade();
}

tessel::guard_detail::Level::~Level() { --t_guardDepth; }

bool tessel::guard_detail::Level::ChangeMade() const noexcept { return ChangesMade() != t_outermostBefore; }

CString tessel::UnhandledFailureText(std::exception_ptr failure, bool changeMade, bool painting)
{
    CString what;
    try {
        std::rethrow_exception(failure);
    } catch (const CMemoryException&) {
        what = UiTranslate("Out of memory.");
    } catch (const std::bad_alloc&) {
        what = UiTranslate("Out of memory.");
    } catch (const CException& e) {
        what = e.GetErrorMessage();
    } catch (const std::exception& e) {
        what = UiTranslate("An unexpected error occurred:") + " " + CString(e.what());
    } catch (...) {
        what = UiTranslate("An unexpected error occurred.");
    }
    if (changeMade && LastChangeKind() == ChangeKind::Undo)
        return what + "\n\n"
            + UiTranslate("The step was taken back; what was to follow it was stopped. Save your work; when memory "
                          "ran short, close other programs before you go on.");
    if (changeMade)
        return what + "\n\n"
            + UiTranslate("The change was made, and Edit/Undo takes it back; what was to follow it was stopped. "
                          "Save your work; when memory ran short, close other programs before you go on.");
    if (painting)
        return what + "\n\n"
            + UiTranslate("The window could not be drawn whole; your work is as your last action left it. Save "
                          "your work; when memory ran short, close other programs before you go on.");
    return what + "\n\n"
        + UiTranslate("The action was stopped and the project was left as it was before it. Save your work; "
                      "when memory ran short, close other programs before you go on.");
}

void tessel::TellUnhandledFailure(std::exception_ptr failure, FailureNotice when, bool changeMade) noexcept
{
    try {
        std::rethrow_exception(failure);
    } catch (const CUserException&) {
        return; // a value refused: its check told the user already
    } catch (...) {
    }
    if (g_telling || g_waiting)
        return;
    // (memory may be short here too: a message that cannot be made is not shown)
    try {
        // (a paint of its own, outside any action, fails after whatever the last action did)
        const bool painting = when == FailureNotice::Later && t_guardDepth <= 1;
        auto tell = [text = UnhandledFailureText(failure, changeMade, painting)] {
            g_waiting = false;
            if (g_telling)
                return;
            g_telling = true;
            try {
                AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            } catch (...) {
            }
            g_telling = false;
        };
        if (when == FailureNotice::Later && QCoreApplication::instance()) {
            g_waiting = true;
            QTimer::singleShot(0, QCoreApplication::instance(), tell);
        } else {
            tell();
        }
    } catch (...) {
        g_waiting = false;
    }
}
